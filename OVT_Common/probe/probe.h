#pragma once

#include "ovt_common_global.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// An ultrasound probe as the live views drive it: its current image, scanning and link state, and a
// flat set of imaging parameters. Depths are in millimetres, the calibration in pixels per millimetre,
// frequencies in hertz. A probe kind overrides what its hardware supports; every other operation keeps
// the base answer of an unsupported feature (false, 0, empty; range arguments left untouched).
// Lives on the GUI thread: every operation is called and every signal emitted there.
class OVT_COMMON_EXPORT Probe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(unsigned int videoFps READ videoFps NOTIFY videoFpsChanged)

public:
    struct FocalZoneInfo
    {
        float focusPoint = 0.0f;
        float start = 0.0f;
        float end = 0.0f;
    };

    explicit Probe(QObject* parent = nullptr);
    ~Probe() override;

    // A shared copy of the last complete frame; null until the kind has one.
    QImage getCurrentImage() const;

    // Identity.
    virtual unsigned int videoFps() const;
    virtual QString getProbeName() const = 0;
    virtual QString getVersion() const = 0;
    virtual qint16 getProbeId() const;
    virtual QString getProbeInfos() const = 0;
    virtual QString getProbeModel() const;

    // Life cycle. initialize() is called once, right after the owner has connected to the signals:
    // false makes the owner delete the probe.
    virtual bool initialize() = 0;
    virtual bool scan() = 0;
    virtual bool freeze() = 0;
    virtual bool isScanOn() const = 0;
    virtual void connectProbe(QString ipAddress, QString port) = 0;

    // Geometry: millimetres to pixels and back.
    virtual void toPixel(double& outX, double& outY, double x, double y) const = 0;
    virtual void toMM(double& outX, double& outY, double x, double y) const = 0;

    // B-mode ranges: minimum, maximum and step written into the arguments; true when known.
    virtual bool getPowerRange(int& min, int& max, int& step) const = 0;
    virtual bool getGainRange(int& min, int& max, int& step) const = 0;
    virtual bool getDepthRange(int& min, int& max, int& step) const = 0;
    virtual bool getAngleRange(int& min, int& max, int& step) const = 0;

    // B-mode value lists.
    virtual std::vector<int> getDepthValues() const = 0;
    virtual std::vector<int> getPowerValues() const = 0;
    virtual std::vector<int> getGainValues() const = 0;
    virtual std::vector<int> getDynamicValues() const = 0;
    virtual std::vector<int> getFrequencyValues() const = 0;
    virtual std::vector<int> getFrameAveragingValues() const = 0;
    virtual QStringList getFocusValues() const = 0;
    virtual QStringList getImageResolutions() const = 0;

    // B-mode current values.
    virtual int getPowerValue() const = 0;
    virtual int getGainValue() const = 0;
    virtual int getDepthValue() const = 0;
    virtual int getDynamicValue() const = 0;
    virtual int getFrequencyValue() const = 0;
    virtual int getFocusPointIndex() const = 0;
    virtual int getFrameAveragingValue() const = 0;
    virtual int getAngleValue() const = 0;
    virtual int getImageResolutionIdx() const = 0;
    virtual double getRealDepthValue() const = 0;
    virtual double getRealCalibrationValue() const = 0;

    // Focus.
    virtual int getNumFocusPoints() const = 0;
    virtual int getMaxActiveFocusPoints() const;
    virtual int getNumActiveFocusPoints() const;
    // True when 0 <= n <= getMaxActiveFocusPoints(); the base stores nothing.
    virtual bool setNumActiveFocusPoints(int n);
    virtual void getFocalZoneInfo(int iZone, FocalZoneInfo& info) const = 0;

    // Time-gain compensation; point depths in millimetres.
    virtual int getNumTgcPoints() const;
    virtual int getTgcValue(int iPoint) const;
    virtual int getTgcPointDepth(int iPoint) const;
    virtual bool setTgcValue(int iPoint, int value);
    virtual bool getTgcRange(int& min, int& max, int& step) const;

    // B-mode setters: true when the probe accepted the value.
    virtual bool setPowerValue(int val) = 0;
    virtual bool setGainValue(int val) = 0;
    virtual bool setDepthValue(int val) = 0;
    virtual bool setDynamicValue(int val) = 0;
    virtual bool setFrequencyValue(int val) = 0;
    virtual bool setFocusPointIndex(int val) = 0;
    virtual bool setFrameAveragingValue(int val) = 0;
    virtual bool setAngleValue(int val) = 0;
    virtual bool setImageResolution(int idx) = 0;

    // Image row at which depth 0 lies.
    virtual int getZeroOfYScale() const;

    // Colour flow.
    virtual bool hasCFM() const = 0;
    virtual bool isCFMEnabled() const;
    virtual bool enableCFM(bool bEnable);
    virtual bool getCfmPowerRange(int& min, int& max, int& step) const;
    virtual int getCfmPowerValue() const;
    virtual bool setCfmPowerValue(int val);
    virtual bool getCfmGainRange(int& min, int& max, int& step) const;
    virtual int getCfmGainValue() const;
    virtual bool setCfmGainValue(int val);

    // Mode: B mode alone, or with pulsed-wave Doppler.
    virtual void setBPWDMode();
    virtual void setBMode();
    virtual bool isPWMode() const;

    // Pulsed-wave line and sample volume, moved in steps.
    virtual bool changePwLinePosition(int step);
    virtual bool changeSamleVolumePosition(int step);
    virtual bool changeSampleVolumeSize(int step);
    virtual void getLineSelectorPosition(int& x, int& y, int& size) const;
    virtual bool presetLineSelectorPosition(int x, int y, int size);

    // Pulsed-wave Doppler; the pulse repetition frequency in hertz.
    virtual bool setPwGain(int val);
    virtual int getPwGain() const;
    virtual bool getPwGainRange(int& min, int& max, int& step) const;
    virtual bool setPwPrf(double val);
    virtual double getPwPrf() const;
    virtual bool getPwPrfRange(int& min, int& max, int& step) const;
    virtual bool setPwDynamicValue(int val);
    virtual int getPwDynamicValue() const;
    virtual bool getPwDynamicRange(int& min, int& max, int& step) const;
    virtual bool setBaseline(int val);
    virtual int getBaseline() const;
    virtual bool getBaselineRange(int& min, int& max, int& step) const;
    virtual bool setSweepSpeed(int val);
    virtual int getSweepSpeed() const;
    virtual std::vector<int> getSweepSpeedValues() const;
    virtual bool setPwAngle(int val);
    virtual int getPwAngle() const;
    virtual std::vector<int> getPwAngleValues() const;
    virtual bool setCorrectionAngle(int val);
    virtual int getCorrectionAngle() const;
    virtual bool getCorrectionAngleRange(int& min, int& max, int& step) const;
    virtual bool setInvertState(bool invert);
    virtual bool getInvertState() const;

    // Vendor imaging options.
    virtual bool setLinesDensity(QString val);
    virtual QString getLinesDensity() const;
    virtual std::vector<QString> getLinesDensityValues() const;
    virtual bool setViewArea(int val);
    virtual int getViewArea() const;
    virtual std::vector<int> getViewAreaValues() const;
    virtual bool setImageEnhancement(int val);
    virtual int getImageEnhancement() const;
    virtual std::vector<int> getImageEnhancementValues() const;
    virtual bool setImageEnhancementEnabled(bool enabled);
    virtual bool getImageEnhancementEnabled() const;
    virtual bool setSpeckleReduction(QString val);
    virtual QString getSpeckleReduction() const;
    virtual std::vector<QString> getSpeckleReductionValues() const;
    virtual bool setSpeckleReductionEnabled(bool enabled);
    virtual bool getSpeckleReductionEnabled() const;
    virtual bool setRejection(int val);
    virtual int getRejection() const;
    virtual bool getRejectionRange(int& min, int& max, int& step) const;
    virtual bool setWallFilter(int val);
    virtual int getWallFilter() const;
    virtual bool getWallFilterRange(int& min, int& max, int& step) const;
    virtual bool setScaleValue(int val);
    virtual int getScaleValue() const;
    virtual std::vector<int> getScaleValues() const;
    virtual bool setSoundVolume(int val);
    virtual int getSoundVolume() const;
    virtual bool getSoundVolumeRange(int& min, int& max, int& step) const;

signals:
    void imageChanged();
    void videoFpsChanged();
    void depthChanged();
    void calibrationChanged();
    void scanStateChanged();
    void connectionStatusChanged(bool connected);
    void connectionLost();
    void checkFirewallSettings();
    void modeChanged();

protected:
    // Replaces the current image, then emits imageChanged, so that a receiver that asks for the
    // current image in its handler sees the new frame.
    void replaceCurrentImage(const QImage& image);

    qint16 m_identifier = 0;
    QString m_name;

private:
    QImage m_currentImage;
};
