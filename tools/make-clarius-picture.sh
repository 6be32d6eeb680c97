#!/usr/bin/env bash
# Draws the wireless probe's start picture OVT_Common/images/clarius.png: 640 x 480, an empty imaging
# sector on black with a linear probe above it, shown until the first image arrives. It is a JPEG picture
# under that name (read by its content). Run once by hand when it changes; the file is committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/picture.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The field a linear probe images, fading with depth.
    QLinearGradient fade(0, 90, 0, 470);
    fade.setColorAt(0, QColor(70, 70, 70));
    fade.setColorAt(1, QColor(12, 12, 12));
    painter.fillRect(QRectF(170, 90, 300, 380), fade);
    // The probe head, its face on the field.
    QPainterPath probe;
    probe.addRoundedRect(QRectF(160, 40, 320, 46), 10, 10);
    probe.addRoundedRect(QRectF(270, 4, 100, 50), 18, 18);
    probe.setFillRule(Qt::WindingFill);
    painter.fillPath(probe.simplified(), QColor(200, 200, 200));
    painter.fillRect(QRectF(176, 82, 288, 6), QColor(110, 150, 200));
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[1]) + QLatin1String("/clarius.png"), "JPG", 90) ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/picture.cpp" -o "$work/picture" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/picture" "$here/OVT_Common/images"
