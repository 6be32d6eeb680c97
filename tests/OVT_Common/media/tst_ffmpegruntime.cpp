#include "ovt_testmain.h"

#include "media/ffmpeg/ovt_ffmpeg.h"

#include <QFile>

namespace {

// Whether a library whose file name begins with `name` is mapped into this process.
bool isLoaded(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QByteArray("/") + name);
}

} // namespace

// The common library loads FFmpeg's libraries when one of their functions is first called, not with
// itself. This test links the common library alone.
class TestFfmpegRuntime : public QObject
{
    Q_OBJECT

private slots:
    void librariesLoadOnFirstUse()
    {
        QVERIFY(!isLoaded("libavutil.so"));
        QVERIFY(!isLoaded("libavcodec.so"));
        QVERIFY(!isLoaded("libavformat.so"));
        QVERIFY(!isLoaded("libavdevice.so"));

        // AVERROR(EINVAL)
        QCOMPARE(ovt::ff::errorText(-22), QByteArray("Invalid argument"));
        QVERIFY(isLoaded("libavutil.so"));
        QVERIFY(!isLoaded("libavdevice.so"));
        const AVRational base = ovt::ff::frameRateTimeBase(25.0);
        QCOMPARE(base.num, 1);
        QCOMPARE(base.den, 25);
    }
};

OVT_TEST_MAIN(TestFfmpegRuntime)
#include "tst_ffmpegruntime.moc"
