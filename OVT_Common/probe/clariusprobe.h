#pragma once

#include "ovt_common_global.h"
#include "probe/probe.h"

#include <QImage>

#include <memory>

class ClariusCast;
class CountdownTimer;
class TimerSource;

// The Clarius wireless probe, through the Cast kit and its bridge. It connects, toggles imaging, changes
// gain, dynamic range, depth and mode through the kit's numbered user functions, and turns the bridge's
// images and spectrum strips into its current image: in pulsed-wave mode the B image with the strip
// below it. It freezes itself when images stop for 5 s, warns when no image follows a scan 2 s after a
// connection, and leaves pulsed-wave mode 1 s after the last spectrum while scanning.
class OVT_COMMON_EXPORT ClariusProbe : public Probe
{
    Q_OBJECT

public:
    static constexpr int autoFreezeMs = 5000;
    static constexpr int scanCheckMs = 2000;
    static constexpr int spectrumTimeoutMs = 1000;

    // The kit's user functions.
    enum UserFunction
    {
        ToggleFreeze = 1,
        GainDown = 6,
        GainUp = 7,
        BMode = 12,
        BPwMode = 16,
        Depth = 21,
        DynamicDown = 26,
        DynamicUp = 27,
    };

    // timers: where the three timers come from (the system's when null); not owned.
    explicit ClariusProbe(QObject* parent = nullptr, TimerSource* timers = nullptr);
    // Closes the kit's connection and deletes the bridge; the kit itself stays until the next start.
    ~ClariusProbe() override;

    ClariusCast* bridge() const { return m_bridge; }

    unsigned int videoFps() const override;
    QString getProbeName() const override;
    QString getVersion() const override;
    QString getProbeInfos() const override;
    QString getProbeModel() const override;

    bool initialize() override;
    bool scan() override;
    bool freeze() override;
    bool isScanOn() const override;
    void connectProbe(QString ipAddress, QString port) override;

    void toPixel(double& outX, double& outY, double x, double y) const override;
    void toMM(double& outX, double& outY, double x, double y) const override;

    bool getPowerRange(int& min, int& max, int& step) const override;
    bool getGainRange(int& min, int& max, int& step) const override;
    bool getDepthRange(int& min, int& max, int& step) const override;
    bool getAngleRange(int& min, int& max, int& step) const override;
    bool getTgcRange(int& min, int& max, int& step) const override;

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
    void getFocalZoneInfo(int iZone, FocalZoneInfo& info) const override;
    int getNumTgcPoints() const override;
    int getTgcValue(int iPoint) const override;
    int getTgcPointDepth(int iPoint) const override;
    bool setTgcValue(int iPoint, int value) override;

    bool setPowerValue(int val) override;
    // 0: one step up, -1: one step down; true for both even when the kit refuses; false otherwise.
    bool setGainValue(int val) override;
    // Whole centimetres go to the kit; true when it accepted them.
    bool setDepthValue(int val) override;
    bool setDynamicValue(int val) override;
    bool setFrequencyValue(int val) override;
    bool setFocusPointIndex(int val) override;
    bool setFrameAveragingValue(int val) override;
    bool setAngleValue(int val) override;
    bool setImageResolution(int idx) override;

    int getZeroOfYScale() const override;
    bool hasCFM() const override;

    // Only ask the kit: the mode follows the spectra that actually arrive.
    void setBPWDMode() override;
    void setBMode() override;
    bool isPWMode() const override;
    // Kept (percent of the strip height) when the current image is at least 128 rows high.
    bool setBaseline(int val) override;
    int getBaseline() const override;

    // The strip rotated down by baseline x 127 / 100 rows (truncated), row r to row r + a, wrapping.
    static QImage shiftedStrip(const QImage& strip, double baseline);
    // The B image with the strip centred below it, on black.
    static QImage composed(const QImage& bImage, const QImage& strip);

private:
    void onImage(const QImage& image);
    void onSpectrum(const QImage& image, bool pw);
    void onFrozen(bool frozen);
    void onConnection(bool connected);
    void onAutoFreeze();
    void onSpectrumTimeout();
    void onScanCheck();
    void setPwMode(bool on);
    bool readProbeInfo() const;

    struct InfoRecord
    {
        int version = 0;
        int elements = 0;
        int pitch = 0;
        int radius = 0;
    };

    ClariusCast* m_bridge = nullptr;
    mutable InfoRecord m_info;
    bool m_scanning = false;
    bool m_connectedNoImage = false;
    unsigned int m_rememberedFps = 0;
    unsigned int m_fps = 0;
    double m_depth = 0;
    double m_calibration = 0;
    std::unique_ptr<CountdownTimer> m_autoFreeze;
    std::unique_ptr<CountdownTimer> m_spectrumTimer;
    std::unique_ptr<CountdownTimer> m_scanCheck;
    bool m_pwMode = false;
    QImage m_strip;
    double m_baseline = 50;
};
