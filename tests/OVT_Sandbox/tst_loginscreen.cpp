#include "ovt_testmain.h"
#include "roadrun.h"

#include <QFile>
#include <QImage>
#include <QTest>

using namespace ovt::test;

// The real program on an X server, drawn with OpenGL, along the road "login.road": its login screen
// is saved, checked by pixel and copied to the build folder ("login-screen.png"), then it quits through
// its own quit confirmation.
class TestLoginScreen : public QObject
{
    Q_OBJECT

private slots:
    void showsTheLoginScreenAndQuitsThroughTheConfirmation()
    {
        QFile::remove(QStringLiteral(OVT_LOGIN_SCREENSHOT));
        RoadRun road(QStringLiteral("login.road"));
        {
            // An account, so that the plain login screen shows.
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QByteArray missing;
        QVERIFY2(inOrder(road.output(), {"launcher: event loop running", "launcher: road login starts",
                                         "launcher: picture saved to ", "(quit)",
                                         "launcher: asked the window to close",
                                         "launcher: pressing Yes on the quit confirmation", "OVTCommon::uninit()",
                                         "Closing log file", "uninitAllModules DONE"},
                         &missing),
                 missing.constData());

        const QImage picture = road.picture(QStringLiteral("login-screen.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QStringLiteral(OVT_LOGIN_SCREENSHOT)));
    }
};

OVT_TEST_MAIN(TestLoginScreen)
#include "tst_loginscreen.moc"
