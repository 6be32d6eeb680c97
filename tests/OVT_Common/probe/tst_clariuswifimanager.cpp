/*
 * Checks how ClariusWifiManager scans for probe networks, looks up saved passwords and joins a
 * network, with the macOS backend and the nmcli backend, while no real tool runs. A rig wires a
 * manager to one backend, whose tool calls go to RecordedTools, and to a ManualTimerSource, so a
 * test sets the recorded answers first, then drives the manager and reads back the command lines
 * it caused. Scans need the test thread's event loop, so the tests wait with signal spies or QTRY
 * macros. Several tests also check that passwords stay out of command lines and log messages.
 */
#include "ovt_testmain.h"

#include "ovt_manualtimers.h"
#include "ovt_memorycredentialstore.h"

#include "probe/clariuswifimanager.h"
#include "probe/wifi/macwifibackend.h"
#include "probe/wifi/nmcliwifibackend.h"
#include "probe/wifi/toolrunner.h"
#include "services/credentialstore.h"

#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <map>

using ovt::test::ManualTimerSource;
using ovt::test::MemoryCredentialStore;
using ovt::test::MessageCatcher;

namespace {

const QString airportTool =
    QStringLiteral("/System/Library/PrivateFrameworks/Apple80211.framework/Versions/Current/Resources/airport");

// Answers each tool run with recorded output, chosen by the program and its first arguments; keeps every
// call. `during` runs inside a run that keeps events running, as a real scan lets the GUI thread work.
class RecordedTools : public ToolRunner
{
public:
    // The defaults describe a tool that printed nothing and ended with exit code 0.
    struct Answer
    {
        QByteArray output;
        QByteArray errorOutput;
        int exitCode = 0;
    };

    // Finds the answer by prefix of "program arguments". The map is walked in key order and the
    // first match wins, so of two matching prefixes the shorter one is used. Without a match the
    // call still counts as started, with exit code 0 and no output, which is why tests record only
    // the answers they care about.
    ToolResult run(const ToolCall& call) override
    {
        // Call and thread are appended together, before the hook, so one index fits `calls`,
        // `threads` and commandLines(), and a call is on record even while its hook is still
        // running.
        calls.append(call);
        threads.append(QThread::currentThread());
        if (call.keepEventsRunning && during) {
            // The hook runs from a copy, so it stays alive even if it replaces or clears `during`
            // while it runs.
            const auto hook = during;
            hook();
        }
        const QString key = call.program + QLatin1Char(' ') + call.arguments.join(QLatin1Char(' '));
        ToolResult result;
        result.started = true;
        result.exitCode = 0;
        for (auto it = answers.begin(); it != answers.end(); ++it) {
            if (!key.startsWith(it->first))
                continue;
            QList<Answer>& queue = it->second;
            // With two answers queued, the first call takes the first and later calls keep getting
            // the second, because the last one is never removed. An empty queue yields a default
            // Answer through value(0).
            const Answer answer = queue.size() > 1 ? queue.takeFirst() : queue.value(0);
            result.output = answer.output;
            result.errorOutput = answer.errorOutput;
            result.exitCode = answer.exitCode;
            break;
        }
        return result;
    }

    // Answers for calls whose "program arguments" line starts with `prefix`, used in turn (the last one
    // again and again).
    void answer(const QString& prefix, QList<Answer> queue) { answers[prefix] = std::move(queue); }

    QStringList commandLines() const
    {
        QStringList lines;
        for (const ToolCall& call : calls)
            lines.append(call.program + QLatin1Char(' ') + call.arguments.join(QLatin1Char(' ')));
        return lines;
    }

    // Keyed by command prefix. Recording the same prefix again replaces its queue, while a longer
    // or shorter prefix makes a separate entry.
    std::map<QString, QList<Answer>> answers;
    QList<ToolCall> calls;
    QList<QThread*> threads;
    std::function<void()> during;
};

// The scan format of the macOS tool: a header, then each network's name right-aligned in 32 columns.
QByteArray airportScan(const QStringList& names)
{
    QByteArray text = "                            SSID BSSID             RSSI CHANNEL HT CC SECURITY (auth/unicast/group)\n";
    // rightJustified() pads but does not cut: an 18-character name gets 14 spaces in front, while
    // a name longer than 32 characters would push the later columns to the right.
    for (const QString& name : names)
        text += name.rightJustified(32).toUtf8() + " 0a:1b:2c:3d:4e:5f -52  6       Y  -- WPA2(PSK/AES/AES)\n";
    return text;
}

// Ethernet comes first, so the device has to be found by its Wi-Fi port and not by position. The
// space after "en1" is deliberate input: the tests expect the name without it.
const QByteArray hardwarePorts = "Hardware Port: Ethernet\nDevice: en0\nEthernet Address: 00:11\n\n"
                                 "Hardware Port: Wi-Fi\nDevice: en1 \nEthernet Address: 00:12\n";

// One line has exactly the type "wifi". The similar "wifi-p2p" entry must not be taken for the
// interface, which the tests expect to be wlp2s0.
const QByteArray nmcliDevices = "lo:loopback\nenp3s0:ethernet\nwlp2s0:wifi\np2p-dev-wlp2s0:wifi-p2p\n";

// The manager holds a plain pointer to `timers`, so it is declared last and therefore destroyed
// first. `tools` is shared with the backend, which lets a test read the recorded calls even after
// it has reset the manager.
struct MacRig
{
    std::shared_ptr<RecordedTools> tools = std::make_shared<RecordedTools>();
    ManualTimerSource timers;
    std::unique_ptr<ClariusWifiManager> manager;

    MacRig()
    {
        tools->answer(QStringLiteral("networksetup -listallhardwareports"), {{hardwarePorts, {}, 0}});
        manager = std::make_unique<ClariusWifiManager>(std::make_shared<MacWifiBackend>(tools), &timers);
    }
};

// Built like MacRig, with a password store in memory added. The store is created for the service
// name that the backend itself reports, and tests fill or inspect its `secrets` directly.
struct LinuxRig
{
    std::shared_ptr<RecordedTools> tools = std::make_shared<RecordedTools>();
    std::shared_ptr<MemoryCredentialStore> store =
        std::make_shared<MemoryCredentialStore>(NmcliWifiBackend::passwordService());
    ManualTimerSource timers;
    std::unique_ptr<ClariusWifiManager> manager;

    LinuxRig()
    {
        tools->answer(QStringLiteral("nmcli -t -f DEVICE,TYPE device status"), {{nmcliDevices, {}, 0}});
        manager = std::make_unique<ClariusWifiManager>(std::make_shared<NmcliWifiBackend>(tools, store), &timers);
    }
};

// One automatic scan to its published end.
bool finishScan(ClariusWifiManager& manager)
{
    QSignalSpy published(&manager, &ClariusWifiManager::wifiNetworksChanged);
    manager.autoScanNetworks();
    return published.count() > 0 || published.wait(5000);
}

} // namespace

class TestClariusWifiManager : public QObject
{
    Q_OBJECT

private slots:
    // Together the rows pin the rule: the name starts with "DIRECT-" and has "HD3" somewhere after
    // it, both case-sensitive. Nothing needs to stand between the two, so "DIRECT-HD3" counts,
    // while "HOME-HD3" fails on the prefix alone.
    void probeNetworkNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("probe");
        QTest::newRow("probe") << "DIRECT-ab-HD3-1234" << true;
        QTest::newRow("second generation") << "DIRECT-cd-HD2" << false;
        QTest::newRow("lower-case prefix") << "direct-ef-HD3" << false;
        QTest::newRow("lower-case hd3") << "DIRECT-xy-hd3" << false;
        QTest::newRow("not at the start") << "xDIRECT-HD3" << false;
        QTest::newRow("home network") << "HOME-HD3" << false;
        QTest::newRow("HD3 first") << "DIRECT-HD3" << true;
        QTest::newRow("empty") << "" << false;
    }
    void probeNetworkNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, probe);
        QCOMPARE(ClariusWifiManager::isProbeNetwork(name), probe);
    }

    void scanLinesCountTheirFirst32Characters()
    {
        // The prefix has 14 characters and 30 more follow, 44 in all, so the expected name keeps
        // the prefix and 18 of the x characters.
        const QString longName = QStringLiteral("DIRECT-zz-HD3-") + QString(30, QLatin1Char('x'));
        QByteArray output = airportScan({QStringLiteral("DIRECT-ab-HD3-1234"), QStringLiteral("DIRECT-cd-HD2"),
                                         QStringLiteral("direct-ef-HD3"), QStringLiteral("DIRECT-ab-HD3-1234")});
        // A name the 33rd column cuts, and what stands after the 32 columns is not part of any name.
        output += longName.toUtf8() + " 0a:1b:2c:3d:4e:5f -60 11 Y -- WPA2\n";
        // 19 spaces and the 13 characters of "DIRECT-ab-HD3" fill the 32 columns exactly. The
        // empty line at the end must not give an empty name.
        output += QByteArray(19, ' ') + "DIRECT-ab-HD3" + "DIRECT-HD3-beyond\n\n";
        // scanNames() only cuts names out of the text: the header is dropped, but names that are
        // no probe stay in the list, as do duplicates. Choosing the probe networks is a later
        // step, checked through the manager.
        const QStringList names = MacWifiBackend::scanNames(output);
        QCOMPARE(names, (QStringList{"DIRECT-ab-HD3-1234", "DIRECT-cd-HD2", "direct-ef-HD3", "DIRECT-ab-HD3-1234",
                                     longName.left(32), "DIRECT-ab-HD3"}));
    }

    void aScanPublishesTheProbeNetworksDuplicatesKept()
    {
        MacRig rig;
        rig.tools->answer(airportTool, {{airportScan({"DIRECT-ab-HD3-1234", "DIRECT-cd-HD2", "direct-ef-HD3",
                                                      "DIRECT-ab-HD3-1234"}),
                                         {}, 0}});
        QVERIFY(finishScan(*rig.manager));
        QCOMPARE(rig.manager->directWifiNetworks(), (QStringList{"DIRECT-ab-HD3-1234", "DIRECT-ab-HD3-1234"}));
        // The scan itself ran on this thread, with events running; the pool only waited.
        const qsizetype scan = rig.tools->commandLines().indexOf(airportTool + QStringLiteral(" -s"));
        QVERIFY(scan >= 0);
        QCOMPARE(rig.tools->threads.at(scan), QThread::currentThread());
        QVERIFY(rig.tools->calls.at(scan).keepEventsRunning);
    }

    void autoScanningRepeatsThreeSecondsAfterEachScan()
    {
        MacRig rig;
        // The first scan finds one network; the second and all later ones get the empty list.
        rig.tools->answer(airportTool, {{airportScan({"DIRECT-ab-HD3-1"}), {}, 0}, {airportScan({}), {}, 0}});
        QSignalSpy published(rig.manager.get(), &ClariusWifiManager::wifiNetworksChanged);
        QVERIFY(finishScan(*rig.manager));
        QCOMPARE(rig.timers.activeCount(), 1);
        // One millisecond short of the interval nothing may start, and the next single millisecond
        // must start the scan. The new result is awaited with QTRY_COMPARE because advancing the
        // timer does not by itself run the scan to its end.
        rig.timers.advance(ClariusWifiManager::scanIntervalMs - 1);
        QCOMPARE(published.count(), 1);
        rig.timers.advance(1);
        QTRY_COMPARE(published.count(), 2);
        // An empty list is published too.
        QCOMPARE(rig.manager->directWifiNetworks(), QStringList());
        rig.timers.advance(ClariusWifiManager::scanIntervalMs);
        QTRY_COMPARE(published.count(), 3);
        rig.manager->stopAutoScanningNetworks();
        QCOMPARE(rig.timers.activeCount(), 0);
        // Ten intervals pass on the manual clock, then real time passes with events running, so
        // that a scan started in spite of the stop would have a chance to publish and be counted.
        rig.timers.advance(10 * ClariusWifiManager::scanIntervalMs);
        QTest::qWait(50);
        QCOMPARE(published.count(), 3);
    }

    void twoScansWithTheSameResultSignalTwice()
    {
        MacRig rig;
        rig.tools->answer(airportTool, {{airportScan({"DIRECT-ab-HD3-1"}), {}, 0}});
        QSignalSpy published(rig.manager.get(), &ClariusWifiManager::wifiNetworksChanged);
        QVERIFY(finishScan(*rig.manager));
        // Stopping and asking again starts a new scan at once, without the manual clock moving.
        // Its list equals the first one, yet the signal must come again: it marks a finished scan,
        // not a changed list.
        rig.manager->stopAutoScanningNetworks();
        QVERIFY(finishScan(*rig.manager));
        QCOMPARE(published.count(), 2);
    }

    void aRequestDuringAScanDoesNotBringAutoScanningBack()
    {
        MacRig rig;
        rig.tools->answer(airportTool, {{airportScan({"DIRECT-ab-HD3-1"}), {}, 0}});
        int scans = 0;
        // Both calls arrive while the scan is still inside its tool run. The stop takes effect,
        // but the request after it neither starts a second scan nor switches automatic scanning on
        // again.
        rig.tools->during = [&]() {
            ++scans;
            rig.manager->stopAutoScanningNetworks();
            rig.manager->autoScanNetworks();
        };
        QVERIFY(finishScan(*rig.manager));
        QCOMPARE(scans, 1);
        QVERIFY(!rig.manager->isAutoScanning());
        QCOMPARE(rig.timers.activeCount(), 0);
        // The scan that ran still published its list.
        QCOMPARE(rig.manager->directWifiNetworks(), QStringList{QStringLiteral("DIRECT-ab-HD3-1")});
    }

    void theManagerMayGoDuringAScan()
    {
        MacRig rig;
        rig.tools->answer(airportTool, {{airportScan({"DIRECT-ab-HD3-1"}), {}, 0}});
        // The hook destroys the manager from inside the manager's own scan. RecordedTools::run()
        // goes on after the hook and still reads its answers, which works because the rig keeps
        // its own reference to the tools.
        rig.tools->during = [&]() { rig.manager.reset(); };
        rig.manager->autoScanNetworks();
        QTRY_VERIFY(!rig.manager);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    void theManagerMayGoBeforeItsScanRuns()
    {
        MacRig rig;
        rig.manager->autoScanNetworks();
        // autoScanNetworks() returns with the task marked as running but before the tool run,
        // which needs this thread's event loop. The manager is therefore destroyed while its scan
        // is still waiting.
        QVERIFY(rig.manager->isScanTaskRunning());
        rig.manager.reset();
        // The waiting task ends although this thread never ran the scan.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        // Runs whatever the destroyed manager may have left in the event queue; even then the scan
        // command must not appear.
        QCoreApplication::processEvents();
        QVERIFY(!rig.tools->commandLines().contains(airportTool + QStringLiteral(" -s")));
    }

    void savedPasswordStopsAutoScanning_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<bool>("found");
        QTest::newRow("saved") << QByteArray("s3cret-Pass\n") << QByteArray() << true;
        QTest::newRow("none") << QByteArray() << QByteArray() << false;
        // Output on the error channel outweighs a password on standard output, even though the
        // recorded exit code is 0 in all rows.
        QTest::newRow("tool error") << QByteArray("s3cret-Pass") << QByteArray("security: item not found\n") << false;
    }
    void savedPasswordStopsAutoScanning()
    {
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, errorOutput);
        QFETCH(bool, found);
        MacRig rig;
        rig.tools->answer(QStringLiteral("security find-generic-password -wga"), {{output, errorOutput, 0}});
        // Scanning has to be on before the lookup, or its stopping would show nothing. The scan
        // command has no recorded answer here, so this scan publishes an empty list.
        QVERIFY(finishScan(*rig.manager));
        QVERIFY(rig.manager->isAutoScanning());
        MessageCatcher log;
        // The lookup ends automatic scanning whether or not a password is found, and leaves no
        // timer behind that could start a scan during the join that usually follows.
        QCOMPARE(rig.manager->checkSavedPassword(QStringLiteral("DIRECT-ab-HD3-1")), found);
        QVERIFY(!rig.manager->isAutoScanning());
        QCOMPARE(rig.timers.activeCount(), 0);
        QCOMPARE(log.contains(QStringLiteral("Error output:")), !errorOutput.isEmpty());
        QCOMPARE(rig.tools->commandLines().last(),
                 QStringLiteral("security find-generic-password -wga DIRECT-ab-HD3-1"));
    }

    void macJoinUsesTheKeychainAndRefusesATypedPassword()
    {
        MacRig rig;
        rig.tools->answer(QStringLiteral("security find-generic-password"), {{"s3cret-Pass", {}, 0}});
        QVERIFY(rig.manager->checkSavedPassword(QStringLiteral("DIRECT-ab-HD3-1")));
        MessageCatcher log;
        // No answer is recorded for the join, so the tool stays silent with exit code 0, which
        // counts as success. The expected command names the interface from `hardwarePorts` and
        // carries no password.
        QVERIFY(rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1")));
        QCOMPARE(rig.tools->commandLines().last(), QStringLiteral("networksetup -setairportnetwork en1 DIRECT-ab-HD3-1"));
        QVERIFY(log.contains(QStringLiteral("Successfully connected to network: \"DIRECT-ab-HD3-1\"")));
        // networksetup would show a typed password to every user of the computer.
        const qsizetype before = rig.tools->calls.size();
        QVERIFY(!rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("typed-Pass1")));
        QCOMPARE(rig.tools->commandLines().mid(before).filter(QStringLiteral("-setairportnetwork")), QStringList());
        for (const QString& line : rig.tools->commandLines())
            QVERIFY(!line.contains(QLatin1String("s3cret-Pass")) && !line.contains(QLatin1String("typed-Pass1")));
        for (const QString& message : log.messages())
            QVERIFY(!message.contains(QLatin1String("s3cret-Pass")) && !message.contains(QLatin1String("typed-Pass1")));
    }

    void macJoinFailsWhenTheToolSpeaks()
    {
        MacRig rig;
        rig.tools->answer(QStringLiteral("networksetup -setairportnetwork"),
                          {{"Could not find network DIRECT-ab-HD3-1.\n", {}, 0}});
        MessageCatcher log;
        QVERIFY(!rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1")));
        QVERIFY(log.contains(QStringLiteral("Failed to connect to network: \"DIRECT-ab-HD3-1\"")));
        // Back to automatic scanning.
        QVERIFY(rig.manager->isAutoScanning());
        QTRY_VERIFY(!rig.manager->isScanTaskRunning());
    }

    void currentNetwork_data()
    {
        QTest::addColumn<QByteArray>("macOutput");
        QTest::addColumn<QByteArray>("nmcliOutput");
        QTest::addColumn<bool>("probe");
        // The home row has "HD3" in its name but not the prefix. In the last row nmcli lists a
        // probe in range whose ACTIVE field is "no", which must not count as connected.
        QTest::newRow("probe") << QByteArray("Current Wi-Fi Network: DIRECT-xy-HD3\n")
                               << QByteArray("no:HOME\nyes:DIRECT-xy-HD3\n") << true;
        QTest::newRow("home") << QByteArray("Current Wi-Fi Network: HOME-HD3\n") << QByteArray("yes:HOME-HD3\n")
                              << false;
        QTest::newRow("none") << QByteArray("You are not associated with an AirPort network.\n")
                              << QByteArray("no:DIRECT-xy-HD3\n") << false;
    }
    void currentNetwork()
    {
        QFETCH(QByteArray, macOutput);
        QFETCH(QByteArray, nmcliOutput);
        QFETCH(bool, probe);
        MacRig onMac;
        onMac.tools->answer(QStringLiteral("networksetup -getairportnetwork en1"), {{macOutput, {}, 0}});
        QCOMPARE(onMac.manager->isConnectedToProbe(), probe);
        LinuxRig onLinux;
        // With "--rescan no" nmcli reports from the list it already has. A different command would
        // miss this recorded answer and get empty output, so the first row checks the command line
        // as well.
        onLinux.tools->answer(QStringLiteral("nmcli -t -f ACTIVE,SSID device wifi list ifname wlp2s0 --rescan no"),
                            {{nmcliOutput, {}, 0}});
        QCOMPARE(onLinux.manager->isConnectedToProbe(), probe);
    }

    void interfaceNames()
    {
        MacRig onMac;
        QCOMPARE(onMac.manager->getWiFiInterfaceName(), QStringLiteral("en1"));
        LinuxRig onLinux;
        QCOMPARE(onLinux.manager->getWiFiInterfaceName(), QStringLiteral("wlp2s0"));
        // This key is a prefix of the one set by the rig and sorts before it, so it answers from
        // now on. The changed result also shows that the interface is looked up again on each
        // call.
        onLinux.tools->answer(QStringLiteral("nmcli -t -f DEVICE,TYPE"), {{"lo:loopback\n", {}, 0}});
        QCOMPARE(onLinux.manager->getWiFiInterfaceName(), QString());
        // Without an interface a join is not tried and scanning starts again.
        QVERIFY(!onLinux.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("typed-Pass1")));
        QVERIFY(onLinux.manager->isAutoScanning());
        QVERIFY(onLinux.tools->commandLines().filter(QStringLiteral("connection")).isEmpty());
        QTRY_VERIFY(!onLinux.manager->isScanTaskRunning());
    }

    void nmcliTerseFieldsAreUnescaped_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // Terse output separates fields with a colon and puts a backslash before a colon or
        // backslash inside a value. C++ doubles each backslash, so the second row really reads
        // DIRECT-a\:b-HD3. An empty last field is kept.
        QTest::newRow("plain") << "yes:DIRECT-ab-HD3" << QStringList{"yes", "DIRECT-ab-HD3"};
        QTest::newRow("colon") << "DIRECT-a\\:b-HD3" << QStringList{"DIRECT-a:b-HD3"};
        QTest::newRow("backslash") << "no:DIRECT-a\\\\b" << QStringList{"no", "DIRECT-a\\b"};
        QTest::newRow("empty name") << "no:" << QStringList{"no", ""};
    }
    void nmcliTerseFieldsAreUnescaped()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(NmcliWifiBackend::terseFields(line), fields);
    }

    void nmcliScanKeepsDuplicatesAndEscapedNames()
    {
        LinuxRig rig;
        // Of six lines three are published: the empty name, HOME and the lower-case one drop out,
        // and the escaped colon is restored before the names are compared.
        rig.tools->answer(QStringLiteral("nmcli -t -f SSID device wifi list ifname wlp2s0 --rescan yes"),
                          {{"DIRECT-ab-HD3-1\nHOME\n\nDIRECT-a\\:b-HD3\nDIRECT-ab-HD3-1\ndirect-x-HD3\n", {}, 0}});
        QVERIFY(finishScan(*rig.manager));
        QCOMPARE(rig.manager->directWifiNetworks(), (QStringList{"DIRECT-ab-HD3-1", "DIRECT-a:b-HD3", "DIRECT-ab-HD3-1"}));
    }

    void nmcliJoinTakesThePasswordOnStandardInput_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("input");
        // The expected input is one line, the property name, a colon and the password. Without any
        // password both the input and the passwd-file arguments are absent.
        QTest::newRow("saved password, argument empty") << true << "" << QByteArray("802-11-wireless-security.psk:s3cret-Pass\n");
        QTest::newRow("typed password") << false << "typed-Pass1" << QByteArray("802-11-wireless-security.psk:typed-Pass1\n");
        QTest::newRow("typed wins over saved") << true << "typed-Pass1" << QByteArray("802-11-wireless-security.psk:typed-Pass1\n");
        QTest::newRow("no password at all") << false << "" << QByteArray();
    }
    void nmcliJoinTakesThePasswordOnStandardInput()
    {
        QFETCH(bool, saved);
        QFETCH(QString, typed);
        QFETCH(QByteArray, input);
        LinuxRig rig;
        if (saved)
            rig.store->secrets[QStringLiteral("DIRECT-ab-HD3-1")] = QStringLiteral("s3cret-Pass");
        MessageCatcher log;
        QCOMPARE(rig.manager->checkSavedPassword(QStringLiteral("DIRECT-ab-HD3-1")), saved);
        QVERIFY(rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1"), typed));
        // The join has to be the last tool call: after a success no scan or lookup follows it.
        const ToolCall join = rig.tools->calls.last();
        QCOMPARE(join.program, QStringLiteral("nmcli"));
        QStringList expected{"--wait", "30", "connection", "up", "id", "DIRECT-ab-HD3-1", "ifname", "wlp2s0"};
        if (!input.isEmpty())
            expected << "passwd-file" << "/dev/stdin";
        QCOMPARE(join.arguments, expected);
        QCOMPARE(join.input, input);
        for (const QString& line : rig.tools->commandLines())
            QVERIFY(!line.contains(QLatin1String("s3cret-Pass")) && !line.contains(QLatin1String("typed-Pass1")));
        for (const QString& message : log.messages())
            QVERIFY(!message.contains(QLatin1String("s3cret-Pass")) && !message.contains(QLatin1String("typed-Pass1")));
        QVERIFY(log.contains(QStringLiteral("Successfully connected to network: \"DIRECT-ab-HD3-1\"")));
        // A typed password that worked is kept for the next time.
        if (!typed.isEmpty())
            QCOMPARE(rig.store->secrets[QStringLiteral("DIRECT-ab-HD3-1")], typed);
    }

    void nmcliMakesAProfileThatKeepsNoPasswordForANewNetwork()
    {
        LinuxRig rig;
        // The first attempt fails because the profile is unknown, the second succeeds. "nmcli
        // connection add" does not match this prefix and gets the silent success of an unrecorded
        // call.
        rig.tools->answer(QStringLiteral("nmcli --wait 30 connection up"),
                          {{{}, "Error: unknown connection 'DIRECT-ab-HD3-1'.\n", 10}, {"Connection successfully activated\n", {}, 0}});
        QVERIFY(rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("typed-Pass1")));
        const QStringList lines = rig.tools->commandLines().filter(QStringLiteral("connection"));
        QCOMPARE(lines.size(), 3);
        // The three calls are up, add, up. In NetworkManager the flag value 2 means that the
        // secret is not saved, so the profile holds no password and it has to be passed again on
        // standard input, as the last call does.
        QCOMPARE(lines.at(1), QStringLiteral("nmcli connection add type wifi ifname wlp2s0 con-name DIRECT-ab-HD3-1 ssid "
                                             "DIRECT-ab-HD3-1 wifi-sec.key-mgmt wpa-psk wifi-sec.psk-flags 2"));
        QCOMPARE(rig.tools->calls.last().input, QByteArray("802-11-wireless-security.psk:typed-Pass1\n"));
        QCOMPARE(rig.store->secrets[QStringLiteral("DIRECT-ab-HD3-1")], QStringLiteral("typed-Pass1"));
    }

    void nmcliFailedJoinKeepsNothingAndScansAgain()
    {
        LinuxRig rig;
        rig.tools->answer(QStringLiteral("nmcli --wait 30 connection up"),
                          {{{}, "Error: Connection activation failed: Secrets were required.\n", 4}});
        MessageCatcher log;
        QVERIFY(!rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("wrong-Pass1")));
        // A typed password reaches the store only after a join that worked, so a wrong one leaves
        // it empty.
        QVERIFY(rig.store->secrets.empty());
        QVERIFY(log.contains(QStringLiteral("Failed to connect to network: \"DIRECT-ab-HD3-1\"")));
        QVERIFY(rig.manager->isAutoScanning());
        // The scan that follows the failed join is allowed to finish first, so that its calls lie
        // before the mark taken next.
        QTRY_VERIFY(!rig.manager->isScanTaskRunning());
        // A password with a line break cannot go into nmcli's secrets file: refused without a run.
        const qsizetype before = rig.tools->calls.size();
        // The secrets file has one entry per line, so this password would be split after "a".
        QVERIFY(!rig.manager->connectToNetwork(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("a\nb")));
        QVERIFY(rig.tools->commandLines().mid(before).filter(QStringLiteral("connection up")).isEmpty());
        QTRY_VERIFY(!rig.manager->isScanTaskRunning());
    }

    void brokenSecretServiceIsAnErrorOutput()
    {
        LinuxRig rig;
        // The failure comes from the store and not from a tool, but it is logged in the same
        // "Error output:" form and the password counts as not found.
        rig.store->failing = true;
        MessageCatcher log;
        QVERIFY(!rig.manager->checkSavedPassword(QStringLiteral("DIRECT-ab-HD3-1")));
        QVERIFY(log.contains(QStringLiteral("Error output: \"No secret service\"")));
    }
};

OVT_TEST_MAIN(TestClariusWifiManager)
#include "tst_clariuswifimanager.moc"
