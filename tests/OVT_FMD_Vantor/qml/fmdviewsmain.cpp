#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"
#include "viewfixtures.h"

#include "media/mediatypes.h"
#include "player/playertypes.h"
#include "plugin/ovtfmdvantor.h"
#include "probe/probetypes.h"

#include <QByteArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

namespace ovt::test {

// The harness over an archive of the tests' own with the FMD plug-in published as "FMD", the
// library's media, probe and player types, and the test views' grabbers and files.
class FmdViewsSetup : public QObject
{
    Q_OBJECT

public:
    FmdViewsSetup() : m_archive({[]() -> OVTPluginInterface* { return new OVTFMDVantor; }}) {}

public slots:
    void applicationAvailable()
    {
        m_archive.applicationAvailable();
        mediatypes::registerTypes(nullptr);
        probetypes::registerTypes();
        playertypes::registerTypes(nullptr);
        m_grabbers = new TestGrabberManager;
        m_fixtures = new ViewFixtures;
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_archive.qmlEngineAvailable(engine);
        m_grabbers->reset();
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("GrabberManager"), m_grabbers);
        context->setContextProperty(QStringLiteral("viewFixtures"), m_fixtures);
    }
    void cleanupTestCase()
    {
        delete m_fixtures;
        delete m_grabbers;
        m_fixtures = nullptr;
        m_grabbers = nullptr;
        m_archive.cleanupTestCase();
    }

private:
    ArchiveQmlSetup m_archive;
    TestGrabberManager* m_grabbers = nullptr;
    ViewFixtures* m_fixtures = nullptr;
};

} // namespace ovt::test

int main(int argc, char** argv)
{
    // The threaded render loop drives animations itself; the tests' clock needs the basic loop's.
    qputenv("QSG_RENDER_LOOP", "basic");
    ovt::test::isolateUserFolders();
    ovt::test::FmdViewsSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "fmdviewsmain.moc"
