#pragma once

#include "archive/ovtmodel.h"
#include "study/jobguard.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class StudyEntity;
class StudyFile;
class Tag;
class User;

// Base of every analysis document: its row in "documents", its place in its study, the document data
// file (one object record, named by the row id, in the study storage folder), the HTML preview, the
// links to media files and tags. A save writes all of these as one unit; the data file is written
// beside the old one and takes its place only once the rows are committed.
//
// A document whose content did not load (a failed load, or only its row made by the study's loader)
// is never saved: its data file would be overwritten with empty content. `loaded` tells the views.
class OVT_COMMON_EXPORT StudyDocument : public OVTModel
{
    Q_OBJECT
    Q_INTERFACES(OVTModel)
    Q_MOC_INCLUDE("study/studyentity.h")
    Q_MOC_INCLUDE("study/studyfile.h")
    Q_MOC_INCLUDE("archive/user.h")
    Q_PROPERTY(int study_id READ study_id CONSTANT FINAL)
    Q_PROPERTY(int creator_id READ creator_id WRITE setCreatorId NOTIFY creatorIdChanged FINAL)
    Q_PROPERTY(int last_modifier_id READ last_modifier_id WRITE setLastModifierId NOTIFY lastModifierIdChanged FINAL)
    Q_PROPERTY(StudyEntity* study READ study CONSTANT STORED false)
    Q_PROPERTY(QVariant picture READ picture WRITE setPicture RESET resetPicture NOTIFY pictureChanged)
    Q_PROPERTY(QVariantList files READ files NOTIFY filesChanged STORED false)
    Q_PROPERTY(User* creator READ creator NOTIFY creatorChanged STORED false)
    Q_PROPERTY(User* lastModifier READ lastModifier NOTIFY lastModifierChanged STORED false)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged STORED false)

public:
    StudyDocument(QObject* parent, int id, int study_id, int creator_id, int last_modifier_id, QVariant picture,
                  QDateTime creation_date, QDateTime modification_date, bool selected);
    ~StudyDocument() override;

    int study_id() const { return m_studyId; }
    int creator_id() const { return m_creatorId; }
    void setCreatorId(int id);
    int last_modifier_id() const { return m_lastModifierId; }
    void setLastModifierId(int id);
    QVariant picture() const { return m_picture; }
    void setPicture(QVariant picture);
    void resetPicture();
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // Whether the content is in memory: a new document, or one whose last load or save succeeded.
    bool isLoaded() const;

    StudyEntity* study();
    void setStudy(StudyEntity* study);
    User* creator();
    User* lastModifier();
    QVariantList files() const;

    Q_INVOKABLE void loadStudyDocumentAsync(int id);
    Q_INVOKABLE void saveStudyDocumentAsync(bool preserveDates = false);
    // Pool jobs that use this document take a use when they start; whoever deletes the document
    // waits for them first (its study does).
    JobGuard::Use jobUse() { return m_jobs.take(); }
    void waitForJobs() const { m_jobs.waitIdle(); }
    // The row and then the data file (the object stream); `loaded` tells whether both read.
    Q_INVOKABLE bool load(int id) override;
    Q_INVOKABLE bool save(bool preserveDates = false) override;
    // One unit: the row (and a new study's), the preview, file links and the data file. False, with
    // the archive and the data file as they were, when any step fails or the content never loaded;
    // `keepModifier` keeps the last modifier instead of the operator logged in.
    virtual bool save(bool preserveDates, bool keepModifier);
    // Stores `picture` as the picture of the stored document and changes nothing else of it: the stored
    // content is read anew through `factory` (the document's plug-in), given the picture and saved, so
    // that edits of this object not saved yet stay unsaved. This object takes the picture too. False,
    // with the archive as it was, for a document never stored, a picture that is no image or empty, a
    // content that does not read or a refused save.
    Q_INVOKABLE bool savePicture(QObject* factory, const QVariant& picture);
    // The document type stored in the row ("documents.document_type") and the name the views show.
    Q_INVOKABLE virtual QString getDocumentType() const = 0;
    Q_INVOKABLE virtual QString getDocumentFriendlyType() const = 0;
    // Writes the document's exchange output for the program outside; true when there is none to write.
    Q_INVOKABLE virtual bool exportToUI();
    // The HTML text that the document list shows for the document.
    Q_INVOKABLE virtual QString getPreview();
    Q_INVOKABLE QString getTags();
    Q_INVOKABLE QString getProtocols();
    Q_INVOKABLE StudyFile* getFile(int iFile = 0) const;
    Q_INVOKABLE void addFile(StudyFile* file);
    Q_INVOKABLE bool removeFile(StudyFile* file);
    Q_INVOKABLE QString filePath(QString filename);
    Q_INVOKABLE QUrl fileUrl(QString fname);
    Q_INVOKABLE QUrl fileUrl();

    // Delimited-text exports and the PDF report (studydocument_export.cpp, studydocument_report.cpp).
    Q_INVOKABLE bool exportReport(QUrl fileUrl);
    // The same report printed while the event loop runs: exportReportComplete() follows once the
    // printer ends, and the window is not held meanwhile.
    Q_INVOKABLE bool exportReportAsync(QUrl fileUrl);
    // The results file (header lines, the document's results line) or the data file (the same with
    // the per-frame data after it) at the local `fileUrl`, with the CSV separator of the locale or a
    // tab; false, and no file, for a document without study or patient or a file that cannot be written.
    Q_INVOKABLE virtual bool exportDataCsv(const QUrl& fileUrl);
    Q_INVOKABLE virtual bool exportDataTsv(const QUrl& fileUrl);
    Q_INVOKABLE virtual bool exportResultsCsv(const QUrl& file);
    Q_INVOKABLE virtual bool exportResultsTsv(const QUrl& file);
    // The document's results line for a merged file; empty for a document without study or patient.
    Q_INVOKABLE virtual QString exportGetMergeResultsCsv();
    Q_INVOKABLE virtual QString exportGetMergeResultsTsv();
    // A merged results file: the header lines, then `mergedData` (results lines of several documents).
    Q_INVOKABLE virtual bool exportMergeResultsCsv(const QUrl& fileUrl, QString mergedData);
    Q_INVOKABLE virtual bool exportMergeResultsTsv(const QUrl& fileUrl, QString mergedData);
    // The same with the separator given; the public ones above come here.
    virtual bool exportResults(const QUrl& fileUrl, char separator);
    virtual bool exportData(const QUrl& fileUrl, char separator);
    virtual bool exportMergeResults(const QUrl& fileUrl, const QString& mergedData, char separator);
    // The header fields every document shares (document, patient, study), each followed by the separator.
    virtual QString exportGetHeaderGeneral(char separator);
    // The lines after the results: the program, its version and the time of the export.
    virtual QString exportGetFooter();
    // The shared fields' values for this document; empty when the document has no study or the study
    // no patient.
    virtual QString exportGetResultsGeneral(char separator);
    // The CSV separator of the default locale: ';' where the decimal separator is a comma, ',' otherwise.
    static char csvSeparator();
    // `value` as one field: quoted (quotes doubled) when it holds the separator, a quote or a line break.
    static QString exportField(const QString& value, char separator);

    // Adds the document's own named values to `values` (nothing by default).
    virtual void getDocValues(QVariantMap& values);
    // The document's own header fields, results values and per-frame data block of the delimited
    // exports, each ending its line ("\n" alone by default).
    virtual QString exportGetHeaderDocument(char separator);
    virtual QString exportGetResultsDocument(char separator);
    virtual QString exportGetDataDocument(char separator);
    // The report's XHTML template, style sheet and pictures folder (empty by default: no report).
    virtual QString getReportTemplateLocation() const;
    virtual QString getReportStyleLocation() const;
    virtual QString getReportImgLocation() const;
    // Adds the document's report values to `values` and writes its pictures into `workDir`; false
    // fails the report (the work folder goes).
    virtual bool fillReport(QVariantMap& values, const QDir& workDir);

    QVariantList getAssociatedTags() const;
    QList<Tag*> getDocTags();
    void addTag(Tag* tag);
    void associateTags();

    // The document data file of this document.
    QString dataFilePath() const;

    QString computeIdDate() const override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    void pictureChanged();
    void exportReportComplete(bool result);
    void filesChanged();
    void notesChanged();
    void selectedChanged();
    void creatorIdChanged();
    void lastModifierIdChanged();
    void creatorChanged();
    void lastModifierChanged();
    void documentLoaded(StudyDocument* doc);
    void documentSaved(StudyDocument* doc);
    // An asynchronous save that failed; the archive and the data file are as they were.
    void documentSaveFailed(StudyDocument* doc);
    void loadedChanged();

public slots:
    void manageReportComplete(bool result);

private:
    bool startReport(const QUrl& fileUrl, bool inBackground);
    friend class StudyEntity;

    // The whole text of a results or data export; empty when the general values are missing.
    QString exportText(char separator, bool withData);

    enum class Content { New, RowOnly, Loaded, LoadFailed };

    // Made from its row by the study's loader: the content is still to be read.
    void attachStoredRow(StudyEntity* study, int studyId);
    void setContent(Content content);
    User* cachedUser(User*& cache, int id);

    int m_studyId;
    QPointer<StudyEntity> m_study;
    QList<QPointer<StudyFile>> m_files;
    QList<Tag*> m_tags;
    QVariant m_picture;
    QString m_notes;
    int m_creatorId;
    int m_lastModifierId;
    bool m_selected;
    User* m_creator = nullptr;
    User* m_lastModifier = nullptr;
    Content m_content = Content::New;
    JobGuard m_jobs;
};

// Every concrete document lists this interface (Q_INTERFACES(StudyDocument)), so that a cast by the
// identifier succeeds on any document.
#define StudyDocument_iid "org.orvanta.OVT.StudyDocument/1.0"
Q_DECLARE_INTERFACE(StudyDocument, StudyDocument_iid)
