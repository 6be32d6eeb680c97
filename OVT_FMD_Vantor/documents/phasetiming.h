#pragma once

namespace ovt::fmd {

// A closed time window in seconds from the start of the recording.
struct TimeWindow
{
    double from = 0;
    double to = 0;
};

// The phases of one test and the windows that the alerts, values and results are taken over. An FMD
// test has a baseline, a cuff ischemia and a vasodilation; a vasodilation test has no ischemia, no
// cap on the search for the maximum and no recovery.
class PhaseTiming
{
public:
    // Recordings shorter than this (s) give no values at all.
    static constexpr double shortestTotal = 10;
    // The FMD maximum is searched in the first this many seconds of the vasodilation.
    static constexpr double maximumSearchCap = 120;
    // The recovery window is the last this many seconds, not before the vasodilation starts.
    static constexpr double recoverySpan = 30;

    static PhaseTiming flowMediated(double baseline, double ischemia, double vasodilation);
    static PhaseTiming vasodilationOnly(double baseline, double vasodilation);

    double baseline() const { return m_baseline; }
    double vasodilation() const { return m_vasodilation; }
    bool hasRecovery() const { return m_flowMediated; }
    // S, the start of the vasodilation, and T, the total.
    double vasodilationStart() const;
    double total() const;
    // T below the shortest total, or not a number at all.
    bool tooShort() const;
    // V exactly 0: there is no vasodilation to look at.
    bool noVasodilation() const { return m_vasodilation == 0; }

    TimeWindow baselineWindow() const;
    TimeWindow maximumWindow() const;
    TimeWindow recoveryWindow() const;
    // [S, T], the whole vasodilation, never capped.
    TimeWindow vasodilationWindow() const;

private:
    PhaseTiming(double baseline, double ischemia, double vasodilation, bool flowMediated);

    double m_baseline;
    double m_ischemia;
    double m_vasodilation;
    bool m_flowMediated;
};

} // namespace ovt::fmd
