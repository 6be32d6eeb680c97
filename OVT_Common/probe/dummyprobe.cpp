#include "probe/dummyprobe.h"

#include <QDebug>

namespace {

bool fixedRange(int& min, int& max, int& step)
{
    min = 0;
    max = 100;
    step = 1;
    return false;
}

const std::vector<int>& fixedValues()
{
    static const std::vector<int> values{0, 1, 2};
    return values;
}

} // namespace

DummyProbe::DummyProbe(QObject* parent) : Probe(parent) {}

DummyProbe::~DummyProbe()
{
    qDebug() << "Probe unloaded";
}

QString DummyProbe::getProbeName() const
{
    return QStringLiteral("DUMMY");
}

QString DummyProbe::getVersion() const
{
    return QStringLiteral("1.0");
}

QString DummyProbe::getProbeInfos() const
{
    return QStringLiteral("Probe name: ") + m_name;
}

bool DummyProbe::initialize()
{
    m_scanning = false;
    m_name = QStringLiteral("DUMMY");
    replaceCurrentImage(QImage(QStringLiteral(":/OVT_Common/images/sourceProbe.png")));
    return true;
}

bool DummyProbe::scan()
{
    m_scanning = true;
    return true;
}

bool DummyProbe::freeze()
{
    m_scanning = false;
    return true;
}

bool DummyProbe::isScanOn() const
{
    return m_scanning;
}

void DummyProbe::connectProbe(QString, QString) {}

void DummyProbe::toPixel(double& outX, double& outY, double x, double y) const
{
    outX = x;
    outY = y;
}

void DummyProbe::toMM(double& outX, double& outY, double x, double y) const
{
    outX = x;
    outY = y;
}

bool DummyProbe::getPowerRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

bool DummyProbe::getGainRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

bool DummyProbe::getDepthRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

bool DummyProbe::getAngleRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

std::vector<int> DummyProbe::getDepthValues() const
{
    return fixedValues();
}

std::vector<int> DummyProbe::getPowerValues() const
{
    return fixedValues();
}

std::vector<int> DummyProbe::getGainValues() const
{
    return fixedValues();
}

std::vector<int> DummyProbe::getDynamicValues() const
{
    return fixedValues();
}

std::vector<int> DummyProbe::getFrequencyValues() const
{
    return fixedValues();
}

std::vector<int> DummyProbe::getFrameAveragingValues() const
{
    return fixedValues();
}

QStringList DummyProbe::getFocusValues() const
{
    return {QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("20")};
}

QStringList DummyProbe::getImageResolutions() const
{
    return {};
}

int DummyProbe::getPowerValue() const
{
    return 0;
}

int DummyProbe::getGainValue() const
{
    return 0;
}

int DummyProbe::getDepthValue() const
{
    return 0;
}

int DummyProbe::getDynamicValue() const
{
    return 0;
}

int DummyProbe::getFrequencyValue() const
{
    return 0;
}

int DummyProbe::getFocusPointIndex() const
{
    return 0;
}

int DummyProbe::getFrameAveragingValue() const
{
    return 1;
}

int DummyProbe::getAngleValue() const
{
    return 0;
}

int DummyProbe::getImageResolutionIdx() const
{
    return 0;
}

double DummyProbe::getRealDepthValue() const
{
    return 0.0;
}

double DummyProbe::getRealCalibrationValue() const
{
    return 0.0;
}

int DummyProbe::getNumFocusPoints() const
{
    return 1;
}

void DummyProbe::getFocalZoneInfo(int, FocalZoneInfo& info) const
{
    info.focusPoint = 0.0f;
}

int DummyProbe::getNumTgcPoints() const
{
    return 1;
}

int DummyProbe::getTgcValue(int) const
{
    return 0;
}

int DummyProbe::getTgcPointDepth(int) const
{
    return 0;
}

bool DummyProbe::setTgcValue(int, int)
{
    return true;
}

bool DummyProbe::getTgcRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

bool DummyProbe::setPowerValue(int)
{
    return true;
}

bool DummyProbe::setGainValue(int)
{
    return true;
}

bool DummyProbe::setDepthValue(int)
{
    return true;
}

bool DummyProbe::setDynamicValue(int)
{
    return true;
}

bool DummyProbe::setFrequencyValue(int)
{
    return true;
}

bool DummyProbe::setFocusPointIndex(int)
{
    return true;
}

bool DummyProbe::setFrameAveragingValue(int)
{
    return true;
}

bool DummyProbe::setAngleValue(int)
{
    return true;
}

bool DummyProbe::setImageResolution(int)
{
    return true;
}

int DummyProbe::getZeroOfYScale() const
{
    return 0;
}

bool DummyProbe::hasCFM() const
{
    return true;
}

bool DummyProbe::isCFMEnabled() const
{
    return false;
}

bool DummyProbe::enableCFM(bool)
{
    return true;
}

bool DummyProbe::getCfmPowerRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

int DummyProbe::getCfmPowerValue() const
{
    return 0;
}

bool DummyProbe::setCfmPowerValue(int)
{
    return true;
}

bool DummyProbe::getCfmGainRange(int& min, int& max, int& step) const
{
    return fixedRange(min, max, step);
}

int DummyProbe::getCfmGainValue() const
{
    return 0;
}

bool DummyProbe::setCfmGainValue(int)
{
    return true;
}
