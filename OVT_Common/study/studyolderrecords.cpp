#include "study/studyentity.h"

#include "archive/storedproperties.h"

#include <QDataStream>
#include <QMetaProperty>

namespace {

// Version 2 records were written by Qt 5.11.
constexpr int version2StreamVersion = QDataStream::Qt_5_11;

} // namespace

bool StudyEntity::importVersion(QDataStream& stream, int version)
{
    if (version == 2) {
        stream.setVersion(version2StreamVersion);
        // A short record keeps what it did not reach.
        archive::readStoredProperties(
            stream, *metaObject(),
            [](const QMetaProperty& property) { return qstrcmp(property.name(), "measurements") != 0; },
            [this](const QMetaProperty& property, const QVariant& value) {
                property.write(this, value);
                return true;
            });
        return true;
    }
    if (version != 1)
        return false;

    QVariant values[10];
    for (QVariant& value : values)
        stream >> value;
    // Values 1 to 4 (an old id, the row id and both dates) are not applied: the study keeps its dates.
    const QString oldType = values[5].toString();
    legacyValues.clear();
    legacyValues.insert(QStringLiteral("study_type_v3"), values[5]);
    legacyValues.insert(QStringLiteral("file"), values[6]);
    setPluginUUID(values[4].toString());
    setStudyType(oldType == QLatin1String("Carotid") ? QStringLiteral("Carotid_Vantor")
                                                     : QStringLiteral("FMD_Vantor"));
    setPatientId(values[7].toInt());
    setCreatorId(values[8].toInt());
    setLastModifierId(values[8].toInt());
    setInstituteId(values[9].toInt());
    m_notes.clear();
    return true;
}
