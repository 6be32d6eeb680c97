/*
 * Tests whether property values can go through QDataStream before a save relies on it.
 * isWritable() descends into containers through allWritable(), which calls it again for each
 * entry, and markUnwritableValues() applies it to an object's stored, non-final properties.
 */
#include "documents/datafilecheck.h"

#include "series/timedlist.h"

#include <QDataStream>
#include <QDebug>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <algorithm>

namespace ovt::fmd {

namespace {

bool allWritable(const QList<QVariant>& values)
{
    return std::all_of(values.cbegin(), values.cend(), [](const QVariant& v) { return DataFileCheck::isWritable(v); });
}

} // namespace

bool DataFileCheck::isWritable(const QVariant& value)
{
    // An invalid variant counts as writable, so an unset property does not fail the save.
    if (!value.isValid())
        return true;
    const QMetaType type = value.metaType();
    // Containers are opened before the operator test at the end, since a list type has stream
    // operators of its own whatever its entries are.
    if (type == QMetaType::fromType<QVariantList>())
        return allWritable(value.value<QVariantList>());
    if (type == QMetaType::fromType<QVariantMap>())
        return allWritable(value.value<QVariantMap>().values());
    if (type == QMetaType::fromType<QVariantHash>())
        return allWritable(value.value<QVariantHash>().values());
    if (type == QMetaType::fromType<TimedList>())
        return allWritable(static_cast<const TimedList*>(value.constData())->entries());
    return type.hasRegisteredDataStreamOperators();
}

void DataFileCheck::markUnwritableValues(QDataStream& stream, const QObject& object)
{
    const QMetaObject* meta = object.metaObject();
    // Goes on after a failure so that each unwritable property gets its log line; the count
    // includes inherited properties.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || property.isFinal() || isWritable(property.read(&object)))
            continue;
        qDebug().nospace() << meta->className() << ": the value of " << property.name()
                           << " cannot be written to the data file";
        stream.setStatus(QDataStream::WriteFailed);
    }
}

} // namespace ovt::fmd
