#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/user.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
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

} // namespace

// The real program on an X server, drawn with OpenGL: its login screen is saved as a picture in the
// build folder ("login-screen.png"), then it quits through its own quit confirmation.
class TestLoginScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An archive with an account, so that the plain login screen shows; the program started below
        // shares this test's data folder.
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
        QFile::remove(QStringLiteral(OVT_LOGIN_SCREENSHOT));
    }

    void savesTheLoginScreenAndQuitsThroughTheConfirmation()
    {
        QProcess program;
        program.start(QStringLiteral(OVT_LAUNCHER_PATH), {QStringLiteral("--screenshot"), QStringLiteral(OVT_LOGIN_SCREENSHOT)});
        QVERIFY(program.waitForFinished(runTimeout));
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QByteArray missing;
        QVERIFY2(inOrder(errors, {"launcher: event loop running", "launcher: login screen saved to ",
                                  "launcher: asked the window to close",
                                  "launcher: pressing Yes on the quit confirmation", "OVTCommon::uninit()",
                                  "Closing log file", "uninitAllModules DONE"},
                         &missing),
                 missing.constData());
        QVERIFY(!errors.contains("not reached"));

        const QImage picture(QStringLiteral(OVT_LOGIN_SCREENSHOT));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(1366, 768));
        // The menu bar takes the top 20 px; below it the background, the band across the middle and
        // the log-in panel in the centre.
        QVERIFY2(near(picture.pixel(60, 50), "#f8f8f8"), "background");
        QVERIFY2(near(picture.pixel(60, 20 + 374), "#bbbbbb"), "band");
        QVERIFY2(near(picture.pixel(683 - 160, 20 + 374), "#222222"), "panel");
    }
};

OVT_TEST_MAIN(TestLoginScreen)
#include "tst_loginscreen.moc"
