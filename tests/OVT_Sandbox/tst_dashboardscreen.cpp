#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/user.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTest>

using namespace ovt::test;

namespace {

constexpr int runTimeout = 120000;

bool near(QRgb pixel, const char* expected)
{
    const QColor want = QColor::fromString(QLatin1String(expected));
    return qAbs(qRed(pixel) - want.red()) <= 8 && qAbs(qGreen(pixel) - want.green()) <= 8
           && qAbs(qBlue(pixel) - want.blue()) <= 8;
}

// Pixels of the square that are neither the band's grey nor white: the tile's picture.
int drawnPixels(const QImage& picture, const QRect& square)
{
    int drawn = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (!near(pixel, "#bbbbbb") && !near(pixel, "#ffffff"))
                ++drawn;
        }
    }
    return drawn;
}

} // namespace

// The real program on an X server with both analysis plug-ins: an operator logs in through the login
// screen, and the dashboard with a tile per plug-in is saved as a picture in the build folder
// ("dashboard-screen.png"); then it quits through its own quit confirmation.
class TestDashboardScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        QSqlQuery query(*storage::db());
        query.prepare(QStringLiteral("INSERT INTO operators (id_ovt, username, password, first_name, last_name, "
                                     "permissions, active, creation_date, modification_date) VALUES ('O1', 'alice', "
                                     ":password, 'Alice', 'Smith', 15, 1, :now, :now)"));
        query.bindValue(QStringLiteral(":password"), hashPassword(QStringLiteral("Secret1!")));
        query.bindValue(QStringLiteral(":now"), QDateTime::currentDateTimeUtc());
        QVERIFY(query.exec());
        query.finish();
        closeArchive();
        QFile::remove(QStringLiteral(OVT_DASHBOARD_SCREENSHOT));
    }

    void logsInAndSavesTheDashboardWithBothPlugins()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OVT_LAUNCHER_PASSWORD"), QStringLiteral("Secret1!"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(OVT_LAUNCHER_PATH), {QStringLiteral("--dashboard"), QStringLiteral(OVT_DASHBOARD_SCREENSHOT)});
        QVERIFY(program.waitForFinished(runTimeout));
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!errors.contains("not reached"), errors.right(3000).constData());
        QVERIFY2(errors.contains("loaded plugin:libOVT_Carotid_Vantor.so"), errors.right(3000).constData());
        QVERIFY(errors.contains("loaded plugin:libOVT_FMD_Vantor.so"));
        QVERIFY(errors.contains("launcher: logging in"));
        QVERIFY2(errors.contains("launcher: dashboard saved to " OVT_DASHBOARD_SCREENSHOT " with the tiles Carotid Vantor, FMD Vantor"),
                 errors.right(3000).constData());
        QVERIFY(errors.contains("launcher: pressing Yes on the quit confirmation"));

        const QImage picture(QStringLiteral(OVT_DASHBOARD_SCREENSHOT));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(1366, 768));
        // Below the 20 px menu bar the content is 748 px high: the central section (550 x 748 / 686)
        // is centred, the band at its top, the two 125 px tiles 40 px apart in its middle.
        const double ratio = 748.0 / 686.0;
        const int sectionTop = 20 + int((748 - 550 * ratio) / 2);
        QVERIFY2(near(picture.pixel(20, 40), "#ffffff"), "background");
        QVERIFY2(near(picture.pixel(20, sectionTop + 200), "#bbbbbb"), "band");
        const int tilesTop = 20 + 748 / 2 - 125 / 2;
        const QRect carotid(683 - 20 - 125, tilesTop, 125, 125);
        const QRect fmd(683 + 20, tilesTop, 125, 125);
        QVERIFY2(drawnPixels(picture, carotid.adjusted(10, 10, -10, -10)) > 1000, "the carotid tile");
        QVERIFY2(drawnPixels(picture, fmd.adjusted(10, 10, -10, -10)) > 1000, "the FMD tile");
        QVERIFY2(drawnPixels(picture, QRect(683 - 15, tilesTop + 20, 30, 80)) == 0, "the gap between the tiles");
    }
};

OVT_TEST_MAIN(TestDashboardScreen)
#include "tst_dashboardscreen.moc"
