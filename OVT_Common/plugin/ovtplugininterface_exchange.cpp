// Study export to a folder and import from one.

#include "plugin/ovtplugininterface.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "archive/protocol.h"
#include "archive/storagejournal.h"
#include "archive/storedproperties.h"
#include "archive/tag.h"
#include "archive/transactionscope.h"
#include "archive/user.h"
#include "services/regularfile.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMetaProperty>
#include <QRandomGenerator>
#include <QSaveFile>

#include <memory>

namespace {

const QString studyRecordName = QStringLiteral("study");
const QString filesFolderName = QStringLiteral("files");
const QString documentsFolderName = QStringLiteral("documents");

QString localFolder(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// Whether an existing destination may be replaced: empty, or laid out as a study export of ours (a
// "study" record of the study class and no sub-folders beside "files" and "documents"). Anything else
// may be the user's own data, which an export must never delete.
bool isReplaceableExport(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    const QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (entries.isEmpty())
        return true;
    // A pipe at the record's name would keep the export waiting for a writer.
    QFile record(dir.filePath(studyRecordName));
    if (!ovt::openRegularFile(record))
        return false;
    QDataStream stream(&record);
    quint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != StudyEntity::classMagic)
        return false;
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            return false;
        if (entry.isDir() && entry.fileName() != filesFolderName && entry.fileName() != documentsFolderName)
            return false;
    }
    return true;
}

// Why the folder must not be imported: an entry the import would read that is a symbolic link or
// no regular file (a pipe, a device), which could take in a file from outside the folder or hang the
// reader. Empty when it may be read. Sub-folders the import does not read are left alone.
QString importRefusal(const QString& folder)
{
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QList<QDir> levels{QDir(folder)};
    for (const QString& sub : {filesFolderName, documentsFolderName}) {
        const QFileInfo info(QDir(folder).filePath(sub));
        if (info.isSymLink())
            return info.filePath() + QStringLiteral(" is a symbolic link");
        if (info.isDir())
            levels << QDir(info.filePath());
    }
    for (const QDir& level : std::as_const(levels)) {
        const QFileInfoList entries = level.entryInfoList(all);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink())
                return entry.filePath() + QStringLiteral(" is a symbolic link");
            if (!entry.isFile() && !entry.isDir())
                return entry.filePath() + QStringLiteral(" is not a regular file");
        }
    }
    return QString();
}

// Reads the study export record's head (the study's own record) from `folder`; its version, or -1.
int readStudyHead(const QString& folder, StudyEntity& study, QDataStream& stream, QFile& file)
{
    const QString refusal = importRefusal(folder);
    if (!refusal.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Import refused: ") + refusal;
        return -1;
    }
    file.setFileName(QDir(folder).filePath(studyRecordName));
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("Unable to open the study record: ") + file.errorString();
        return -1;
    }
    stream.setDevice(&file);
    quint32 magic = 0;
    quint32 version = 0;
    if (!OVTModel::importObject(stream, &study, magic, version) || stream.status() != QDataStream::Ok)
        return -1;
    return int(version);
}

bool readStudyHead(const QString& folder, StudyEntity& study)
{
    QFile file;
    QDataStream stream;
    return readStudyHead(folder, study, stream, file) > 0;
}

bool readRecord(QDataStream& stream, OVTModel* object)
{
    quint32 magic = 0;
    quint32 version = 0;
    return OVTModel::importObject(stream, object, magic, version) && stream.status() == QDataStream::Ok;
}

// Reads a record with its row id replaced by -1 before any setter sees it: some setters save at once
// (a media file's calibration), and the id of another archive must never name a row of this one.
bool readRecordAsNew(const QByteArray& record, OVTModel* object, int& oldId)
{
    QDataStream in(record);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    QByteArray rewritten;
    QDataStream out(&rewritten, QIODevice::WriteOnly);
    out << magic << version;
    oldId = -1;
    if (magic == object->getClassMagic() && version == object->getClassVersion()) {
        // A short record is passed on as far as it goes.
        archive::readStoredProperties(in, *object->metaObject(), archive::anyStored,
                                      [&](const QMetaProperty& property, QVariant& value) {
                                          if (qstrcmp(property.name(), "id") == 0) {
                                              oldId = value.toInt();
                                              value = QVariant(-1);
                                          }
                                          out << value;
                                          return true;
                                      });
    }
    QDataStream again(rewritten);
    return readRecord(again, object);
}

// What the export reads through the archive, gathered on the study's own thread: the loaders make
// child objects, which a pool thread may not give to the study or its documents.
struct ExportSnapshot
{
    QList<Protocol*> protocols;
    QList<QList<Tag*>> tags;
};

ExportSnapshot gatherExport(StudyEntity* study)
{
    ExportSnapshot snapshot;
    study->patient();
    study->creator();
    study->lastModifier();
    study->institute();
    snapshot.protocols = study->getProtocols();
    for (StudyDocument* document : study->documentList()) {
        document->load(-1);
        document->creator();
        document->lastModifier();
        snapshot.tags << document->getDocTags();
    }
    return snapshot;
}

bool writeStudyRecord(const QString& path, StudyEntity* study, const QList<Protocol*>& protocols)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Error in accessing to study";
        return false;
    }
    Patient* patient = study->patient();
    User* creator = study->creator();
    User* lastModifier = study->lastModifier();
    Institute* institute = study->institute();
    if (!patient || !creator || !lastModifier || !institute) {
        qDebug() << "Error in accessing to study: its patient, operators or institute cannot be loaded";
        file.cancelWriting();
        return false;
    }
    QDataStream stream(&file);
    OVTModel::exportObject(stream, study);
    OVTModel::exportObject(stream, patient);
    OVTModel::exportObject(stream, creator);
    OVTModel::exportObject(stream, lastModifier);
    OVTModel::exportObject(stream, institute);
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
    stream << documentFiles;
    if (stream.status() != QDataStream::Ok || !file.commit()) {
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
    User* creator = document->creator();
    User* lastModifier = document->lastModifier();
    if (!creator || !lastModifier) {
        qDebug() << "exportObject: the operators of document" << document->id() << "cannot be loaded";
        file.cancelWriting();
        return false;
    }
    QDataStream stream(&file);
    OVTModel::exportObject(stream, document);
    OVTModel::exportObject(stream, creator);
    OVTModel::exportObject(stream, lastModifier);
    stream << qint32(tags.size());
    for (const Tag* tag : tags)
        OVTModel::exportObject(stream, tag);
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        qDebug().noquote() << QStringLiteral("exportObject: Error writing output file: ") + file.errorString();
        return false;
    }
    return true;
}

// Matched in the archive or stored inactive; a name already taken by another operator gets a number.
int importOperator(User& user)
{
    user.setActive(false);
    if (user.import())
        return user.id();
    user.setUsername(user.username() + QString::number(QRandomGenerator::global()->bounded(100, 9000)));
    return user.import() ? user.id() : -1;
}

void copyPerson(const User& from, User* to)
{
    to->setUsername(from.username());
    to->setFirstName(from.firstName());
    to->setMiddleName(from.middleName());
    to->setLastName(from.lastName());
    to->setBirthdate(from.birthdate());
    to->setTelephoneNumber(from.telephoneNumber());
    to->setEmail(from.email());
}

QString legacyDocumentClass(const StudyEntity& study, quint32& magic)
{
    const QString type = study.legacyValues.value(QStringLiteral("study_type_v3")).toString();
    magic = type == QLatin1String("Carotid") ? 0x1502BA35 : type == QLatin1String("FMD") ? 0x5DDE6BC4 : 0xD013A737;
    return type;
}

bool writeStudyExport(const QUrl& destDir, StudyEntity* study, const ExportSnapshot& snapshot);

} // namespace

bool OVTPluginInterface::exportStudy(QUrl destDir, StudyEntity* study)
{
    if (!study) {
        qDebug() << "OVTPluginInterface::exportStudy: no study";
        return false;
    }
    const ExportSnapshot snapshot = gatherExport(study);
    // The job holds a use of the study: it is not deleted under the job.
    return m_boolJob.start(
        [destDir, study, snapshot, use = study->jobUse()]() mutable {
            const bool written = writeStudyExport(destDir, study, snapshot);
            use.reset();
            return written;
        },
        [this] { emit studyExportComplete(m_boolJob.result()); });
}

bool OVTPluginInterface::processExportStudy(QUrl destDir, StudyEntity* study)
{
    if (!study) {
        qDebug() << "OVTPluginInterface::processExportStudy: no study";
        return false;
    }
    return writeStudyExport(destDir, study, gatherExport(study));
}

namespace {

bool writeStudyExport(const QUrl& destDir, StudyEntity* study, const ExportSnapshot& snapshot)
{
    const QString folder = localFolder(destDir);
    if (!study || folder.isEmpty()) {
        qDebug() << "Error in absolute path of destination directory";
        return false;
    }
    QDir dir(folder);
    if (QFileInfo::exists(folder)) {
        if (!isReplaceableExport(folder)) {
            qDebug().noquote() << QStringLiteral("Error in removing destination directory: ") + folder
                                      + QStringLiteral(" holds something other than a study export");
            return false;
        }
        if (!dir.removeRecursively()) {
            qDebug() << "Error in removing destination directory";
            return false;
        }
    }
    if (!QDir().mkpath(folder)) {
        qDebug() << "Error in absolute path of destination directory";
        return false;
    }
    qDebug() << "Exporting study to" << dir.absolutePath();
    if (!writeStudyRecord(dir.filePath(studyRecordName), study, snapshot.protocols))
        return false;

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
    }

    if (!dir.mkpath(documentsFolderName)) {
        dir.removeRecursively();
        qDebug() << "Error in absolute path of documents folder";
        return false;
    }
    const QDir documentsDir(dir.filePath(documentsFolderName));
    const QList<StudyDocument*> documents = study->documentList();
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString record = documentsDir.filePath(QString::number(documents[i]->id()));
        qDebug() << "Exporting document to" << record;
        if (!writeDocumentRecord(record, documents[i], snapshot.tags.value(i)))
            return false;
    }
    qDebug() << "Study exported to" << dir.absolutePath();
    return true;
}

} // namespace

bool OVTPluginInterface::importStudy(QUrl path, bool overwrite)
{
    int replaced = -1;
    if (overwrite) {
        StudyEntity probe;
        if (!readStudyHead(localFolder(path), probe)) {
            qDebug() << "fail1";
            return false;
        }
        const QList<int> colliding = StudyEntity::getCollidingStudies(&probe);
        if (!colliding.isEmpty())
            replaced = colliding.first();
    }
    return m_importJob.start([this, path, replaced] { return processImportStudy(path, replaced); },
                             [this] { emit studyImportComplete(m_importJob.result()); });
}

bool OVTPluginInterface::checkImportStudyUnique(QUrl path)
{
    StudyEntity probe;
    if (!readStudyHead(localFolder(path), probe))
        return false;
    return StudyEntity::getCollidingStudies(&probe).isEmpty();
}

int OVTPluginInterface::processImportStudy(QUrl path)
{
    return processImportStudy(path, -1);
}

int OVTPluginInterface::processImportStudy(QUrl path, int replacedStudyId)
{
    const QDir source(localFolder(path));
    StudyEntity study;
    QFile recordFile;
    QDataStream stream;
    const int version = readStudyHead(source.path(), study, stream, recordFile);
    if (version < 1) {
        qDebug() << "Unable to read the study record of" << source.absolutePath();
        return -1;
    }
    qDebug() << "Importing study from" << source.absolutePath();
    study.setId(-1);
    study.setIdOvt(OVTModel::getAvailableID(QStringLiteral("studies"), study.idOvt()));
    study.allocate();

    // One unit: a failure anywhere below rolls every row back and the storage folder goes with it.
    storage::TransactionScope unit;
    if (!unit.isOpen())
        return -1;

    QMap<qint32, qint32> documentFiles;
    if (version == 1) {
        User operatorRecord;
        if (!readRecord(stream, study.patient()) || !readRecord(stream, &operatorRecord)
            || !readRecord(stream, study.institute())) {
            qDebug() << "Unable to read the study export record";
            return -1;
        }
        copyPerson(operatorRecord, study.creator());
        copyPerson(operatorRecord, study.lastModifier());
    } else {
        if (!readRecord(stream, study.patient()) || !readRecord(stream, study.creator())
            || !readRecord(stream, study.lastModifier()) || !readRecord(stream, study.institute())) {
            qDebug() << "Unable to read the study export record";
            return -1;
        }
        if (version >= 3) {
            qint32 count = 0;
            stream >> count;
            if (stream.status() != QDataStream::Ok || count < 0)
                return -1;
            for (qint32 i = 0; i < count; ++i) {
                auto* protocol = new Protocol(&study);
                if (!readRecord(stream, protocol) || !protocol->import()) {
                    qDebug() << "Unable to import a protocol of the study";
                    return -1;
                }
                study.addProtocol(protocol);
            }
        }
        stream >> documentFiles;
        if (stream.status() != QDataStream::Ok) {
            qDebug() << "Unable to read the document-to-file table";
            return -1;
        }
    }
    recordFile.close();

    const QString ownUuid = getPluginUUID().toString(QUuid::WithBraces);
    if (study.plugin_uuid() != ownUuid) {
        qDebug() << "Plugin uuid mismatch" << study.plugin_uuid() << "vs" << ownUuid;
        return -1;
    }

    // Operators unknown here come in inactive, whoever imports: an inactive operator cannot log in.
    // Study operators get the same second chance as the documents' ones: a user name taken here by
    // someone else must not fail the whole import.
    if (!study.patient()->import() || importOperator(*study.creator()) < 0
        || importOperator(*study.lastModifier()) < 0 || !study.institute()->import()) {
        qDebug() << "Unable to import the patient, operators or institute of the study";
        return -1;
    }
    study.setPatientId(study.patient()->id());
    study.setCreatorId(study.creator()->id());
    study.setLastModifierId(study.lastModifier()->id());
    study.setInstituteId(study.institute()->id());
    if (version == 1)
        study.setFirstFile(study.legacyValues.value(QStringLiteral("file")).toString());
    if (!study.save(true, true)) {
        qDebug() << "Unable to save the imported study";
        return -1;
    }
    const QString storagePath = study.getStorageDir().absolutePath();
    storage::TransactionScope::onRollback([storagePath] { QDir(storagePath).removeRecursively(); });

    // Media files.
    QMap<int, int> fileIds;
    if (version >= 2) {
        const QFileInfoList entries =
            QDir(source.filePath(filesFolderName)).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& entry : entries) {
            qDebug() << "Importing file from" << entry.filePath();
            QFile recordOfFile(entry.filePath());
            if (!recordOfFile.open(QIODevice::ReadOnly))
                continue;
            StudyFile* file = study.addStudyFile(QString());
            int oldId = -1;
            if (!readRecordAsNew(recordOfFile.readAll(), file, oldId)) {
                study.removeStudyFile(file);
                continue;
            }
            if (!StudyEntity::isPlainFileName(file->computePath())) {
                qDebug() << "Refusing a media file name that leaves the study folder:" << file->namePrefix();
                return -1;
            }
            if (!file->save(true)) {
                study.removeStudyFile(file);
                continue;
            }
            fileIds.insert(oldId, file->id());
        }
    }
    for (StudyFile* file : study.fileList()) {
        if (version == 1 && !file->save(true))
            return -1;
        qDebug().noquote() << QStringLiteral("import - file: ") + file->namePrefix();
        qDebug().noquote() << QStringLiteral("file creation date: ")
                                  + file->creation_date().toLocalTime().toString(
                                      QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP"));
        const QString storedName = file->computePath();
        QString sourceName = storedName;
        if (version == 1)
            sourceName = file->namePrefix() + u'.' + file->ext();
        else if (version == 2 && sourceName.contains(u'_'))
            sourceName.remove(sourceName.lastIndexOf(u'_'), 1);
        const QString target = study.filePath(storedName);
        if (!StudyEntity::isPlainFileName(sourceName) || target.isEmpty() || QFileInfo::exists(target)) {
            qDebug() << "Refusing the media file name" << storedName;
            return -1;
        }
        // Copied to a pending file that the commit puts in place: a cut import leaves no media behind.
        const QString pending = storage::StorageJournal::stage(target);
        QFile media(source.filePath(sourceName));
        if (pending.isEmpty() || !media.copy(pending)) {
            qDebug().noquote() << QStringLiteral("Unable to copy study file '") + storedName
                                      + QStringLiteral("'in the storage ") + QString::number(media.error());
            return -1;
        }
    }

    // Documents.
    const QFileInfoList documentEntries =
        QDir(source.filePath(documentsFolderName)).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : documentEntries) {
        qDebug() << "Importing document from" << entry.filePath();
        std::unique_ptr<StudyDocument> document;
        if (version == 1) {
            if (study.fileList().isEmpty())
                continue;
            quint32 magic = 0;
            legacyDocumentClass(study, magic);
            document.reset(createPluginStudyDocument(magic));
            if (!document || !OVTModel::importObject(entry.filePath(), document.get())) {
                qDebug() << "unable to import document";
                continue;
            }
            document->setId(-1);
            document->setIdOvt(OVTModel::getAvailableID(QStringLiteral("documents"), document->idOvt()));
            document->setCreatorId(study.creator_id());
            document->setLastModifierId(study.last_modifier_id());
            StudyDocument* added = document.release();
            study.addDocument(added);
            added->addFile(study.fileList().first());
            if (!added->save(true)) {
                study.removeDocument(added);
                delete added;
            }
            continue;
        }
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug() << "Unable to load document type";
            return -1;
        }
        const QByteArray bytes = OVTModel::convertJSValueToQVariantMap(file.readAll());
        QDataStream in(bytes);
        quint32 magic = 0;
        {
            QDataStream peek(bytes);
            peek >> magic;
        }
        document.reset(createPluginStudyDocument(magic));
        if (!document || !readRecord(in, document.get())) {
            qDebug() << "unable to import document";
            continue;
        }
        const int oldId = document->id();
        // The document keeps its code: a study moved between installations keeps its documents' codes.
        document->setId(-1);
        if (version >= 3) {
            User creator;
            User lastModifier;
            if (!readRecord(in, &creator) || !readRecord(in, &lastModifier)) {
                qDebug() << "unable to import document";
                continue;
            }
            document->setCreatorId(importOperator(creator));
            document->setLastModifierId(importOperator(lastModifier));
        }
        qint32 tagCount = 0;
        in >> tagCount;
        if (in.status() != QDataStream::Ok || tagCount < 0) {
            qDebug() << "unable to import document";
            continue;
        }
        QList<Tag*> tags;
        for (qint32 i = 0; i < tagCount; ++i) {
            auto* tag = new Tag(document.get());
            if (!readRecord(in, tag) || !tag->import()) {
                qDebug() << "Unable to import a tag of the document";
                return -1;
            }
            tags << tag;
        }
        StudyDocument* added = document.release();
        study.addDocument(added);
        for (Tag* tag : std::as_const(tags))
            added->addTag(tag);
        if (documentFiles.contains(oldId) && fileIds.contains(documentFiles.value(oldId)))
            added->addFile(study.getFileFromId(fileIds.value(documentFiles.value(oldId))));
        if (!added->save(true, true)) {
            study.removeDocument(added);
            delete added;
            continue;
        }
        added->associateTags();
    }

    if (!study.save(true, true)) {
        qDebug() << "Unable to save study with loaded documents";
        return -1;
    }
    study.associateProtocols();
    if (replacedStudyId >= 0) {
        StudyEntity replaced;
        replaced.setId(replacedStudyId);
        if (!replaced.remove()) {
            qDebug() << "fail2";
            return -1;
        }
    }
    if (!unit.commit()) {
        qDebug() << "Unable to store the imported study";
        return -1;
    }
    qDebug() << "Study imported from" << source.absolutePath();
    return study.id();
}
