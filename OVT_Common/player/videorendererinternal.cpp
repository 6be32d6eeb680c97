/*
 * Hands the shared link the framebuffer's size and, for each drawn picture, a viewport computed
 * from the item state copied in synchronize().
 */
#include "player/videorendererinternal.h"

#include "player/mdkplayer.h"
#include "player/playerrenderlink.h"
#include "player/playerviewport.h"

#include <QOpenGLFramebufferObject>

VideoRendererInternal::VideoRendererInternal(std::shared_ptr<PlayerRenderLink> link) : m_link(std::move(link)) {}

VideoRendererInternal::~VideoRendererInternal()
{
    m_link->releaseRenderer();
}

QOpenGLFramebufferObject* VideoRendererInternal::createFramebufferObject(const QSize& size)
{
    // Qt calls this again when the item is resized, so the link gets the new size too.
    m_link->setSurface(size);
    return new QOpenGLFramebufferObject(size, GL_TEXTURE_2D);
}

void VideoRendererInternal::synchronize(QQuickFramebufferObject* item)
{
    // The cast is unchecked: only an MdkPlayer may use this renderer.
    m_state = static_cast<MdkPlayer*>(item)->renderState();
}

void VideoRendererInternal::render()
{
    if (m_state.drawNothing)
        return;
    m_link->render(playerViewport(m_state.itemSize, m_state.frameSize, m_state.zoomFactor, m_state.zoomCenter));
}
