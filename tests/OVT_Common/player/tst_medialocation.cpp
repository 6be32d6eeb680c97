/*
 * Checks how a media address is split into kind, input format, path and options, and that a device
 * name survives being put into such an address. The rows of a _data method feed the test method of
 * the same name, which runs once per row. The first test starts from finished addresses; the
 * second lets deviceUrl build one, parses it back and expects the name unchanged.
 */
#include "ovt_testmain.h"

#include "player/playback/medialocation.h"

using ovt::playback::MediaLocation;
using ovt::playback::deviceUrl;
using ovt::playback::parseMediaLocation;

using Options = QList<QPair<QString, QString>>;

class TestMediaLocation : public QObject
{
    Q_OBJECT

private slots:
    void grabberUrlsParse_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("device");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Options>("options");

        // The mdkopt entry is not passed on as an option: four entries follow the question mark,
        // three are expected back, in the order written.
        QTest::newRow("widescreen grabber, all options")
            << "avdevice://v4l2:/dev/video2?mdkopt=avformat&video_size=1280x720&framerate=30&pixel_format=yuyv422"
            << true << "v4l2" << "/dev/video2"
            << Options{{"video_size", "1280x720"}, {"framerate", "30"}, {"pixel_format", "yuyv422"}};
        QTest::newRow("device by name, as on the Mac")
            << "avdevice://avfoundation:USB3. 0 capture?mdkopt=avformat&framerate=29.97" << true << "avfoundation"
            << "USB3. 0 capture" << Options{{"framerate", "29.97"}};
        QTest::newRow("no options") << "avdevice://v4l2:/dev/video0" << true << "v4l2" << "/dev/video0" << Options{};
        // Only the first colon after the scheme parts format from path, so the later colon before
        // rate=25 and the equals signs stay in the path.
        QTest::newRow("test source with colons and equals")
            << "avdevice://lavfi:testsrc=size=320x240:rate=25" << true << "lavfi" << "testsrc=size=320x240:rate=25"
            << Options{};
        QTest::newRow("empty option list") << "avdevice://v4l2:/dev/video0?" << true << "v4l2" << "/dev/video0"
                                           << Options{};
        // The address has to be split at its raw question mark before the name is decoded: Cam%3F
        // 100%25 becomes Cam? 100%, and the decoded question mark must not start the options.
        QTest::newRow("escaped name keeps its question mark and percent")
            << "avdevice://avfoundation:Cam%3F 100%25?mdkopt=avformat&framerate=30" << true << "avfoundation"
            << "Cam? 100%" << Options{{"framerate", "30"}};
        QTest::newRow("option without a value") << "avdevice://v4l2:/dev/video0?mdkopt=avformat&flag" << true
                                                << "v4l2" << "/dev/video0" << Options{{"flag", ""}};
        QTest::newRow("local file") << "/data/storage/12/V_F1.mp4" << false << "" << "/data/storage/12/V_F1.mp4"
                                    << Options{};
        QTest::newRow("file name with a question mark stays a file")
            << "/tmp/clip?video_size=1x1.mp4" << false << "" << "/tmp/clip?video_size=1x1.mp4" << Options{};
        QTest::newRow("other scheme is a file name") << "http://example.org/a.mp4" << false << ""
                                                     << "http://example.org/a.mp4" << Options{};
    }

    void grabberUrlsParse()
    {
        QFETCH(QString, url);
        QFETCH(bool, device);
        QFETCH(QString, format);
        QFETCH(QString, path);
        QFETCH(Options, options);
        const MediaLocation location = parseMediaLocation(url);
        QCOMPARE(location.kind == MediaLocation::Kind::Device, device);
        QCOMPARE(location.inputFormat, format);
        QCOMPARE(location.path, path);
        // Lists compare element by element, so a changed order fails as well as a missing option.
        QCOMPARE(location.options, options);
    }

    // A device name can never add options of its own, whatever it holds.
    void deviceNamesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "AV.io HD";
        QTest::newRow("question mark") << "Grabber?video_size=1x1";
        // The percent sign needs escaping too: left raw, the %3F in this name would be decoded to
        // a question mark.
        QTest::newRow("percent") << "100% capture %3F";
        QTest::newRow("ampersand and equals") << "A&B=C";
    }

    void deviceNamesRoundTrip()
    {
        QFETCH(QString, name);
        const MediaLocation location = parseMediaLocation(deviceUrl(QStringLiteral("avfoundation"), name)
                                                          + QStringLiteral("?mdkopt=avformat&framerate=30"));
        QCOMPARE(location.path, name);
        QCOMPARE(location.options, (Options{{"framerate", "30"}}));
    }
};

OVT_TEST_MAIN(TestMediaLocation)
#include "tst_medialocation.moc"
