#pragma once

#include "dicom/ovt_dicom_global.h"

#include <QString>

class DcmFileFormat;
class DcmItem;

// What every reader of a DICOM file shares: the validity test, the toolkit's decoders, and loading a
// file with the same options and log lines.
namespace ovt::dicom {

// The test of a DICOM file this system accepts: at least 132 bytes, a zero preamble and "DICM".
OVT_DICOM_EXPORT bool isValidDicomFile(const QString& path);

// Registers the RLE, JPEG and JPEG-LS decoders with their default options (once per process).
void registerDecoders();

// Loads `path` into `file` (transfer syntax detected, values above 4096 bytes read on demand):
// refuses an empty path or a file that fails the validity test. False plus a log line on failure.
bool loadFile(DcmFileFormat& file, const QString& path);

// The path in the form the toolkit opens: the file system's own encoding, so that a name outside
// Latin-1 finds the same file that Qt found.
QByteArray toolkitPath(const QString& path);

// Text of a string attribute of `item`; empty when absent. `found` tells absent from empty.
QString stringValue(DcmItem& item, unsigned short group, unsigned short element, bool* found = nullptr);
// Number of Frames as the toolkit's decoders read it: 1 when absent, not a number or below 1.
unsigned int toolkitFrameCount(DcmItem& item);
// A decimal number of the attribute's text, "." as separator; 0 when absent, not a number or not finite.
double numberValue(DcmItem& item, unsigned short group, unsigned short element);

} // namespace ovt::dicom
