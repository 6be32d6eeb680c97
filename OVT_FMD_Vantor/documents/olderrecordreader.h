#pragma once

#include <QByteArrayList>

class QDataStream;
class QObject;

namespace ovt::fmd {

// Reads an export record written by an older class version: one value for every stored property in
// meta-object order (final ones included), skipping by name the properties that version lacked. A
// value its property refuses means the record is not laid out as expected: the walk stops there.
// False, with a log line naming the property, when the stream fails or a value is refused; the
// properties read so far keep their values, the rest keep theirs.
bool readOlderRecord(QDataStream& stream, QObject& object, const QByteArrayList& lacking, int version);

} // namespace ovt::fmd
