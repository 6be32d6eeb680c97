#pragma once

#include <QObject>

#include <vector>

// Watches a diameter signal sample by sample and announces each heart cycle's diastolic minimum with
// the systolic maximum after it. A minimum is announced when it has become the centre of a window of
// 0.9 s (windowLength / 2 samples, about 0.45 s, after the minimum), with the largest newer sample as
// its maximum. Not safe for concurrent use.
class OVTAlgoDistension : public QObject
{
    Q_OBJECT

public:
    explicit OVTAlgoDistension(QObject* parent = nullptr);

    // Empties the window and sizes it for the frame rate: trunc(0.9 * fps) below 400 fps, 360 from
    // there, 0 (never announces) for a rate that is not positive. The last pulse is kept.
    void algoDistensioInit(double fps);
    // Feeds one sample; distensibilityAvailable then says whether it completed a pulse.
    void algoDistensionProcess(float value, double time);
    // distensibilityAvailable false until the next pulse; the pulse itself is kept.
    void clearAnnouncement() { m_available = false; }

    unsigned windowLength() const { return m_windowLength; }
    bool distensibilityAvailable() const { return m_available; }
    double timeLocalMin() const { return m_timeLocalMin; }
    double localMin() const { return m_localMin; }
    double timeLocalMax() const { return m_timeLocalMax; }
    double localMax() const { return m_localMax; }

private:
    std::vector<float> m_values; // newest first
    std::vector<double> m_times;
    unsigned m_windowLength = 0;
    bool m_available = false;
    double m_timeLocalMin = 0;
    double m_localMin = 0;
    double m_timeLocalMax = 0;
    double m_localMax = 0;
};
