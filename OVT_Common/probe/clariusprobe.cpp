/*
 * Drives the probe through the Cast kit's C functions and keeps the state the rest of the program
 * reads. initialize() must come first: it makes the bridge, connects its signals and starts the
 * kit. Images, spectrum strips, freeze changes and connection results then come back as bridge
 * signals, and the handlers here turn them into the current picture, the mode and the scan state.
 * The kit's freeze function is a toggle, so m_scanning decides whether a call would start or stop
 * the probe. Settings without support answer false, -1 or an empty list.
 */
#include "probe/clariusprobe.h"

#include "probe/castkit/castkit.h"
#include "probe/clariuscast.h"
#include "services/timersource.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace {

// Millimetres, in steps of ten because setDepthValue() passes on whole tenths: 110 goes to the kit
// as 11.
const std::vector<int> depthValues{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};

// 0 asks the kit for one step up, -1 for one step down. A refusal is only logged: the kit's own limit
// is reached, not the request wrong.
bool stepUserFunction(int val, int up, int down, const char* what)
{
    // False is kept for a malformed request; a step the kit refuses still returns true, so true
    // does not prove that the setting moved.
    if (val != 0 && val != -1) {
        qDebug().noquote() << QStringLiteral("Invalid requested %1 for probe").arg(QLatin1String(what));
        return false;
    }
    const bool increase = val == 0;
    if (cusCastUserFunction(increase ? up : down, 0, nullptr) < 0)
        qDebug().noquote() << QStringLiteral("Could not %1 the image %2")
                                  .arg(increase ? QLatin1String("increase") : QLatin1String("decrease"),
                                       QLatin1String(what));
    return true;
}

} // namespace

ClariusProbe::ClariusProbe(QObject* parent, TimerSource* timers) : Probe(parent)
{
    // A caller may pass its own timer source; null selects the system one.
    TimerSource* source = timers ? timers : TimerSource::system();
    m_autoFreeze = source->createTimer(false);
    m_autoFreeze->onTimeout = [this]() { onAutoFreeze(); };
    m_spectrumTimer = source->createTimer(false);
    m_spectrumTimer->onTimeout = [this]() { onSpectrumTimeout(); };
    m_scanCheck = source->createTimer(false);
    m_scanCheck->onTimeout = [this]() { onScanCheck(); };
    m_strip = QImage(ClariusCast::stripWidth, ClariusCast::stripHeight, QImage::Format_ARGB32);
    m_strip.fill(Qt::black);
}

ClariusProbe::~ClariusProbe()
{
    qDebug() << "Probe unloaded";
    // The kit's threads end here, so no callback reaches the bridge while it goes.
    cusCastDisconnect();
    // The bridge has no parent, so it is deleted here. Its connections to this object, lambdas
    // included, are cut first, so nothing it does while going reaches a half-destroyed probe.
    if (m_bridge) {
        m_bridge->disconnect(this);
        delete m_bridge;
    }
}

unsigned int ClariusProbe::videoFps() const
{
    return m_fps;
}

QString ClariusProbe::getProbeName() const
{
    return QStringLiteral("CLARIUS");
}

// Asks the kit anew on each call. On failure m_info keeps its earlier values, so callers must
// check the result before using them.
bool ClariusProbe::readProbeInfo() const
{
    CusProbeInfo info{};
    if (cusCastProbeInfo(&info) != 0)
        return false;
    m_info.version = info.version;
    m_info.elements = info.elements;
    m_info.pitch = info.pitch;
    m_info.radius = info.radius;
    return true;
}

QString ClariusProbe::getVersion() const
{
    if (!readProbeInfo())
        return {};
    switch (m_info.version) {
    case 1:
        return QStringLiteral("Clarius 1st generation");
    case 2:
        return QStringLiteral("Clarius 2nd generation HD");
    case 3:
        return QStringLiteral("Clarius 3th generation HD3");
    default:
        return QStringLiteral("Unknown Probe Version");
    }
}

QString ClariusProbe::getProbeInfos() const
{
    if (!readProbeInfo())
        return {};
    return QStringLiteral("Probe name: ") + m_name + QStringLiteral("\nNumber of elements: ")
           + QString::number(m_info.elements) + QStringLiteral("\nElement pitch: ") + QString::number(m_info.pitch)
           + QStringLiteral("\nRadius in millimeters: ") + QString::number(m_info.radius);
}

QString ClariusProbe::getProbeModel() const
{
    return m_name;
}

bool ClariusProbe::initialize()
{
    m_name = QStringLiteral("Clarius");
    // The kit goes down before the bridge is replaced, so initialize() can be run again on a live
    // probe.
    cusCastDestroy();

    if (m_bridge) {
        m_bridge->disconnect(this);
        delete m_bridge;
    }
    // Constructing the bridge makes it the target of the callbacks. It has to exist before
    // cusCastInit, since events posted without a bridge are deleted.
    m_bridge = new ClariusCast();
    connect(m_bridge, &ClariusCast::loadedImageAvailable, this, &ClariusProbe::onImage);
    connect(m_bridge, &ClariusCast::spectrumImageAvailable, this, &ClariusProbe::onSpectrum);
    connect(m_bridge, &ClariusCast::frozenStateChanged, this, &ClariusProbe::onFrozen);
    // Only stored here. The bridge emits an image before that image's frame rate, so if image 8
    // brings a change from 20 to 25, onImage() announces it with image 9.
    connect(m_bridge, &ClariusCast::fpsChanged, this, [this](uint fps) { m_fps = fps; });
    // Depth and calibration likewise arrive after the image they were derived from has been
    // handled.
    connect(m_bridge, &ClariusCast::depthChanged, this, [this](double depth) {
        m_depth = depth;
        emit depthChanged();
    });
    connect(m_bridge, &ClariusCast::calibrationChanged, this, [this](double calibration) {
        m_calibration = calibration;
        emit calibrationChanged();
    });
    connect(m_bridge, &ClariusCast::connectionStatusChanged, this, &ClariusProbe::onConnection);
    connect(m_bridge, &ClariusCast::connectionLost, this, &Probe::connectionLost);

    const QString storeFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(storeFolder);
    // A named variable, because storeDir points into its bytes and they must stay alive through
    // cusCastInit.
    const QByteArray store = storeFolder.toLocal8Bit();
    CusInitParams params;
    // Defaults come first, or they would overwrite the fields set below. The connection callback
    // is not among these: the bridge hands it over with each connection attempt.
    cusCastDefaultInitParams(&params);
    params.args.argc = 0;
    params.args.argv = nullptr;
    params.storeDir = store.constData();
    params.newProcessedImageFn = onCastProcessedImage;
    params.newSpectralImageFn = onCastSpectralImage;
    params.freezeFn = onCastFreeze;
    params.errorFn = onCastError;
    // Must equal the size of the bridge's picture, which refuses images of any other size.
    params.width = 640;
    params.height = 480;
    if (cusCastInit(&params) != 0) {
        qDebug() << "error initializing listener";
        return true;
    }
    replaceCurrentImage(QImage(QStringLiteral(":/OVT_Common/images/clarius.png")));
    return true;
}

// The guard matters because the toggle would freeze a probe that already runs. m_scanning is set
// at once, and a later freeze report from the kit overrides it in onFrozen().
bool ClariusProbe::scan()
{
    if (m_scanning)
        return false;
    if (cusCastUserFunction(ToggleFreeze, 0, nullptr) != 0)
        return false;
    m_scanning = true;
    // Only the first scan after a connection needs watching: once an image has come, the stream is
    // known to get through.
    if (m_connectedNoImage)
        m_scanCheck->start(scanCheckMs);
    return true;
}

bool ClariusProbe::freeze()
{
    if (!m_scanning)
        return false;
    if (cusCastUserFunction(ToggleFreeze, 0, nullptr) != 0)
        return false;
    m_scanning = false;
    return true;
}

bool ClariusProbe::isScanOn() const
{
    return m_scanning;
}

void ClariusProbe::connectProbe(QString ipAddress, QString port)
{
    if (m_bridge)
        m_bridge->connectProbe(ipAddress, port);
}

// Does nothing if an image came in time. Otherwise it reports the likely firewall block and stops
// the scan. m_scanning is read after the signal, so a directly connected slot that already froze
// the probe does not get it toggled back on.
void ClariusProbe::onScanCheck()
{
    if (!m_connectedNoImage)
        return;
    emit checkFirewallSettings();
    if (m_scanning) {
        cusCastUserFunction(ToggleFreeze, 0, nullptr);
        m_scanning = false;
    }
}

// Runs when images have stopped for autoFreezeMs, as each one starts the timer again. Without the
// check, the toggle would wake a probe that is already frozen.
void ClariusProbe::onAutoFreeze()
{
    if (!m_scanning)
        return;
    cusCastUserFunction(ToggleFreeze, 0, nullptr);
    m_scanning = false;
}

void ClariusProbe::onImage(const QImage& image)
{
    m_autoFreeze->start(autoFreezeMs);
    replaceCurrentImage(m_pwMode ? composed(image, m_strip) : image);
    if (m_fps != m_rememberedFps)
        emit videoFpsChanged();
    m_rememberedFps = m_fps;
    // An image right after connecting, without a scan() call, means the probe was already running,
    // so the state catches up. Later images do not do this: one still under way after a freeze
    // must not turn the state back to scanning.
    if (!m_scanning && m_connectedNoImage) {
        m_scanning = true;
        emit scanStateChanged();
    }
    m_connectedNoImage = false;
}

// The strip is only kept here; it becomes visible when onImage() composes the next picture. A
// packet flagged pw is what switches the mode on.
void ClariusProbe::onSpectrum(const QImage& image, bool pw)
{
    m_spectrumTimer->start(spectrumTimeoutMs);
    m_strip = shiftedStrip(image, m_baseline);
    if (!m_pwMode && pw)
        setPwMode(true);
}

// While scanning, a pause in the packets means the mode has ended. On a frozen probe the pause is
// expected, so the mode and the last strip stay.
void ClariusProbe::onSpectrumTimeout()
{
    if (m_pwMode && m_scanning)
        setPwMode(false);
}

// Depth and calibration keep their values, but are announced so that listeners read them again for
// a picture that gains or loses the strip.
void ClariusProbe::setPwMode(bool on)
{
    m_pwMode = on;
    emit modeChanged();
    emit depthChanged();
    emit calibrationChanged();
}

void ClariusProbe::onFrozen(bool frozen)
{
    m_scanning = !frozen;
    emit scanStateChanged();
}

void ClariusProbe::onConnection(bool connected)
{
    if (connected)
        m_connectedNoImage = true;
    emit connectionStatusChanged(connected);
}

// Rotates the strip's rows by a baseline given in percent; rows pushed past one edge come back in
// at the other.
QImage ClariusProbe::shiftedStrip(const QImage& strip, double baseline)
{
    QImage source = strip.convertToFormat(QImage::Format_Grayscale8);
    const int rows = source.height();
    // The deep copy is needed: the bridge's image wraps its ring buffer, and a shared copy would
    // change with the next packet.
    if (baseline == 0 || rows == 0)
        return source.copy();
    // In 64 bits and reduced to the strip: any int baseline, however large, gives a rotation within it.
    qint64 shift = static_cast<qint64>(baseline * 127 / 100);
    // With 128 rows, a baseline of 50 gives 63.5, cut to 63, so row 0 lands on row 63 and row 127
    // on row 62. For -50 the remainder is -63, and adding the row count makes it 65.
    shift %= rows;
    if (shift < 0)
        shift += rows;
    QImage shifted(source.size(), QImage::Format_Grayscale8);
    const auto rowBytes = static_cast<size_t>(source.width());
    for (int r = 0; r < rows; ++r) {
        const int target = static_cast<int>((r + shift) % rows);
        std::memcpy(shifted.scanLine(target), source.constScanLine(r), rowBytes);
    }
    return shifted;
}

// Puts the B image on top and the strip below, centring the narrower one. For 640 x 480 and 512 x
// 128 the result is 640 x 608, with bX -64 raised to 0 and stripX 64.
QImage ClariusProbe::composed(const QImage& bImage, const QImage& strip)
{
    const int width = std::max(bImage.width(), strip.width());
    QImage result(width, bImage.height() + strip.height(), QImage::Format_ARGB32);
    result.fill(Qt::black);
    int bX = (strip.width() - bImage.width()) / 2;
    int stripX = (bImage.width() - strip.width()) / 2;
    if (bX < 1)
        bX = 0;
    if (stripX < 1)
        stripX = 0;
    QPainter painter(&result);
    painter.drawImage(bX, 0, bImage);
    painter.drawImage(stripX, bImage.height(), strip);
    return result;
}

// Both conversions leave the caller's coordinates as they were.
void ClariusProbe::toPixel(double&, double&, double, double) const {}
void ClariusProbe::toMM(double&, double&, double, double) const {}

// False tells the caller that the range arguments were not filled in.
bool ClariusProbe::getPowerRange(int&, int&, int&) const { return false; }
bool ClariusProbe::getGainRange(int&, int&, int&) const { return false; }
bool ClariusProbe::getDepthRange(int&, int&, int&) const { return false; }
bool ClariusProbe::getAngleRange(int&, int&, int&) const { return false; }
bool ClariusProbe::getTgcRange(int&, int&, int&) const { return false; }

std::vector<int> ClariusProbe::getDepthValues() const { return depthValues; }
std::vector<int> ClariusProbe::getPowerValues() const { return {}; }
std::vector<int> ClariusProbe::getGainValues() const { return {}; }
std::vector<int> ClariusProbe::getDynamicValues() const { return {}; }
std::vector<int> ClariusProbe::getFrequencyValues() const { return {}; }
std::vector<int> ClariusProbe::getFrameAveragingValues() const { return {}; }
QStringList ClariusProbe::getFocusValues() const { return {}; }
QStringList ClariusProbe::getImageResolutions() const { return {}; }

// -1 stands for a value that cannot be read, even for gain and dynamic range, which can be
// stepped.
int ClariusProbe::getPowerValue() const { return -1; }
int ClariusProbe::getGainValue() const { return -1; }
// The fraction is cut, so 69.9 gives 69; getRealDepthValue() keeps it. NaN fails both comparisons
// and gives 0.
int ClariusProbe::getDepthValue() const
{
    // Whole millimetres; a depth no int holds (a kit's nonsense scale) is no depth.
    return m_depth > -2147483648.0 && m_depth < 2147483648.0 ? static_cast<int>(m_depth) : 0;
}
int ClariusProbe::getDynamicValue() const { return -1; }
int ClariusProbe::getFrequencyValue() const { return -1; }
int ClariusProbe::getFocusPointIndex() const { return -1; }
int ClariusProbe::getFrameAveragingValue() const { return -1; }
int ClariusProbe::getAngleValue() const { return -1; }
int ClariusProbe::getImageResolutionIdx() const { return -1; }
double ClariusProbe::getRealDepthValue() const { return m_depth; }
// Pixels per millimetre: an image with 200 microns per pixel gives 1000 / 200 = 5.
double ClariusProbe::getRealCalibrationValue() const { return m_calibration; }

int ClariusProbe::getNumFocusPoints() const { return -1; }
void ClariusProbe::getFocalZoneInfo(int, FocalZoneInfo&) const {}
int ClariusProbe::getNumTgcPoints() const { return -1; }
int ClariusProbe::getTgcValue(int) const { return -1; }
int ClariusProbe::getTgcPointDepth(int) const { return -1; }
bool ClariusProbe::setTgcValue(int, int) { return false; }

bool ClariusProbe::setPowerValue(int) { return false; }
bool ClariusProbe::setFrequencyValue(int) { return false; }
bool ClariusProbe::setFocusPointIndex(int) { return false; }
bool ClariusProbe::setFrameAveragingValue(int) { return false; }
bool ClariusProbe::setAngleValue(int) { return false; }
bool ClariusProbe::setImageResolution(int) { return false; }

// Takes a direction, not a gain: 0 for up, -1 for down.
bool ClariusProbe::setGainValue(int val)
{
    return stepUserFunction(val, GainUp, GainDown, "gain");
}

bool ClariusProbe::setDynamicValue(int val)
{
    return stepUserFunction(val, DynamicUp, DynamicDown, "dynamic range");
}

// Integer division drops the last digit, so 75 asks for 7. m_depth is untouched here and follows
// from the scale of later images.
bool ClariusProbe::setDepthValue(int val)
{
    if (cusCastUserFunction(Depth, static_cast<double>(val / 10), nullptr) < 0) {
        qDebug() << "Could not decrease the image depth";
        return false;
    }
    qDebug() << "Depth changed";
    return true;
}

int ClariusProbe::getZeroOfYScale() const { return -1; }
bool ClariusProbe::hasCFM() const { return false; }

// Only a request: isPWMode() turns true once a spectrum packet flagged pw arrives.
void ClariusProbe::setBPWDMode()
{
    if (cusCastUserFunction(BPwMode, 0, nullptr) < 0)
        qDebug() << "Could not set B+PW Mode";
}

// Also only a request: the mode here ends when spectrum packets have stayed away for
// spectrumTimeoutMs during a scan.
void ClariusProbe::setBMode()
{
    if (cusCastUserFunction(BMode, 0, nullptr) < 0)
        qDebug() << "Could not set B Mode";
}

bool ClariusProbe::isPWMode() const
{
    return m_pwMode;
}

// Refused while the current picture has fewer rows than the strip. An accepted value takes effect
// with the next spectrum packet, and needs no range check because shiftedStrip() wraps it.
bool ClariusProbe::setBaseline(int val)
{
    const bool tallEnough = getCurrentImage().height() >= ClariusCast::stripHeight;
    if (tallEnough)
        m_baseline = val;
    return tallEnough;
}

int ClariusProbe::getBaseline() const
{
    return static_cast<int>(m_baseline);
}
