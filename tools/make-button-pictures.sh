#!/usr/bin/env bash
# Draws the icon pictures of the common controls and dialogs into OVT_Common/images/. The image buttons
# use only their alpha channel (they paint their own colour through it); the check box ticks, the eyes of
# the password field, the program icon, the compact combo box's arrow and the calendar's chevrons are
# shown as drawn. 128 x 128, so that they stay sharp at twice the largest icon size. Run once by hand
# when they change; the PNGs are committed.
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

// Strokes `path` with round ends and joins.
QImage stroked(const QPainterPath& path, qreal width, const QColor& colour)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    return picture;
}

// A tick; also shown as it is (dark or white) inside the check box.
QImage tick(const QColor& colour)
{
    QPainterPath path;
    path.moveTo(24, 66);
    path.lineTo(52, 94);
    path.lineTo(104, 34);
    return stroked(path, 20, colour);
}

QImage cross()
{
    QPainterPath path;
    path.moveTo(30, 30);
    path.lineTo(98, 98);
    path.moveTo(98, 30);
    path.lineTo(30, 98);
    return stroked(path, 20, Qt::black);
}

// A triangle pointing down (or up).
QImage triangle(bool down)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal tip = down ? 100 : 28;
    const qreal base = down ? 36 : 92;
    path.moveTo(20, base);
    path.lineTo(108, base);
    path.lineTo(64, tip);
    path.closeSubpath();
    painter.fillPath(path, Qt::black);
    return picture;
}

// A floppy disk: body, shutter cut out at the top and a label cut out at the bottom.
QPainterPath disk()
{
    QPainterPath body;
    body.moveTo(18, 18);
    body.lineTo(94, 18);
    body.lineTo(110, 34);
    body.lineTo(110, 110);
    body.lineTo(18, 110);
    body.closeSubpath();
    QPainterPath holes;
    holes.addRect(QRectF(38, 18, 44, 28));
    holes.addRoundedRect(QRectF(34, 66, 60, 34), 4, 4);
    return body.subtracted(holes);
}

QImage save()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(disk(), Qt::black);
    return picture;
}

// The disk with a diagonal bar through it, kept apart from the disk by a gap.
QImage discard()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPathStroker gap;
    gap.setWidth(30);
    gap.setCapStyle(Qt::RoundCap);
    QPainterPath bar;
    bar.moveTo(12, 12);
    bar.lineTo(116, 116);
    painter.fillPath(disk().subtracted(gap.createStroke(bar)), Qt::black);
    painter.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(bar);
    return picture;
}

// A letter i: dot and stem.
QImage info()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QPointF(64, 24), 12, 12);
    path.addRoundedRect(QRectF(52, 48, 24, 66), 6, 6);
    painter.fillPath(path, Qt::black);
    return picture;
}

// A rounded triangle with an exclamation mark cut out of it.
QImage warning()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(64, 14);
    outline.lineTo(118, 110);
    outline.lineTo(10, 110);
    outline.closeSubpath();
    QPainterPathStroker round;
    round.setWidth(12);
    round.setJoinStyle(Qt::RoundJoin);
    QPainterPath body = outline.united(round.createStroke(outline));
    QPainterPath mark;
    mark.addRoundedRect(QRectF(57, 44, 14, 40), 6, 6);
    mark.addEllipse(QPointF(64, 97), 8, 8);
    painter.fillPath(body.subtracted(mark), Qt::black);
    return picture;
}

QImage question()
{
    QPainterPath hook;
    hook.moveTo(38, 42);
    hook.cubicTo(38, 8, 92, 8, 92, 40);
    hook.cubicTo(92, 62, 64, 62, 64, 84);
    QImage picture = stroked(hook, 18, Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(64, 110), 11, 11);
    return picture;
}

// A white chevron pointing down, shown as drawn on the gradient button of the compact combo box.
QImage comboArrow()
{
    QPainterPath path;
    path.moveTo(34, 50);
    path.lineTo(64, 80);
    path.lineTo(94, 50);
    return stroked(path, 16, Qt::white);
}

// A triangle pointing right: the play button, and turned, the pan buttons of the media settings.
QImage play()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(36, 20);
    path.lineTo(108, 64);
    path.lineTo(36, 108);
    path.closeSubpath();
    QPainterPathStroker round;
    round.setWidth(12);
    round.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(path.united(round.createStroke(path)), Qt::black);
    return picture;
}

// A magnifier: ring and handle.
QImage zoom()
{
    QPainterPath path;
    path.addEllipse(QPointF(54, 54), 32, 32);
    path.moveTo(78, 78);
    path.lineTo(110, 110);
    return stroked(path, 16, Qt::black);
}

// A thin cross for the small clear buttons.
QImage smallCross()
{
    QPainterPath path;
    path.moveTo(36, 36);
    path.lineTo(92, 92);
    path.moveTo(92, 36);
    path.lineTo(36, 92);
    return stroked(path, 16, Qt::black);
}

// An open eye, drawn as it is in dark grey; `crossed` adds the slash of the hide button.
QImage eye(bool crossed)
{
    const QColor grey(0x55, 0x55, 0x55);
    QPainterPath lids;
    lids.moveTo(12, 64);
    lids.quadTo(64, 4, 116, 64);
    lids.quadTo(64, 124, 12, 64);
    QImage picture = stroked(lids, 9, grey);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    painter.drawEllipse(QPointF(64, 64), 18, 18);
    if (crossed) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(QPen(Qt::transparent, 22, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(22, 106), QPointF(106, 22));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(grey, 9, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(22, 106), QPointF(106, 22));
    }
    return picture;
}

// A chevron of the calendar's page buttons, shown as drawn in a grey that reads on light and dark headers.
QImage chevron(bool left)
{
    QPainterPath path;
    path.moveTo(left ? 80 : 48, 28);
    path.lineTo(left ? 44 : 84, 64);
    path.lineTo(left ? 80 : 48, 100);
    return stroked(path, 16, QColor(0x80, 0x80, 0x80));
}

// A calendar sheet: rings on top, a frame, and a grid of days.
QImage calendar()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(14, 22, 100, 92), 10, 10);
    QPainterPath inside;
    inside.addRect(QRectF(24, 48, 80, 56));
    painter.fillPath(sheet.subtracted(inside), Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawRect(QRectF(28 + 19 * column, 52 + 18 * row, 12, 12));
    }
    painter.drawRoundedRect(QRectF(34, 8, 12, 26), 5, 5);
    painter.drawRoundedRect(QRectF(82, 8, 12, 26), 5, 5);
    return picture;
}

// A minus (remove the date) or a plus (add it) in a ring.
QImage ringSign(bool plus)
{
    QPainterPath path;
    path.addEllipse(QPointF(64, 64), 50, 50);
    path.moveTo(38, 64);
    path.lineTo(90, 64);
    if (plus) {
        path.moveTo(64, 38);
        path.lineTo(64, 90);
    }
    return stroked(path, 12, Qt::black);
}

// An arrow pointing right: the go of the export.
QImage go()
{
    QPainterPath path;
    path.moveTo(20, 64);
    path.lineTo(104, 64);
    path.moveTo(68, 28);
    path.lineTo(104, 64);
    path.lineTo(68, 100);
    return stroked(path, 18, Qt::black);
}

// A square with rounded corners: the stop of a player.
QImage playerStop()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(28, 28, 72, 72), 8, 8);
    return picture;
}

// The program's icon, in colour: a blue tile with a white pulse wave.
QImage programIcon()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x27, 0x3c));
    painter.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
    QPainterPath wave;
    wave.moveTo(18, 76);
    wave.lineTo(42, 76);
    wave.lineTo(54, 30);
    wave.lineTo(68, 100);
    wave.lineTo(80, 60);
    wave.lineTo(110, 60);
    painter.setPen(QPen(QColor(0x2f, 0xa0, 0xf7), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(wave);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QList<QPair<QString, QImage>> pictures = {
        { QStringLiteral("settings-64.png"), settings() },
        { QStringLiteral("new.png"), add() },
        { QStringLiteral("ok.png"), tick(QColor(0x40, 0x40, 0x40)) },
        { QStringLiteral("ok-W.png"), tick(Qt::white) },
        { QStringLiteral("cancel.png"), cross() },
        { QStringLiteral("MD-Down.png"), triangle(true) },
        { QStringLiteral("MD-Up.png"), triangle(false) },
        { QStringLiteral("save.png"), save() },
        { QStringLiteral("discard.png"), discard() },
        { QStringLiteral("info.png"), info() },
        { QStringLiteral("warning.png"), warning() },
        { QStringLiteral("question.png"), question() },
        { QStringLiteral("eye.png"), eye(false) },
        { QStringLiteral("eye-off.png"), eye(true) },
        { QStringLiteral("ovt-icon.png"), programIcon() },
        { QStringLiteral("combo.png"), comboArrow() },
        { QStringLiteral("zoom.png"), zoom() },
        { QStringLiteral("close.png"), smallCross() },
        { QStringLiteral("previous.png"), chevron(true) },
        { QStringLiteral("next.png"), chevron(false) },
        { QStringLiteral("calendar.png"), calendar() },
        { QStringLiteral("MD-ZoomOut.png"), ringSign(false) },
        { QStringLiteral("MD-ZoomIn.png"), ringSign(true) },
        { QStringLiteral("player-play.png"), play() },
        { QStringLiteral("go.png"), go() },
        { QStringLiteral("player-stop.png"), playerStop() },
    };
    for (const auto& [name, picture] : pictures) {
        if (!picture.save(folder + QLatin1Char('/') + name))
            return 1;
    }
    return 0;
}
CPP

g++ -std=c++17 -fPIC "$work/pictures.cpp" -o "$work/pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/pictures" "$here/OVT_Common/images"
