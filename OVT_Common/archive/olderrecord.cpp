#include "archive/olderrecord.h"

#include "archive/ovtmodel.h"

#include <QDataStream>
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
        if (stream.status() != QDataStream::Ok)
            return false;
        property.write(&object, value);
    }
    return true;
}

} // namespace archive
