#pragma once

#include "ovt_common_global.h"
#include "player/videoinput.h"

#include <QList>
#include <QString>

// The system's video inputs, listed by the module "libOVT_VideoInputs.so" beside the common library
// (Qt Multimedia's, loaded on the first listing rather than with the library).
namespace videoinputs {

// The listing function of a module.
using ListFunction = void (*)(QList<VideoInput>*);

// The module's file: beside the common library.
OVT_COMMON_EXPORT QString moduleFile();
// The listing function of the module at `file`; null, with a log line, when it cannot be loaded.
OVT_COMMON_EXPORT ListFunction load(const QString& file);
// The inputs the module beside the library lists; none, with a log line, when it is missing.
OVT_COMMON_EXPORT QList<VideoInput> systemInputs();

} // namespace videoinputs
