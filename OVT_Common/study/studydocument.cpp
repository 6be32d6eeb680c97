/*
 * Keeps a study document in two places: a row of the table "documents" and a data file in the
 * study's folder. load() reads the row and then the file; save() writes the row, the preview, the
 * file links and the data file as one transaction. The content state decides whether saving is
 * allowed, so a document known only by its row cannot overwrite its stored data. The asynchronous
 * variants run the same load() and save() on the global thread pool. Study and users are loaded
 * when first asked for, and the preview, export and report methods give neutral defaults.
 */
#include "study/studydocument.h"

#include "archive/authenticationmanager.h"
#include "archive/filters/linkfilters.h"
#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"
#include "archive/storagejournal.h"
#include "archive/tag.h"
#include "archive/transactionscope.h"
#include "archive/user.h"
#include "plugin/documentfactory.h"
#include "services/regularfile.h"
#include "study/studyentity.h"
#include "study/studyfile.h"
#include "study/studyrecords.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

// Compares the stored type itself, so a variant that could merely be converted to an image does
// not count.
bool holdsImage(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QImage>();
}

// Expects a list of maps: two entries with the names A and B give "A B". Anything that is no list
// gives an empty text.
QString joinedNames(const QVariant& items)
{
    QStringList names;
    const QVariantList list = items.toList();
    for (const QVariant& item : list)
        names << item.toMap().value(QStringLiteral("name")).toString();
    return names.join(u' ');
}

} // namespace

StudyDocument::StudyDocument(QObject* parent, int id, int study_id, int creator_id, int last_modifier_id,
                             QVariant picture, QDateTime creation_date, QDateTime modification_date, bool selected)
    : OVTModel(parent, id), m_studyId(study_id), m_picture(QImage()), m_creatorId(creator_id),
      m_lastModifierId(last_modifier_id), m_selected(selected)
{
    // Anything other than an image is ignored, and the empty QImage from the initializer list
    // stays.
    if (holdsImage(picture))
        m_picture = picture;
    set_creation_date(creation_date);
    set_modification_date(modification_date);
}

StudyDocument::~StudyDocument() = default;

// The operator ids, the notes and the selection flag signal every write, changed or not: views that
// edit them refresh on each write.
void StudyDocument::setCreatorId(int id)
{
    m_creatorId = id;
    emit creatorIdChanged();
}

void StudyDocument::setLastModifierId(int id)
{
    m_lastModifierId = id;
    emit lastModifierIdChanged();
}

void StudyDocument::setPicture(QVariant picture)
{
    if (!holdsImage(picture))
        return;
    // Replacing one empty image by another is no change and sends no signal; any other image does,
    // even an equal one.
    if (picture.value<QImage>().isNull() && m_picture.value<QImage>().isNull())
        return;
    m_picture = picture;
    emit pictureChanged();
}

void StudyDocument::resetPicture()
{
    // Leaves an invalid variant, not an empty QImage. value<QImage>() still gives a null image for
    // it, so the test in setPicture() works after a reset too.
    m_picture = QVariant();
}

void StudyDocument::setNotes(const QString& notes)
{
    m_notes = notes;
    emit notesChanged();
}

void StudyDocument::setSelected(bool selected)
{
    m_selected = selected;
    emit selectedChanged();
}

bool StudyDocument::isLoaded() const
{
    // A new document counts as loaded: it has no stored content that a save could overwrite.
    return m_content == Content::New || m_content == Content::Loaded;
}

void StudyDocument::setContent(Content content)
{
    // The signal follows the answer of isLoaded(), not the state: New to Loaded is silent, RowOnly
    // to Loaded is announced.
    const bool wasLoaded = isLoaded();
    m_content = content;
    if (wasLoaded != isLoaded())
        emit loadedChanged();
}

void StudyDocument::attachStoredRow(StudyEntity* study, int studyId)
{
    m_study = study;
    m_studyId = studyId;
    // The old entries belong to the row held before. RowOnly then makes save() refuse until load()
    // has read the data file.
    m_files.clear();
    setContent(Content::RowOnly);
}

StudyEntity* StudyDocument::study()
{
    // A null result is not remembered, so the next call tries to load the study again.
    if (!m_study)
        m_study = studyrecords::loadChild<StudyEntity>(this, m_studyId);
    return m_study;
}

void StudyDocument::setStudy(StudyEntity* study)
{
    // Leaves m_studyId alone; save() takes the id from this study only while m_studyId is -1.
    m_study = study;
}

// Takes the cache by reference so that creator() and lastModifier() share the code. The id matters
// only while the cache is null.
User* StudyDocument::cachedUser(User*& cache, int id)
{
    if (!cache)
        cache = studyrecords::loadChild<User>(this, id);
    return cache;
}

User* StudyDocument::creator()
{
    return cachedUser(m_creator, m_creatorId);
}

User* StudyDocument::lastModifier()
{
    return cachedUser(m_lastModifier, m_lastModifierId);
}

QVariantList StudyDocument::files() const
{
    QVariantList list;
    // A file destroyed meanwhile stays in the list as a null entry, so the positions match those
    // of getFile().
    for (const QPointer<StudyFile>& file : m_files)
        list << QVariant::fromValue(file.data());
    return list;
}

// The completion handlers run on the calling thread once the pool task has ended; the document may
// have been destroyed by then. The task holds a use of the document: its study waits for it before
// deleting the document.
void StudyDocument::loadStudyDocumentAsync(int id)
{
    QPointer<StudyDocument> self(this);
    // Has no parent, so it survives the document and can still run its handler, which then deletes
    // it.
    auto* watcher = new QFutureWatcher<bool>();
    connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [self, watcher] {
            // Sent after a failed load as well; a receiver learns the outcome from isLoaded().
            if (self)
                emit self->documentLoaded(self);
            watcher->deleteLater();
        },
        Qt::DirectConnection);
    // Set after the connection, so that even a job that ends at once is reported. The use is taken
    // while the closure is built, on the calling thread, before the pool can run the job.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [this, id, use = jobUse()]() mutable {
        const bool loaded = load(id);
        // Dropped as soon as load() is done with the document, since the closure itself may live
        // longer and would keep a waiting owner blocked.
        use.reset();
        return loaded;
    }));
}

void StudyDocument::saveStudyDocumentAsync(bool preserveDates)
{
    QPointer<StudyDocument> self(this);
    auto* watcher = new QFutureWatcher<bool>();
    connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [self, watcher] {
            if (watcher->result() && self) {
                emit self->documentSaved(self);
            } else {
                qDebug() << "Failed to save StudyDocument.";
                // A view that cleared what it saved would otherwise lose it without a word.
                if (self)
                    emit self->documentSaveFailed(self);
            }
            watcher->deleteLater();
        },
        Qt::DirectConnection);
    watcher->setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), [this, preserveDates, use = jobUse()]() mutable {
            // The false for keepModifier makes the logged operator the last modifier.
            const bool saved = save(preserveDates, false);
            use.reset();
            return saved;
        }));
}

bool StudyDocument::load(int id)
{
    // The row comes first because it holds the study id, from which dataFilePath() builds the
    // path.
    if (!OVTModel::load(id)) {
        setContent(Content::LoadFailed);
        return false;
    }
    QFile file(dataFilePath());
    if (!ovt::openRegularFile(file, ovt::sizelimit::documentRecord)) {
        qDebug().noquote() << QStringLiteral("StudyDocument::load: unable to open the data file: ")
                                  + file.errorString();
        setContent(Content::LoadFailed);
        return false;
    }
    QDataStream stream(&file);
    stream >> *this;
    // A file can be long enough to read and still hold unusable values, so both tests must pass.
    const bool ok = stream.status() == QDataStream::Ok && hasValidData();
    file.close();
    if (!ok)
        qDebug() << "StudyDocument::load: the data file of document" << this->id() << "could not be read";
    // A failed read may leave the object half filled; LoadFailed keeps save() from writing that
    // over the stored file.
    setContent(ok ? Content::Loaded : Content::LoadFailed);
    return ok;
}

bool StudyDocument::save(bool preserveDates)
{
    return save(preserveDates, false);
}

// The rights and the content state are checked before the transaction opens. From there to
// unit.commit() each failure returns with the unit uncommitted, so that row, preview, links and
// data file change together or not at all.
bool StudyDocument::save(bool preserveDates, bool keepModifier)
{
    if (!isAllowed(Access::Write))
        return false;
    if (!isLoaded()) {
        qDebug() << "StudyDocument::save: the content of document" << id() << "was not loaded; not saved";
        return false;
    }
    // The ids as they were before the save, for the rollback handler below.
    const int oldId = id();
    const int oldStudyId = m_studyId;
    storage::TransactionScope unit;
    if (!unit.isOpen())
        return false;
    // A document without a study id takes its owner's. An owner not stored yet is saved first,
    // inside this same transaction, because the row needs its id.
    if (m_studyId == -1) {
        StudyEntity* owner = m_study;
        if (!owner)
            return false;
        if (owner->id() == -1 && !owner->save(false))
            return false;
        m_studyId = owner->id();
    }
    if (!keepModifier)
        m_lastModifierId = studyrecords::loggedOperatorId();
    if (m_studyId == -1)
        return false;
    // Registered before OVTModel::save(), which can give a new document its id. If the id went
    // from -1 to 57 and the transaction is rolled back, it returns to -1, so a later save does not
    // address a row that no longer exists. The pointer is guarded because the document may be gone
    // when the handler runs.
    QPointer<StudyDocument> self(this);
    storage::TransactionScope::onRollback([self, oldId, oldStudyId] {
        if (!self)
            return;
        self->m_studyId = oldStudyId;
        if (self->id() != oldId)
            self->setId(oldId);
    });
    if (!OVTModel::save(preserveDates))
        return false;

    // A document saved again keeps its one preview row and its file links; a refused statement fails the save.
    if (!DocumentsPreviewsQueryFilter::setPreview(id(), getPreview()))
        return false;
    // Entries whose file object was destroyed are skipped.
    for (const QPointer<StudyFile>& file : std::as_const(m_files)) {
        if (file && !FilesQueryFilter::keepDocumentFileAssociation(id(), file->id()))
            return false;
    }

    // Written to a pending file that the commit makes the data file, also across a kill.
    const QString pending = storage::StorageJournal::stage(dataFilePath());
    QFile dataFile(pending);
    // An empty path counts as a failure, and NewOnly makes the open fail if a file of that name is
    // already there.
    bool written = !pending.isEmpty() && dataFile.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (written) {
        QDataStream stream(&dataFile);
        stream << *this;
        written = stream.status() == QDataStream::Ok;
        // syncAndClose() stands first in the expression so that it runs even when streaming
        // failed; the other way round the file would be left open.
        written = storage::StorageJournal::syncAndClose(dataFile) && written;
    }
    if (!written) {
        qDebug() << "Unable to save data to filesystem";
        return false;
    }
    // Runs after the journal's move: a pending file still there means the move failed.
    auto moved = std::make_shared<int>(0);
    // The handler shares ownership of the flag, so it may run after this method has returned. 0
    // means not run yet, 1 moved, -1 failed.
    storage::TransactionScope::afterCommit([pending, moved] {
        *moved = QFileInfo::exists(pending) ? -1 : 1;
        if (*moved < 0)
            qDebug().noquote() << QStringLiteral("Unable to save data to filesystem: ") + pending
                                      + QStringLiteral(" could not take the place of the data file");
    });
    if (!unit.commit())
        return false;
    // The transaction is already committed here, so a failed move is reported but no longer undoes
    // the row. A flag still at 0 is not taken as a failure.
    if (*moved < 0)
        return false;
    setContent(Content::Loaded);
    return true;
}

// Stores a new picture without the unsaved edits of this object: a second instance is loaded from
// the archive, given the picture and saved in its place.
bool StudyDocument::savePicture(QObject* factory, const QVariant& picture)
{
    auto* documents = qobject_cast<DocumentFactory*>(factory);
    if (id() <= 0 || !documents || !holdsImage(picture) || picture.value<QImage>().isNull()) {
        qDebug() << "StudyDocument::savePicture: document" << id() << "has no stored row, plug-in or picture";
        return false;
    }
    // Created through the factory by document type, so that loading and saving use the concrete
    // class and keep its data.
    std::unique_ptr<StudyDocument> stored(documents->createPluginStudyDocument(getDocumentType()));
    if (!stored || !stored->load(id())) {
        qDebug() << "StudyDocument::savePicture: the stored document" << id() << "could not be read";
        return false;
    }
    stored->setPicture(picture);
    if (!stored->save(false))
        return false;
    // Taken over only after the save succeeded, so a failure leaves the shown picture as it was.
    setPicture(picture);
    return true;
}

QString StudyDocument::dataFilePath() const
{
    // Document 57 has the file "57" in its study's folder. Both ids must be set, which is why
    // save() asks for the path only after the row is written.
    return getStudyDir(m_studyId).filePath(QString::number(id()));
}

bool StudyDocument::exportToUI()
{
    return true;
}

QString StudyDocument::getPreview()
{
    // save() stores the text of getPreview() in the document's preview row, so this warning is
    // stored as well where no other preview is given.
    return tr("<b>Warning!:</b><br>No preview data available for this document type");
}

QString StudyDocument::getTags()
{
    TagsQueryFilter filter;
    return joinedNames(filter.getAssociatedTags(QString::number(id())));
}

QString StudyDocument::getProtocols()
{
    // Protocols belong to the study, not to the document, so this call may load the study first.
    StudyEntity* owner = study();
    if (!owner)
        return QString();
    ProtocolsQueryFilter filter;
    return joinedNames(filter.getAssociatedProtocols(QString::number(owner->id())));
}

QVariantList StudyDocument::getAssociatedTags() const
{
    TagsQueryFilter filter;
    return filter.getAssociatedTags(QString::number(id())).toList();
}

QList<Tag*> StudyDocument::getDocTags()
{
    // Rebuilt from the database at each call: tags added by addTag() but not stored yet drop out
    // of the list. A refused statement gives an empty list.
    m_tags.clear();
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("StudyDocument::getDocTags"),
                               QStringLiteral("SELECT tags.id FROM documents_tags JOIN tags ON "
                                              "(documents_tags.tag_id = tags.id) "
                                              "WHERE documents_tags.document_id = :id "),
                               {{QStringLiteral(":id"), id()}}))
        return m_tags;
    while (query.next()) {
        const int tagId = query.value(0).toInt();
        if (tagId == -1)
            continue;
        auto* tag = new Tag(this);
        if (tag->load(tagId))
            m_tags << tag;
    }
    return m_tags;
}

void StudyDocument::addTag(Tag* tag)
{
    if (!tag)
        return;
    // The document becomes the tag's parent and so deletes it. The link exists only in memory
    // until associateTags() writes it.
    tag->setParent(this);
    m_tags << tag;
}

void StudyDocument::associateTags()
{
    // Writes the document's id into each link, so the document must have been saved before.
    for (Tag* tag : std::as_const(m_tags)) {
        archive::runStatement(QStringLiteral("StudyDocument::associateTagToDocument"),
                              QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (:tag_id, "
                                             ":document_id)"),
                              {{QStringLiteral(":tag_id"), Tag::search(tag)}, {QStringLiteral(":document_id"), id()}});
    }
}

StudyFile* StudyDocument::getFile(int iFile) const
{
    // Null also comes back for a valid index whose file object was destroyed.
    if (iFile < 0 || iFile >= m_files.size())
        return nullptr;
    return m_files.at(iFile);
}

void StudyDocument::addFile(StudyFile* file)
{
    // Held by a guarded pointer without taking ownership; the link reaches the database with the
    // next save().
    m_files << QPointer<StudyFile>(file);
    emit filesChanged();
}

bool StudyDocument::removeFile(StudyFile* file)
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).data() == file) {
            // Removes the first match only and returns at once, so the loop does not go on over a
            // changed list. The file object itself is not deleted.
            m_files.removeAt(i);
            emit filesChanged();
            return true;
        }
    }
    return false;
}

QString StudyDocument::filePath(QString filename)
{
    // Uses the cached study and does not load it, so the path is empty until study() or setStudy()
    // has supplied one.
    return m_study ? m_study->filePath(filename) : QString();
}

QUrl StudyDocument::fileUrl(QString fname)
{
    if (id() == -1 || m_files.isEmpty())
        return QUrl();
    const QString path = filePath(fname);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QUrl StudyDocument::fileUrl()
{
    // The last test covers a first entry whose file object was destroyed, before computePath() is
    // called on it.
    if (id() == -1 || m_files.isEmpty() || !m_files.first())
        return QUrl();
    return fileUrl(m_files.first()->computePath());
}

void StudyDocument::getDocValues(QVariantMap&) {}

// This default and the next two give a bare line end, so a type without export columns still
// yields a complete line.
QString StudyDocument::exportGetHeaderDocument(char)
{
    return QStringLiteral("\n");
}

QString StudyDocument::exportGetResultsDocument(char)
{
    return QStringLiteral("\n");
}

QString StudyDocument::exportGetDataDocument(char)
{
    return QStringLiteral("\n");
}

QString StudyDocument::getReportTemplateLocation() const
{
    return QString();
}

QString StudyDocument::getReportStyleLocation() const
{
    return QString();
}

QString StudyDocument::getReportImgLocation() const
{
    return QString();
}

bool StudyDocument::fillReport(QVariantMap&, const QDir&)
{
    // Nothing to fill in is no failure; the map stays as it is.
    return true;
}

QString StudyDocument::computeIdDate() const
{
    return QLatin1String("D") + getIdDateNumericPart();
}

QString StudyDocument::getTable() const
{
    return QStringLiteral("documents");
}

QString StudyDocument::getInsertQuery() const
{
    // bindObjectValues() does not bind :id_ovt or the two dates, so these must be bound elsewhere
    // before the statement runs.
    return QStringLiteral("INSERT INTO documents (study_id, document_type, id_ovt, creator_id, last_modifier_id, "
                          "creation_date, modification_date, notes) VALUES (:study_id, :document_type, :id_ovt, "
                          ":creator_id, :last_modifier_id, :creation_date, :modification_date, :notes)");
}

QString StudyDocument::getUpdateQuery() const
{
    // Leaves out id_ovt, so an update keeps the code written by the insert.
    return QStringLiteral("UPDATE documents SET study_id = :study_id,document_type = :document_type,creator_id = "
                          ":creator_id,last_modifier_id = :last_modifier_id,creation_date = "
                          ":creation_date,modification_date = :modification_date,notes = :notes WHERE id = :id");
}

QString StudyDocument::getSelectQuery() const
{
    // The column order is binding: fillObjectValues() reads by position, with study_id at 3,
    // creator_id at 5, last_modifier_id at 6 and notes at 7.
    return QStringLiteral("SELECT id_ovt, creation_date,modification_date,study_id,document_type,creator_id,"
                          "last_modifier_id,notes FROM documents WHERE id = :id ORDER BY modification_date");
}

QString StudyDocument::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM documents WHERE id = :id");
}

void StudyDocument::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":study_id"), m_studyId);
    query.bindValue(QStringLiteral(":document_type"), getDocumentType());
    query.bindValue(QStringLiteral(":creator_id"), studyrecords::idOrNull(m_creatorId));
    query.bindValue(QStringLiteral(":last_modifier_id"), studyrecords::idOrNull(m_lastModifierId));
    query.bindValue(QStringLiteral(":notes"), m_notes);
}

void StudyDocument::fillObjectValues(QSqlQuery& query)
{
    // A NULL operator id reads back as 0. All members are set before the first signal, so a
    // handler sees the complete row.
    m_studyId = query.value(3).toInt();
    m_creatorId = query.value(5).toInt();
    m_lastModifierId = query.value(6).toInt();
    m_notes = query.value(7).toString();
    emit creatorIdChanged();
    emit lastModifierIdChanged();
    emit notesChanged();
}
