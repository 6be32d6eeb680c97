/*
 * Forwards the public player calls to three places: the engine for media, state and seeking, the
 * shared block for values and callbacks, and the renderer for drawing. The engine is built on the
 * shared block, and renderVideo() takes the current picture from there, so drawing does not call
 * the engine. The render mutex covers the renderer, surface size and viewport; brightness,
 * contrast and rate are read from the shared block without it.
 */
#include "player/playback/player.h"

#include "player/playback/framerenderer_p.h"
#include "player/playback/playerengine_p.h"
#include "player/playback/playershared_p.h"

#include <cmath>

namespace ovt::playback {

class PlayerPrivate
{
public:
    PlayerShared shared;
    // Drawing, guarded against the player going away while the render thread draws.
    std::mutex renderMutex;
    FrameRenderer renderer;
    QSize surface;
    QRectF viewport{0, 0, 1, 1};
    // Last, so that its thread ends before anything it uses.
    std::unique_ptr<PlayerEngine> engine;
};

Player::Player() : d(std::make_unique<PlayerPrivate>())
{
    d->engine = std::make_unique<PlayerEngine>(d->shared);
}

Player::~Player()
{
    // No callback starts from here on; the thread ends after the one it may be running.
    d->shared.stateCallback.set({});
    d->shared.statusCallback.set({});
    d->shared.frameCallback.set({});
    d->shared.renderCallback.set({});
    // The engine stays reachable until its thread has ended: a callback still running may call the
    // player.
    d->engine->quit();
    // reset() clears the pointer before it deletes the engine, so without the quit() above a
    // running callback that calls the player would meet a null engine.
    d->engine.reset();
    // Waits for a renderVideo() that is still drawing.
    std::lock_guard<std::mutex> lock(d->renderMutex);
    d->renderer.release();
}

void Player::onStateChanged(StateCallback callback)
{
    d->shared.stateCallback.set(std::move(callback));
}

void Player::onMediaStatus(StatusCallback callback)
{
    d->shared.statusCallback.set(std::move(callback));
}

void Player::onFrame(FrameCallback callback)
{
    d->shared.frameCallback.set(std::move(callback));
}

void Player::setRenderCallback(RenderCallback callback)
{
    d->shared.renderCallback.set(std::move(callback));
}

void Player::setMute(bool mute)
{
    d->shared.mute = mute;
}

void Player::setMedia(const char* url)
{
    // A null URL is passed on as an empty one.
    d->engine->setMedia(QString::fromUtf8(url ? url : ""));
}

void Player::setBufferRange(int64_t minMs, int64_t maxMs, bool drop)
{
    Q_UNUSED(minMs)
    Q_UNUSED(maxMs)
    Q_UNUSED(drop)
}

void Player::setPlaybackRate(float rate)
{
    // Zero, negative and NaN rates are ignored and the previous rate stays.
    if (rate > 0)
        d->shared.rate = rate;
}

float Player::playbackRate() const
{
    return d->shared.rate.load();
}

void Player::setProperty(const char* key, const char* value)
{
    if (key)
        d->shared.setProperty(key, value ? value : "");
}

void Player::set(State state)
{
    d->engine->setState(state);
}

State Player::state() const
{
    return d->engine->state();
}

int Player::mediaStatus() const
{
    return d->engine->status();
}

void Player::seek(int64_t position, int flags, SeekCallback done)
{
    d->engine->seek(position, flags, std::move(done));
}

int64_t Player::position() const
{
    return std::llround(d->engine->positionMs());
}

MediaInfo Player::mediaInfo() const
{
    return d->engine->info();
}

int64_t Player::buffered() const
{
    return d->engine->bufferedMs();
}

void Player::set(VideoEffect effect, float value)
{
    // An effect other than Brightness is taken as contrast, so a new effect needs its own branch
    // here.
    if (effect == VideoEffect::Brightness)
        d->shared.brightness = value;
    else
        d->shared.contrast = value;
}

void Player::setVideoSurfaceSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(d->renderMutex);
    d->surface = QSize(width, height);
}

void Player::setVideoViewport(float x, float y, float width, float height)
{
    // Waits while a picture is being drawn, so one drawing never mixes old and new values; the
    // next renderVideo() uses the new viewport.
    std::lock_guard<std::mutex> lock(d->renderMutex);
    d->viewport = QRectF(x, y, width, height);
}

bool Player::renderVideo()
{
    std::lock_guard<std::mutex> lock(d->renderMutex);
    uint64_t serial = 0;
    // Picture and serial come from one call, so that the renderer gets the number belonging to
    // this very picture even if the engine replaces it meanwhile.
    const VideoFrame picture = d->shared.currentPicture(&serial);
    return d->renderer.draw(picture, serial, d->surface, d->viewport, d->shared.brightness.load(),
                            d->shared.contrast.load());
}

void Player::releaseRenderer()
{
    std::lock_guard<std::mutex> lock(d->renderMutex);
    d->renderer.release();
}

} // namespace ovt::playback
