#include "ovt_testmain.h"
#include "roadrun.h"
#include "screentestsupport.h"

#include "archive/ovt_storage.h"
#include "settings/settingsmanager.h"

#include <QFile>
#include <QImage>
#include <QSqlQuery>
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

// A run of the road by the account alice, the only one of the archive.
void prepareAlice(RoadRun& road)
{
    ArchiveBuilder archive;
    QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
    road.setEnvironment(QStringLiteral("OVT_ROAD_USER"), QStringLiteral("alice"));
    road.setEnvironment(QStringLiteral("OVT_ROAD_PASSWORD"), QStringLiteral("Secret1!"));
}

} // namespace

// The real program on an X server with both analysis plug-ins, along the roads of the dashboard: an
// operator logs in through the login screen and the dashboard with a tile per plug-in is saved (and
// copied to the build folder as "dashboard-screen.png"); with the test flags, each test view opens and
// closes. Each road ends with the quit through the program's own confirmation.
class TestDashboardScreen : public QObject
{
    Q_OBJECT

private slots:
    void logsInAndSavesTheDashboardWithBothPlugins()
    {
        QFile::remove(QStringLiteral(OVT_DASHBOARD_SCREENSHOT));
        RoadRun road(QStringLiteral("dashboard.road"));
        prepareAlice(road);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QByteArray& output = road.output();
        QVERIFY(output.contains("loaded plugin:libOVT_Carotid_Vantor.so"));
        QVERIFY(output.contains("loaded plugin:libOVT_FMD_Vantor.so"));
        QByteArray missing;
        QVERIFY2(inOrder(output, {"launcher: logging in", "launcher: picture saved to ",
                                  "launcher: pressing Yes on the quit confirmation"},
                         &missing),
                 missing.constData());

        const QImage picture = road.picture(QStringLiteral("dashboard-screen.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QStringLiteral(OVT_DASHBOARD_SCREENSHOT)));
        // The two 125 px tiles 40 px apart in the middle of the 748 px below the menu bar.
        const int tilesTop = 20 + 748 / 2 - 125 / 2;
        const QRect carotid(683 - 20 - 125, tilesTop, 125, 125);
        const QRect fmd(683 + 20, tilesTop, 125, 125);
        QVERIFY2(drawnPixels(picture, carotid.adjusted(10, 10, -10, -10)) > 1000, "the carotid tile");
        QVERIFY2(drawnPixels(picture, fmd.adjusted(10, 10, -10, -10)) > 1000, "the FMD tile");
        QVERIFY2(drawnPixels(picture, QRect(683 - 15, tilesTop + 20, 30, 80)) == 0, "the gap between the tiles");

        // The archive the program left: its login recorded.
        QVERIFY(road.openLeftArchive());
        QSqlQuery lastLog(*storage::db());
        QVERIFY(lastLog.exec(QStringLiteral("SELECT username FROM lastlog")));
        QVERIFY(lastLog.next());
        QCOMPARE(lastLog.value(0).toString(), QStringLiteral("alice"));
        QVERIFY(!lastLog.next());
        lastLog.finish();
        closeArchive();
    }

    // With the flags that show them, every test button opens its view in the real program.
    void opensAndClosesEveryTestView()
    {
        RoadRun road(QStringLiteral("testviews.road"));
        prepareAlice(road);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"ENABLE_TEST_PLAYERS": true, "ENABLE_PROBES": true})"));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QByteArray missing;
        QVERIFY2(inOrder(road.output(), {"(press grabberButton)", "(press testPlayer/closeButton)",
                                         "(press testEncoder/closeButton)", "(press testVideoUtilities/closeButton)",
                                         "(press probesButton)", "(key Escape)",
                                         "launcher: pressing Yes on the quit confirmation"},
                         &missing),
                 missing.constData());
    }
};

OVT_TEST_MAIN(TestDashboardScreen)
#include "tst_dashboardscreen.moc"
