/*
 * Supplies the default answers of a probe kind, so that a concrete probe only overrides what it
 * can do, and holds the current frame. A kind hands each new frame to replaceCurrentImage, which
 * stores it and announces it; views then fetch it with getCurrentImage. Most operations here
 * neither store nor emit anything: setters refuse, getters answer zero or empty. The focus and
 * time-gain groups differ, since they describe a probe with one point instead of none.
 */
#include "probe/probe.h"

Probe::Probe(QObject* parent) : QObject(parent) {}

Probe::~Probe() = default;

// QImage shares its pixels until written to, so the copy is cheap, and a caller that keeps it
// still holds the old frame after the next one replaces it.
QImage Probe::getCurrentImage() const
{
    return m_currentImage;
}

// The new image is not compared with the old one: each call emits, even for an identical or null
// image.
void Probe::replaceCurrentImage(const QImage& image)
{
    m_currentImage = image;
    emit imageChanged();
}

// ProbeManager::videoFps also answers 0 when it has no probe, so a caller cannot tell the two
// cases apart from this value.
unsigned int Probe::videoFps() const
{
    return 0;
}

qint16 Probe::getProbeId() const
{
    return m_identifier;
}

// A kind without a model name answers empty, as for any other feature it lacks.
QString Probe::getProbeModel() const
{
    return {};
}

int Probe::getMaxActiveFocusPoints() const
{
    return 1;
}

int Probe::getNumActiveFocusPoints() const
{
    return 1;
}

// The limit is read through the virtual getter, so a kind that raises only the maximum also widens
// this check. With the base maximum of 1, the values 0 and 1 are accepted while -1 and 2 are
// refused.
bool Probe::setNumActiveFocusPoints(int n)
{
    return n >= 0 && n <= getMaxActiveFocusPoints();
}

int Probe::getNumTgcPoints() const
{
    return 1;
}

int Probe::getTgcValue(int) const
{
    return 1;
}

int Probe::getTgcPointDepth(int) const
{
    return 1;
}

bool Probe::setTgcValue(int, int)
{
    return false;
}

// Unlike the other range getters defined here, this one fills its arguments and answers true: 0 to
// 100 in steps of 1.
bool Probe::getTgcRange(int& min, int& max, int& step) const
{
    min = 0;
    max = 100;
    step = 1;
    return true;
}

int Probe::getZeroOfYScale() const
{
    return 0;
}

bool Probe::isCFMEnabled() const
{
    return false;
}

bool Probe::enableCFM(bool)
{
    return false;
}

// The arguments keep whatever the caller put in them, so they must be initialised before the call,
// as ProbeManager::range does.
bool Probe::getCfmPowerRange(int&, int&, int&) const
{
    return false;
}

int Probe::getCfmPowerValue() const
{
    return 0;
}

bool Probe::setCfmPowerValue(int)
{
    return false;
}

bool Probe::getCfmGainRange(int&, int&, int&) const
{
    return false;
}

int Probe::getCfmGainValue() const
{
    return 0;
}

bool Probe::setCfmGainValue(int)
{
    return false;
}

void Probe::setBPWDMode() {}

void Probe::setBMode() {}

bool Probe::isPWMode() const
{
    return false;
}

bool Probe::changePwLinePosition(int)
{
    return false;
}

bool Probe::changeSamleVolumePosition(int)
{
    return false;
}

bool Probe::changeSampleVolumeSize(int)
{
    return false;
}

// There is no return value to signal that nothing was written; the caller has to preset the three
// arguments.
void Probe::getLineSelectorPosition(int&, int&, int&) const {}

bool Probe::presetLineSelectorPosition(int, int, int)
{
    return false;
}

bool Probe::setPwGain(int)
{
    return false;
}

int Probe::getPwGain() const
{
    return 0;
}

bool Probe::getPwGainRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setPwPrf(double)
{
    return false;
}

double Probe::getPwPrf() const
{
    return 0.0;
}

bool Probe::getPwPrfRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setPwDynamicValue(int)
{
    return false;
}

int Probe::getPwDynamicValue() const
{
    return 0;
}

bool Probe::getPwDynamicRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setBaseline(int)
{
    return false;
}

int Probe::getBaseline() const
{
    return 0;
}

bool Probe::getBaselineRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setSweepSpeed(int)
{
    return false;
}

int Probe::getSweepSpeed() const
{
    return 0;
}

std::vector<int> Probe::getSweepSpeedValues() const
{
    return {};
}

bool Probe::setPwAngle(int)
{
    return false;
}

int Probe::getPwAngle() const
{
    return 0;
}

std::vector<int> Probe::getPwAngleValues() const
{
    return {};
}

bool Probe::setCorrectionAngle(int)
{
    return false;
}

int Probe::getCorrectionAngle() const
{
    return 0;
}

bool Probe::getCorrectionAngleRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setInvertState(bool)
{
    return false;
}

bool Probe::getInvertState() const
{
    return false;
}

bool Probe::setLinesDensity(QString)
{
    return false;
}

QString Probe::getLinesDensity() const
{
    return {};
}

std::vector<QString> Probe::getLinesDensityValues() const
{
    return {};
}

bool Probe::setViewArea(int)
{
    return false;
}

int Probe::getViewArea() const
{
    return 0;
}

std::vector<int> Probe::getViewAreaValues() const
{
    return {};
}

bool Probe::setImageEnhancement(int)
{
    return false;
}

int Probe::getImageEnhancement() const
{
    return 0;
}

std::vector<int> Probe::getImageEnhancementValues() const
{
    return {};
}

bool Probe::setImageEnhancementEnabled(bool)
{
    return false;
}

bool Probe::getImageEnhancementEnabled() const
{
    return false;
}

bool Probe::setSpeckleReduction(QString)
{
    return false;
}

QString Probe::getSpeckleReduction() const
{
    return {};
}

std::vector<QString> Probe::getSpeckleReductionValues() const
{
    return {};
}

bool Probe::setSpeckleReductionEnabled(bool)
{
    return false;
}

bool Probe::getSpeckleReductionEnabled() const
{
    return false;
}

bool Probe::setRejection(int)
{
    return false;
}

int Probe::getRejection() const
{
    return 0;
}

bool Probe::getRejectionRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setWallFilter(int)
{
    return false;
}

int Probe::getWallFilter() const
{
    return 0;
}

bool Probe::getWallFilterRange(int&, int&, int&) const
{
    return false;
}

bool Probe::setScaleValue(int)
{
    return false;
}

int Probe::getScaleValue() const
{
    return 0;
}

std::vector<int> Probe::getScaleValues() const
{
    return {};
}

bool Probe::setSoundVolume(int)
{
    return false;
}

int Probe::getSoundVolume() const
{
    return 0;
}

bool Probe::getSoundVolumeRange(int&, int&, int&) const
{
    return false;
}
