/*
 * Reads and edits the tables that link tags and media files to documents and protocols to studies,
 * together with the document previews and the list of last imported studies. Each constructor sets
 * the base query of its list; the other methods run their own statements and do not go through
 * that list. Reads pass through list() with a small function that turns a row into an item, while
 * edits pass through runStatement() with bound values and a label naming the method. The one
 * delayed step is associateProtocolsOnceStored(), which may wait for a study to get its id.
 */
#include "archive/filters/linkfilters.h"

#include "archive/filters/filterstatements.h"
#include "archive/ovt_storage.h"
#include "archive/ovtmodel.h"

#include <QSqlQuery>
#include <QVariantMap>

using filterstatements::list;
using archive::runStatement;

namespace {

// Expects the id in column 0 and the name in column 1. The sign of the id alone marks a system
// tag: -3 gives system true, 5 gives false.
QVariant tagItem(const QSqlQuery& query)
{
    const int id = query.value(0).toInt();
    return QVariantMap{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), query.value(1).toString()},
                       {QStringLiteral("system"), id < 0}};
}

// The id stays a text here, unlike in tagItem(), so a protocol with id 7 is handed out as "7".
QVariant protocolItem(const QSqlQuery& query)
{
    return QVariantMap{{QStringLiteral("id"), query.value(0).toString()},
                       {QStringLiteral("name"), query.value(1).toString()}};
}

// Joins columns 0 and 1 with a hyphen: 12 and "scan" give "12-scan". The text may hold hyphens of
// its own, so only the first one after the id separates the two parts.
QVariant idAndText(const QSqlQuery& query)
{
    // The explicit QString makes a plain string of the concatenation before it becomes a QVariant,
    // which also holds where Qt's string builder is switched on.
    return QString(query.value(0).toString() + u'-' + query.value(1).toString());
}

const QStringList& nameAndDescription()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The tag and protocol searches share it.
    static const QStringList columns{QStringLiteral("name"), QStringLiteral("description")};
    return columns;
}

} // namespace

TagsQueryFilter::TagsQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(QStringLiteral("SELECT * FROM tags"));
    clear();
}

QVariant TagsQueryFilter::getAssociatedTags(QString document_id) const
{
    // The inner join leaves out a link whose tag row does not exist, while countTagsForDocument()
    // counts the link rows alone. The two agree only as long as each link has its tag.
    return list(QStringLiteral("TagsQueryFilter::getAssociatedTags()"),
                QStringLiteral("SELECT tags.id, tags.name FROM documents_tags JOIN tags ON (documents_tags.tag_id = "
                               "tags.id) WHERE documents_tags.document_id = :id "),
                {{QStringLiteral(":id"), document_id}}, tagItem);
}

QVariant TagsQueryFilter::getDocumentTypeTags(QString documentType) const
{
    // Here the tags come from the document type, not from links of a single document. The "system"
    // entry is still worked out from the sign of the id.
    return list(QStringLiteral("TagsQueryFilter::getDocumentTypeTags()"),
                QStringLiteral("SELECT tags.id, tags.name FROM systemtags_doctypes JOIN tags ON "
                               "(systemtags_doctypes.systag_id = tags.id) WHERE systemtags_doctypes.doctype = :doc_type "),
                {{QStringLiteral(":doc_type"), documentType}}, tagItem);
}

bool TagsQueryFilter::associateTagToDocument(QString tagId, QString documentId) const
{
    return runStatement(QStringLiteral("TagsQueryFilter::associateTagToDocument()"),
                        QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (:tag_id, "
                                       ":document_id)"),
                        {{QStringLiteral(":tag_id"), tagId}, {QStringLiteral(":document_id"), documentId}});
}

void TagsQueryFilter::removeDocumentTagAssociation(QString documentId, QString tagId) const
{
    // Deleting a pair that is not linked matches no row and is no error. The result of the
    // statement is not passed on to the caller.
    runStatement(QStringLiteral("TagsQueryFilter::removeDocumentTagAssociation()"),
                 QStringLiteral("DELETE FROM documents_tags WHERE (tag_id = :tag_id AND document_id = :document_id)"),
                 {{QStringLiteral(":tag_id"), tagId}, {QStringLiteral(":document_id"), documentId}});
}

void TagsQueryFilter::removeAssociatedTags(QString documentId) const
{
    // Only the link rows go; the tags themselves stay in their table.
    runStatement(QStringLiteral("TagsQueryFilter::removeAssociatedTags()"),
                 QStringLiteral("DELETE FROM documents_tags WHERE (document_id = :document_id)"),
                 {{QStringLiteral(":document_id"), documentId}});
}

int TagsQueryFilter::countTagsForDocument(QString documentId) const
{
    // COUNT(*) gives one row even when nothing matches, so a document without tags yields 0.
    return archive::firstInteger(QStringLiteral("TagsQueryFilter::countTagsForDocument()"),
                                 QStringLiteral("SELECT COUNT(*) FROM documents_tags WHERE document_id = :document_id"),
                                 {{QStringLiteral(":document_id"), documentId}});
}

QString TagsQueryFilter::getCustomCondition(const QString& placeholder) const
{
    // With the placeholder :p this gives "(name LIKE :p OR description LIKE :p)"; the brackets
    // keep the OR together when the text is joined to other conditions.
    return filterstatements::searchExpression(nameAndDescription(), placeholder);
}

ProtocolsQueryFilter::ProtocolsQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(QStringLiteral("SELECT * FROM protocols"));
    clear();
}

QVariant ProtocolsQueryFilter::getAssociatedProtocols(QString id) const
{
    return list(QStringLiteral("ProtocolsQueryFilter::getAssociatedProtocols()"),
                QStringLiteral("SELECT protocols.id, protocols.name FROM studies_protocols JOIN protocols ON "
                               "(studies_protocols.protocol_id = protocols.id) WHERE studies_protocols.study_id = :id "),
                {{QStringLiteral(":id"), id}}, protocolItem);
}

QVariant ProtocolsQueryFilter::getProtocols() const
{
    // There is no ORDER BY, so callers must not count on an order of the protocols.
    return list(QStringLiteral("ProtocolsQueryFilter::getProtocols()"),
                QStringLiteral("SELECT protocols.id, protocols.name FROM protocols"), {}, protocolItem);
}

bool ProtocolsQueryFilter::associateProtocolToStudy(QString protocolId, QString studyId) const
{
    return runStatement(QStringLiteral("ProtocolsQueryFilter::associateProtocolToStudy()"),
                        QStringLiteral("INSERT INTO studies_protocols (protocol_id, study_id) VALUES (:protocol_id, "
                                       ":study_id)"),
                        {{QStringLiteral(":protocol_id"), protocolId}, {QStringLiteral(":study_id"), studyId}});
}

void ProtocolsQueryFilter::associateProtocolsOnceStored(OVTModel* study, const QStringList& protocolIds)
{
    // Without a study or protocols there is nothing to wait for, so no guard is created.
    if (!study || protocolIds.isEmpty())
        return;
    // The ids are captured by value because the lambda may run long after this call has returned.
    // A pair that cannot be linked does not stop the ones after it, and its failure is not
    // reported to the caller.
    auto link = [this, protocolIds](int studyId) {
        for (const QString& protocolId : protocolIds)
            associateProtocolToStudy(protocolId, QString::number(studyId));
    };
    // An id above zero means the study is stored, so its links can be made without waiting.
    if (study->id() > 0) {
        link(study->id());
        return;
    }
    // The guard carries the wait: the links are made once, and a study dropped before it was stored
    // takes the wait with it.
    auto* guard = new QObject(this);
    // The guard is the context of the connection and a child of this filter: when the filter is
    // destroyed, the guard and the connection go too, so the captured this is not used afterwards.
    connect(study, &OVTModel::idChanged, guard, [study, guard, link]() {
        // A change to an id that is still zero or below leaves the connection in place, and the
        // wait goes on.
        if (study->id() <= 0)
            return;
        // Removes both connections from the study to the guard, including the one to destroyed. It
        // comes before the linking because the guard lives on until the event loop deletes it, and
        // another idChanged in that time would otherwise insert the pairs again.
        QObject::disconnect(study, nullptr, guard, nullptr);
        // Deletion is deferred because this lambda is still running on a connection that belongs
        // to the guard.
        guard->deleteLater();
        link(study->id());
    });
    // Captures the guard alone: when destroyed is emitted, the OVTModel part of the study is
    // already gone and its id can no longer be read.
    connect(study, &QObject::destroyed, guard, [guard]() { guard->deleteLater(); });
}

void ProtocolsQueryFilter::removeStudyProtocolAssociation(QString studyId, QString protocolId) const
{
    runStatement(QStringLiteral("ProtocolsQueryFilter::removeStudyProtocolAssociation()"),
                 QStringLiteral("DELETE FROM studies_protocols WHERE (protocol_id = :protocol_id AND study_id = "
                                ":study_id)"),
                 {{QStringLiteral(":protocol_id"), protocolId}, {QStringLiteral(":study_id"), studyId}});
}

int ProtocolsQueryFilter::countProtocolsForStudy(QString studyId) const
{
    // Counts link rows without joining protocols, so it does not depend on the protocol rows being
    // there.
    return archive::firstInteger(QStringLiteral("ProtocolsQueryFilter::countProtocolsForStudy()"),
                                 QStringLiteral("SELECT COUNT(*) FROM studies_protocols WHERE study_id = :study_id"),
                                 {{QStringLiteral(":study_id"), studyId}});
}

QString ProtocolsQueryFilter::getCustomCondition(const QString& placeholder) const
{
    return filterstatements::searchExpression(nameAndDescription(), placeholder);
}

FilesQueryFilter::FilesQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(QStringLiteral("SELECT * FROM files"));
    clear();
}

bool FilesQueryFilter::createDocumentFileAssociation(int documentId, int fileId)
{
    // A plain INSERT: a pair that the table refuses as a duplicate makes the statement fail and
    // gives false. Use keepDocumentFileAssociation() where the link may exist already.
    return runStatement(QStringLiteral("FilesQueryFilter::createDocumentFileAssociation()"),
                        QStringLiteral("INSERT INTO documents_files ( document_id,  file_id) VALUES (:document_id, "
                                       ":file_id)"),
                        {{QStringLiteral(":document_id"), documentId}, {QStringLiteral(":file_id"), fileId}});
}

bool FilesQueryFilter::keepDocumentFileAssociation(int documentId, int fileId)
{
    // OR IGNORE skips a row that would break a uniqueness rule and still succeeds, so true means
    // that the statement ran, not that a row was added.
    return runStatement(QStringLiteral("FilesQueryFilter::keepDocumentFileAssociation()"),
                        QStringLiteral("INSERT OR IGNORE INTO documents_files (document_id, file_id) VALUES "
                                       "(:document_id, :file_id)"),
                        {{QStringLiteral(":document_id"), documentId}, {QStringLiteral(":file_id"), fileId}});
}

void FilesQueryFilter::removeDocumentFileAssociation(int documentId, int fileId) const
{
    // Removes the link only; the document and the media file keep their rows.
    runStatement(QStringLiteral("FilesQueryFilter::removeDocumentFileAssociation()"),
                 QStringLiteral("DELETE FROM documents_files WHERE (file_id = :file_id AND document_id = "
                                ":document_id)"),
                 {{QStringLiteral(":file_id"), fileId}, {QStringLiteral(":document_id"), documentId}});
}

int FilesQueryFilter::countFilesForDocument(int documentId) const
{
    return archive::firstInteger(QStringLiteral("FilesQueryFilter::countFilesForDocument()"),
                                 QStringLiteral("SELECT COUNT(*) FROM documents_files WHERE "
                                                "document_id = :document_id"),
                                 {{QStringLiteral(":document_id"), documentId}});
}

QVariant FilesQueryFilter::getAssociatedFiles(int documentId) const
{
    // Each item is made of the file's id and its name_prefix. A file with id 12 and prefix "scan"
    // is listed as "12-scan".
    return list(QStringLiteral("FilesQueryFilter::getAssociatedFiles()"),
                QStringLiteral("SELECT files.id, files.name_prefix FROM documents_files JOIN files ON "
                               "(documents_files.file_id = files.id) WHERE documents_files.document_id = :document_id"),
                {{QStringLiteral(":document_id"), documentId}}, idAndText);
}

QVariant FilesQueryFilter::getAssociatedDocuments(int fileId) const
{
    // The same link table read from the other side, giving the document's id and its type.
    return list(QStringLiteral("FilesQueryFilter::getAssociatedDocuments()"),
                QStringLiteral("SELECT documents.id, documents.document_type FROM documents_files JOIN documents ON "
                               "(documents_files.document_id = documents.id) WHERE documents_files.file_id = :file_id"),
                {{QStringLiteral(":file_id"), fileId}}, idAndText);
}

DocumentsPreviewsQueryFilter::DocumentsPreviewsQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(QStringLiteral("SELECT * FROM documents_previews"));
    clear();
}

QString DocumentsPreviewsQueryFilter::getPreview(int document_id) const
{
    QSqlQuery query(*storage::db());
    if (!runStatement(query, QStringLiteral("DocumentsPreviewsQueryFilter::getPreview()"),
                      QStringLiteral("SELECT documents_previews.preview FROM documents_previews WHERE "
                                     "documents_previews.document_id = :id "),
                      {{QStringLiteral(":id"), document_id}}))
        return QString();
    // The statement ran but found no row. This is kept apart from the failure above, and a caller
    // that needs the difference has to test isNull(), as isEmpty() is true for both.
    if (!query.next())
        return QLatin1String("");
    return query.value(0).toString();
}

bool DocumentsPreviewsQueryFilter::addPreview(int document_id, QString preview)
{
    return runStatement(QStringLiteral("DocumentsPreviewsQueryFilter::addPreview()"),
                        QStringLiteral("INSERT INTO documents_previews (document_id, preview) VALUES (:document_id, "
                                       ":preview)"),
                        {{QStringLiteral(":document_id"), document_id}, {QStringLiteral(":preview"), preview}});
}

bool DocumentsPreviewsQueryFilter::updatePreview(int document_id, QString preview)
{
    // An UPDATE that matches no row still succeeds, so true does not show that the document had a
    // preview. setPreview() also covers a document without one.
    return runStatement(QStringLiteral("DocumentsPreviewsQueryFilter::updatePreview()"),
                        QStringLiteral("UPDATE documents_previews SET preview = :preview WHERE document_id = "
                                       ":document_id"),
                        {{QStringLiteral(":preview"), preview}, {QStringLiteral(":document_id"), document_id}});
}

bool DocumentsPreviewsQueryFilter::setPreview(int document_id, QString preview)
{
    // OR REPLACE works through the uniqueness of document_id: the old row is deleted and a new one
    // inserted, so a column not named here would fall back to its default.
    return runStatement(QStringLiteral("DocumentsPreviewsQueryFilter::setPreview()"),
                        QStringLiteral("INSERT OR REPLACE INTO documents_previews (document_id, preview) VALUES "
                                       "(:document_id, :preview)"),
                        {{QStringLiteral(":document_id"), document_id}, {QStringLiteral(":preview"), preview}});
}

bool DocumentsPreviewsQueryFilter::removePreview(int document_id)
{
    // Removing a preview that does not exist matches no row and still counts as success.
    return runStatement(QStringLiteral("DocumentsPreviewsQueryFilter::removePreview()"),
                        QStringLiteral("DELETE FROM documents_previews WHERE (document_id = :document_id)"),
                        {{QStringLiteral(":document_id"), document_id}});
}

LastImportQueryFilter::LastImportQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(QStringLiteral("SELECT study_id FROM lastimport"));
    clear();
}

QString LastImportQueryFilter::getImport() const
{
    QStringList ids;
    // list() returns its rows wrapped in a QVariant, hence the toList(). A failed statement gives
    // no rows, so the caller gets the same empty text as when no import is recorded.
    const QVariantList rows = list(QStringLiteral("LastImportQueryFilter::getImport()"),
                                   QStringLiteral("SELECT study_id FROM lastimport"), {},
                                   [](const QSqlQuery& query) { return query.value(0); })
                                  .toList();
    for (const QVariant& id : rows)
        ids.append(id.toString());
    // Study ids 4, 9 and 15 become "4, 9, 15".
    return ids.join(QLatin1String(", "));
}

bool LastImportQueryFilter::addStudy(int study_id)
{
    // The statement is a plain INSERT, so how a repeated id is treated is decided by the
    // definition of the table. Ids add up over calls until clearImport() is run.
    return runStatement(QStringLiteral("LastImportQueryFilter::addStudy()"),
                        QStringLiteral("INSERT INTO lastimport (study_id) VALUES (:study_id)"),
                        {{QStringLiteral(":study_id"), study_id}});
}

bool LastImportQueryFilter::clearImport()
{
    // Without a WHERE clause the whole table is emptied. Run it before the first addStudy() of a
    // new import, or the ids of the previous one stay listed beside the new ones.
    return runStatement(QStringLiteral("LastImportQueryFilter::clearImport()"),
                        QStringLiteral("DELETE FROM lastimport"));
}
