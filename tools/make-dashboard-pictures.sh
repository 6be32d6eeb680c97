#!/usr/bin/env bash
# Draws the pictures of the dashboard's buttons (archive, settings, manual, exit) into OVT_Sandbox/images/
# and the icons of the settings screen and DICOM server popup (home, edit, trash, restore) with the
# dashboard's default button picture into OVT_Common/images/. The buttons use only the alpha channel:
# they paint their own colour through it. 128 x 128, so that they stay sharp at twice the largest size
# shown. Run once by hand when they change; the PNGs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/pictures.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QtMath>

namespace {

QImage canvas()
{
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

QImage filled(const QPainterPath& path)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return picture;
}

QPainterPath strokeOf(const QPainterPath& path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// A house: roof and walls, a door cut out.
QImage home()
{
    QPainterPath house;
    house.moveTo(64, 14);
    house.lineTo(118, 62);
    house.lineTo(102, 62);
    house.lineTo(102, 114);
    house.lineTo(26, 114);
    house.lineTo(26, 62);
    house.lineTo(10, 62);
    house.closeSubpath();
    QPainterPath door;
    door.addRoundedRect(QRectF(52, 76, 24, 38), 4, 4);
    return filled(house.subtracted(door));
}

// A pencil lying from bottom left to top right: tip, body and cap apart.
QImage edit()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(-12, -44, 24, 70), 3, 3);
    QPainterPath tip;
    tip.moveTo(-12, 32);
    tip.lineTo(12, 32);
    tip.lineTo(0, 54);
    tip.closeSubpath();
    QPainterPath cap;
    cap.addRoundedRect(QRectF(-12, -60, 24, 12), 4, 4);
    QPainterPath pencil = body.united(tip).united(cap);
    QTransform turn;
    turn.translate(66, 62);
    turn.rotate(45);
    return filled(turn.map(pencil));
}

// A bin: lid with its handle, a body narrowing downwards with three slots.
QImage trash()
{
    QPainterPath bin;
    bin.addRoundedRect(QRectF(18, 26, 92, 12), 4, 4);
    bin.addRoundedRect(QRectF(50, 14, 28, 16), 4, 4);
    QPainterPath body;
    body.moveTo(28, 44);
    body.lineTo(100, 44);
    body.lineTo(92, 116);
    body.lineTo(36, 116);
    body.closeSubpath();
    QPainterPath openings;
    for (const qreal x : {46.0, 61.0, 76.0})
        openings.addRoundedRect(QRectF(x, 56, 6, 48), 3, 3);
    bin.setFillRule(Qt::WindingFill);
    return filled(bin.simplified().united(body.subtracted(openings)));
}

// A circular arrow turning back: three quarters of a ring and its head.
QImage restore()
{
    QPainterPath arc;
    arc.arcMoveTo(QRectF(22, 22, 84, 84), 120);
    arc.arcTo(QRectF(22, 22, 84, 84), 120, 270);
    QPainterPath head;
    const QPointF start(64 + 42 * qCos(qDegreesToRadians(120.0)), 64 - 42 * qSin(qDegreesToRadians(120.0)));
    head.moveTo(start + QPointF(-22, -10));
    head.lineTo(start + QPointF(14, -16));
    head.lineTo(start + QPointF(2, 20));
    head.closeSubpath();
    return filled(strokeOf(arc, 14).united(head));
}

// A rounded square frame with a dot: the picture of a button that has none of its own.
QImage defaultButton()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(16, 16, 96, 96), 18, 18);
    QPainterPath inside;
    inside.addRoundedRect(QRectF(30, 30, 68, 68), 10, 10);
    QPainterPath dot;
    dot.addEllipse(QPointF(64, 64), 14, 14);
    return filled(frame.subtracted(inside).united(dot));
}

// A filing cabinet: two drawers with their handles cut out.
QImage archive()
{
    QPainterPath cabinet;
    cabinet.addRoundedRect(QRectF(22, 12, 84, 104), 8, 8);
    QPainterPath cuts;
    cuts.addRect(QRectF(22, 61, 84, 6));
    cuts.addRoundedRect(QRectF(48, 30, 32, 10), 5, 5);
    cuts.addRoundedRect(QRectF(48, 82, 32, 10), 5, 5);
    return filled(cabinet.subtracted(cuts));
}

// A gear with eight teeth around a round hole.
QImage settings()
{
    QPainterPath gear;
    const QPointF centre(64, 64);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-10, -58, 20, 28), 4, 4);
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(45.0 * i);
        gear.addPath(turn.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(centre, 40, 40);
    QPainterPath hole;
    hole.addEllipse(centre, 16, 16);
    gear.setFillRule(Qt::WindingFill);
    return filled(gear.united(body).subtracted(hole));
}

// An open book: two pages with a gap along the spine.
QImage manual()
{
    QPainterPath left;
    left.moveTo(60, 30);
    left.cubicTo(46, 20, 26, 20, 10, 26);
    left.lineTo(10, 104);
    left.cubicTo(26, 98, 46, 98, 60, 108);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(68, 30);
    right.cubicTo(82, 20, 102, 20, 118, 26);
    right.lineTo(118, 104);
    right.cubicTo(102, 98, 82, 98, 68, 108);
    right.closeSubpath();
    return filled(left.united(right));
}

// A power symbol: a ring open at the top and a bar through the opening.
QImage exitPicture()
{
    QPainterPath ring;
    ring.arcMoveTo(QRectF(20, 24, 88, 88), 120);
    ring.arcTo(QRectF(20, 24, 88, 88), 120, 300);
    QPainterPath bar;
    bar.moveTo(64, 14);
    bar.lineTo(64, 62);
    return filled(strokeOf(ring, 14).united(strokeOf(bar, 14)));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString common = QString::fromLocal8Bit(argv[1]);
    const QString program = QString::fromLocal8Bit(argv[2]);
    const QList<QPair<QString, QImage>> pictures = {
        { common + QStringLiteral("/home.png"), home() },
        { common + QStringLiteral("/edit.png"), edit() },
        { common + QStringLiteral("/trash.png"), trash() },
        { common + QStringLiteral("/restore.png"), restore() },
        { common + QStringLiteral("/default_button.png"), defaultButton() },
        { program + QStringLiteral("/archive.png"), archive() },
        { program + QStringLiteral("/settings.png"), settings() },
        { program + QStringLiteral("/manual.png"), manual() },
        { program + QStringLiteral("/exit.png"), exitPicture() },
    };
    for (const auto& [path, picture] : pictures) {
        if (!picture.save(path))
            return 1;
    }
    return 0;
}
CPP

g++ -std=c++17 -fPIC "$work/pictures.cpp" -o "$work/pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/pictures" "$here/OVT_Common/images" "$here/OVT_Sandbox/images"
