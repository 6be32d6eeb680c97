#include "archive/olderrecord.h"

#include "archive/ovtmodel.h"

#include <QDataStream>
#include <QDebug>
#include <QMetaProperty>

namespace archive {

bool readRecordWithoutCode(QDataStream& stream, OVTModel& object, const char* codeBefore)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        QVariant value;
        if (codeBefore && qstrcmp(property.name(), codeBefore) == 0) {
            stream >> value;
            if (stream.status() != QDataStream::Ok)
                return false;
            object.setIdOvt(value.toString());
        }
        if (!property.isStored() || qstrcmp(property.name(), "id_ovt") == 0)
            continue;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            return false;
        property.write(&object, value);
    }
    return true;
}

bool readRecordLacking(QDataStream& stream, OVTModel& object, const QList<QByteArray>& lacking)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || lacking.contains(QByteArrayView(property.name())))
            continue;
        QVariant value;
        stream >> value;
        if (stream.status() != QDataStream::Ok) {
            qDebug().nospace() << meta->className() << ": older record ends before " << property.name();
            return false;
        }
        // A read-only property (the study id) is in the record but not taken from it.
        if (!property.isWritable())
            continue;
        // A value its property refuses means the record is not laid out as expected: reading on would
        // put later values into the wrong properties.
        if (!property.write(&object, value)) {
            qDebug().nospace() << meta->className() << ": older record holds a " << value.metaType().name()
                               << " where " << property.name() << " is expected";
            return false;
        }
    }
    return true;
}

} // namespace archive
