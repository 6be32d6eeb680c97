#pragma once

#include <QString>

class OVTGraphValues;

// A picture of a series for a document report: the last `interval` seconds of the series as a black
// line on a transparent 1800 x 400 picture, the value axis scaled to the samples in view, painted off
// screen with the graph item the views show.
namespace reportpicture {

constexpr int width = 1800;
constexpr int height = 400;

// Paints `series` (which painting leaves as it is) and saves the picture as PNG at `path`; false, with
// a log line, when it cannot be saved.
bool save(OVTGraphValues& series, double interval, bool timeLabels, const QString& path);

} // namespace reportpicture
