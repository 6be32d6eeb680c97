#pragma once

#include "ovt_common_global.h"

#include <QString>

// What a video player's source names: a local file (a "file:" URL) of a video, of a still image or of
// neither, or otherwise the frame grabber.
struct OVT_COMMON_EXPORT PlayerSource
{
    enum class Kind { Grabber, Video, Image, Unrecognised };

    Kind kind = Kind::Grabber;
    // The local file; empty for the grabber.
    QString localPath;

    bool isFile() const { return kind != Kind::Grabber; }

    // The file's own suffix (after the last dot of its name), in any case, against the supported video
    // and image file patterns: "clip.MP4" is a video, "clip.mp4.txt" and "clip.m" are neither.
    static PlayerSource classify(const QString& source);
};
