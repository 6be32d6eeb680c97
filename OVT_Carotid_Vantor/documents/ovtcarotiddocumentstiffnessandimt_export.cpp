// The stiffness document's parts of the CSV and TSV exports: its result columns and its data section
// (analysis interval, heart cycles, frame by frame, and the Doppler envelope when asked for).

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "documents/editedseries.h"
#include "documents/stiffnessandimtlabels.h"
#include "settings/configflags.h"
#include "study/csvfields.h"
#include "study/documentvalues.h"

#include <cmath>
#include <limits>

using namespace stiffnessandimtlabels;

namespace {

const QString blankLines = QStringLiteral("\n\n\n");

bool flagOn(const char* name)
{
    return ConfigFlags::isOn(QLatin1String(name));
}

// A value of the data section: fixed point in the default locale, an empty cell when missing.
QString cell(double value, int decimals)
{
    return documentvalues::exportFixed(value, decimals, QString());
}

// Velocities among the result columns show "-.-" when missing, unlike the data section, where cell
// leaves the field empty.
QString velocity(double value)
{
    return documentvalues::exportFixed(value, 2, QStringLiteral("-.-"));
}

// Whole milliseconds, halves away from zero.
double roundedMs(double seconds)
{
    return std::round(seconds * 1000);
}

// A time of the envelope table in whole milliseconds (truncated) and as a clock text, "mm:ss.zzz"
// or from an hour on "hh:mm:ss.zzz"; both empty for a time the recording does not have.
QStringList envelopeTime(double seconds)
{
    // The range is checked before the conversion below, since casting a double that does not fit
    // into qint64 is undefined behaviour.
    if (!documentvalues::isWritable(seconds) || seconds < 0
        || seconds * 1000 >= double(std::numeric_limits<qint64>::max()))
        return {QString(), QString()};
    const qint64 ms = qint64(seconds * 1000);
    const qint64 hours = ms / 3600000;
    const auto padded = [](qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    // 65.25 s is 65250 ms and gives "01:05.250"; 3725.5 s is 3725500 ms, whose 62 whole minutes
    // leave 2 after the hour, and gives "01:02:05.500".
    QString clock = padded(ms / 60000 % 60, 2) + u':' + padded(ms / 1000 % 60, 2) + u'.' + padded(ms % 1000, 3);
    if (hours > 0)
        clock = padded(hours, 2) + u':' + clock;
    return {documentvalues::exportCount(ms), clock};
}

} // namespace

// The titles must keep the order and number of the values in exportGetResultsDocument: sixteen
// columns, or nineteen with DOPPLER_PEAKS. A column added in one method needs its partner in the
// other, or the later columns shift under wrong titles.
QString OVTCarotidDocumentStiffnessAndIMT::exportGetHeaderDocument(char separator)
{
    QStringList titles = {kCalibrationValue,        kIMTString,
                          kIMTMinString,            kIMTMaxString,
                          kIMTStdString,            kMeanDiameterString,
                          kSystolicDiameterString,  kDiastolicDiameterString,
                          kSystolicPressureString,  kDiastolicPressureString,
                          kDistensionString,        kDistensibilityString,
                          kComplianceString,        kStiffnessString,
                          kYoungsModulusString,     kMeanVelocityString};
    if (flagOn("DOPPLER_PEAKS"))
        titles << kMaxVelocityString << kMinVelocityString << kEdVelocityString;
    return csvfields::line(titles, separator);
}

QString OVTCarotidDocumentStiffnessAndIMT::exportGetResultsDocument(char separator)
{
    using documentvalues::exportFixed;
    // The mean velocity is the sum of the positive and the negative mean. With one of them
    // missing, the null value goes out in place of a sum that would cover only one direction.
    const bool bothVelocities = documentvalues::isWritable(m_meanPosVel) && documentvalues::isWritable(m_meanNegVel);
    QStringList values = {exportFixed(m_calibrationValue, 2),
                          exportFixed(m_meanImt, 3),
                          exportFixed(m_minImt, 3),
                          exportFixed(m_maxImt, 3),
                          exportFixed(m_stdImt, 3),
                          exportFixed(m_meanDiameter, 2),
                          exportFixed(m_meanSystolicDiameter, 2),
                          exportFixed(m_meanDiastolicDiameter, 2),
                          documentvalues::exportInteger(m_systolicPressure),
                          documentvalues::exportInteger(m_diastolicPressure),
                          exportFixed(m_distension, 3),
                          exportFixed(m_distensibility, 2),
                          exportFixed(m_compliance, 3),
                          exportFixed(m_stiffness, 3),
                          exportFixed(m_youngsModulus, 1),
                          velocity(bothVelocities ? m_meanPosVel + m_meanNegVel : ovt::nullValue)};
    // Tests the same flag as the header, so that titles and values grow together.
    if (flagOn("DOPPLER_PEAKS"))
        values << velocity(m_maxVel) << velocity(m_minVel) << velocity(m_edVel);
    return csvfields::line(values, separator);
}

// Puts the parts in a fixed order: the window, the heart cycles, the frames and, if its flag is
// on, the envelope. The window times are written in milliseconds without rounding, whereas
// exportFrames rounds the same two times before it compares them.
QString OVTCarotidDocumentStiffnessAndIMT::exportGetDataDocument(char separator)
{
    const double from = startTime();
    QString text = blankLines;
    text += csvfields::line({kStartAnalysisTimeString, kEndAnalysisTimeString}, separator);
    text += csvfields::line({documentvalues::exportGeneral(from * 1000), documentvalues::exportGeneral(m_endTime * 1000)},
                            separator);
    text += blankLines;
    text += exportHeartCycles(separator);
    text += blankLines;
    text += exportFrames(separator);
    if (flagOn("EXPORT_DOPPLER_ENVELOPE"))
        text += exportDopplerEnvelope(separator);
    return text;
}

// Every heart cycle flagged valid, in stored order; "Interval of analysis" is 1 exactly for the
// cycles that the means are taken over (those lying wholly inside the analysis window).
QString OVTCarotidDocumentStiffnessAndIMT::exportHeartCycles(char separator) const
{
    // Diastole comes first because a cycle starts at its diastolic diameter and reaches the
    // systolic one at its peak; the cells below follow this order.
    QString text = csvfields::line({kDiastolicDiameterString, kSystolicDiameterString, kDiastolicDiameterTimeString,
                                    kSystolicDiameterTimeString, kIntervalOfAnalysis},
                                   separator);
    const double from = startTime();
    for (const QVariant& entry : m_pulses) {
        HeartCycle cycle{};
        bool valid = false;
        // readRecord fills both cycle and valid, so its result is tested first; an unreadable
        // entry is skipped just like one flagged invalid.
        if (!heartcycles::readRecord(entry, cycle, valid) || !valid)
            continue;
        // The diameters are looked up in the series at the exact times; only the printed times are
        // rounded to whole milliseconds.
        text += csvfields::line({cell(m_instantDiameter.valueAt(cycle.start), 6),
                                 cell(m_instantDiameter.valueAt(cycle.peak), 6),
                                 documentvalues::exportGeneral(roundedMs(cycle.start)),
                                 documentvalues::exportGeneral(roundedMs(cycle.peak)),
                                 heartcycles::liesWithin(cycle, from, m_endTime) ? QStringLiteral("1")
                                                                                 : QStringLiteral("0")},
                                separator);
    }
    return text;
}

// Rows run from frame 0, not from the window's start, up to the frame of the end time, and the
// last column tells which of them lie in the window. Each optional column depends on a flag read
// once at the top, which keeps the title line and the rows in step.
QString OVTCarotidDocumentStiffnessAndIMT::exportFrames(char separator) const
{
    const bool unfiltered = flagOn("EXPORT_CAR_UNF_DIAM");
    const bool peaks = flagOn("DOPPLER_PEAKS");

    QStringList titles = {kTimeString, kInstantDiamString};
    if (unfiltered)
        titles << kUnfilteredDiamString;
    titles << kIMTString << kMeanVelocityString;
    if (peaks)
        titles << kMaxVelocityString << kMinVelocityString << kEdVelocityString;
    titles << kIntervalOfAnalysis;
    QString text = csvfields::line(titles, separator);

    // Diameter and IMT are written from edited series, without the excluded cycles and the cuts,
    // while the unfiltered diameter and the velocities are written as stored.
    const OVTGraphValues diameter = editedseries::withoutExcludedCycles(m_instantDiameter, m_pulses);
    const OVTGraphValues imt = editedseries::withoutCuts(m_imt, m_imtEditing);
    // The frame rate of the diameter series sets the row times for the whole table; the other
    // series are read at the same position i.
    const double fps = m_instantDiameter.fps();
    // The last row is the frame of the end time; an end no recording can have gives no rows.
    const double lastFrame = std::round(m_endTime * fps);
    // Writing !(fps > 0) also turns away a NaN rate, which fps <= 0 would let through. The upper
    // bound matters because the frame number and the loop counter are ints. In all these cases the
    // title line is still returned.
    if (diameter.values().isEmpty() || !(fps > 0) || !std::isfinite(lastFrame) || lastFrame < 0
        || lastFrame >= double(std::numeric_limits<int>::max()))
        return text;
    const int last = m_instantDiameter.frameFromTime(m_endTime);
    // The limits are rounded to whole milliseconds like the row times they are compared with, so a
    // fraction cannot push out a frame on the edge. At 30 frames per second frame 10 is at 333.33
    // ms and counts as 333, which is inside a window that starts at 0.3333 s, also 333.
    const double windowFrom = roundedMs(startTime());
    const double windowTo = roundedMs(m_endTime);

    QStringList row;
    for (int i = 0; i <= last; ++i) {
        row.clear();
        // The cast drops the fraction of a millisecond in the printed time, while the window test
        // further down rounds it.
        row << documentvalues::exportCount(qint64(m_instantDiameter.timeFromFrame(i) * 1000));
        row << cell(diameter.valueAtPosition(i), 6);
        if (unfiltered)
            row << cell(m_unfilteredDiameter.valueAtPosition(i), 6);
        row << cell(imt.valueAtPosition(i), 6);
        const double positive = m_velocityPositive.valueAtPosition(i);
        const double negative = m_velocityNegative.valueAtPosition(i);
        // As in the result columns, the velocity is a sum that needs both directions; here a
        // missing one gives an empty cell.
        row << (documentvalues::isWritable(positive) && documentvalues::isWritable(negative)
                    ? cell(positive + negative, 5)
                    : QString());
        if (peaks) {
            row << cell(m_velocityMax.valueAtPosition(i), 5) << cell(m_velocityMin.valueAtPosition(i), 5)
                << cell(m_velocityEd.valueAtPosition(i), 5);
        }
        const double ms = std::round(i * 1000.0 / fps);
        // Both limits are inside the window, so the frames at its start and its end get 1.
        row << (ms >= windowFrom && ms <= windowTo ? QStringLiteral("1") : QStringLiteral("0"));
        text += csvfields::line(row, separator);
    }
    return text;
}

// Only the first and the last sample carry a time, those of the buffer's start and end; the rows
// between hold the velocity alone. An empty buffer gives just the titles.
QString OVTCarotidDocumentStiffnessAndIMT::exportDopplerEnvelope(char separator) const
{
    QString text = QStringLiteral("\n\n");
    text += csvfields::line({QStringLiteral("Doppler Velocity"), QStringLiteral("Time [ms]"),
                             QStringLiteral("Time [mm:ss]")},
                            separator);
    const QList<double>& samples = m_pwVelBuffer.values();
    for (qsizetype k = 0; k < samples.size(); ++k) {
        QStringList fields = {cell(samples.at(k), 5)};
        // With a single sample this branch wins, so that row shows the start time and the end time
        // is not written.
        if (k == 0)
            fields << envelopeTime(m_pwVelStartTime);
        else if (k == samples.size() - 1)
            fields << envelopeTime(m_pwVelEndTime);
        text += csvfields::line(fields, separator);
    }
    return text;
}
