/*
 * Keeps one study in step with its row in the studies table and with its media files, documents
 * and protocol links. Loading reads the study row first, then documents, then files, and only then
 * the links that tie the two lists together. Saving and removing run inside a
 * storage::TransactionScope; work on disk and on in-memory state is queued to follow the commit,
 * and rollback handlers put ids back. m_lock guards the lists, and code that needs both opens the
 * transaction before taking it. Documents dropped from the list are remembered by id in
 * m_removedDocuments until a save deletes their rows.
 */
#include "study/studyentity.h"

#include "archive/authenticationmanager.h"
#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "archive/protocol.h"
#include "archive/statementrunner.h"
#include "archive/storagejournal.h"
#include "archive/transactionscope.h"
#include "archive/user.h"
#include "plugin/documentfactory.h"
#include "services/assign.h"
#include "study/studydocument.h"
#include "study/studyfile.h"
#include "study/studyrecords.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace {

// Dates of the archive are UTC whatever their text says.
QDateTime utcColumn(const QSqlQuery& query, int column)
{
    // Only the date and time fields are kept and relabelled as UTC, with no conversion: a stored
    // 10:00 with offset +02:00 comes back as 10:00 UTC, not 08:00. An invalid value is returned
    // unchanged.
    const QDateTime value = query.value(column).toDateTime();
    return value.isValid() ? QDateTime(value.date(), value.time(), Qt::UTC) : value;
}

} // namespace

// The id starts at -1, which marks a study without a row.
StudyEntity::StudyEntity(QObject* parent) : OVTModel(parent, -1)
{
    // reset() deletes the related records, so those pointers must already be null or valid when it
    // runs here.
    reset();
}

StudyEntity::~StudyEntity()
{
    // Waits for running jobs and deletes documents and files while the members still exist. Left
    // to QObject, the children would go only after the members of this class were destroyed.
    reset();
}

void StudyEntity::setPluginUUID(const QString& uuid)
{
    // The signal goes out only when assign() returns true; the other setters built on it follow
    // the same pattern.
    if (ovt::assign(m_pluginUuid, uuid))
        emit pluginUUIDChanged();
}

void StudyEntity::setStudyType(const QString& type)
{
    if (ovt::assign(m_studyType, type))
        emit studyTypeChanged();
}

void StudyEntity::setPatientId(int id)
{
    if (ovt::assign(m_patientId, id))
        emit patientIdChanged();
}

void StudyEntity::setCreatorId(int id)
{
    if (ovt::assign(m_creatorId, id))
        emit creatorIdChanged();
}

void StudyEntity::setLastModifierId(int id)
{
    if (ovt::assign(m_lastModifierId, id))
        emit lastModifierIdChanged();
}

void StudyEntity::setInstituteId(int id)
{
    if (ovt::assign(m_instituteId, id))
        emit instituteIdChanged();
}

void StudyEntity::setNotes(const QString& notes)
{
    if (ovt::assign(m_notes, notes))
        emit notesChanged();
}

void StudyEntity::setMeasurements(int measurements)
{
    // Held in memory only: none of the statements for the studies table names this value, and no
    // signal reports a change.
    m_measurements = measurements;
}

// Loads a related record on first use and keeps it in the given member. The lock covers both the
// test and the load, so two threads asking at once share one object. A null result is not
// remembered as such, so the next call tries the load again.
template <typename T>
T* StudyEntity::related(T*& cache, int id)
{
    QMutexLocker locker(&m_lock);
    if (!cache)
        cache = studyrecords::loadChild<T>(this, id);
    return cache;
}

Patient* StudyEntity::patient()
{
    return related(m_patient, m_patientId);
}

User* StudyEntity::creator()
{
    return related(m_creator, m_creatorId);
}

User* StudyEntity::lastModifier()
{
    return related(m_lastModifier, m_lastModifierId);
}

Institute* StudyEntity::institute()
{
    return related(m_institute, m_instituteId);
}

// Fills the related records with blank objects owned by the study. patient(), creator(),
// lastModifier() and institute() then return these as they are, without loading anything by id.
void StudyEntity::allocate()
{
    QMutexLocker locker(&m_lock);
    m_patient = new Patient(this);
    m_creator = new User(this);
    m_lastModifier = new User(this);
    m_institute = new Institute(this);
}

// Blocks until the study's own jobs and then those of its documents are done. Call it without
// m_lock held, because a job that needs the lock could otherwise never finish.
void StudyEntity::waitForJobs() const
{
    m_jobs.waitIdle();
    // Goes through the child objects rather than m_documents, since a document taken out by
    // removeDocument() is still a child and may still have a job running.
    const QList<StudyDocument*> documents = findChildren<StudyDocument*>(Qt::FindDirectChildrenOnly);
    for (const StudyDocument* document : documents)
        document->waitForJobs();
}

// Brings the object back to an unlinked state and deletes what it holds in memory; the archive's
// rows are not touched.
void StudyEntity::reset()
{
    // Before the lock: a document's job may save this study.
    waitForJobs();
    QMutexLocker locker(&m_lock);
    m_pluginUuid.clear();
    m_studyType.clear();
    m_patientId = -1;
    m_creatorId = -1;
    m_lastModifierId = -1;
    m_instituteId = -1;
    delete m_patient;
    delete m_creator;
    delete m_lastModifier;
    delete m_institute;
    m_patient = nullptr;
    m_creator = nullptr;
    m_lastModifier = nullptr;
    m_institute = nullptr;
    // deleteLater() leaves these objects alive until the event loop gets to them, unlike the
    // direct deletes around it.
    for (Protocol* protocol : std::as_const(m_protocols))
        protocol->deleteLater();
    m_protocols.clear();
    // The member list is emptied before the objects are destroyed, so code that runs during their
    // destruction finds no half-deleted entry in it. A document already destroyed elsewhere reads
    // as null through its QPointer, and deleting null does nothing.
    const QList<QPointer<StudyDocument>> documents = std::exchange(m_documents, {});
    for (const QPointer<StudyDocument>& document : documents)
        delete document.data();
    const QList<QPointer<StudyFile>> files = std::exchange(m_files, {});
    for (const QPointer<StudyFile>& file : files)
        delete file.data();
    // Pending deletions are forgotten, not carried out: the rows of those documents stay in the
    // archive.
    m_removedDocuments.clear();
}

QVariantList StudyEntity::files() const
{
    QMutexLocker locker(&m_lock);
    QVariantList list;
    // An entry whose object was destroyed elsewhere yields a null pointer in the result, so
    // positions match m_files. fileList() leaves such entries out.
    for (const QPointer<StudyFile>& file : m_files)
        list << QVariant::fromValue(file.data());
    return list;
}

QVariantList StudyEntity::documents() const
{
    QMutexLocker locker(&m_lock);
    QVariantList list;
    for (const QPointer<StudyDocument>& document : m_documents)
        list << QVariant::fromValue(document.data());
    return list;
}

// Returns a snapshot of the live files, so callers can loop over it while m_files changes. The
// lock is released on return and does not protect the objects themselves.
QList<StudyFile*> StudyEntity::fileList() const
{
    QMutexLocker locker(&m_lock);
    QList<StudyFile*> list;
    for (const QPointer<StudyFile>& file : m_files) {
        if (file)
            list << file.data();
    }
    return list;
}

QList<StudyDocument*> StudyEntity::documentList() const
{
    QMutexLocker locker(&m_lock);
    QList<StudyDocument*> list;
    for (const QPointer<StudyDocument>& document : m_documents) {
        if (document)
            list << document.data();
    }
    return list;
}

bool StudyEntity::hasFiles() const
{
    QMutexLocker locker(&m_lock);
    return !m_files.isEmpty();
}

bool StudyEntity::save(bool preserveDates)
{
    // Goes through the overload below with keepModifier false, so the logged operator is recorded
    // as the last modifier.
    return save(preserveDates, false);
}

// The row, the media file rows and the deletion of the documents dropped from the study form one
// unit: a failing step leaves the archive as it was. Data files of deleted documents go only once
// the unit is committed.
bool StudyEntity::save(bool preserveDates, bool keepModifier)
{
    if (!isAllowed(Access::Write))
        return false;
    // The unit first, then the study's lock: a pool unit that needs this study holds the archive
    // already, so the other order would keep both waiting.
    storage::TransactionScope unit;
    if (!unit.isOpen())
        return false;
    QMutexLocker locker(&m_lock);
    // Compared after the base save to tell an insert from an update: going from -1 to 42 is an
    // insert, 42 staying 42 is an update.
    const int oldId = id();
    if (!keepModifier)
        m_lastModifierId = studyrecords::loggedOperatorId();
    // The study row comes first because file rows and the study folder need its id.
    if (!OVTModel::save(preserveDates))
        return false;

    // The handlers registered below may run after this method has returned, so they hold a guarded
    // pointer and do nothing once the study is destroyed.
    QPointer<StudyEntity> self(this);
    if (id() != oldId) {
        // The id of a rolled-back insert names no row; the next save inserts again.
        storage::TransactionScope::onRollback([self, oldId] {
            if (self)
                self->setId(oldId);
        });
        moveAsideStudyDir(id());
        // The empty folder of a row that was never committed goes with it.
        const QString made = storage::storageDir().filePath(QString::number(id()));
        // rmdir() removes only an empty directory, so a folder that holds anything survives the
        // rollback.
        storage::TransactionScope::onRollback([made] { QDir().rmdir(made); });
        // Files created before the first save carry the old id. They must get the new one before
        // the loop below writes their rows. fileList() takes m_lock again on the same thread, so
        // the mutex has to be a recursive one.
        for (StudyFile* file : fileList())
            file->setStudyID(id());
    }
    for (StudyFile* file : fileList()) {
        const int fileId = file->id();
        if (!file->save(preserveDates)) {
            qDebug() << "StudyEntity::save: media file" << file->computePath() << "not saved";
            return false;
        }
        // This file was just inserted. If the unit rolls back, its new id names no row, so it
        // returns to -1 and the next save inserts it again.
        if (fileId == -1) {
            QPointer<StudyFile> saved(file);
            storage::TransactionScope::onRollback([saved] {
                if (saved)
                    saved->setId(-1);
            });
        }
    }
    const QDir folder = getStudyDir(id());
    if (!folder.exists()) {
        qDebug().noquote() << QStringLiteral("StudyEntity::save: unable to create the study folder ")
                                  + folder.absolutePath();
        return false;
    }

    // A copy, because the lock is released before the commit. If 7 is being deleted now and
    // document 9 is removed meanwhile, the handler subtracts {7} from {7, 9} and 9 stays pending
    // for the next save.
    const QSet<int> removed = m_removedDocuments;
    QList<int> deleted;
    if (!deleteRemovedDocuments(deleted))
        return false;
    // Only ids whose document row was really deleted lose their data file. An id that matched no
    // document of this study leaves the disk alone.
    for (int documentId : std::as_const(deleted)) {
        if (!storage::StorageJournal::removeAfterCommit(folder.filePath(QString::number(documentId))))
            return false;
    }
    // The pending ids are dropped only after the commit. After a rollback they are still there, so
    // the next save tries the same deletions again.
    storage::TransactionScope::afterCommit([self, removed] {
        if (self) {
            QMutexLocker selfLocker(&self->m_lock);
            self->m_removedDocuments.subtract(removed);
        }
    });
    // The work after the commit writes to the archive: no lock may be held while it waits.
    locker.unlock();
    return unit.commit();
}

// Deletes the rows of each pending document and appends to the list the ids whose document row
// went. Must run inside the caller's transaction and with m_lock held, as it loops over
// m_removedDocuments directly. Returns false at the first failing statement, leaving the rollback
// to the caller.
bool StudyEntity::deleteRemovedDocuments(QList<int>& deleted)
{
    const QString where = QStringLiteral("StudyEntity::save");
    const QString ofThisStudy = QStringLiteral(" WHERE document_id = :id AND document_id IN "
                                               "(SELECT id FROM documents WHERE study_id = :study_id)");
    for (int documentId : std::as_const(m_removedDocuments)) {
        const QList<QPair<QString, QVariant>> bindings = {{QStringLiteral(":id"), documentId},
                                                          {QStringLiteral(":study_id"), id()}};
        // Dependent rows go before the document row: their condition looks the document up in
        // documents, so once that row is gone they would match nothing. Table names come from this
        // fixed list because a placeholder can stand for a value but not for a table.
        for (const char* table : {"documents_tags", "documents_previews", "documents_files"}) {
            if (!archive::runStatement(where, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)) + ofThisStudy,
                                       bindings))
                return false;
        }
        QSqlQuery query(*storage::db());
        if (!archive::runStatement(query, where,
                                   QStringLiteral("DELETE FROM documents WHERE id = :id AND study_id = :study_id"),
                                   bindings))
            return false;
        // Zero rows means the id has no row in this study, which is not an error.
        if (query.numRowsAffected() > 0)
            deleted << documentId;
    }
    return true;
}

// Deletes the study's dependent rows, its own row and, after the commit, its folder and document
// objects. An unsaved study is refused.
bool StudyEntity::remove()
{
    if (!isAllowed(Access::Write) || id() < 0)
        return false;
    storage::TransactionScope unit;
    if (!unit.isOpen())
        return false;
    QMutexLocker locker(&m_lock);
    const int oldId = id();
    const QList<QPair<QString, QVariant>> bindings = {{QStringLiteral(":study_id"), oldId}};
    const QString documentsOfStudy = QStringLiteral("(SELECT id FROM documents WHERE study_id = :study_id)");
    // The order matters: the first statements find their rows through documents and files, so
    // those two tables are emptied of this study only afterwards. The study row itself goes last,
    // through the base class.
    const QList<QPair<QString, QString>> statements = {
        {QStringLiteral("StudyEntity::deleteAssociationWithTag"),
         QStringLiteral("DELETE FROM documents_tags WHERE document_id IN ") + documentsOfStudy},
        {QStringLiteral("StudyEntity::remove"),
         QStringLiteral("DELETE FROM documents_previews WHERE document_id IN ") + documentsOfStudy},
        {QStringLiteral("StudyEntity::remove"),
         QStringLiteral("DELETE FROM documents_files WHERE document_id IN ") + documentsOfStudy
             + QStringLiteral(" OR file_id IN (SELECT id FROM files WHERE study_id = :study_id)")},
        {QStringLiteral("StudyEntity::remove"), QStringLiteral("DELETE from documents WHERE study_id = :study_id")},
        {QStringLiteral("StudyEntity::removeStudyFile"),
         QStringLiteral("DELETE from files WHERE study_id = :study_id")},
        {QStringLiteral("StudyEntity::deleteAssociationWithProtocol"),
         QStringLiteral("DELETE from studies_protocols WHERE study_id = :study_id")},
        {QStringLiteral("StudyEntity::remove"), QStringLiteral("DELETE from lastimport WHERE study_id = :study_id")},
    };
    for (const auto& statement : statements) {
        if (!archive::runStatement(statement.first, statement.second, bindings))
            return false;
    }
    if (!OVTModel::remove())
        return false;
    // If the unit rolls back, the row exists again, so the object must get its id back to keep
    // pointing at it.
    QPointer<StudyEntity> self(this);
    storage::TransactionScope::onRollback([self, oldId] {
        if (self)
            self->setId(oldId);
    });
    // Built from the id noted at the start, so it does not depend on what the base class has done
    // to id() by now.
    const QString folder = storage::storageDir().filePath(QString::number(oldId));
    if (!storage::StorageJournal::removeFolderAfterCommit(folder))
        return false;
    storage::TransactionScope::afterCommit([self, folder] {
        if (QFileInfo::exists(folder))
            qDebug() << "Unable to remove all storage files for the study!";
        if (!self)
            return;
        // The list is taken under the lock, but waiting and deleting happen outside it: a
        // document's job may save this study and would need the same lock to finish.
        QList<QPointer<StudyDocument>> documents;
        {
            QMutexLocker selfLocker(&self->m_lock);
            documents = std::exchange(self->m_documents, {});
            self->m_removedDocuments.clear();
        }
        for (const QPointer<StudyDocument>& document : documents) {
            if (document)
                document->waitForJobs();
            delete document.data();
        }
        emit self->documentsChanged();
        emit self->filesChanged();
    });
    locker.unlock();
    return unit.commit();
}

// Loads the study and then its documents, files and links, stopping at the first step that fails.
// The object must be a DocumentFactory; this is checked first, so a wrong one leaves the study
// unchanged. A failure in a later step can leave the study partly loaded.
bool StudyEntity::loadWithFactory(QObject* object, int id)
{
    auto* factory = qobject_cast<DocumentFactory*>(object);
    if (!factory) {
        qDebug() << "StudyEntity::loadWithFactory: no document factory given for study" << id;
        return false;
    }
    // The row, documents and files it replaces may still be in a job's hands.
    waitForJobs();
    if (!OVTModel::load(id))
        return false;
    QMutexLocker locker(&m_lock);
    // The order is fixed: links are resolved against the documents and files just loaded.
    return loadDocumentRows(object) && loadFileRows() && loadDocumentFileLinks();
}

// Replaces the document list with one object per stored row, its class chosen by the factory from
// document_type. The caller has already checked the factory and holds m_lock.
bool StudyEntity::loadDocumentRows(QObject* object)
{
    auto* factory = qobject_cast<DocumentFactory*>(object);
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("StudyEntity::loadWithFactory - retrieving documents"),
                               QStringLiteral("SELECT id, id_ovt, creation_date, modification_date, document_type FROM "
                                              "documents WHERE study_id = :study_id"),
                               {{QStringLiteral(":study_id"), this->id()}}))
        return false;
    const QList<QPointer<StudyDocument>> previous = std::exchange(m_documents, {});
    for (const QPointer<StudyDocument>& document : previous) {
        // A document since given to another parent is no longer the study's to delete; it only
        // leaves the list.
        if (document && document->parent() == this)
            delete document.data();
    }
    // What the archive holds now is the study's document list: nothing is waiting to be deleted.
    m_removedDocuments.clear();
    while (query.next()) {
        const int documentId = query.value(0).toInt();
        const QString type = query.value(4).toString();
        StudyDocument* document = factory->createPluginStudyDocument(type);
        if (!document) {
            // Left out of the list, so no save of this study ever deletes it.
            qDebug() << "StudyEntity::loadWithFactory: no document class for type" << type << "of document"
                     << documentId;
            continue;
        }
        document->setParent(this);
        {
            // Id and dates are being read, not edited, so listeners are not told about them one by
            // one; documentsChanged() reports the finished list.
            const QSignalBlocker blocker(document);
            document->setId(documentId);
            document->setIdOvt(query.value(1).toString());
            document->set_creation_date(utcColumn(query, 2));
            document->set_modification_date(utcColumn(query, 3));
        }
        document->attachStoredRow(this, this->id());
        m_documents << document;
    }
    emit documentsChanged();
    return true;
}

// Replaces the file list with one object per row. The query runs before the old objects are
// deleted, so a failed statement leaves the current list in place.
bool StudyEntity::loadFileRows()
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(
            query, QStringLiteral("StudyEntity::loadWithFactory - retrieving files"),
            QStringLiteral("SELECT id, id_ovt, creation_date, modification_date, name_prefix, ext, "
                           "cal_line_start_point, cal_line_end_point, cal_line_length, cal_line_value, "
                           "doppler_enabled, doppler_x_start_point, doppler_x_end_point, doppler_x_length, "
                           "doppler_x_value, doppler_y_start_point, doppler_y_end_point, doppler_y_length, "
                           "doppler_y_value, doppler_roi_pos, doppler_roi_size, doppler_sensitivity, "
                           "doppler_zero_line FROM files WHERE study_id = :study_id"),
            {{QStringLiteral(":study_id"), id()}}))
        return false;
    const QList<QPointer<StudyFile>> previous = std::exchange(m_files, {});
    for (const QPointer<StudyFile>& file : previous)
        delete file.data();
    while (query.next()) {
        auto* file = new StudyFile();
        file->setParent(this);
        {
            const QSignalBlocker blocker(file);
            file->setId(query.value(0).toInt());
            file->setIdOvt(query.value(1).toString());
            file->set_creation_date(utcColumn(query, 2));
            file->set_modification_date(utcColumn(query, 3));
        }
        // Columns 0 to 3 are read above, and the rest start at index 4 with name_prefix. The
        // SELECT order and this offset must change together.
        file->readStoredColumns(query, 4);
        file->m_studyId = id();
        file->m_study = this;
        m_files << file;
    }
    emit filesChanged();
    return true;
}

// Fills each document's file list from documents_files. It stores pointers to the study's own
// StudyFile objects, so document and study share them.
bool StudyEntity::loadDocumentFileLinks()
{
    for (const QPointer<StudyDocument>& document : std::as_const(m_documents)) {
        if (!document)
            continue;
        document->m_files.clear();
        QSqlQuery query(*storage::db());
        if (!archive::runStatement(
                query, QStringLiteral("StudyEntity::loadWithFactory - retrieving document/files associations"),
                QStringLiteral("SELECT file_id FROM documents_files WHERE document_id = :document_id"),
                {{QStringLiteral(":document_id"), document->id()}}))
            return false;
        while (query.next()) {
            // A link to a file that is not in this study's list is skipped.
            if (StudyFile* file = getFileFromId(query.value(0).toInt()))
                document->m_files << file;
        }
    }
    return true;
}

// Replaces the whole file list with a single new file. Pointers to the earlier files are invalid
// afterwards.
StudyFile* StudyEntity::setFirstFile(QString filename)
{
    // Done before taking the lock, since a running job may still use the files about to be
    // deleted.
    waitForJobs();
    {
        QMutexLocker locker(&m_lock);
        const QList<QPointer<StudyFile>> previous = std::exchange(m_files, {});
        for (const QPointer<StudyFile>& file : previous)
            delete file.data();
    }
    return addStudyFile(filename);
}

// Makes a file tied to this study but does not list it; addStudyFile() does that. For an unsaved
// study the file carries -1 until the first save hands it the real id.
StudyFile* StudyEntity::createStudyFile(QString filename)
{
    auto* file = new StudyFile(this, filename);
    file->setStudy(this);
    file->setStudyID(id());
    return file;
}

StudyFile* StudyEntity::addStudyFile(QString filename)
{
    StudyFile* file = createStudyFile(filename);
    {
        QMutexLocker locker(&m_lock);
        m_files << file;
    }
    // Emitted after the lock is released, so directly connected slots do not run while this method
    // holds it.
    emit filesChanged();
    return file;
}

// Deletes the file's row, its media file and its list entry, but not the object itself. True means
// it was listed and no media file remains; a media file that was already absent counts as gone.
// When the file name is refused or the disk removal fails, the entry still leaves the list and the
// result is false.
bool StudyEntity::removeStudyFile(StudyFile* file)
{
    qDebug() << "StudyEntity::removeStudyFile()";
    if (!file)
        return false;
    const QString path = filePath(file->computePath());
    archive::runStatement(QStringLiteral("StudyEntity::removeStudyFile"),
                          QStringLiteral("DELETE from files WHERE id = :file_id"),
                          {{QStringLiteral(":file_id"), file->id()}});
    bool mediaGone = !path.isEmpty();
    if (mediaGone && QFile::exists(path) && !QFile::remove(path)) {
        qDebug().noquote() << QStringLiteral("Unable to remove ") + path + QStringLiteral(" from filesystem");
        mediaGone = false;
    }
    bool listed = false;
    {
        QMutexLocker locker(&m_lock);
        for (qsizetype i = 0; i < m_files.size(); ++i) {
            if (m_files.at(i) == file) {
                m_files.removeAt(i);
                listed = true;
                break;
            }
        }
    }
    if (listed)
        emit filesChanged();
    return listed && mediaGone;
}

// Returns the first match. Unsaved files share the id -1, so looking up -1 gives the first unsaved
// one, not a particular file.
StudyFile* StudyEntity::getFileFromId(int id)
{
    for (StudyFile* file : fileList()) {
        if (file->id() == id)
            return file;
    }
    return nullptr;
}

StudyDocument* StudyEntity::getDocumentFromId(int doc_id)
{
    for (StudyDocument* document : documentList()) {
        if (document->id() == doc_id)
            return document;
    }
    return nullptr;
}

// Puts a document in the list and makes the study its parent. Null and a document already listed
// are ignored, without a signal.
void StudyEntity::addDocument(StudyDocument* document)
{
    if (!document)
        return;
    {
        QMutexLocker locker(&m_lock);
        if (m_documents.contains(document))
            return;
        document->setParent(this);
        document->setStudy(this);
        m_documents << document;
        // Putting back a document that was removed but not yet saved cancels its deletion: after
        // removing and re-adding document 12, the next save keeps its row.
        m_removedDocuments.remove(document->id());
    }
    emit documentsChanged();
}

// Takes the document off the list and notes its id, so that the next save() deletes its rows and
// data file. The object is not destroyed and stays a child of the study. Returns false for null or
// an unlisted document.
bool StudyEntity::removeDocument(StudyDocument* document)
{
    if (!document)
        return false;
    {
        QMutexLocker locker(&m_lock);
        const qsizetype index = m_documents.indexOf(document);
        if (index < 0)
            return false;
        m_documents.removeAt(index);
        // A document with id -1 has no row, so there is nothing to delete later.
        if (document->id() != -1)
            m_removedDocuments.insert(document->id());
    }
    emit documentsChanged();
    return true;
}

QList<Protocol*> StudyEntity::getProtocols()
{
    QMutexLocker locker(&m_lock);
    // Clears the pointers only; objects from an earlier call are not deleted here. Protocols given
    // to addProtocol() but not yet written by associateProtocols() drop off the list too, as it is
    // rebuilt from the archive.
    m_protocols.clear();
    // A failed statement (logged) leaves the list empty.
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("StudyEntity::getProtocols"),
                               QStringLiteral("SELECT protocols.id FROM studies_protocols JOIN protocols ON "
                                              "(studies_protocols.protocol_id = protocols.id) WHERE "
                                              "studies_protocols.study_id = :id "),
                               {{QStringLiteral(":id"), id()}}))
        return {};
    while (query.next()) {
        const int protocolId = query.value(0).toInt();
        if (protocolId == -1)
            continue;
        auto* protocol = new Protocol(this);
        if (protocol->load(protocolId))
            m_protocols << protocol;
    }
    return m_protocols;
}

// Changes memory only; the link reaches the archive through associateProtocols().
void StudyEntity::addProtocol(Protocol* protocol)
{
    if (!protocol)
        return;
    QMutexLocker locker(&m_lock);
    protocol->setParent(this);
    m_protocols << protocol;
}

void StudyEntity::associateProtocols()
{
    // Written without the study's lock held: a statement may wait for another thread's unit.
    QList<Protocol*> protocols;
    {
        QMutexLocker locker(&m_lock);
        protocols = m_protocols;
    }
    // The study must have been saved before this, since id() is written as study_id. The protocol
    // side uses the result of Protocol::search(), not the object's own id.
    for (Protocol* protocol : std::as_const(protocols)) {
        archive::runStatement(
            QStringLiteral("StudyEntity::associateProtocolToStudy"),
            QStringLiteral("INSERT INTO studies_protocols (protocol_id, study_id) VALUES (:protocol_id, "
                           ":study_id)"),
            {{QStringLiteral(":protocol_id"), Protocol::search(protocol)}, {QStringLiteral(":study_id"), id()}});
    }
}

QDir StudyEntity::getStorageDir() const
{
    return getStudyDir(id());
}

// Accepts a single name that stays inside the folder it is joined to. "scan.png" and "a..b" pass;
// "../5/scan.png" fails on the slash, and ".." needs its own test because it contains none. A null
// character is refused because system calls would end the path there.
bool StudyEntity::isPlainFileName(const QString& filename)
{
    return !filename.isEmpty() && filename != QLatin1String(".") && filename != QLatin1String("..")
           && !filename.contains(u'/') && !filename.contains(u'\\') && !filename.contains(QChar(0));
}

QString StudyEntity::filePath(QString filename) const
{
    if (!isPlainFileName(filename)) {
        qDebug() << "StudyEntity::filePath: refused file name outside the study folder:" << filename;
        return QString();
    }
    // absoluteFilePath() returns an absolute argument unchanged, so without the check above a full
    // path would bypass the study folder. The file need not exist.
    return getStorageDir().absoluteFilePath(filename);
}

// Looks the file up among the loaded ones; an unknown id gives an empty string.
QString StudyEntity::filePath(int fileId)
{
    StudyFile* file = getFileFromId(fileId);
    return file ? filePath(file->computePath()) : QString();
}

// Gives an empty URL for an unsaved study, for one without files and for a refused file name.
QUrl StudyEntity::fileUrl(QString fname) const
{
    if (id() == -1 || !hasFiles())
        return QUrl();
    const QString path = filePath(fname);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QUrl StudyEntity::getStudyDirPath() const
{
    if (id() == -1 || !hasFiles())
        return QUrl::fromLocalFile(QString());
    return QUrl::fromLocalFile(getStorageDir().absolutePath());
}

QString StudyEntity::computeIdDate() const
{
    return QLatin1String("S") + getIdDateNumericPart();
}

QString StudyEntity::getTable() const
{
    return QStringLiteral("studies");
}

QString StudyEntity::getInsertQuery() const
{
    return QStringLiteral("INSERT INTO studies (id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
                          "last_modifier_id, creation_date, modification_date, notes) VALUES (:id_ovt, :plugin_uuid, "
                          ":study_type, :patient_id, :institute_id, :creator_id, :last_modifier_id, :creation_date, "
                          ":modification_date, :notes)");
}

// id_ovt is written by the insert but left out here, so an update never changes it.
QString StudyEntity::getUpdateQuery() const
{
    return QStringLiteral("UPDATE studies SET plugin_uuid = :plugin_uuid, study_type = :study_type, patient_id = "
                          ":patient_id, institute_id = :institute_id, creator_id = :creator_id, last_modifier_id = "
                          ":last_modifier_id, creation_date = :creation_date, modification_date = :modification_date, "
                          "notes = :notes WHERE id = :id");
}

// fillObjectValues() reads these columns by position, so the order here and the indexes there must
// change together.
QString StudyEntity::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, plugin_uuid, study_type, patient_id, "
                          "institute_id, creator_id, last_modifier_id, notes FROM studies WHERE id = :id");
}

QString StudyEntity::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM studies WHERE id = :id");
}

// Binds only the study's own columns. The placeholders :id, :id_ovt and the two dates are not set
// here, so the caller has to bind them.
void StudyEntity::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":plugin_uuid"), m_pluginUuid);
    query.bindValue(QStringLiteral(":study_type"), m_studyType);
    query.bindValue(QStringLiteral(":patient_id"), studyrecords::idOrNull(m_patientId));
    query.bindValue(QStringLiteral(":institute_id"), studyrecords::idOrNull(m_instituteId));
    query.bindValue(QStringLiteral(":creator_id"), studyrecords::idOrNull(m_creatorId));
    query.bindValue(QStringLiteral(":last_modifier_id"), studyrecords::idOrNull(m_lastModifierId));
    query.bindValue(QStringLiteral(":notes"), m_notes);
}

// Takes columns 3 to 9 of getSelectQuery(); the first three, id_ovt and the dates, are not read
// here.
void StudyEntity::fillObjectValues(QSqlQuery& query)
{
    m_pluginUuid = query.value(3).toString();
    m_studyType = query.value(4).toString();
    m_patientId = query.value(5).toInt();
    m_instituteId = query.value(6).toInt();
    m_creatorId = query.value(7).toInt();
    m_lastModifierId = query.value(8).toInt();
    m_notes = query.value(9).toString();
    // Signals follow only after the whole row is copied, so a slot reading several properties
    // never sees a mix of old and new values. The file and document lists have not changed yet at
    // this point; loadWithFactory() emits those two signals again once it has replaced them.
    emit pluginUUIDChanged();
    emit studyTypeChanged();
    emit filesChanged();
    emit patientIdChanged();
    emit creatorIdChanged();
    emit lastModifierIdChanged();
    emit instituteIdChanged();
    emit documentsChanged();
    emit notesChanged();
}
