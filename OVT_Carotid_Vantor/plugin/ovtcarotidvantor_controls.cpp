// The controls of the wall tracker and the Doppler tracer. Each takes the state mutex for its work on
// the algorithms and emits only after releasing it; region items are read under it (reads emit
// nothing) and changed outside it.
#include "plugin/ovtcarotidvantor.h"

#include "algorithms/diameterpostprocessing.h"
#include "drawing/abstractroi.h"

#include <cmath>
#include <vector>

using Lock = std::lock_guard<std::mutex>;

// Puts the tracker and the tracer back to a start without calibration or frame rate and with
// Doppler off. The region item is reset first and outside the mutex, so the setROI calls below
// read the item as it stands after its reset.
void OVTCarotidVantor::resetProcessing()
{
    // The item announces its reset; its handlers may call back in.
    if (m_diameterRoi)
        m_diameterRoi->reset();
    {
        // The lock lives in its own block because std::mutex is not recursive: a handler of the
        // signal below that calls imtThreshold() on this thread would otherwise wait for itself.
        Lock lock(m_mutex);
        // The stored calibration goes together with the tracker's own; if it stayed, the next
        // setFps() or reinitDiameter() would bring the old value back.
        m_diameterCalibration = 0;
        if (m_imt.setImtThreshold(kDefaultImtThreshold))
            m_imt.setROI(m_diameterRoi.data());
        m_imt.internalParReset();
        m_imt.setInvalid();
        m_imt.setFps(-1);
        m_imt.setCalibration(0);
        // The region is handed over last, once threshold, frame rate and calibration are in place.
        // The other setters of the tracker's parameters keep the same order.
        m_imt.setROI(m_diameterRoi.data());
        m_doppler.initialize();
        m_dopplerEnabled = false;
    }
    emit imtAlgoThresholdChanged();
}

// Restarts the tracker on the current region. Unlike reinitDiameter(), it does not hand over the
// stored calibration.
void OVTCarotidVantor::restartDiameter()
{
    Lock lock(m_mutex);
    m_imt.internalParReset();
    m_imt.setROI(m_diameterRoi.data());
}

void OVTCarotidVantor::reinitDiameter()
{
    Lock lock(m_mutex);
    m_imt.internalParReset();
    m_imt.setCalibration(m_diameterCalibration);
    m_imt.setROI(m_diameterRoi.data());
}

// Sets the region and asks for automatic placement. The request waits in m_autoPlacement until
// bmodeStep() gets a usable live frame, which finds the position and clears the flag; review
// frames and unusable ones leave it pending. Region and flag change under one lock, so no frame is
// analysed between the two.
void OVTCarotidVantor::autoSetDiameterROI(AbstractROI* pROI)
{
    m_diameterRoi = pROI;
    Lock lock(m_mutex);
    m_imt.setROI(pROI);
    m_autoPlacement = true;
}

// Hands the current item to the tracker again, for when the item itself has changed but the
// pointer has not.
void OVTCarotidVantor::setDiameterRoi()
{
    Lock lock(m_mutex);
    m_imt.setROI(m_diameterRoi.data());
}

void OVTCarotidVantor::setDiameterRoi(AbstractROI* pROI)
{
    m_diameterRoi = pROI;
    Lock lock(m_mutex);
    m_imt.setROI(pROI);
}

// Keeps the value in m_diameterCalibration as well as in the tracker, so that setFps() and
// reinitDiameter() can apply it again after internalParReset().
void OVTCarotidVantor::setDiameterCalibration(float calib)
{
    Lock lock(m_mutex);
    m_diameterCalibration = calib;
    m_imt.setCalibration(calib);
    m_imt.setROI(m_diameterRoi.data());
}

void OVTCarotidVantor::setDiameterCalibration()
{
    Lock lock(m_mutex);
    m_imt.setCalibration(m_diameterCalibration);
    m_imt.setROI(m_diameterRoi.data());
}

int OVTCarotidVantor::imtThreshold() const
{
    Lock lock(m_mutex);
    return m_imt.imtThreshold();
}

void OVTCarotidVantor::imtSetAlgoThreshold(int threshold)
{
    bool changed = false;
    {
        Lock lock(m_mutex);
        changed = m_imt.setImtThreshold(threshold);
        // With an unchanged threshold neither the region is set again nor the signal sent, so a
        // control that writes the value back on the signal does not start a loop.
        if (changed)
            m_imt.setROI(m_diameterRoi.data());
    }
    if (changed)
        emit imtAlgoThresholdChanged();
}

double OVTCarotidVantor::fps() const
{
    Lock lock(m_mutex);
    return m_imt.fps();
}

// A new frame rate restarts the tracker: rate, reset, stored calibration, then region. The signal
// follows even when the rate is the same as before.
void OVTCarotidVantor::setFps(double fps)
{
    {
        Lock lock(m_mutex);
        m_imt.setFps(fps);
        m_imt.internalParReset();
        m_imt.setCalibration(m_diameterCalibration);
        m_imt.setROI(m_diameterRoi.data());
    }
    emit fpsChanged();
}

void OVTCarotidVantor::setStaticAnalysis(bool staticAnalysis)
{
    Lock lock(m_mutex);
    m_imt.setStaticAnalysis(staticAnalysis);
}

void OVTCarotidVantor::postProcDiameter(OVTGraphValues* unfiltDiameter, OVTGraphValues* diameter, TimedList* puls)
{
    // The series announce every change: they are filled outside the mutex, with the tracker's kernel.
    std::vector<double> kernel;
    {
        // The kernel is copied under the lock and used after it, so handlers of the series may
        // call back into this class without a deadlock.
        Lock lock(m_mutex);
        kernel = m_imt.lpCoefficients();
    }
    DiameterPostProcessing::run(kernel, unfiltDiameter, diameter, puls);
}

// Does what dopplerAlgoClear() does and also restarts the PW velocity buffer. With the zero line
// invalid, dopplerStep() searches for it on the next usable live frame while Doppler is on.
void OVTCarotidVantor::dopplerReinit()
{
    Lock lock(m_mutex);
    m_doppler.zeroLineSetInvalid();
    m_doppler.bufferClear();
    m_doppler.pwVelocityBufferRestart();
}

void OVTCarotidVantor::dopplerPwVelocityBufferRestart()
{
    Lock lock(m_mutex);
    m_doppler.pwVelocityBufferRestart();
}

void OVTCarotidVantor::dopplerSetRoi(AbstractROI* pROI)
{
    Lock lock(m_mutex);
    dopplerApplyRoi(pROI);
    // The next valid frame with Doppler on looks for the zero line again.
    m_doppler.zeroLineSetInvalid();
    m_doppler.bufferClear();
}

// The caller must hold m_mutex: no lock is taken here, and a second one on the same thread would
// deadlock. Every path ends in either setROI() or resetROI(), so a rejected region does not leave
// the former one in force.
void OVTCarotidVantor::dopplerApplyRoi(const AbstractROI* pROI)
{
    if (!pROI) {
        m_doppler.resetROI();
        return;
    }
    const QPointF topLeft = pROI->topLeft();
    const double values[] = {topLeft.x(), topLeft.y(), pROI->roiWidth(), pROI->roiHeight()};
    // Converting a NaN or a value beyond the int range is undefined behaviour in C++; 1e9 lies
    // well below the limit of a 32-bit int, 2147483647.
    for (double value : values) {
        // Truncated into int below: a value that does not fit is no region.
        if (!std::isfinite(value) || std::abs(value) > 1e9) {
            m_doppler.resetROI();
            return;
        }
    }
    // Truncation goes towards zero, and the size limits are tested on the truncated numbers: a
    // width of 99.9 counts as 99. The position is not limited here.
    const ROI_int roi{int(topLeft.x()), int(topLeft.y()), int(pROI->roiWidth()), int(pROI->roiHeight())};
    if (roi.width >= kDopplerRoiMinWidth && roi.width <= kDopplerRoiMaxWidth && roi.height >= kDopplerRoiMinHeight
        && roi.height <= kDopplerRoiMaxHeight)
        m_doppler.setROI(roi);
    else
        m_doppler.resetROI();
}

void OVTCarotidVantor::dopplerSetCalibration(QPointF calib_xy)
{
    // A NaN fails these comparisons and so counts as unusable. One coordinate out of range
    // discards both, and the tracer gets (0, 0).
    const bool usable = calib_xy.x() >= kDopplerCalibrationXMin && calib_xy.x() <= kDopplerCalibrationXMax
                        && calib_xy.y() >= kDopplerCalibrationYMin && calib_xy.y() <= kDopplerCalibrationYMax;
    Lock lock(m_mutex);
    m_doppler.setCalibration(usable ? calib_xy : QPointF(0, 0));
}

int OVTCarotidVantor::dopplerThreshold() const
{
    Lock lock(m_mutex);
    return m_doppler.threshold();
}

void OVTCarotidVantor::dopplerSetThreshold(int threshold)
{
    bool changed = false;
    {
        Lock lock(m_mutex);
        const int before = m_doppler.threshold();
        // Compares the value setThreshold() returns with the old one, not the requested value: a
        // request that leaves the old threshold in force clears nothing and sends no signal.
        changed = m_doppler.setThreshold(threshold) != before;
        if (changed)
            m_doppler.bufferClear();
    }
    if (changed)
        emit dopplerThresholdChanged();
}

double OVTCarotidVantor::dopplerZeroLine() const
{
    Lock lock(m_mutex);
    return double(m_doppler.zeroLineY());
}

void OVTCarotidVantor::dopplerSetZeroLine(float zeroline)
{
    bool changed = false;
    {
        Lock lock(m_mutex);
        const float row = m_doppler.zeroLineY();
        // A not-a-number on either side counts as a change.
        changed = !(zeroline == row);
        if (changed) {
            m_doppler.zeroLineSet(zeroline);
            m_doppler.bufferClear();
        }
    }
    if (changed)
        emit dopplerZeroLineChanged();
}

// Moves the line by the tracer's own step and clears the buffer with it. The signal is sent
// without a comparison, unlike in dopplerSetZeroLine().
void OVTCarotidVantor::dopplerMoveDownZeroLine()
{
    {
        Lock lock(m_mutex);
        m_doppler.zeroLineDown();
        m_doppler.bufferClear();
    }
    emit dopplerZeroLineChanged();
}

void OVTCarotidVantor::dopplerMoveUpZeroLine()
{
    {
        Lock lock(m_mutex);
        m_doppler.zeroLineUp();
        m_doppler.bufferClear();
    }
    emit dopplerZeroLineChanged();
}

// Drops the zero line and the buffer but leaves the PW velocity buffer running; dopplerReinit()
// restarts that too.
void OVTCarotidVantor::dopplerAlgoClear()
{
    Lock lock(m_mutex);
    m_doppler.zeroLineSetInvalid();
    m_doppler.bufferClear();
}

void OVTCarotidVantor::dopplerBufferClear()
{
    Lock lock(m_mutex);
    m_doppler.bufferClear();
}

bool OVTCarotidVantor::enableDoppler() const
{
    Lock lock(m_mutex);
    return m_dopplerEnabled;
}

void OVTCarotidVantor::setEnableDoppler(bool enable)
{
    {
        Lock lock(m_mutex);
        // Returning from inside the block releases the lock and skips the signal. Frames are
        // analysed under the same mutex, so a switch takes effect between two frames, not within
        // one.
        if (enable == m_dopplerEnabled)
            return;
        m_dopplerEnabled = enable;
    }
    emit enableDopplerChanged();
}
