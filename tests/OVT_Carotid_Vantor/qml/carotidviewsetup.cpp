/*
 * Prepares the QML engine for the carotid view tests and takes everything down afterwards. The
 * setup object exists before the application does, so the helper objects are made in
 * applicationAvailable(), published to an engine in qmlEngineAvailable() and deleted in
 * cleanupTestCase().
 */
#include "carotidviewsetup.h"

#include "carotiddocumentfixture.h"
#include "framefeeder.h"
#include "viewfixtures.h"

#include "media/presetmanager.h"
#include "plugin/ovtcarotidvantor.h"
#include "services/datafolders.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqml.h>

namespace ovt::test {

CarotidViewSetup::CarotidViewSetup() : m_archive({[]() -> OVTPluginInterface* { return new OVTCarotidVantor; }}) {}

CarotidViewSetup::~CarotidViewSetup() = default;

void CarotidViewSetup::applicationAvailable()
{
    m_archive.applicationAvailable();
    registerSourceTypes();
    qmlRegisterType<FrameFeeder>("OVTCarotidTest", 1, 0, "FrameFeeder");
    m_grabbers = new TestGrabberManager;
    m_fixtures = new ViewFixtures;
    m_solver.applicationAvailable();
    m_documents = new CarotidDocumentFixture;
}

void CarotidViewSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    m_archive.qmlEngineAvailable(engine);
    m_solver.qmlEngineAvailable(engine);
    // Qt Quick Test makes a new engine for each test file while the helper objects live on, so the
    // grabbers are reset for each engine.
    m_grabbers->reset();
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("GrabberManager"), m_grabbers);
    context->setContextProperty(QStringLiteral("viewFixtures"), m_fixtures);
    // The program's preset store over the data folder the program makes at its start.
    QDir().mkpath(getDataLocationDirectory());
    // Unlike the shared helpers, the preset manager is new for each engine and loads its presets
    // again.
    auto* presets = new PresetManager(engine);
    presets->loadPresets();
    context->setContextProperty(QStringLiteral("presetManager"), presets);
    context->setContextProperty(QStringLiteral("carotidFixture"), m_documents);
}

void CarotidViewSetup::cleanupTestCase()
{
    // setContextProperty() does not take ownership, so the shared helpers are deleted here.
    delete m_documents;
    m_documents = nullptr;
    delete m_fixtures;
    delete m_grabbers;
    m_fixtures = nullptr;
    m_grabbers = nullptr;
    m_solver.cleanupTestCase();
    m_archive.cleanupTestCase();
}

} // namespace ovt::test
