#pragma once

#include "ovt_common_global.h"

#include <QString>

#include <atomic>

// Whether a local file chosen as a study's video holds a picture the program can decode, told before
// anything is stored. The file comes from outside: it is opened as a plain file of one of the video
// containers of the video extensions (no other protocol, no playlist naming other files, no image
// sequence), and at most a bounded part of it is read.
namespace videofileprobe {

enum class Verdict {
    Video,       // a video stream whose first picture decodes
    Missing,     // no regular file at the path
    Empty,       // a file of no bytes
    NotReadable, // no video container this program reads, no video stream, or nothing of it decodes
    NoFrames,    // a video stream without any picture
};

// Blocks the calling thread until the first picture is decoded or the file is judged; gives up with
// NotReadable as soon as *cancel turns true (null: never).
OVT_COMMON_EXPORT Verdict probe(const QString& path, const std::atomic<bool>* cancel = nullptr);

// What the operator is told; empty for Video.
OVT_COMMON_EXPORT QString text(Verdict verdict);

} // namespace videofileprobe
