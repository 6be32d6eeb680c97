#pragma once

#include <QList>
#include <QSize>
#include <QString>

// What a test needs to know of a written video file, read back with libavformat and libavcodec.
struct VideoFacts
{
    bool valid = false;
    QSize size;
    int frames = 0;                // decoded pictures
    QList<qint64> pts;             // of the decoded pictures, in the stream's time base
    QList<bool> keyFrames;         // of the decoded pictures
    int timeBaseNum = 0;           // stream time base
    int timeBaseDen = 0;
    double realFrameRate = 0.0;    // r_frame_rate
    QByteArray encoderSettings;    // the encoder's own settings text when it writes one
};

VideoFacts readVideo(const QString& path);

// Frame count reported by ffprobe (-count_frames), -1 when ffprobe cannot read the file.
int ffprobeFrameCount(const QString& path);

// Duration in seconds of the first video stream as ffprobe reports it, -1 when ffprobe cannot read it.
double ffprobeDuration(const QString& path);

// Presentation times in seconds of the decoded frames as ffprobe reports them, in display order;
// empty when ffprobe cannot read the file.
QList<double> ffprobeFrameTimes(const QString& path);

// Value of "name=..." in the encoder's settings text, empty when absent.
QByteArray encoderSetting(const QByteArray& settings, const QByteArray& name);
