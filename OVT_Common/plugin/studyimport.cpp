#include "plugin/studyimport.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/protocol.h"
#include "archive/scriptvalueunwrapper.h"
#include "archive/storagejournal.h"
#include "archive/storedproperties.h"
#include "archive/tag.h"
#include "archive/transactionscope.h"
#include "archive/user.h"
#include "plugin/exportfolder.h"
#include "plugin/ovtplugininterface.h"
#include "services/regularfile.h"
#include "study/studydocument.h"
#include "study/studyfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMetaProperty>
#include <QRandomGenerator>
#include <QUuid>

#include <memory>

using namespace exportfolder;

namespace {

// Why the folder must not be imported: an entry the import would read that is a symbolic link or
// no regular file (a pipe, a device), which could take in a file from outside the folder or hang the
// reader, or a record larger than any real one (the study record, a media file's record in "files",
// a document's record in "documents"; the media files are copied, not read). Empty when it may be
// read. Sub-folders the import does not read are left alone.
QString importRefusal(const QString& folder)
{
    struct Level
    {
        QDir dir;
        qint64 recordLimit; // of every file at this level; -1: only the study record is read here
    };
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QList<Level> levels{{QDir(folder), -1}};
    for (const QString& sub : {filesFolderName, documentsFolderName}) {
        const QFileInfo info(QDir(folder).filePath(sub));
        if (info.isSymLink())
            return info.filePath() + QStringLiteral(" is a symbolic link");
        if (info.isDir())
            levels.append({QDir(info.filePath()),
                           sub == filesFolderName ? ovt::sizelimit::record : ovt::sizelimit::documentRecord});
    }
    for (const Level& level : std::as_const(levels)) {
        const QFileInfoList entries = level.dir.entryInfoList(all);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink())
                return entry.filePath() + QStringLiteral(" is a symbolic link");
            if (!entry.isFile() && !entry.isDir())
                return entry.filePath() + QStringLiteral(" is not a regular file");
            qint64 limit = level.recordLimit;
            if (limit < 0 && entry.fileName() == studyRecordName)
                limit = ovt::sizelimit::record;
            if (entry.isFile() && limit >= 0 && !ovt::withinSizeLimit(entry.filePath(), entry.size(), limit))
                return entry.filePath() + QStringLiteral(" is larger than a record can be");
        }
    }
    return QString();
}

// Reads the study record's head (the study's own record) from `folder`; its version, or -1.
int readStudyHead(const QString& folder, StudyEntity& study, QDataStream& stream, QFile& file)
{
    const QString refusal = importRefusal(folder);
    if (!refusal.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Import refused: ") + refusal;
        return -1;
    }
    file.setFileName(QDir(folder).filePath(studyRecordName));
    if (!ovt::openRegularFile(file, ovt::sizelimit::record)) {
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

// Matched in the archive or stored inactive; a name already taken by another operator gets a number.
int importOperator(User& user)
{
    user.setActive(false);
    if (user.import())
        return user.id();
    user.setUsername(user.username() + QString::number(QRandomGenerator::global()->bounded(100, 9000)));
    return user.import() ? user.id() : -1;
}

// The blank record an export writes for an operator the study or document did not name: none here
// either (-1, stored as NULL).
int importOperatorOrNone(User& user)
{
    return user.username().isEmpty() ? -1 : importOperator(user);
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

// The document class of a version 1 study, by the study type it was stored with.
quint32 legacyDocumentClass(const StudyEntity& study)
{
    const QString type = study.legacyValues.value(QStringLiteral("study_type_v3")).toString();
    return type == QLatin1String("Carotid") ? 0x1502BA35 : type == QLatin1String("FMD") ? 0x5DDE6BC4 : 0xD013A737;
}

} // namespace

StudyImport::StudyImport(const OVTPluginInterface& plugin) : m_plugin(plugin) {}

bool StudyImport::readHead(const QString& folder, StudyEntity& study)
{
    QFile file;
    QDataStream stream;
    return readStudyHead(folder, study, stream, file) > 0;
}

// The study record of `folder` read whole, the archive untouched.
bool StudyImport::readStudyRecord(const QString& folder)
{
    m_source = QDir(folder);
    m_version = readStudyHead(m_source.path(), m_study, m_stream, m_recordFile);
    if (m_version < 1) {
        qDebug() << "Unable to read the study record of" << m_source.absolutePath();
        return false;
    }
    // A new study, with related records of its own to read into.
    m_study.setId(-1);
    m_study.allocate();
    const bool related = m_version == 1   ? readRelatedVersion1()
                         : m_version == 2 ? readRelatedVersion2()
                                          : readRelatedVersion3();
    // Records of earlier builds end at the table: their contents stay empty.
    if (related && m_version >= 2)
        readContents(m_stream, m_contents);
    m_recordFile.close();
    return related;
}

QString StudyImport::incompleteness(const QString& folder)
{
    if (!readStudyRecord(folder))
        return QString();
    const QString missing = missingPart();
    if (missing.isEmpty())
        return QString();
    return QCoreApplication::translate("StudyImport", "This study export is not complete, so it was not imported: %1.")
        .arg(missing);
}

int StudyImport::run(const QString& folder, int replacedStudyId)
{
    if (!readStudyRecord(folder))
        return -1;
    // A cut folder (an export killed half way, a copy that ran out of room) would come in as a study
    // without some of its documents or with a cut video, as if it were whole.
    const QString missing = missingPart();
    if (!missing.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Import refused: the folder is not complete: ") + missing;
        return -1;
    }
    qDebug() << "Importing study from" << m_source.absolutePath();
    m_study.setIdOvt(OVTModel::getAvailableID(QStringLiteral("studies"), m_study.idOvt()));

    // One unit: a failure anywhere below rolls every row back and the storage folder goes with it.
    storage::TransactionScope unit;
    if (!unit.isOpen())
        return -1;
    if (!storeStudy() || !copyMedia() || !importDocuments() || !finish(replacedStudyId))
        return -1;
    if (!unit.commit()) {
        qDebug() << "Unable to store the imported study";
        return -1;
    }
    qDebug() << "Study imported from" << m_source.absolutePath();
    return m_study.id();
}

// What the study record names that the folder does not hold, as the operator is told it; empty when
// the folder is whole. Version 1 folders name nothing of theirs.
QString StudyImport::missingPart() const
{
    if (m_version < 2)
        return QString();
    const auto tr = [](const char* text) { return QCoreApplication::translate("StudyImport", text); };
    const auto isFile = [](const QString& path) { return QFileInfo(path).isFile(); };
    const QDir files(m_source.filePath(filesFolderName));
    const QDir documents(m_source.filePath(documentsFolderName));
    // Every export makes both folders, empty or not.
    for (const QString& name : {filesFolderName, documentsFolderName}) {
        if (!QFileInfo(m_source.filePath(name)).isDir())
            return tr("the folder \"%1\" is missing").arg(name);
    }
    QList<qint32> documentIds = m_documentFiles.keys();
    QList<qint32> fileIds = m_documentFiles.values();
    documentIds += m_contents.documents;
    for (const Contents::Media& media : m_contents.media)
        fileIds << media.fileId;
    for (qint32 id : std::as_const(documentIds)) {
        if (!isFile(documents.filePath(QString::number(id))))
            return tr("the record of document %1 is missing").arg(id);
    }
    for (qint32 id : std::as_const(fileIds)) {
        if (!isFile(files.filePath(QString::number(id))))
            return tr("the record of media file %1 is missing").arg(id);
    }
    for (const Contents::Media& media : m_contents.media) {
        if (!StudyEntity::isPlainFileName(media.name))
            return tr("it names a media file outside the folder");
        const QFileInfo file(m_source.filePath(media.name));
        if (!file.isFile())
            return tr("the media file \"%1\" is missing").arg(media.name);
        if (file.size() != media.size)
            return tr("the media file \"%1\" holds %2 of its %3 bytes").arg(media.name).arg(file.size()).arg(media.size);
    }
    return QString();
}

// Version 1: one operator stands for the creator and the last modifier.
bool StudyImport::readRelatedVersion1()
{
    User operatorRecord;
    if (!readRecord(m_stream, m_study.patient()) || !readRecord(m_stream, &operatorRecord)
        || !readRecord(m_stream, m_study.institute())) {
        qDebug() << "Unable to read the study export record";
        return false;
    }
    copyPerson(operatorRecord, m_study.creator());
    copyPerson(operatorRecord, m_study.lastModifier());
    return true;
}

bool StudyImport::readRelatedVersion2()
{
    return readPeople() && readDocumentFiles();
}

bool StudyImport::readRelatedVersion3()
{
    return readPeople() && readProtocols() && readDocumentFiles();
}

bool StudyImport::readPeople()
{
    if (readRecord(m_stream, m_study.patient()) && readRecord(m_stream, m_study.creator())
        && readRecord(m_stream, m_study.lastModifier()) && readRecord(m_stream, m_study.institute()))
        return true;
    qDebug() << "Unable to read the study export record";
    return false;
}

bool StudyImport::readProtocols()
{
    qint32 count = 0;
    m_stream >> count;
    if (m_stream.status() != QDataStream::Ok || count < 0)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        auto* protocol = new Protocol(&m_study);
        if (!readRecord(m_stream, protocol)) {
            qDebug() << "Unable to import a protocol of the study";
            return false;
        }
        m_protocols << protocol;
    }
    return true;
}

bool StudyImport::readDocumentFiles()
{
    m_stream >> m_documentFiles;
    if (m_stream.status() == QDataStream::Ok)
        return true;
    qDebug() << "Unable to read the document-to-file table";
    return false;
}

bool StudyImport::storeStudy()
{
    // By value: a folder may spell the plug-in's UUID in other letter case or without braces.
    const QUuid ownUuid = m_plugin.getPluginUUID();
    if (ownUuid.isNull() || QUuid::fromString(m_study.plugin_uuid()) != ownUuid) {
        qDebug() << "Plugin uuid mismatch" << m_study.plugin_uuid() << "vs" << ownUuid.toString(QUuid::WithBraces);
        return false;
    }
    m_study.setPluginUUID(ownUuid.toString(QUuid::WithBraces));
    for (Protocol* protocol : std::as_const(m_protocols)) {
        if (!protocol->import()) {
            qDebug() << "Unable to import a protocol of the study";
            return false;
        }
        m_study.addProtocol(protocol);
    }
    // Operators unknown here come in inactive, whoever imports: an inactive operator cannot log in.
    // Study operators get the same second chance as the documents' ones: a user name taken here by
    // someone else must not fail the whole import.
    User& creator = *m_study.creator();
    User& lastModifier = *m_study.lastModifier();
    Institute& institute = *m_study.institute();
    if (!m_study.patient()->import() || (!creator.username().isEmpty() && importOperator(creator) < 0)
        || (!lastModifier.username().isEmpty() && importOperator(lastModifier) < 0)
        || (!institute.name().isEmpty() && !institute.import())) {
        qDebug() << "Unable to import the patient, operators or institute of the study";
        return false;
    }
    m_study.setPatientId(m_study.patient()->id());
    m_study.setCreatorId(m_study.creator()->id());
    m_study.setLastModifierId(m_study.lastModifier()->id());
    m_study.setInstituteId(m_study.institute()->id());
    // A version 1 folder holds no file records: the study names its one media file.
    if (m_version == 1)
        m_study.setFirstFile(m_study.legacyValues.value(QStringLiteral("file")).toString());
    if (!m_study.save(true, true)) {
        qDebug() << "Unable to save the imported study";
        return false;
    }
    const QString storagePath = m_study.getStorageDir().absolutePath();
    storage::TransactionScope::onRollback([storagePath] { QDir(storagePath).removeRecursively(); });
    return true;
}

// The media file records of version 2 and later; a record that does not read or save is passed over.
bool StudyImport::importFileRecords()
{
    const QFileInfoList entries =
        QDir(m_source.filePath(filesFolderName)).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        qDebug() << "Importing file from" << entry.filePath();
        QFile recordOfFile(entry.filePath());
        QByteArray record;
        if (!ovt::readWholeFile(recordOfFile, ovt::sizelimit::record, record))
            continue;
        StudyFile* file = m_study.addStudyFile(QString());
        int oldId = -1;
        if (!readRecordAsNew(record, file, oldId)) {
            m_study.removeStudyFile(file);
            continue;
        }
        if (!StudyEntity::isPlainFileName(file->computePath())) {
            qDebug() << "Refusing a media file name that leaves the study folder:" << file->namePrefix();
            return false;
        }
        if (!file->save(true)) {
            m_study.removeStudyFile(file);
            continue;
        }
        m_fileIds.insert(oldId, file->id());
    }
    return true;
}

// The name a media file has in the export folder.
QString StudyImport::exportedMediaName(StudyFile& file) const
{
    switch (m_version) {
    case 1:
        return file.namePrefix() + u'.' + file.ext();
    case 2: {
        // Version 2 wrote the name without the separator before the file code.
        QString name = file.computePath();
        if (name.contains(u'_'))
            name.remove(name.lastIndexOf(u'_'), 1);
        return name;
    }
    default:
        return file.computePath();
    }
}

bool StudyImport::copyMedia()
{
    if (m_version >= 2 && !importFileRecords())
        return false;
    for (StudyFile* file : m_study.fileList()) {
        if (m_version == 1 && !file->save(true))
            return false;
        qDebug().noquote() << QStringLiteral("import - file: ") + file->namePrefix();
        qDebug().noquote() << QStringLiteral("file creation date: ")
                                  + file->creation_date().toLocalTime().toString(
                                      QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP"));
        const QString storedName = file->computePath();
        const QString sourceName = exportedMediaName(*file);
        const QString target = m_study.filePath(storedName);
        if (!StudyEntity::isPlainFileName(sourceName) || target.isEmpty() || QFileInfo::exists(target)) {
            qDebug() << "Refusing the media file name" << storedName;
            return false;
        }
        // Copied to a pending file that the commit puts in place: a cut import leaves no media behind.
        const QString pending = storage::StorageJournal::stage(target);
        QFile media(m_source.filePath(sourceName));
        if (pending.isEmpty() || !media.copy(pending)) {
            qDebug().noquote() << QStringLiteral("Unable to copy study file '") + storedName
                                      + QStringLiteral("'in the storage ") + QString::number(media.error());
            return false;
        }
    }
    return true;
}

bool StudyImport::importDocuments()
{
    const QFileInfoList entries =
        QDir(m_source.filePath(documentsFolderName)).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        qDebug() << "Importing document from" << entry.filePath();
        if (m_version == 1)
            importDocumentVersion1(entry);
        else if (!importDocument(entry))
            return false;
    }
    return true;
}

// A version 1 document: the object record alone, of the class its study type names, on the study's
// one media file and with the study's operators. One that does not read or save is passed over.
void StudyImport::importDocumentVersion1(const QFileInfo& entry)
{
    if (m_study.fileList().isEmpty())
        return;
    std::unique_ptr<StudyDocument> document(m_plugin.createPluginStudyDocument(legacyDocumentClass(m_study)));
    if (!document || !OVTModel::importObject(entry.filePath(), document.get())) {
        qDebug() << "unable to import document";
        return;
    }
    document->setId(-1);
    document->setIdOvt(OVTModel::getAvailableID(QStringLiteral("documents"), document->idOvt()));
    document->setCreatorId(m_study.creator_id());
    document->setLastModifierId(m_study.last_modifier_id());
    StudyDocument* added = document.release();
    m_study.addDocument(added);
    added->addFile(m_study.fileList().first());
    if (!added->save(true)) {
        m_study.removeDocument(added);
        delete added;
    }
}

// A document of version 2 and later: its record, its operators (version 3), its tags, and its media
// file by the table of the study record. False only for what fails the whole import (an unreadable
// file, a tag the archive refuses); a document that does not read or save is passed over.
bool StudyImport::importDocument(const QFileInfo& entry)
{
    QFile file(entry.filePath());
    if (!ovt::openRegularFile(file, ovt::sizelimit::documentRecord)) {
        qDebug() << "Unable to load document type";
        return false;
    }
    // Unwrapped as it is read: the record is read as far as its fields go, never held whole.
    ScriptValueUnwrapper record(file);
    QDataStream in(&record);
    quint32 magic = 0;
    const QByteArray head = record.peek(sizeof magic);
    QDataStream(head) >> magic;
    std::unique_ptr<StudyDocument> document(m_plugin.createPluginStudyDocument(magic));
    if (!document || !readRecord(in, document.get())) {
        qDebug() << "unable to import document";
        return true;
    }
    const int oldId = document->id();
    // The document keeps its code: a study moved between installations keeps its documents' codes.
    document->setId(-1);
    if (m_version >= 3) {
        User creator;
        User lastModifier;
        if (!readRecord(in, &creator) || !readRecord(in, &lastModifier)) {
            qDebug() << "unable to import document";
            return true;
        }
        document->setCreatorId(importOperatorOrNone(creator));
        document->setLastModifierId(importOperatorOrNone(lastModifier));
    }
    qint32 tagCount = 0;
    in >> tagCount;
    if (in.status() != QDataStream::Ok || tagCount < 0) {
        qDebug() << "unable to import document";
        return true;
    }
    QList<Tag*> tags;
    for (qint32 i = 0; i < tagCount; ++i) {
        auto* tag = new Tag(document.get());
        if (!readRecord(in, tag) || !tag->import()) {
            qDebug() << "Unable to import a tag of the document";
            return false;
        }
        tags << tag;
    }
    StudyDocument* added = document.release();
    m_study.addDocument(added);
    for (Tag* tag : std::as_const(tags))
        added->addTag(tag);
    if (m_documentFiles.contains(oldId) && m_fileIds.contains(m_documentFiles.value(oldId)))
        added->addFile(m_study.getFileFromId(m_fileIds.value(m_documentFiles.value(oldId))));
    if (!added->save(true, true)) {
        m_study.removeDocument(added);
        delete added;
        return true;
    }
    added->associateTags();
    return true;
}

bool StudyImport::finish(int replacedStudyId)
{
    if (!m_study.save(true, true)) {
        qDebug() << "Unable to save study with loaded documents";
        return false;
    }
    m_study.associateProtocols();
    if (replacedStudyId >= 0) {
        StudyEntity replaced;
        replaced.setId(replacedStudyId);
        if (!replaced.remove()) {
            qDebug() << "Unable to remove the study the import replaces";
            return false;
        }
    }
    return true;
}
