#pragma once

// What the FMD plug-in tests share: region items as the views make them, and a plug-in set up for a
// live examination of ExamFrames.

#include "examframes.h"

#include "drawing/roi_rectangle.h"
#include "plugin/ovtfmdvantor.h"

#include <QPointF>
#include <QRectF>

#include <memory>

namespace ovt::test {

// The plug-in with the frame it keeps for its algorithms in view.
class InspectableFMD : public OVTFMDVantor
{
public:
    using OVTFMDVantor::OVTFMDVantor;
    using OVTPluginInterface::isLastFrameValid;
    using OVTPluginInterface::lastFrameCopy;
    using OVTPluginInterface::lastFrameTime;
};

// A rectangle region lying over a picture of `area` with its pixel grid as coordinates.
inline std::unique_ptr<ROI_Rectangle> roiItem(const QRectF& region, const QSizeF& area = QSizeF(1920, 1080))
{
    auto item = std::make_unique<ROI_Rectangle>();
    item->setSize(area);
    item->setData(region.center(), QPointF(region.width(), region.height()), 0);
    return item;
}

inline QRectF rectOf(const cv::Rect& r)
{
    return QRectF(r.x, r.y, r.width, r.height);
}

// The views' set-up of a live examination: calibrations, both regions, Doppler on.
inline void startExamination(OVTFMDVantor& plugin, ExamFrames& frames, ROI_Rectangle& diameterItem,
                             ROI_Rectangle& dopplerItem, bool doppler = true)
{
    const ExamLayout& layout = frames.layout();
    plugin.resetProcessing();
    plugin.diameterSetCalibration(float(layout.pixelsPerMm));
    plugin.diameterSetRoi(&diameterItem);
    plugin.dopplerSetCalibration(QPointF(layout.dopplerCx, layout.dopplerCy));
    plugin.dopplerSetRoi(&dopplerItem);
    plugin.setEnableDoppler(doppler);
}

} // namespace ovt::test
