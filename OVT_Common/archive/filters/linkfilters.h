#pragma once

#include "archive/ovtquerymodel.h"
#include "ovt_common_global.h"

class OVTModel;

#include <QString>
#include <QStringList>
#include <QVariant>

// The tag list, with the tags of a document (items "id" int, "name", "system").
class OVT_COMMON_EXPORT TagsQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit TagsQueryFilter(QObject* parent = nullptr);

    Q_INVOKABLE QVariant getAssociatedTags(QString document_id) const;
    Q_INVOKABLE QVariant getDocumentTypeTags(QString documentType) const;
    // False for a pair already linked.
    Q_INVOKABLE bool associateTagToDocument(QString tagId, QString documentId) const;
    Q_INVOKABLE void removeDocumentTagAssociation(QString documentId, QString tagId) const;
    Q_INVOKABLE void removeAssociatedTags(QString documentId) const;
    Q_INVOKABLE int countTagsForDocument(QString documentId) const;

protected:
    QString getCustomCondition(const QString& placeholder) const override;
};

// The protocol list, with the protocols of a study (items "id" text, "name").
class OVT_COMMON_EXPORT ProtocolsQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit ProtocolsQueryFilter(QObject* parent = nullptr);

    Q_INVOKABLE QVariant getAssociatedProtocols(QString id) const;
    Q_INVOKABLE QVariant getProtocols() const;
    // False for a pair already linked.
    Q_INVOKABLE bool associateProtocolToStudy(QString protocolId, QString studyId) const;
    // Links the protocols to the study as soon as it has its archive id: at once for a stored study,
    // else when it is first stored (a live study is stored only when its recording begins).
    Q_INVOKABLE void associateProtocolsOnceStored(OVTModel* study, const QStringList& protocolIds);
    Q_INVOKABLE void removeStudyProtocolAssociation(QString studyId, QString protocolId) const;
    Q_INVOKABLE int countProtocolsForStudy(QString studyId) const;

protected:
    QString getCustomCondition(const QString& placeholder) const override;
};

// The media-file list, with the links between documents and their media files.
class OVT_COMMON_EXPORT FilesQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit FilesQueryFilter(QObject* parent = nullptr);

    static bool createDocumentFileAssociation(int documentId, int fileId);
    // The association made unless it is there already.
    static bool keepDocumentFileAssociation(int documentId, int fileId);
    Q_INVOKABLE void removeDocumentFileAssociation(int documentId, int fileId) const;
    Q_INVOKABLE int countFilesForDocument(int documentId) const;
    // "id-name" texts of the media files of a document.
    Q_INVOKABLE QVariant getAssociatedFiles(int documentId) const;
    // "id-document type" texts of the documents that use a media file.
    Q_INVOKABLE QVariant getAssociatedDocuments(int fileId) const;
};

// The HTML previews of documents.
class OVT_COMMON_EXPORT DocumentsPreviewsQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit DocumentsPreviewsQueryFilter(QObject* parent = nullptr);

    // Empty when the document has none; null when the statement fails.
    Q_INVOKABLE QString getPreview(int document_id) const;
    // False when the document has a preview already. Also reached from QML, where a table stores the
    // preview it computed for a document without one.
    Q_INVOKABLE static bool addPreview(int document_id, QString preview);
    static bool updatePreview(int document_id, QString preview);
    // The document's one preview row, made or replaced.
    static bool setPreview(int document_id, QString preview);
    static bool removePreview(int document_id);
};

// The study ids of the last study import.
class OVT_COMMON_EXPORT LastImportQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit LastImportQueryFilter(QObject* parent = nullptr);

    // The ids joined with ", ", as the last-import condition takes them.
    Q_INVOKABLE QString getImport() const;
    // An id already listed is replaced, not doubled.
    Q_INVOKABLE static bool addStudy(int study_id);
    Q_INVOKABLE static bool clearImport();
};
