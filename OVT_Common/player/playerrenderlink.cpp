/*
 * One mutex guards the player pointer, so drawing on the render thread, surface changes and
 * close() cannot overlap on the player. State that a waiter looks at changes under the lock and is
 * announced after the lock is released. Once a surface has set m_ready it stays set, so later
 * waits return Ready at once.
 */
#include "player/playerrenderlink.h"

#include "player/playback/player.h"

void PlayerRenderLink::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_player = nullptr;
    }
    m_changed.notify_all();
}

void PlayerRenderLink::interrupt()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_interrupts;
    }
    m_changed.notify_all();
}

void PlayerRenderLink::setSurface(QSize size)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_player)
            return;
        m_player->setVideoSurfaceSize(size.width(), size.height());
        m_ready = true;
    }
    m_changed.notify_all();
}

bool PlayerRenderLink::render(const QRectF& viewport)
{
    // Held through the whole drawing: this is what makes close() wait, and the pointer stays
    // usable until renderVideo() returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_player)
        return false;
    m_player->setVideoViewport(static_cast<float>(viewport.x()), static_cast<float>(viewport.y()),
                               static_cast<float>(viewport.width()), static_cast<float>(viewport.height()));
    return m_player->renderVideo();
}

void PlayerRenderLink::releaseRenderer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player)
        m_player->releaseRenderer();
}

bool PlayerRenderLink::isReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ready;
}

PlayerRenderLink::Wait PlayerRenderLink::waitUntilReady(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A count, not a flag: an interrupt() from before this wait is ignored, while a step from 3 to
    // 4 during it ends it.
    const unsigned interrupts = m_interrupts;
    const bool woken = m_changed.wait_for(lock, limit, [&] { return m_ready || m_closed || m_interrupts != interrupts; });
    if (m_ready)
        return Wait::Ready;
    return woken ? Wait::Interrupted : Wait::TimedOut;
}
