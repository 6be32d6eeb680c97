/*
 * Plays a file or a live capture device inside a Qt Quick item by driving a playback engine.
 * Loading stops the player, sets buffer range and rate for the kind of source, hands over the
 * media, signals and plays. Seeks and steps are requests: their signals are sent from the callback
 * passed along with the seek. The frame mutex guards changes of the plug-in and recorder pointers,
 * the values mutex the frame size and media path. A shared link stands between player and renderer
 * and is closed before the player ends.
 */
#include "player/mdkplayer.h"

#include "media/mdkencoder.h"
#include "player/grabberdevice.h"
#include "player/playback/player.h"
#include "player/playerrenderlink.h"
#include "player/playersource.h"
#include "player/playertexts.h"
#include "plugin/ovtplugininterface.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <thread>

using ovt::playback::Player;
using ovt::playback::SeekFlag;
using ovt::playback::State;
using ovt::playback::VideoEffect;
using ovt::playback::VideoFrame;

namespace {

// Limits of the two waits in stopMdk(), which block the calling thread: about 8 seconds together
// at worst.
constexpr int kLoadWaitMs = 5000;
constexpr int kStopWaitMs = 3000;
// The flags decide what a seek's number means: a time from the start, a frame index from the
// start, or a signed count of frames from the current one.
constexpr int kSeekTime = ovt::playback::SeekFromStart;
constexpr int kSeekFrameIndex = ovt::playback::SeekFrame | ovt::playback::SeekFromStart;
constexpr int kSeekFrameCount = ovt::playback::SeekFrame | ovt::playback::SeekFromNow;
// The picture the player is on when the request's turn comes: after a seek still on its way, a refresh
// shows where that seek landed instead of taking the player back to the frame time read when asked.
constexpr int kSeekHere = ovt::playback::SeekFromNow;

} // namespace

MdkPlayer::MdkPlayer(QQuickItem* parent)
    : QQuickFramebufferObject(parent),
      m_ownedPlayer(std::make_unique<Player>()),
      m_player(m_ownedPlayer.get()),
      m_link(std::make_shared<PlayerRenderLink>(m_player))
{
    // No mirroring: the layer draws the picture's first row into the framebuffer's first row, which
    // Qt Quick shows at the top.
    m_player->onStateChanged([this](State) { emit playerStateChanged(); });
    m_player->onMediaStatus([this](int, int) {
        emit mediaStatusChanged();
        return true;
    });
    m_player->setMute(true);
    installRenderCallback();
    // Single shot, because refreshFrameMdk() starts it again itself for as long as it has to wait.
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &MdkPlayer::refreshFrameMdk);
}

MdkPlayer::~MdkPlayer()
{
    // Nothing draws once the link is closed; the player then ends after the callback it may be in.
    m_link->close();
    // The player's callbacks use this object, so the player ends while the members still exist.
    m_ownedPlayer.reset();
    disconnect(m_pluginGone);
    disconnect(m_recorderGone);
}

// The renderer shares ownership of the link and gets no pointer to the player from here, so it may
// outlive the item; after close() it finds nothing to draw.
QQuickFramebufferObject::Renderer* MdkPlayer::createRenderer() const
{
    return new VideoRendererInternal(m_link);
}

void MdkPlayer::installRenderCallback()
{
    // The layer calls from its own thread: the repaint is asked for on the item's.
    m_player->setRenderCallback(
        [this](void*) { QMetaObject::invokeMethod(this, &QQuickItem::update, Qt::QueuedConnection); });
}

void MdkPlayer::setSource(const QString& source)
{
    m_source = source;
    emit sourceChanged();
}

QObject* MdkPlayer::plugin() const
{
    return m_plugin;
}

void MdkPlayer::setPlugin(QObject* object)
{
    // Null keeps the present plug-in. An object of another type does not: the cast gives null,
    // which is stored below.
    if (!object)
        return;
    OVTPluginInterface* plugin = qobject_cast<OVTPluginInterface*>(object);
    if (!plugin)
        qDebug() << "MdkPlayer: not an analysis plug-in:" << object;
    // Code that holds the frame mutex while it uses the plug-in never sees the pointer change
    // under it.
    std::lock_guard<std::mutex> lock(frameMutex());
    disconnect(m_pluginGone);
    m_plugin = plugin;
    if (plugin) {
        // Called directly in the deleting thread, so the pointer is cleared before the deletion
        // goes on. By then the derived part of the object is gone, so the captured pointer is just
        // compared, not used.
        m_pluginGone = connect(
            object, &QObject::destroyed, this,
            [this, plugin]() {
                std::lock_guard<std::mutex> gone(frameMutex());
                // A plug-in set in the meantime must not be cleared by the end of an older one.
                if (m_plugin == plugin)
                    m_plugin = nullptr;
            },
            Qt::DirectConnection);
    }
}

QObject* MdkPlayer::mdkEncoder() const
{
    return m_recorder;
}

void MdkPlayer::setMdkEncoder(QObject* object)
{
    // Same rules as for the plug-in: null keeps the present recorder, an object of another type
    // removes it.
    if (!object)
        return;
    MdkEncoder* recorder = qobject_cast<MdkEncoder*>(object);
    if (!recorder)
        qDebug() << "MdkPlayer: not a recorder:" << object;
    std::lock_guard<std::mutex> lock(frameMutex());
    disconnect(m_recorderGone);
    m_recorder = recorder;
    if (recorder) {
        // Direct for the same reason as in setPlugin(): a queued call would leave a dangling
        // pointer until the event loop ran.
        m_recorderGone = connect(
            recorder, &QObject::destroyed, this,
            [this, recorder]() {
                std::lock_guard<std::mutex> gone(frameMutex());
                if (m_recorder == recorder)
                    m_recorder = nullptr;
            },
            Qt::DirectConnection);
    }
}

void MdkPlayer::setDevice(GrabberDevice* device)
{
    if (!device)
        return;
    // Also drops the connections when the same device is set again; otherwise each change would
    // run takeDeviceRates() twice.
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
    m_device = device;
    connect(device, &GrabberDevice::fpsDecimatorChanged, this, &MdkPlayer::takeDeviceRates);
    connect(device, &GrabberDevice::frameRateChanged, this, &MdkPlayer::takeDeviceRates);
    takeDeviceRates();
    emit deviceChanged();
}

// Copies the device's rates into members; runs when a device is set, when either value changes and
// before a live source is loaded.
void MdkPlayer::takeDeviceRates()
{
    if (!m_device)
        return;
    m_deviceDecimator = m_device->fpsDecimator();
    m_deviceFrameRate = m_device->frameRate();
}

QSize MdkPlayer::frameSize() const
{
    // Width and height are read under one lock, so they belong to the same frame size.
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_frameSize;
}

void MdkPlayer::set_startFrameTime(double seconds)
{
    // Differences up to 5 ms are ignored, measured from the stored value: from 1.000 a write of
    // 1.004 is dropped and 1.010 is taken. Small steps therefore add up until they count.
    if (std::abs(seconds - m_startFrameTime) <= 0.005)
        return;
    m_startFrameTime = seconds;
    emit startFrameTimeChanged();
}

void MdkPlayer::set_stopFrameTime(double seconds)
{
    if (std::abs(seconds - m_stopFrameTime) <= 0.005)
        return;
    m_stopFrameTime = seconds;
    emit stopFrameTimeChanged();
}

QString MdkPlayer::mediaStatus() const
{
    return playertexts::mediaStatus(m_player->mediaStatus());
}

QString MdkPlayer::playerState() const
{
    return playertexts::playerState(static_cast<int>(m_player->state()));
}

void MdkPlayer::setBrightness(double value)
{
    m_brightness = static_cast<float>(value);
    m_player->set(VideoEffect::Brightness, m_brightness);
}

void MdkPlayer::setContrast(double value)
{
    m_contrast = static_cast<float>(value);
    m_player->set(VideoEffect::Contrast, m_contrast);
}

double MdkPlayer::playbackRate() const
{
    return m_player->playbackRate();
}

void MdkPlayer::setPlaybackRate(double rate)
{
    if (static_cast<double>(m_player->playbackRate()) == rate)
        return;
    m_player->setPlaybackRate(static_cast<float>(rate));
    emit playbackRateChanged();
}

// Replaces the media by the present source and starts it. It may block, since the old media is
// stopped first.
void MdkPlayer::loadSourceMdk()
{
    stopMdk();
    {
        // The block releases the mutex early: it is locked again below on this thread, and a
        // std::mutex cannot be locked twice.
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_frameSize = QSize(0, 0);
    }
    const PlayerSource source = PlayerSource::classify(m_source);
    if (source.isFile()) {
        // Buffer range and rate stay on the player from one media to the next, so both branches
        // set their own before setMedia().
        m_player->setBufferRange(-1, -1, false);
        m_player->setPlaybackRate(1.0f);
        m_player->setMedia(source.localPath.toUtf8().constData());
        m_isLive = false;
        m_isVideo = source.kind == PlayerSource::Kind::Video;
        m_isImage = source.kind == PlayerSource::Kind::Image;
        if (source.kind == PlayerSource::Kind::Unrecognised)
            qDebug() << "File suffix is not recognized as video or image";
        // Held to the end of the branch and released before the signals, whose slots may call
        // frameSize().
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_mediaPath = source.localPath;
    } else {
        // Without a device the load ends here: the player stays stopped and no source signal is
        // sent.
        if (!m_device) {
            qDebug() << "MdkPlayer: device is not set";
            return;
        }
        m_grabberOptions.clear();
        m_device->setOptionsForDevice(m_grabberOptions);
        m_player->setBufferRange(0, 10, false);
        m_player->setPlaybackRate(100.0f);
        QString url = m_device->getSource();
        if (!m_grabberOptions.isEmpty()) {
            // A 1280 x 720 mode at 30 fps in yuyv422 adds video_size=1280x720, framerate=30 and
            // pixel_format=yuyv422, each after an "&". The hash gives them in no fixed order.
            url += QStringLiteral("?mdkopt=avformat");
            // Escaped, so that no value can add an option of its own.
            for (auto it = m_grabberOptions.cbegin(); it != m_grabberOptions.cend(); ++it)
                url += QLatin1Char('&') + QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + QLatin1Char('=')
                       + QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString()));
        }
        takeDeviceRates();
        m_player->setMedia(url.toUtf8().constData());
        m_isLive = true;
        m_isVideo = false;
        m_isImage = false;
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_mediaPath.clear();
    }
    // Set before playback starts; a file of unrecognised kind gets "1", as videos and live sources
    // do.
    m_player->setProperty("continue_at_end", m_isImage ? "0" : "1");
    emit isLiveSourceChanged();
    emit isVideoSourceChanged();
    emit isImageSourceChanged();
    playMdk();
}

void MdkPlayer::goToStartMdk()
{
    // Seconds become whole milliseconds and the rest is cut off: 1.2345 s seeks to 1234.
    seekTimeMdk(static_cast<int>(m_startFrameTime * 1000));
}

void MdkPlayer::goToEndMdk()
{
    seekTimeMdk(static_cast<int>(m_stopFrameTime * 1000));
}

void MdkPlayer::playMdk()
{
    // Restarted before the state changes, so the first new frame already finds the countdown set.
    // A call while the player is running leaves the live clock alone.
    if (m_player->state() != State::Playing && m_isLive)
        m_liveClock.restart();
    m_player->set(State::Playing);
}

void MdkPlayer::playWithRefreshMdk()
{
    // A running player or a live source has no picture to bring back first, so it is simply
    // played.
    if (m_player->state() == State::Playing || m_isLive) {
        playMdk();
        return;
    }
    Player* player = m_player;
    // Playback starts from the seek's callback, after the refresh. The callback holds the player's
    // pointer and does not touch the item.
    m_player->seek(0, kSeekHere, [player](int64_t) { player->set(State::Playing); });
}

void MdkPlayer::pauseMdk()
{
    m_player->set(State::Paused);
}

// Tests the condition about once a millisecond and gives up at the limit. It is tested before the
// deadline, so at least once and also after the last sleep. It may act as well as test, as the one
// in stopMdk() does.
bool MdkPlayer::waitFor(const std::function<bool()>& condition, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits for loading to finish, then asks for the stop and waits for that too. A wait that runs out
// is logged and the caller goes on.
void MdkPlayer::stopMdk()
{
    if (!waitFor([this] { return !(m_player->mediaStatus() & ovt::playback::Loading); }, kLoadWaitMs))
        qDebug() << "ERROR: player stop while loading after" << kLoadWaitMs << "ms";
    m_player->set(State::Stopped);
    // A first frame waiting for the renderer would hold the stop up: it goes on at once.
    const bool stopped = waitFor(
        [this] {
            // Repeated on every round, since another frame may have begun to wait after the last
            // interruption.
            m_link->interrupt();
            return m_player->state() == State::Stopped;
        },
        kStopWaitMs);
    if (!stopped)
        qDebug() << "ERROR: player did not stop in" << kStopWaitMs << "ms";
}

void MdkPlayer::stopAndPlayMdk()
{
    stopMdk();
    playMdk();
}

void MdkPlayer::refreshFrameMdk()
{
    // An image is shown again by playing it again, which has to wait until it has left the playing
    // state; until then this method calls itself through the timer every 10 ms. This path does not
    // send refreshed().
    if (m_isImage) {
        if (m_player->state() == State::Playing) {
            m_refreshTimer.start(10);
            return;
        }
        playMdk();
        m_refreshTimer.stop();
        return;
    }
    // A seek by zero from the current position makes the player deliver the same picture again.
    m_player->seek(0, kSeekHere, [this](int64_t) { emit refreshed(frameTime()); });
}

// Puts the repaint and frame callbacks in place in either case; the argument decides just whether
// frame size, brightness and contrast return to zero.
void MdkPlayer::resetMdk(bool resetSettings)
{
    if (resetSettings) {
        {
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_frameSize = QSize(0, 0);
        }
        // Player and member are reset together, so that the stored value keeps matching the effect
        // in use.
        m_player->set(VideoEffect::Brightness, 0.0f);
        m_brightness = 0.0f;
        m_player->set(VideoEffect::Contrast, 0.0f);
        m_contrast = 0.0f;
    }
    installRenderCallback();
    m_player->onFrame([this](VideoFrame& frame, int track) { return receiveFrame(frame, track); });
}

bool MdkPlayer::isPlayingMdk() const
{
    return m_player->state() == State::Playing;
}

bool MdkPlayer::isPausedMdk() const
{
    return m_player->state() == State::Paused;
}

bool MdkPlayer::isStoppedMdk() const
{
    return m_player->state() == State::Stopped;
}

void MdkPlayer::seekFrameMdk(int frame)
{
    // Counted from the first frame of the media; unlike seekTimeMdk(), it is not held to the start
    // time.
    m_player->seek(frame, kSeekFrameIndex, [this](int64_t) { emit seeked(frameTime()); });
}

void MdkPlayer::seekTimeMdk(int millisec)
{
    // The gate takes seconds, while the player's seek takes milliseconds.
    m_seekGate.arm(millisec / 1000.0);
    // The start time is the lower bound: with a start of 2 s, a request for 500 ms seeks to 2000.
    // No upper bound is applied here.
    const auto position = static_cast<int64_t>(std::max<double>(millisec, m_startFrameTime * 1000));
    m_player->seek(position, kSeekTime, [this](int64_t) { emit seeked(frameTime()); });
}

void MdkPlayer::stepBackwardMdk()
{
    // Relative to the current frame: -1 is one back, and stepForwardMdk() uses +1.
    m_player->seek(-1, kSeekFrameCount, [this](int64_t) { emit steppedBackward(frameTime()); });
}

void MdkPlayer::stepForwardMdk()
{
    m_player->seek(1, kSeekFrameCount, [this](int64_t) { emit steppedForward(frameTime()); });
}

int MdkPlayer::getBufferSizeMdk() const
{
    return static_cast<int>(m_player->buffered());
}

void MdkPlayer::renderVideo()
{
    update();
}

void MdkPlayer::setVideoSurfaceSize(int width, int height)
{
    m_player->setVideoSurfaceSize(width, height);
}

void MdkPlayer::setPlayerProperty(const QByteArray& key, const QByteArray& value)
{
    m_player->setProperty(key.constData(), value.constData());
}

// Gathers into one value what the renderer needs to know of the item.
VideoRendererInternal::ItemState MdkPlayer::renderState() const
{
    VideoRendererInternal::ItemState state;
    // Fractions are cut off, so an item 640.7 wide counts as 640.
    state.itemSize = QSize(static_cast<int>(width()), static_cast<int>(height()));
    state.frameSize = frameSize();
    state.zoomFactor = m_zoom.zoomFactor;
    state.zoomCenter = m_zoom.zoomCenter;
    // The item stays blank while a live source has a recorder with cropping enabled; files are
    // drawn regardless of the recorder.
    state.drawNothing = m_isLive && m_recorder && m_recorder->cropEnabled();
    return state;
}
