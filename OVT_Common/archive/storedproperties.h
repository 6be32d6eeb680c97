#pragma once

#include "ovt_common_global.h"

#include <QVariant>

#include <functional>

class QDataStream;
class QMetaObject;
class QMetaProperty;
class QObject;

// The one walk over an archive object's stored properties (Q_PROPERTY ... STORED true), in meta-object
// order: the layout of the object stream, of the export record and of every older record. Each reader
// and writer of those forms chooses its properties with a filter; the walk itself is written once.
namespace archive {

using PropertyFilter = std::function<bool(const QMetaProperty& property)>;
// Takes the value read for `property` (it may change it); false ends the read.
using ValueTaker = std::function<bool(const QMetaProperty& property, QVariant& value)>;

// Every stored property.
OVT_COMMON_EXPORT bool anyStored(const QMetaProperty& property);

// Calls `visit` for each stored property of `meta` in order until it returns false; false then.
OVT_COMMON_EXPORT bool forEachStoredProperty(const QMetaObject& meta, const PropertyFilter& visit);

// Writes the value of each stored property of `object` that `wanted` accepts, one QVariant each.
OVT_COMMON_EXPORT void writeStoredProperties(QDataStream& stream, const QObject& object, const PropertyFilter& wanted);

// Reads one QVariant for each stored property of `meta` that `wanted` accepts and hands it to `take`.
// Gives -1 when every wanted property was read and taken; else the index of the property where the
// read stopped: the stream ran out before its value (the stream's status says so) or `take` refused it.
OVT_COMMON_EXPORT int readStoredProperties(QDataStream& stream, const QMetaObject& meta, const PropertyFilter& wanted,
                                           const ValueTaker& take);

} // namespace archive
