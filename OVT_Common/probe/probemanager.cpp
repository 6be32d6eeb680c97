/*
 * Gives the user interface one lasting object in front of a probe that comes and goes. initialize
 * creates the probe and forwards its signals, release destroys it, and in between nearly every
 * method passes its call on to the probe. Without a probe the same methods still answer, with an
 * empty, zero, false or otherwise neutral value, so callers need no check of their own. Ranges,
 * lists and coordinates are repackaged as variant maps and string lists. Listing the probe kinds
 * is independent of all this and runs on a worker thread.
 */
#include "probe/probemanager.h"

#include "probe/clariusprobe.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

// The watcher lives in the manager's thread, so the handler and probesReady run there and not on
// the worker that built the list.
ProbeManager::ProbeManager(QObject* parent) : QObject(parent)
{
    // The watcher is both a member and a child. Members are destroyed before the QObject base, and
    // the watcher then removes itself from the child list, so it is not deleted twice. As a child
    // it also follows the manager if that is moved to another thread.
    m_listing.setParent(this);
    connect(&m_listing, &QFutureWatcher<QStringList>::finished, this, [this]() {
        qDebug() << "Finished processing all probes";
        emit probesReady(m_listing.result());
    });
}

ProbeManager::~ProbeManager()
{
    dropProbe();
    // The listing holds no pointer to the manager; a running one is left to finish on its own.
}

// Runs on a pool thread and touches no member, which is what lets it outlive the manager. The list
// is fixed and no device is contacted.
QStringList ProbeManager::listProbesTask()
{
    return {QStringLiteral("CLARIUS")};
}

// Shared by the destructor, release and initialize. With no probe it does nothing, so repeated
// calls have no further effect.
void ProbeManager::dropProbe()
{
    if (!m_probe)
        return;
    // Frozen while the signals are still connected, so a scan state change emitted during this
    // call still reaches the manager's listeners.
    m_probe->freeze();
    // From here on no frame is forwarded, not even one emitted while the probe is being destroyed.
    // The other connections end with the probe object itself.
    disconnect(m_probe, &Probe::imageChanged, this, &ProbeManager::imageChanged);
    delete m_probe;
    m_probe = nullptr;
}

// Any existing probe is destroyed before the new one is created, so two never exist side by side.
// The manager owns the result and frees it with delete; a factory must therefore return an object
// allocated with new that nobody else deletes.
void ProbeManager::initialize(QString)
{
    dropProbe();
    // The Clarius probe is the only kind: the name is not consulted.
    m_probe = m_factory ? m_factory() : new ClariusProbe();
    // These connections come before the probe's own initialize, so that signals it emits while
    // starting up are already passed on.
    connect(m_probe, &Probe::imageChanged, this, &ProbeManager::imageChanged);
    connect(m_probe, &Probe::videoFpsChanged, this, &ProbeManager::videoFpsChanged);
    connect(m_probe, &Probe::depthChanged, this, &ProbeManager::depthChanged);
    connect(m_probe, &Probe::calibrationChanged, this, &ProbeManager::calibrationChanged);
    connect(m_probe, &Probe::scanStateChanged, this, &ProbeManager::scanStateChanged);
    connect(m_probe, &Probe::connectionLost, this, &ProbeManager::connectionLost);
    connect(m_probe, &Probe::checkFirewallSettings, this, &ProbeManager::checkFirewallSettings);
    connect(m_probe, &Probe::modeChanged, this, &ProbeManager::modeChanged);
    // On failure the manager goes back to having no probe. Nothing is returned or emitted here to
    // say so; a caller only sees the neutral answers.
    if (!m_probe->initialize()) {
        delete m_probe;
        m_probe = nullptr;
        return;
    }
    // Connected only after a successful start, so a connection status emitted from within the
    // probe's initialize is not forwarded.
    connect(m_probe, &Probe::connectionStatusChanged, this, &ProbeManager::connectionStatusChanged);
}

// Afterwards the methods give their answers for no probe until initialize is called again.
void ProbeManager::release()
{
    dropProbe();
}

// A request made while a listing is running starts no second one; the probesReady of the running
// one serves both callers.
void ProbeManager::listConnectedProbes()
{
    if (m_listing.isRunning())
        return;
    m_listing.setFuture(QtConcurrent::run(&ProbeManager::listProbesTask));
}

unsigned int ProbeManager::videoFps() const
{
    return m_probe ? m_probe->videoFps() : 0;
}

// The probe's true or false answer is dropped. Callers learn the outcome from scanStateChanged or
// isScanOn.
void ProbeManager::scan()
{
    qDebug() << "ProbeManager::scan()";
    if (m_probe)
        m_probe->scan();
}

void ProbeManager::freeze()
{
    qDebug() << "ProbeManager::freeze()";
    if (m_probe)
        m_probe->freeze();
}

bool ProbeManager::isScanOn() const
{
    return m_probe && m_probe->isScanOn();
}

// Without a probe the request is silently ignored, so initialize has to come first.
void ProbeManager::connectProbe(QString ipAddress, QString port)
{
    if (m_probe)
        m_probe->connectProbe(ipAddress, port);
}

// A null image can mean no probe or a probe that has no frame yet.
QImage ProbeManager::getCurrentImage() const
{
    return m_probe ? m_probe->getCurrentImage() : QImage();
}

QString ProbeManager::getProbeName() const
{
    return m_probe ? m_probe->getProbeName() : QString();
}

// Removes every space character, wherever it stands: "AB 3 X" becomes "AB3X". The removal works on
// the returned temporary, so the probe's own name stays as it was.
QString ProbeManager::getProbeModel() const
{
    return m_probe ? m_probe->getProbeModel().remove(QLatin1Char(' ')) : QString();
}

// Builds one text of several lines. With version "1.2", identifier 7 and probe text "ready" it
// reads "Version: ", "1.2", "Probe ID = 7" and "ready", each on its own line.
QString ProbeManager::getProbeInfos() const
{
    if (!m_probe)
        return {};
    return QStringLiteral("Version: \n") + m_probe->getVersion() + QStringLiteral("\n") + QStringLiteral("Probe ID = ")
           + QString::number(m_probe->getProbeId()) + QStringLiteral("\n") + m_probe->getProbeInfos();
}

// Emits probeSettingChanged for an accepted value and hands the answer back, so a setter can wrap
// its probe call in it. The setters test m_probe first with a short-circuiting &&, so without a
// probe they answer false and emit nothing.
bool ProbeManager::announced(bool accepted)
{
    if (accepted)
        emit probeSettingChanged();
    return accepted;
}

// Common body of the range getters. The member pointer names a virtual function, so the override
// of the concrete probe is the one called. The probe's true or false is not passed on: a range
// left untouched comes out as min 0, max 0, step 0, whereas a missing probe gives an empty map.
// The base getTgcRange, for example, yields 0, 100 and 1.
QVariantMap ProbeManager::range(RangeGetter getter) const
{
    if (!m_probe)
        return {};
    // Must start at zero, because a probe without the feature leaves the arguments alone and they
    // are read regardless.
    int min = 0;
    int max = 0;
    int step = 0;
    (m_probe->*getter)(min, max, step);
    return {{QStringLiteral("min"), min}, {QStringLiteral("max"), max}, {QStringLiteral("step"), step}};
}

// Turns a list of integers into text, keeping its order and any duplicates: 5, 10, 10 becomes "5",
// "10", "10". An unsupported list and a missing probe both give an empty list.
QStringList ProbeManager::numbers(ListGetter getter) const
{
    QStringList list;
    if (!m_probe)
        return list;
    for (int value : (m_probe->*getter)())
        list.append(QString::number(value));
    return list;
}

// Here -1 marks a missing probe, since 0 is a valid row and also the base answer.
int ProbeManager::getZeroOfYScale() const
{
    return m_probe ? m_probe->getZeroOfYScale() : -1;
}

// Millimetres in, pixels out. The probe's method takes its two outputs first and its inputs last,
// so keep that order when changing the call.
QVariantMap ProbeManager::toPixel(double x, double y) const
{
    if (!m_probe)
        return {};
    double outX = 0;
    double outY = 0;
    m_probe->toPixel(outX, outY, x, y);
    return {{QStringLiteral("x"), outX}, {QStringLiteral("y"), outY}};
}

// The inverse direction, pixels in and millimetres out, with the same argument order.
QVariantMap ProbeManager::toMM(double x, double y) const
{
    if (!m_probe)
        return {};
    double outX = 0;
    double outY = 0;
    m_probe->toMM(outX, outY, x, y);
    return {{QStringLiteral("x"), outX}, {QStringLiteral("y"), outY}};
}

// With no probe the three focus counts are 1, which matches the base answers for the maximum and
// the active number.
int ProbeManager::getNumFocusPoints() const { return m_probe ? m_probe->getNumFocusPoints() : 1; }
int ProbeManager::getMaxActiveFocusPoints() const { return m_probe ? m_probe->getMaxActiveFocusPoints() : 1; }
int ProbeManager::getNumActiveFocusPoints() const { return m_probe ? m_probe->getNumActiveFocusPoints() : 1; }

bool ProbeManager::setNumActiveFocusPoints(int n)
{
    return m_probe && announced(m_probe->setNumActiveFocusPoints(n));
}

// The zone index goes to the probe unchecked. The fields start at zero, so whatever the probe does
// not fill in is reported as 0.
QVariantMap ProbeManager::getFocalZoneInfo(int iZone) const
{
    if (!m_probe)
        return {};
    Probe::FocalZoneInfo info;
    info.focusPoint = 0;
    info.start = 0;
    info.end = 0;
    m_probe->getFocalZoneInfo(iZone, info);
    return {{QStringLiteral("focusPoint"), info.focusPoint},
            {QStringLiteral("start"), info.start},
            {QStringLiteral("end"), info.end}};
}

// Each of these names the probe method to call and leaves the rest to range. A new range needs
// only a Probe method of the same signature and a line here.
QVariantMap ProbeManager::getPowerRange() const { return range(&Probe::getPowerRange); }
QVariantMap ProbeManager::getGainRange() const { return range(&Probe::getGainRange); }
QVariantMap ProbeManager::getDepthRange() const { return range(&Probe::getDepthRange); }
QVariantMap ProbeManager::getAngleRange() const { return range(&Probe::getAngleRange); }
QVariantMap ProbeManager::getTgcRange() const { return range(&Probe::getTgcRange); }
QVariantMap ProbeManager::getCfmPowerRange() const { return range(&Probe::getCfmPowerRange); }
QVariantMap ProbeManager::getCfmGainRange() const { return range(&Probe::getCfmGainRange); }
QVariantMap ProbeManager::getPwGainRange() const { return range(&Probe::getPwGainRange); }
QVariantMap ProbeManager::getPwPrfRange() const { return range(&Probe::getPwPrfRange); }
QVariantMap ProbeManager::getPwDynamicRange() const { return range(&Probe::getPwDynamicRange); }
QVariantMap ProbeManager::getBaselineRange() const { return range(&Probe::getBaselineRange); }
QVariantMap ProbeManager::getCorrectionAngleRange() const { return range(&Probe::getCorrectionAngleRange); }
QVariantMap ProbeManager::getRejectionRange() const { return range(&Probe::getRejectionRange); }
QVariantMap ProbeManager::getWallFilterRange() const { return range(&Probe::getWallFilterRange); }
QVariantMap ProbeManager::getSoundVolumeRange() const { return range(&Probe::getSoundVolumeRange); }

// The probe's method reports no success, so a probe without a line selector gives x 0, y 0 and
// size 0, while a missing probe gives an empty map.
QVariantMap ProbeManager::getLineSelectorPosition() const
{
    if (!m_probe)
        return {};
    int x = 0;
    int y = 0;
    int size = 0;
    m_probe->getLineSelectorPosition(x, y, size);
    return {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("size"), size}};
}

QStringList ProbeManager::getDepthValues() const { return numbers(&Probe::getDepthValues); }
QStringList ProbeManager::getPowerValues() const { return numbers(&Probe::getPowerValues); }
QStringList ProbeManager::getGainValues() const { return numbers(&Probe::getGainValues); }
QStringList ProbeManager::getDynamicValues() const { return numbers(&Probe::getDynamicValues); }
QStringList ProbeManager::getFrequencyValues() const { return numbers(&Probe::getFrequencyValues); }
QStringList ProbeManager::getFrameAveragingValues() const { return numbers(&Probe::getFrameAveragingValues); }
// Focus values and image resolutions are already text in the probe, so they bypass numbers.
QStringList ProbeManager::getFocusValues() const { return m_probe ? m_probe->getFocusValues() : QStringList(); }
QStringList ProbeManager::getImageResolutions() const
{
    return m_probe ? m_probe->getImageResolutions() : QStringList();
}

// In these getters 0 stands for a missing probe but may also be a real setting.
int ProbeManager::getPowerValue() const { return m_probe ? m_probe->getPowerValue() : 0; }
int ProbeManager::getGainValue() const { return m_probe ? m_probe->getGainValue() : 0; }
int ProbeManager::getDepthValue() const { return m_probe ? m_probe->getDepthValue() : 0; }
int ProbeManager::getDynamicValue() const { return m_probe ? m_probe->getDynamicValue() : 0; }
int ProbeManager::getFrequencyValue() const { return m_probe ? m_probe->getFrequencyValue() : 0; }
int ProbeManager::getFocusPointIndex() const { return m_probe ? m_probe->getFocusPointIndex() : 0; }
int ProbeManager::getFrameAveragingValue() const { return m_probe ? m_probe->getFrameAveragingValue() : 0; }
int ProbeManager::getAngleValue() const { return m_probe ? m_probe->getAngleValue() : 0; }
int ProbeManager::getImageResolutionIdx() const { return m_probe ? m_probe->getImageResolutionIdx() : 0; }
double ProbeManager::getRealDepthValue() const { return m_probe ? m_probe->getRealDepthValue() : 0.0; }
double ProbeManager::getRealCalibrationValue() const { return m_probe ? m_probe->getRealCalibrationValue() : 0.0; }

// The setters of this group, like those for focus and time gain, go through announced, so each
// accepted value emits probeSettingChanged, even if it equals the present one.
bool ProbeManager::setPowerValue(int val) { return m_probe && announced(m_probe->setPowerValue(val)); }
bool ProbeManager::setGainValue(int val) { return m_probe && announced(m_probe->setGainValue(val)); }
bool ProbeManager::setDepthValue(int val) { return m_probe && announced(m_probe->setDepthValue(val)); }
bool ProbeManager::setDynamicValue(int val) { return m_probe && announced(m_probe->setDynamicValue(val)); }
bool ProbeManager::setFrequencyValue(int val) { return m_probe && announced(m_probe->setFrequencyValue(val)); }
bool ProbeManager::setFocusPointIndex(int val) { return m_probe && announced(m_probe->setFocusPointIndex(val)); }
bool ProbeManager::setFrameAveragingValue(int val)
{
    return m_probe && announced(m_probe->setFrameAveragingValue(val));
}
bool ProbeManager::setAngleValue(int val) { return m_probe && announced(m_probe->setAngleValue(val)); }
bool ProbeManager::setImageResolution(int idx) { return m_probe && announced(m_probe->setImageResolution(idx)); }

// Without a probe there are 0 points, not the 1 of the base probe, so a loop over the points does
// not run.
int ProbeManager::getNumTgcPoints() const { return m_probe ? m_probe->getNumTgcPoints() : 0; }
int ProbeManager::getTgcValue(int iPoint) const { return m_probe ? m_probe->getTgcValue(iPoint) : 0; }
int ProbeManager::getTgcPointDepth(int iPoint) const { return m_probe ? m_probe->getTgcPointDepth(iPoint) : 0; }
bool ProbeManager::setTgcValue(int iPoint, int value)
{
    return m_probe && announced(m_probe->setTgcValue(iPoint, value));
}

bool ProbeManager::hasCFM() const { return m_probe && m_probe->hasCFM(); }
bool ProbeManager::isCFMEnabled() const { return m_probe && m_probe->isCFMEnabled(); }
// From here to the end the setters return the probe's answer directly and do not emit
// probeSettingChanged. A view that shows these values must read them again itself.
bool ProbeManager::enableCFM(bool bEnable) { return m_probe && m_probe->enableCFM(bEnable); }
// For both colour flow values -1 means no probe, while a probe without colour flow answers 0 by
// default.
int ProbeManager::getCfmPowerValue() const { return m_probe ? m_probe->getCfmPowerValue() : -1; }
int ProbeManager::getCfmGainValue() const { return m_probe ? m_probe->getCfmGainValue() : -1; }
bool ProbeManager::setCfmPowerValue(int val) { return m_probe && m_probe->setCfmPowerValue(val); }
bool ProbeManager::setCfmGainValue(int val) { return m_probe && m_probe->setCfmGainValue(val); }

void ProbeManager::setBPWDMode()
{
    if (m_probe)
        m_probe->setBPWDMode();
}

void ProbeManager::setBMode()
{
    if (m_probe)
        m_probe->setBMode();
}

bool ProbeManager::isPWMode() const { return m_probe && m_probe->isPWMode(); }
// The argument is a step relative to the present position, not a position;
// presetLineSelectorPosition takes absolute values.
bool ProbeManager::changePwLinePosition(int step) { return m_probe && m_probe->changePwLinePosition(step); }
bool ProbeManager::changeSamleVolumePosition(int step) { return m_probe && m_probe->changeSamleVolumePosition(step); }
bool ProbeManager::changeSampleVolumeSize(int step) { return m_probe && m_probe->changeSampleVolumeSize(step); }
bool ProbeManager::presetLineSelectorPosition(int x, int y, int size)
{
    return m_probe && m_probe->presetLineSelectorPosition(x, y, size);
}
bool ProbeManager::setPwGain(int val) { return m_probe && m_probe->setPwGain(val); }
int ProbeManager::getPwGain() const { return m_probe ? m_probe->getPwGain() : 0; }
bool ProbeManager::setPwPrf(double val) { return m_probe && m_probe->setPwPrf(val); }
double ProbeManager::getPwPrf() const { return m_probe ? m_probe->getPwPrf() : 0.0; }
bool ProbeManager::setPwDynamicValue(int val) { return m_probe && m_probe->setPwDynamicValue(val); }
int ProbeManager::getPwDynamicValue() const { return m_probe ? m_probe->getPwDynamicValue() : 0; }
bool ProbeManager::setBaseline(int val) { return m_probe && m_probe->setBaseline(val); }
int ProbeManager::getBaseline() const { return m_probe ? m_probe->getBaseline() : 0; }
bool ProbeManager::setSweepSpeed(int val) { return m_probe && m_probe->setSweepSpeed(val); }
int ProbeManager::getSweepSpeed() const { return m_probe ? m_probe->getSweepSpeed() : 0; }
// Unlike the lists built by numbers, this one and the other vector getters below hand the probe's
// values over without converting them to text.
std::vector<int> ProbeManager::getSweepSpeedValues() const
{
    return m_probe ? m_probe->getSweepSpeedValues() : std::vector<int>();
}
bool ProbeManager::setPwAngle(int val) { return m_probe && m_probe->setPwAngle(val); }
int ProbeManager::getPwAngle() const { return m_probe ? m_probe->getPwAngle() : 0; }
std::vector<int> ProbeManager::getPwAngleValues() const
{
    return m_probe ? m_probe->getPwAngleValues() : std::vector<int>();
}
bool ProbeManager::setCorrectionAngle(int val) { return m_probe && m_probe->setCorrectionAngle(val); }
int ProbeManager::getCorrectionAngle() const { return m_probe ? m_probe->getCorrectionAngle() : 0; }
bool ProbeManager::setInvertState(bool invert) { return m_probe && m_probe->setInvertState(invert); }
// False can mean not inverted, not supported or no probe.
bool ProbeManager::getInvertState() const { return m_probe && m_probe->getInvertState(); }

bool ProbeManager::setLinesDensity(QString val) { return m_probe && m_probe->setLinesDensity(val); }
QString ProbeManager::getLinesDensity() const { return m_probe ? m_probe->getLinesDensity() : QString(); }
std::vector<QString> ProbeManager::getLinesDensityValues() const
{
    return m_probe ? m_probe->getLinesDensityValues() : std::vector<QString>();
}
bool ProbeManager::setViewArea(int val) { return m_probe && m_probe->setViewArea(val); }
int ProbeManager::getViewArea() const { return m_probe ? m_probe->getViewArea() : 0; }
std::vector<int> ProbeManager::getViewAreaValues() const
{
    return m_probe ? m_probe->getViewAreaValues() : std::vector<int>();
}
bool ProbeManager::setImageEnhancement(int val) { return m_probe && m_probe->setImageEnhancement(val); }
int ProbeManager::getImageEnhancement() const { return m_probe ? m_probe->getImageEnhancement() : 0; }
std::vector<int> ProbeManager::getImageEnhancementValues() const
{
    return m_probe ? m_probe->getImageEnhancementValues() : std::vector<int>();
}
// The on/off switch is a separate call from the value set by setImageEnhancement; the manager does
// not link the two.
bool ProbeManager::setImageEnhancementEnabled(bool enabled)
{
    return m_probe && m_probe->setImageEnhancementEnabled(enabled);
}
bool ProbeManager::getImageEnhancementEnabled() const { return m_probe && m_probe->getImageEnhancementEnabled(); }
bool ProbeManager::setSpeckleReduction(QString val) { return m_probe && m_probe->setSpeckleReduction(val); }
QString ProbeManager::getSpeckleReduction() const { return m_probe ? m_probe->getSpeckleReduction() : QString(); }
std::vector<QString> ProbeManager::getSpeckleReductionValues() const
{
    return m_probe ? m_probe->getSpeckleReductionValues() : std::vector<QString>();
}
bool ProbeManager::setSpeckleReductionEnabled(bool enabled)
{
    return m_probe && m_probe->setSpeckleReductionEnabled(enabled);
}
bool ProbeManager::getSpeckleReductionEnabled() const { return m_probe && m_probe->getSpeckleReductionEnabled(); }
bool ProbeManager::setRejection(int val) { return m_probe && m_probe->setRejection(val); }
int ProbeManager::getRejection() const { return m_probe ? m_probe->getRejection() : 0; }
bool ProbeManager::setWallFilter(int val) { return m_probe && m_probe->setWallFilter(val); }
int ProbeManager::getWallFilter() const { return m_probe ? m_probe->getWallFilter() : 0; }
bool ProbeManager::setScaleValue(int val) { return m_probe && m_probe->setScaleValue(val); }
int ProbeManager::getScaleValue() const { return m_probe ? m_probe->getScaleValue() : 0; }
std::vector<int> ProbeManager::getScaleValues() const
{
    return m_probe ? m_probe->getScaleValues() : std::vector<int>();
}
bool ProbeManager::setSoundVolume(int val) { return m_probe && m_probe->setSoundVolume(val); }
int ProbeManager::getSoundVolume() const { return m_probe ? m_probe->getSoundVolume() : 0; }
