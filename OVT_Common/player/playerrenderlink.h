#pragma once

#include <QRectF>
#include <QSize>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ovt::playback {
class Player;
}

// The one way from the video item's renderer (render thread) and frame path (frame thread) to the
// item's playback layer player. The item closes it before the player goes: from then on nothing draws
// and nobody waits.
//
// Contract: close() waits for a drawing in progress; after it, render() and the surface calls do
// nothing and every wait ends at once.
class PlayerRenderLink
{
public:
    enum class Wait { Ready, TimedOut, Interrupted };

    explicit PlayerRenderLink(ovt::playback::Player* player) : m_player(player) {}
    PlayerRenderLink(const PlayerRenderLink&) = delete;
    PlayerRenderLink& operator=(const PlayerRenderLink&) = delete;

    // GUI thread, before the player is destroyed.
    void close();
    // Ends a wait in progress (the source stops); later waits wait again.
    void interrupt();

    // Render thread: the framebuffer of this size exists; the renderer is ready.
    void setSurface(QSize size);
    // Render thread, the target framebuffer bound: draws the current picture into the viewport.
    bool render(const QRectF& viewport);
    // Render thread, when the renderer goes.
    void releaseRenderer();

    bool isReady() const;
    // Frame thread: until the renderer is ready, at most `limit`.
    Wait waitUntilReady(std::chrono::milliseconds limit);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    ovt::playback::Player* m_player;
    bool m_ready = false;
    bool m_closed = false;
    unsigned m_interrupts = 0;
};
