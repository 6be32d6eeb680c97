#include "plugin/studyexport.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/protocol.h"
#include "archive/tag.h"
#include "archive/user.h"
#include "plugin/exportfolder.h"
#include "services/regularfile.h"
#include "services/savefile.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

using namespace exportfolder;

namespace {

// Whether `path` is laid out as an export folder of ours: no links, and no sub-folders beside "files"
// and "documents".
bool hasExportLayout(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return false;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            return false;
        if (entry.isDir() && entry.fileName() != filesFolderName && entry.fileName() != documentsFolderName)
            return false;
    }
    return true;
}

// Whether an existing destination may be replaced: empty, or a study export of ours (a "study" record
// of the study class, laid out as an export). Anything else may be the user's own data, which an export
// must never delete.
bool isReplaceableExport(const QString& path)
{
    if (!hasExportLayout(path))
        return false;
    const QDir dir(path);
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return true;
    // A pipe at the record's name would keep the export waiting for a writer.
    QFile record(dir.filePath(studyRecordName));
    if (!ovt::openRegularFile(record))
        return false;
    QDataStream stream(&record);
    quint32 magic = 0;
    stream >> magic;
    return stream.status() == QDataStream::Ok && magic == StudyEntity::classMagic;
}

template <typename T>
const T* orBlank(const T* record, const T& blank)
{
    return record ? record : &blank;
}

bool writeStudyRecord(const QString& path, StudyEntity* study, const QList<Protocol*>& protocols,
                      const Contents& contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Error in accessing to study";
        return false;
    }
    Patient* patient = study->patient();
    if (!patient) {
        qDebug() << "Error in accessing to study: its patient cannot be loaded";
        file.cancelWriting();
        return false;
    }
    // Operators and an institute the study does not name (older archives) go as blank records, which
    // the import reads as none.
    const User nobody;
    const Institute noInstitute;
    QDataStream stream(&file);
    OVTModel::exportObject(stream, study);
    OVTModel::exportObject(stream, patient);
    OVTModel::exportObject(stream, orBlank(study->creator(), nobody));
    OVTModel::exportObject(stream, orBlank(study->lastModifier(), nobody));
    OVTModel::exportObject(stream, orBlank(study->institute(), noInstitute));
    stream << qint32(protocols.size());
    for (const Protocol* protocol : protocols)
        OVTModel::exportObject(stream, protocol);
    QMap<qint32, qint32> documentFiles;
    for (StudyDocument* document : study->documentList()) {
        const QVariantList files = document->files();
        if (!files.isEmpty())
            if (auto* last = files.last().value<StudyFile*>())
                documentFiles.insert(document->id(), last->id());
    }
    stream << documentFiles << contents;
    if (stream.status() != QDataStream::Ok || !ovt::commitSaveFile(file)) {
        qDebug().noquote() << QStringLiteral("Error in accessing to study: ") + file.errorString();
        return false;
    }
    return true;
}

bool writeDocumentRecord(const QString& path, StudyDocument* document, const QList<Tag*>& tags)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << QStringLiteral("exportObject: Error opening output file: ") + file.errorString();
        return false;
    }
    const User nobody;
    QDataStream stream(&file);
    OVTModel::exportObject(stream, document);
    OVTModel::exportObject(stream, orBlank(document->creator(), nobody));
    OVTModel::exportObject(stream, orBlank(document->lastModifier(), nobody));
    stream << qint32(tags.size());
    for (const Tag* tag : tags)
        OVTModel::exportObject(stream, tag);
    if (stream.status() != QDataStream::Ok || !ovt::commitSaveFile(file)) {
        qDebug().noquote() << QStringLiteral("exportObject: Error writing output file: ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace

StudyExport::StudyExport(StudyEntity& study) : m_study(&study)
{
    study.patient();
    study.creator();
    study.lastModifier();
    study.institute();
    m_protocols = study.getProtocols();
    for (StudyDocument* document : study.documentList()) {
        document->load(-1);
        document->creator();
        document->lastModifier();
        m_tags << document->getDocTags();
    }
}

bool StudyExport::write(const QUrl& destination) const
{
    const QString folder = QDir::cleanPath(localFolder(destination));
    if (folder.isEmpty()) {
        qDebug() << "Error in absolute path of destination directory";
        return false;
    }
    if (QFileInfo::exists(folder) && !isReplaceableExport(folder)) {
        qDebug().noquote() << QStringLiteral("Error in removing destination directory: ") + folder
                                  + QStringLiteral(" holds something other than a study export");
        return false;
    }
    const QFileInfo target(folder);
    if (!QDir().mkpath(target.absolutePath())) {
        qDebug() << "Error in absolute path of destination directory";
        return false;
    }
    // Written beside its name: a cut export (a kill, a full disk) never stands where an import looks,
    // and an earlier export stays whole until the new one takes its place. What a cut export left
    // beside is ours (its record comes last, so its layout is all there is to go by).
    const QString partial = target.absoluteDir().filePath(partialName(target.fileName()));
    if (QFileInfo::exists(partial) && (!hasExportLayout(partial) || !QDir(partial).removeRecursively())) {
        qDebug().noquote() << QStringLiteral("Error in removing destination directory: ") + partial;
        return false;
    }
    if (!QDir().mkpath(partial)) {
        qDebug() << "Error in absolute path of destination directory";
        return false;
    }
    qDebug() << "Exporting study to" << QDir(folder).absolutePath();
    if (!writeParts(QDir(partial))) {
        QDir(partial).removeRecursively();
        return false;
    }
    QString error;
    if (!ovt::commitFolder(partial, folder, &error)) {
        qDebug().noquote() << QStringLiteral("Error in writing the export: ") + error;
        QDir(partial).removeRecursively();
        return false;
    }
    qDebug() << "Study exported to" << QDir(folder).absolutePath();
    return true;
}

// The media files with their records, the documents, and last the study record, which names them all.
bool StudyExport::writeParts(const QDir& dir) const
{
    StudyEntity* study = m_study;
    Contents contents;
    if (!dir.mkpath(filesFolderName)) {
        qDebug() << "Error in absolute path of files folder";
        return false;
    }
    const QDir filesDir(dir.filePath(filesFolderName));
    for (StudyFile* file : study->fileList()) {
        qDebug().noquote() << QStringLiteral("export - file: ") + file->namePrefix();
        qDebug().noquote() << QStringLiteral("export - file creation date: ")
                                  + file->creation_date().toLocalTime().toString(
                                      QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP"));
        const QString name = file->computePath();
        const QString source = study->filePath(name);
        if (source.isEmpty() || !QFile::copy(source, dir.filePath(name))) {
            qDebug() << "Error in copying file: '" << file << "'";
            return false;
        }
        const QString record = filesDir.filePath(QString::number(file->id()));
        qDebug() << "Exporting file to" << record;
        if (!OVTModel::exportObject(record, file)) {
            qDebug().noquote() << QStringLiteral("unable to export file ") + name;
            return false;
        }
        contents.media.append({file->id(), name, QFileInfo(dir.filePath(name)).size()});
    }

    if (!dir.mkpath(documentsFolderName)) {
        qDebug() << "Error in absolute path of documents folder";
        return false;
    }
    const QDir documentsDir(dir.filePath(documentsFolderName));
    const QList<StudyDocument*> documents = study->documentList();
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString record = documentsDir.filePath(QString::number(documents[i]->id()));
        qDebug() << "Exporting document to" << record;
        if (!writeDocumentRecord(record, documents[i], m_tags.value(i)))
            return false;
        contents.documents.append(documents[i]->id());
    }
    return writeStudyRecord(dir.filePath(studyRecordName), study, m_protocols, contents);
}
