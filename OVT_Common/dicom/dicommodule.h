#pragma once

#include "ovt_common_global.h"

#include <QString>

#include <memory>

class DicomFrameReader;

// The DICOM reader lives with the toolkit it reads with in "libOVT_Dicom.so" beside the common library,
// loaded on the first DICOM file: the toolkit's dozen libraries stay out of every run that reads none.
namespace dicommodule {

// The reader's module: beside the common library.
OVT_COMMON_EXPORT QString moduleFile();
// A new reader from the module at `file`; null, with a log line, when the module cannot be loaded.
OVT_COMMON_EXPORT std::unique_ptr<DicomFrameReader> newReader(const QString& file);
// A new reader from the module beside the library; null, with a log line, when it is missing.
OVT_COMMON_EXPORT std::unique_ptr<DicomFrameReader> newReader();

} // namespace dicommodule
