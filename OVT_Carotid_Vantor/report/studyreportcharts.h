#pragma once

#include "report/carotidreference.h"

#include <QDir>
#include <QImage>
#include <QString>

class StudyReportSet;

// The chart pictures of the whole-study report: each chart base of the report set with the patient's
// result marked at fixed pixel places of its artwork (truncated to whole pixels), saved into the
// report work folder whether it carries a marker or not.
namespace studyreportcharts {

struct Marks
{
    carotidreference::Sex sex = carotidreference::Sex::Unknown;
    int age = 0;               // whole years; 0 when unknown
    double cImt = 0;           // mm
    double distensibility = 0; // 10⁻³/kPa
    double imtPercentile = 0;
    double distensibilityPercentile = 0;
    double leftStenosis = 0;   // %
    double rightStenosis = 0;  // %
};

// The base file names of the sex's age charts.
QString imtGraphBase(carotidreference::Sex sex);
QString distensibilityGraphBase(carotidreference::Sex sex);

// Each returns a marked copy of `base` in ARGB32. cIMT against age: a point for 0 ≤ c ≤ 1.2 mm and
// 15 ≤ age < 85 with grey dashed guides from both axes.
QImage imtGraph(const QImage& base, double cImt, int age);
// Distensibility against age: a point for 0 ≤ d ≤ 80 and 15 ≤ age < 85 with guides from both axes.
QImage distensibilityGraph(const QImage& base, double distensibility, int age);
// The percentile bar: a blue line at the percentile when the age is known.
QImage stripe(const QImage& base, double percentile, int age);
// The stenosis stages: a blue line at the stenosis, and the side's caption.
QImage plaqueStages(const QImage& base, double stenosis, const QString& caption);

// Writes "imtGraph.png", "imtStripe.png", "plaqueStages_left.png", "plaqueStages_right.png",
// "distStripe.png" and "distGraph.png" into `workFolder`. A base that does not load or a picture that
// cannot be saved is logged and left out; false when any was.
bool drawAll(const StudyReportSet& set, const QDir& workFolder, const Marks& marks);

} // namespace studyreportcharts
