#include "ovt_testmain.h"
#include "screentestsupport.h"

#include "settings/settingsmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using namespace ovt::test;

namespace {

// Pixels of the square that are neither the band's grey nor white: the tile's picture.
int drawnPixels(const QImage& picture, const QRect& square)
{
    int drawn = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (!nearColour(pixel, "#bbbbbb") && !nearColour(pixel, "#ffffff"))
                ++drawn;
        }
    }
    return drawn;
}

} // namespace

// The real program on an X server with both analysis plug-ins: an operator logs in through the login
// screen, and the dashboard with a tile per plug-in is saved as a picture in the build folder
// ("dashboard-screen.png"); then it quits through its own quit confirmation. The program runs from a
// folder of the test's own whose plug-in folder holds the two shipped plug-ins only (the build's
// also holds the plug-in manager's test plug-in).
class TestDashboardScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        const QFileInfo launcher(QStringLiteral(OVT_LAUNCHER_PATH));
        const QDir built = launcher.absoluteDir();
        QDir bin(m_program.path());
        QVERIFY(bin.mkpath(QStringLiteral("bin/plugins")) && bin.cd(QStringLiteral("bin")));
        // A copy, since the program finds its folder from its own file, links resolved.
        QVERIFY(QFile::copy(launcher.absoluteFilePath(), bin.filePath(launcher.fileName())));
        QVERIFY(QFile::link(built.filePath(QStringLiteral("libOVT_Common.so")), bin.filePath(QStringLiteral("libOVT_Common.so"))));
        for (const char* plugin : {"libOVT_Carotid_Vantor.so", "libOVT_FMD_Vantor.so"}) {
            const QString file = QStringLiteral("plugins/") + QLatin1String(plugin);
            QVERIFY(QFile::link(built.filePath(file), bin.filePath(file)));
        }
        m_launcher = bin.filePath(launcher.fileName());

        QVERIFY(storeArchiveWithAccount());
        QFile::remove(QStringLiteral(OVT_DASHBOARD_SCREENSHOT));
    }

    void logsInAndSavesTheDashboardWithBothPlugins()
    {
        QFile::remove(SettingsManager::configFilePath());
        const QByteArray errors = run(QStringLiteral(OVT_DASHBOARD_SCREENSHOT), {});
        QVERIFY(!errors.isEmpty());
        QVERIFY(errors.contains("loaded plugin:libOVT_Carotid_Vantor.so"));
        QVERIFY(errors.contains("loaded plugin:libOVT_FMD_Vantor.so"));
        QVERIFY(errors.contains("launcher: logging in"));
        QVERIFY2(errors.contains("launcher: dashboard saved to " OVT_DASHBOARD_SCREENSHOT
                                 " with the tiles Carotid Vantor, FMD Vantor"),
                 errors.right(3000).constData());
        QVERIFY(errors.contains("launcher: pressing Yes on the quit confirmation"));

        const QImage picture(QStringLiteral(OVT_DASHBOARD_SCREENSHOT));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(1366, 768));
        // Below the 20 px menu bar the content is 748 px high: the central section (550 x 748 / 686)
        // is centred, the band at its top, the two 125 px tiles 40 px apart in its middle.
        const double ratio = 748.0 / 686.0;
        const int sectionTop = 20 + int((748 - 550 * ratio) / 2);
        QVERIFY2(nearColour(picture.pixel(20, 40), "#ffffff"), "background");
        QVERIFY2(nearColour(picture.pixel(20, sectionTop + 200), "#bbbbbb"), "band");
        const int tilesTop = 20 + 748 / 2 - 125 / 2;
        const QRect carotid(683 - 20 - 125, tilesTop, 125, 125);
        const QRect fmd(683 + 20, tilesTop, 125, 125);
        QVERIFY2(drawnPixels(picture, carotid.adjusted(10, 10, -10, -10)) > 1000, "the carotid tile");
        QVERIFY2(drawnPixels(picture, fmd.adjusted(10, 10, -10, -10)) > 1000, "the FMD tile");
        QVERIFY2(drawnPixels(picture, QRect(683 - 15, tilesTop + 20, 30, 80)) == 0, "the gap between the tiles");
    }

    // With the flags that show them, every test button opens its view in the real program.
    void opensEveryTestView()
    {
        QFile config(SettingsManager::configFilePath());
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(R"({"ENABLE_TEST_PLAYERS": true, "ENABLE_PROBES": true})");
        config.close();
        const QString picture = QDir::temp().filePath(QStringLiteral("dashboard-with-test-buttons.png"));
        const QByteArray errors = run(picture, {QStringLiteral("--test-views")});
        QFile::remove(picture);
        QFile::remove(SettingsManager::configFilePath());
        QVERIFY(!errors.isEmpty());
        for (const char* file : {"TestPlayerMdk.qml", "TestEncoder.qml", "TestVideoUtilities.qml", "TestProbe.qml"}) {
            const QByteArray shown = QByteArray("launcher: test view ") + file + " shown";
            QVERIFY2(errors.contains(shown), (shown + "\n" + errors.right(3000)).constData());
        }
        QVERIFY(!errors.contains("not loaded"));
    }

private:
    // Runs the program to its end: its standard error, empty (with a warning) when it did not end well.
    QByteArray run(const QString& picture, const QStringList& more)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OVT_LAUNCHER_PASSWORD"), QStringLiteral("Secret1!"));
        program.setProcessEnvironment(environment);
        program.start(m_launcher, QStringList{QStringLiteral("--dashboard"), picture} + more);
        if (!program.waitForFinished(programRunTimeout)) {
            program.kill();
            program.waitForFinished();
            qWarning("the program did not end");
            return {};
        }
        const QByteArray errors = program.readAllStandardError();
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0 || errors.contains("not reached")) {
            qWarning("%s", errors.right(3000).constData());
            return {};
        }
        return errors;
    }

    QTemporaryDir m_program;
    QString m_launcher;
};

OVT_TEST_MAIN(TestDashboardScreen)
#include "tst_dashboardscreen.moc"
