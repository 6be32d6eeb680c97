/*
 * Checks how video inputs become GrabberDevice objects, which options and source such a device
 * gives, and how the module that lists the system's inputs is loaded. Tests with a GrabberManager
 * object replace its input function, call getAvailableDevices() and, but for the one that destroys
 * the manager early, wait for devicesReady, since the listing runs on another thread. The signal
 * carries device pointers that outlive the manager, and the receiving test deletes them. The other
 * tests use a GrabberDevice or the module directly.
 */
#include "ovt_testmain.h"

#include "player/grabberdevice.h"
#include "player/grabbermanager.h"
#include "player/videoinputs.h"
#include "settings/configflags.h"

#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <limits>

using ovt::test::MessageCatcher;

namespace {

// One device that a listing should give. A frame size of (-1, -1) means that no size is set.
struct Expected
{
    QString friendlyName;
    QSize frameSize;
    double frameRate;
};

} // namespace

// Lets test data columns hold these lists. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<VideoInput>)
Q_DECLARE_METATYPE(QList<Expected>)

class TestGrabbers : public QObject
{
    Q_OBJECT

    // The devices a listing of these inputs gives.
    static QList<GrabberDevice*> listing(const QList<VideoInput>& inputs)
    {
        // The manager lives only for this call, while the devices stay valid after it, so the
        // caller has to delete them.
        GrabberManager manager;
        manager.setVideoInputList([inputs] { return inputs; });
        // Watching starts before the request, so the signal cannot be missed.
        QSignalSpy ready(&manager, &GrabberManager::devicesReady);
        manager.getAvailableDevices();
        if (!ready.wait(20000))
            return {};
        // The signal's first argument is a list of variants, each holding one device pointer.
        QList<GrabberDevice*> devices;
        for (const QVariant& entry : ready.first().first().toList())
            devices.append(entry.value<GrabberDevice*>());
        return devices;
    }

private slots:
    // Runs after each data row too, so a flag set for one row does not reach the next.
    void cleanup() { ConfigFlags::reset(); }

    void prefixTableOnInjectedInputs_data()
    {
        QTest::addColumn<QList<VideoInput>>("inputs");
        QTest::addColumn<bool>("allGrabbers");
        QTest::addColumn<QList<Expected>>("devices");

        const QList<Expected> none;
        // One input can give two devices: the 1024 x 768 mode first, then a widescreen one whose
        // friendly name gets a suffix.
        QTest::newRow("AV.io HD gives two modes")
            << QList<VideoInput>{{"AV.io HD 1234", "/dev/video0"}} << false
            << QList<Expected>{{"AV.io HD 1234", {1024, 768}, 30}, {"AV.io HD 1234 (widescreen)", {1280, 720}, 30}};
        // The prefix matches in capitals too, while the friendly name keeps the input's own
        // spelling.
        QTest::newRow("AV.io HD in capitals")
            << QList<VideoInput>{{"AV.IO HD", "/dev/video0"}} << false
            << QList<Expected>{{"AV.IO HD", {1024, 768}, 30}, {"AV.IO HD (widescreen)", {1280, 720}, 30}};
        QTest::newRow("USB Capture AIO")
            << QList<VideoInput>{{"USB Capture AIO", "/dev/video0"}} << false
            << QList<Expected>{{"USB Capture AIO", {1024, 768}, 30}, {"USB Capture AIO (widescreen)", {1280, 720}, 30}};
        QTest::newRow("USB3. 0 capture")
            << QList<VideoInput>{{"USB3. 0 capture: USB3. 0 capture", "/dev/video4"}} << false
            << QList<Expected>{{"USB3. 0 capture: USB3. 0 capture", {1280, 720}, 30}};
        QTest::newRow("usb3.0 capture in small letters")
            << QList<VideoInput>{{"usb3.0 capture", "/dev/video4"}} << false
            << QList<Expected>{{"usb3.0 capture", {1280, 720}, 30}};
        // Without the flag this input gives no device; the next row lists the same input with the
        // flag set and gets one.
        QTest::newRow("camera refused") << QList<VideoInput>{{"FaceTime HD Camera", "cam"}} << false << none;
        QTest::newRow("camera with all grabbers")
            << QList<VideoInput>{{"FaceTime HD Camera", "cam"}} << true
            << QList<Expected>{{"FaceTime HD Camera", {1280, 720}, 30}};
        QTest::newRow("virtual camera with all grabbers")
            << QList<VideoInput>{{"OBS Virtual Camera", "obs"}} << true
            << QList<Expected>{{"OBS Virtual Camera", {1920, 1080}, 60}};
        // With no known mode for the input, the size stays (-1, -1) and just the rate of 30 is
        // given.
        QTest::newRow("any other input with all grabbers")
            << QList<VideoInput>{{"Integrated Webcam", "/dev/video0"}} << true
            << QList<Expected>{{"Integrated Webcam", {-1, -1}, 30}};
        // Three inputs give three devices: the first input is dropped, the second gives one and
        // the third gives two.
        QTest::newRow("mixed, in listing order")
            << QList<VideoInput>{{"Integrated Webcam", "/dev/video0"}, {"USB3.0 Capture", "/dev/video2"},
                                 {"AV.io HD", "/dev/video3"}}
            << false
            << QList<Expected>{{"USB3.0 Capture", {1280, 720}, 30},
                               {"AV.io HD", {1024, 768}, 30},
                               {"AV.io HD (widescreen)", {1280, 720}, 30}};
        QTest::newRow("no inputs") << QList<VideoInput>{} << false << none;
    }

    void prefixTableOnInjectedInputs()
    {
        QFETCH(QList<VideoInput>, inputs);
        QFETCH(bool, allGrabbers);
        QFETCH(QList<Expected>, devices);
        if (allGrabbers)
            ConfigFlags::set(QStringLiteral("ENABLE_ALL_GRABBERS"), true);
        const QList<GrabberDevice*> listed = listing(inputs);
        // Compared before the loop, which uses one index for both lists.
        QCOMPARE(listed.size(), devices.size());
        for (int i = 0; i < listed.size(); ++i) {
            const GrabberDevice* device = listed[i];
            QCOMPARE(device->friendlyName(), devices[i].friendlyName);
            QCOMPARE(device->frameSize(), devices[i].frameSize);
            QCOMPARE(device->frameRate(), devices[i].frameRate);
            QCOMPARE(device->pixelFormat(), QStringLiteral("yuyv422"));
            QCOMPARE(device->fpsDecimator(), 1);
            // Name and id must come from the same input. name() keeps the plain description, so a
            // widescreen device matches here although its friendlyName() carries a suffix.
            QVERIFY(inputs.end() != std::find_if(inputs.begin(), inputs.end(), [&](const VideoInput& input) {
                        return input.description == device->name() && input.id == device->id();
                    }));
            // Usable on this thread, and the listing never deletes it.
            QCOMPARE(device->thread(), QThread::currentThread());
        }
        qDeleteAll(listed);
    }

    void listingSaysWhatIsSupported()
    {
        // Created before the listing, because the messages are logged while it runs.
        MessageCatcher catcher;
        const QList<GrabberDevice*> listed =
            listing({{QStringLiteral("FaceTime HD Camera"), QStringLiteral("a")}, {QStringLiteral("AV.io HD"), QStringLiteral("b")}});
        QVERIFY(catcher.contains(QStringLiteral("\"FaceTime HD Camera\" is NOT SUPPORTED")));
        QVERIFY(catcher.contains(QStringLiteral("\"AV.io HD\" is SUPPORTED")));
        qDeleteAll(listed);
    }

    // The system's inputs come from the module beside the library, as Qt Multimedia lists them.
    void systemInputsComeFromTheModule()
    {
        QCOMPARE(videoinputs::moduleFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/libOVT_VideoInputs.so"));
        // Loaded as a step of its own, so that a module that fails to load does not show up as a
        // difference between the lists.
        QVERIFY(videoinputs::load(videoinputs::moduleFile()));
        QStringList expected;
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        // Both sides become "description|id" texts in listing order, so a changed order fails as
        // well. With no camera both lists are empty and match.
        for (const QCameraDevice& camera : cameras)
            expected << camera.description() + u'|' + QString::fromUtf8(camera.id());
        QStringList listed;
        const QList<VideoInput> inputs = GrabberManager::systemVideoInputs();
        for (const VideoInput& input : inputs)
            listed << input.description + u'|' + input.id;
        QCOMPARE(listed, expected);
    }

    void moduleThatDoesNotLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("logged");
        // The first file does not exist; the second is a real library without the listing
        // function, so it is refused for another reason and with another message.
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libOVT_VideoInputs.so") << QStringLiteral("could not be loaded");
        QTest::newRow("without the listing")
            << QCoreApplication::applicationDirPath() + QStringLiteral("/libOVT_Common.so") << QStringLiteral("lacks ovt_listVideoInputs");
    }

    void moduleThatDoesNotLoad()
    {
        QFETCH(QString, file);
        QFETCH(QString, logged);
        MessageCatcher catcher;
        QVERIFY(!videoinputs::load(file));
        QVERIFY(catcher.contains(QStringLiteral("The module ") + file));
        QVERIFY(catcher.contains(logged));
    }

    void aSecondRequestWhileListingIsIgnored()
    {
        // `started` tells the test that the listing is under way and `release` holds it there, so
        // the second request falls inside the first. Declared before the manager, both outlive it
        // and the function that uses them.
        QSemaphore started;
        QSemaphore release;
        // Raised on the listing's thread and read on this one.
        std::atomic<int> listings{0};
        GrabberManager manager;
        manager.setVideoInputList([&] {
            ++listings;
            started.release();
            release.acquire();
            return QList<VideoInput>{{QStringLiteral("AV.io HD"), QStringLiteral("/dev/video0")}};
        });
        QSignalSpy ready(&manager, &GrabberManager::devicesReady);
        manager.getAvailableDevices();
        QVERIFY(started.tryAcquire(1, 20000));
        manager.getAvailableDevices();
        release.release();
        QVERIFY(ready.wait(20000));
        // Gives a second signal, if there were one, time to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(ready.size(), 1);
        QCOMPARE(listings.load(), 1);
        for (const QVariant& entry : ready.first().first().toList())
            delete entry.value<GrabberDevice*>();
    }

    void deviceAvailabilityMatchesTheIdExactly()
    {
        GrabberManager manager;
        manager.setVideoInputList([] {
            return QList<VideoInput>{{QStringLiteral("AV.io HD"), QStringLiteral("0x1a2b-Grabber")}};
        });
        QSignalSpy ready(&manager, &GrabberManager::devicesReady);
        manager.getAvailableDevices();
        QVERIFY(ready.wait(20000));
        // Created after the listing, so it holds only what is logged from here on. Neither of the
        // two messages contains the other, so each check proves its own.
        MessageCatcher catcher;
        QVERIFY(manager.isDeviceAvailable(QStringLiteral("0x1a2b-Grabber")));
        QVERIFY(catcher.contains(QStringLiteral("Grabber device has been confirmed")));
        // Differs from the listed id in letter case alone.
        QVERIFY(!manager.isDeviceAvailable(QStringLiteral("0x1A2B-grabber")));
        QVERIFY(catcher.contains(QStringLiteral("Grabber device has not been confirmed")));
        for (const QVariant& entry : ready.first().first().toList())
            delete entry.value<GrabberDevice*>();
    }

    void destroyingTheManagerWaitsForItsListing()
    {
        QSemaphore started;
        auto* manager = new GrabberManager;
        manager->setVideoInputList([&] {
            started.release();
            QThread::msleep(200);
            return QList<VideoInput>{{QStringLiteral("AV.io HD"), QStringLiteral("x")}};
        });
        manager->getAvailableDevices();
        // Once `started` is raised the input function sleeps for 200 ms, so the delete falls in
        // the middle of the listing. Nothing is compared afterwards: the test passes if the delete
        // returns and nothing crashes.
        QVERIFY(started.tryAcquire(1, 20000));
        delete manager;
    }

    void optionsForDevice_data()
    {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<double>("frameRate");
        QTest::addColumn<QString>("pixelFormat");
        QTest::addColumn<QVariantHash>("options");
        QTest::newRow("widescreen") << QSize(1280, 720) << 30.0 << "yuyv422"
                                    << QVariantHash{{"video_size", "1280x720"}, {"framerate", "30"},
                                                    {"pixel_format", "yuyv422"}};
        // A size of (-1, -1) leaves video_size out. In later rows an empty pixel format and a
        // negative rate leave out their keys in the same way.
        QTest::newRow("no frame size") << QSize(-1, -1) << 30.0 << "yuyv422"
                                       << QVariantHash{{"framerate", "30"}, {"pixel_format", "yuyv422"}};
        QTest::newRow("NTSC rate") << QSize(720, 480) << 29.97 << ""
                                   << QVariantHash{{"video_size", "720x480"}, {"framerate", "29.97"}};
        // The rate is written with six significant digits, so 59.940059940 becomes 59.9401, while
        // 29.97 needs only four and stays as it is.
        QTest::newRow("six digits") << QSize(-1, -1) << 59.940059940 << ""
                                    << QVariantHash{{"framerate", "59.9401"}};
        // Zero still counts as a rate and is written; the negative one in the next row is not.
        QTest::newRow("zero rate") << QSize(-1, -1) << 0.0 << "" << QVariantHash{{"framerate", "0"}};
        QTest::newRow("no rate") << QSize(-1, -1) << -1.0 << "" << QVariantHash{};
    }

    void optionsForDevice()
    {
        QFETCH(QSize, frameSize);
        QFETCH(double, frameRate);
        QFETCH(QString, pixelFormat);
        QFETCH(QVariantHash, options);
        GrabberDevice device;
        device.setFrameSize(frameSize);
        device.setFrameRate(frameRate);
        device.setPixelFormat(pixelFormat);
        // An old rate is put in first to show that the device replaces it. The row without a rate
        // starts from an empty hash and expects it to stay empty.
        QHash<QString, QVariant> filled{{QStringLiteral("framerate"), QStringLiteral("old")}};
        if (frameRate < 0)
            filled.clear();
        device.setOptionsForDevice(filled);
        QCOMPARE(filled, options);
    }

    void sourceOpensTheDeviceByItsPath()
    {
        GrabberDevice device;
        device.setName(QStringLiteral("USB3.0 Capture: USB3.0 Capture"));
        device.setId(QStringLiteral("/dev/video2"));
        // The path comes from the id; the name does not appear in the source. The next line reads
        // the same value through the Qt property.
        QCOMPARE(device.getSource(), QStringLiteral("avdevice://v4l2:/dev/video2"));
        QCOMPARE(device.property("source").toString(), device.getSource());
    }

    void settersSignalOnlyChanges()
    {
        GrabberDevice device;
        QSignalSpy rate(&device, &GrabberDevice::frameRateChanged);
        QSignalSpy decimator(&device, &GrabberDevice::fpsDecimatorChanged);
        QSignalSpy size(&device, &GrabberDevice::frameSizeChanged);
        QSignalSpy format(&device, &GrabberDevice::pixelFormatChanged);
        device.setFrameRate(30);
        device.setFrameRate(30);
        device.setFrameRate(std::numeric_limits<double>::quiet_NaN());
        device.setFrameRate(std::numeric_limits<double>::quiet_NaN());
        // One signal for the first 30, none for the repeat and one for each NaN, which never
        // equals itself: 1 + 0 + 2 = 3.
        QCOMPARE(rate.size(), 3);
        QVERIFY(std::isnan(device.frameRate()));
        // A new device already has the value 1, so only the change to 3 signals. The size (-1, -1)
        // and the empty format below are starting values too.
        device.setfpsDecimator(1);
        device.setfpsDecimator(3);
        QCOMPARE(decimator.size(), 1);
        device.setFrameSize(QSize(-1, -1));
        device.setFrameSize(QSize(640, 480));
        QCOMPARE(size.size(), 1);
        device.setPixelFormat(QString());
        device.setPixelFormat(QStringLiteral("nv12"));
        QCOMPARE(format.size(), 1);

        QVERIFY(device.keepAspectRatio());
        QVERIFY(!device.alreadyResized());
        // Setting a forced size is what turns alreadyResized() from false to true.
        device.setForcedFrameSize(QSize(800, 600));
        QVERIFY(device.alreadyResized());
        QCOMPARE(device.forcedFrameSize(), QSize(800, 600));
    }
};

OVT_TEST_MAIN(TestGrabbers)
#include "tst_grabbers.moc"
