#pragma once

#include "ovt_common_global.h"

#include <QtGlobal>

class OVTGraphValues;

namespace graphaxis {

// The horizontal modes and vertical scalings of a graph, by the values of OVTGraphItem's enums.
enum Visualize { Fixed = 0, Wrapped = 1, WrappedClear = 2, Scrolling = 3 };
enum Scaling { FixedRange = 0, Computed = 1, ComputedOnVisible = 2 };
enum Direction { Normal = 0, Inverted = 1 };

// What a graph's mappings depend on besides its series.
struct Settings
{
    int direction = Normal;
    int visualize = Fixed;
    int scaling = Computed;
    double interval = 0;
    double min = 0;
    double max = 1;
    double translation = 0;
};

} // namespace graphaxis

// The time and value mappings of one graph at one moment: its settings, its series (may be null) and
// the item's width, which the mirrored directions refer to. Cheap to make; the series is only read.
class OVT_COMMON_EXPORT GraphMapping
{
public:
    GraphMapping(const graphaxis::Settings& settings, const OVTGraphValues* series, double itemWidth);

    // The interval I in seconds: the set one, or the series' length but at least 1/30 s.
    double currentInterval() const { return m_interval; }
    // I x fps, not rounded; 0 without a series.
    double framesPerInterval() const { return m_frames; }

    // The visible samples; nothing changes without a series. `first` is kept in the fixed mode.
    void visibleFrames(int& first, int& last) const;
    // The vertical range over the samples first..last; [0.9 lo, 1.1 lo] when it is empty or flat.
    void valueRange(double& lo, double& hi, int first, int last) const;
    // The range the value mappings and the paint use (first = 0 in the fixed mode).
    void valueRange(double& lo, double& hi) const;

    // -1 for a mode outside the enum.
    double timeToPx(double seconds, double w) const;
    double pxToTime(double x, double w) const;

    // A zero range maps every value to mid height.
    static double valueToPx(double value, double h, double lo, double hi);
    static double pxToValue(double y, double h, double lo, double hi);

    const OVTGraphValues* series() const { return m_series; }
    const graphaxis::Settings& settings() const { return m_settings; }

private:
    graphaxis::Settings m_settings;
    const OVTGraphValues* m_series;
    double m_itemWidth;
    qsizetype m_count = 0;
    double m_actualLength = 0;
    double m_interval = 0;
    double m_frames = 0;
};
