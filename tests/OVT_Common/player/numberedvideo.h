#pragma once

// Test pictures and videos whose frames carry their own number, drawn as a row of bits that survives
// compression, so that a test can tell exactly which frame it was handed.

#include "player/playback/videoframe.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace numbered {

// A picture with `number` drawn into it (up to 4095) over a pattern that moves with it.
QImage picture(int width, int height, int number);

// The number drawn into a frame of any pixel format; -1 when none can be read.
int numberOf(const ovt::playback::VideoFrame& frame);
int numberOf(const QImage& image);

// `frames` numbered frames at `fps`, written by the program's recorder (H.264 in MP4).
bool writeWithEncoder(const QString& path, int width, int height, double fps, int frames);

// `frames` numbered frames at the rate `rate` ("30000/1001"), encoded by the ffmpeg program with
// the given codec arguments (for example B-frames and a short key frame interval).
bool writeWithFfmpeg(const QString& path, int width, int height, const QString& rate, int frames,
                     const QStringList& codecArguments);

// Picture of four coloured quarters: red top left, green top right, blue bottom left, white bottom right.
QImage quarters(int width, int height);

} // namespace numbered
