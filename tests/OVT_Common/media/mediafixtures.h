#pragma once

#include "media/encoder.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

namespace media_fixture {

// A BGRA frame with a pattern that moves with index, so that consecutive frames differ.
inline cv::Mat bgraFrame(int width, int height, int index)
{
    cv::Mat frame(height, width, CV_8UC4);
    for (int y = 0; y < height; ++y) {
        auto* row = frame.ptr<uchar>(y);
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = static_cast<uchar>(x + index * 4);
            row[4 * x + 1] = static_cast<uchar>(y + index * 2);
            row[4 * x + 2] = static_cast<uchar>((x + y) / 2 + index);
            row[4 * x + 3] = 255;
        }
    }
    return frame;
}

inline QImage dicomImage(int width, int height, int index)
{
    const cv::Mat frame = bgraFrame(width, height, index);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), frame.ptr(y), static_cast<size_t>(width) * 4);
    return image;
}

inline bool anyStartsWith(const QStringList& messages, const QString& text)
{
    for (const QString& m : messages) {
        if (m.startsWith(text))
            return true;
    }
    return false;
}

// A video of `frames` numbered frames at `fps`, written through the DICOM road.
inline bool writeVideo(const QString& path, int width, int height, double fps, int frames)
{
    Encoder encoder;
    encoder.outputFile.setFileName(path);
    encoder.setFrameRate(fps);
    for (int i = 0; i < frames; ++i) {
        QImage image = dicomImage(width, height, i);
        encoder.processDicomFrame(image);
    }
    if (!encoder.isOpened())
        return false;
    encoder.closeOutputFile();
    return true;
}

// A camera's video: `frames` frames of a moving test picture at 25 fps, coded by ffmpeg's own H.264
// encoder with B-frames, so that its decoder still holds frames when the file ends.
inline bool writeCameraVideo(const QString& path, int width, int height, int frames)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(width).arg(height), QStringLiteral("-frames:v"),
                  QString::number(frames), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

} // namespace media_fixture
