#pragma once

// Inside the playback layer only: draws a player's current picture with OpenGL.

#include "player/playback/videoframe.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QtGui/qopengl.h>

#include <cstdint>
#include <vector>

class QOpenGLBuffer;
class QOpenGLContext;
class QOpenGLFunctions;
class QOpenGLShaderProgram;

namespace ovt::playback {

// What every player draws with in one OpenGL context: the shader and the vertex buffer, and the
// textures of players that went away while the context was not current. A child of the context, so
// it ends with it.
class ContextResources : public QObject
{
    Q_OBJECT

public:
    static ContextResources* of(QOpenGLContext* context);
    ~ContextResources() override;

    // Null when the shader cannot be built (logged once).
    QOpenGLShaderProgram* program();
    QOpenGLBuffer* vertices();
    // Any thread: the texture is deleted the next time a player draws in this context.
    void orphan(GLuint texture);
    void deleteOrphans(QOpenGLFunctions* gl);

private:
    explicit ContextResources(QOpenGLContext* context);

    QOpenGLShaderProgram* m_program = nullptr;
    QOpenGLBuffer* m_vertices = nullptr;
    bool m_failed = false;
    QMutex m_mutex;
    std::vector<GLuint> m_orphans;
};

class FrameRenderer
{
public:
    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Clears the bound framebuffer (surface size; the current viewport's when empty) and draws the
    // picture fitted into the normalised viewport. False when nothing was drawn.
    bool draw(const VideoFrame& picture, uint64_t serial, QSize surface, const QRectF& viewport, float brightness,
              float contrast);
    void release();

private:
    bool upload(QOpenGLContext* context, const VideoFrame& picture);

    QPointer<ContextResources> m_resources;
    GLuint m_texture = 0;
    QSize m_textureSize;
    uint64_t m_uploadedSerial = 0;
    bool m_swapRedBlue = false;
};

} // namespace ovt::playback
