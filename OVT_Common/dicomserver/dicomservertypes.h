#pragma once

class QQmlContext;

namespace dicomservertypes {

// The list types of the DICOM server link; with a context, the one DicomManager as its property
// "dicomManager", owned by it.
void registerTypes(QQmlContext* context);

} // namespace dicomservertypes
