#pragma once

#include "ovt_common_global.h"
#include "plugin/documentfactory.h"
#include "plugin/imagebgra.h"
#include "plugin/jobwatcher.h"

#include <QDir>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <opencv2/core.hpp>

#include <atomic>

class QQmlContext;
class StudyDocument;
class StudyEntity;
class StudyFile;
struct NewStudyData;

// Base class and Qt plug-in interface of every analysis plug-in: the rest of the system reaches a
// plug-in only through its virtual operations, properties and signals. A plug-in's root object derives
// from it and lists it with Q_INTERFACES(OVTPluginInterface) so that a loaded instance casts by the
// interface id.
//
// The object lives on the GUI thread. Frames arrive on the GUI thread or on a player's callback thread;
// the base holds no mutex: each plug-in guards its frame handling and the last-frame members with its own.
class OVT_COMMON_EXPORT OVTPluginInterface : public QObject, public DocumentFactory
{
    Q_OBJECT
    Q_INTERFACES(DocumentFactory)
    Q_MOC_INCLUDE("study/studyentity.h")
    Q_MOC_INCLUDE("study/studyfile.h")
    Q_MOC_INCLUDE("study/studydocument.h")
    Q_PROPERTY(StudyEntity* currentStudy READ currentStudy WRITE setCurrentStudy NOTIFY currentStudyChanged)
    Q_PROPERTY(StudyFile* currentStudyFile READ currentStudyFile WRITE setCurrentStudyFile
                   NOTIFY currentStudyFileChanged STORED false)
    Q_PROPERTY(int currentReviewDocId READ currentReviewDocId WRITE setCurrentReviewDocId
                   NOTIFY currentReviewDocIdChanged)

public:
    explicit OVTPluginInterface(QObject* parent = nullptr);
    ~OVTPluginInterface() override;

    // The plug-in's identity: stored with every study it makes ("studies.plugin_uuid") and in the
    // archive table "plugins" with its code and version.
    Q_INVOKABLE virtual QUuid getPluginUUID() const = 0;
    // A short code ("plugins.name") and the name the dashboard shows.
    Q_INVOKABLE virtual QString getPluginCode() const = 0;
    Q_INVOKABLE virtual QString getPluginName() const = 0;
    // The study type of the plug-in's studies ("studies.study_type").
    Q_INVOKABLE virtual QString getPluginType() const = 0;
    // "#" and eight hexadecimal digits, alpha first.
    Q_INVOKABLE virtual QString getPluginColor() const = 0;
    Q_INVOKABLE virtual QString getPluginVersionNumber() const = 0;
    // The picture of the plug-in's dashboard button (served as image://plugins/<position or uuid>).
    Q_INVOKABLE virtual QImage getPluginDashboardIcon() const = 0;
    // The extension of the plug-in's study files.
    Q_INVOKABLE virtual QString getPluginStudyExtension() const = 0;
    // The QML files of the analysis view, the review of a document of `documentType` and the settings.
    Q_INVOKABLE virtual QString getPluginAnalysisQMLFile() const = 0;
    Q_INVOKABLE virtual QString getPluginReviewQMLFile(const QString& documentType = QString()) const = 0;
    Q_INVOKABLE virtual QString getPluginSettingsQMLFile() const = 0;
    // The document types the plug-in makes (for media files of `fileExt`), and the names the views
    // show, in the same order.
    Q_INVOKABLE virtual QStringList getPluginDocumentTypes() const = 0;
    Q_INVOKABLE virtual QStringList getPluginDocumentTypes(const QString& fileExt) const = 0;
    Q_INVOKABLE virtual QStringList getPluginDocumentFriendlyTypes() const = 0;
    // Whether a study may hold still images (false by default: videos only).
    Q_INVOKABLE virtual bool pluginSupportsImages() const;
    // The plug-in's settings as the settings view edits them; set gives false (logged) for settings
    // that cannot be stored; reset goes back to the defaults. The default keeps none.
    Q_INVOKABLE virtual QVariantMap getPluginSettings() const;
    Q_INVOKABLE virtual bool setPluginSettings(const QVariantMap& settings);
    Q_INVOKABLE virtual void resetPluginSettings();
    // The last frame kept is no longer one to analyse (the source stopped or moved).
    Q_INVOKABLE virtual void setLastFrameInvalid();
    // Writes `study` as an export folder at `destDir` on the pool; studyExportComplete follows. False
    // when no job starts.
    Q_INVOKABLE virtual bool exportStudy(QUrl destDir, StudyEntity* study);
    // Results files of every document of `study` on the pool; studyDocsExportComplete follows with
    // the documents not written.
    Q_INVOKABLE virtual bool exportDocsStudy(QUrl destDir, StudyEntity* study, QString exportType);
    // The merge row of one document, or of every document of a study, on the pool;
    // documentMergeComplete or studyDocsMergeComplete follows with the rows.
    Q_INVOKABLE virtual bool mergeDocumentResults(StudyDocument* pDoc, QString exportType);
    Q_INVOKABLE virtual bool mergeDocsStudyResults(StudyEntity* study, QString exportType);
    // Imports the export folder `path` on the pool, replacing a study of the same identity when
    // `overwrite`; studyImportComplete follows with the new study's id or -1.
    Q_INVOKABLE virtual bool importStudy(QUrl path, bool overwrite = true);
    // Whether no study of the archive has the identity of the one in the export folder `path`.
    Q_INVOKABLE virtual bool checkImportStudyUnique(QUrl path);
    // Why the export folder `path` is refused as cut short (its record names parts it does not hold),
    // as the operator is told it; empty when it is whole. The import refuses such a folder too.
    Q_INVOKABLE QString importStudyIncompleteness(QUrl path);
    // Results exports and merges (ovtplugininterface_results.cpp). The jobs run on the pool and
    // reload each document there from the archive.
    // The study log file of `data` in the local folder `destDir` (its parent when `bSingle`).
    Q_INVOKABLE bool exportStudiesLog(QUrl destDir, QString data, bool bSingle);
    // The pool jobs of exportDocsStudy, mergeDocumentResults and mergeDocsStudyResults.
    virtual QString processExportDocsStudy(QUrl destDir, StudyEntity* study, QString exportType);
    virtual QString processMergeDocuments(StudyDocument* pDoc, QString exportType);
    virtual QString processMergeDocsStudy(StudyEntity* study, QString exportType);
    QDir getTempReportDir() const;
    // Prints through the process-wide report generator; exportStudyReportComplete() follows, possibly
    // before this returns.
    void generateReport(QString outputPdf, QString templatePath, QString stylePath, QString imagesPath,
                        QDir& workDir, const QVariantMap& values);
public slots:
    void manageReportComplete(bool result);

public:
    // Called once by the main program right after loading: the plug-in publishes itself and its types.
    virtual void registerProperties(QQmlContext* context);
    // A new, parentless document of the plug-in's class; null for a class the plug-in does not know.
    Q_INVOKABLE StudyDocument* createPluginStudyDocument(uint classMagic) const override = 0;
    Q_INVOKABLE StudyDocument* createPluginStudyDocument(const QString& type) const override = 0;
    // New media files of `study` from `fileNames` (a new study when `bNewStudy`): the rows at once,
    // the media on the pool (studyProgress, then studyCreateComplete). False, with
    // studyCreationErrorNumber set, when the operator may not write, a source is missing or no job starts.
    Q_INVOKABLE virtual bool createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy,
                                         bool isImageFile, bool transcode = false, const QRect& cropRect = QRect());
    // Forgets the analysis state of the frames seen so far (a new recording, a new file).
    Q_INVOKABLE virtual void resetProcessing() = 0;
    // The frame entry: `img` (B, G, R, A) borrows the source's pixels and is valid only during the call.
    Q_INVOKABLE virtual void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) = 0;
    // The whole-study PDF report at `fileUrl` (exportStudyReportComplete follows) and whether the
    // plug-in has one; the default has none.
    Q_INVOKABLE virtual bool exportStudyReport(StudyEntity* study, const QUrl& fileUrl);
    Q_INVOKABLE virtual bool exportStudyReportAvailable();

    // The code of the last refused or failed study creation; 0 when none.
    Q_INVOKABLE int studyCreationErrorNumber() const;

    // Study creation, DICOM preview and video conversion (ovtplugininterface_creation.cpp).
    Q_INVOKABLE QString studyCreationErrorString() const;
    static QString studyCreationErrorText(int code);
    // The DICOM information of a DICOM file (by name: ".dcm" or no extension), else an empty map.
    Q_INVOKABLE QVariantMap preprocessFile(QString file);
    // Converts a DICOM file into "dcmImage.png" or "dcmVideo.mp4" of the current folder; its file URL,
    // or empty. Processes events until the conversion has finished.
    Q_INVOKABLE QString processDicomFile(QString fileName);
    // Deletes both preview files a second later.
    Q_INVOKABLE void removeDicomFile();
    // Joins and re-encodes `inFiles` into `outFile`; reported by videoConversionComplete.
    Q_INVOKABLE bool videoConvert(QStringList inFiles, QString outFile);
    // For the program's quit: a running study creation or video conversion is cancelled as its Cancel
    // cancels it (a new study taken back), and waited for; its completion is not delivered.
    void cancelJobsForQuit();
    // The job of createStudy (pool thread).
    bool processStudyFileAddition(NewStudyData* job);
    void notifyCreation();
    void notifyVideoConversion();

    StudyEntity* currentStudy() const;
    // The plug-in owns the current study: it becomes its parent; the study it replaces is released.
    void setCurrentStudy(StudyEntity* study);
    StudyFile* currentStudyFile() const;
    void setCurrentStudyFile(StudyFile* file);
    int currentReviewDocId() const;
    void setCurrentReviewDocId(int id);

    // The view of a matrix as the algorithms take it; the width counts padded rows in full.
    static ImageBGRA cvMatToImageBGRA(const cv::Mat& mat);

public slots:
    void processAborted();

signals:
    void studyCreateComplete(bool result);
    void videoConversionComplete(bool result);
    void studyFileAdditionComplete(bool result);
    void studyProgress(int result, int estimation);
    void studyExportComplete(bool result);
    void studyDocsExportComplete(QString result);
    void studyDocsMergeComplete(QString result);
    void documentMergeComplete(QString result);
    void studyImportComplete(int result);
    void exportStudyReportComplete(bool result);
    void currentStudyChanged();
    void currentStudyFileChanged();
    void currentReviewDocIdChanged();

protected:
    // Keeps a copy of the frame under the caller's frame mutex. The copy reuses its buffer while the
    // frame size stays the same, so a steady stream allocates nothing per frame.
    void keepLastFrame(const cv::Mat& img, double timestamp, bool bValid);
    // Takes the caller's frame itself as the last frame, without a copy, for a road that reads every
    // pixel it analyses before it draws into the frame, all within the caller's frame mutex; a frame
    // whose rows lie apart is copied. forgetFrameView ends it before the call returns.
    void viewLastFrame(const cv::Mat& img, double timestamp, bool bValid);
    void forgetFrameView();

    // Study export and import as a folder (ovtplugininterface_exchange.cpp). The jobs run on the
    // global thread pool. An import replacing `replacedStudyId` removes it only once the imported
    // study is complete; the whole import is one archive unit, so a failure leaves the archive as it was.
    bool processExportStudy(QUrl destDir, StudyEntity* study);
    int processImportStudy(QUrl path);
    int processImportStudy(QUrl path, int replacedStudyId);
    const cv::Mat& lastFrameCopy() const { return m_lastFrameCopy; }
    ImageBGRA lastFrameView() const { return m_lastFrameView; }
    double lastFrameTime() const { return m_lastFrameTime; }
    bool isLastFrameValid() const { return m_lastFrameValid; }

    // One job at a time among study creation, study export and video conversion.
    JobWatcher<bool> m_boolJob;
    JobWatcher<int> m_importJob;
    // The documents export and the DICOM preview conversion.
    JobWatcher<QString> m_docsExportJob;
    JobWatcher<QString> m_mergeJob;
    // Written by pool jobs, read on the GUI thread.
    std::atomic<int> m_studyCreationError{0};
    // A request polled by the conversions between frames, not a lock; a plain bool because the
    // transcoder takes it by pointer: read and written with ovt::loadFlag/storeFlag.
    bool m_abort = false;

private:
    QPointer<StudyEntity> m_currentStudy;
    QPointer<StudyFile> m_currentStudyFile;
    int m_currentReviewDocId = -1;
    ImageBGRA m_lastFrameView;
    double m_lastFrameTime = 0.0;
    // Cleared from the GUI thread while frames arrive on another.
    std::atomic<bool> m_lastFrameValid{false};
    cv::Mat m_lastFrameCopy;
};

#define OVTPluginInterface_iid "org.orvanta.OVT.OVTPluginInterface/1.0"
Q_DECLARE_INTERFACE(OVTPluginInterface, OVTPluginInterface_iid)
