/*
 * Draws a picture as a textured rectangle into the current OpenGL framebuffer, fitted into a
 * viewport on black. Each FrameRenderer has its own texture, while the shader program and vertex
 * buffer belong to a ContextResources object that is found or made once per context and shared by
 * its renderers. draw uploads only when the serial number changes, so a repaint with another
 * viewport, brightness or contrast reuses the texture. A texture given up while its context is not
 * current is queued and deleted by a later draw in that context.
 */
#include "player/playback/framerenderer_p.h"

#include "player/playback/playbacklog.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <algorithm>

#ifndef GL_UNPACK_ROW_LENGTH
// OpenGL ES 2 headers lack this name; upload uses it only where the context supports it.
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace ovt::playback {

namespace {

// Written for every OpenGL the scene graph may run on (desktop compatibility and ES 2); Qt defines
// the precision words away on desktop OpenGL.
const char* const kVertexShader = R"(
attribute highp vec2 position;
attribute highp vec2 texturePosition;
varying highp vec2 coordinate;
void main()
{
    coordinate = texturePosition;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Contrast scales around mid grey and brightness is added after it, so 0 for both leaves the
// colours alone. With contrast 0.5 and brightness 0.1, 0.75 becomes 0.25 * 1.5 + 0.5 + 0.1 =
// 0.975. The picture's alpha is ignored and the output is opaque.
const char* const kFragmentShader = R"(
uniform sampler2D picture;
uniform lowp float swapRedBlue;
uniform lowp float brightness;
uniform lowp float contrast;
varying highp vec2 coordinate;
void main()
{
    lowp vec4 texel = texture2D(picture, coordinate);
    lowp vec3 colour = mix(texel.rgb, texel.bgr, swapRedBlue);
    colour = (colour - 0.5) * (1.0 + contrast) + 0.5 + brightness;
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
)";

const QString kResourcesName = QStringLiteral("ovt.playback.resources");

// The layouts of four bytes a pixel that go into an RGBA texture unchanged; upload converts the
// others to BGRA first.
bool uploadsAsIs(PixelFormat format)
{
    return format == PixelFormat::BGRA || format == PixelFormat::BGRX || format == PixelFormat::RGBA
           || format == PixelFormat::RGBX;
}

// The picture fitted, keeping its aspect ratio, into the viewport; in normalised device coordinates,
// its first row at the bottom of the framebuffer (the item shows the framebuffer mirrored).
struct Quad
{
    float left, right, firstRow, lastRow;
};

// The viewport is given in fractions of the surface and may reach beyond it, in which case OpenGL
// clips the rectangle. False means there is nothing to draw and leaves the quad untouched.
bool fit(QSize surface, const QRectF& viewport, QSize picture, Quad* quad)
{
    const double vw = viewport.width() * surface.width();
    const double vh = viewport.height() * surface.height();
    if (vw <= 0 || vh <= 0 || picture.isEmpty())
        return false;
    // The smaller ratio keeps the whole picture inside: 1920 x 1080 on a full 800 x 600 viewport
    // scales by 0.4167 to 800 x 450.
    const double scale = std::min(vw / picture.width(), vh / picture.height());
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
    const double centreX = (viewport.x() + viewport.width() / 2) * surface.width();
    const double centreY = (viewport.y() + viewport.height() / 2) * surface.height();
    const double left = centreX - w / 2;
    const double bottom = centreY - h / 2; // viewport y runs up the shown picture
    quad->left = static_cast<float>(2 * left / surface.width() - 1);
    quad->right = static_cast<float>(2 * (left + w) / surface.width() - 1);
    // Pixels become the range -1 to 1, with y turned over. In the 800 x 600 case bottom is 75, so
    // firstRow is 1 - 2 * 525 / 600 = -0.75 and lastRow is 0.75.
    quad->firstRow = static_cast<float>(1 - 2 * (bottom + h) / surface.height());
    quad->lastRow = static_cast<float>(1 - 2 * bottom / surface.height());
    return true;
}

} // namespace

// As a child of the context the object is destroyed along with it; the name is what of() searches
// for.
ContextResources::ContextResources(QOpenGLContext* context) : QObject(context)
{
    setObjectName(kResourcesName);
}

ContextResources::~ContextResources()
{
    delete m_program;
    delete m_vertices;
}

ContextResources* ContextResources::of(QOpenGLContext* context)
{
    auto* found = context->findChild<ContextResources*>(kResourcesName, Qt::FindDirectChildrenOnly);
    // A new object becomes a child of the context, so this has to run on the thread the context
    // lives in.
    return found ? found : new ContextResources(context);
}

QOpenGLShaderProgram* ContextResources::program()
{
    // A failed build is remembered, otherwise each draw would compile and log the error again.
    if (m_program || m_failed)
        return m_program;
    auto* program = new QOpenGLShaderProgram;
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    // Locations take effect at linking, so they are bound before it; draw relies on 0 for the
    // position and 1 for the texture position.
    program->bindAttributeLocation("position", 0);
    program->bindAttributeLocation("texturePosition", 1);
    if (!program->link()) {
        logMessage(LogLevel::Error, ("picture shader failed: " + program->log().toUtf8()).constData());
        delete program;
        m_failed = true;
        return nullptr;
    }
    m_program = program;
    return m_program;
}

QOpenGLBuffer* ContextResources::vertices()
{
    if (!m_vertices) {
        m_vertices = new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer);
        m_vertices->setUsagePattern(QOpenGLBuffer::DynamicDraw);
        if (!m_vertices->create()) {
            // Unlike a failed shader, a failed buffer is tried again on the next call.
            delete m_vertices;
            m_vertices = nullptr;
        }
    }
    return m_vertices;
}

// Makes no OpenGL call, so it works on a thread where the context is not current.
void ContextResources::orphan(GLuint texture)
{
    QMutexLocker lock(&m_mutex);
    m_orphans.push_back(texture);
}

// Needs the context current, which draw ensures.
void ContextResources::deleteOrphans(QOpenGLFunctions* gl)
{
    QMutexLocker lock(&m_mutex);
    if (m_orphans.empty())
        return;
    gl->glDeleteTextures(static_cast<GLsizei>(m_orphans.size()), m_orphans.data());
    m_orphans.clear();
}

FrameRenderer::~FrameRenderer()
{
    release();
}

void FrameRenderer::release()
{
    if (m_texture && m_resources) {
        // A texture number means something only in its own context; deleting it under another
        // could hit a stranger's texture.
        auto* context = static_cast<QOpenGLContext*>(m_resources->parent());
        if (QOpenGLContext::currentContext() == context)
            context->functions()->glDeleteTextures(1, &m_texture);
        else
            m_resources->orphan(m_texture);
    }
    m_texture = 0;
    // Without this reset a new texture of the same size would get no storage in upload.
    m_textureSize = QSize();
    m_uploadedSerial = 0;
    m_resources = nullptr;
}

bool FrameRenderer::upload(QOpenGLContext* context, const VideoFrame& picture)
{
    QOpenGLFunctions* gl = context->functions();
    const VideoFrame pixels = uploadsAsIs(picture.format()) ? picture : picture.to(PixelFormat::BGRA);
    if (!pixels.isValid())
        return false;
    const QSize size(pixels.width(), pixels.height());
    // Counted in pixels, as GL_UNPACK_ROW_LENGTH is: 416 bytes a row are 104 pixels.
    const int stride = pixels.bytesPerLine(0) / 4;
    // BGRA bytes are uploaded as if they were RGBA, since plain ES 2 has no BGRA upload, and the
    // shader swaps them back. The flag is kept for draws that skip the upload.
    m_swapRedBlue = pixels.format() == PixelFormat::BGRA || pixels.format() == PixelFormat::BGRX;

    if (!m_texture)
        gl->glGenTextures(1, &m_texture);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, m_texture);
    // Storage is made anew only when the size changes; other uploads overwrite it. Linear
    // filtering is set because the default expects mipmaps, and clamping because ES 2 demands it
    // for sizes that are not powers of two.
    if (size != m_textureSize) {
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        m_textureSize = size;
    }
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const uint8_t* data = pixels.bufferData(0);
    // Desktop OpenGL and ES 3 can skip the padding at the end of rows; on ES 2 padded rows go up
    // one by one.
    const bool rowLength = !context->isOpenGLES() || context->format().majorVersion() >= 3;
    if (stride == size.width()) {
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else if (rowLength) {
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, data);
        // Put back to 0, or later uploads by others in this context would read their rows wrongly.
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        for (int y = 0; y < size.height(); ++y)
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.width(), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                data + static_cast<size_t>(y) * pixels.bytesPerLine(0));
    }
    return true;
}

// Needs a current context. False means no picture was drawn, though with a context the surface has
// been cleared to black by then.
bool FrameRenderer::draw(const VideoFrame& picture, uint64_t serial, QSize surface, const QRectF& viewport,
                         float brightness, float contrast)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    // The texture belongs to the earlier context and has to be given up before the resources of
    // the new one are fetched.
    if (m_resources && m_resources->parent() != context)
        release();
    if (!m_resources)
        m_resources = ContextResources::of(context);
    QOpenGLFunctions* gl = context->functions();
    m_resources->deleteOrphans(gl);

    // Without a size the current viewport supplies it, so it is read before glViewport changes it.
    if (surface.isEmpty()) {
        GLint current[4] = {};
        gl->glGetIntegerv(GL_VIEWPORT, current);
        surface = QSize(current[2], current[3]);
    }
    gl->glViewport(0, 0, surface.width(), surface.height());
    // Whatever drew before may have left these on; a scissor or colour mask would even limit the
    // clear. The earlier state is not restored here.
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_CULL_FACE);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);

    Quad quad{};
    if (!picture.isValid() || !fit(surface, viewport, QSize(picture.width(), picture.height()), &quad))
        return false;
    QOpenGLShaderProgram* program = m_resources->program();
    QOpenGLBuffer* vertices = m_resources->vertices();
    if (!program || !vertices)
        return false;
    // The texture check covers a serial equal to the value release() resets to. The serial is
    // stored only after a successful upload, so a failed one is retried.
    if (serial != m_uploadedSerial || !m_texture) {
        if (!upload(context, picture))
            return false;
        m_uploadedSerial = serial;
    }

    // Each vertex is x, y and then the texture position; texture row 0, the first uploaded, lands
    // on firstRow.
    const GLfloat strip[] = {
        quad.left,  quad.firstRow, 0.0f, 0.0f, quad.right, quad.firstRow, 1.0f, 0.0f,
        quad.left,  quad.lastRow,  0.0f, 1.0f, quad.right, quad.lastRow,  1.0f, 1.0f,
    };
    // Keeps the attribute settings below out of a vertex array object that someone else left
    // bound.
    if (context->format().majorVersion() >= 3)
        context->extraFunctions()->glBindVertexArray(0);
    program->bind();
    vertices->bind();
    // The buffer must be bound and filled before the attributes are set, as their offsets refer to
    // the bound buffer.
    vertices->allocate(strip, sizeof strip);
    program->enableAttributeArray(0);
    program->enableAttributeArray(1);
    // A vertex takes 16 bytes, with the texture position starting at byte 8.
    program->setAttributeBuffer(0, GL_FLOAT, 0, 2, 4 * sizeof(GLfloat));
    program->setAttributeBuffer(1, GL_FLOAT, 2 * sizeof(GLfloat), 2, 4 * sizeof(GLfloat));
    program->setUniformValue("picture", 0);
    program->setUniformValue("swapRedBlue", m_swapRedBlue ? 1.0f : 0.0f);
    program->setUniformValue("brightness", brightness);
    program->setUniformValue("contrast", contrast);
    // Bound again because upload, which also binds it, does not run on every draw; unit 0 matches
    // the sampler value.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, m_texture);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    program->disableAttributeArray(0);
    program->disableAttributeArray(1);
    vertices->release();
    program->release();
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

} // namespace ovt::playback
