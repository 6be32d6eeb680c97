#pragma once

// Frames and set-ups shared by the tests of the carotid plug-in's frame road.

#include "syntheticwall.h"
#include "trackersetup.h"

#include "plugin/ovtcarotidvantor.h"
#include "study/studyentity.h"

#include <QPointF>
#include <QVariantList>

#include <opencv2/core.hpp>

#include <memory>

namespace ovt::test {

// The picture as the frame type the plug-in receives: B, G, R, A, owning its pixels.
inline cv::Mat toMat(SyntheticFrame& frame)
{
    return cv::Mat(frame.height, frame.width, CV_8UC4, frame.pixels.data()).clone();
}

inline cv::Mat blackFrame(int width, int height)
{
    return cv::Mat(height, width, CV_8UC4, cv::Scalar(0, 0, 0, 255));
}

// Colour of a frame pixel as (B, G, R, A).
inline cv::Vec4b pixelAt(const cv::Mat& frame, QPointF point)
{
    return frame.at<cv::Vec4b>(int(point.y()), int(point.x()));
}

// The plug-in's record of the last frame, which the analysis reads.
class ProbedCarotid : public OVTCarotidVantor
{
public:
    using OVTPluginInterface::isLastFrameValid;
    using OVTPluginInterface::lastFrameTime;
};

// A plug-in tracking a vessel of `vessel` in live analysis: a study in stiffness-and-IMT mode, the
// region item over the vessel, its calibration and frame rate.
struct LiveTracking
{
    explicit LiveTracking(const Vessel& v, double fps = 25) : vessel(v)
    {
        // As the program does once after loading: the tracker gets its defaults.
        plugin.registerProperties(nullptr);
        auto* study = new StudyEntity;
        study->setMeasurements(0);
        plugin.setCurrentStudy(study);
        plugin.resetProcessing();
        region = regionItem(QPointF(v.width / 2.0, v.centreRow), v.regionSize(), 0, QSizeF(v.width, v.height));
        plugin.setFps(fps);
        plugin.setDiameterCalibration(float(v.calibration));
        plugin.setDiameterRoi(region.get());
    }

    // No study from here on; the plug-in lets go of it and it is deleted.
    void releaseStudy()
    {
        std::unique_ptr<StudyEntity> study(plugin.currentStudy());
        plugin.setCurrentStudy(nullptr);
    }

    Vessel vessel;
    ProbedCarotid plugin;
    std::unique_ptr<ROI_Rectangle> region;
};

} // namespace ovt::test
