/*
 * Places a test's FMD and blood pressure on two background charts by linear mapping from value to
 * pixel, and writes the pictures as PNG files. The two dot functions yield no position for values
 * outside the axes, and the chart is then saved unmarked rather than refused. Only a background
 * that does not load or a file that cannot be written counts as failure.
 */
#include "documents/partnerpictures.h"

#include "study/documentvalues.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace ovt::fmd::partner {

const QString fmdBackground = QStringLiteral(":/OVT_FMD_Vantor_report/report_korumi/img_edit/fmd_graph.png");
const QString pressureBackground =
    QStringLiteral(":/OVT_FMD_Vantor_report/report_korumi/img_edit/pressure_graph.png");

std::optional<QPoint> fmdDot(const QVariant& age, double fmdRatio)
{
    if (!documentvalues::isWritable(fmdRatio) || !age.isValid())
        return std::nullopt;
    const double years = age.toDouble();
    // The range checks are written negated so that a NaN age fails them too and gives no dot.
    const double percent = fmdRatio * 100;
    // The chart's age axis runs to 70, but its reference only holds below 50.
    if (!(years >= 20 && years < 50) || !(percent >= 0 && percent <= 16.5))
        return std::nullopt;
    const int x = int((years - 20) * 500 / 50 + 80);
    // Pixel rows grow downwards, hence the negative divisor: 8.25 % is half the axis and lands
    // near y = 170.
    const int y = int((percent / -16.5 + 1) * 330 + 5);
    return QPoint(x, y);
}

std::optional<QPoint> pressureDot(int systolic, int diastolic)
{
    if (systolic < 110 || systolic > 200 || diastolic < 60 || diastolic > 120)
        return std::nullopt;
    // Fractions are cut off: 155 over 90 gives 292.5 and 172.5, so the dot sits at (292, 172).
    const int x = int((diastolic - 60) * 425.0 / 60 + 80);
    const int y = int((200 - systolic) * 315.0 / 90 + 15);
    return QPoint(x, y);
}

bool saveMarkedChart(const QString& background, const std::optional<QPoint>& dot, const QString& path)
{
    QImage picture(background);
    if (picture.isNull()) {
        qWarning().noquote() << "FMD report: cannot load the chart background" << background;
        return false;
    }
    if (dot) {
        // QPainter cannot paint on indexed pictures, so the background is converted before the dot
        // is drawn.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&picture);
        painter.setBrush(QBrush(Qt::red, Qt::SolidPattern));
        // A QRect built from two points includes both corners, so -10 to +9 spans 20 pixels.
        painter.drawEllipse(QRect(QPoint(dot->x() - 10, dot->y() - 10), QPoint(dot->x() + 9, dot->y() + 9)));
        painter.end();
    }
    if (!picture.save(path, "PNG")) {
        qWarning().noquote() << "FMD report: cannot save the chart picture" << path;
        return false;
    }
    return true;
}

bool savePartnerCharts(const QVariant& age, double fmdRatio, int systolic, int diastolic, const QDir& folder)
{
    // The && stops at the first failure: without the FMD picture the pressure picture is not
    // attempted.
    return saveMarkedChart(fmdBackground, fmdDot(age, fmdRatio), folder.filePath(QStringLiteral("fmd_graph.png")))
           && saveMarkedChart(pressureBackground, pressureDot(systolic, diastolic),
                              folder.filePath(QStringLiteral("pressure_graph.png")));
}

} // namespace ovt::fmd::partner
