#include "ovt_testmain.h"
#include "screentestsupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

using namespace ovt::test;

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
        QVERIFY(storeArchiveWithAccount());
        QFile::remove(QStringLiteral(OVT_LOGIN_SCREENSHOT));
    }

    void savesTheLoginScreenAndQuitsThroughTheConfirmation()
    {
        QProcess program;
        program.start(QStringLiteral(OVT_LAUNCHER_PATH), {QStringLiteral("--screenshot"), QStringLiteral(OVT_LOGIN_SCREENSHOT)});
        QVERIFY(program.waitForFinished(programRunTimeout));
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
        QVERIFY2(nearColour(picture.pixel(60, 50), "#f8f8f8"), "background");
        QVERIFY2(nearColour(picture.pixel(60, 20 + 374), "#bbbbbb"), "band");
        QVERIFY2(nearColour(picture.pixel(683 - 160, 20 + 374), "#222222"), "panel");
        // Its shadow: black at 0x30 over the band in the 10 px right of and below the panel (x 513 to
        // 852, y 20 + 241.5 to 20 + 506.5), none at its left.
        QVERIFY2(nearColour(picture.pixel(852 + 4, 20 + 374), "#989898"), "shadow at the right");
        QVERIFY2(nearColour(picture.pixel(683, 20 + 506 + 5), "#989898"), "shadow below");
        QVERIFY2(nearColour(picture.pixel(852 + 24, 20 + 374), "#bbbbbb"), "band past the shadow");
        QVERIFY2(nearColour(picture.pixel(513 - 4, 20 + 374), "#bbbbbb"), "no shadow at the left");
    }
};

OVT_TEST_MAIN(TestLoginScreen)
#include "tst_loginscreen.moc"
