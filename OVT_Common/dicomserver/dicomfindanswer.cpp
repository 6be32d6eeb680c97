#include "dicomserver/dicomfindanswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const requestedTags[] = {"PatientName",      "PatientID",        "StudyDate",
                                     "StudyTime",        "StudyDescription", "StudyInstanceUID",
                                     "ReferringPhysicianName", "Modality"};

QString text(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? value.toString() : QString();
}

QString dateText(int date)
{
    const QString digits = QString::number(date);
    if (digits.size() != 8)
        return digits;
    return digits.mid(6, 2) + u'/' + digits.mid(4, 2) + u'/' + digits.left(4);
}

QString timeText(int time)
{
    const QString digits = QStringLiteral("%1").arg(time, 6, 10, QLatin1Char('0')).left(6);
    return digits.left(2) + u':' + digits.mid(2, 2) + u':' + digits.mid(4, 2);
}

} // namespace

namespace dicomfind {

QByteArray instanceQueryBody()
{
    QJsonArray tags;
    for (const char* tag : requestedTags)
        tags.append(QLatin1String(tag));
    // QJsonObject keeps its members in alphabetical order, as the server is sent them.
    const QJsonObject query{{QStringLiteral("Level"), QStringLiteral("Instance")},
                            {QStringLiteral("Expand"), true},
                            {QStringLiteral("Query"), QJsonObject()},
                            {QStringLiteral("RequestedTags"), tags}};
    return QJsonDocument(query).toJson(QJsonDocument::Indented);
}

PatientName splitPatientName(const QString& name)
{
    if (name.contains(u'^')) {
        const QStringList parts = name.split(u'^');
        return {parts.value(1), parts.value(0)};
    }
    if (name.contains(u' ')) {
        const QStringList parts = name.split(u' ');
        return {parts.value(0), parts.value(1)};
    }
    return {name, QString()};
}

int wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString searchTextOf(const DicomInstanceModel::Instance& instance)
{
    const QStringList parts = {instance.patientId,        instance.studyInstanceUID, instance.sopInstanceUID,
                               instance.studyDescription, instance.modality,         instance.patientName,
                               instance.referringPhysician, dateText(instance.studyDate),
                               timeText(instance.studyTime)};
    return parts.join(u' ').toLower();
}

QList<FoundInstance> readAnswer(const QByteArray& body, const FileUrlOf& fileUrlOf, const std::atomic<bool>* cancelled)
{
    QList<FoundInstance> found;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return found;
    const QJsonArray elements = document.array();
    found.reserve(elements.size());
    for (const QJsonValue& element : elements) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return {};
        const QJsonObject object = element.toObject();
        const QJsonObject tags = object.value(QLatin1String("RequestedTags")).toObject();
        const QJsonObject mainTags = object.value(QLatin1String("MainDicomTags")).toObject();

        FoundInstance entry;
        DicomInstanceModel::Instance& instance = entry.instance;
        const QString patientName = text(tags, "PatientName");
        entry.name = splitPatientName(patientName);
        instance.instanceId = text(object, "ID");
        instance.patientName = entry.name.lastName.isEmpty()
                                   ? entry.name.firstName
                                   : entry.name.firstName + u' ' + entry.name.lastName;
        instance.patientId = text(tags, "PatientID");
        instance.patientKey = patientName + u'|' + instance.patientId;
        instance.studyDate = wholeNumber(text(tags, "StudyDate"));
        instance.studyTime = wholeNumber(text(tags, "StudyTime"));
        instance.studyDescription = text(tags, "StudyDescription");
        instance.studyInstanceUID = text(tags, "StudyInstanceUID");
        instance.referringPhysician = text(tags, "ReferringPhysicianName");
        instance.modality = text(tags, "Modality");
        instance.sopInstanceUID = text(mainTags, "SOPInstanceUID");
        instance.fileUrl = fileUrlOf(instance.studyInstanceUID, instance.sopInstanceUID);
        instance.searchText = searchTextOf(instance);
        found.append(entry);
    }
    return found;
}

} // namespace dicomfind
