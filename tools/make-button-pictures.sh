#!/usr/bin/env bash
# Draws the icon pictures of the common controls and dialogs into OVT_Common/images/. The image buttons
# use only their alpha channel (they paint their own colour through it); the check box ticks, the eyes of
# the password field, the program icon, the compact combo box's arrow, the calendar's chevrons and the
# tables' sort arrows are shown as drawn. 128 x 128, so that they stay sharp at twice the largest icon
# size. Run once by hand when they change; the PNGs are committed.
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

// Two upright bars: the pause of the players.
QImage pause()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(30, 22, 24, 84), 6, 6);
    painter.drawRoundedRect(QRectF(74, 22, 24, 84), 6, 6);
    return picture;
}

// A bar and a triangle pointing away from it: one frame back (`forward` false) or on.
QImage frameStep(bool forward)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(forward ? 28 : 100, 24);
    path.lineTo(forward ? 84 : 44, 64);
    path.lineTo(forward ? 28 : 100, 104);
    path.closeSubpath();
    QPainterPathStroker round;
    round.setWidth(10);
    round.setJoinStyle(Qt::RoundJoin);
    QPainterPath shape = path.united(round.createStroke(path));
    QPainterPath bar;
    bar.addRoundedRect(QRectF(forward ? 86 : 22, 22, 20, 84), 5, 5);
    shape.addPath(bar);
    shape.setFillRule(Qt::WindingFill);
    painter.fillPath(shape.simplified(), Qt::black);
    return picture;
}

// A round dot: the start of a recording.
QImage record()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(64, 64), 40, 40);
    return picture;
}

// A square in a ring: the end of a recording, beside the dot that starts one.
QImage stopRecording()
{
    QPainterPath ring;
    ring.addEllipse(QPointF(64, 64), 50, 50);
    QImage picture = stroked(ring, 12, Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(42, 42, 44, 44), 5, 5);
    return picture;
}

// Three slider lines with their knobs: the picture settings of a player.
QImage pictureSettings()
{
    QPainterPath lines;
    const qreal rows[] = {30, 64, 98};
    const qreal knobs[] = {84, 44, 72};
    for (int i = 0; i < 3; ++i) {
        lines.moveTo(18, rows[i]);
        lines.lineTo(110, rows[i]);
    }
    QImage picture = stroked(lines, 8, Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(knobs[i], rows[i]), 13, 13);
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

// An arrow up (or down), drawn as it is in the grey of the table headers: the sort order of a column.
QImage sortArrow(bool up)
{
    QPainterPath path;
    const qreal tip = up ? 18 : 110;
    const qreal tail = up ? 110 : 18;
    const qreal barbs = up ? 56 : 72;
    path.moveTo(64, tail);
    path.lineTo(64, tip);
    path.moveTo(28, barbs);
    path.lineTo(64, tip);
    path.lineTo(100, barbs);
    return stroked(path, 18, QColor(0x88, 0x88, 0x88));
}

// A sheet with its top right corner turned down.
QPainterPath sheet()
{
    QPainterPath path;
    path.moveTo(80, 12);
    path.lineTo(24, 12);
    path.lineTo(24, 116);
    path.lineTo(104, 116);
    path.lineTo(104, 36);
    path.lineTo(80, 12);
    path.lineTo(80, 36);
    path.lineTo(104, 36);
    return path;
}

// A sheet with a folded corner and a pulse wave across it: a study.
QImage study()
{
    QPainterPath path = sheet();
    path.moveTo(36, 80);
    path.lineTo(50, 80);
    path.lineTo(58, 56);
    path.lineTo(68, 100);
    path.lineTo(76, 72);
    path.lineTo(92, 72);
    return stroked(path, 10, Qt::black);
}

// A head and shoulders with a cross beside them: a patient.
QImage patient()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(52, 44), 22, 22);
    QPainterPath body;
    body.moveTo(12, 116);
    body.cubicTo(12, 82, 30, 74, 52, 74);
    body.cubicTo(74, 74, 92, 82, 92, 116);
    body.closeSubpath();
    painter.drawPath(body);
    QPainterPath cross;
    cross.addRoundedRect(QRectF(96, 14, 12, 40), 3, 3);
    cross.addRoundedRect(QRectF(82, 28, 40, 12), 3, 3);
    cross.setFillRule(Qt::WindingFill);
    painter.drawPath(cross.simplified());
    return picture;
}

// A building with a pediment, four columns and a base: an institute.
QImage institute()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath roof;
    roof.moveTo(64, 10);
    roof.lineTo(118, 40);
    roof.lineTo(10, 40);
    roof.closeSubpath();
    painter.drawPath(roof);
    for (int i = 0; i < 4; ++i)
        painter.drawRect(QRectF(22 + 24 * i, 50, 12, 50));
    painter.drawRect(QRectF(14, 104, 100, 14));
    return picture;
}

// A clipboard with its clip and three lines: a protocol.
QImage protocol()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath board;
    board.addRoundedRect(QRectF(20, 16, 88, 104), 10, 10);
    QPainterPath inside;
    inside.addRect(QRectF(30, 30, 68, 80));
    painter.fillPath(board.subtracted(inside), Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(44, 6, 40, 22), 6, 6);
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(40, 46 + 20 * i, 48, 9), 4, 4);
    return picture;
}

// A label with a pointed end and a hole: a tag.
QImage tag()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath label;
    label.moveTo(14, 30);
    label.lineTo(74, 30);
    label.lineTo(114, 64);
    label.lineTo(74, 98);
    label.lineTo(14, 98);
    label.closeSubpath();
    QPainterPathStroker round;
    round.setWidth(12);
    round.setJoinStyle(Qt::RoundJoin);
    QPainterPath hole;
    hole.addEllipse(QPointF(80, 64), 10, 10);
    painter.fillPath(label.united(round.createStroke(label)).subtracted(hole), Qt::black);
    return picture;
}

// The two sex symbols side by side: a ring with a cross below it and a ring with an arrow.
QImage sex()
{
    QPainterPath path;
    path.addEllipse(QPointF(40, 42), 22, 22);
    path.moveTo(40, 64);
    path.lineTo(40, 114);
    path.moveTo(24, 94);
    path.lineTo(56, 94);
    path.addEllipse(QPointF(84, 80), 22, 22);
    path.moveTo(100, 64);
    path.lineTo(116, 48);
    path.moveTo(98, 48);
    path.lineTo(116, 48);
    path.lineTo(116, 66);
    return stroked(path, 10, Qt::black);
}

// A funnel with a small arrow beside it, up while the filters are shown, down while they are hidden.
QImage filterFunnel(bool up)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath funnel;
    funnel.moveTo(8, 20);
    funnel.lineTo(88, 20);
    funnel.lineTo(58, 60);
    funnel.lineTo(58, 108);
    funnel.lineTo(38, 96);
    funnel.lineTo(38, 60);
    funnel.closeSubpath();
    painter.drawPath(funnel);
    QPainterPath arrow;
    const qreal tip = up ? 70 : 110;
    const qreal base = up ? 96 : 84;
    arrow.moveTo(108, tip);
    arrow.lineTo(124, base);
    arrow.lineTo(92, base);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return picture;
}

// A ring with two hands: a date.
QImage clockFace()
{
    QPainterPath path;
    path.addEllipse(QPointF(64, 64), 50, 50);
    path.moveTo(64, 32);
    path.lineTo(64, 64);
    path.lineTo(88, 78);
    return stroked(path, 12, Qt::black);
}

// A probe's fan of sound: a sector with two arcs across it.
QImage ultrasound()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(48, 8, 32, 20), 5, 5);
    QPainterPath fan;
    fan.moveTo(64, 28);
    fan.arcTo(QRectF(-26, -62, 180, 180), 230, 80);
    fan.closeSubpath();
    QPainterPath arcs;
    for (const qreal radius : {40.0, 66.0}) {
        QPainterPath ring;
        ring.addEllipse(QPointF(64, 28), radius + 4, radius + 4);
        QPainterPath inner;
        inner.addEllipse(QPointF(64, 28), radius - 4, radius - 4);
        arcs.addPath(ring.subtracted(inner));
    }
    painter.fillPath(fan.subtracted(arcs), Qt::black);
    return picture;
}

// An arrow down into an open tray: one study imported.
QImage importSingle()
{
    QPainterPath path;
    path.moveTo(64, 12);
    path.lineTo(64, 76);
    path.moveTo(38, 52);
    path.lineTo(64, 78);
    path.lineTo(90, 52);
    path.moveTo(16, 82);
    path.lineTo(16, 112);
    path.lineTo(112, 112);
    path.lineTo(112, 82);
    return stroked(path, 14, Qt::black);
}

// Arrows down into an open tray, one behind the other: several studies imported.
QImage importMulti()
{
    QPainterPath path;
    for (const qreal x : {44.0, 84.0}) {
        path.moveTo(x, 12);
        path.lineTo(x, 72);
        path.moveTo(x - 20, 52);
        path.lineTo(x, 74);
        path.lineTo(x + 20, 52);
    }
    path.moveTo(16, 82);
    path.lineTo(16, 112);
    path.lineTo(112, 112);
    path.lineTo(112, 82);
    return stroked(path, 12, Qt::black);
}

// An arrow up out of an open tray: studies exported, one or (with a second arrow) several.
QImage exportStudies(bool several)
{
    QPainterPath path;
    const QList<qreal> arrows = several ? QList<qreal>{44.0, 84.0} : QList<qreal>{64.0};
    for (const qreal x : arrows) {
        path.moveTo(x, 78);
        path.lineTo(x, 16);
        path.moveTo(x - (several ? 20 : 26), several ? 36 : 42);
        path.lineTo(x, 14);
        path.lineTo(x + (several ? 20 : 26), several ? 36 : 42);
    }
    path.moveTo(16, 82);
    path.lineTo(16, 112);
    path.lineTo(112, 112);
    path.lineTo(112, 82);
    return stroked(path, several ? 12 : 14, Qt::black);
}

// Two sheets, the front one overlapping the one behind: a document duplicated.
QImage duplicate()
{
    QPainterPath path;
    path.moveTo(40, 28);
    path.lineTo(40, 14);
    path.lineTo(112, 14);
    path.lineTo(112, 86);
    path.lineTo(98, 86);
    path.addRoundedRect(QRectF(16, 40, 72, 74), 6, 6);
    path.moveTo(52, 60);
    path.lineTo(52, 94);
    path.moveTo(35, 77);
    path.lineTo(69, 77);
    return stroked(path, 10, Qt::black);
}

// A sheet with an arrow leaving it to the right: documents exported.
QImage exportDocument()
{
    QPainterPath path;
    path.moveTo(76, 40);
    path.lineTo(76, 14);
    path.lineTo(16, 14);
    path.lineTo(16, 114);
    path.lineTo(76, 114);
    path.lineTo(76, 88);
    path.moveTo(44, 64);
    path.lineTo(112, 64);
    path.moveTo(88, 40);
    path.lineTo(112, 64);
    path.lineTo(88, 88);
    return stroked(path, 12, Qt::black);
}

// An eraser turned on its edge over the line it wipes: the clear of a text.
QImage clear()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath block;
    block.addRoundedRect(QRectF(-22, -46, 44, 92), 8, 8);
    QTransform turn;
    turn.translate(70, 54);
    turn.rotate(45);
    QPainterPath eraser = turn.map(block);
    // The tip apart from the sleeve, by a gap across the block.
    QPainterPath gap;
    gap.addRect(QRectF(-30, 10, 60, 8));
    painter.fillPath(eraser.subtracted(turn.map(gap)), Qt::black);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 114), QPointF(112, 114));
    return picture;
}

// An artery widening to the right after a cuff band across it: the flow-mediated dilation test.
QImage flowMediatedDilation()
{
    QPainterPath path;
    path.moveTo(12, 50);
    path.cubicTo(60, 50, 76, 30, 116, 28);
    path.moveTo(12, 78);
    path.cubicTo(60, 78, 76, 98, 116, 100);
    path.moveTo(36, 24);
    path.lineTo(36, 104);
    return stroked(path, 12, Qt::black);
}

// An artery widening to the right, with arrows pushing its walls out: the vasodilation test.
QImage vasodilation()
{
    QPainterPath path;
    path.moveTo(12, 50);
    path.cubicTo(50, 50, 70, 36, 116, 34);
    path.moveTo(12, 78);
    path.cubicTo(50, 78, 70, 92, 116, 94);
    path.moveTo(84, 62);
    path.lineTo(84, 14);
    path.moveTo(72, 26);
    path.lineTo(84, 14);
    path.lineTo(96, 26);
    path.moveTo(84, 66);
    path.lineTo(84, 114);
    path.moveTo(72, 102);
    path.lineTo(84, 114);
    path.lineTo(96, 102);
    return stroked(path, 10, Qt::black);
}

// Scissors: two rings for the fingers and two crossing blades: a cut out of a chart.
QImage cut()
{
    QPainterPath path;
    path.addEllipse(QPointF(36, 96), 16, 16);
    path.addEllipse(QPointF(92, 96), 16, 16);
    path.moveTo(46, 84);
    path.lineTo(92, 16);
    path.moveTo(82, 84);
    path.lineTo(36, 16);
    return stroked(path, 12, Qt::black);
}

// A hooked arrow turning back to the left (or, mirrored, on to the right): undo and redo.
QImage turnArrow(bool back)
{
    QPainterPath path;
    path.moveTo(40, 44);
    path.lineTo(84, 44);
    path.arcTo(QRectF(60, 44, 48, 48), 90, -180);
    path.lineTo(44, 92);
    path.moveTo(58, 24);
    path.lineTo(38, 44);
    path.lineTo(58, 64);
    QImage picture = stroked(path, 14, Qt::black);
    return back ? picture : picture.mirrored(true, false);
}

// Two arrows chasing each other round a circle: the values computed again.
QImage recompute()
{
    QPainterPath path;
    path.arcMoveTo(QRectF(24, 24, 80, 80), 100);
    path.arcTo(QRectF(24, 24, 80, 80), 100, 150);
    path.arcMoveTo(QRectF(24, 24, 80, 80), 280);
    path.arcTo(QRectF(24, 24, 80, 80), 280, 150);
    QImage picture = stroked(path, 12, Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The heads at the ends of the arcs, pointing on round the circle.
    for (const qreal degrees : {250.0, 70.0}) {
        const qreal a = qDegreesToRadians(degrees);
        const QPointF tip(64 + 40 * qCos(a), 64 - 40 * qSin(a));
        const QPointF along(qSin(a), qCos(a));
        const QPointF across(qCos(a), -qSin(a));
        QPolygonF head;
        head << tip + along * 14 << tip - along * 2 + across * 16 << tip - along * 2 - across * 16;
        painter.drawPolygon(head);
    }
    return picture;
}

// A mouse pointer: the time cursor of the charts.
QImage cursor()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(36, 14);
    arrow.lineTo(36, 104);
    arrow.lineTo(58, 84);
    arrow.lineTo(74, 116);
    arrow.lineTo(90, 108);
    arrow.lineTo(74, 78);
    arrow.lineTo(102, 76);
    arrow.closeSubpath();
    painter.fillPath(arrow, Qt::black);
    return picture;
}

// Four corner arrows pointing out (enlarge) or in (reduce).
QImage corners(bool out)
{
    QPainterPath path;
    for (int i = 0; i < 4; ++i) {
        const qreal sx = (i & 1) ? -1 : 1;
        const qreal sy = (i & 2) ? -1 : 1;
        const auto at = [sx, sy](qreal x, qreal y) { return QPointF(64 + sx * (x - 64), 64 + sy * (y - 64)); };
        const qreal tip = out ? 20 : 52;
        const qreal back = out ? 26 : -24;
        path.moveTo(at(tip, tip + back));
        path.lineTo(at(tip, tip));
        path.lineTo(at(tip + back, tip));
        path.moveTo(at(20, 20));
        path.lineTo(at(52, 52));
    }
    return stroked(path, 11, Qt::black);
}

// A sheet with three written lines and a pencil across its corner: the notes.
QImage note()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(QRectF(20, 14, 72, 100), 8, 8);
    painter.drawLine(QPointF(36, 40), QPointF(76, 40));
    painter.drawLine(QPointF(36, 62), QPointF(76, 62));
    painter.drawLine(QPointF(36, 84), QPointF(58, 84));
    painter.setPen(QPen(Qt::black, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(70, 104), QPointF(112, 54));
    return picture;
}

// A pressure wave with a heart-beat notch over a baseline: the central-pressure solver.
QImage pressureWave()
{
    QPainterPath path;
    path.moveTo(12, 100);
    path.cubicTo(30, 100, 34, 30, 52, 30);
    path.cubicTo(64, 30, 66, 62, 74, 62);
    path.cubicTo(82, 62, 84, 50, 92, 52);
    path.cubicTo(104, 56, 106, 100, 116, 100);
    path.moveTo(12, 116);
    path.lineTo(116, 116);
    return stroked(path, 10, Qt::black);
}

// A circular arrow around a small chart: the document analysed again.
QImage reanalysis()
{
    QPainterPath path;
    path.arcMoveTo(QRectF(16, 16, 96, 96), 60);
    path.arcTo(QRectF(16, 16, 96, 96), 60, 300);
    path.moveTo(88, 10);
    path.lineTo(88, 30);
    path.lineTo(68, 30);
    path.moveTo(42, 78);
    path.lineTo(56, 56);
    path.lineTo(70, 70);
    path.lineTo(86, 48);
    return stroked(path, 11, Qt::black);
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


// A measuring line between two end ticks, beside a pencil: trace a calibration line across (x) or up (y).
QImage traceLine(bool vertical)
{
    QPainterPath path;
    path.moveTo(20, 108);
    path.lineTo(108, 108);
    path.moveTo(20, 96);
    path.lineTo(20, 120);
    path.moveTo(108, 96);
    path.lineTo(108, 120);
    QImage picture = stroked(path, 8, Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 14, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(50, 76), QPointF(98, 18));
    painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(38, 92), QPointF(46, 82));
    painter.end();
    if (!vertical)
        return picture;
    QTransform turn;
    turn.translate(64, 64);
    turn.rotate(-90);
    turn.translate(-64, -64);
    return picture.transformed(turn, Qt::SmoothTransformation);
}

// A dashed rectangle with round corner handles: the region to draw; with a star, one click places it.
QImage regionOfInterest(bool star)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(Qt::black, 8, Qt::DashLine, Qt::FlatCap);
    dashed.setDashPattern({ 1.5, 1.2 });
    painter.setPen(dashed);
    painter.drawRect(QRectF(20, 30, 88, 68));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPointF corner : { QPointF(20, 30), QPointF(108, 30), QPointF(20, 98), QPointF(108, 98) })
        painter.drawEllipse(corner, 10, 10);
    if (star) {
        QPainterPath path;
        const QPointF centre(64, 64);
        for (int i = 0; i < 10; ++i) {
            const qreal a = -M_PI / 2 + M_PI * i / 5;
            const qreal r = i % 2 == 0 ? 22 : 9;
            const QPointF p(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.closeSubpath();
        painter.fillPath(path, Qt::black);
    }
    return picture;
}

// A loudspeaker with sound waves, or crossed out.
QImage speaker(bool on)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(14, 46);
    body.lineTo(40, 46);
    body.lineTo(70, 18);
    body.lineTo(70, 110);
    body.lineTo(40, 82);
    body.lineTo(14, 82);
    body.closeSubpath();
    painter.fillPath(body, Qt::black);
    painter.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (on) {
        painter.drawArc(QRectF(56, 38, 40, 52), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(52, 20, 66, 88), -50 * 16, 100 * 16);
    } else {
        painter.drawLine(QPointF(84, 46), QPointF(116, 82));
        painter.drawLine(QPointF(116, 46), QPointF(84, 82));
    }
    return picture;
}

} // namespace

// A film strip (or two, one behind the other): a video file, several video files.
QImage filmStrip(bool several)
{
    QPainterPath path;
    const qreal shift = several ? 12 : 0;
    path.addRoundedRect(QRectF(16 + shift, 28 - shift, 88, 72), 6, 6);
    for (int hole = 0; hole < 4; ++hole) {
        path.addRect(QRectF(26 + shift + hole * 20, 36 - shift, 8, 6));
        path.addRect(QRectF(26 + shift + hole * 20, 86 - shift, 8, 6));
    }
    path.moveTo(54 + shift, 52 - shift);
    path.lineTo(54 + shift, 76 - shift);
    path.lineTo(74 + shift, 64 - shift);
    path.closeSubpath();
    if (several) {
        path.moveTo(16, 52);
        path.lineTo(16, 112);
        path.lineTo(92, 112);
    }
    return stroked(path, 6, Qt::black);
}

// A frame with a mountain and a sun: a still image.
QImage stillImage()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(14, 24, 100, 80), 6, 6);
    path.moveTo(22, 94);
    path.lineTo(52, 58);
    path.lineTo(72, 80);
    path.lineTo(86, 66);
    path.lineTo(106, 94);
    path.addEllipse(QPointF(88, 44), 8, 8);
    return stroked(path, 6, Qt::black);
}

// A sheet with a folded corner and a fan of the scan (two sheets for several): a DICOM file.
QImage dicomSheet(bool several)
{
    QPainterPath path;
    const qreal shift = several ? 12 : 0;
    path.moveTo(84 + shift, 12);
    path.lineTo(28 + shift, 12);
    path.lineTo(28 + shift, 104);
    path.lineTo(104 + shift, 104);
    path.lineTo(104 + shift, 32);
    path.lineTo(84 + shift, 12);
    path.lineTo(84 + shift, 32);
    path.lineTo(104 + shift, 32);
    path.moveTo(66 + shift, 44);
    path.lineTo(44 + shift, 88);
    path.moveTo(66 + shift, 44);
    path.lineTo(88 + shift, 88);
    path.moveTo(44 + shift, 88);
    path.quadTo(66 + shift, 98, 88 + shift, 88);
    if (several) {
        path.moveTo(28, 24);
        path.lineTo(16, 24);
        path.lineTo(16, 116);
        path.lineTo(104, 116);
    }
    return stroked(path, 6, Qt::black);
}

// A screen with a cable to a box: a video capture device.
QImage grabber()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(12, 20, 68, 52), 4, 4);
    path.moveTo(46, 72);
    path.lineTo(46, 86);
    path.moveTo(30, 86);
    path.lineTo(62, 86);
    path.moveTo(80, 46);
    path.cubicTo(96, 46, 96, 92, 88, 92);
    path.addRoundedRect(QRectF(76, 92, 40, 22), 4, 4);
    return stroked(path, 6, Qt::black);
}

// A dashed circle with a question mark: no source chosen.
QImage noSource()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 6, Qt::DashLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(64, 64), 48, 48);
    QPainterPath mark;
    mark.moveTo(48, 50);
    mark.cubicTo(48, 30, 80, 30, 80, 50);
    mark.cubicTo(80, 64, 64, 62, 64, 78);
    painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(64, 96), 6, 6);
    return picture;
}

// A sheet with its corner turned down and three lines of text: a stored document.
QImage document()
{
    QPainterPath path = sheet();
    for (const qreal y : {60.0, 78.0, 96.0}) {
        path.moveTo(40, y);
        path.lineTo(88, y);
    }
    return stroked(path, 10, Qt::black);
}

// A sheet with its corner turned down and three bars of a chart rising on it: the study's report.
QImage report()
{
    QPainterPath path = sheet();
    const qreal bars[][2] = {{44, 96}, {64, 74}, {84, 58}};
    for (const auto& bar : bars) {
        path.moveTo(bar[0], 100);
        path.lineTo(bar[0], bar[1]);
    }
    return stroked(path, 10, Qt::black);
}

// Three sliders, their knobs at different places: a stored set-up.
QImage presetSliders()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
    const qreal knobs[] = {44, 84, 60};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 28 + i * 36;
        painter.drawLine(QPointF(x, 16), QPointF(x, 112));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(28 + i * 36 - 14, knobs[i] - 9, 28, 18), 5, 5);
    return picture;
}

// A frame with a strip along its top, filled when the strip is shown, outlined when it is not.
QImage setupPanel(bool on)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(QRectF(12, 20, 104, 88), 8, 8);
    const QRectF strip(24, 32, 80, 26);
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(strip);
    } else {
        painter.setPen(QPen(Qt::black, 5, Qt::DashLine));
        painter.drawRect(strip);
    }
    return picture;
}

// A film frame with a plus beside it: a new source for the study.
QImage addSource()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(QRectF(10, 30, 72, 60), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 4; ++i) {
        painter.drawRect(QRectF(18 + i * 16, 38, 8, 8));
        painter.drawRect(QRectF(18 + i * 16, 74, 8, 8));
    }
    painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(102, 66), QPointF(102, 110));
    painter.drawLine(QPointF(80, 88), QPointF(124, 88));
    return picture;
}

// Two walls of a vessel, apart as they move with the pulse: stiffness.
QImage stiffnessWalls()
{
    QPainterPath path;
    path.moveTo(10, 40);
    path.cubicTo(40, 20, 60, 20, 64, 34);
    path.cubicTo(70, 50, 90, 48, 118, 36);
    path.moveTo(10, 88);
    path.cubicTo(40, 108, 60, 108, 64, 94);
    path.cubicTo(70, 78, 90, 80, 118, 92);
    path.moveTo(64, 50);
    path.lineTo(64, 78);
    return stroked(path, 9, Qt::black);
}

// A wall with its two layers and the thickness between them marked: intima-media thickness.
QImage intimaMedia()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 44), QPointF(116, 44));
    painter.drawLine(QPointF(12, 84), QPointF(116, 84));
    painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(64, 54), QPointF(64, 74));
    QPainterPath heads;
    heads.moveTo(54, 62);
    heads.lineTo(64, 52);
    heads.lineTo(74, 62);
    heads.moveTo(54, 66);
    heads.lineTo(64, 76);
    heads.lineTo(74, 66);
    painter.drawPath(heads);
    return picture;
}

// Two vessel walls at `top` and `bottom` with plaques grown from them: each a bulge from (x0, wall) to
// (x1, wall) whose control points lie `reach` px into the lumen, `inset` px inside its ends.
struct Bulge {
    qreal x0, x1, wall, reach, inset;
};

QImage vesselWithPlaques(qreal top, qreal bottom, const QList<Bulge>& bulges)
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, top), QPointF(118, top));
    painter.drawLine(QPointF(10, bottom), QPointF(118, bottom));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const Bulge& b : bulges) {
        const qreal inward = b.wall < (top + bottom) / 2 ? 1 : -1;
        QPainterPath path;
        path.moveTo(b.x0, b.wall);
        path.cubicTo(b.x0 + b.inset, b.wall + inward * b.reach, b.x1 - b.inset, b.wall + inward * b.reach, b.x1, b.wall);
        path.closeSubpath();
        painter.drawPath(path);
    }
    return picture;
}

// A vessel wall with a plaque bulging into the lumen.
QImage plaque()
{
    return vesselWithPlaques(30, 98, { { 30, 98, 98, 42, 10 } });
}

// Two traced vessel borders, their points marked, with the dashed centre line between them.
QImage borders()
{
    QImage picture = canvas();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QPointF> upper = { { 10, 34 }, { 46, 24 }, { 82, 30 }, { 118, 22 } };
    const QList<QPointF> lower = { { 10, 100 }, { 46, 106 }, { 82, 96 }, { 118, 104 } };
    for (const QList<QPointF>* border : { &upper, &lower }) {
        QPainterPath path(border->first());
        for (int i = 1; i < border->size(); ++i) {
            const QPointF a = border->at(i - 1);
            const QPointF b = border->at(i);
            const qreal mx = (a.x() + b.x()) / 2;
            path.cubicTo(QPointF(mx, a.y()), QPointF(mx, b.y()), b);
        }
        painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const QPointF& point : *border)
            painter.drawEllipse(point, 9, 9);
    }
    painter.setPen(QPen(Qt::black, 5, Qt::DashLine, Qt::FlatCap));
    painter.drawLine(QPointF(14, 65), QPointF(114, 65));
    return picture;
}

// Two borders with a plaque grown from each wall into the lumen.
QImage plaques()
{
    return vesselWithPlaques(24, 104, { { 16, 60, 24, 34, 6 }, { 62, 114, 104, 44, 8 } });
}

// A snowflake: the picture held still.
QImage freeze()
{
    QPainterPath path;
    const QPointF centre(64, 64);
    for (int i = 0; i < 6; ++i) {
        const qreal a = M_PI / 3 * i;
        const QPointF tip(centre.x() + 52 * qCos(a), centre.y() + 52 * qSin(a));
        path.moveTo(centre);
        path.lineTo(tip);
        const QPointF mid(centre.x() + 34 * qCos(a), centre.y() + 34 * qSin(a));
        for (const qreal side : {-1.0, 1.0}) {
            const qreal b = a + side * M_PI / 4;
            path.moveTo(mid);
            path.lineTo(mid.x() + 16 * qCos(b), mid.y() + 16 * qSin(b));
        }
    }
    return stroked(path, 8, Qt::black);
}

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
        { QStringLiteral("player-pause.png"), pause() },
        { QStringLiteral("player-prevframe.png"), frameStep(false) },
        { QStringLiteral("player-nextframe.png"), frameStep(true) },
        { QStringLiteral("player-rec.png"), record() },
        { QStringLiteral("stop.png"), stopRecording() },
        { QStringLiteral("settingsvideo.png"), pictureSettings() },
        { QStringLiteral("go.png"), go() },
        { QStringLiteral("player-stop.png"), playerStop() },
        { QStringLiteral("clear.png"), clear() },
        { QStringLiteral("sort-up.png"), sortArrow(true) },
        { QStringLiteral("sort-down.png"), sortArrow(false) },
        { QStringLiteral("study.png"), study() },
        { QStringLiteral("patient.png"), patient() },
        { QStringLiteral("institute.png"), institute() },
        { QStringLiteral("protocol.png"), protocol() },
        { QStringLiteral("tag.png"), tag() },
        { QStringLiteral("sex.png"), sex() },
        { QStringLiteral("filter_up.png"), filterFunnel(true) },
        { QStringLiteral("filter_down.png"), filterFunnel(false) },
        { QStringLiteral("clock.png"), clockFace() },
        { QStringLiteral("ultrasound.png"), ultrasound() },
        { QStringLiteral("import-single.png"), importSingle() },
        { QStringLiteral("import-multi.png"), importMulti() },
        { QStringLiteral("export-single.png"), exportStudies(false) },
        { QStringLiteral("export-multi.png"), exportStudies(true) },
        { QStringLiteral("duplicate.png"), duplicate() },
        { QStringLiteral("export-document.png"), exportDocument() },
        { QStringLiteral("fmd.png"), flowMediatedDilation() },
        { QStringLiteral("vasodilation.png"), vasodilation() },
        { QStringLiteral("pause.png"), pause() },
        { QStringLiteral("cut.png"), cut() },
        { QStringLiteral("undo.png"), turnArrow(true) },
        { QStringLiteral("redo.png"), turnArrow(false) },
        { QStringLiteral("cursor.png"), cursor() },
        { QStringLiteral("enlarge.png"), corners(true) },
        { QStringLiteral("reduce.png"), corners(false) },
        { QStringLiteral("note.png"), note() },
        { QStringLiteral("vozididez.png"), pressureWave() },
        { QStringLiteral("reanalysis.png"), reanalysis() },
        { QStringLiteral("edit2-x.png"), traceLine(false) },
        { QStringLiteral("edit2-y.png"), traceLine(true) },
        { QStringLiteral("edit2-roi.png"), regionOfInterest(false) },
        { QStringLiteral("edit2-roi-star.png"), regionOfInterest(true) },
        { QStringLiteral("soundOn.png"), speaker(true) },
        { QStringLiteral("soundOff.png"), speaker(false) },
        { QStringLiteral("sourceVideo.png"), filmStrip(false) },
        { QStringLiteral("sourceVideos.png"), filmStrip(true) },
        { QStringLiteral("sourceImage.png"), stillImage() },
        { QStringLiteral("sourceDicom.png"), dicomSheet(false) },
        { QStringLiteral("sourceDicoms.png"), dicomSheet(true) },
        { QStringLiteral("sourceGrabber.png"), grabber() },
        { QStringLiteral("noSource.png"), noSource() },
        { QStringLiteral("document.png"), document() },
        { QStringLiteral("report.png"), report() },
        { QStringLiteral("preset.png"), presetSliders() },
        { QStringLiteral("setupPanelOn.png"), setupPanel(true) },
        { QStringLiteral("setupPanelOff.png"), setupPanel(false) },
        { QStringLiteral("add_source.png"), addSource() },
        { QStringLiteral("stiffness.png"), stiffnessWalls() },
        { QStringLiteral("imt.png"), intimaMedia() },
        { QStringLiteral("plaque.png"), plaque() },
        { QStringLiteral("freeze.png"), freeze() },
        { QStringLiteral("recompute.png"), recompute() },
        { QStringLiteral("borders.png"), borders() },
        { QStringLiteral("plaques.png"), plaques() },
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
