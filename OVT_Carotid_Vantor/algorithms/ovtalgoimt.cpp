/*
 * Runs the wall search on a frame and turns its lines into the published results: contours, IMT,
 * diameter and wall angle. setROI and setCalibration prepare the region, the wall sub-regions and
 * the kernels, and computeImtDiameter refuses to run unless both succeeded. It calls analyse,
 * which clears the published results and refills what the frame yields, then either reports the
 * values as measured or passes the diameter through the low-pass filter and the pulse detector.
 * The raw diameter and far-wall IMT outlive a frame without a measurement, until internalParReset
 * starts a new run.
 */
#include "algorithms/ovtalgoimt.h"

#include "algorithms/diameterkernels.h"
#include "algorithms/diameterpostprocessing.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/abstractroi.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

constexpr int minRegion = 10;
constexpr int maxRegion = 500;
constexpr float minCalibration = 1;
constexpr float maxCalibration = 100;
constexpr float defaultCalibration = 10;
constexpr double degreesPerRadian = 57.295826;
const float nullFloat = float(ovt::nullValue);

bool insideLimits(int size)
{
    return size >= minRegion && size <= maxRegion;
}

void appendPoints(QVariantList& contour, const std::vector<cv::Point>& points)
{
    for (const cv::Point& p : points)
        contour.append(QPointF(p.x, p.y));
}

} // namespace

OVTAlgoImt::OVTAlgoImt(QObject* parent)
    : QObject(parent)
{
    setInvalid();
}

std::vector<double> OVTAlgoImt::setLPFilter(double fps)
{
    return DiameterKernels::select(fps);
}

void OVTAlgoImt::setFps(double fps)
{
    m_filter.setKernel(setLPFilter(fps), fps);
}

// Leaves m_rawDiameter and m_farImt alone, so a frame that finds nothing can still feed the held
// diameter to the filter.
void OVTAlgoImt::setInvalid()
{
    m_contourLI.clear();
    m_contourMA.clear();
    m_diameter = nullFloat;
    m_unfilteredDiameter = nullFloat;
    m_imt = nullFloat;
    m_imtMax = nullFloat;
    m_imtMin = nullFloat;
    m_imtStd = nullFloat;
    m_fwCentral = QPointF();
    m_nwCentral = QPointF();
    // NaN rather than the null value: autoROIPosition tests isfinite to learn whether a pass
    // measured an angle.
    m_angle = std::numeric_limits<double>::quiet_NaN();
    m_distension.clearAnnouncement();
}

void OVTAlgoImt::zeroRegion()
{
    m_region = TrackerRegion();
}

bool OVTAlgoImt::setROI(const AbstractROI* item)
{
    if (!item) {
        zeroRegion();
        return false;
    }
    const QPointF topLeft = item->topLeft();
    const double values[] = {topLeft.x(), topLeft.y(), item->roiWidth(), item->roiHeight(), item->roiRotation()};
    // The size test alone would let a NaN through, because it compares false with everything.
    for (double value : values) {
        // Also keeps the roundings below inside int.
        if (!std::isfinite(value) || std::abs(value) > 1e6) {
            qDebug() << "Diameter region refused: geometry is not a number or out of range";
            zeroRegion();
            return false;
        }
    }
    TrackerRegion region;
    region.x = int(std::lround(topLeft.x()));
    region.y = int(std::lround(topLeft.y()));
    region.width = int(std::lround(item->roiWidth()));
    region.height = int(std::lround(item->roiHeight()));
    region.rotation = item->roiRotation();
    // Tested after rounding: a width of 9.5 becomes 10 and is accepted, 500.5 becomes 501 and is
    // refused.
    if (!insideLimits(region.width) || !insideLimits(region.height)) {
        zeroRegion();
        return false;
    }
    m_region = region;
    m_search.rotation = region.rotation;
    WallRegions::layOut(m_region, m_search.nearWall, m_search.farWall);
    return true;
}

bool OVTAlgoImt::setCalibration(float pixelsPerMm)
{
    // Written as a negated range so that NaN is refused as well.
    if (!(pixelsPerMm >= minCalibration && pixelsPerMm <= maxCalibration)) {
        m_search.calibration = 0;
        return false;
    }
    m_search.calibration = pixelsPerMm;
    m_search.setWallPar(m_search.nearWall, pixelsPerMm);
    m_search.setWallPar(m_search.farWall, pixelsPerMm);
    // The held diameter and IMT are millimetres of the former scale, so they may not carry over.
    internalParReset();
    return true;
}

// Both copies of the far IMT go to 0 together. The pulse detector takes its frame rate here, which
// is why setFps needs this reset after it.
void OVTAlgoImt::internalParReset()
{
    m_rawDiameter = 0;
    m_diameterValid = false;
    m_farImt = 0;
    m_search.farImt = 0;
    m_imtValid = false;
    m_filter.reset();
    m_distension.algoDistensioInit(m_filter.fps());
}

void OVTAlgoImt::imtAlgoClear()
{
    internalParReset();
    // setCalibration reads each wall's distanceScale for the tolerances, so the defaults must be
    // in place by then.
    m_search.nearWall.setDefaults(WallSide::Near);
    m_search.farWall.setDefaults(WallSide::Far);
    setCalibration(defaultCalibration);
}

// A higher threshold lowers the share of the strongest edge that an LI edge must reach. For 50, x
// is 0.5 and the fractions become 0.9 (near) and 0.4 (far). The stored threshold starts at 0,
// which no clamped value equals, so the first call takes effect.
bool OVTAlgoImt::setImtThreshold(int threshold)
{
    int t = threshold > 100 ? 100 : threshold;
    if (t < 2)
        t = 1;
    if (t == m_imtThreshold)
        return false;
    m_imtThreshold = t;
    const float x = float(100 - t) / 100;
    m_search.nearWall.liFraction = 0.8f + 0.19999999f * x;
    m_search.farWall.liFraction = 0.2f + 0.40000004f * x;
    return true;
}

bool OVTAlgoImt::usable() const
{
    const float c = m_search.calibration;
    return insideLimits(m_region.width) && insideLimits(m_region.height) && c >= minCalibration
           && c <= maxCalibration;
}

// The far wall goes first because the near search is checked against its IMT and the diameter is
// measured from its MA line. Without a far MA line the near wall is not searched and the results
// stay at "nothing found".
int OVTAlgoImt::analyse(const ImageBGRA& frame)
{
    setInvalid();
    m_diameterValid = false;
    m_imtValid = false;

    const int farResult = m_search.processFarWall(frame, m_farOut);
    if (farResult == WallFound) {
        m_farImt = m_farOut.imt;
        // The near wall's checks use this frame's far IMT.
        m_search.farImt = m_farImt;
        m_imtValid = true;
        appendPoints(m_contourLI, m_farOut.pointsLI);
        appendPoints(m_contourMA, m_farOut.pointsMA);
    } else if (farResult == WallOnlyMA) {
        appendPoints(m_contourMA, m_farOut.pointsMA);
    } else {
        return farResult;
    }
    // Both results that get here have set slopeMA. A slope of 0.1 gives about 5.7 degrees.
    m_angle = std::atan(double(m_farOut.slopeMA)) * degreesPerRadian;

    const int nearResult = m_search.processNearWall(frame, m_nearOut);
    if (nearResult == WallFound)
        appendPoints(m_contourLI, m_nearOut.pointsLI);
    if (nearResult == WallFound || nearResult == WallOnlyMA)
        appendPoints(m_contourMA, m_nearOut.pointsMA);

    const bool nearLine = nearResult == WallFound || nearResult == WallOnlyMA;
    // When the near search found no line, m_nearOut may still hold an earlier frame's intercept
    // and slope; nearLine tells measure whether they count.
    const WallRegions::Diameter d =
        WallRegions::measure(m_search.farWall, m_search.rotation, m_farOut.interceptMA, m_farOut.slopeMA, nearLine,
                             m_nearOut.interceptMA, m_nearOut.slopeMA);
    if (!d.farFound)
        return farResult;
    m_fwCentral = d.farEnd;
    m_nwCentral = d.nearEnd;
    if (!d.nearFound)
        return farResult;
    // Pixels over px/mm: ends 70 px apart at 10 px/mm give 7 mm.
    const double length = std::hypot(d.nearEnd.x() - d.farEnd.x(), d.nearEnd.y() - d.farEnd.y());
    m_rawDiameter = float(length / double(m_search.calibration));
    m_diameterValid = true;
    return farResult;
}

// True means the frame was analysed, not that a wall was found; the caller has to look at the
// results for that.
bool OVTAlgoImt::computeImtDiameter(const ImageBGRA& frame, double frameTime)
{
    if (!usable())
        return false;
    const int farResult = analyse(frame);

    if (m_search.staticAnalysis) {
        if (m_imtValid) {
            m_imt = m_farImt;
            m_imtMax = m_farOut.imtMax;
            m_imtMin = m_farOut.imtMin;
            m_imtStd = m_farOut.imtStd;
        }
        if (m_diameterValid)
            m_diameter = m_rawDiameter;
        return true;
    }
    // m_unfilteredDiameter keeps the null value on a frame without a diameter, which marks the gap
    // that the filtered one bridges.
    if (m_diameterValid)
        m_unfilteredDiameter = m_rawDiameter;
    // Also without a diameter on this frame: the held one keeps the output moving.
    m_diameter = m_filter.step(m_rawDiameter, frameTime);
    if (farResult == WallFound)
        m_imt = m_farImt;
    m_distension.algoDistensionProcess(m_diameter, frameTime);
    return true;
}

void OVTAlgoImt::autoROIPosition(const ImageBGRA& frame, QPointF& centre, double& angle)
{
    if (!usable()) {
        centre = QPointF(m_region.x + m_region.width / 2, m_region.y + m_region.height / 2);
        angle = m_angle;
        return;
    }
    // Placement only: what the passes measure is not part of the tracking run.
    const float rawDiameter = m_rawDiameter;
    const bool diameterValid = m_diameterValid;
    const float farImt = m_farImt;
    const bool imtValid = m_imtValid;

    const int h = m_region.height;
    // Each pass searches the region as the pass before left it, so position and angle are refined
    // step by step.
    for (int pass = 0; pass < 3; ++pass) {
        analyse(frame);
        const double a = m_nwCentral.y();
        const double b = m_fwCentral.y();
        // Unset ends are at 0, so a positive y stands for a found end. With h = 100, ends at 80
        // and 150 put the top at 65, centred between them. A far end at 150 alone puts it at 60,
        // leaving the wall at 90 % of the height. With neither, the first pass moves down by 20 %.
        if (a > 0 && b > 0)
            m_region.y = int((a + b) / 2 - h / 2.0);
        else if (b > 0)
            m_region.y = int(b - 0.4 * h - 0.5 * h);
        else if (pass == 0)
            m_region.y = int(m_region.y + 0.2 * h);
        // Without a measured angle the region keeps its rotation: NaN would stop every later search.
        if (std::isfinite(m_angle))
            m_region.rotation = m_angle;
        // The search works from its own rotation and sub-regions, so both must follow m_region
        // before the next pass.
        m_search.rotation = m_region.rotation;
        WallRegions::layOut(m_region, m_search.nearWall, m_search.farWall);
    }

    // The far IMT is restored in both places, or the next near-wall check would use a value from
    // the placement passes.
    m_rawDiameter = rawDiameter;
    m_diameterValid = diameterValid;
    m_farImt = farImt;
    m_search.farImt = farImt;
    m_imtValid = imtValid;
    centre = QPointF(m_region.x + m_region.width / 2, m_region.y + m_region.height / 2);
    angle = m_angle;
}

void OVTAlgoImt::postProcDiameter(OVTGraphValues* unfiltered, OVTGraphValues* filtered, TimedList* pulses)
{
    DiameterPostProcessing::run(m_filter.coefficients(), unfiltered, filtered, pulses);
}

QVariantMap OVTAlgoImt::toObject() const
{
    return {
        {QStringLiteral("contourLI"), m_contourLI},
        {QStringLiteral("contourMA"), m_contourMA},
        {QStringLiteral("fwCentral"), m_fwCentral},
        {QStringLiteral("nwCentral"), m_nwCentral},
        {QStringLiteral("diameter"), m_diameter},
        {QStringLiteral("unfilteredDiameter"), m_unfilteredDiameter},
        {QStringLiteral("imt"), m_imt},
        {QStringLiteral("imtMax"), m_imtMax},
        {QStringLiteral("imtMin"), m_imtMin},
        {QStringLiteral("imtStd"), m_imtStd},
        {QStringLiteral("angle"), m_angle},
        {QStringLiteral("distensibilityAvailable"), distensibilityAvailable()},
        {QStringLiteral("timeLocalMin"), timeLocalMin()},
        {QStringLiteral("localMin"), localMin()},
        {QStringLiteral("timeLocalMax"), timeLocalMax()},
        {QStringLiteral("localMax"), localMax()},
    };
}
