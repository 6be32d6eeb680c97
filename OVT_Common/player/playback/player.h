#pragma once

#include "ovt_common_global.h"
#include "player/playback/playbacktypes.h"
#include "player/playback/videoframe.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ovt::playback {

class PlayerPrivate;

// Plays one video file, still image or capture input on a thread of its own and hands every decoded
// picture, in presentation order, to the frame callback before it becomes the picture that
// renderVideo() draws.
//
// Contract:
// - Every operation may be called from any thread, also from inside a callback. Media, state and
//   seek requests are carried out in the order given on the player's thread; state() and
//   mediaStatus() report what has taken effect.
// - All callbacks run on the player's thread, one at a time. Destruction waits for a running
//   callback; afterwards none is called, and seeks still waiting never complete. A replaced callback
//   may still be finishing its last call when the setter returns.
// - A player whose thread could not be started plays nothing: media, play and pause requests fail at
//   once on the caller's thread (logged, status Invalid, state Stopped), seeks complete with -1.
// - Media: setMedia() takes effect on the next play; playing from Stopped opens it (status Loading,
//   then Loaded and Prepared, or Invalid and back to Stopped when it cannot be opened). Stop closes it.
// - Pacing: files play by their time stamps at the playback rate, never dropping a picture; a
//   player that falls behind goes on from where it is. Capture inputs hand on what they give.
// - End of a file: status End; with the property "continue_at_end" "1" the player stays in its state
//   on the last picture, otherwise it stops. Playing again from a stop or a pause at the end starts
//   from the first picture. A capture input that ends stops (status End); one that fails stops
//   (status Invalid).
// - Seeks land on exactly one picture, delivered through the frame callback before the completion
//   callback runs once with its time in milliseconds (-1 when the seek could not be made). Time
//   seeks land on the picture nearest to the time; a frame index on that picture; a frame count from
//   the current picture counts pictures. A paused player stays paused on it.
class OVT_COMMON_EXPORT Player
{
public:
    using StateCallback = std::function<void(State state)>;
    // The result is not used by the player; return true.
    using StatusCallback = std::function<bool(int oldStatus, int newStatus)>;
    // The frame left in the argument is the picture the player goes on with (and draws); the result
    // is not used.
    using FrameCallback = std::function<int(VideoFrame& frame, int track)>;
    // A new picture is ready to be drawn; the argument is always null.
    using RenderCallback = std::function<void(void* opaque)>;
    using SeekCallback = std::function<void(int64_t positionMs)>;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void onStateChanged(StateCallback callback);
    void onMediaStatus(StatusCallback callback);
    void onFrame(FrameCallback callback);
    void setRenderCallback(RenderCallback callback);

    // Audio is never played; kept for callers that say so.
    void setMute(bool mute);
    // UTF-8 local file path or capture input URL (see parseMediaLocation).
    void setMedia(const char* url);
    // Kept for callers that set it: the player holds at most one decoded picture ahead of the one
    // shown, and capture inputs hand on every picture as it comes.
    void setBufferRange(int64_t minMs, int64_t maxMs, bool drop);
    void setPlaybackRate(float rate);
    float playbackRate() const;
    // "continue_at_end": "1" keeps the player on the last picture at the end of a file.
    void setProperty(const char* key, const char* value);

    void set(State state);
    State state() const;
    int mediaStatus() const;
    // position: milliseconds or frames, by the flags (SeekFlag).
    void seek(int64_t position, int flags, SeekCallback done = {});
    // Time of the current picture in milliseconds from the media start.
    int64_t position() const;
    MediaInfo mediaInfo() const;
    // Milliseconds of decoded pictures waiting to be shown.
    int64_t buffered() const;

    // Brightness and contrast of the drawn picture, -1 to 1, 0 neutral.
    void set(VideoEffect effect, float value);

    // Drawing, on the render thread with the target framebuffer bound and its context current.
    void setVideoSurfaceSize(int width, int height);
    // Normalised rectangle of the surface the picture is fitted into (keeping its aspect ratio); y
    // runs from the bottom of the shown picture up, (0, 0, 1, 1) is the whole surface.
    void setVideoViewport(float x, float y, float width, float height);
    // Clears the framebuffer and draws the current picture; false when there is none.
    bool renderVideo();
    // Frees the drawing resources now; render thread, context current. Otherwise they are freed the
    // next time a player draws in that context.
    void releaseRenderer();

private:
    std::unique_ptr<PlayerPrivate> d;
};

} // namespace ovt::playback
