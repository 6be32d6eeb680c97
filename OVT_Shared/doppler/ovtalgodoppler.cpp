/*
 * Keeps the region, calibration, threshold and zero line between frames and runs the tracing steps
 * on each frame. The region, the calibration and a zero line have to be set first, because
 * computeDoppler reads the stored values and does not search for the baseline itself. It fills one
 * trace, from which the contour, peaks, sweep output and mean velocities are all derived. toObject
 * then builds the line points and packs the results, so zeroLine() and updateLine() show a moved
 * line only after it has run.
 */
#include "doppler/ovtalgodoppler.h"

#include "archive/ovt_nullvalue.h"
#include "doppler/dopplerzeroline.h"
#include "settings/configflags.h"

#include <cmath>

namespace {

const float nullVelocity = float(ovt::nullValue);

QVariantList toVariantList(const std::vector<QPointF>& points)
{
    QVariantList list;
    list.reserve(qsizetype(points.size()));
    for (const QPointF& p : points)
        list.append(p);
    return list;
}

} // namespace

OVTAlgoDoppler::OVTAlgoDoppler(QObject* parent)
    : QObject(parent), m_meanVelPos(nullVelocity), m_meanVelNeg(nullVelocity), m_maxVel(nullVelocity),
      m_minVel(nullVelocity), m_edVel(nullVelocity)
{
}

void OVTAlgoDoppler::initialize()
{
    setInvalid();
    m_threshold = 0;
    m_automaticThreshold = true;
    m_calibration = QPointF(0, 0);
    m_zeroLine = -1.0f;
    m_updatePosition = -1.0f;
    m_sweep.restart();
    m_sweep.clearOutput();
    m_region = ROI_int();
}

void OVTAlgoDoppler::clearResults()
{
    m_contour.clear();
    m_trace.clear();
    m_peakPos.clear();
    m_peakNeg.clear();
    m_peakED.clear();
}

// The line points go, but the zero line row and the sweep position stay, so the next toObject
// builds both lines again from them.
void OVTAlgoDoppler::setInvalid()
{
    clearResults();
    m_zeroLinePoints.clear();
    m_updateLinePoints.clear();
    m_meanVelPos = nullVelocity;
    m_meanVelNeg = nullVelocity;
    m_maxVel = nullVelocity;
    m_minVel = nullVelocity;
    m_edVel = nullVelocity;
}

void OVTAlgoDoppler::pwVelocityBufferRestart()
{
    // The old position must go too, or the new recording could be fed a column that belongs to the
    // previous one.
    m_updatePosition = -1.0f;
    m_sweep.restart();
}

void OVTAlgoDoppler::setROI(const ROI_int& roi)
{
    m_region = roi;
}

void OVTAlgoDoppler::resetROI()
{
    m_region = ROI_int();
}

bool OVTAlgoDoppler::isValidROI() const
{
    return ovt::doppler::isUsableRegion(m_region);
}

void OVTAlgoDoppler::setCalibration(QPointF calibration)
{
    m_calibration = calibration;
}

bool OVTAlgoDoppler::isCalibrationUsable() const
{
    const double cx = m_calibration.x();
    const double cy = m_calibration.y();
    // Infinity would pass the tests against 0, so finiteness is tested separately.
    return std::isfinite(cx) && std::isfinite(cy) && cx > 0 && cy > 0;
}

int OVTAlgoDoppler::setThreshold(int threshold)
{
    m_threshold = threshold <= 0 ? 1 : (threshold > 100 ? 100 : threshold);
    // From here on zeroLineFind leaves the threshold alone; only initialize turns the automatic
    // choice on again.
    m_automaticThreshold = false;
    return m_threshold;
}

void OVTAlgoDoppler::zeroLineFind(const ImageBGRA& image)
{
    const ovt::doppler::ZeroLineResult found = ovt::doppler::findZeroLine(image, m_region);
    // A failed search stores -1 and so drops an earlier zero line, while the threshold keeps its
    // value.
    m_zeroLine = found.row;
    if (found.row >= 0 && m_automaticThreshold)
        m_threshold = found.suggestedThreshold;
}

void OVTAlgoDoppler::zeroLineSet(float row)
{
    // A row outside the region, or NaN, is ignored and the current line stays; zeroLineSetInvalid
    // is the way to remove it.
    if (row >= 0 && row <= float(m_region.height))
        m_zeroLine = row;
}

void OVTAlgoDoppler::zeroLineUp()
{
    // Stops at 0, since a negative row would mean that there is no zero line.
    if (m_zeroLine >= 0.5f)
        m_zeroLine -= 0.5f;
}

void OVTAlgoDoppler::zeroLineDown()
{
    // In a region 100 rows high the last step goes from 98 to 98.5. A missing line (-1) is not
    // moved.
    if (m_zeroLine >= 0 && m_zeroLine < float(m_region.height) - 1.5f)
        m_zeroLine += 0.5f;
}

void OVTAlgoDoppler::bufferClear()
{
    m_positiveMeans.clear();
    m_negativeMeans.clear();
}

void OVTAlgoDoppler::computeDoppler(const ImageBGRA& image)
{
    // Without a calibration (the owner's value for a refused one) no velocity has a meaning: nothing
    // is traced, and nothing is released to a recording.
    if (!isCalibrationUsable()) {
        // Returning here also keeps the frame out of the mean windows, so it does not pull the
        // averages.
        setInvalid();
        m_sweep.clearOutput();
        return;
    }
    const double cx = m_calibration.x();
    const double cy = m_calibration.y();
    const ROI_int& roi = m_region;

    clearResults();
    ovt::doppler::traceEnvelope(image, roi, m_zeroLine, m_threshold, m_trace);
    m_contour.reserve(qsizetype(m_trace.rows.size()));
    // Columns are shifted by the region's left edge, rows are taken from the trace unchanged: with
    // roi.x = 400, entry 10 lands at x = 410.
    for (size_t i = 0; i < m_trace.rows.size(); ++i)
        m_contour.append(QPointF(double(roi.x + int(i)), double(m_trace.rows[i])));

    // A traced frame reports 0, not the null value, when peak marking is switched off.
    m_maxVel = 0;
    m_minVel = 0;
    m_edVel = 0;
    if (ConfigFlags::isOn(QStringLiteral("DOPPLER_PEAKS"))) {
        m_peakFinder.mark(m_trace.heights, cx, cy, roi.x, float(roi.y) + m_zeroLine, m_marks);
        m_peakPos = toVariantList(m_marks.positive);
        m_peakNeg = toVariantList(m_marks.negative);
        m_peakED = toVariantList(m_marks.endDiastolic);
        m_maxVel = m_marks.maxVelocity;
        m_minVel = m_marks.minVelocity;
        m_edVel = m_marks.endDiastolicVelocity;
    }

    // Has to run before the sweep update below, which takes this position. With the flag off the
    // stored position is passed on as it is.
    if (ConfigFlags::isOn(QStringLiteral("DOPPLER_UPDATE_POSITION")))
        m_updatePosition = m_sweepFinder.find(image, roi);

    if (ConfigFlags::isOn(QStringLiteral("COMPUTE_DOPPLER_ENVELOPE")))
        m_sweep.update(m_updatePosition, m_trace.heights, cy, roi.width);

    // Average height over the region's columns in cm/s; a region without columns averages nothing.
    const double seconds = double(roi.width) / cx;
    // Dividing by cx * cy turns square pixels into cm, and dividing by the seconds gives cm/s.
    // With cx = 150, cy = 1.5 and 300 columns, a sum of 9000 gives 9000 / 225 / 2 = 20 cm/s, the
    // same as a mean height of 30 pixels over 1.5.
    const double positiveSample = seconds > 0 ? m_trace.positiveSum / (cx * cy) / seconds : 0.0;
    const double negativeSample = seconds > 0 ? m_trace.negativeSum / (cx * cy) / seconds : 0.0;
    m_positiveMeans.push(float(positiveSample));
    m_negativeMeans.push(float(negativeSample));
    m_meanVelPos = m_positiveMeans.mean();
    m_meanVelNeg = -m_negativeMeans.mean();
}

QVariantMap OVTAlgoDoppler::toObject()
{
    const ROI_int& roi = m_region;
    // Emptied first so that repeated calls do not pile up points; without a zero line the list
    // stays empty.
    m_zeroLinePoints.clear();
    if (m_zeroLine >= 0) {
        const float row = float(roi.y) + m_zeroLine;
        m_zeroLinePoints.append(QPointF(roi.x, row));
        m_zeroLinePoints.append(QPointF(roi.x + roi.width, row));
    }
    m_updateLinePoints.clear();
    if (m_updatePosition >= 0) {
        const float column = float(roi.x) + m_updatePosition;
        m_updateLinePoints.append(QPointF(column, roi.y));
        m_updateLinePoints.append(QPointF(column, roi.y + roi.height));
    }

    QVariantMap map;
    map.insert(QStringLiteral("pwdContour"), m_contour);
    map.insert(QStringLiteral("pwdBuffer"), m_sweep.chunk());
    map.insert(QStringLiteral("pwdExtraBuffer"), m_sweep.tail());
    map.insert(QStringLiteral("peakPos"), m_peakPos);
    map.insert(QStringLiteral("peakNeg"), m_peakNeg);
    map.insert(QStringLiteral("peakED"), m_peakED);
    map.insert(QStringLiteral("meanVelPos"), m_meanVelPos);
    map.insert(QStringLiteral("meanVelNeg"), m_meanVelNeg);
    map.insert(QStringLiteral("maxVel"), m_maxVel);
    map.insert(QStringLiteral("minVel"), m_minVel);
    map.insert(QStringLiteral("edVel"), m_edVel);
    map.insert(QStringLiteral("zeroLine"), m_zeroLinePoints);
    map.insert(QStringLiteral("updateLine"), m_updateLinePoints);
    return map;
}
