#!/usr/bin/env bash
# Draws the FMD plug-in's dashboard icon OVT_FMD_Vantor/plugin/media/icon.png (a brachial artery
# whose walls widen in the middle, in the plug-in colour #004E82, 256 x 256 on transparent) and
# writes its acoustic alert OVT_FMD_Vantor/plugin/media/fmd_beep.wav (4.5 s of 16-bit mono PCM at
# 44.1 kHz: two 880 Hz beeps of 150 ms a second apart, then from 2 s a 1320 Hz tone that fades out by
# 4.5 s; the alert sounds two seconds before a phase ends, so the long tone starts with the next one).
# Run once by hand when they change; the files are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/media.cpp" <<'CPP'
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

bool drawIcon(const QString& path)
{
    QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x00, 0x4E, 0x82);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    // The two walls, apart by more in the middle: the dilated stretch of the artery.
    const auto wall = [](double y, double bulge) {
        QPainterPath path(QPointF(36, y));
        path.cubicTo(QPointF(96, y), QPointF(100, y + bulge), QPointF(128, y + bulge));
        path.cubicTo(QPointF(156, y + bulge), QPointF(160, y), QPointF(220, y));
        return path;
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wall(96, -22));
    painter.drawPath(wall(160, 22));
    // Arrows out from the lumen.
    painter.setPen(QPen(QColor(0xFF, 0xC8, 0x3C), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const double direction : {-1.0, 1.0}) {
        const double tip = 128 + direction * 40;
        const double base = 128 + direction * 8;
        painter.drawLine(QPointF(128, base), QPointF(128, tip));
        painter.drawLine(QPointF(116, tip - direction * 12), QPointF(128, tip));
        painter.drawLine(QPointF(140, tip - direction * 12), QPointF(128, tip));
    }
    painter.end();
    return icon.save(path);
}

bool writeAlert(const QString& path)
{
    constexpr int rate = 44100;
    constexpr double length = 4.5;
    constexpr double beep = 0.150;
    constexpr double toneStart = 2.0;
    constexpr double fade = 0.010;
    constexpr double fadeOut = 1.0;
    QVector<qint16> samples(int(length * rate), 0);
    // A sine of `frequency` from `start` for `duration` seconds, faded in over 10 ms and out over `tail`.
    const auto tone = [&](double start, double duration, double frequency, double tail) {
        const int first = int(start * rate);
        const int n = int(duration * rate);
        for (int i = 0; i < n && first + i < samples.size(); ++i) {
            const double t = double(i) / rate;
            const double envelope = std::min({1.0, t / fade, (duration - t) / tail});
            samples[first + i] = qint16(std::lround(0.6 * 32767 * envelope * std::sin(2 * M_PI * frequency * t)));
        }
    };
    tone(0.0, beep, 880, fade);
    tone(1.0, beep, 880, fade);
    tone(toneStart, length - toneStart, 1320, fadeOut);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(samples.size() * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (const qint16 s : samples)
        out << s;
    return out.status() == QDataStream::Ok;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    return drawIcon(folder.filePath(QStringLiteral("icon.png")))
                   && writeAlert(folder.filePath(QStringLiteral("fmd_beep.wav")))
               ? 0
               : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/media.cpp" -o "$work/media" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/media" "$here/OVT_FMD_Vantor/plugin/media"
