#include "framecountingplugin.h"
#include "ovt_testsupport.h"
#include "viewfixtures.h"

#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

namespace ovt::test {

// The test views' fixtures (videos, lavfi grabbers, the settings service), an archive of the tests' own
// for the last crop, and a plug-in that counts the frames it gets.
class VideoQmlSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_views.applicationAvailable();
        if (!openFreshArchive())
            qFatal("The test archive could not be made");
        qmlRegisterType<FrameCountingPlugin>("OVTVideoTest", 1, 0, "FrameCountingPlugin");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { m_views.qmlEngineAvailable(engine); }
    void cleanupTestCase() { m_views.cleanupTestCase(); }

private:
    SandboxViewSetup m_views;
};

} // namespace ovt::test

// The players' QML on the real video item and recorder, with the user's folders in a temporary folder
// of their own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::VideoQmlSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "videoqmlmain.moc"
