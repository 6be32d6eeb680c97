/*
 * Draws a player's picture into an OpenGL framebuffer, reads the pixels back and compares them
 * with what was put into the media. initTestCase() writes a still of four coloured quarters and a
 * numbered clip, then makes one context current, which the tests share. Apart from the one with an
 * empty player, a test pauses a player on one of these files, waits through a PlayerProbe for its
 * frame, and hands the image from render() to checkProbes() or numberOf(). The context has to be
 * current for each render() call.
 */
#include "ovt_testmain.h"

#include "numberedvideo.h"
#include "playerprobe.h"
#include "player/playback/player.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <cstring>

using namespace ovt::playback;

namespace {

struct Probe
{
    QPoint at;
    QColor colour;
};

} // namespace

Q_DECLARE_METATYPE(QList<Probe>)

// Runs under Xvfb with Mesa (ctest label "gl").
class TestFrameRenderer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_still;
    QString m_clip;
    // Declared before the context, so that the context is destroyed first and its surface outlives
    // it.
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;

    // The player's picture drawn into a new framebuffer of `size`, read back row by row from the
    // framebuffer's first row, which the video item shows at the top.
    QImage render(Player& player, QSize size, const QRectF& viewport, bool* drawn = nullptr)
    {
        QOpenGLFramebufferObject target(size);
        target.bind();
        // The surface size is in pixels, the viewport in fractions of the surface: (0, 0, 1, 1)
        // covers it. Both are set before renderVideo() uses them.
        player.setVideoSurfaceSize(size.width(), size.height());
        player.setVideoViewport(static_cast<float>(viewport.x()), static_cast<float>(viewport.y()),
                                static_cast<float>(viewport.width()), static_cast<float>(viewport.height()));
        const bool result = player.renderVideo();
        if (drawn)
            *drawn = result;
        // At four bytes a pixel, the rows of the image and the rows OpenGL packs to a multiple of
        // 4 have the same length, so glReadPixels can fill the image directly.
        QImage pixels(size, QImage::Format_RGBA8888);
        QOpenGLFunctions* gl = m_context.functions();
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.bits());
        // Also catches an error raised while the player was drawing. The null image returned then
        // fails the first check in checkProbes().
        const GLenum error = gl->glGetError();
        if (error != GL_NO_ERROR)
            qWarning() << "OpenGL error" << Qt::hex << error;
        target.release();
        return error == GL_NO_ERROR ? pixels : QImage();
    }

    // Leaves room for rounding: 127.5 read back as 127 still matches an expected 128. Alpha is not
    // compared.
    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
               && std::abs(a.blue() - b.blue()) <= 3;
    }

    // QVERIFY returns from this function only: the failure is recorded, but the calling test
    // carries on.
    static void checkProbes(const QImage& pixels, const QList<Probe>& probes)
    {
        QVERIFY(!pixels.isNull());
        for (const Probe& probe : probes) {
            const QColor seen = pixels.pixelColor(probe.at);
            QVERIFY2(near(seen, probe.colour), qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                                              .arg(probe.at.x())
                                                              .arg(probe.at.y())
                                                              .arg(seen.name(), probe.colour.name())));
        }
    }

    // A player paused on the still picture, its frames handed on as given or converted to BGRA as
    // the video player does, with `draw` writing into them.
    bool pauseOnStill(Player& player, PlayerProbe& probe, bool bgra,
                      const std::function<void(VideoFrame&)>& draw = {})
    {
        // The frame comes by reference, so the converted one takes its place for everything that
        // follows. Converting comes first, because a `draw` that writes four bytes a pixel relies
        // on BGRA.
        probe.attach(player, [bgra, draw](VideoFrame& frame) {
            if (bgra)
                frame = frame.to(PixelFormat::BGRA);
            if (draw)
                draw(frame);
        });
        player.setMedia(m_still.toUtf8().constData());
        player.set(State::Paused);
        // A picture is counted after its frame callback, so the conversion and the drawing are
        // already in it. False when either wait runs out.
        return probe.waitForPictures(1) && probe.waitForState(State::Paused);
    }

private slots:
    void initTestCase()
    {
        m_still = m_dir.filePath(QStringLiteral("quarters.png"));
        QVERIFY(numbered::quarters(64, 48).save(m_still));
        m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
        QVERIFY(numbered::writeWithEncoder(m_clip, 320, 240, 25, 10));
        m_surface.create();
        QVERIFY(m_context.create());
        QVERIFY(m_context.makeCurrent(&m_surface));
    }

    void drawsThePictureIntoTheViewport_data()
    {
        QTest::addColumn<bool>("bgra");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("viewport");
        QTest::addColumn<float>("brightness");
        QTest::addColumn<float>("contrast");
        QTest::addColumn<QList<Probe>>("probes");

        const QColor black(Qt::black);
        const QList<Probe> quarters{{{8, 8}, Qt::red}, {{120, 8}, Qt::green}, {{8, 88}, Qt::blue}, {{120, 88}, Qt::white}};
        for (bool bgra : {false, true}) {
            const char* kind = bgra ? "BGRA frames" : "decoded frames";
            QTest::addRow("%s fill a surface of their shape", kind)
                << bgra << QSize(128, 96) << QRectF(0, 0, 1, 1) << 0.0f << 0.0f << quarters;
            // At a height of 96 the 4:3 picture is 128 wide, which leaves (256 - 128) / 2 = 64
            // columns of bar on each side. The picture's column 8 is therefore probed at 72, and
            // column 120 at 184.
            QTest::addRow("%s between bars on a wider surface", kind)
                << bgra << QSize(256, 96) << QRectF(0, 0, 1, 1) << 0.0f << 0.0f
                << QList<Probe>{{{8, 48}, black}, {{248, 48}, black}, {{72, 8}, Qt::red}, {{184, 8}, Qt::green},
                                {{72, 88}, Qt::blue}, {{184, 88}, Qt::white}};
            QTest::addRow("%s between bars on a taller surface", kind)
                << bgra << QSize(128, 192) << QRectF(0, 0, 1, 1) << 0.0f << 0.0f
                << QList<Probe>{{{64, 8}, black}, {{64, 184}, black}, {{8, 56}, Qt::red}, {{120, 56}, Qt::green},
                                {{8, 136}, Qt::blue}, {{120, 136}, Qt::white}};
        }
        // The video item's viewport for zoom 2 on the centre of the top right quarter.
        QTest::newRow("zoomed on the top right quarter")
            << true << QSize(128, 96) << QRectF(-1, -1, 2, 2) << 0.0f << 0.0f
            << QList<Probe>{{{4, 4}, Qt::green}, {{124, 4}, Qt::green}, {{4, 92}, Qt::green}, {{124, 92}, Qt::green}};
        // The rectangle says where the picture lies, with y counted up from the bottom. From 0 to
        // 2, the surface shows the left and lower half; from -1 to 1, as in the row above, the
        // right and upper half.
        QTest::newRow("zoomed on the bottom left quarter")
            << true << QSize(128, 96) << QRectF(0, 0, 2, 2) << 0.0f << 0.0f
            << QList<Probe>{{{4, 4}, Qt::blue}, {{124, 92}, Qt::blue}};
        // 0.5 adds half the range to each channel: red (255, 0, 0) becomes (255, 128, 128), the
        // first channel staying at its limit.
        QTest::newRow("brighter") << true << QSize(128, 96) << QRectF(0, 0, 1, 1) << 0.5f << 0.0f
                                  << QList<Probe>{{{8, 8}, QColor(255, 128, 128)}, {{8, 88}, QColor(128, 128, 255)}};
        QTest::newRow("no contrast is grey") << true << QSize(128, 96) << QRectF(0, 0, 1, 1) << 0.0f << -1.0f
                                             << QList<Probe>{{{8, 8}, QColor(128, 128, 128)},
                                                             {{120, 88}, QColor(128, 128, 128)}};
        QTest::newRow("viewport of no size draws nothing")
            << true << QSize(128, 96) << QRectF(0, 0, 0, 1) << 0.0f << 0.0f << QList<Probe>{{{64, 48}, black}};
    }

    void drawsThePictureIntoTheViewport()
    {
        QFETCH(bool, bgra);
        QFETCH(QSize, size);
        QFETCH(QRectF, viewport);
        QFETCH(float, brightness);
        QFETCH(float, contrast);
        QFETCH(QList<Probe>, probes);
        PlayerProbe probe;
        Player player;
        QVERIFY(pauseOnStill(player, probe, bgra));
        // Set when the picture is already waiting, so the effects have to act at drawing time.
        player.set(VideoEffect::Brightness, brightness);
        player.set(VideoEffect::Contrast, contrast);
        checkProbes(render(player, size, viewport), probes);
    }

    // What a receiver draws into the frame it is handed is what is shown.
    void drawingsInTheFrameAreShown()
    {
        PlayerProbe probe;
        Player player;
        QVERIFY(pauseOnStill(player, probe, true, [](VideoFrame& frame) {
            uint8_t* pixels = frame.writableBufferData(0);
            for (int y = 0; y < 8; ++y)
                std::memset(pixels + y * frame.bytesPerLine(0), 0, 8 * 4);
        }));
        // At the still's own size a frame pixel is a surface pixel: (2, 2) lies in the cleared 8 x
        // 8 block, (12, 12) outside it in the red quarter.
        checkProbes(render(player, QSize(64, 48), QRectF(0, 0, 1, 1)),
                    {{{2, 2}, Qt::black}, {{12, 12}, Qt::red}, {{60, 2}, Qt::green}});
    }

    void aVideoFrameIsShownWhole()
    {
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setMedia(m_clip.toUtf8().constData());
        player.set(State::Paused);
        QVERIFY(probe.waitForFrames(1));
        // With SeekFrame the position is a frame number. The list holds all frames delivered up to
        // the completion, so a frame handed out on the way to 6 would fail here.
        QCOMPARE(probe.seek(6, SeekFrame | SeekFromStart).frames, QList<int>{6});
        const QImage pixels = render(player, QSize(320, 240), QRectF(0, 0, 1, 1));
        QCOMPARE(numbered::numberOf(pixels), 6);
    }

    void nothingToDrawClearsTheSurface()
    {
        Player player;
        bool drawn = true;
        // renderVideo() reports false without media, yet the surface must still turn black: a new
        // framebuffer's content is undefined.
        const QImage pixels = render(player, QSize(32, 32), QRectF(0, 0, 1, 1), &drawn);
        QVERIFY(!drawn);
        checkProbes(pixels, {{{16, 16}, Qt::black}});
    }

    void playersComeAndGoInOneContext()
    {
        for (int round = 0; round < 3; ++round) {
            PlayerProbe probe;
            auto player = std::make_unique<Player>();
            QVERIFY(pauseOnStill(*player, probe, true));
            checkProbes(render(*player, QSize(128, 96), QRectF(0, 0, 1, 1)), {{{8, 8}, Qt::red}});
            // Gone while its context is not current: its texture goes with the next drawing.
            m_context.doneCurrent();
            player.reset();
            QVERIFY(m_context.makeCurrent(&m_surface));
        }
        PlayerProbe probe;
        Player last;
        QVERIFY(pauseOnStill(last, probe, false));
        checkProbes(render(last, QSize(128, 96), QRectF(0, 0, 1, 1)), {{{120, 88}, Qt::white}});
        // Called while the context is current. render() has already read the error flag, so an
        // error seen below comes from the release.
        last.releaseRenderer();
        QCOMPARE(m_context.functions()->glGetError(), GLenum(GL_NO_ERROR));
    }
};

OVT_TEST_MAIN(TestFrameRenderer)
#include "tst_framerenderer.moc"
