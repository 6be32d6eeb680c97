// The two serialised forms of an archive object: the object stream (editable content, read back
// into documents and plug-in data) and the export record (every stored property, for study export).

#include "archive/ovtmodel.h"
#include "archive/scriptvalueunwrapper.h"
#include "archive/storedproperties.h"
#include "services/regularfile.h"
#include "services/savefile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QMetaProperty>
#include <QSaveFile>
#include <QTypeRevision>

namespace {

// The QDataStream version that data of an older class version was written with.
constexpr int olderClassStreamVersion = QDataStream::Qt_5_12;

// A document's selection flag is view state, not content.
bool isSelectionFlag(const QMetaProperty& property)
{
    // Name and type must both match, so a property called "selected" that holds something other
    // than a bool is still streamed.
    return qstrcmp(property.name(), "selected") == 0 && qstrcmp(property.typeName(), "bool") == 0;
}

// Revisions of the object stream are plain numbers; Qt keeps them as the minor version.
int revisionOf(const QMetaProperty& property)
{
    // The encoded number also carries a major part and could not be compared with a class version
    // directly. A property without a revision counts as 0 and so passes the filter for data of any
    // age.
    const int encoded = property.revision();
    if (encoded == 0)
        return 0;
    const QTypeRevision revision = QTypeRevision::fromEncodedVersion(encoded);
    return revision.hasMinorVersion() ? revision.minorVersion() : 0;
}

// The object stream holds the content: the stored properties that are not final.
bool isContent(const QMetaProperty& property)
{
    // The base declares row id, id code and both dates FINAL, which keeps the identity of one row
    // from being carried into another object.
    return !property.isFinal();
}

// operator<< and operator>> share this filter, because both sides must agree on which properties
// the stream holds.
bool isStreamed(const QMetaProperty& property)
{
    return isContent(property) && !isSelectionFlag(property);
}

// False means the property refused the value. The strict reader passes that on; the lenient ones
// ignore it and read further.
bool writeValue(QObject& object, const QMetaProperty& property, const QVariant& value)
{
    return property.write(&object, value);
}

void logInvalidClass(const OVTModel& object)
{
    qDebug().noquote() << QStringLiteral("Invalid stream data for class ")
                              + QLatin1String(object.metaObject()->className());
}

} // namespace

QDataStream& operator<<(QDataStream& stream, const OVTModel& object)
{
    stream << object.getClassMagic() << object.getClassVersion();
    archive::writeStoredProperties(stream, object, isStreamed);
    return object.CustomSave(stream);
}

QDataStream& operator>>(QDataStream& stream, OVTModel& object)
{
    // Clears the mark of an earlier failed read. The operator can return only the stream, so
    // callers learn of a foreign or too new head through hasValidData().
    object.m_validData = true;
    quint32 magic = 0;
    quint32 version = 0;
    stream >> magic >> version;
    if (magic != object.getClassMagic()) {
        logInvalidClass(object);
        object.m_validData = false;
        return stream;
    }
    if (version > object.getClassVersion()) {
        qDebug() << "Error: input data was generated with a more recent version of the software";
        object.m_validData = false;
        return stream;
    }
    // Older data comes from the Qt 5 releases; what follows it in the stream does too.
    if (version < object.getClassVersion())
        stream.setVersion(olderClassStreamVersion);
    // With class version 3 and data of version 2, properties of revision 0 to 2 are read and one
    // of revision 3 is left as it is; data of version 4 was refused above.
    const int stoppedAt = archive::readStoredProperties(
        stream, *object.metaObject(),
        [version](const QMetaProperty& property) {
            return isStreamed(property) && revisionOf(property) <= int(version);
        },
        [&object](const QMetaProperty& property, const QVariant& value) {
            // A value its property refuses is passed over, as the stream always was.
            writeValue(object, property, value);
            return true;
        });
    // After a broken-off read the position no longer marks the start of the custom part, so
    // CustomLoad() must not run.
    if (stoppedAt != -1)
        return stream;
    return object.CustomLoad(stream);
}

// Expects the stream just past the magic and version, which deserialize() has already consumed.
bool deserializeProperties(QDataStream& stream, OVTModel& object)
{
    const int stoppedAt = archive::readStoredProperties(
        stream, *object.metaObject(), isContent,
        [&object](const QMetaProperty& property, const QVariant& value) {
            return writeValue(object, property, value);
        });
    return stoppedAt == -1 && stream.status() == QDataStream::Ok;
}

bool OVTModel::deserialize(QDataStream& stream)
{
    quint32 magic = 0;
    quint32 version = 0;
    stream >> magic >> version;
    // Only the exact version is taken here, unlike in operator>>. In the other case the head is
    // already read, so an override of handleDeserializeMismatch() gets it as arguments and
    // continues at the first value.
    if (magic == getClassMagic() && version == getClassVersion())
        return deserializeProperties(stream, *this);
    return handleDeserializeMismatch(stream, magic, version);
}

bool OVTModel::handleDeserializeMismatch(QDataStream& stream, quint32 magic, quint32 version)
{
    logInvalidClass(*this);
    return false;
}

QDataStream& OVTModel::CustomSave(QDataStream& stream) const
{
    return stream;
}

QDataStream& OVTModel::CustomLoad(QDataStream& stream)
{
    return stream;
}

bool OVTModel::exportObject(QDataStream& stream, const OVTModel* object)
{
    if (!object) {
        qDebug() << "exportObject: no object";
        return false;
    }
    stream << object->getClassMagic() << object->getClassVersion();
    // The id and dates go in as well, so importing the record writes them over those of the target
    // object.
    archive::writeStoredProperties(stream, *object, archive::anyStored);
    return true;
}

// Written beside and renamed into place, so that a failed export never leaves a cut record.
bool OVTModel::exportObject(const QString& path, const OVTModel* object)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << QStringLiteral("exportObject: Error opening output file: ") + file.errorString();
        return false;
    }
    QDataStream stream(&file);
    // A null object also ends up here. Cancelling discards the temporary file, and whatever stood
    // at the path before remains.
    if (!exportObject(stream, object)) {
        file.cancelWriting();
        return false;
    }
    // Write errors show only in the stream status, so it is tested before the commit; without a
    // commit QSaveFile drops the new content.
    if (stream.status() != QDataStream::Ok || !ovt::commitSaveFile(file)) {
        qDebug().noquote() << QStringLiteral("exportObject: Error writing output file: ") + file.errorString();
        return false;
    }
    return true;
}

// `magic` and `version` are filled even when the record is refused, so the caller can see what it
// was given. An equal version is read leniently, an older one goes to importVersion(), and a newer
// one is refused.
bool OVTModel::importObject(QDataStream& stream, OVTModel* object, quint32& magic, quint32& version)
{
    if (!object)
        return false;
    stream >> magic >> version;
    if (magic != object->getClassMagic()) {
        logInvalidClass(*object);
        object->m_validData = false;
        return false;
    }
    if (version == object->getClassVersion()) {
        importObjectSameVersion(stream, object);
        return true;
    }
    if (version < object->getClassVersion())
        return object->importVersion(stream, int(version));
    return false;
}

bool OVTModel::importObject(const QString& path, OVTModel* object)
{
    QFile file(path);
    // A document record is the largest an export record can be.
    if (!ovt::openRegularFile(file, ovt::sizelimit::documentRecord)) {
        qDebug().noquote() << QStringLiteral("importObject: Error opening input file: ") + file.errorString();
        // The null check of the stream overload has not run yet at this point, so the pointer is
        // tested here.
        if (object)
            object->m_validData = false;
        return false;
    }
    QDataStream stream(&file);
    quint32 magic = 0;
    quint32 version = 0;
    return importObject(stream, object, magic, version);
}

bool OVTModel::importObjectSameVersion(QDataStream& stream, OVTModel* object)
{
    if (!object)
        return false;
    const QMetaObject* meta = object->metaObject();
    const int stoppedAt = archive::readStoredProperties(stream, *meta, archive::anyStored,
                                                        [object](const QMetaProperty& property, const QVariant& value) {
                                                            // The result of the write is dropped on purpose of
                                                            // leniency: a refused value leaves its property as
                                                            // it was and the next one is still read.
                                                            writeValue(*object, property, value);
                                                            return true;
                                                        });
    if (stoppedAt != -1) {
        // A short record keeps what it reached.
        qDebug() << "missing properties in imported object:";
        // The stop position is a property index, and the property it names was not read either, so
        // the list starts with it: a stop at 7 of 10 names 7, 8 and 9.
        for (int missing = stoppedAt; missing < meta->propertyCount(); ++missing)
            qDebug().noquote() << QStringLiteral("- ") + QLatin1String(meta->property(missing).name());
    }
    return true;
}

bool OVTModel::importVersion(QDataStream& stream, int version)
{
    // Final properties are not filtered out, as an export record holds them too; only the revision
    // decides.
    const auto known = [version](const QMetaProperty& property) { return revisionOf(property) <= version; };
    const int stoppedAt = archive::readStoredProperties(stream, *metaObject(), known,
                                                        [this](const QMetaProperty& property, const QVariant& value) {
                                                            writeValue(*this, property, value);
                                                            return true;
                                                        });
    // Unlike an import of the same version, a record that ends early counts as a failure here.
    return stoppedAt == -1;
}

QByteArray OVTModel::convertJSValueToQVariantMap(const QByteArray& data)
{
    QBuffer buffer;
    // setData() has no effect on an open buffer, so it comes before open(). The buffer is declared
    // before its reader and therefore outlives it.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    ScriptValueUnwrapper unwrapped(buffer);
    return unwrapped.readAll();
}
