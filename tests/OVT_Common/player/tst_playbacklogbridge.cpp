/*
 * Checks the bridge that carries playback log messages into Qt's message log. Tests switch it on
 * with storage::initMDKLog, send a text through logMessage or a real player, and compare what a
 * MessageCatcher has collected. Whether the bridge is on is state shared by the whole process, so
 * it is stopped again after every test.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "player/playback/playbacklog.h"
#include "player/playback/player.h"

#include <QTemporaryDir>

using namespace ovt::playback;
using ovt::test::MessageCatcher;

class TestPlaybackLogBridge : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also when a check failed, so
    // no row inherits a running bridge.
    void cleanup() { storage::stopMDKLog(); }

    void eachLevelHasItsPrefix_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("off") << 0 << "MDK_OFF-> hello";
        QTest::newRow("error") << 1 << "MDK_ERROR-> hello";
        QTest::newRow("warning") << 2 << "MDK_WARNING-> hello";
        QTest::newRow("info") << 3 << "MDK_INFO-> hello";
        QTest::newRow("debug") << 4 << "MDK_DEBUG-> hello";
        QTest::newRow("all") << 5 << "MDK_ALL-> hello";
        QTest::newRow("above the levels") << 7 << "MDK_\?\?\?-> hello";
        QTest::newRow("below the levels") << -1 << "MDK_\?\?\?-> hello";
    }

    void eachLevelHasItsPrefix()
    {
        QFETCH(int, level);
        QFETCH(QString, line);
        QVERIFY(storage::initMDKLog());
        MessageCatcher catcher;
        logMessage(static_cast<LogLevel>(level), "hello");
        QCOMPARE(catcher.messages(), QStringList{line});
    }

    void aMissingTextIsLoggedEmpty()
    {
        QVERIFY(storage::initMDKLog());
        MessageCatcher catcher;
        // A null text must still give one line: the prefix with its trailing space.
        logMessage(LogLevel::Info, nullptr);
        QCOMPARE(catcher.messages(), QStringList{QStringLiteral("MDK_INFO-> ")});
    }

    void textIsPlainUtf8()
    {
        QVERIFY(storage::initMDKLog());
        MessageCatcher catcher;
        logMessage(LogLevel::Warning, "cannot open \"/tmp/Ärzte.mp4\"");
        QCOMPARE(catcher.messages(), QStringList{QStringLiteral("MDK_WARNING-> cannot open \"/tmp/Ärzte.mp4\"")});
    }

    void stoppedBridgeLogsNothing()
    {
        QVERIFY(storage::initMDKLog());
        storage::stopMDKLog();
        MessageCatcher catcher;
        logMessage(LogLevel::Error, "not for the log file");
        QVERIFY(catcher.messages().isEmpty());
    }

    // The player's own failures reach the log through the bridge, from the player's thread.
    void playerMessagesArriveFromItsThread()
    {
        QVERIFY(storage::initMDKLog());
        MessageCatcher catcher;
        QTemporaryDir dir;
        const QByteArray missing = dir.filePath(QStringLiteral("missing.mp4")).toUtf8();
        {
            Player player;
            player.setMedia(missing.constData());
            player.set(State::Playing);
            QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus() == Invalid, 20000);
        }
        // Other messages may arrive as well, so one matching line among them is enough; it must
        // hold both the error prefix and the missing file's path.
        bool found = false;
        for (const QString& message : catcher.messages())
            found = found || (message.startsWith(QLatin1String("MDK_ERROR-> cannot open")) && message.contains(QString::fromUtf8(missing)));
        QVERIFY2(found, qPrintable(catcher.messages().join(QLatin1Char('\n'))));
    }
};

OVT_TEST_MAIN(TestPlaybackLogBridge)
#include "tst_playbacklogbridge.moc"
