#pragma once

#include "archive/ovtmodel.h"
#include "study/jobguard.h"

#include <QDir>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class Institute;
class Patient;
class Protocol;
class StudyDocument;
class StudyFile;
class User;

// One study of the archive: its row in "studies" with the plug-in, study type, patient, institute and
// operators, and the objects that belong to it (media files, analysis documents, protocols, related
// records loaded on demand). The study is the parent of everything it lists or caches. On disk it owns
// its storage folder, named by its row id, with the media files and one data file per document.
//
// A worker thread and the GUI thread may use one study at a time: the lists and the related-object
// caches are guarded by the study's own lock. Lock order: the archive unit first, then the study's
// lock; no archive write waits while the lock is held outside a unit.
class OVT_COMMON_EXPORT StudyEntity : public OVTModel
{
    Q_OBJECT
    Q_MOC_INCLUDE("archive/institute.h")
    Q_MOC_INCLUDE("archive/patient.h")
    Q_MOC_INCLUDE("archive/user.h")
    Q_MOC_INCLUDE("study/studydocument.h")
    Q_MOC_INCLUDE("study/studyfile.h")
    Q_PROPERTY(QString plugin_uuid READ plugin_uuid WRITE setPluginUUID NOTIFY pluginUUIDChanged FINAL)
    Q_PROPERTY(QString study_type READ study_type WRITE setStudyType NOTIFY studyTypeChanged FINAL)
    Q_PROPERTY(int patient_id READ patient_id WRITE setPatientId NOTIFY patientIdChanged FINAL)
    Q_PROPERTY(int creator_id READ creator_id WRITE setCreatorId NOTIFY creatorIdChanged FINAL)
    Q_PROPERTY(int last_modifier_id READ last_modifier_id WRITE setLastModifierId NOTIFY lastModifierIdChanged FINAL)
    Q_PROPERTY(int institute_id READ institute_id WRITE setInstituteId NOTIFY instituteIdChanged FINAL)
    Q_PROPERTY(QVariantList files READ files NOTIFY filesChanged STORED false FINAL)
    Q_PROPERTY(QVariantList documents READ documents NOTIFY documentsChanged STORED false FINAL)
    Q_PROPERTY(Patient* patient READ patient NOTIFY patientChanged STORED false)
    Q_PROPERTY(User* creator READ creator NOTIFY creatorChanged STORED false)
    Q_PROPERTY(User* lastModifier READ lastModifier NOTIFY lastModifierChanged STORED false)
    Q_PROPERTY(Institute* institute READ institute NOTIFY instituteChanged STORED false)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(int measurements READ measurements WRITE setMeasurements)

public:
    static constexpr quint32 classMagic = 0x692A1C72;

    explicit StudyEntity(QObject* parent = nullptr);
    ~StudyEntity() override;

    QVariantMap legacyValues;

    QString plugin_uuid() const { return m_pluginUuid; }
    void setPluginUUID(const QString& uuid);
    QString study_type() const { return m_studyType; }
    void setStudyType(const QString& type);
    int patient_id() const { return m_patientId; }
    void setPatientId(int id);
    int creator_id() const { return m_creatorId; }
    void setCreatorId(int id);
    int last_modifier_id() const { return m_lastModifierId; }
    void setLastModifierId(int id);
    int institute_id() const { return m_instituteId; }
    void setInstituteId(int id);
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    int measurements() const { return m_measurements; }
    void setMeasurements(int measurements);

    Patient* patient();
    User* creator();
    User* lastModifier();
    Institute* institute();
    // Empty related objects for an import to fill.
    void allocate();

    QVariantList files() const;
    QVariantList documents() const;
    // The live listed objects, in list order.
    QList<StudyFile*> fileList() const;
    QList<StudyDocument*> documentList() const;

    Q_INVOKABLE bool save(bool preserveDates) override;
    Q_INVOKABLE bool save() { return save(false); }
    virtual bool save(bool preserveDates, bool keepModifier);
    Q_INVOKABLE bool remove() override;
    // Loads the row, the documents (made by `object`, a DocumentFactory), the media files and the
    // links between them. The documents' content is not read: each document loads itself.
    Q_INVOKABLE bool loadWithFactory(QObject* object, int id);
    // Deletes the listed documents and files and the related objects; first waits for the pool jobs
    // that use the study or its documents.
    Q_INVOKABLE void reset();
    // Pool jobs that read the study (exports, merges) take a use when they start; the study waits for
    // them before it deletes what they read.
    JobGuard::Use jobUse() { return m_jobs.take(); }

    Q_INVOKABLE StudyFile* setFirstFile(QString filename);
    Q_INVOKABLE StudyFile* createStudyFile(QString filename);
    Q_INVOKABLE StudyFile* addStudyFile(QString filename);
    Q_INVOKABLE bool removeStudyFile(StudyFile* file);
    Q_INVOKABLE StudyFile* getFileFromId(int id);
    Q_INVOKABLE StudyDocument* getDocumentFromId(int doc_id);
    // Lists the document once: a document already listed (one saved again after re-analysis) stays as it is.
    Q_INVOKABLE void addDocument(StudyDocument* document);
    // Drops the document from the study; its row, links, preview and data file go at the next save.
    Q_INVOKABLE bool removeDocument(StudyDocument* document);

    QList<Protocol*> getProtocols();
    void addProtocol(Protocol* protocol);
    void associateProtocols();

    QDir getStorageDir() const;
    // The absolute path of `filename` in the storage folder; empty (logged) for a name that is not a
    // plain file name of that folder, such as one with a path separator or "..".
    Q_INVOKABLE QString filePath(QString filename) const;
    Q_INVOKABLE QString filePath(int fileId);
    Q_INVOKABLE QUrl fileUrl(QString fname) const;
    Q_INVOKABLE QUrl getStudyDirPath() const;

    quint32 getClassMagic() const override { return classMagic; }
    quint32 getClassVersion() const override { return 3; }
    QString computeIdDate() const override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

    // Whether `filename` names a file directly inside one folder (no separator, not "." or "..").
    static bool isPlainFileName(const QString& filename);

    // Study log: one line per exported study under one header line, fields separated as the
    // locale's numbers need.
    static QString exportLogGetHeader();
    Q_INVOKABLE QString exportLogGetData();
    // Stored studies of the same plug-in and study type created at the same instant as `study`.
    static QList<int> getCollidingStudies(StudyEntity* study);
    // Stores a copy of the listed document `docId`, made by the plug-in `object`, with the same media
    // files and tags.
    Q_INVOKABLE bool duplicateDoc(QObject* object, int docId);
    // Completed years of the patient on the local date of the study; 0 without a birth date, -1
    // (logged) without a patient or with a birth after the study.
    Q_INVOKABLE int patientAgeAtStudyTime();
    bool importVersion(QDataStream& stream, int version) override;

signals:
    void pluginUUIDChanged();
    void studyTypeChanged();
    void patientIdChanged();
    void creatorIdChanged();
    void lastModifierIdChanged();
    void instituteIdChanged();
    void notesChanged();
    void filesChanged();
    void documentsChanged();
    void patientChanged();
    void creatorChanged();
    void lastModifierChanged();
    void instituteChanged();

private:
    template <typename T>
    T* related(T*& cache, int id);
    bool loadDocumentRows(QObject* object);
    bool loadFileRows();
    bool loadDocumentFileLinks();
    bool deleteRemovedDocuments(QList<int>& deleted);
    bool hasFiles() const;
    // Until no pool job uses the study or one of its documents any more.
    void waitForJobs() const;

    mutable QRecursiveMutex m_lock;
    QString m_pluginUuid;
    QString m_studyType;
    int m_patientId = -1;
    Patient* m_patient = nullptr;
    int m_instituteId = -1;
    Institute* m_institute = nullptr;
    int m_creatorId = -1;
    int m_lastModifierId = -1;
    User* m_creator = nullptr;
    User* m_lastModifier = nullptr;
    QString m_notes;
    int m_measurements = 0;
    QList<QPointer<StudyDocument>> m_documents;
    QList<Protocol*> m_protocols;
    QList<QPointer<StudyFile>> m_files;
    // Stored documents dropped from the list since the last load or save: the only ones a save deletes.
    QSet<int> m_removedDocuments;
    JobGuard m_jobs;
};
