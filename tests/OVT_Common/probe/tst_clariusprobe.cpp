/*
 * Runs the probe class against a simulator process on this machine and checks what the application
 * would see: settings sent as user functions, scan and freeze state, the pulsed wave strip, and
 * pictures whose geometry is known beforehand. Pictures and replies arrive in real time through
 * the event loop, whereas the probe's own timeouts run on manual timers moved by advance().
 * Timeout tests therefore let real traffic come first, then step the timers to one millisecond
 * before a limit and on to it. The functions that shift the strip and compose the picture are
 * static and are tested on images made here, without a connection.
 */
#include "ovt_testmain.h"

#include "ovt_manualtimers.h"
#include "simulatorprocess.h"

#include "carotidscene.h"
#include "probe/clariuscast.h"
#include "probe/clariusprobe.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <climits>
#include <memory>

using ovt::test::ManualTimerSource;

namespace {

// A Clarius probe on timers of the test's own, connected to a simulator.
struct LiveProbe
{
    // Declared first so that it is destroyed last: the probe is given a pointer to these timers.
    // The simulator likewise outlives the probe connected to it.
    ManualTimerSource timers;
    SimulatorProcess simulator;
    std::unique_ptr<ClariusProbe> probe;

    // Returns false when the simulator does not start, when no answer comes within ten seconds, or
    // when the answer is a failed connection. The arguments go to the simulator, such as --frozen
    // to begin in the frozen state.
    bool start(const QStringList& arguments = {})
    {
        if (!simulator.start(arguments))
            return false;
        probe = std::make_unique<ClariusProbe>(nullptr, &timers);
        probe->initialize();
        QSignalSpy status(probe.get(), &Probe::connectionStatusChanged);
        probe->connectProbe(QStringLiteral("127.0.0.1"), simulator.portText());
        return status.wait(10000) && status.first().first().toBool();
    }

    // Waits until `count` more images have replaced the current one.
    bool images(int count)
    {
        // Counting starts at this call, so earlier images do not count. wait() returns on a new
        // image or after 100 ms, so the deadline is looked at even when nothing comes.
        QSignalSpy changed(probe.get(), &Probe::imageChanged);
        QDeadlineTimer deadline(10000);
        while (changed.count() < count && !deadline.hasExpired())
            changed.wait(100);
        return changed.count() >= count;
    }

    // The user functions the simulator answered, once `count` have come.
    QStringList userFunctions(int count)
    {
        QDeadlineTimer deadline(10000);
        // After a timeout the shorter list is returned as it is, and the caller's comparison then
        // shows what is missing.
        while (simulator.userFunctions().size() < count && !deadline.hasExpired())
            QTest::qWait(5);
        return simulator.userFunctions();
    }
};

// Port 0 lets the system pick a free port. After close() the server no longer listens on it, so a
// connection there is refused.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The lumen edges of a B image on its middle columns: the first rows brighter than halfway between
// lumen and wall, searched outwards from the vessel's centre.
QPair<double, double> lumenEdges(const QImage& image, double rowsPerMm)
{
    // The search has to start inside the dark lumen; on a bright row both loops would end at once.
    const int centre = static_cast<int>(CarotidScene::centreDepthMm * rowsPerMm);
    // Averages 40 columns, so that a single odd pixel does not move an edge.
    auto brightness = [&](int row) {
        int sum = 0;
        for (int x = 300; x < 340; ++x)
            sum += qGray(image.pixel(x, row));
        return sum / 40.0;
    };
    int top = centre;
    while (top > 0 && brightness(top) < 100)
        --top;
    int bottom = centre;
    while (bottom < image.height() - 1 && brightness(bottom) < 100)
        ++bottom;
    // Both values are row boundaries, so their difference is the number of dark rows: with the
    // nearest bright rows at 199 and 281 the result is 200 and 281, 81 rows apart. Where no bright
    // row is found, the loops stop at the border instead of reading outside the picture.
    return {top + 1.0, double(bottom)};
}

} // namespace

class TestClariusProbe : public QObject
{
    Q_OBJECT

private slots:
    void startsWithItsPictureAndName()
    {
        ManualTimerSource timers;
        ClariusProbe probe(nullptr, &timers);
        QVERIFY(probe.getCurrentImage().isNull());
        // Without a tall enough image the baseline is refused and stays.
        QVERIFY(!probe.setBaseline(20));
        QCOMPARE(probe.getBaseline(), 50);
        QSignalSpy images(&probe, &Probe::imageChanged);
        QVERIFY(probe.initialize());
        QCOMPARE(images.count(), 1);
        QCOMPARE(probe.getCurrentImage().size(), QSize(640, 480));
        QCOMPARE(probe.getProbeName(), QStringLiteral("CLARIUS"));
        QCOMPARE(probe.getProbeModel(), QStringLiteral("Clarius"));
        QVERIFY(probe.setBaseline(20));
        QCOMPARE(probe.getBaseline(), 20);
        // Not connected: the kit has no probe information.
        QCOMPARE(probe.getVersion(), QString());
        QCOMPARE(probe.getProbeInfos(), QString());
        QCOMPARE(probe.getDepthValues(), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));
        QCOMPARE(probe.getGainValue(), -1);
        QCOMPARE(probe.getZeroOfYScale(), -1);
        int min = 7;
        int max = 8;
        int step = 9;
        // Besides returning false, the call must leave the caller's variables alone, so min is
        // still 7.
        QVERIFY(!probe.getTgcRange(min, max, step));
        QCOMPARE(min, 7);
        QVERIFY(!probe.hasCFM());
        QVERIFY(!probe.isScanOn());
        // Without a connection the freeze toggle is refused.
        QVERIFY(!probe.scan());
    }

    void aConnectedProbeTellsWhatItIs()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--frozen")}));
        QCOMPARE(live.probe->getVersion(), QStringLiteral("Clarius 3th generation HD3"));
        QCOMPARE(live.probe->getProbeInfos(),
                 QStringLiteral("Probe name: Clarius\nNumber of elements: 192\nElement pitch: 200\n"
                                "Radius in millimeters: 0"));
    }

    void refusedConnectionIsReported()
    {
        ManualTimerSource timers;
        ClariusProbe probe(nullptr, &timers);
        probe.initialize();
        QSignalSpy status(&probe, &Probe::connectionStatusChanged);
        probe.connectProbe(QStringLiteral("127.0.0.1"), QString::number(closedPort()));
        // A refused port is reported later, through the event loop, while the text "abc" fails
        // inside connectProbe, so the second check needs no wait.
        QVERIFY(status.wait(10000));
        QCOMPARE(status.first().first().toBool(), false);
        QSignalSpy again(&probe, &Probe::connectionStatusChanged);
        probe.connectProbe(QStringLiteral("127.0.0.1"), QStringLiteral("abc"));
        QCOMPARE(again.count(), 1);
        QCOMPARE(again.first().first().toBool(), false);
    }

    void firstImageAfterConnectingMarksTheProbeScanning()
    {
        LiveProbe live;
        QSignalSpy* scanState = nullptr;
        // LiveProbe::start() is not used because it returns after the connection is made, and the
        // signals have to be recorded from the very first image.
        QVERIFY(live.simulator.start());
        live.probe = std::make_unique<ClariusProbe>(nullptr, &live.timers);
        live.probe->initialize();
        QStringList order;
        connect(live.probe.get(), &Probe::imageChanged, this, [&]() { order << "image"; });
        connect(live.probe.get(), &Probe::videoFpsChanged, this, [&]() { order << "fps"; });
        scanState = new QSignalSpy(live.probe.get(), &Probe::scanStateChanged);
        live.probe->connectProbe(QStringLiteral("127.0.0.1"), live.simulator.portText());
        QVERIFY(live.images(3));
        QCOMPARE(scanState->count(), 1);
        QVERIFY(live.probe->isScanOn());
        QCOMPARE(live.probe->videoFps(), 30u);
        // The new rate is announced with the image after the one that brought it.
        QCOMPARE(order.mid(0, 3), (QStringList{"image", "image", "fps"}));
        QCOMPARE(order.count(QStringLiteral("fps")), 1);
        // The probe took the image itself as proof that it is scanning. Sending the toggle here
        // would have frozen it.
        QVERIFY(live.simulator.userFunctions().isEmpty());
        // 480 rows over 40 mm give 12 rows per millimetre.
        QCOMPARE(live.probe->getRealCalibrationValue(), 480 / 40.0);
        QCOMPARE(live.probe->getRealDepthValue(), 40.0);
        QCOMPARE(live.probe->getDepthValue(), 40);
        delete scanState;
    }

    void settingsGoToTheKitAsUserFunctions()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--frozen")}));
        ClariusProbe& probe = *live.probe;
        QTest::ignoreMessage(QtDebugMsg, "Depth changed");
        // The depth goes out in whole centimetres: 45 gives 4, 110 gives 11, and 200 gives 20,
        // which the simulator answers with -1 and so makes the call return false.
        QVERIFY(probe.setDepthValue(45));
        QTest::ignoreMessage(QtDebugMsg, "Depth changed");
        QVERIFY(probe.setDepthValue(110));
        QTest::ignoreMessage(QtDebugMsg, "Could not decrease the image depth");
        QVERIFY(!probe.setDepthValue(200));
        // The argument is a direction, not a level: 0 and -1 each select a user function, 7 and 6
        // for gain, 27 and 26 for dynamic range. Other values are refused before anything is sent.
        QVERIFY(probe.setGainValue(0));
        QVERIFY(probe.setGainValue(-1));
        QTest::ignoreMessage(QtDebugMsg, "Invalid requested gain for probe");
        QVERIFY(!probe.setGainValue(1));
        QVERIFY(probe.setDynamicValue(0));
        QVERIFY(probe.setDynamicValue(-1));
        QTest::ignoreMessage(QtDebugMsg, "Invalid requested dynamic range for probe");
        QVERIFY(!probe.setDynamicValue(5));
        probe.setBPWDMode();
        probe.setBMode();
        // Nine entries for eleven calls, since gain 1 and dynamic range 5 never left the probe. An
        // entry reads as function, parameter and the simulator's answer.
        QCOMPARE(live.userFunctions(9), (QStringList{"21 4 -> 0", "21 11 -> 0", "21 20 -> -1", "7 0 -> 0", "6 0 -> 0",
                                                    "27 0 -> 0", "26 0 -> 0", "16 0 -> 0", "12 0 -> 0"}));
    }

    // Unlike a refused depth, a gain step that the kit turns down still returns true: the eleventh
    // step is answered with -1 and logged, but the return value does not tell.
    void refusedGainIsStillTrue()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--frozen")}));
        // The simulator allows ten steps up.
        for (int step = 0; step < 10; ++step)
            QVERIFY(live.probe->setGainValue(0));
        QTest::ignoreMessage(QtDebugMsg, "Could not increase the image gain");
        QVERIFY(live.probe->setGainValue(0));
        QCOMPARE(live.userFunctions(11).last(), QStringLiteral("7 0 -> -1"));
    }

    // Scan and freeze send the same user function, a toggle. Sent while the probe is already in
    // the wanted state it would do the opposite, so such a call returns false and sends nothing:
    // four calls, two toggles.
    void scanAndFreezeToggleOnlyWhenTheyChangeSomething()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--frozen")}));
        ClariusProbe& probe = *live.probe;
        QSignalSpy scanState(&probe, &Probe::scanStateChanged);
        QVERIFY(!probe.freeze());
        QVERIFY(probe.scan());
        QVERIFY(probe.isScanOn());
        QVERIFY(!probe.scan());
        QVERIFY(probe.freeze());
        QVERIFY(!probe.isScanOn());
        QCOMPARE(live.userFunctions(2), (QStringList{"1 0 -> 0", "1 0 -> 0"}));
        // The kit's freeze reports are what the views hear of.
        QTRY_COMPARE(scanState.count(), 2);
    }

    void freezesItselfFiveSecondsAfterTheLastImage()
    {
        LiveProbe live;
        QVERIFY(live.start());
        QVERIFY(live.images(2));
        QVERIFY(live.probe->isScanOn());
        // Attached after the first images, so the change to scanning that they caused is not
        // counted.
        QSignalSpy scanState(live.probe.get(), &Probe::scanStateChanged);
        live.timers.advance(ClariusProbe::autoFreezeMs - 1);
        QVERIFY(live.probe->isScanOn());
        live.timers.advance(1);
        QVERIFY(!live.probe->isScanOn());
        QCOMPARE(live.userFunctions(1), QStringList{QStringLiteral("1 0 -> 0")});
        QVERIFY(!live.simulator.waitForLine(QStringLiteral("frozen")).isEmpty());
        // The probe's own state changed as soon as the timer ran out, yet the views are told once,
        // even after the simulator has reported its freeze.
        QTRY_COMPARE(scanState.count(), 1);
        QVERIFY(!live.probe->isScanOn());
    }

    void warnsOfTheFirewallWhenNoImageFollowsAScan()
    {
        LiveProbe live;
        // With --silent the simulator answers the toggle but no image follows, which is the case
        // the check is for.
        QVERIFY(live.start({QStringLiteral("--frozen"), QStringLiteral("--silent")}));
        QSignalSpy firewall(live.probe.get(), &Probe::checkFirewallSettings);
        QVERIFY(live.probe->scan());
        live.timers.advance(ClariusProbe::scanCheckMs - 1);
        QCOMPARE(firewall.count(), 0);
        live.timers.advance(1);
        QCOMPARE(firewall.count(), 1);
        QVERIFY(!live.probe->isScanOn());
        // The second toggle is the probe taking back its own scan when it gives the warning.
        QCOMPARE(live.userFunctions(2), (QStringList{"1 0 -> 0", "1 0 -> 0"}));
        // The check runs once per scan, so more time brings no second warning.
        live.timers.advance(10000);
        QCOMPARE(firewall.count(), 1);
    }

    void pulsedWaveShowsTheStripBelowTheImage()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--pw")}));
        QSignalSpy mode(live.probe.get(), &Probe::modeChanged);
        QSignalSpy depth(live.probe.get(), &Probe::depthChanged);
        // No call switches the mode here; the probe turns to pulsed wave because spectra arrive.
        QVERIFY(mode.wait(10000));
        QVERIFY(live.probe->isPWMode());
        QVERIFY(depth.count() >= 1);
        // Once the ring is full (56 packets), no further mode change.
        QSignalSpy packets(live.probe->bridge(), &ClariusCast::spectrumImageAvailable);
        // 56 packets counted from here have written each slot once, whatever came before. The
        // image awaited next is then composed with a full strip.
        QTRY_VERIFY_WITH_TIMEOUT(packets.count() >= ClariusCast::ringSlots, 20000);
        QVERIFY(live.images(1));
        QCOMPARE(mode.count(), 1);
        const QImage shown = live.probe->getCurrentImage();
        // 480 image rows plus 128 strip rows. The 512 strip columns are centred in 640, which
        // leaves black margins of 64 columns, 0 to 63 and 576 to 639.
        QCOMPARE(shown.size(), QSize(640, 608));
        for (int y = 480; y < 608; y += 7) {
            for (int x : {0, 30, 63, 576, 600, 639})
                QCOMPARE(shown.pixel(x, y), qRgb(0, 0, 0));
        }
        // Baseline 50: zero velocity at strip row 63, the flow above it up to the known envelope,
        // nothing below it.
        const int baselineRow = 480 + 63;
        int envelopeHigh = 0;
        int envelopeLow = 64;
        // One column for each of the 56 packets, which are 9 columns wide.
        for (int column = 0; column < 504; column += 9) {
            const int x = 64 + column;
            QVERIFY2(qGray(shown.pixel(x, baselineRow)) > 0, qPrintable(QString::number(column)));
            for (int row = 64; row < 128; ++row)
                QCOMPARE(qGray(shown.pixel(x, 480 + row)), 0);
            // Counts lit rows upwards from zero velocity. The limit of 63 ends the search at row
            // 480, the top of the strip, before it runs into the B image.
            int k = 0;
            while (k < 63 && qGray(shown.pixel(x, baselineRow - k - 1)) > 0)
                ++k;
            envelopeHigh = qMax(envelopeHigh, k);
            envelopeLow = qMin(envelopeLow, k);
        }
        // The tallest and the lowest column stand for systole and diastole. The wider margin of 4
        // bins lies on the inner side, because the packets need not hit the exact peak or trough.
        QVERIFY(envelopeHigh <= CarotidScene::systolicVelocityBins);
        QVERIFY(envelopeHigh >= CarotidScene::systolicVelocityBins - 4);
        QVERIFY(envelopeLow >= CarotidScene::diastolicVelocityBins - 1);
        QVERIFY(envelopeLow <= CarotidScene::diastolicVelocityBins + 4);
    }

    void pulsedWaveEndsOneSecondAfterTheLastSpectrum()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--pw")}));
        QSignalSpy mode(live.probe.get(), &Probe::modeChanged);
        QVERIFY(mode.wait(10000));
        live.probe->setBMode();
        // Spectra sent before the switch are still on their way.
        QTest::qWait(300);
        // The real wait delivered what was under way while the manual timers stood still, so the
        // full timeout still lies ahead.
        live.timers.advance(ClariusProbe::spectrumTimeoutMs - 1);
        QVERIFY(live.probe->isPWMode());
        live.timers.advance(1);
        QVERIFY(!live.probe->isPWMode());
        // One change into pulsed wave and one back.
        QCOMPARE(mode.count(), 2);
        QVERIFY(live.images(1));
        QCOMPARE(live.probe->getCurrentImage().size(), QSize(640, 480));
    }

    void pulsedWaveStaysWhileFrozen()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--pw")}));
        QSignalSpy mode(live.probe.get(), &Probe::modeChanged);
        QVERIFY(mode.wait(10000));
        QVERIFY(live.images(1));
        QVERIFY(live.probe->freeze());
        QTest::qWait(300);
        // While frozen, missing spectra say nothing about the mode. Even five times the timeout
        // must not take the strip away.
        live.timers.advance(5 * ClariusProbe::spectrumTimeoutMs);
        QVERIFY(live.probe->isPWMode());
        QCOMPARE(mode.count(), 1);
    }

    // The strip is rotated down by baseline * 127 / 100 rows, cut to whole rows and wrapped at
    // 128: 50 gives 63.5, so 63, and -50 gives -63, which wraps to 65. For the largest int the
    // product needs 64 bits; it comes to 2727304231 rows, which wraps to 39.
    void baselineRotatesTheStrip_data()
    {
        QTest::addColumn<int>("baseline");
        QTest::addColumn<int>("rowOfRowZero");
        QTest::newRow("0: no shift") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("50") << 50 << 63;
        QTest::newRow("100") << 100 << 127;
        QTest::newRow("largest int") << INT_MAX << int((qint64(INT_MAX) * 127 / 100) % 128);
        QTest::newRow("negative") << -50 << 128 - 63;
    }
    void baselineRotatesTheStrip()
    {
        QFETCH(int, baseline);
        QFETCH(int, rowOfRowZero);
        QImage strip(512, 128, QImage::Format_Grayscale8);
        // Row r is filled with the value r, so a pixel read after the shift names the row it came
        // from.
        for (int row = 0; row < 128; ++row)
            memset(strip.scanLine(row), row, 512);
        const QImage shifted = ClariusProbe::shiftedStrip(strip, baseline);
        QCOMPARE(shifted.size(), strip.size());
        QCOMPARE(int(shifted.constScanLine(rowOfRowZero)[0]), 0);
        QCOMPARE(int(shifted.constScanLine(rowOfRowZero)[511]), 0);
        // A second row shows that the rows turn together and wrap: for baseline 100, row 5 goes to
        // 127 + 5 = 132, which is row 4.
        QCOMPARE(int(shifted.constScanLine((rowOfRowZero + 5) % 128)[100]), 5);
    }

    void compositeCentresTheNarrowerPicture()
    {
        QImage bImage(640, 480, QImage::Format_ARGB32);
        bImage.fill(qRgb(10, 20, 30));
        QImage strip(512, 128, QImage::Format_Grayscale8);
        strip.fill(200);
        const QImage both = ClariusProbe::composed(bImage, strip);
        QCOMPARE(both.size(), QSize(640, 608));
        QCOMPARE(both.pixel(0, 0), qRgb(10, 20, 30));
        // The strip starts at (640 - 512) / 2 = 64 and ends at column 575, so the checks sit on
        // both sides of each border.
        QCOMPARE(both.pixel(63, 500), qRgb(0, 0, 0));
        QCOMPARE(both.pixel(64, 500), qRgb(200, 200, 200));
        QCOMPARE(both.pixel(575, 607), qRgb(200, 200, 200));
        QCOMPARE(both.pixel(576, 500), qRgb(0, 0, 0));
        // A B picture narrower than the strip is the one centred.
        const QImage narrow = ClariusProbe::composed(bImage.copy(0, 0, 320, 240), strip);
        // The width follows the wider of the two, here the strip: 320 columns in 512 leave 96 on
        // each side. The height is 240 + 128.
        QCOMPARE(narrow.size(), QSize(512, 368));
        QCOMPARE(narrow.pixel(95, 10), qRgb(0, 0, 0));
        QCOMPARE(narrow.pixel(96, 10), qRgb(10, 20, 30));
        QCOMPARE(narrow.pixel(0, 300), qRgb(200, 200, 200));
    }

    void closedPortIsALostConnection()
    {
        LiveProbe live;
        QVERIFY(live.start({QStringLiteral("--drop-after"), QStringLiteral("5")}));
        QSignalSpy lost(live.probe.get(), &Probe::connectionLost);
        QVERIFY(!live.simulator.waitForLine(QStringLiteral("client disconnected")).isEmpty());
        QTest::qWait(100);
        // The connection is already gone at this point. The call still returns true, so the caller
        // learns of the loss from connectionLost and not from the return value.
        QVERIFY(live.probe->setGainValue(0));
        QTRY_COMPARE(lost.count(), 1);
    }

    void liveImagesShowTheKnownWalls()
    {
        LiveProbe live;
        QVERIFY(live.start());
        const double rowsPerMm = 480 / 40.0;
        // Start values that the first measured image replaces.
        double smallest = 1e9;
        double largest = 0;
        QSignalSpy changed(live.probe.get(), &Probe::imageChanged);
        int images = 0;
        // A failed QVERIFY leaves just the lambda, not the test function: the failure is recorded,
        // and that image is not counted.
        connect(live.probe.get(), &Probe::imageChanged, this, [&]() {
            const QImage image = live.probe->getCurrentImage();
            const auto edges = lumenEdges(image, rowsPerMm);
            // Within the wall positions the heart cycle passes through, to a pixel and a half.
            const double nearLow = CarotidScene::nearWallMm(0.1) * rowsPerMm;
            const double nearHigh = CarotidScene::nearWallMm(0.0) * rowsPerMm;
            // The order of the arguments is reversed for the far wall: as the vessel widens, the
            // near wall rises and the far wall sinks, so 0.1 gives the smallest row of the one and
            // the largest row of the other.
            const double farLow = CarotidScene::farWallMm(0.0) * rowsPerMm;
            const double farHigh = CarotidScene::farWallMm(0.1) * rowsPerMm;
            QVERIFY(edges.first >= nearLow - 1.5 && edges.first <= nearHigh + 1.5);
            QVERIFY(edges.second >= farLow - 1.5 && edges.second <= farHigh + 1.5);
            smallest = qMin(smallest, edges.second - edges.first);
            largest = qMax(largest, edges.second - edges.first);
            ++images;
        });
        // At 30 images a second, 45 images span one and a half seconds.
        QTRY_VERIFY_WITH_TIMEOUT(images >= 45, 10000);
        // Over more than a heart beat the lumen widens by the known distension.
        const double distension = CarotidScene::distensionMm * rowsPerMm;
        // The slack of 2.5 rows allows for edges found in whole rows and for images that miss the
        // widest or narrowest moment.
        QVERIFY2(largest - smallest >= distension - 2.5, qPrintable(QString::number(largest - smallest)));
        QVERIFY(largest - smallest <= distension + 2.5);
    }
};

OVT_TEST_MAIN(TestClariusProbe)
#include "tst_clariusprobe.moc"
