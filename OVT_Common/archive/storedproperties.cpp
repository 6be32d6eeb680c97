/*
 * Moves the stored properties of an object to and from a stream as bare QVariants. No names or
 * counts are written between the values, so reader and writer must accept the same properties in
 * the same order.
 */
#include "archive/storedproperties.h"

#include <QDataStream>
#include <QMetaProperty>
#include <QObject>

namespace archive {

bool anyStored(const QMetaProperty& property)
{
    return property.isStored();
}

bool forEachStoredProperty(const QMetaObject& meta, const PropertyFilter& visit)
{
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.isStored() && !visit(property))
            return false;
    }
    return true;
}

void writeStoredProperties(QDataStream& stream, const QObject& object, const PropertyFilter& wanted)
{
    forEachStoredProperty(*object.metaObject(), [&](const QMetaProperty& property) {
        // A property that is turned down leaves no mark in the stream.
        if (wanted(property))
            stream << property.read(&object);
        return true;
    });
}

int readStoredProperties(QDataStream& stream, const QMetaObject& meta, const PropertyFilter& wanted,
                         const ValueTaker& take)
{
    int stoppedAt = -1;
    forEachStoredProperty(meta, [&](const QMetaProperty& property) {
        if (!wanted(property))
            return true;
        QVariant value;
        stream >> value;
        // The status is tested first, so a value cut short by the end of the stream never reaches
        // `take`.
        if (stream.status() == QDataStream::Ok && take(property, value))
            return true;
        stoppedAt = property.propertyIndex();
        return false;
    });
    return stoppedAt;
}

} // namespace archive
