#pragma once

#include <QPointF>
#include <QQuickFramebufferObject>
#include <QSize>

#include <memory>

class PlayerRenderLink;

// Draws a video item's current picture into the item's framebuffer on the render thread. What it
// needs of the item it takes in synchronize(), while the GUI thread waits; the player only through
// the item's link.
class VideoRendererInternal : public QQuickFramebufferObject::Renderer
{
public:
    // What the renderer takes from its item at every synchronisation.
    struct ItemState
    {
        QSize itemSize;     // width and height truncated
        QSize frameSize;
        double zoomFactor = 1.0;
        QPointF zoomCenter;
        bool drawNothing = false; // a cropped live recording: the view shows the crop instead
    };

    explicit VideoRendererInternal(std::shared_ptr<PlayerRenderLink> link);
    ~VideoRendererInternal() override;

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    std::shared_ptr<PlayerRenderLink> m_link;
    ItemState m_state;
};
