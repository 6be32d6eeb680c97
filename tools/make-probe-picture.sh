#!/usr/bin/env bash
# Draws the probe source picture OVT_Common/images/sourceProbe.png: a linear probe (handle, neck and
# transducer face) in black on transparent, 128 x 128, like the other source pictures. The dummy probe
# shows it as its image. Run once by hand when it changes; the PNG is committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/picture.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath probe;
    probe.addRoundedRect(QRectF(48, 8, 32, 60), 14, 14);   // handle
    probe.addRect(QRectF(44, 62, 40, 20));                 // neck
    probe.addRoundedRect(QRectF(28, 78, 72, 30), 6, 6);    // head
    probe.setFillRule(Qt::WindingFill);
    painter.fillPath(probe.simplified(), Qt::black);
    // The transducer face cut out, so that the outline reads at small sizes; the cable on top.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRectF(34, 100, 60, 3), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(64, 8), QPointF(64, 2));
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[1]) + QLatin1String("/sourceProbe.png")) ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/picture.cpp" -o "$work/picture" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/picture" "$here/OVT_Common/images"
