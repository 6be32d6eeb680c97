#!/usr/bin/env bash
# Draws the 24 x 24 cursor pictures of the region-of-interest items into OVT_Common/images/: black
# arrows with a white rim, so that they show on dark and bright pictures alike. The items put the hot
# spot at the centre and turn the double arrows themselves. Run once by hand when they change; the
# PNGs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/cursors.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <QtMath>

namespace {

// A double arrow along the y axis through the centre, 22 px from tip to tip.
QPainterPath doubleArrow()
{
    QPainterPath arrow;
    arrow.moveTo(0, -11);
    arrow.lineTo(6, -4);
    arrow.lineTo(2, -4);
    arrow.lineTo(2, 4);
    arrow.lineTo(6, 4);
    arrow.lineTo(0, 11);
    arrow.lineTo(-6, 4);
    arrow.lineTo(-2, 4);
    arrow.lineTo(-2, -4);
    arrow.lineTo(-6, -4);
    arrow.closeSubpath();
    return arrow;
}

// Two double arrows crossing at the centre.
QPainterPath fourWayArrow()
{
    QPainterPath arrows = doubleArrow();
    arrows.addPath(QTransform().rotate(90).map(doubleArrow()));
    arrows.setFillRule(Qt::WindingFill);
    return arrows.simplified();
}

// Two arcs around the centre, each ending in an arrow head pointing clockwise.
QPainterPath rotationArrows()
{
    QPainterPath arrows;
    for (int half = 0; half < 2; ++half) {
        QPainterPath arc;
        const QRectF circle(-7, -7, 14, 14);
        arc.arcMoveTo(circle, 170);
        arc.arcTo(circle, 170, -120);
        QPainterPathStroker stroker;
        stroker.setWidth(3.5);
        stroker.setCapStyle(Qt::FlatCap);
        QPainterPath part = stroker.createStroke(arc);
        // Arrow head at the clockwise end (50 degrees), pointing along the circle.
        const qreal a = qDegreesToRadians(50.0);
        const QPointF mid(7 * std::cos(a), -7 * std::sin(a));
        const QPointF along(std::sin(a), std::cos(a));
        const QPointF out(std::cos(a), -std::sin(a));
        QPainterPath head;
        head.moveTo(mid + 4.5 * out);
        head.lineTo(mid + 5.5 * along);
        head.lineTo(mid - 4.5 * out);
        head.closeSubpath();
        part = part.united(head);
        arrows = arrows.united(QTransform().rotate(180.0 * half).map(part));
    }
    return arrows;
}

QImage draw(const QPainterPath& shape)
{
    QImage picture(24, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(12, 12);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(shape);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    // The diagonal arrow runs from lower left to upper right.
    const bool saved = draw(doubleArrow()).save(folder + QLatin1String("cursor_resize_V.png"))
                       && draw(QTransform().rotate(45).map(doubleArrow())).save(folder + QLatin1String("cursor_resize_D.png"))
                       && draw(rotationArrows()).save(folder + QLatin1String("cursor_rotate.png"))
                       && draw(fourWayArrow()).save(folder + QLatin1String("cursor_move.png"));
    return saved ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/cursors.cpp" -o "$work/cursors" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/cursors" "$here/OVT_Common/images"
