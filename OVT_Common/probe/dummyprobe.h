#pragma once

#include "ovt_common_global.h"
#include "probe/probe.h"

// A probe without hardware that answers fixed values: scanning and frozen by its flag alone, its
// picture as the only image, identity geometry, and every setter accepted without storing anything.
class OVT_COMMON_EXPORT DummyProbe : public Probe
{
    Q_OBJECT

public:
    explicit DummyProbe(QObject* parent = nullptr);
    ~DummyProbe() override;

    QString getProbeName() const override;
    QString getVersion() const override;
    QString getProbeInfos() const override;

    // Frozen, named "DUMMY", its picture as the current image (imageChanged emitted); true.
    bool initialize() override;
    bool scan() override;
    bool freeze() override;
    bool isScanOn() const override;
    void connectProbe(QString ipAddress, QString port) override;

    void toPixel(double& outX, double& outY, double x, double y) const override;
    void toMM(double& outX, double& outY, double x, double y) const override;

    // The ranges are written as 0 to 100 in steps of 1 but reported as unknown.
    bool getPowerRange(int& min, int& max, int& step) const override;
    bool getGainRange(int& min, int& max, int& step) const override;
    bool getDepthRange(int& min, int& max, int& step) const override;
    bool getAngleRange(int& min, int& max, int& step) const override;

    std::vector<int> getDepthValues() const override;
    std::vector<int> getPowerValues() const override;
    std::vector<int> getGainValues() const override;
    std::vector<int> getDynamicValues() const override;
    std::vector<int> getFrequencyValues() const override;
    std::vector<int> getFrameAveragingValues() const override;
    QStringList getFocusValues() const override;
    QStringList getImageResolutions() const override;

    int getPowerValue() const override;
    int getGainValue() const override;
    int getDepthValue() const override;
    int getDynamicValue() const override;
    int getFrequencyValue() const override;
    int getFocusPointIndex() const override;
    int getFrameAveragingValue() const override;
    int getAngleValue() const override;
    int getImageResolutionIdx() const override;
    double getRealDepthValue() const override;
    double getRealCalibrationValue() const override;

    int getNumFocusPoints() const override;
    // Sets the focus point to 0; start and end stay as the caller set them.
    void getFocalZoneInfo(int iZone, FocalZoneInfo& info) const override;

    int getNumTgcPoints() const override;
    int getTgcValue(int iPoint) const override;
    int getTgcPointDepth(int iPoint) const override;
    bool setTgcValue(int iPoint, int value) override;
    bool getTgcRange(int& min, int& max, int& step) const override;

    bool setPowerValue(int val) override;
    bool setGainValue(int val) override;
    bool setDepthValue(int val) override;
    bool setDynamicValue(int val) override;
    bool setFrequencyValue(int val) override;
    bool setFocusPointIndex(int val) override;
    bool setFrameAveragingValue(int val) override;
    bool setAngleValue(int val) override;
    bool setImageResolution(int idx) override;

    int getZeroOfYScale() const override;

    bool hasCFM() const override;
    bool isCFMEnabled() const override;
    bool enableCFM(bool bEnable) override;
    bool getCfmPowerRange(int& min, int& max, int& step) const override;
    int getCfmPowerValue() const override;
    bool setCfmPowerValue(int val) override;
    bool getCfmGainRange(int& min, int& max, int& step) const override;
    int getCfmGainValue() const override;
    bool setCfmGainValue(int val) override;

private:
    bool m_scanning = false;
};
