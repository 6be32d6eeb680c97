#!/usr/bin/env bash
# Draws the two splash pictures of the program (800 x 450, shown at half size on high-density
# screens) into OVT_Sandbox/images/. Run once by hand when they change; the PNGs are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/splash.cpp" <<'CPP'
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

// splash <file> <background> <accent> <line under the name>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 5)
        return 2;
    QImage picture(800, 450, QImage::Format_RGB32);
    picture.fill(QColor(QString::fromLatin1(argv[2])));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor accent(QString::fromLatin1(argv[3]));
    painter.fillRect(QRect(0, 410, 800, 40), accent);
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(110);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 90, 800, 180), Qt::AlignCenter, QStringLiteral("Orvanta"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(30);
    painter.setFont(line);
    painter.setPen(accent.lighter(170));
    painter.drawText(QRect(0, 270, 800, 60), Qt::AlignCenter, QString::fromUtf8(argv[4]));
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
CPP

g++ -std=c++17 -fPIC "$work/splash.cpp" -o "$work/splash" $(pkg-config --cflags --libs Qt6Gui)
out="$here/OVT_Sandbox/images"
QT_QPA_PLATFORM=offscreen "$work/splash" "$out/splash_nuvrel.png" "#1F3A5F" "#57A6DD" "Vascular ultrasound"
QT_QPA_PLATFORM=offscreen "$work/splash" "$out/splash_korumi.png" "#2E4A3A" "#7FC29B" "Vascular ultrasound"
