#pragma once

#include "algorithms/diameterlowpass.h"
#include "algorithms/ovtalgodistension.h"
#include "algorithms/walledgesearch.h"
#include "algorithms/wallregions.h"

#include "plugin/imagebgra.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

class AbstractROI;
class OVTGraphValues;
class TimedList;

// The carotid B-mode wall tracker. In a region of interest across the vessel it finds both walls
// (WallEdgeSearch) and measures per frame the far-wall IMT, the diameter between the near and far
// media-adventitia lines along the perpendicular to the far line, and the wall angle. In video analysis
// the diameter is low-pass filtered on line (DiameterLowPass) and watched for pulses
// (OVTAlgoDistension). Knows nothing of studies or drawing; not safe for concurrent use.
class OVTAlgoImt : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList contourLI READ contourLI)
    Q_PROPERTY(QVariantList contourMA READ contourMA)
    Q_PROPERTY(QPointF fwCentral READ fwCentral)
    Q_PROPERTY(QPointF nwCentral READ nwCentral)
    Q_PROPERTY(float diameter READ diameter)
    Q_PROPERTY(float unfilteredDiameter READ unfilteredDiameter)
    Q_PROPERTY(float imt READ imt)
    Q_PROPERTY(float imtMax READ imtMax)
    Q_PROPERTY(float imtMin READ imtMin)
    Q_PROPERTY(float imtStd READ imtStd)
    Q_PROPERTY(double angle READ angle)
    Q_PROPERTY(bool distensibilityAvailable READ distensibilityAvailable)
    Q_PROPERTY(double timeLocalMin READ timeLocalMin)
    Q_PROPERTY(double localMin READ localMin)
    Q_PROPERTY(double timeLocalMax READ timeLocalMax)
    Q_PROPERTY(double localMax READ localMax)

public:
    explicit OVTAlgoImt(QObject* parent = nullptr);

    // The per-frame analysis; false, with nothing changed, while the region or calibration is unusable.
    bool computeImtDiameter(const ImageBGRA& frame, double frameTime);
    // The sixteen results under their property names.
    QVariantMap toObject() const;
    // Results to "nothing found"; the last pulse is kept.
    void setInvalid();
    // Region, rotation and wall sub-regions from the item; false (region all 0) without an item or for
    // a width or height outside 10 ... 500 px.
    bool setROI(const AbstractROI* region);
    // Three analysis passes that move the region vertically onto the vessel and turn it to the wall;
    // the new centre and the wall angle (NaN when none was measured, the rotation is then kept). The
    // tracking state (filter, pulse detector, held diameter and IMT) is left as it was.
    void autoROIPosition(const ImageBGRA& frame, QPointF& centre, double& angle);
    // Kernels, tolerances and a tracking reset for 1 ... 100 px/mm; otherwise calibration 0 and false.
    bool setCalibration(float pixelsPerMm);
    // A new tracking run: no held diameter or IMT, empty filter window, pulse detector re-initialised.
    void internalParReset();
    // Tracking state and both walls' settings back to their defaults, then calibration 10 px/mm.
    void imtAlgoClear();
    // Clamps to 1 ... 100; on a change sets both LI fractions and returns true.
    bool setImtThreshold(int threshold);
    // The frame rate and the filter kernel of it; the owner resets the tracking afterwards.
    void setFps(double fps);
    // Off-line zero-phase filtering of a recorded series with the kernel of the last setFps.
    void postProcDiameter(OVTGraphValues* unfiltered, OVTGraphValues* filtered, TimedList* pulses);
    // The kernel of the nearest frame rate key, normalised to unit sum.
    static std::vector<double> setLPFilter(double fps);

    // The per-wall search and its kernels.
    int processFarWall(const ImageBGRA& frame, IMTOutParams& out) { return m_search.processFarWall(frame, out); }
    int processNearWall(const ImageBGRA& frame, IMTOutParams& out) { return m_search.processNearWall(frame, out); }
    void setWallPar(IMTWallParams& wall, float kernelCalibration) const { m_search.setWallPar(wall, kernelCalibration); }
    static void initGaussian(std::vector<float>& kernel, unsigned size, float sigma)
    {
        WallEdgeSearch::initGaussian(kernel, size, sigma);
    }
    static float computeFOAM(const ImageBGRA& frame, int x, int y, const std::vector<float>& meanKernel,
                             const std::vector<float>& momentKernel, int size)
    {
        return WallEdgeSearch::computeFOAM(frame, x, y, meanKernel, momentKernel, size);
    }

    QVariantList contourLI() const { return m_contourLI; }
    QVariantList contourMA() const { return m_contourMA; }
    QPointF fwCentral() const { return m_fwCentral; }
    QPointF nwCentral() const { return m_nwCentral; }
    float diameter() const { return m_diameter; }
    float unfilteredDiameter() const { return m_unfilteredDiameter; }
    float imt() const { return m_imt; }
    float imtMax() const { return m_imtMax; }
    float imtMin() const { return m_imtMin; }
    float imtStd() const { return m_imtStd; }
    double angle() const { return m_angle; }
    bool distensibilityAvailable() const { return m_distension.distensibilityAvailable(); }
    double timeLocalMin() const { return m_distension.timeLocalMin(); }
    double localMin() const { return m_distension.localMin(); }
    double timeLocalMax() const { return m_distension.timeLocalMax(); }
    double localMax() const { return m_distension.localMax(); }

    const TrackerRegion& region() const { return m_region; }
    float calibration() const { return m_search.calibration; }
    double fps() const { return m_filter.fps(); }
    double lastFrameTime() const { return m_filter.lastFrameTime(); }
    const std::vector<double>& lpCoefficients() const { return m_filter.coefficients(); }
    const std::vector<float>& diameterHistory() const { return m_filter.history(); }
    float rawDiameter() const { return m_rawDiameter; }
    bool diameterValid() const { return m_diameterValid; }
    float farImt() const { return m_farImt; }
    bool imtValid() const { return m_imtValid; }
    int imtThreshold() const { return m_imtThreshold; }
    bool staticAnalysis() const { return m_search.staticAnalysis; }
    void setStaticAnalysis(bool on) { m_search.staticAnalysis = on; }
    IMTWallParams& nearWall() { return m_search.nearWall; }
    IMTWallParams& farWall() { return m_search.farWall; }
    const OVTAlgoDistension& distension() const { return m_distension; }

private:
    bool usable() const;
    // Steps up to the diameter: both walls, the contours, the angle and the two ends. The far result.
    int analyse(const ImageBGRA& frame);
    void zeroRegion();

    TrackerRegion m_region;
    WallEdgeSearch m_search;
    DiameterLowPass m_filter;
    OVTAlgoDistension m_distension;
    IMTOutParams m_farOut;
    IMTOutParams m_nearOut;
    int m_imtThreshold = 0;

    float m_rawDiameter = 0;
    bool m_diameterValid = false;
    float m_farImt = 0;
    bool m_imtValid = false;

    QVariantList m_contourLI;
    QVariantList m_contourMA;
    QPointF m_fwCentral;
    QPointF m_nwCentral;
    float m_diameter = 0;
    float m_unfilteredDiameter = 0;
    float m_imt = 0;
    float m_imtMax = 0;
    float m_imtMin = 0;
    float m_imtStd = 0;
    double m_angle = 0;
};
