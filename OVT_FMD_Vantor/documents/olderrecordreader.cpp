#include "documents/olderrecordreader.h"

#include <QDataStream>
#include <QDebug>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace ovt::fmd {

bool readOlderRecord(QDataStream& stream, QObject& object, const QByteArrayList& lacking, int version)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || lacking.contains(QByteArray(property.name())))
            continue;
        QVariant value;
        stream >> value;
        if (stream.status() != QDataStream::Ok) {
            qDebug().nospace() << meta->className() << ": version " << version << " record ends before "
                               << property.name();
            return false;
        }
        // A read-only property (the study id) is in the record but not taken from it.
        if (property.isWritable() && !property.write(&object, value)) {
            qDebug().nospace() << meta->className() << ": version " << version << " record holds a "
                               << value.metaType().name() << " where " << property.name() << " is expected";
            return false;
        }
    }
    return true;
}

} // namespace ovt::fmd
