#pragma once

#include "algorithms/ovtalgoimt.h"
#include "doppler/ovtalgodoppler.h"
#include "drawing/drawingmanager.h"
#include "plugin/carotidreviewsnapshot.h"
#include "region/roi_int.h"
#include "plugin/ovtplugininterface.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <atomic>
#include <mutex>

class AbstractROI;
class OVTCarotidDocumentStiffnessAndIMT;
class OVTGraphValues;
class TimedList;

// The carotid plug-in: its identity, settings file, documents and study creation, and the per-frame
// analysis (the wall tracker and the Doppler tracer, their overlays and result maps) with the
// controls the analysis views drive through the context property "CAR".
//
// Threads: frames arrive on the GUI thread (live probe) or on a player's thread; controls, property
// writes and the review state come from the GUI thread. One state mutex serialises every use of the
// tracker, the tracer and the frame fields. No signal is emitted and no item is touched while it is
// held, so a handler on the GUI thread may call back into the plug-in: each frame emits its results
// once its work is done, and on a player's thread they reach the views queued. The frame road and
// the review drawing read a snapshot taken on the GUI thread (CarotidReviewSnapshot), never the study
// or the documents themselves.
class OVTCarotidVantor : public OVTPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVTPluginInterface_iid)
    Q_INTERFACES(OVTPluginInterface)
    Q_MOC_INCLUDE("drawing/abstractroi.h")
    Q_MOC_INCLUDE("series/ovtgraphvalues.h")
    Q_MOC_INCLUDE("series/timedlist.h")
    Q_MOC_INCLUDE("study/studydocument.h")
    Q_PROPERTY(OVTAlgoImt* carotidResults READ carotidResults CONSTANT)
    Q_PROPERTY(int imtThreshold READ imtThreshold WRITE imtSetAlgoThreshold NOTIFY imtAlgoThresholdChanged)
    Q_PROPERTY(double diameterCalibrationMin READ diameterCalibrationMin CONSTANT)
    Q_PROPERTY(double diameterCalibrationMax READ diameterCalibrationMax CONSTANT)
    Q_PROPERTY(int diameterRoiMinWidth READ diameterRoiMinWidth CONSTANT)
    Q_PROPERTY(int diameterRoiMinHeight READ diameterRoiMinHeight CONSTANT)
    Q_PROPERTY(int diameterRoiMaxWidth READ diameterRoiMaxWidth CONSTANT)
    Q_PROPERTY(int diameterRoiMaxHeight READ diameterRoiMaxHeight CONSTANT)
    Q_PROPERTY(OVTAlgoDoppler* dopplerResults READ dopplerResults CONSTANT)
    Q_PROPERTY(double dopplerCalibrationXMin READ dopplerCalibrationXMin CONSTANT)
    Q_PROPERTY(double dopplerCalibrationXMax READ dopplerCalibrationXMax CONSTANT)
    Q_PROPERTY(double dopplerCalibrationYMin READ dopplerCalibrationYMin CONSTANT)
    Q_PROPERTY(double dopplerCalibrationYMax READ dopplerCalibrationYMax CONSTANT)
    Q_PROPERTY(int dopplerRoiMinWidth READ dopplerRoiMinWidth CONSTANT)
    Q_PROPERTY(int dopplerRoiMinHeight READ dopplerRoiMinHeight CONSTANT)
    Q_PROPERTY(int dopplerRoiMaxWidth READ dopplerRoiMaxWidth CONSTANT)
    Q_PROPERTY(int dopplerRoiMaxHeight READ dopplerRoiMaxHeight CONSTANT)
    Q_PROPERTY(double dopplerZeroLine READ dopplerZeroLine WRITE setDopplerZeroLine NOTIFY dopplerZeroLineChanged)
    Q_PROPERTY(int dopplerThreshold READ dopplerThreshold WRITE dopplerSetThreshold NOTIFY dopplerThresholdChanged)
    Q_PROPERTY(bool enableDoppler READ enableDoppler WRITE setEnableDoppler NOTIFY enableDopplerChanged)
    Q_PROPERTY(int systolicPressureMinValue READ systolicPressureMinValue CONSTANT)
    Q_PROPERTY(int systolicPressureMaxValue READ systolicPressureMaxValue CONSTANT)
    Q_PROPERTY(int diastolicPressureMinValue READ diastolicPressureMinValue CONSTANT)
    Q_PROPERTY(int diastolicPressureMaxValue READ diastolicPressureMaxValue CONSTANT)
    Q_PROPERTY(bool isReviewMode READ isReviewMode WRITE setIsReviewMode NOTIFY isReviewModeChanged)
    Q_PROPERTY(StudyDocument* reviewDoc READ reviewDoc CONSTANT)
    Q_PROPERTY(double fps READ fps WRITE setFps NOTIFY fpsChanged)

public:
    // The limits the views apply to their editors and regions.
    static constexpr double kDiameterCalibrationMin = 1.0;   // px/mm
    static constexpr double kDiameterCalibrationMax = 100.0;
    static constexpr int kDiameterRoiMinWidth = 40;          // px
    static constexpr int kDiameterRoiMinHeight = 30;
    static constexpr int kDiameterRoiMaxWidth = 400;
    static constexpr int kDiameterRoiMaxHeight = 400;
    static constexpr double kDopplerCalibrationXMin = 30.0;  // px/s
    static constexpr double kDopplerCalibrationXMax = 500.0;
    static constexpr double kDopplerCalibrationYMin = 0.1;   // px per cm/s
    static constexpr double kDopplerCalibrationYMax = 5.0;
    static constexpr int kDopplerRoiMinWidth = 40;           // px
    static constexpr int kDopplerRoiMinHeight = 30;
    static constexpr int kDopplerRoiMaxWidth = 1100;
    static constexpr int kDopplerRoiMaxHeight = 500;
    static constexpr int kSystolicPressureMin = 70;          // mmHg
    static constexpr int kSystolicPressureMax = 200;
    static constexpr int kDiastolicPressureMin = 50;
    static constexpr int kDiastolicPressureMax = 120;
    static constexpr int kDefaultImtThreshold = 50;

    explicit OVTCarotidVantor(QObject* parent = nullptr);
    ~OVTCarotidVantor() override;

    QUuid getPluginUUID() const override;
    QString getPluginCode() const override;
    QString getPluginName() const override;
    QString getPluginType() const override;
    QString getPluginColor() const override;
    QString getPluginVersionNumber() const override;
    QImage getPluginDashboardIcon() const override;
    QString getPluginStudyExtension() const override;
    QString getPluginAnalysisQMLFile() const override;
    QString getPluginReviewQMLFile(const QString& documentType = QString()) const override;
    QString getPluginSettingsQMLFile() const override;
    QStringList getPluginDocumentTypes() const override;
    QStringList getPluginDocumentTypes(const QString& fileExt) const override;
    QStringList getPluginDocumentFriendlyTypes() const override;
    bool pluginSupportsImages() const override;
    QVariantMap getPluginSettings() const override;
    // Only for an operator with the right to edit settings.
    bool setPluginSettings(const QVariantMap& settings) override;
    void resetPluginSettings() override;
    void registerProperties(QQmlContext* context) override;
    StudyDocument* createPluginStudyDocument(uint classMagic) const override;
    StudyDocument* createPluginStudyDocument(const QString& documentType) const override;
    bool createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy, bool isImageFile,
                     bool transcode = false, const QRect& cropRect = QRect()) override;
    void resetProcessing() override;
    // Only for an operator with the right to read the archive; exportStudyReportComplete tells the end.
    bool exportStudyReport(StudyEntity* study, const QUrl& fileUrl) override;
    bool exportStudyReportAvailable() override;

    // Tracker controls.
    Q_INVOKABLE void restartDiameter();
    Q_INVOKABLE void reinitDiameter();
    Q_INVOKABLE void autoSetDiameterROI(AbstractROI* pROI);
    Q_INVOKABLE void setDiameterRoi();
    Q_INVOKABLE void setDiameterRoi(AbstractROI* pROI);
    Q_INVOKABLE void setDiameterCalibration(float calib);
    Q_INVOKABLE void setDiameterCalibration();
    Q_INVOKABLE QString documentTypeCarotidStiffnessAndIMT() const;
    Q_INVOKABLE QString documentTypeCarotidIMT() const;
    Q_INVOKABLE QString documentTypeCarotidPlaque() const;
    Q_INVOKABLE void setStaticAnalysis(bool staticAnalysis);
    Q_INVOKABLE void postProcDiameter(OVTGraphValues* unfiltDiameter, OVTGraphValues* diameter, TimedList* puls);
    // Doppler controls.
    Q_INVOKABLE void dopplerReinit();
    Q_INVOKABLE void dopplerPwVelocityBufferRestart();
    Q_INVOKABLE void dopplerSetRoi(AbstractROI* pROI);
    Q_INVOKABLE void dopplerSetCalibration(QPointF calib_xy);
    Q_INVOKABLE void dopplerMoveDownZeroLine();
    Q_INVOKABLE void dopplerMoveUpZeroLine();
    Q_INVOKABLE void dopplerSetZeroLine(float zeroline);
    void dopplerAlgoClear();
    void dopplerBufferClear();

    OVTAlgoImt* carotidResults() { return &m_imt; }
    OVTAlgoDoppler* dopplerResults() { return &m_doppler; }
    StudyDocument* reviewDoc() const;
    int imtThreshold() const;
    void imtSetAlgoThreshold(int threshold);
    double fps() const;
    void setFps(double fps);
    double dopplerZeroLine() const;
    void setDopplerZeroLine(double row) { dopplerSetZeroLine(float(row)); }
    int dopplerThreshold() const;
    void dopplerSetThreshold(int threshold);
    bool enableDoppler() const;
    void setEnableDoppler(bool enable);
    bool isReviewMode() const { return m_reviewMode; }
    void setIsReviewMode(bool reviewMode);

    double diameterCalibrationMin() const { return kDiameterCalibrationMin; }
    double diameterCalibrationMax() const { return kDiameterCalibrationMax; }
    int diameterRoiMinWidth() const { return kDiameterRoiMinWidth; }
    int diameterRoiMinHeight() const { return kDiameterRoiMinHeight; }
    int diameterRoiMaxWidth() const { return kDiameterRoiMaxWidth; }
    int diameterRoiMaxHeight() const { return kDiameterRoiMaxHeight; }
    double dopplerCalibrationXMin() const { return kDopplerCalibrationXMin; }
    double dopplerCalibrationXMax() const { return kDopplerCalibrationXMax; }
    double dopplerCalibrationYMin() const { return kDopplerCalibrationYMin; }
    double dopplerCalibrationYMax() const { return kDopplerCalibrationYMax; }
    int dopplerRoiMinWidth() const { return kDopplerRoiMinWidth; }
    int dopplerRoiMinHeight() const { return kDopplerRoiMinHeight; }
    int dopplerRoiMaxWidth() const { return kDopplerRoiMaxWidth; }
    int dopplerRoiMaxHeight() const { return kDopplerRoiMaxHeight; }
    int systolicPressureMinValue() const { return kSystolicPressureMin; }
    int systolicPressureMaxValue() const { return kSystolicPressureMax; }
    int diastolicPressureMinValue() const { return kDiastolicPressureMin; }
    int diastolicPressureMaxValue() const { return kDiastolicPressureMax; }

    // Region and frame helpers.
    // A view of the image's pixels (no copy: the image must outlive it); width = bytes per line / 4.
    static ImageBGRA qImageToImageBGRA(const QImage& image);
    static ROI_int roiFromRect(const QRect& rect);
    static void roiFromRect(ROI_int& roi, const QRect& rect);
    static QRect rectFromRoi(const ROI_int& roi);
    static void rectFromRoi(QRect& rect, const ROI_int& roi);
    // 40 ... 400 px wide, 30 ... 400 px high, wholly inside the image.
    static bool isValidRoi(const ROI_int& roi, const ImageBGRA& image);

public slots:
    // The frame entry; `img` (B, G, R, A) gets the overlays, the analysis reads a copy of it.
    void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) override;

signals:
    void diameterReady(QVariantMap carotidResults);
    void dopplerReady(QVariantMap dopplerResults);
    void enableDopplerChanged();
    void dopplerThresholdChanged();
    void dopplerZeroLineChanged();
    void fpsChanged();
    void imtAlgoThresholdChanged();
    void settingsChanged();
    void isReviewModeChanged();

private:
    // What a frame leaves to do once the state mutex is released.
    struct FrameOutcome
    {
        bool analysed = false;
        QVariantMap diameterResults;
        QVariantMap dopplerResults;
        bool thresholdChanged = false;
        bool zeroLineChanged = false;
        bool placed = false;
        QPointF placedCentre;
        double placedAngle = 0;
        bool profiled = false;
        double profiledNs = 0;
    };

    // The steps of one frame, with the state mutex held; each tells whether its overlay is drawn, which
    // drawLive does once both have read the frame.
    bool bmodeStep(bool valid, FrameOutcome& outcome);
    bool dopplerStep(bool valid, FrameOutcome& outcome);
    void drawLive(bool bmode, bool doppler);
    void drawReview();
    // After the mutex is released: the region item, the profiling value and the result signals.
    void publish(const FrameOutcome& outcome, bool onGuiThread);
    void placeDiameterRoi(QPointF centre, double angle);

    // GUI thread: what the frames read of the study and the review state.
    void refreshSnapshot();
    void requestSnapshotRefresh();
    bool isGuiThread() const;

    void dopplerApplyRoi(const AbstractROI* pROI);

    OVTAlgoImt m_imt;
    // Guards the tracker, the tracer, the drawer, the frame fields, the flags below and the snapshot.
    // A standard mutex, which ThreadSanitizer follows.
    mutable std::mutex m_mutex;
    const cv::Mat* m_currentFrame = nullptr;
    // GUI thread only.
    QPointer<AbstractROI> m_diameterRoi;
    DrawingManager m_drawer;
    bool m_autoPlacement = false;
    float m_diameterCalibration = 0;
    // GUI thread only.
    bool m_reviewMode = false;
    OVTCarotidDocumentStiffnessAndIMT* m_reviewDoc = nullptr;
    bool m_dopplerEnabled = false;
    OVTAlgoDoppler m_doppler;
    CarotidReviewSnapshot m_snapshot;
    std::atomic<bool> m_snapshotRefreshPending{false};
};
