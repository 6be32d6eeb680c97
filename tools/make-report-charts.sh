#!/usr/bin/env bash
# Draws the pictures of the carotid whole-study report into
# OVT_Carotid_Vantor/report/report_vantor/: the chart bases the report marks (cIMT and distensibility
# against age per sex with the seven reference curves, the two percentile bars and the five stenosis
# stages) and the placeholders of documents without a picture. The curves come from the report's own
# reference code (OVT_Carotid_Vantor/report/carotidreference.cpp); the plot frames sit at the pixel
# places the report draws its markers at. Run once by hand when they change; the PNGs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/charts.cpp" <<'CPP'
#include "report/carotidreference.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using carotidreference::Sex;

QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A plot frame: its corners in pixels and the values they stand for.
struct Frame
{
    int left, right, top, bottom;
    double xLo, xHi, yLo, yHi;
    double x(double v) const { return left + (v - xLo) * (right - left) / (xHi - xLo); }
    double y(double v) const { return bottom - (v - yLo) * (bottom - top) / (yHi - yLo); }
};

const QColor curveColours[carotidreference::levelCount] = {
    QColor(200, 30, 30), QColor(230, 110, 30), QColor(220, 180, 30), QColor(40, 140, 60),
    QColor(220, 180, 30), QColor(230, 110, 30), QColor(200, 30, 30)};
const char* const levelNames[carotidreference::levelCount] = {"97.5th", "90th", "75th", "50th",
                                                              "25th", "10th", "2.5th"};

void drawFrame(QPainter& p, const Frame& f, double xStep, double yStep, int yDecimals, const QString& xTitle,
               const QString& yTitle)
{
    p.fillRect(QRectF(QPointF(f.left, f.top), QPointF(f.right, f.bottom)), QColor(248, 250, 252));
    p.setFont(font(26));
    for (double v = f.xLo; v <= f.xHi + 1e-9; v += xStep) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 2));
        p.drawLine(QPointF(f.x(v), f.top), QPointF(f.x(v), f.bottom));
        p.setPen(Qt::black);
        p.drawText(QRectF(f.x(v) - 60, f.bottom + 10, 120, 34), Qt::AlignCenter, QString::number(v));
    }
    for (double v = f.yLo; v <= f.yHi + 1e-9; v += yStep) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 2));
        p.drawLine(QPointF(f.left, f.y(v)), QPointF(f.right, f.y(v)));
        p.setPen(Qt::black);
        p.drawText(QRectF(f.left - 130, f.y(v) - 17, 115, 34), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'f', yDecimals));
    }
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(f.left, f.bottom), QPointF(f.right, f.bottom));
    p.drawLine(QPointF(f.left, f.top), QPointF(f.left, f.bottom));
    p.setFont(font(30, true));
    p.drawText(QRectF(f.left, f.bottom + 60, f.right - f.left, 50), Qt::AlignCenter, xTitle);
    p.save();
    p.translate(40, (f.top + f.bottom) / 2.0);
    p.rotate(-90);
    p.drawText(QRectF(-400, -25, 800, 50), Qt::AlignCenter, yTitle);
    p.restore();
}

// The seven reference curves over the frame's ages, each named at its right end.
void drawCurves(QPainter& p, const Frame& f, const std::function<carotidreference::Curves(double)>& curvesAt)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int level = 0; level < carotidreference::levelCount; ++level) {
        QPainterPath path;
        for (double age = f.xLo; age <= f.xHi + 1e-9; age += 0.5) {
            const QPointF point(f.x(age), f.y(curvesAt(age)[level]));
            if (age == f.xLo)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        p.setPen(QPen(curveColours[level], level == 3 ? 5 : 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setFont(font(24, level == 3));
        p.setPen(curveColours[level]);
        const double end = f.y(curvesAt(f.xHi)[level]);
        p.drawText(QRectF(f.right + 12, end - 16, 140, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   QLatin1String(levelNames[level]));
    }
}

QImage canvas(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

bool imtChart(Sex sex, const QString& path)
{
    QImage picture = canvas(1643, 1058);
    QPainter p(&picture);
    const Frame f{236, 1500, 59, 881, 15, 85, 0, 1.2};
    drawFrame(p, f, 10, 0.1, 1, QStringLiteral("Age [years]"), QStringLiteral("cIMT [mm]"));
    drawCurves(p, f, [sex](double age) { return carotidreference::imtCurves(sex, age); });
    p.end();
    return picture.save(path);
}

bool distensibilityChart(Sex sex, const QString& path)
{
    QImage picture = canvas(1643, 1058);
    QPainter p(&picture);
    const Frame f{237, 1500, 60, 880, 15, 85, 0, 80};
    drawFrame(p, f, 10, 10, 0, QStringLiteral("Age [years]"),
              QString::fromUtf8("Distensibility [10\u207B\u00B3 kPa\u207B\u00B9]"));
    // Above 80 the curves of the young leave the frame: clipped to it.
    p.setClipRect(QRect(QPoint(f.left, f.top), QPoint(f.right + 160, f.bottom)));
    drawCurves(p, f, [sex](double age) { return carotidreference::distensibilityCurves(sex, age); });
    p.end();
    return picture.save(path);
}

// The 0 to 100 bar from x 68 to 1422, under the marker's reach from y 10 to 174.
bool stripe(bool greenFirst, const QString& path)
{
    QImage picture = canvas(1491, 241);
    QPainter p(&picture);
    const QRectF bar(68, 40, 1354, 100);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    const QColor green(60, 170, 80), yellow(240, 210, 60), red(210, 50, 40);
    gradient.setColorAt(0, greenFirst ? green : red);
    gradient.setColorAt(0.5, yellow);
    gradient.setColorAt(1, greenFirst ? red : green);
    p.fillRect(bar, gradient);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(bar);
    p.setFont(font(28));
    for (int v = 0; v <= 100; v += 25) {
        const double x = 68 + v * 1354.0 / 100;
        p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 14));
        p.drawText(QRectF(x - 60, 184, 120, 40), Qt::AlignCenter, QString::number(v));
    }
    p.end();
    return picture.save(path);
}

// An artery lengthwise from x 170 (0 %) to 1555 (100 %), narrowed more in each of five stages.
bool plaqueStages(const QString& path)
{
    QImage picture = canvas(1816, 775);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double left = 170, right = 1555, top = 250, bottom = 550, width = (right - left) / 5;
    p.fillRect(QRectF(left, top - 40, right - left, 40), QColor(225, 150, 140));
    p.fillRect(QRectF(left, bottom, right - left, 40), QColor(225, 150, 140));
    p.fillRect(QRectF(left, top, right - left, bottom - top), QColor(200, 40, 50));
    for (int stage = 0; stage < 5; ++stage) {
        const double x0 = left + stage * width;
        // Half the lumen's height at the stage's middle stenosis, from the far wall up.
        const double narrowing = (bottom - top) * (0.1 + 0.2 * stage);
        QPainterPath plaque;
        plaque.moveTo(x0 + 20, bottom);
        plaque.cubicTo(x0 + width * 0.3, bottom - narrowing, x0 + width * 0.7, bottom - narrowing, x0 + width - 20,
                       bottom);
        plaque.closeSubpath();
        p.setPen(QPen(QColor(150, 120, 60), 2));
        p.setBrush(QColor(235, 210, 130));
        p.drawPath(plaque);
        p.setPen(QPen(QColor(90, 90, 90), 2, Qt::DashLine));
        if (stage > 0)
            p.drawLine(QPointF(x0, top - 60), QPointF(x0, bottom + 60));
        p.setPen(Qt::black);
        p.setFont(font(34, true));
        p.drawText(QRectF(x0, 640, width, 50), Qt::AlignCenter,
                   QStringLiteral("%1-%2 %").arg(stage * 20).arg(stage * 20 + 20));
    }
    p.setFont(font(28));
    p.drawText(QRectF(left - 100, 700, 200, 40), Qt::AlignCenter, QStringLiteral("0 %"));
    p.drawText(QRectF(right - 100, 700, 200, 40), Qt::AlignCenter, QStringLiteral("100 %"));
    p.end();
    return picture.save(path);
}

bool placeholder(const QString& title, const QString& path)
{
    QImage picture = canvas(600, 600);
    picture.fill(QColor(236, 239, 242));
    QPainter p(&picture);
    p.setPen(QPen(QColor(160, 168, 176), 6));
    p.drawRect(QRect(20, 20, 560, 560));
    p.setFont(font(44, true));
    p.drawText(QRect(0, 220, 600, 80), Qt::AlignCenter, title);
    p.setFont(font(28));
    p.drawText(QRect(0, 300, 600, 60), Qt::AlignCenter, QStringLiteral("no picture"));
    p.end();
    return picture.save(path);
}

} // namespace

// charts <report set folder>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString charts = folder + QLatin1String("/img_edit/");
    const QString pictures = folder + QLatin1String("/img/");
    bool ok = true;
    const struct { Sex sex; const char* name; } sexes[] = {
        {Sex::Male, "Male"}, {Sex::Female, "Female"}, {Sex::Unknown, "NoGender"}};
    for (const auto& s : sexes) {
        ok = ok && imtChart(s.sex, charts + QStringLiteral("imtGraph%1.png").arg(QLatin1String(s.name)));
        ok = ok && distensibilityChart(s.sex, charts + QStringLiteral("distGraph%1.png").arg(QLatin1String(s.name)));
    }
    ok = ok && stripe(true, charts + QLatin1String("stripe1.png")) && stripe(false, charts + QLatin1String("stripe2.png"))
         && plaqueStages(charts + QLatin1String("plaqueStages.png"))
         && placeholder(QStringLiteral("cIMT"), pictures + QLatin1String("imt_dummy.png"))
         && placeholder(QStringLiteral("Stiffness"), pictures + QLatin1String("stiffness_dummy.png"))
         && placeholder(QStringLiteral("Plaque"), pictures + QLatin1String("plaque_dummy.png"));
    return ok ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC -I"$here/OVT_Carotid_Vantor" "$work/charts.cpp" "$here/OVT_Carotid_Vantor/report/carotidreference.cpp" \
    -o "$work/charts" $(pkg-config --cflags --libs Qt6Gui)
out="$here/OVT_Carotid_Vantor/report/report_vantor"
mkdir -p "$out/img" "$out/img_edit"
QT_QPA_PLATFORM=offscreen "$work/charts" "$out"
