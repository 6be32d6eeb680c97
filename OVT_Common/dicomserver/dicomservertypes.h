#pragma once

class QQmlContext;

namespace dicomservertypes {

// The list types of the DICOM server link.
void registerTypes();
// The one DicomManager as property "dicomManager" of `context`, owned by it. It reads its
// configuration row from the archive: the archive must be open.
void publishManager(QQmlContext* context);

} // namespace dicomservertypes
