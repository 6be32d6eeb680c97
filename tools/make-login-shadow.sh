#!/usr/bin/env bash
# Draws the login panel's shadow into OVT_Sandbox/images/login_panel_shadow.png: a rounded rectangle
# (corner radius 6) blurred with a Gaussian of 17 taps (deviation 2.7, the blur radius 8 of the
# panel's look), in black at the shadow's opacity 0x30. The screen shows it as a nine-part picture
# (BorderImage), so one small picture fits the panel at any size and nothing is blurred at run time.
# Run once by hand when it changes; the PNG is committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/shadow.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int margin = 12;     // room for the blur on every side (its reach is 8 px)
constexpr int body = 48;       // the rectangle's side; the screen stretches its middle
constexpr double cornerRadius = 6.0;
constexpr int reach = 8;
constexpr double deviation = (reach + 1) / 3.3333;
constexpr int opacity = 0x30;

using Plane = std::vector<double>;

// One pass of the blur along rows (step 1) or columns (step = width); outside the picture is empty.
Plane blur(const Plane& in, int width, int height, bool alongRows)
{
    std::array<double, 2 * reach + 1> weights{};
    double sum = 0;
    for (int k = -reach; k <= reach; ++k) {
        weights[k + reach] = std::exp(-(k * k) / (2 * deviation * deviation));
        sum += weights[k + reach];
    }
    Plane out(in.size(), 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int sx = alongRows ? x + k : x;
                const int sy = alongRows ? y : y + k;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                value += weights[k + reach] * in[sy * width + sx];
            }
            out[y * width + x] = value / sum;
        }
    }
    return out;
}

} // namespace

// shadow <file>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const int side = body + 2 * margin;
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(margin, margin, body, body), cornerRadius, cornerRadius);
    }
    Plane coverage(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            coverage[y * side + x] = qAlpha(mask.pixel(x, y)) / 255.0;
    const Plane blurred = blur(blur(coverage, side, side, true), side, side, false);
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(opacity * blurred[y * side + x]))));
    return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/shadow.cpp" -o "$work/shadow" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/shadow" "$here/OVT_Sandbox/images/login_panel_shadow.png"
