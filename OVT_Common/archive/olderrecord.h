#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QList>

class OVTModel;
class QDataStream;

namespace archive {

// Reads the property values of a first-version export record, which has no `id_ovt` of its own:
// every stored property but `id_ovt`, in property order. When `codeBefore` names a property, the
// value that stands just before it in the record is the id code. False when the record ends early.
OVT_COMMON_EXPORT bool readRecordWithoutCode(QDataStream& stream, OVTModel& object, const char* codeBefore);

// Reads an export record of an older class version that lacked some properties: one value for every
// stored property in property order, final ones included, except those named in `lacking`. A read-only
// property's value is passed over. False, with a log line naming the property, when the record ends
// early or a property refuses its value; the properties read so far keep their new values.
OVT_COMMON_EXPORT bool readRecordLacking(QDataStream& stream, OVTModel& object, const QList<QByteArray>& lacking);

} // namespace archive
