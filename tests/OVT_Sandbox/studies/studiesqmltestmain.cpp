#include "archiveqmlsetup.h"
#include "dicomserver/dicomservertypes.h"
#include "ovt_testsupport.h"
#include "studiestestfixture.h"
#include "viewfixtures.h"

#include <QDesktopServices>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

namespace {

// The archive harness with both shipped plug-ins, and
// `studiesTest`, which catches what the views hand to the desktop; the study creation wizard's services:
// `dicomManager`, the probe types and the test views' `GrabberManager`, whose devices the test announces.
class StudiesQmlSetup : public QObject
{
    Q_OBJECT

public:
    StudiesQmlSetup()
        : m_archive({[]() -> OVTPluginInterface* { return new ovt::test::StandInReviewCarotid; },
                     []() -> OVTPluginInterface* { return new ovt::test::StandInReviewFmd; }})
    {
    }

public slots:
    void applicationAvailable()
    {
        m_archive.applicationAvailable();
        ovt::test::registerSourceTypes();
        m_grabbers = new ovt::test::TestGrabberManager;
        m_fixture = new ovt::test::StudiesTestFixture;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), m_fixture, "openUrl");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_archive.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("studiesTest"), m_fixture);
        engine->rootContext()->setContextProperty(QStringLiteral("GrabberManager"), m_grabbers);
        dicomservertypes::publishManager(engine->rootContext());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_archive.cleanupTestCase();
        delete m_fixture;
        m_fixture = nullptr;
        delete m_grabbers;
        m_grabbers = nullptr;
    }

private:
    ovt::test::ArchiveQmlSetup m_archive;
    ovt::test::StudiesTestFixture* m_fixture = nullptr;
    ovt::test::TestGrabberManager* m_grabbers = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    // The threaded render loop drives animations itself; the tests' clock needs the basic loop's.
    qputenv("QSG_RENDER_LOOP", "basic");
    StudiesQmlSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "studiesqmltestmain.moc"
