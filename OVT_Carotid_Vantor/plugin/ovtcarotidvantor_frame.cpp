// The per-frame road: the frame is analysed in place (or, in review, given the stored overlays) and
// painted under the state mutex; the region item, the profiling value and the result signals follow
// once the mutex is released.
#include "plugin/ovtcarotidvantor.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "drawing/abstractroi.h"
#include "plugin/carotidoverlays.h"
#include "services/profilingmanager.h"
#include "settings/configflags.h"

#include <QDebug>
#include <QThread>

#include <cmath>

namespace {

const QString timestampKey = QStringLiteral("timestamp");

bool isBgraFrame(const cv::Mat& img)
{
    return !img.empty() && img.type() == CV_8UC4 && img.dims == 2;
}

} // namespace

void OVTCarotidVantor::onFrameReceived(const cv::Mat& img, double timestamp, bool bValid)
{
    const bool onGuiThread = isGuiThread();
    // On the GUI thread the snapshot is taken for this very frame; a player's frames use the last one
    // and ask for the next.
    CarotidReviewSnapshot fresh;
    if (onGuiThread)
        fresh = CarotidReviewSnapshot::take(currentStudy(), currentReviewDocId(), m_reviewMode, m_reviewDoc);

    FrameOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (onGuiThread)
            m_snapshot = std::move(fresh);
        // Anything but four 8-bit channels would be read past its rows: such a frame is not analysed.
        const bool usable = bValid && isBgraFrame(img);
        if (bValid && !usable && !img.empty())
            qDebug() << "OVTCarotidVantor::onFrameReceived: not a B, G, R, A frame, type" << img.type();
        m_currentFrame = &img;
        // Both analyses read the frame before any overlay goes into it: no copy of it is needed.
        viewLastFrame(img, timestamp, usable);
        if (!usable)
            qDebug() << "Unable to convert frame";
        if (m_snapshot.isReview()) {
            drawReview();
        } else {
            outcome.analysed = true;
            const bool bmodeDrawn = bmodeStep(usable, outcome);
            const bool dopplerDrawn = dopplerStep(usable, outcome);
            drawLive(bmodeDrawn, dopplerDrawn);
        }
        forgetFrameView();
        m_currentFrame = nullptr;
    }
    if (!onGuiThread)
        requestSnapshotRefresh();
    publish(outcome, onGuiThread);
}

bool OVTCarotidVantor::bmodeStep(bool valid, FrameOutcome& outcome)
{
    if (!valid) {
        m_imt.setInvalid();
        outcome.diameterResults = m_imt.toObject();
        outcome.diameterResults.insert(timestampKey, lastFrameTime());
        return false;
    }
    const ImageBGRA frame = lastFrameView();
    if (m_autoPlacement) {
        QPointF centre;
        double angle = 0;
        m_imt.autoROIPosition(frame, centre, angle);
        outcome.placed = true;
        outcome.placedCentre = centre;
        outcome.placedAngle = angle;
        m_autoPlacement = false;
    }
    if (!m_imt.computeImtDiameter(frame, lastFrameTime()))
        m_imt.setInvalid();
    outcome.diameterResults = m_imt.toObject();
    outcome.diameterResults.insert(timestampKey, lastFrameTime());
    return m_snapshot.drawsLiveBmode();
}

bool OVTCarotidVantor::dopplerStep(bool valid, FrameOutcome& outcome)
{
    const ImageBGRA frame = lastFrameView();
    if (valid && m_dopplerEnabled && !m_doppler.zeroLineValid()) {
        const int threshold = m_doppler.threshold();
        const float row = m_doppler.zeroLineY();
        m_doppler.zeroLineFind(frame);
        outcome.thresholdChanged = m_doppler.threshold() != threshold;
        outcome.zeroLineChanged = !(m_doppler.zeroLineY() == row);
    }
    if (!valid || !m_dopplerEnabled || !m_doppler.zeroLineValid()) {
        m_doppler.setInvalid();
        outcome.dopplerResults = m_doppler.toObject();
        outcome.dopplerResults.insert(timestampKey, lastFrameTime());
        return false;
    }
    // The profiling service belongs to its thread: elsewhere the tracing is timed here and the value
    // handed over once the frame is done.
    ProfilingManager* profiling =
        ConfigFlags::isOn(QStringLiteral("ENABLE_PROFILING")) ? profilingManager() : nullptr;
    const bool profileHere = profiling && profiling->thread() == QThread::currentThread();
    const qint64 started = profiling && !profileHere ? ProfilingManager::monotonicNow() : 0;
    if (profileHere)
        profiling->clearDeltaTime();
    m_doppler.computeDoppler(frame);
    if (profiling) {
        outcome.profiled = true;
        outcome.profiledNs = double(profileHere ? profiling->getDeltaTime() : ProfilingManager::monotonicNow() - started);
    }
    outcome.dopplerResults = m_doppler.toObject();
    outcome.dopplerResults.insert(timestampKey, lastFrameTime());
    return true;
}

void OVTCarotidVantor::drawLive(bool bmode, bool doppler)
{
    const CarotidOverlayPainter painter(m_drawer);
    if (bmode) {
        const BmodeOverlay overlay{m_imt.contourLI(), m_imt.contourMA(), {m_imt.fwCentral(), m_imt.nwCentral()}};
        painter.drawBmode(*m_currentFrame, overlay, ConfigFlags::isOn(QStringLiteral("TRANSPARENT_OVERLAY")));
    }
    if (doppler) {
        const DopplerOverlay overlay{m_doppler.pwdContour(), m_doppler.peakPos(), m_doppler.peakNeg(),
                                     m_doppler.peakED(),     m_doppler.zeroLine(), m_doppler.updateLine()};
        painter.drawDoppler(*m_currentFrame, overlay);
    }
}

void OVTCarotidVantor::drawReview()
{
    const double frameTime = lastFrameTime();
    const CarotidOverlayPainter painter(m_drawer);
    painter.drawBmode(*m_currentFrame, m_snapshot.bmodeAt(frameTime),
                      ConfigFlags::isOn(QStringLiteral("TRANSPARENT_OVERLAY")));
    painter.drawDoppler(*m_currentFrame, m_snapshot.dopplerAt(frameTime));
}

void OVTCarotidVantor::publish(const FrameOutcome& outcome, bool onGuiThread)
{
    if (outcome.placed) {
        if (onGuiThread) {
            placeDiameterRoi(outcome.placedCentre, outcome.placedAngle);
        } else {
            const QPointF centre = outcome.placedCentre;
            const double angle = outcome.placedAngle;
            QMetaObject::invokeMethod(
                this, [this, centre, angle] { placeDiameterRoi(centre, angle); }, Qt::QueuedConnection);
        }
    }
    if (outcome.profiled) {
        if (ProfilingManager* profiling = profilingManager()) {
            const double value = outcome.profiledNs;
            if (profiling->thread() == QThread::currentThread())
                profiling->setProfileData1(value);
            else
                QMetaObject::invokeMethod(
                    profiling, [profiling, value] { profiling->setProfileData1(value); }, Qt::QueuedConnection);
        }
    }
    if (!outcome.analysed)
        return;
    emit diameterReady(outcome.diameterResults);
    if (outcome.thresholdChanged)
        emit dopplerThresholdChanged();
    if (outcome.zeroLineChanged)
        emit dopplerZeroLineChanged();
    emit dopplerReady(outcome.dopplerResults);
}

void OVTCarotidVantor::placeDiameterRoi(QPointF centre, double angle)
{
    if (!m_diameterRoi)
        return;
    m_diameterRoi->setRoiPosition(centre);
    // Without a measured angle the item keeps its rotation, as the tracker does.
    if (std::isfinite(angle))
        m_diameterRoi->setRoiRotation(angle);
}
