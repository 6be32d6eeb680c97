/*
 * Carries a frame from arrival to its overlays and signals, and applies the views' settings to the
 * two analysers. A live frame is stored, then handled by diameterProcess and dopplerProcess under
 * one lock; both measure the stored view, draw on the incoming frame and leave what is to be
 * announced in a FrameOutcome local to the call. The process and apply helpers expect m_mutex to
 * be held already and take no lock, since a std::mutex cannot be locked twice by one thread. Work
 * for the GUI thread waits in m_placedRoiCentreY and m_reviewRefreshPosted until runGuiWork
 * collects it.
 */
#include "plugin/ovtfmdvantor.h"

#include "algorithms/ovtalgodiameterbar.h"
#include "doppler/ovtalgodoppler.h"
#include "drawing/abstractroi.h"
#include "drawing/drawingmanager.h"
#include "plugin/fmdroirules.h"
#include "services/profilingmanager.h"
#include "settings/configflags.h"
#include "study/studyentity.h"

#include <QDebug>
#include <QThread>

#include <utility>

namespace {

const QString transparentOverlayFlag = QStringLiteral("TRANSPARENT_OVERLAY");
const QString profilingFlag = QStringLiteral("ENABLE_PROFILING");
const QString timestampKey = QStringLiteral("timestamp");

// Passes of the automatic placement: each centres the region found by the one before.
constexpr int autoRoiPasses = 3;

// Shared by the live and the review path, so wall points look the same in both. The flag is asked
// at each draw.
DrawingManager::Type wallPointsType()
{
    return ConfigFlags::isOn(transparentOverlayFlag) ? DrawingManager::DiameterTPoints : DrawingManager::DiameterPoints;
}

// The Doppler overlays in drawing order, as the tracer and the reviewed documents list them.
constexpr DrawingManager::Type dopplerOverlayTypes[ReviewOverlays::dopplerOverlayCount] = {
    DrawingManager::DopplerPoints,        DrawingManager::DopplerPosPeakPoints, DrawingManager::DopplerNegPeakPoints,
    DrawingManager::DopplerEDPeakPoints,  DrawingManager::ZeroLine,             DrawingManager::UpdateLine,
};

// Compares the object's thread affinity with the running thread; the callers use it to choose
// between doing GUI work at once and posting it.
bool onThreadOf(const QObject* object)
{
    return object->thread() == QThread::currentThread();
}

} // namespace

void OVTFMDVantor::onFrameReceived(const cv::Mat& img, double timestamp, bool bValid)
{
    if (!bValid)
        qDebug() << "Unable to convert frame";
    // A reviewed frame is stored but never measured, so the tracker and the tracer keep their
    // state while a document is under review.
    if (m_review.isReviewing()) {
        {
            std::lock_guard lock(m_mutex);
            keepLastFrame(img, timestamp, bValid);
        }
        drawReviewDocument(img, timestamp);
        return;
    }
    FrameOutcome outcome;
    {
        std::lock_guard lock(m_mutex);
        keepLastFrame(img, timestamp, bValid);
        diameterProcess(img, bValid, timestamp, outcome);
        dopplerProcess(img, bValid, timestamp, outcome);
    }
    // Outside the lock's scope: a directly connected receiver that reads, say, dopplerThreshold()
    // would otherwise wait for a mutex its own thread holds.
    announce(outcome);
}

void OVTFMDVantor::diameterProcess(const cv::Mat& frame, bool valid, double timestamp, FrameOutcome& outcome)
{
    // An invalid frame still yields a stamped result, but no overlay. Returning here also leaves
    // m_autoRoiRequest set, so a pending placement waits for a frame that can be measured.
    if (!valid) {
        m_diameterTracker->setInvalid();
        outcome.diameter = m_diameterTracker->toObject();
        outcome.diameter.insert(timestampKey, timestamp);
        return;
    }
    // Null when the flag is off or there is no manager. diameterNs then stays at -1, which
    // announce() takes as not timed.
    ProfilingManager* profiling = ConfigFlags::isOn(profilingFlag) ? profilingManager() : nullptr;
    if (profiling)
        profiling->clearDeltaTime();
    const ImageBGRA view = lastFrameView();
    if (m_autoRoiRequest) {
        // Each pass measures the same stored frame afresh: the clear drops what was gathered with
        // the region's former position before centerROI() shifts it again.
        for (int pass = 0; pass < autoRoiPasses; ++pass) {
            m_diameterTracker->diameterAlgoClear();
            m_diameterTracker->computeDiameter(view);
            m_diameterTracker->centerROI();
        }
        // Integer centre row, rounded down: a region at y 100 with height 61 gives 100 + 30 = 130.
        // It is only noted here, because this may be a player's thread and the item belongs to the
        // GUI thread.
        const ROI_int region = m_diameterTracker->getROI();
        m_placedRoiCentreY = region.y + region.height / 2;
        outcome.moveRoi = true;
        // One request serves one frame; the following frames measure once, in the region found
        // here.
        m_autoRoiRequest = false;
    } else {
        m_diameterTracker->computeDiameter(view);
    }
    if (profiling)
        outcome.diameterNs = double(profiling->getDeltaTime());
    outcome.diameter = m_diameterTracker->toObject();
    outcome.diameter.insert(timestampKey, timestamp);
    drawDiameter(frame);
}

void OVTFMDVantor::dopplerProcess(const cv::Mat& frame, bool valid, double timestamp, FrameOutcome& outcome)
{
    // The search runs only while there is no valid line. It can alter the threshold as well as the
    // row, so both are saved first and compared afterwards to decide which change signals are due.
    if (valid && m_enableDoppler && !m_dopplerTracer->zeroLineValid()) {
        const int threshold = m_dopplerTracer->threshold();
        const float row = m_dopplerTracer->zeroLineY();
        m_dopplerTracer->zeroLineFind(lastFrameView());
        outcome.thresholdChanged = m_dopplerTracer->threshold() != threshold;
        // A comparison with NaN is false, so a NaN row on either side counts as a change.
        outcome.zeroLineChanged = !(m_dopplerTracer->zeroLineY() == row);
    }
    // Tested again rather than joined to the search above: a frame on which the line has just been
    // found is also traced, without waiting for the next one.
    if (valid && m_enableDoppler && m_dopplerTracer->zeroLineValid()) {
        ProfilingManager* profiling = ConfigFlags::isOn(profilingFlag) ? profilingManager() : nullptr;
        if (profiling)
            profiling->clearDeltaTime();
        m_dopplerTracer->computeDoppler(lastFrameView());
        if (profiling)
            outcome.dopplerNs = double(profiling->getDeltaTime());
        // Must come before drawDoppler(), which draws the lists in the state this call leaves
        // them.
        outcome.doppler = m_dopplerTracer->toObject();
        drawDoppler(frame);
    } else {
        // Reached for an invalid frame, with Doppler off, or when no zero line was found. The
        // result is marked invalid but still sent, so receivers get a dopplerReady for this
        // timestamp too.
        m_dopplerTracer->setInvalid();
        outcome.doppler = m_dopplerTracer->toObject();
    }
    outcome.doppler.insert(timestampKey, timestamp);
}

void OVTFMDVantor::drawDiameter(const cv::Mat& frame)
{
    // Both contours are joined into one list and drawn as a single overlay, the first contour's
    // points leading.
    QVariantList points = m_diameterTracker->contour1();
    points.append(m_diameterTracker->contour2());
    m_drawingManager->drawOverlay(frame, wallPointsType(), points);
}

// The tracer's lists as toObject() left them, with the zero and sweep lines rebuilt.
void OVTFMDVantor::drawDoppler(const cv::Mat& frame)
{
    const QVariantList lists[ReviewOverlays::dopplerOverlayCount] = {
        m_dopplerTracer->pwdContour(), m_dopplerTracer->peakPos(),  m_dopplerTracer->peakNeg(),
        m_dopplerTracer->peakED(),     m_dopplerTracer->zeroLine(), m_dopplerTracer->updateLine(),
    };
    for (int i = 0; i < ReviewOverlays::dopplerOverlayCount; ++i)
        m_drawingManager->drawOverlay(frame, dopplerOverlayTypes[i], lists[i]);
}

void OVTFMDVantor::drawReviewDocument(const cv::Mat& frame, double timestamp)
{
    // The lists are copied on the GUI thread; a frame of another thread draws the last copy and asks
    // for a fresh one.
    if (onThreadOf(this))
        refreshReview();
    else
        requestReviewRefresh();
    // On another thread this does not wait for the refresh just requested, so the frame may show
    // the overlays of the previous copy.
    const ReviewOverlays::Frame overlays = m_review.overlaysAt(timestamp);
    m_drawingManager->drawOverlay(frame, wallPointsType(), overlays.wallPoints);
    for (int i = 0; i < ReviewOverlays::dopplerOverlayCount; ++i)
        m_drawingManager->drawOverlay(frame, dopplerOverlayTypes[i], overlays.doppler[size_t(i)]);
}

// The threshold and zero-line changes go out before dopplerReady, so a receiver of the result
// already knows the settings it was traced with.
void OVTFMDVantor::announce(const FrameOutcome& outcome)
{
    emit diameterReady(outcome.diameter);
    if (outcome.thresholdChanged)
        emit dopplerThresholdChanged();
    if (outcome.zeroLineChanged)
        emit dopplerZeroLineChanged();
    emit dopplerReady(outcome.doppler);
    // The manager is looked up only if at least one analysis was timed; a time of 0 counts as
    // timed, -1 does not.
    ProfilingManager* profiling = outcome.diameterNs >= 0 || outcome.dopplerNs >= 0 ? profilingManager() : nullptr;
    if (profiling && outcome.diameterNs >= 0)
        profiling->setProfileData0(outcome.diameterNs);
    if (profiling && outcome.dopplerNs >= 0)
        profiling->setProfileData1(outcome.dopplerNs);
    if (outcome.moveRoi) {
        if (onThreadOf(this))
            runGuiWork();
        else
            postGuiWork();
    }
}

void OVTFMDVantor::moveDiameterRoiItem(int centreY)
{
    // The item refuses a centre that would take the region out of its area.
    if (AbstractROI* item = m_diameterRoi)
        item->setRoiPosition(QPointF(item->roiPosition().x(), centreY));
}

void OVTFMDVantor::refreshReview()
{
    const int docId = currentReviewDocId();
    StudyEntity* study = currentStudy();
    // Without a reviewed document or a current study the pointer is null, and the update is still
    // made with it.
    StudyDocument* document = docId != -1 && study ? study->getDocumentFromId(docId) : nullptr;
    m_review.update(docId, document);
}

void OVTFMDVantor::requestReviewRefresh()
{
    // exchange() returns the old value, so only the first request posts: if ten frames arrive
    // before the GUI thread gets to run, one call is queued and the other nine find the flag set.
    if (!m_reviewRefreshPosted.exchange(true))
        postGuiWork();
}

void OVTFMDVantor::postGuiWork()
{
    // The slot is found by its name at run time, so renaming runGuiWork without this string would
    // compile and the call would not be delivered.
    QMetaObject::invokeMethod(this, "runGuiWork", Qt::QueuedConnection);
}

void OVTFMDVantor::runGuiWork()
{
    std::optional<int> centreY;
    {
        std::lock_guard lock(m_mutex);
        // Takes the row and empties the member in one locked step, so a placement moves the item
        // once. The lock ends before the move, as a view that answers it with diameterSetRoi()
        // needs the mutex.
        centreY = std::exchange(m_placedRoiCentreY, std::nullopt);
    }
    if (centreY)
        moveDiameterRoiItem(*centreY);
    // The flag is cleared before the lists are copied. A frame asking during the copy therefore
    // posts a new call instead of having its request swallowed. A call that finds neither kind of
    // work does nothing.
    if (m_reviewRefreshPosted.exchange(false))
        refreshReview();
}

// Works in two locked sections, because the signal and the item's reset between them may lead back
// into methods that lock. The signal is emitted even if Doppler was already off.
void OVTFMDVantor::resetProcessing()
{
    {
        std::lock_guard lock(m_mutex);
        m_diameterTracker->setCalibration(0);
        m_enableDoppler = false;
    }
    emit enableDopplerChanged();
    if (AbstractROI* item = m_diameterRoi)
        item->reset();
    {
        std::lock_guard lock(m_mutex);
        m_diameterTracker->setInvalid();
        m_dopplerTracer->initialize();
        m_diameterTracker->diameterAlgoClear();
        m_dopplerTracer->zeroLineSetInvalid();
        m_dopplerTracer->bufferClear();
    }
    // Comes last so that the tracker takes the region the item has after its reset.
    diameterSetAlgoROI(m_diameterRoi);
}

void OVTFMDVantor::diameterSetAlgoROI(const AbstractROI* roi)
{
    // The item is read before locking; the mutex is needed only for handing the result to the
    // tracker.
    const std::optional<ROI_int> accepted = ovt::fmd::acceptedRoi(roi);
    std::lock_guard lock(m_mutex);
    applyDiameterRoi(accepted);
}

void OVTFMDVantor::applyDiameterRoi(const std::optional<ROI_int>& roi)
{
    if (roi)
        m_diameterTracker->setROI(*roi);
    else
        m_diameterTracker->resetROI();
    m_diameterTracker->diameterAlgoClear();
}

void OVTFMDVantor::applyDopplerRoi(const std::optional<ROI_int>& roi)
{
    if (roi)
        m_dopplerTracer->setROI(*roi);
    else
        m_dopplerTracer->resetROI();
    // The zero line is a row counted within the region, so it means nothing once the region has
    // changed and has to be searched again.
    m_dopplerTracer->zeroLineSetInvalid();
    m_dopplerTracer->bufferClear();
}

void OVTFMDVantor::diameterReinit()
{
    diameterAlgoClear();
}

void OVTFMDVantor::diameterAlgoClear()
{
    std::lock_guard lock(m_mutex);
    m_diameterTracker->diameterAlgoClear();
}

void OVTFMDVantor::diameterSetRoi(AbstractROI* pROI)
{
    m_diameterRoi = pROI;
    diameterSetAlgoROI(pROI);
}

void OVTFMDVantor::diameterAutoSetROI(AbstractROI* pROI)
{
    m_diameterRoi = pROI;
    const std::optional<ROI_int> accepted = ovt::fmd::acceptedRoi(pROI);
    // The region and the request are set under one lock, so no frame can fall between them and be
    // measured in the new region without being placed.
    std::lock_guard lock(m_mutex);
    applyDiameterRoi(accepted);
    m_autoRoiRequest = true;
}

void OVTFMDVantor::diameterSetCalibration(float calib)
{
    std::lock_guard lock(m_mutex);
    if (ovt::fmd::isDiameterCalibrationAccepted(calib)) {
        m_diameterTracker->setCalibration(calib);
        m_diameterTracker->diameterAlgoClear();
    } else {
        m_diameterTracker->setCalibration(0);
    }
}

void OVTFMDVantor::diameterSetMeanBuffer(QVariantList buffer)
{
    std::lock_guard lock(m_mutex);
    m_diameterTracker->setBuffer(buffer);
    // The Doppler buffers are emptied along with the change of the diameter buffer.
    m_dopplerTracer->bufferClear();
}

int OVTFMDVantor::diameterGetMeanBufferLength() const
{
    std::lock_guard lock(m_mutex);
    return m_diameterTracker->getBufferLength();
}

double OVTFMDVantor::currentMeanDiameter(OVTGraphValues* istantDiameter, double time)
{
    // Reads only the series: no lock, so the views may call it from their diameterReady handlers.
    return m_diameterTracker->currentMeanDiameter(istantDiameter, time);
}

// Does what dopplerAlgoClear() does and also restarts the velocity buffer.
void OVTFMDVantor::dopplerReinit()
{
    std::lock_guard lock(m_mutex);
    m_dopplerTracer->zeroLineSetInvalid();
    m_dopplerTracer->bufferClear();
    m_dopplerTracer->pwVelocityBufferRestart();
}

void OVTFMDVantor::dopplerPwVelocityBufferRestart()
{
    std::lock_guard lock(m_mutex);
    m_dopplerTracer->pwVelocityBufferRestart();
}

void OVTFMDVantor::dopplerAlgoClear()
{
    std::lock_guard lock(m_mutex);
    m_dopplerTracer->zeroLineSetInvalid();
    m_dopplerTracer->bufferClear();
}

void OVTFMDVantor::dopplerBufferClear()
{
    std::lock_guard lock(m_mutex);
    m_dopplerTracer->bufferClear();
}

void OVTFMDVantor::dopplerSetRoi(AbstractROI* pROI)
{
    // Unlike the diameter item, this one is not kept: its region is read once, and a later move
    // needs another call.
    const std::optional<ROI_int> accepted = ovt::fmd::acceptedRoi(pROI);
    std::lock_guard lock(m_mutex);
    applyDopplerRoi(accepted);
}

void OVTFMDVantor::dopplerSetCalibration(QPointF calib_xy)
{
    std::lock_guard lock(m_mutex);
    m_dopplerTracer->setCalibration(ovt::fmd::acceptedDopplerCalibration(calib_xy));
}

void OVTFMDVantor::dopplerMoveDownZeroLine()
{
    {
        std::lock_guard lock(m_mutex);
        m_dopplerTracer->zeroLineDown();
        m_dopplerTracer->bufferClear();
    }
    emit dopplerZeroLineChanged();
}

void OVTFMDVantor::dopplerMoveUpZeroLine()
{
    {
        std::lock_guard lock(m_mutex);
        m_dopplerTracer->zeroLineUp();
        m_dopplerTracer->bufferClear();
    }
    emit dopplerZeroLineChanged();
}

void OVTFMDVantor::dopplerSetZeroLine(float zeroline)
{
    {
        std::lock_guard lock(m_mutex);
        // Writing back the row just read through the property ends here without a signal, which
        // keeps a two-way binding from looping.
        if (zeroline == m_dopplerTracer->zeroLineY())
            return;
        m_dopplerTracer->zeroLineSet(zeroline);
        m_dopplerTracer->bufferClear();
    }
    emit dopplerZeroLineChanged();
}

double OVTFMDVantor::dopplerZeroLine() const
{
    std::lock_guard lock(m_mutex);
    return double(m_dopplerTracer->zeroLineY());
}

int OVTFMDVantor::dopplerThreshold() const
{
    std::lock_guard lock(m_mutex);
    return m_dopplerTracer->threshold();
}

void OVTFMDVantor::dopplerSetThreshold(int threshold)
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        const int previous = m_dopplerTracer->threshold();
        m_dopplerTracer->setThreshold(threshold);
        // Compared after the setter has clamped the value: with 100 in force, asking for 150 gives
        // 100 again, so the buffers are kept and no signal is sent.
        changed = m_dopplerTracer->threshold() != previous;
        if (changed)
            m_dopplerTracer->bufferClear();
    }
    if (changed)
        emit dopplerThresholdChanged();
}

bool OVTFMDVantor::enableDoppler() const
{
    std::lock_guard lock(m_mutex);
    return m_enableDoppler;
}

void OVTFMDVantor::setEnableDoppler(bool enable)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_enableDoppler == enable)
            return;
        // Only the switch is set here. The next valid live frame acts on it, first searching for a
        // zero line if the tracer has none.
        m_enableDoppler = enable;
    }
    emit enableDopplerChanged();
}
