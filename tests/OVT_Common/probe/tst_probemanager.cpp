/*
 * Tests ProbeManager, which starts a probe, passes calls on to it, converts the answers to maps
 * and string lists, and relays its signals. Tests that need a controllable probe install a factory
 * with setProbeFactory() and then call initialize(), which puts the factory's probe to use; the
 * others take the default probe or none at all. Signal spies count what the manager announces, and
 * where a spy is created decides whether start-up signals are counted. The last test blocks Qt's
 * global thread pool to control when a background listing can run.
 */
#include "ovt_testmain.h"

#include "probe/dummyprobe.h"
#include "probe/probemanager.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

namespace {

// A probe that accepts or refuses every B-mode, focus and TGC setting, and names a model with blanks.
class ChoosyProbe : public DummyProbe
{
public:
    explicit ChoosyProbe(bool accepts) : m_accepts(accepts) {}

    // Has blanks at the front, in the middle (two in a row) and at the end, so a manager that
    // merely trimmed the text would not give the expected "WirelessHD3".
    QString getProbeModel() const override { return QStringLiteral(" Wireless  HD 3 "); }
    bool setPowerValue(int) override { return m_accepts; }
    bool setGainValue(int) override { return m_accepts; }
    bool setDepthValue(int) override { return m_accepts; }
    bool setTgcValue(int, int) override { return m_accepts; }
    bool setCfmPowerValue(int) override { return m_accepts; }
    bool setCfmGainValue(int) override { return m_accepts; }
    bool setPwGain(int) override { return m_accepts; }
    // When m_initializes is false, the && stops before DummyProbe::initialize(), so the dummy's
    // start does not run at all.
    bool initialize() override { return m_initializes && DummyProbe::initialize(); }

    bool m_accepts;
    // Public and changeable, so that a factory can clear it before the manager starts the probe.
    bool m_initializes = true;
};

} // namespace

class TestProbeManager : public QObject
{
    Q_OBJECT

private slots:
    void everyNameGivesTheClariusProbe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("TELEMED") << "TELEMED";
        QTest::newRow("empty") << "";
        QTest::newRow("CLARIUS") << "CLARIUS";
    }
    // The requested name does not decide the kind: TELEMED and an empty name must lead to CLARIUS
    // too.
    void everyNameGivesTheClariusProbe()
    {
        QFETCH(QString, name);
        ProbeManager manager;
        // The spy has to exist before initialize(), because the start picture is announced during
        // that call.
        QSignalSpy images(&manager, &ProbeManager::imageChanged);
        manager.initialize(name);
        QCOMPARE(manager.getProbeName(), QStringLiteral("CLARIUS"));
        QCOMPARE(manager.getProbeModel(), QStringLiteral("Clarius"));
        // The start picture, relayed.
        QCOMPARE(images.count(), 1);
        QCOMPARE(manager.getCurrentImage().size(), QSize(640, 480));
        QCOMPARE(manager.getCfmPowerRange(),
                 (QVariantMap{{"min", 0}, {"max", 0}, {"step", 0}}));
        // Depths come as text: eleven entries, the last being the string "110".
        QCOMPARE(manager.getDepthValues().size(), 11);
        QCOMPARE(manager.getDepthValues().last(), QStringLiteral("110"));
        // A second start replaces the probe.
        manager.initialize();
        QCOMPARE(manager.getProbeName(), QStringLiteral("CLARIUS"));
    }

    // Nothing calls initialize() here, so the manager has no probe and must answer by itself: -1
    // or 1 for a few values, otherwise zero, false or empty.
    void fixedAnswersWithoutAProbe()
    {
        ProbeManager manager;
        QSignalSpy settings(&manager, &ProbeManager::probeSettingChanged);
        // -1 sets "no probe" apart from a real position of 0, which is what the dummy gives.
        QCOMPARE(manager.getZeroOfYScale(), -1);
        QCOMPARE(manager.getCfmPowerValue(), -1);
        QCOMPARE(manager.getCfmGainValue(), -1);
        QCOMPARE(manager.getNumFocusPoints(), 1);
        QCOMPARE(manager.getMaxActiveFocusPoints(), 1);
        QCOMPARE(manager.getNumActiveFocusPoints(), 1);
        QVERIFY(manager.getPowerRange().isEmpty());
        QVERIFY(manager.getSoundVolumeRange().isEmpty());
        QVERIFY(manager.getLineSelectorPosition().isEmpty());
        QVERIFY(manager.toPixel(1, 2).isEmpty());
        QVERIFY(manager.getFocalZoneInfo(0).isEmpty());
        QCOMPARE(manager.getProbeModel(), QString());
        QCOMPARE(manager.getProbeName(), QString());
        QCOMPARE(manager.getProbeInfos(), QString());
        QVERIFY(manager.getCurrentImage().isNull());
        QVERIFY(manager.getDepthValues().isEmpty());
        QCOMPARE(manager.getGainValue(), 0);
        QCOMPARE(manager.getRealDepthValue(), 0.0);
        QCOMPARE(manager.getPwPrf(), 0.0);
        QCOMPARE(manager.getNumTgcPoints(), 0);
        QCOMPARE(manager.videoFps(), 0u);
        QVERIFY(!manager.isScanOn());
        QVERIFY(!manager.isPWMode());
        QVERIFY(!manager.setGainValue(1));
        // Even 0 is refused here, a count that the Probe base class accepts.
        QVERIFY(!manager.setNumActiveFocusPoints(0));
        QVERIFY(manager.getSweepSpeedValues().empty());
        QCOMPARE(manager.getLinesDensity(), QString());
        // The expected message must be registered before the call that logs it. It is also a
        // check, since QtTest fails the test if the message never comes.
        QTest::ignoreMessage(QtDebugMsg, "ProbeManager::scan()");
        manager.scan();
        QTest::ignoreMessage(QtDebugMsg, "ProbeManager::freeze()");
        manager.freeze();
        manager.connectProbe(QStringLiteral("127.0.0.1"), QStringLiteral("5828"));
        manager.release();
        // The spy has watched the whole test, so neither the refused setters nor scan, freeze,
        // connect and release may announce a change.
        QCOMPARE(settings.count(), 0);
    }

    void acceptedSettingsAreAnnounced_data()
    {
        QTest::addColumn<bool>("accepts");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void acceptedSettingsAreAnnounced()
    {
        QFETCH(bool, accepts);
        ProbeManager manager;
        // Set before initialize(), which is when the manager needs a probe.
        manager.setProbeFactory([accepts]() { return new ChoosyProbe(accepts); });
        manager.initialize(QStringLiteral("CLARIUS"));
        // Created after initialize(), so that only the setters below are counted.
        QSignalSpy settings(&manager, &ProbeManager::probeSettingChanged);
        QCOMPARE(manager.setPowerValue(1), accepts);
        QCOMPARE(manager.setGainValue(1), accepts);
        QCOMPARE(manager.setDepthValue(40), accepts);
        QCOMPARE(manager.setTgcValue(0, 1), accepts);
        // Power, gain, depth and TGC make four announcements when accepted; refused settings make
        // none.
        QCOMPARE(settings.count(), accepts ? 4 : 0);
        // Colour flow and pulsed-wave setters never announce.
        QCOMPARE(manager.setCfmPowerValue(1), accepts);
        QCOMPARE(manager.setCfmGainValue(1), accepts);
        QCOMPARE(manager.setPwGain(1), accepts);
        QCOMPARE(settings.count(), accepts ? 4 : 0);
        // ChoosyProbe does not override this setter, so the base accepts 1 in both rows and one
        // more announcement follows: 4 + 1 = 5, or 0 + 1 = 1.
        QVERIFY(manager.setNumActiveFocusPoints(1));
        QCOMPARE(settings.count(), accepts ? 5 : 1);
    }

    void modelComesWithoutBlanksAndInfoInItsOrder()
    {
        ProbeManager manager;
        manager.setProbeFactory([]() { return new ChoosyProbe(true); });
        manager.initialize();
        QCOMPARE(manager.getProbeModel(), QStringLiteral("WirelessHD3"));
        // The text joins the version, the id and the probe's own information. The name at its end
        // appears because initialize() has run.
        QCOMPARE(manager.getProbeInfos(), QStringLiteral("Version: \n1.0\nProbe ID = 0\nProbe name: DUMMY"));
        QCOMPARE(manager.toPixel(1.5, 2.5), (QVariantMap{{"x", 1.5}, {"y", 2.5}}));
        // The dummy's ranges are written but reported unknown: the map holds what was written.
        QCOMPARE(manager.getGainRange(), (QVariantMap{{"min", 0}, {"max", 100}, {"step", 1}}));
        QCOMPARE(manager.getDepthValues(), (QStringList{"0", "1", "2"}));
    }

    void aProbeThatFailsToStartIsDropped()
    {
        ProbeManager manager;
        manager.setProbeFactory([]() {
            auto* probe = new ChoosyProbe(true);
            probe->m_initializes = false;
            return probe;
        });
        manager.initialize();
        // After a failed start the manager holds no probe, so the next line gets the no-probe
        // answer of -1 instead of the dummy's 0.
        QVERIFY(!manager.probe());
        QCOMPARE(manager.getZeroOfYScale(), -1);
    }

    void probeSignalsAreRelayed()
    {
        ProbeManager manager;
        manager.setProbeFactory([]() { return new ChoosyProbe(true); });
        manager.initialize();
        QSignalSpy status(&manager, &ProbeManager::connectionStatusChanged);
        QSignalSpy lost(&manager, &ProbeManager::connectionLost);
        QSignalSpy firewall(&manager, &ProbeManager::checkFirewallSettings);
        QSignalSpy mode(&manager, &ProbeManager::modeChanged);
        QSignalSpy scan(&manager, &ProbeManager::scanStateChanged);
        Probe* probe = manager.probe();
        // Emitting on the probe directly tests the relay alone, without any device or real change
        // of state.
        emit probe->connectionStatusChanged(true);
        emit probe->connectionLost();
        emit probe->checkFirewallSettings();
        emit probe->modeChanged();
        emit probe->scanStateChanged();
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.first().first().toBool(), true);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(firewall.count(), 1);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(scan.count(), 1);
        // The relayed scanStateChanged carried no state: the manager still reports no scan until
        // scan() is really called.
        QVERIFY(!manager.isScanOn());
        manager.scan();
        QVERIFY(manager.isScanOn());
    }

    void oneListingAtATime()
    {
        ProbeManager manager;
        QSignalSpy ready(&manager, &ProbeManager::probesReady);
        // The pool held busy, so that the first listing is surely still running at the later calls.
        QSemaphore hold;
        QThreadPool* pool = QThreadPool::globalInstance();
        // Counts the blockers that have actually begun, one release from each.
        QSemaphore busy;
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([&]() {
                busy.release();
                hold.acquire();
            });
        // Waits until all pool threads are taken. Without this, a thread could still be free and
        // finish the first listing before the second call.
        busy.acquire(pool->maxThreadCount());
        manager.listConnectedProbes();
        manager.listConnectedProbes();
        manager.listConnectedProbes();
        // Frees every blocker, one permit each, so that the waiting listing can run.
        hold.release(pool->maxThreadCount());
        QTRY_COMPARE(ready.count(), 1);
        // QTRY_COMPARE stops at the first result, so this pause gives a surplus second one time to
        // arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toStringList(), QStringList{QStringLiteral("CLARIUS")});
        // Once a listing has finished, a new request must be served again.
        manager.listConnectedProbes();
        QTRY_COMPARE(ready.count(), 2);
    }
};

OVT_TEST_MAIN(TestProbeManager)
#include "tst_probemanager.moc"
