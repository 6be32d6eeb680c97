#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

#include <optional>

class QDir;

// The two charts of the partner report layout: backgrounds of the report's own resources, each marked
// with a red dot where the test's result lies on their fixed axes.
namespace ovt::fmd::partner {

// FMD in percent against age in years: age 20 at x = 80 to 70 at x = 580, FMD 0 % at y = 335 to
// 16.5 % at y = 5.
extern const QString fmdBackground;
// Systolic against diastolic pressure: diastolic 60 at x = 80 to 120 at x = 505, systolic 200 at
// y = 15 down to 110 at y = 330.
extern const QString pressureBackground;

// The dot of the FMD chart: an age from 20 to below 50 (a text that is no number counts as 0) and an
// FMD ratio from 0 to 16.5 %; none otherwise.
std::optional<QPoint> fmdDot(const QVariant& age, double fmdRatio);
// The dot of the pressure chart: systolic 110 to 200 and diastolic 60 to 120 mmHg; none otherwise.
std::optional<QPoint> pressureDot(int systolic, int diastolic);

// Loads the background, draws the dot (20 x 20 px, solid red, centred on `dot`) and saves the
// picture as PNG at `path`. False, with a log line, when the background does not load or the picture
// cannot be saved.
bool saveMarkedChart(const QString& background, const std::optional<QPoint>& dot, const QString& path);

// "fmd_graph.png" and "pressure_graph.png" in the report folder, with or without their dots.
bool savePartnerCharts(const QVariant& age, double fmdRatio, int systolic, int diastolic, const QDir& folder);

} // namespace ovt::fmd::partner
