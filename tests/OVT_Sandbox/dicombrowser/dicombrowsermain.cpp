/*
 * Runs a folder of QML tests under Qt Quick Test, which calls the slots of the setup object by
 * name: first once the application exists, then for the engine of each test file, and last when
 * the tests are done. The services are made once in the first slot, lent to the engines as context
 * properties and deleted in the last, so state that one test file leaves in them carries over to
 * the next unless it is reset.
 */
#include "archiveqmlsetup.h"
#include "dialogs/dialogtypes.h"
#include "dicombrowserfixture.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "ovt_memorycredentialstore.h"
#include "ovt_testsupport.h"
#include "player/playertypes.h"
#include "viewfixtures.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

// The archive harness with the study creation wizard's services: the real `dicomManager` (its password
// kept in memory) before the servers of `browserTest`, the probe types and the test views'
// `GrabberManager`.
class DicomBrowserSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_archive.applicationAvailable();
        dialogtypes::registerTypes();
        playertypes::registerTypes(nullptr);
        ovt::test::registerSourceTypes();
        m_grabbers = new ovt::test::TestGrabberManager;
        m_secrets = std::make_shared<ovt::test::MemoryCredentialStore>(DicomServerConfig::passwordService());
        m_manager = new DicomManager(nullptr, m_secrets);
        m_fixture = new ovt::test::DicomBrowserFixture(m_manager);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_archive.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("GrabberManager"), m_grabbers);
        engine->rootContext()->setContextProperty(QStringLiteral("dicomManager"), m_manager);
        engine->rootContext()->setContextProperty(QStringLiteral("browserTest"), m_fixture);
    }

    void cleanupTestCase()
    {
        // The fixture was given a plain pointer to the manager, so it goes before the manager
        // does.
        delete m_fixture;
        m_fixture = nullptr;
        delete m_manager;
        m_manager = nullptr;
        m_archive.cleanupTestCase();
        delete m_grabbers;
        m_grabbers = nullptr;
    }

private:
    ovt::test::ArchiveQmlSetup m_archive;
    ovt::test::TestGrabberManager* m_grabbers = nullptr;
    std::shared_ptr<ovt::test::MemoryCredentialStore> m_secrets;
    DicomManager* m_manager = nullptr;
    ovt::test::DicomBrowserFixture* m_fixture = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    // Comes before the setup and the application exist, so that both find the user's folders
    // already redirected.
    ovt::test::isolateUserFolders();
    DicomBrowserSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "dicombrowsermain.moc"
