#include "plugin/carotidoverlays.h"

#include "drawing/drawingmanager.h"

#include <QPointF>

QVariantList CarotidOverlayPainter::foundEnds(const QVariantList& centre)
{
    QVariantList found;
    for (const QVariant& end : centre) {
        if (!end.toPointF().isNull())
            found.append(end);
    }
    return found;
}

void CarotidOverlayPainter::drawBmode(const cv::Mat& frame, const BmodeOverlay& overlay, bool transparent) const
{
    m_drawer.drawOverlay(frame, transparent ? DrawingManager::DiameterTPointsLI : DrawingManager::DiameterPointsLI,
                         overlay.pointsLI);
    m_drawer.drawOverlay(frame, transparent ? DrawingManager::DiameterTPointsMA : DrawingManager::DiameterPointsMA,
                         overlay.pointsMA);
    m_drawer.drawOverlay(frame, transparent ? DrawingManager::CenterTPoints : DrawingManager::CenterPoints,
                         foundEnds(overlay.centre));
}

void CarotidOverlayPainter::drawDoppler(const cv::Mat& frame, const DopplerOverlay& overlay) const
{
    m_drawer.drawOverlay(frame, DrawingManager::DopplerPoints, overlay.envelope);
    m_drawer.drawOverlay(frame, DrawingManager::DopplerPosPeakPoints, overlay.positivePeaks);
    m_drawer.drawOverlay(frame, DrawingManager::DopplerNegPeakPoints, overlay.negativePeaks);
    m_drawer.drawOverlay(frame, DrawingManager::DopplerEDPeakPoints, overlay.endDiastolicPoints);
    m_drawer.drawOverlay(frame, DrawingManager::ZeroLine, overlay.zeroLine);
    m_drawer.drawOverlay(frame, DrawingManager::UpdateLine, overlay.updateLine);
}
