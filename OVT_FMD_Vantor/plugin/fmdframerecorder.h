#pragma once

#include "drawing/abstractroi.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class OVTFMDVantor;

// The per-frame road of the FMD analysis view: each diameterReady and dopplerReady of the plug-in
// written into the view's series and overlay lists while the view records, the current values and
// shear rates set, the phase alerts and the live end at the total time signalled. In C++ so that a
// frame's contours and envelope never pass through the view's script (a frame would otherwise leave
// hundreds of points to the script's collector). QML type FMDFrameRecorder of "Nuvrel" 1.0.
//
// GUI thread only: the plug-in's signals reach it queued from the frame thread, in their order.
class FMDFrameRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* plugin READ plugin WRITE setPlugin NOTIFY pluginChanged)

    // What the view says of its state; each is read when a frame's result comes.
    Q_PROPERTY(bool collecting MEMBER m_collecting NOTIFY inputsChanged)
    Q_PROPERTY(bool sourceRecording MEMBER m_sourceRecording NOTIFY inputsChanged)
    Q_PROPERTY(bool onlineSource MEMBER m_onlineSource NOTIFY inputsChanged)
    Q_PROPERTY(bool videoFileSource MEMBER m_videoFileSource NOTIFY inputsChanged)
    Q_PROPERTY(bool grabberSource MEMBER m_grabberSource NOTIFY inputsChanged)
    Q_PROPERTY(bool dopplerEnabled MEMBER m_dopplerEnabled NOTIFY inputsChanged)
    Q_PROPERTY(double total MEMBER m_total NOTIFY inputsChanged)
    Q_PROPERTY(bool alertEnabled MEMBER m_alertEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool fmdMode MEMBER m_fmdMode NOTIFY inputsChanged)
    Q_PROPERTY(double alertTime1 MEMBER m_alertTime1 NOTIFY inputsChanged)
    Q_PROPERTY(double alertTime2 MEMBER m_alertTime2 NOTIFY inputsChanged)
    Q_PROPERTY(AbstractROI* diameterRoi READ diameterRoi WRITE set_diameterRoi NOTIFY inputsChanged)
    Q_PROPERTY(AbstractROI* dopplerRoi READ dopplerRoi WRITE set_dopplerRoi NOTIFY inputsChanged)
    Q_PROPERTY(QObject* diameterCalibrationLine READ diameterCalibrationLine WRITE set_diameterCalibrationLine NOTIFY inputsChanged)
    Q_PROPERTY(QObject* dopplerXCalibrationLine READ dopplerXCalibrationLine WRITE set_dopplerXCalibrationLine NOTIFY inputsChanged)
    Q_PROPERTY(QObject* dopplerYCalibrationLine READ dopplerYCalibrationLine WRITE set_dopplerYCalibrationLine NOTIFY inputsChanged)

    // The view's series and lists.
    Q_PROPERTY(OVTGraphValues* instantDiameterData MEMBER m_instantDiameter NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* instantDiameterVizData MEMBER m_instantDiameterViz NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* meanDiameterData MEMBER m_meanDiameterData NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* shearPosData MEMBER m_shearPos NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* shearNegData MEMBER m_shearNeg NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* velocityPosData MEMBER m_velocityPos NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* velocityNegData MEMBER m_velocityNeg NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* velocityMaxData MEMBER m_velocityMax NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* velocityMinData MEMBER m_velocityMin NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* velocityEdData MEMBER m_velocityEd NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* pwVelocityBuffer MEMBER m_pwBuffer NOTIFY inputsChanged)
    Q_PROPERTY(OVTGraphValues* pwVelocityExtraBuffer MEMBER m_pwExtraBuffer NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* diameterRects MEMBER m_diameterRects NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* diameterPoints MEMBER m_diameterPoints NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* diameterCalibrationLines MEMBER m_diameterLines NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerRects MEMBER m_dopplerRects NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerPoints MEMBER m_dopplerPoints NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerPosPeakPoints MEMBER m_posPeaks NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerNegPeakPoints MEMBER m_negPeaks NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerEDPeakPoints MEMBER m_edPeaks NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerX_CalibrationLines MEMBER m_dopplerXLines NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* dopplerY_CalibrationLines MEMBER m_dopplerYLines NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* zeroLines MEMBER m_zeroLines NOTIFY inputsChanged)
    Q_PROPERTY(TimedList* updateLines MEMBER m_updateLines NOTIFY inputsChanged)

    // Current values; a measurement may be the null value.
    Q_PROPERTY(double instantDiameter READ instantDiameter WRITE setInstantDiameter NOTIFY valuesChanged)
    Q_PROPERTY(double meanDiameter READ meanDiameter WRITE setMeanDiameter NOTIFY valuesChanged)
    Q_PROPERTY(double velocityPos READ velocityPos NOTIFY valuesChanged)
    Q_PROPERTY(double velocityNeg READ velocityNeg NOTIFY valuesChanged)
    Q_PROPERTY(double shearPos READ shearPos NOTIFY valuesChanged)
    Q_PROPERTY(double shearNeg READ shearNeg NOTIFY valuesChanged)
    Q_PROPERTY(double maxVelocity READ maxVelocity NOTIFY valuesChanged)
    Q_PROPERTY(double minVelocity READ minVelocity NOTIFY valuesChanged)
    Q_PROPERTY(double edVelocity READ edVelocity NOTIFY valuesChanged)
    Q_PROPERTY(double pwVelocityStartTime READ pwVelocityStartTime WRITE setPwVelocityStartTime NOTIFY valuesChanged)
    Q_PROPERTY(double pwVelocityEndTime READ pwVelocityEndTime WRITE setPwVelocityEndTime NOTIFY valuesChanged)
    // Time of the last recorded diameter frame, and of the last recorded Doppler frame of a video.
    Q_PROPERTY(double lastFrameProcessed MEMBER m_lastFrameProcessed NOTIFY valuesChanged)
    Q_PROPERTY(double dopplerLastFrameProcessed MEMBER m_dopplerLastFrameProcessed NOTIFY valuesChanged)

public:
    explicit FMDFrameRecorder(QObject* parent = nullptr);
    ~FMDFrameRecorder() override;

    QObject* plugin() const;
    void setPlugin(QObject* plugin);
    // The work area's items, which may go before the recorder.
    AbstractROI* diameterRoi() const { return m_diameterRoi; }
    void set_diameterRoi(AbstractROI* item)
    {
        m_diameterRoi = item;
        emit inputsChanged();
    }
    AbstractROI* dopplerRoi() const { return m_dopplerRoi; }
    void set_dopplerRoi(AbstractROI* item)
    {
        m_dopplerRoi = item;
        emit inputsChanged();
    }
    QObject* diameterCalibrationLine() const { return m_diameterLine; }
    void set_diameterCalibrationLine(QObject* item)
    {
        m_diameterLine = item;
        emit inputsChanged();
    }
    QObject* dopplerXCalibrationLine() const { return m_dopplerXLine; }
    void set_dopplerXCalibrationLine(QObject* item)
    {
        m_dopplerXLine = item;
        emit inputsChanged();
    }
    QObject* dopplerYCalibrationLine() const { return m_dopplerYLine; }
    void set_dopplerYCalibrationLine(QObject* item)
    {
        m_dopplerYLine = item;
        emit inputsChanged();
    }

    double instantDiameter() const { return m_instantDiameterValue; }
    void setInstantDiameter(double value);
    double meanDiameter() const { return m_meanDiameterValue; }
    void setMeanDiameter(double value);
    double velocityPos() const { return m_velocityPosValue; }
    double velocityNeg() const { return m_velocityNegValue; }
    double shearPos() const { return m_shearPosValue; }
    double shearNeg() const { return m_shearNegValue; }
    double maxVelocity() const { return m_maxVelocityValue; }
    double minVelocity() const { return m_minVelocityValue; }
    double edVelocity() const { return m_edVelocityValue; }
    double pwVelocityStartTime() const { return m_pwStart; }
    void setPwVelocityStartTime(double t);
    double pwVelocityEndTime() const { return m_pwEnd; }
    void setPwVelocityEndTime(double t);

    // 40 x vel / diameter (cm/s over mm gives 1/s); the null value for a null velocity or a diameter
    // that is 0 or null.
    Q_INVOKABLE static double computeShear(double vel, double diameter);
    // The interval (t0, t1] holds the end of the baseline less 2 s, or in the FMD mode the cuff
    // release less 2 s.
    Q_INVOKABLE bool alertCrossed(double t0, double t1) const;

public slots:
    void onDiameterReady(const QVariantMap& results);
    void onDopplerReady(const QVariantMap& results);

signals:
    // A diameter result arrived; emitted before anything of it is recorded.
    void diameterArriving();
    void pluginChanged();
    void inputsChanged();
    void valuesChanged();
    // A live recording reached the total phase time with this frame; it is still recorded.
    void totalReached();
    // An alert boundary was crossed between two recorded frames.
    void alert();
    // A diameter frame was written into the series.
    void recorded();

private:
    bool diameterRecorded(double t) const;
    bool dopplerRecorded(double t) const;
    void showRecordedDiameter(double value, double t);

    QPointer<OVTFMDVantor> m_plugin;

    bool m_collecting = false;
    bool m_sourceRecording = false;
    bool m_onlineSource = false;
    bool m_videoFileSource = false;
    bool m_grabberSource = false;
    bool m_dopplerEnabled = false;
    double m_total = 0;
    bool m_alertEnabled = false;
    bool m_fmdMode = true;
    double m_alertTime1 = 0;
    double m_alertTime2 = 0;
    QPointer<AbstractROI> m_diameterRoi;
    QPointer<AbstractROI> m_dopplerRoi;
    QPointer<QObject> m_diameterLine;
    QPointer<QObject> m_dopplerXLine;
    QPointer<QObject> m_dopplerYLine;

    OVTGraphValues* m_instantDiameter = nullptr;
    OVTGraphValues* m_instantDiameterViz = nullptr;
    OVTGraphValues* m_meanDiameterData = nullptr;
    OVTGraphValues* m_shearPos = nullptr;
    OVTGraphValues* m_shearNeg = nullptr;
    OVTGraphValues* m_velocityPos = nullptr;
    OVTGraphValues* m_velocityNeg = nullptr;
    OVTGraphValues* m_velocityMax = nullptr;
    OVTGraphValues* m_velocityMin = nullptr;
    OVTGraphValues* m_velocityEd = nullptr;
    OVTGraphValues* m_pwBuffer = nullptr;
    OVTGraphValues* m_pwExtraBuffer = nullptr;
    TimedList* m_diameterRects = nullptr;
    TimedList* m_diameterPoints = nullptr;
    TimedList* m_diameterLines = nullptr;
    TimedList* m_dopplerRects = nullptr;
    TimedList* m_dopplerPoints = nullptr;
    TimedList* m_posPeaks = nullptr;
    TimedList* m_negPeaks = nullptr;
    TimedList* m_edPeaks = nullptr;
    TimedList* m_dopplerXLines = nullptr;
    TimedList* m_dopplerYLines = nullptr;
    TimedList* m_zeroLines = nullptr;
    TimedList* m_updateLines = nullptr;

    double m_instantDiameterValue = 0;
    double m_meanDiameterValue = 0;
    double m_velocityPosValue = 0;
    double m_velocityNegValue = 0;
    double m_shearPosValue = 0;
    double m_shearNegValue = 0;
    double m_maxVelocityValue = 0;
    double m_minVelocityValue = 0;
    double m_edVelocityValue = 0;
    double m_pwStart = -1;
    double m_pwEnd = -1;
    double m_lastFrameProcessed = -10;
    double m_dopplerLastFrameProcessed = -10;
    // The display copy equals the recorded series while only recorded frames reach it, so that it
    // takes each new value alone; the sample count tells whether anything else changed the series.
    bool m_vizFollowsRecording = false;
    qsizetype m_recordedSamples = 0;
};
