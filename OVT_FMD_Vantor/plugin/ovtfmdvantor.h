#pragma once

#include "plugin/fmdlimits.h"
#include "plugin/reviewoverlays.h"
#include "region/roi_int.h"
#include "plugin/ovtplugininterface.h"

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class AbstractROI;
class DrawingManager;
class OVTAlgoDiameterBar;
class OVTAlgoDoppler;
class OVTGraphValues;
struct ImageBGRA;

// The FMD analysis plug-in: its identity, settings file, documents and study type, and the per-frame
// analysis of a brachial artery recording. Each live frame is copied, measured by the wall tracker
// and the Doppler tracer, drawn on with their overlays and answered with one diameterReady and then
// one dopplerReady; a frame under review gets the overlays the reviewed document stored for its time.
// Published to QML as "FMD".
//
// Threads: the object lives on the GUI thread, where the views call every setter; frames arrive on
// the GUI thread (live probe) or on a player's thread. One mutex guards the tracker, the tracer and
// the settings that frames read, and is held for the whole of a live frame; setters and property
// reads take it too, so they never run in the middle of a frame. No signal is emitted while it is
// held: a frame's signals are gathered and emitted once it is released, so a receiver connected
// directly on the frame thread may call back into the plug-in. The view's region item is read and
// moved on the GUI thread only.
class OVTFMDVantor : public OVTPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVTPluginInterface_iid)
    Q_INTERFACES(OVTPluginInterface)
    Q_MOC_INCLUDE("algorithms/ovtalgodiameterbar.h")
    Q_MOC_INCLUDE("doppler/ovtalgodoppler.h")
    Q_MOC_INCLUDE("drawing/abstractroi.h")
    Q_MOC_INCLUDE("series/ovtgraphvalues.h")
    Q_MOC_INCLUDE("study/studydocument.h")
    Q_MOC_INCLUDE("study/studyentity.h")

    Q_PROPERTY(OVTAlgoDiameterBar* diameterResults READ diameterResults CONSTANT)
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
    Q_PROPERTY(double dopplerZeroLine READ dopplerZeroLine WRITE setDopplerZeroLineProperty
                   NOTIFY dopplerZeroLineChanged)
    Q_PROPERTY(int dopplerThreshold READ dopplerThreshold WRITE dopplerSetThreshold NOTIFY dopplerThresholdChanged)
    Q_PROPERTY(bool enableDoppler READ enableDoppler WRITE setEnableDoppler NOTIFY enableDopplerChanged)
    Q_PROPERTY(int systolicPressureMinValue READ systolicPressureMinValue CONSTANT)
    Q_PROPERTY(int systolicPressureMaxValue READ systolicPressureMaxValue CONSTANT)
    Q_PROPERTY(int diastolicPressureMinValue READ diastolicPressureMinValue CONSTANT)
    Q_PROPERTY(int diastolicPressureMaxValue READ diastolicPressureMaxValue CONSTANT)
    Q_PROPERTY(int baselineTimeMinFMD READ baselineTimeMinFMD CONSTANT)
    Q_PROPERTY(int baselineTimeAlertFMD READ baselineTimeAlertFMD CONSTANT)
    Q_PROPERTY(int baselineTimeMaxFMD READ baselineTimeMaxFMD CONSTANT)
    Q_PROPERTY(int baselineTimeDefaultFMD READ baselineTimeDefaultFMD CONSTANT)
    Q_PROPERTY(int ischemiaTimeMinFMD READ ischemiaTimeMinFMD CONSTANT)
    Q_PROPERTY(int ischemiaTimeAlertFMD READ ischemiaTimeAlertFMD CONSTANT)
    Q_PROPERTY(int ischemiaTimeMaxFMD READ ischemiaTimeMaxFMD CONSTANT)
    Q_PROPERTY(int ischemiaTimeDefaultFMD READ ischemiaTimeDefaultFMD CONSTANT)
    Q_PROPERTY(int vasodilationTimeMinFMD READ vasodilationTimeMinFMD CONSTANT)
    Q_PROPERTY(int vasodilationTimeAlertFMD READ vasodilationTimeAlertFMD CONSTANT)
    Q_PROPERTY(int vasodilationTimeMaxFMD READ vasodilationTimeMaxFMD CONSTANT)
    Q_PROPERTY(int vasodilationTimeDefaultFMD READ vasodilationTimeDefaultFMD CONSTANT)
    Q_PROPERTY(int baselineTimeMinGTN READ baselineTimeMinGTN CONSTANT)
    Q_PROPERTY(int baselineTimeAlertGTN READ baselineTimeAlertGTN CONSTANT)
    Q_PROPERTY(int baselineTimeMaxGTN READ baselineTimeMaxGTN CONSTANT)
    Q_PROPERTY(int baselineTimeDefaultGTN READ baselineTimeDefaultGTN CONSTANT)
    Q_PROPERTY(int vasodilationTimeMinGTN READ vasodilationTimeMinGTN CONSTANT)
    Q_PROPERTY(int vasodilationTimeAlertGTN READ vasodilationTimeAlertGTN CONSTANT)
    Q_PROPERTY(int vasodilationTimeMaxGTN READ vasodilationTimeMaxGTN CONSTANT)
    Q_PROPERTY(int vasodilationTimeDefaultGTN READ vasodilationTimeDefaultGTN CONSTANT)

public:
    static const QString pluginUuid;

    explicit OVTFMDVantor(QObject* parent = nullptr);
    ~OVTFMDVantor() override;

    // Identity.
    QUuid getPluginUUID() const override;
    QString getPluginCode() const override;
    QString getPluginName() const override;
    QString getPluginType() const override;
    QString getPluginColor() const override;
    QString getPluginVersionNumber() const override;
    QImage getPluginDashboardIcon() const override;
    QString getPluginStudyExtension() const override;
    QString getPluginAnalysisQMLFile() const override;
    QString getPluginReviewQMLFile(const QString& type = QString()) const override;
    QString getPluginSettingsQMLFile() const override;
    QStringList getPluginDocumentTypes() const override;
    // The types whose documents take files of that extension (any case; exact membership once
    // upper-cased): "FMD", then "Vasodilation".
    QStringList getPluginDocumentTypes(const QString& fileExt) const override;
    QStringList getPluginDocumentFriendlyTypes() const override;
    bool pluginSupportsImages() const override;

    // The settings file FMD_Vantor_5.cfg; changing or deleting it needs the right to edit settings.
    QVariantMap getPluginSettings() const override;
    bool setPluginSettings(const QVariantMap& settings) override;
    void resetPluginSettings() override;

    // Publishes "FMD", the result types and the two documents ("Nuvrel" 1.0); clears the tracker.
    void registerProperties(QQmlContext* context) override;

    Q_INVOKABLE StudyDocument* createPluginStudyDocument(uint classMagic) const override;
    Q_INVOKABLE StudyDocument* createPluginStudyDocument(const QString& type) const override;
    // Gives the study the FMD study type, then creates it as the base does; the study becomes the
    // current one only when its creation has started.
    Q_INVOKABLE bool createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy, bool isImageFile,
                                 bool transcode = false, const QRect& cropRect = QRect()) override;
    Q_INVOKABLE QString documentTypeFMD() const;
    Q_INVOKABLE QString documentTypeGTN() const;

    // Processing set-up, called by the views on the GUI thread.
    Q_INVOKABLE void diameterReinit();
    // Keeps the item (a guarded reference) and applies its region to the tracker: accepted within
    // 40..1100 x 30..500 px, otherwise the tracker's region is reset; the tracker is cleared.
    Q_INVOKABLE void diameterSetRoi(AbstractROI* pROI);
    // As diameterSetRoi; the next valid live frame then centres the region on the artery and moves
    // the item there (vertically only).
    Q_INVOKABLE void diameterAutoSetROI(AbstractROI* pROI);
    // 3..100 px/mm, and the tracker cleared; any other value leaves the tracker uncalibrated.
    Q_INVOKABLE void diameterSetCalibration(float calib);
    Q_INVOKABLE void diameterSetMeanBuffer(QVariantList buffer);
    Q_INVOKABLE int diameterGetMeanBufferLength() const;
    // Mean of the valid samples in the series' last 100 frames up to `time`; reads nothing else.
    Q_INVOKABLE double currentMeanDiameter(OVTGraphValues* istantDiameter, double time);
    Q_INVOKABLE void dopplerReinit();
    Q_INVOKABLE void dopplerPwVelocityBufferRestart();
    // The region by the same rule as the diameter one; the zero line is searched again.
    Q_INVOKABLE void dopplerSetRoi(AbstractROI* pROI);
    // x 30..500 px/s and y 0.1..5 px per cm/s; any other pair leaves the tracer uncalibrated.
    Q_INVOKABLE void dopplerSetCalibration(QPointF calib_xy);
    Q_INVOKABLE void dopplerMoveDownZeroLine();
    Q_INVOKABLE void dopplerMoveUpZeroLine();
    // A row unequal to the current one (NaN always is) is handed to the tracer, which takes it only
    // within the region; the buffers are cleared and dopplerZeroLineChanged emitted either way.
    Q_INVOKABLE void dopplerSetZeroLine(float zeroline);

    void diameterAlgoClear();
    void dopplerAlgoClear();
    void dopplerBufferClear();

    void resetProcessing() override;

    OVTAlgoDiameterBar* diameterResults() const { return m_diameterTracker.get(); }
    OVTAlgoDoppler* dopplerResults() const { return m_dopplerTracer.get(); }

    double diameterCalibrationMin() const { return ovt::fmd::limits::diameterCalibrationMin; }
    double diameterCalibrationMax() const { return ovt::fmd::limits::diameterCalibrationMax; }
    int diameterRoiMinWidth() const { return ovt::fmd::limits::diameterRoiMinWidth; }
    int diameterRoiMinHeight() const { return ovt::fmd::limits::diameterRoiMinHeight; }
    int diameterRoiMaxWidth() const { return ovt::fmd::limits::diameterRoiMaxWidth; }
    int diameterRoiMaxHeight() const { return ovt::fmd::limits::diameterRoiMaxHeight; }
    double dopplerCalibrationXMin() const { return ovt::fmd::limits::dopplerCalibrationXMin; }
    double dopplerCalibrationXMax() const { return ovt::fmd::limits::dopplerCalibrationXMax; }
    double dopplerCalibrationYMin() const { return ovt::fmd::limits::dopplerCalibrationYMin; }
    double dopplerCalibrationYMax() const { return ovt::fmd::limits::dopplerCalibrationYMax; }
    int dopplerRoiMinWidth() const { return ovt::fmd::limits::dopplerRoiMinWidth; }
    int dopplerRoiMinHeight() const { return ovt::fmd::limits::dopplerRoiMinHeight; }
    int dopplerRoiMaxWidth() const { return ovt::fmd::limits::dopplerRoiMaxWidth; }
    int dopplerRoiMaxHeight() const { return ovt::fmd::limits::dopplerRoiMaxHeight; }
    int systolicPressureMinValue() const { return ovt::fmd::limits::systolicPressureMinValue; }
    int systolicPressureMaxValue() const { return ovt::fmd::limits::systolicPressureMaxValue; }
    int diastolicPressureMinValue() const { return ovt::fmd::limits::diastolicPressureMinValue; }
    int diastolicPressureMaxValue() const { return ovt::fmd::limits::diastolicPressureMaxValue; }
    int baselineTimeMinFMD() const { return ovt::fmd::limits::baselineFMD.min; }
    int baselineTimeAlertFMD() const { return ovt::fmd::limits::baselineFMD.alert; }
    int baselineTimeMaxFMD() const { return ovt::fmd::limits::baselineFMD.max; }
    int baselineTimeDefaultFMD() const { return ovt::fmd::limits::baselineFMD.defaultLength; }
    int ischemiaTimeMinFMD() const { return ovt::fmd::limits::ischemiaFMD.min; }
    int ischemiaTimeAlertFMD() const { return ovt::fmd::limits::ischemiaFMD.alert; }
    int ischemiaTimeMaxFMD() const { return ovt::fmd::limits::ischemiaFMD.max; }
    int ischemiaTimeDefaultFMD() const { return ovt::fmd::limits::ischemiaFMD.defaultLength; }
    int vasodilationTimeMinFMD() const { return ovt::fmd::limits::vasodilationFMD.min; }
    int vasodilationTimeAlertFMD() const { return ovt::fmd::limits::vasodilationFMD.alert; }
    int vasodilationTimeMaxFMD() const { return ovt::fmd::limits::vasodilationFMD.max; }
    int vasodilationTimeDefaultFMD() const { return ovt::fmd::limits::vasodilationFMD.defaultLength; }
    int baselineTimeMinGTN() const { return ovt::fmd::limits::baselineGTN.min; }
    int baselineTimeAlertGTN() const { return ovt::fmd::limits::baselineGTN.alert; }
    int baselineTimeMaxGTN() const { return ovt::fmd::limits::baselineGTN.max; }
    int baselineTimeDefaultGTN() const { return ovt::fmd::limits::baselineGTN.defaultLength; }
    int vasodilationTimeMinGTN() const { return ovt::fmd::limits::vasodilationGTN.min; }
    int vasodilationTimeAlertGTN() const { return ovt::fmd::limits::vasodilationGTN.alert; }
    int vasodilationTimeMaxGTN() const { return ovt::fmd::limits::vasodilationGTN.max; }
    int vasodilationTimeDefaultGTN() const { return ovt::fmd::limits::vasodilationGTN.defaultLength; }

    // Zero-line row in Doppler-region pixels, -1 when not found.
    double dopplerZeroLine() const;
    void setDopplerZeroLineProperty(double row) { dopplerSetZeroLine(float(row)); }
    int dopplerThreshold() const;
    // Clamped to 1..100 with the automatic threshold off; a changed threshold clears the buffers.
    void dopplerSetThreshold(int threshold);
    bool enableDoppler() const;
    void setEnableDoppler(bool enable);

public slots:
    // Live analysis, or the stored overlays while a document is under review; when it returns, `img`
    // carries the overlays.
    void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) override;

signals:
    void diameterReady(QVariantMap diameterResults);
    void dopplerReady(QVariantMap dopplerResults);
    void enableDopplerChanged();
    void dopplerThresholdChanged();
    void dopplerZeroLineChanged();
    void settingsChanged();

private:
    // What a live frame announces once the mutex is released, in this order.
    struct FrameOutcome
    {
        QVariantMap diameter;
        bool thresholdChanged = false;
        bool zeroLineChanged = false;
        QVariantMap doppler;
        double diameterNs = -1;
        double dopplerNs = -1;
        bool moveRoi = false;
    };

    // Under the mutex.
    void diameterProcess(const cv::Mat& frame, bool valid, double timestamp, FrameOutcome& outcome);
    void dopplerProcess(const cv::Mat& frame, bool valid, double timestamp, FrameOutcome& outcome);
    void drawDiameter(const cv::Mat& frame);
    void drawDoppler(const cv::Mat& frame);
    void applyDiameterRoi(const std::optional<ROI_int>& roi);
    void applyDopplerRoi(const std::optional<ROI_int>& roi);
    // Without the mutex.
    void drawReviewDocument(const cv::Mat& frame, double timestamp);
    void announce(const FrameOutcome& outcome);

    // GUI thread.
    void diameterSetAlgoROI(const AbstractROI* roi);
    void moveDiameterRoiItem(int centreY);
    void refreshReview();
    // What a frame of another thread leaves for the GUI thread: the placed region's move and a fresh
    // copy of the reviewed document's overlays. Posted without data, which waits under the mutex.
    void requestReviewRefresh();
    void postGuiWork();
    Q_SLOT void runGuiWork();

    mutable std::mutex m_mutex;
    // Touched on the GUI thread only.
    QPointer<AbstractROI> m_diameterRoi;
    bool m_autoRoiRequest = false;
    // Row of the centre the automatic placement found, until the GUI thread moves the item there.
    std::optional<int> m_placedRoiCentreY;
    std::unique_ptr<OVTAlgoDiameterBar> m_diameterTracker;
    std::unique_ptr<DrawingManager> m_drawingManager;
    bool m_enableDoppler = false;
    std::unique_ptr<OVTAlgoDoppler> m_dopplerTracer;

    ReviewOverlays m_review;
    std::atomic<bool> m_reviewRefreshPosted{false};
};
