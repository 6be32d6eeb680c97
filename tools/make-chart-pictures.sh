#!/usr/bin/env bash
# Draws the pictures of the live chart panels into OVT_Common/images/: the range restore button (alpha
# only, as the image buttons paint their own colour through it) and the diagonal stripes tiled behind a
# chart where no phase band lies. Run once by hand when they change; the pictures are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/pictures.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Two value arrows apart around a bar: the value range put back to its start.
QImage restoreRange()
{
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(22, 64), QPointF(106, 64));
    for (const qreal sign : {-1.0, 1.0}) {
        QPainterPath head;
        head.moveTo(64, 64 + sign * 56);
        head.lineTo(40, 64 + sign * 26);
        head.lineTo(88, 64 + sign * 26);
        head.closeSubpath();
        painter.fillPath(head, Qt::black);
        painter.drawLine(QPointF(64, 64 + sign * 14), QPointF(64, 64 + sign * 30));
    }
    return picture;
}

// White diagonal lines on black, seamless when tiled.
QImage diagonalStripes()
{
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3));
    for (int offset = -100; offset <= 100; offset += 20)
        painter.drawLine(QPointF(offset, 100), QPointF(offset + 100, 0));
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!restoreRange().save(folder + QStringLiteral("/MD-Restore.png")))
        return 1;
    return diagonalStripes().save(folder + QStringLiteral("/diagonalStripes.jpg"), "JPG", 90) ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/pictures.cpp" -o "$work/pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/pictures" "$here/OVT_Common/images"
