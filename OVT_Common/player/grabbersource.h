#pragma once

#include "ovt_common_global.h"

#include <QString>

// The playback URL of a capture input, the one place where the platform's capture system is chosen:
// AVFoundation opens an input by its name on macOS, Video4Linux2 by its device path (the system's
// identifier of the input) on Linux.
OVT_COMMON_EXPORT QString grabberSourceUrl(const QString& name, const QString& id);
