/*
 * Paints a patient's results onto the chart artwork of a report set and stores the marked pictures
 * as PNG files. Control starts in drawAll, which pairs each base picture with a drawing function
 * and passes both to saveChart; that loads the base, calls the function and writes the result. The
 * drawing functions work on their own copy, so one base can serve two pictures, as the plaque
 * artwork does for left and right. Positions are linear mappings onto pixel places of the artwork,
 * so a base of another size or layout needs new constants here.
 */
#include "report/studyreportcharts.h"

#include "archive/ovtmodel.h"
#include "report/studyreportset.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

using carotidreference::Sex;

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// Sex grows. Unknown leaves the switch and takes the neutral chart.
QString sexSuffix(Sex sex)
{
    switch (sex) {
    case Sex::Male:
        return QStringLiteral("Male");
    case Sex::Female:
        return QStringLiteral("Female");
    case Sex::Unknown:
        break;
    }
    return QStringLiteral("NoGender");
}

// A copy that a painter can draw on, whatever format the base was stored in (a palette PNG among them).
QImage paintable(const QImage& base)
{
    // If the base already is ARGB32, the result shares its pixels until a painter writes to it and
    // then detaches, so the caller's base stays unchanged.
    return base.convertToFormat(QImage::Format_ARGB32);
}

bool measured(double value)
{
    return OVTModel::isValid(value) && std::isfinite(value);
}

// The point of an age chart with its two guides and the disc over them.
void markPoint(QImage& picture, int x, int y, int axisX, int axisY)
{
    QPainter painter(&picture);
    // The guides are drawn before antialiasing is switched on, which keeps them one crisp pixel
    // wide, and before the disc, which then covers the place where they meet.
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(QPoint(x, axisY), QPoint(x, y));
    painter.drawLine(QPoint(axisX, y), QPoint(x, y));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::blue);
    // QRect counts both corner points as inside, so −10 to +9 gives a disc 20 pixels wide.
    painter.drawEllipse(QRect(QPoint(x - 10, y - 10), QPoint(x + 9, y + 9)));
}

// The painter ends on return. A picture takes one active painter at a time, so a caller may open
// its own only before or after this call, not around it.
void verticalLine(QImage& picture, int x, int top, int bottom, int width)
{
    QPainter painter(&picture);
    // Flat ends: the line runs exactly between its two points.
    painter.setPen(QPen(Qt::blue, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPoint(x, top), QPoint(x, bottom));
}

bool saveChart(const StudyReportSet& set, const QString& baseName, const QDir& workFolder, const QString& name,
               const std::function<QImage(const QImage&)>& mark)
{
    const QString path = set.chartPath(baseName);
    // An empty path, which the set returns for a chart it refuses, becomes a null image and so
    // ends in the same branch as a file that does not load.
    const QImage base = path.isEmpty() ? QImage() : QImage(path);
    if (base.isNull()) {
        qDebug().noquote() << "StudyReportCharts: no chart base" << baseName;
        return false;
    }
    if (!mark(base).save(workFolder.filePath(name), "PNG")) {
        qDebug().noquote() << "StudyReportCharts: unable to save" << name;
        return false;
    }
    return true;
}

} // namespace

namespace studyreportcharts {

QString imtGraphBase(Sex sex)
{
    return QStringLiteral("imtGraph") + sexSuffix(sex) + QStringLiteral(".png");
}

QString distensibilityGraphBase(Sex sex)
{
    return QStringLiteral("distGraph") + sexSuffix(sex) + QStringLiteral(".png");
}

QImage imtGraph(const QImage& base, double cImt, int age)
{
    QImage picture = paintable(base);
    // Plot frame: age 15 to 85 at x 236 to 1500, cIMT 0 to 1.2 mm at y 881 to 59.
    if (measured(cImt) && cImt >= 0 && cImt <= 1.2 && age >= 15 && age < 85) {
        // Age 50 gives 35 · 1264 / 70 + 236 = 868. Age 85 would land on the right edge at 1500 and
        // is already excluded.
        const int x = static_cast<int>((age - 15) * 1264.0 / 70.0 + 236);
        // Pixel rows grow downwards, hence the 1 − ratio: 0.6 mm gives 0.5 · 822 + 59 = 470, and 0
        // mm gives 881, the age axis.
        const int y = static_cast<int>((1 - cImt / 1.2) * 822 + 59);
        markPoint(picture, x, y, 236, 881);
    }
    return picture;
}

QImage distensibilityGraph(const QImage& base, double distensibility, int age)
{
    QImage picture = paintable(base);
    // Plot frame: age 15 to 85 at x 237 to 1500, 0 to 80 10⁻³/kPa at y 880 to 60.
    if (measured(distensibility) && distensibility >= 0 && distensibility <= 80 && age >= 15 && age < 85) {
        const int x = static_cast<int>((age - 15) * 1263.0 / 70.0 + 237);
        // A distensibility of 20 gives 0.75 · 820 + 60 = 675.
        const int y = static_cast<int>((1 - distensibility / 80) * 820 + 60);
        markPoint(picture, x, y, 237, 880);
    }
    return picture;
}

QImage stripe(const QImage& base, double percentile, int age)
{
    QImage picture = paintable(base);
    // An unknown age may arrive as 0 or −1; both leave the bar unmarked. A value that is not
    // finite must not reach the conversion to int, which is undefined for it. The 50th percentile
    // lands at 50 · 1354 / 100 + 68 = 745.
    if (age > 0 && std::isfinite(percentile))
        verticalLine(picture, static_cast<int>(percentile * 1354 / 100 + 68), 10, 174, 10);
    return picture;
}

QImage plaqueStages(const QImage& base, double stenosis, const QString& caption)
{
    QImage picture = paintable(base);
    // 0 % at x 170, 100 % at x 1555.
    if (std::isfinite(stenosis))
        verticalLine(picture, static_cast<int>(stenosis * 1385 / 100 + 170), 190, 610, 12);
    // Opened only now, after verticalLine has closed its painter. The caption is drawn even when
    // no line was.
    QPainter painter(&picture);
    QFont font = painter.font();
    // Pixels rather than points, so the caption does not change size with the resolution stored in
    // the base picture.
    font.setPixelSize(64);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(170, 110), caption);
    return picture;
}

bool drawAll(const StudyReportSet& set, const QDir& workFolder, const Marks& marks)
{
    const QString left = QCoreApplication::translate("CarotidStudyReport", "Left Carotid");
    const QString right = QCoreApplication::translate("CarotidStudyReport", "Right Carotid");
    bool all = true;
    // The &= does not short-circuit: each saveChart runs even after an earlier one failed. Without
    // stripe1.png the other five pictures are still written and the result is false.
    all &= saveChart(set, imtGraphBase(marks.sex), workFolder, QStringLiteral("imtGraph.png"),
                     [&](const QImage& base) { return imtGraph(base, marks.cImt, marks.age); });
    all &= saveChart(set, QStringLiteral("stripe1.png"), workFolder, QStringLiteral("imtStripe.png"),
                     [&](const QImage& base) { return stripe(base, marks.imtPercentile, marks.age); });
    all &= saveChart(set, QStringLiteral("plaqueStages.png"), workFolder, QStringLiteral("plaqueStages_left.png"),
                     [&](const QImage& base) { return plaqueStages(base, marks.leftStenosis, left); });
    all &= saveChart(set, QStringLiteral("plaqueStages.png"), workFolder, QStringLiteral("plaqueStages_right.png"),
                     [&](const QImage& base) { return plaqueStages(base, marks.rightStenosis, right); });
    all &= saveChart(set, QStringLiteral("stripe2.png"), workFolder, QStringLiteral("distStripe.png"),
                     [&](const QImage& base) { return stripe(base, marks.distensibilityPercentile, marks.age); });
    all &= saveChart(set, distensibilityGraphBase(marks.sex), workFolder, QStringLiteral("distGraph.png"),
                     [&](const QImage& base) {
                         return distensibilityGraph(base, marks.distensibility, marks.age);
                     });
    return all;
}

} // namespace studyreportcharts
