#!/usr/bin/env bash
# Draws the pictures of the FMD plug-in's partner report into OVT_FMD_Vantor/documents/report/:
# the two chart backgrounds the report marks with a dot (FMD against age, 640 x 361; systolic against
# diastolic pressure with the blood-pressure classes, 640 x 380) and the page banner. The chart axes
# are fixed: the FMD document places its dots on them. Run once by hand when they change; the PNGs are
# committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/pictures.cpp" <<'CPP'
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The plot area: its corners in pixels and the values they stand for.
struct Axes
{
    int left, right, top, bottom;
    double xLo, xHi, yLo, yHi;
    int x(double v) const { return int(left + (v - xLo) * (right - left) / (xHi - xLo)); }
    int y(double v) const { return int(bottom - (v - yLo) * (bottom - top) / (yHi - yLo)); }
};

void drawGrid(QPainter& p, const Axes& a, double xStep, double yStep, const QString& xTitle, const QString& yTitle)
{
    p.setFont(font(12));
    for (double v = a.xLo; v <= a.xHi + 1e-9; v += xStep) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.drawLine(a.x(v), a.top, a.x(v), a.bottom);
        p.setPen(Qt::black);
        p.drawText(QRect(a.x(v) - 30, a.bottom + 2, 60, 14), Qt::AlignCenter, QString::number(v));
    }
    for (double v = a.yLo; v <= a.yHi + 1e-9; v += yStep) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.drawLine(a.left, a.y(v), a.right, a.y(v));
        p.setPen(Qt::black);
        p.drawText(QRect(a.left - 48, a.y(v) - 8, 42, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(a.left, a.bottom, a.right, a.bottom);
    p.drawLine(a.left, a.top, a.left, a.bottom);
    p.setFont(font(11, true));
    p.drawText(QRect(a.left, a.bottom + 15, a.right - a.left, 12), Qt::AlignCenter, xTitle);
    p.save();
    p.translate(14, (a.top + a.bottom) / 2);
    p.rotate(-90);
    p.drawText(QRect(-120, -8, 240, 16), Qt::AlignCenter, yTitle);
    p.restore();
}

bool fmdChart(const QString& path)
{
    QImage picture(640, 361, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Age 20 at x = 80 to 70 at x = 580; FMD 0 % at y = 335 to 16.5 % at y = 5.
    const Axes a{80, 580, 5, 335, 20, 70, 0, 16.5};
    p.fillRect(QRect(a.left, a.top, a.right - a.left, a.bottom - a.top), QColor(245, 248, 252));
    drawGrid(p, a, 10, 2, QStringLiteral("Age [years]"), QStringLiteral("FMD [%]"));
    p.end();
    return picture.save(path);
}

bool pressureChart(const QString& path)
{
    QImage picture(640, 380, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Diastolic 60 at x = 80 to 120 at x = 505; systolic 200 at y = 15 down to 110 at y = 330.
    const Axes a{80, 505, 15, 330, 60, 120, 110, 200};
    // The classes from the highest down: each lower one covers the corner below its limits.
    struct Band { double systolic, diastolic; QColor colour; const char* name; };
    const Band bands[] = {
        {200, 120, QColor(214, 69, 65), "Grade 3"},      {180, 110, QColor(235, 130, 70), "Grade 2"},
        {160, 100, QColor(245, 185, 80), "Grade 1"},      {140, 90, QColor(250, 225, 120), "High normal"},
        {130, 85, QColor(190, 225, 140), "Normal"},       {120, 80, QColor(130, 200, 130), "Optimal"},
    };
    for (const Band& band : bands)
        p.fillRect(QRect(QPoint(a.left, a.y(band.systolic)), QPoint(a.x(band.diastolic), a.bottom)), band.colour);
    drawGrid(p, a, 10, 10, QStringLiteral("Diastolic pressure [mmHg]"), QStringLiteral("Systolic pressure [mmHg]"));
    // The legend beside the chart.
    p.setFont(font(11));
    int y = a.top + 4;
    for (const Band& band : bands) {
        p.fillRect(QRect(520, y, 14, 14), band.colour);
        p.setPen(Qt::black);
        p.drawRect(QRect(520, y, 14, 14));
        p.drawText(QRect(540, y - 1, 100, 16), Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(band.name));
        y += 22;
    }
    p.end();
    return picture.save(path);
}

bool banner(const QString& path)
{
    QImage picture(1200, 110, QImage::Format_ARGB32);
    picture.fill(QColor(46, 74, 58));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, 96, 1200, 14), QColor(127, 194, 155));
    p.setPen(Qt::white);
    p.setFont(font(44, true));
    p.drawText(QRect(40, 0, 1120, 96), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Endothelial function"));
    p.setFont(font(24));
    p.drawText(QRect(40, 0, 1120, 96), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Flow-mediated dilation"));
    p.end();
    return picture.save(path);
}

} // namespace

// pictures <report folder>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1String("/report_korumi/");
    return fmdChart(folder + QLatin1String("img_edit/fmd_graph.png"))
                   && pressureChart(folder + QLatin1String("img_edit/pressure_graph.png"))
                   && banner(folder + QLatin1String("img/report_banner.png"))
               ? 0
               : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/pictures.cpp" -o "$work/pictures" $(pkg-config --cflags --libs Qt6Gui)
out="$here/OVT_FMD_Vantor/documents/report"
mkdir -p "$out/report_korumi/img" "$out/report_korumi/img_edit"
QT_QPA_PLATFORM=offscreen "$work/pictures" "$out"
