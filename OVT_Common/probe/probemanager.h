#pragma once

#include "ovt_common_global.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

class Probe;

// What the views reach a probe through: it owns at most one probe (always the Clarius probe), forwards
// every operation to it with a fixed answer without one, turns out-parameters into QML maps and lists,
// relays the probe's signals, and lists the usable probes on the pool, one listing at a time.
class OVT_COMMON_EXPORT ProbeManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(unsigned int videoFps READ videoFps NOTIFY videoFpsChanged)
    Q_PROPERTY(bool isScanOn READ isScanOn NOTIFY scanStateChanged)

public:
    // Makes the probe initialize() creates; the Clarius probe unless a test gives another.
    using ProbeFactory = std::function<Probe*()>;

    explicit ProbeManager(QObject* parent = nullptr);
    // Freezes and deletes the probe.
    ~ProbeManager() override;

    void setProbeFactory(ProbeFactory factory) { m_factory = std::move(factory); }
    Probe* probe() const { return m_probe; }
    // The pool task of a listing.
    static QStringList listProbesTask();

    unsigned int videoFps() const;

    Q_INVOKABLE void initialize(QString probeName = QString());
    Q_INVOKABLE void release();
    Q_INVOKABLE void listConnectedProbes();
    Q_INVOKABLE bool isScanOn() const;
    Q_INVOKABLE void connectProbe(QString ipAddress, QString port);
    Q_INVOKABLE QImage getCurrentImage() const;
    Q_INVOKABLE QString getProbeName() const;
    Q_INVOKABLE QString getProbeModel() const;

    Q_INVOKABLE int getZeroOfYScale() const;
    Q_INVOKABLE QVariantMap toPixel(double x, double y) const;
    Q_INVOKABLE QVariantMap toMM(double x, double y) const;
    Q_INVOKABLE int getNumFocusPoints() const;
    Q_INVOKABLE int getMaxActiveFocusPoints() const;
    Q_INVOKABLE int getNumActiveFocusPoints() const;
    Q_INVOKABLE bool setNumActiveFocusPoints(int n);
    Q_INVOKABLE QVariantMap getFocalZoneInfo(int iZone) const;

    Q_INVOKABLE QVariantMap getPowerRange() const;
    Q_INVOKABLE QVariantMap getGainRange() const;
    Q_INVOKABLE QVariantMap getDepthRange() const;
    Q_INVOKABLE QVariantMap getAngleRange() const;
    Q_INVOKABLE QVariantMap getTgcRange() const;
    Q_INVOKABLE QVariantMap getCfmPowerRange() const;
    Q_INVOKABLE QVariantMap getCfmGainRange() const;
    Q_INVOKABLE QVariantMap getPwGainRange() const;
    Q_INVOKABLE QVariantMap getPwPrfRange() const;
    Q_INVOKABLE QVariantMap getPwDynamicRange() const;
    Q_INVOKABLE QVariantMap getBaselineRange() const;
    Q_INVOKABLE QVariantMap getCorrectionAngleRange() const;
    Q_INVOKABLE QVariantMap getRejectionRange() const;
    Q_INVOKABLE QVariantMap getWallFilterRange() const;
    Q_INVOKABLE QVariantMap getSoundVolumeRange() const;
    Q_INVOKABLE QVariantMap getLineSelectorPosition() const;

    Q_INVOKABLE QStringList getDepthValues() const;
    Q_INVOKABLE QStringList getPowerValues() const;
    Q_INVOKABLE QStringList getGainValues() const;
    Q_INVOKABLE QStringList getDynamicValues() const;
    Q_INVOKABLE QStringList getFrequencyValues() const;
    Q_INVOKABLE QStringList getFrameAveragingValues() const;
    Q_INVOKABLE QStringList getFocusValues() const;
    Q_INVOKABLE QStringList getImageResolutions() const;

    Q_INVOKABLE int getPowerValue() const;
    Q_INVOKABLE int getGainValue() const;
    Q_INVOKABLE int getDepthValue() const;
    Q_INVOKABLE int getDynamicValue() const;
    Q_INVOKABLE int getFrequencyValue() const;
    Q_INVOKABLE int getFocusPointIndex() const;
    Q_INVOKABLE int getFrameAveragingValue() const;
    Q_INVOKABLE int getAngleValue() const;
    Q_INVOKABLE int getImageResolutionIdx() const;
    Q_INVOKABLE double getRealDepthValue() const;
    Q_INVOKABLE double getRealCalibrationValue() const;

    Q_INVOKABLE bool setPowerValue(int val);
    Q_INVOKABLE bool setGainValue(int val);
    Q_INVOKABLE bool setDepthValue(int val);
    Q_INVOKABLE bool setDynamicValue(int val);
    Q_INVOKABLE bool setFrequencyValue(int val);
    Q_INVOKABLE bool setFocusPointIndex(int val);
    Q_INVOKABLE bool setFrameAveragingValue(int val);
    Q_INVOKABLE bool setAngleValue(int val);
    Q_INVOKABLE bool setImageResolution(int idx);

    Q_INVOKABLE int getNumTgcPoints() const;
    Q_INVOKABLE int getTgcValue(int iPoint) const;
    Q_INVOKABLE int getTgcPointDepth(int iPoint) const;
    Q_INVOKABLE bool setTgcValue(int iPoint, int value);

    Q_INVOKABLE bool hasCFM() const;
    Q_INVOKABLE bool isCFMEnabled() const;
    Q_INVOKABLE bool enableCFM(bool bEnable);
    Q_INVOKABLE int getCfmPowerValue() const;
    Q_INVOKABLE int getCfmGainValue() const;
    Q_INVOKABLE bool setCfmPowerValue(int val);
    Q_INVOKABLE bool setCfmGainValue(int val);

    Q_INVOKABLE void setBPWDMode();
    Q_INVOKABLE void setBMode();
    Q_INVOKABLE bool isPWMode() const;
    Q_INVOKABLE bool changePwLinePosition(int step);
    Q_INVOKABLE bool changeSamleVolumePosition(int step);
    Q_INVOKABLE bool changeSampleVolumeSize(int step);
    Q_INVOKABLE bool presetLineSelectorPosition(int x, int y, int size);
    Q_INVOKABLE bool setPwGain(int val);
    Q_INVOKABLE int getPwGain() const;
    Q_INVOKABLE bool setPwPrf(double val);
    Q_INVOKABLE double getPwPrf() const;
    Q_INVOKABLE bool setPwDynamicValue(int val);
    Q_INVOKABLE int getPwDynamicValue() const;
    Q_INVOKABLE bool setBaseline(int val);
    Q_INVOKABLE int getBaseline() const;
    Q_INVOKABLE bool setSweepSpeed(int val);
    Q_INVOKABLE int getSweepSpeed() const;
    Q_INVOKABLE std::vector<int> getSweepSpeedValues() const;
    Q_INVOKABLE bool setPwAngle(int val);
    Q_INVOKABLE int getPwAngle() const;
    Q_INVOKABLE std::vector<int> getPwAngleValues() const;
    Q_INVOKABLE bool setCorrectionAngle(int val);
    Q_INVOKABLE int getCorrectionAngle() const;
    Q_INVOKABLE bool setInvertState(bool invert);
    Q_INVOKABLE bool getInvertState() const;

    Q_INVOKABLE bool setLinesDensity(QString val);
    Q_INVOKABLE QString getLinesDensity() const;
    Q_INVOKABLE std::vector<QString> getLinesDensityValues() const;
    Q_INVOKABLE bool setViewArea(int val);
    Q_INVOKABLE int getViewArea() const;
    Q_INVOKABLE std::vector<int> getViewAreaValues() const;
    Q_INVOKABLE bool setImageEnhancement(int val);
    Q_INVOKABLE int getImageEnhancement() const;
    Q_INVOKABLE std::vector<int> getImageEnhancementValues() const;
    Q_INVOKABLE bool setImageEnhancementEnabled(bool enabled);
    Q_INVOKABLE bool getImageEnhancementEnabled() const;
    Q_INVOKABLE bool setSpeckleReduction(QString val);
    Q_INVOKABLE QString getSpeckleReduction() const;
    Q_INVOKABLE std::vector<QString> getSpeckleReductionValues() const;
    Q_INVOKABLE bool setSpeckleReductionEnabled(bool enabled);
    Q_INVOKABLE bool getSpeckleReductionEnabled() const;
    Q_INVOKABLE bool setRejection(int val);
    Q_INVOKABLE int getRejection() const;
    Q_INVOKABLE bool setWallFilter(int val);
    Q_INVOKABLE int getWallFilter() const;
    Q_INVOKABLE bool setScaleValue(int val);
    Q_INVOKABLE int getScaleValue() const;
    Q_INVOKABLE std::vector<int> getScaleValues() const;
    Q_INVOKABLE bool setSoundVolume(int val);
    Q_INVOKABLE int getSoundVolume() const;

signals:
    void imageChanged();
    void probeLoaded();
    void probeSettingChanged();
    void videoFpsChanged();
    void depthChanged();
    void calibrationChanged();
    void scanStateChanged();
    void connectionStatusChanged(bool connection);
    void connectionLost();
    void checkFirewallSettings();
    void modeChanged();
    void probesReady(QStringList probes);

public slots:
    void scan();
    void freeze();
    QString getProbeInfos() const;

private:
    void dropProbe();
    using RangeGetter = bool (Probe::*)(int&, int&, int&) const;
    QVariantMap range(RangeGetter getter) const;
    using ListGetter = std::vector<int> (Probe::*)() const;
    QStringList numbers(ListGetter getter) const;
    // A B-mode, focus or TGC setter's result, announced when true.
    bool announced(bool accepted);

    Probe* m_probe = nullptr;
    QFutureWatcher<QStringList> m_listing;
    ProbeFactory m_factory;
};
