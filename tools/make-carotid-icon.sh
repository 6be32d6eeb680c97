#!/usr/bin/env bash
# Draws the carotid plug-in's dashboard icon OVT_Carotid_Vantor/images/icon.png: the carotid
# bifurcation (the common carotid dividing into its two branches) in the plug-in's colour with its
# walls and a pulse trace across it, 256 x 256 on transparent. Run once by hand when it changes; the
# PNG is committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/icon.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    // The centre lines of the common carotid and of its two branches.
    QPainterPath vessel;
    vessel.moveTo(128, 246);
    vessel.lineTo(128, 150);
    vessel.cubicTo(128, 118, 96, 100, 78, 70);
    vessel.lineTo(62, 12);
    QPainterPath branch;
    branch.moveTo(128, 150);
    branch.cubicTo(128, 118, 160, 104, 176, 76);
    branch.lineTo(196, 12);

    const QColor wall(0xB1, 0x00, 0x00);
    const QColor lumen(0xF2, 0xC4, 0xC4);
    for (const QPainterPath& path : {vessel, branch}) {
        painter.setPen(QPen(wall, 58, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    for (const QPainterPath& path : {vessel, branch}) {
        painter.setPen(QPen(lumen, 34, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPath(path);
    }

    // A pulse trace across the common carotid.
    QPainterPath pulse;
    pulse.moveTo(20, 214);
    pulse.lineTo(88, 214);
    pulse.lineTo(104, 170);
    pulse.lineTo(122, 228);
    pulse.lineTo(138, 196);
    pulse.lineTo(150, 214);
    pulse.lineTo(236, 214);
    painter.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(pulse);
    painter.setPen(QPen(QColor(0x40, 0x00, 0x00), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(pulse);
    painter.end();
    return icon.save(QString::fromLocal8Bit(argv[1]) + QLatin1String("/icon.png")) ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/icon.cpp" -o "$work/icon" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/icon" "$here/OVT_Carotid_Vantor/images"
