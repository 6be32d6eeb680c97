/*
 * Decodes the first picture of a generated clip and checks what a frame keeps through copying,
 * conversion, scaling and writing. initTestCase has to write the clip first, since decodedFrame
 * opens it anew with its own player for each picture a test asks for. The picture is recognised by
 * the number drawn into it, which numbered::numberOf reads back from the pixels. The later tests
 * cover pixels shared between frames and frames that hold no picture.
 */
#include "ovt_testmain.h"

#include "numberedvideo.h"
#include "playerprobe.h"
#include "player/playback/player.h"
#include "player/playback/videoframe.h"

#include <QTemporaryDir>

#include <cstring>

using namespace ovt::playback;

Q_DECLARE_METATYPE(ovt::playback::PixelFormat)

class TestVideoFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip;

    // The first decoded frame of the clip, as the player hands it over.
    VideoFrame decodedFrame()
    {
        // Declared before the probe and the player, so it is destroyed after them and outlives the
        // callback that writes to it.
        VideoFrame kept;
        PlayerProbe probe;
        Player player;
        probe.attach(player, [&](VideoFrame& frame) { kept = frame; });
        player.setMedia(m_clip.toUtf8().constData());
        player.set(State::Paused);
        // When no frame arrives the caller gets an invalid frame, which isValid() tells from a
        // picture.
        if (!probe.waitForFrames(1))
            return VideoFrame();
        return kept;
    }

private slots:
    void initTestCase()
    {
        m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
        QVERIFY(numbered::writeWithEncoder(m_clip, 320, 240, 25, 3));
    }

    void aDecodedFrameOutlivesItsPlayer()
    {
        const VideoFrame frame = decodedFrame();
        QVERIFY(frame.isValid());
        QCOMPARE(frame.format(), PixelFormat::YUV420P);
        QCOMPARE(frame.planeCount(), 3);
        QCOMPARE(QSize(frame.width(), frame.height()), QSize(320, 240));
        // The chroma planes of YUV420P have half the size both ways, so 320x240 gives 160x120.
        QCOMPARE(QSize(frame.width(1), frame.height(1)), QSize(160, 120));
        // Rows may be padded, so only the lower bound is fixed.
        QVERIFY(frame.bytesPerLine(0) >= 320);
        QCOMPARE(numbered::numberOf(frame), 0);
    }

    void conversionsKeepThePicture_data()
    {
        QTest::addColumn<PixelFormat>("format");
        QTest::addColumn<int>("bytesPerPixel");
        QTest::newRow("BGRA") << PixelFormat::BGRA << 4;
        QTest::newRow("RGBA") << PixelFormat::RGBA << 4;
        QTest::newRow("RGB24") << PixelFormat::RGB24 << 3;
        // The first plane of NV12 holds luma alone, one byte per pixel.
        QTest::newRow("NV12") << PixelFormat::NV12 << 1;
    }

    void conversionsKeepThePicture()
    {
        QFETCH(PixelFormat, format);
        QFETCH(int, bytesPerPixel);
        const VideoFrame converted = decodedFrame().to(format);
        QVERIFY(converted.isValid());
        QCOMPARE(converted.format(), format);
        QVERIFY(converted.bytesPerLine(0) >= 320 * bytesPerPixel);
        QCOMPARE(numbered::numberOf(converted), 0);
        QCOMPARE(converted.timestamp(), 0.0);
    }

    void scalingChangesTheSize()
    {
        // The -1 keeps the source height, without regard to the aspect ratio: 320x240 becomes
        // 160x240.
        const VideoFrame small = decodedFrame().to(PixelFormat::BGRA, 160, -1);
        QCOMPARE(QSize(small.width(), small.height()), QSize(160, 240));
    }

    void sameFormatSharesThePixels()
    {
        const VideoFrame bgra = decodedFrame().to(PixelFormat::BGRA);
        const VideoFrame again = bgra.to(PixelFormat::BGRA);
        // Equal addresses show that no pixels were copied.
        QCOMPARE(again.bufferData(0), bgra.bufferData(0));
    }

    void writingASharedPictureLeavesTheOtherAlone()
    {
        const VideoFrame bgra = decodedFrame().to(PixelFormat::BGRA);
        VideoFrame writer = bgra.to(PixelFormat::BGRA);
        const uint8_t before = bgra.bufferData(0)[0];
        // Asking for writable pixels is what separates the two frames, so the address has to
        // differ from here on.
        uint8_t* pixels = writer.writableBufferData(0);
        QVERIFY(pixels);
        QVERIFY(pixels != bgra.bufferData(0));
        // The cast wraps 255 to 0, so the new value differs from the old one in every case.
        pixels[0] = static_cast<uint8_t>(before + 1);
        QCOMPARE(bgra.bufferData(0)[0], before);

        // A picture of its own is written in place.
        VideoFrame own = decodedFrame().to(PixelFormat::BGRA);
        const uint8_t* where = own.bufferData(0);
        QCOMPARE(static_cast<const uint8_t*>(own.writableBufferData(0)), where);
    }

    void unusableFramesAreNoPicture()
    {
        QVERIFY(!VideoFrame().isValid());
        QVERIFY(!VideoFrame().to(PixelFormat::BGRA).isValid());
        QVERIFY(!VideoFrame(0, 10, PixelFormat::BGRA).isValid());
        QVERIFY(!VideoFrame(10, 10, PixelFormat::BC1).isValid());
        QVERIFY(!decodedFrame().to(PixelFormat::BC3).isValid());
        QCOMPARE(VideoFrame().bufferData(0), nullptr);
        VideoFrame frame(16, 8, PixelFormat::BGRA);
        QVERIFY(frame.isValid());
        // BGRA is packed into one plane, so a higher plane index gives null data and a width of 0.
        QCOMPARE(frame.bufferData(1), nullptr);
        QCOMPARE(frame.width(2), 0);
    }
};

OVT_TEST_MAIN(TestVideoFrame)
#include "tst_videoframe.moc"
