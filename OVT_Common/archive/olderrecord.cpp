#include "archive/olderrecord.h"

#include "archive/ovtmodel.h"
#include "archive/storedproperties.h"

#include <QDataStream>
#include <QDebug>
#include <QMetaProperty>

namespace archive {

bool readRecordWithoutCode(QDataStream& stream, OVTModel& object, const char* codeBefore)
{
    return forEachStoredProperty(*object.metaObject(), [&](const QMetaProperty& property) {
        QVariant value;
        if (codeBefore && qstrcmp(property.name(), codeBefore) == 0) {
            stream >> value;
            if (stream.status() != QDataStream::Ok)
                return false;
            object.setIdOvt(value.toString());
        }
        if (qstrcmp(property.name(), "id_ovt") == 0)
            return true;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            return false;
        property.write(&object, value);
        return true;
    });
}

bool readRecordLacking(QDataStream& stream, OVTModel& object, const QList<QByteArray>& lacking)
{
    const QMetaObject* meta = object.metaObject();
    const int stoppedAt = readStoredProperties(
        stream, *meta,
        [&lacking](const QMetaProperty& property) { return !lacking.contains(QByteArrayView(property.name())); },
        [&](const QMetaProperty& property, const QVariant& value) {
            // A read-only property (the study id) is in the record but not taken from it.
            if (!property.isWritable())
                return true;
            // A value its property refuses means the record is not laid out as expected: reading on would
            // put later values into the wrong properties.
            if (property.write(&object, value))
                return true;
            qDebug().nospace() << meta->className() << ": older record holds a " << value.metaType().name()
                               << " where " << property.name() << " is expected";
            return false;
        });
    if (stoppedAt != -1 && stream.status() != QDataStream::Ok)
        qDebug().nospace() << meta->className() << ": older record ends before " << meta->property(stoppedAt).name();
    return stoppedAt == -1;
}

} // namespace archive
