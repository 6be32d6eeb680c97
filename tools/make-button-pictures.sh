#!/usr/bin/env bash
# Draws the icon pictures of the common image buttons into OVT_Common/images/: only their alpha
# channel is used (the buttons paint their own colour through it). 128 x 128, so that they stay sharp
# at twice the largest icon size. Run once by hand when they change; the PNGs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/pictures.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QImage canvas()
{
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// A gear: a ring with eight teeth around a round hole.
QImage settings()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath gear;
    const QPointF centre(64, 64);
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-11, -60, 22, 30), 4, 4);
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotateRadians(a);
        gear.addPath(turn.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(centre, 44, 44);
    gear = gear.united(body);
    QPainterPath hole;
    hole.addEllipse(centre, 18, 18);
    painter.fillPath(gear.subtracted(hole), Qt::black);
    return picture;
}

// A plus sign with rounded arm ends.
QImage add()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plus;
    plus.addRoundedRect(QRectF(52, 16, 24, 96), 8, 8);
    plus.addRoundedRect(QRectF(16, 52, 96, 24), 8, 8);
    plus.setFillRule(Qt::WindingFill);
    painter.fillPath(plus.simplified(), Qt::black);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    return settings().save(folder + QLatin1String("/settings-64.png")) && add().save(folder + QLatin1String("/new.png"))
               ? 0
               : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/pictures.cpp" -o "$work/pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/pictures" "$here/OVT_Common/images"
