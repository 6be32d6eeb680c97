/*
 * Draws test pictures that carry their frame number as a row of twelve black or white blocks,
 * writes them into videos and reads the number back from a decoded picture or frame. picture() and
 * both numberOf() functions share the layout constants, so a change to one of them moves drawing
 * and reading together. A test can thus tell which frame a player shows, even after lossy coding.
 * quarters() is separate and gives a still image of four plain colours.
 */
#include "numberedvideo.h"

#include "media/encoder.h"

#include <QDebug>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

using ovt::playback::PixelFormat;
using ovt::playback::VideoFrame;

namespace numbered {

namespace {

// Twelve bits hold 0 to 4095; number 4096 would read back as 0, so a video with unique numbers can
// have at most 4096 frames.
constexpr int kBits = 12;
constexpr int kBlock = 16;
constexpr int kPitch = 20;
constexpr int kTop = 8;

// Middle of a block: bit 0 is at x = 16, bit 11 at x = 236. Reading there keeps clear of the
// block's edges, which lossy coding blurs.
int bitX(int bit)
{
    return 8 + bit * kPitch + kBlock / 2;
}

int bitY()
{
    return kTop + kBlock / 2;
}

// Formats whose plane 0 holds one brightness byte per pixel at full size, so the number can be
// read without converting the frame.
bool isLuma(PixelFormat format)
{
    return format == PixelFormat::YUV420P || format == PixelFormat::YUV422P || format == PixelFormat::YUV444P
           || format == PixelFormat::NV12;
}

} // namespace

QImage picture(int width, int height, int number)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x + number * 3) & 0x7f, (y + number) & 0x7f, 96);
    }
    QPainter painter(&image);
    // The grey band, 8 + 12 * 20 + 4 = 252 by 32 pixels, separates the blocks from the moving
    // pattern.
    painter.fillRect(0, 0, 8 + kBits * kPitch + 4, kTop * 2 + kBlock, Qt::gray);
    for (int bit = 0; bit < kBits; ++bit) {
        // Lowest bit on the left: number 5, binary 101, makes blocks 0 and 2 white and the rest
        // black.
        const bool on = (number >> bit) & 1;
        painter.fillRect(8 + bit * kPitch, kTop, kBlock, kBlock, on ? Qt::white : Qt::black);
    }
    return image;
}

int numberOf(const QImage& image)
{
    // The last block's middle has to lie inside the picture, so at least 237 by 17 pixels are
    // needed. -1 can't be confused with a number, as those start at 0.
    if (image.width() <= bitX(kBits - 1) || image.height() <= bitY())
        return -1;
    int number = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        if (qGray(image.pixel(bitX(bit), bitY())) > 128)
            number |= 1 << bit;
    }
    return number;
}

int numberOf(const VideoFrame& frame)
{
    if (!frame.isValid() || frame.width() <= bitX(kBits - 1) || frame.height() <= bitY())
        return -1;
    if (isLuma(frame.format())) {
        // Rows may be padded, so the row is found by bytesPerLine and not by the width.
        const uint8_t* row = frame.bufferData(0) + static_cast<size_t>(bitY()) * frame.bytesPerLine(0);
        int number = 0;
        for (int bit = 0; bit < kBits; ++bit) {
            if (row[bitX(bit)] > 128)
                number |= 1 << bit;
        }
        return number;
    }
    const VideoFrame bgra = frame.to(PixelFormat::BGRA);
    if (!bgra.isValid())
        return -1;
    const uint8_t* row = bgra.bufferData(0) + static_cast<size_t>(bitY()) * bgra.bytesPerLine(0);
    int number = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        // Four bytes per pixel, with green second in BGRA order; bit 0 is read at byte 4 * 16 + 1
        // = 65. The blocks are black or white, so one channel is enough.
        if (row[4 * bitX(bit) + 1] > 128)
            number |= 1 << bit;
    }
    return number;
}

bool writeWithEncoder(const QString& path, int width, int height, double fps, int frames)
{
    Encoder encoder;
    encoder.outputFile.setFileName(path);
    encoder.setFrameRate(fps);
    for (int i = 0; i < frames; ++i) {
        QImage image = picture(width, height, i);
        encoder.processDicomFrame(image);
    }
    // Checked after the loop, because the encoder is opened while frames are handed over.
    if (!encoder.isOpened())
        return false;
    encoder.closeOutputFile();
    return true;
}

bool writeWithFfmpeg(const QString& path, int width, int height, const QString& rate, int frames,
                     const QStringList& codecArguments)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        qWarning() << "ffmpeg is not installed";
        return false;
    }
    // Size, pixel format and rate stand before -i and so describe the raw input, which carries no
    // header of its own. The lone dash makes ffmpeg read from its standard input.
    QStringList arguments = {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                             QStringLiteral("-pix_fmt"), QStringLiteral("bgra"), QStringLiteral("-s"),
                             QStringLiteral("%1x%2").arg(width).arg(height), QStringLiteral("-r"), rate,
                             QStringLiteral("-i"), QStringLiteral("-")};
    // Placed after the input, these arguments apply to the output file.
    arguments << codecArguments << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << path;
    QProcess process;
    process.start(ffmpeg, arguments);
    if (!process.waitForStarted())
        return false;
    for (int i = 0; i < frames; ++i) {
        const QImage image = picture(width, height, i);
        // At four bytes per pixel QImage pads no rows, so the whole buffer is exactly one raw
        // frame.
        process.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        // Waiting after each frame keeps the unsent pictures from piling up in memory.
        if (!process.waitForBytesWritten(30000))
            return false;
    }
    // The end of input tells ffmpeg that no more frames follow; without it ffmpeg would wait for
    // more until the time limit below.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << "ffmpeg failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and lower parts take the remainder, so odd sizes are covered too: a width of 5
    // splits into 2 and 3. No pixel may stay unpainted, as a new QImage is not cleared.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

} // namespace numbered
