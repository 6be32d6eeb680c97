#!/usr/bin/env bash
# Draws the pictures of the login screen and the first-login form: the field icons of the user name
# and the password (alpha masks for the image buttons) and the maker's round logo and partner logo
# into OVT_Common/images/, the product logos and the seven label symbols into OVT_Sandbox/images/.
# Symbols at twice their display size; logos at the size they are scaled from. Run once by hand when
# they change; the PNGs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/pictures.cpp" <<'CPP'
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

const QColor ink(0x30, 0x30, 0x30);

QImage canvas(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QFont font(int pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A head and shoulders.
QImage operatorIcon()
{
    QImage picture = canvas(128, 128);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(64, 42), 24, 24);
    QPainterPath body;
    body.moveTo(20, 116);
    body.cubicTo(20, 80, 40, 72, 64, 72);
    body.cubicTo(88, 72, 108, 80, 108, 116);
    body.closeSubpath();
    painter.drawPath(body);
    return picture;
}

// A closed padlock with its keyhole cut out.
QImage padlockIcon()
{
    QImage picture = canvas(128, 128);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(38, 16, 52, 60), 0, 180 * 16);
    painter.drawLine(QPointF(38, 46), QPointF(38, 58));
    painter.drawLine(QPointF(90, 46), QPointF(90, 58));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(24, 56, 80, 60), 8, 8);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(QPointF(64, 80), 8, 8);
    painter.drawRect(QRectF(60, 84, 8, 18));
    return picture;
}

// The maker's round mark: a blue ring around the initial.
QImage makerLogo()
{
    QImage picture = canvas(160, 160);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(80, 80), 66, 66);
    painter.setPen(QColor(0x57, 0xA6, 0xDD));
    painter.setFont(font(92, true));
    painter.drawText(QRect(0, 0, 160, 160), Qt::AlignCenter, QStringLiteral("N"));
    return picture;
}

QImage wordmark(int width, int height, const QString& text, const QColor& colour, const QColor& accent)
{
    QImage picture = canvas(width, height);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(colour);
    painter.setFont(font(height * 3 / 4, true));
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    painter.fillRect(QRectF(width * 0.3, height - 8, width * 0.4, 6), accent);
    return picture;
}

// A framed box around a text, as the symbols for a medical device and the prescription note are.
QImage framedText(int width, int height, const QString& text, int pixels)
{
    QImage picture = canvas(width, height);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(QPen(ink, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(2, 4, width - 4, height - 8));
    painter.setFont(font(pixels, true));
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    return picture;
}

QImage conformityMark()
{
    QImage picture = canvas(92, 60);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(QPen(ink, 7));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(6, 8, 44, 44), 45 * 16, 270 * 16);
    painter.drawArc(QRectF(46, 8, 44, 44), 45 * 16, 270 * 16);
    painter.drawLine(QPointF(54, 30), QPointF(80, 30));
    return picture;
}

// A factory outline: filled for the maker, open for the date of making.
QImage factory(bool filled)
{
    QImage picture = canvas(52, 60);
    QPainter painter(&picture);
    prepare(painter);
    QPainterPath outline;
    outline.moveTo(4, 56);
    outline.lineTo(4, 24);
    outline.lineTo(18, 32);
    outline.lineTo(18, 24);
    outline.lineTo(32, 32);
    outline.lineTo(32, 8);
    outline.lineTo(44, 8);
    outline.lineTo(44, 56);
    outline.closeSubpath();
    painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(filled ? QBrush(ink) : QBrush(Qt::NoBrush));
    painter.drawPath(outline);
    return picture;
}

QImage caution()
{
    QImage picture = canvas(70, 60);
    QPainter painter(&picture);
    prepare(painter);
    QPainterPath triangle;
    triangle.moveTo(35, 4);
    triangle.lineTo(66, 56);
    triangle.lineTo(4, 56);
    triangle.closeSubpath();
    painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(triangle);
    painter.setFont(font(34, true));
    painter.drawText(QRect(0, 16, 70, 40), Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

// An open book with the information letter.
QImage instructions()
{
    QImage picture = canvas(72, 60);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath book;
    book.moveTo(36, 14);
    book.quadTo(20, 6, 4, 10);
    book.lineTo(4, 52);
    book.quadTo(20, 48, 36, 56);
    book.quadTo(52, 48, 68, 52);
    book.lineTo(68, 10);
    book.quadTo(52, 6, 36, 14);
    book.lineTo(36, 56);
    painter.drawPath(book);
    painter.setFont(font(26, true));
    painter.drawText(QRect(36, 10, 32, 44), Qt::AlignCenter, QStringLiteral("i"));
    return picture;
}

bool save(const QImage& picture, const QString& folder, const QString& name)
{
    return picture.save(folder + QLatin1Char('/') + name);
}

} // namespace

// pictures <common images folder> <program images folder>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString common = QString::fromLocal8Bit(argv[1]);
    const QString program = QString::fromLocal8Bit(argv[2]);
    const QColor navy(0x1F, 0x3A, 0x5F);
    const QColor sky(0x57, 0xA6, 0xDD);
    const QColor green(0x2E, 0x4A, 0x3A);
    const QColor mint(0x7F, 0xC2, 0x9B);
    const bool ok = save(operatorIcon(), common, QStringLiteral("operator.png"))
                    && save(padlockIcon(), common, QStringLiteral("padlock.png"))
                    && save(makerLogo(), common, QStringLiteral("Logo_NUVREL_Q.png"))
                    && save(wordmark(520, 100, QStringLiteral("KORUMI"), green, mint), common,
                            QStringLiteral("Logo_KORUMI.png"))
                    && save(wordmark(1000, 120, QStringLiteral("ORVANTA"), navy, sky), program,
                            QStringLiteral("ovt_logo.png"))
                    && save(wordmark(1000, 120, QStringLiteral("PELLUMOR"), green, mint), program,
                            QStringLiteral("pellumor_logo.png"))
                    && save(framedText(88, 60, QStringLiteral("MD"), 30), program,
                            QStringLiteral("ProductLabels-MD.png"))
                    && save(conformityMark(), program, QStringLiteral("ProductLabels-CE_Mark.png"))
                    && save(factory(true), program, QStringLiteral("ProductLabels-MfgLocation.png"))
                    && save(factory(false), program, QStringLiteral("ProductLabels-MfgDate.png"))
                    && save(caution(), program, QStringLiteral("ProductLabels-Caution.png"))
                    && save(instructions(), program, QStringLiteral("ProductLabels-IFU.png"))
                    && save(framedText(150, 60, QStringLiteral("Rx only"), 28), program,
                            QStringLiteral("ProductLabels-RxOnly.png"));
    return ok ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/pictures.cpp" -o "$work/pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/pictures" "$here/OVT_Common/images" "$here/OVT_Sandbox/images"
