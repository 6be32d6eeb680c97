#pragma once

#include "dicom/ovt_dicom_global.h"

// How the file frames of a DICOM video map to output frames at a rate between 17.5 and 35 fps:
// faster files skip frames, slower ones repeat each frame.
struct OVT_DICOM_EXPORT DicomFramePacing
{
    static constexpr double minimumRate = 17.5;
    static constexpr double maximumRate = 35.0;
    static constexpr double defaultRate = 25.0;

    double fps = defaultRate;  // output frames per second
    unsigned int step = 1;     // file frames advanced per output frame
    unsigned int repeat = 1;   // output frames per file frame

    // The pacing of a file that runs at `rate` frames per second.
    static DicomFramePacing fromRate(double rate);
};
