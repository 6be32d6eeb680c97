/*
 * Puts an archive of the test's own under the QML harness, in steps that Qt Quick Test calls by
 * name. Once the application exists, the types, settings, archive and fixture are made in that
 * order; the one fixture is then handed to each engine in turn; the last step takes it all down.
 * m_harness goes first on the way up and last on the way down, so the archive parts live within
 * its lifetime.
 */
#include "archiveqmlsetup.h"

#include "archive/archivetypes.h"
#include "archive/authenticationmanager.h"
#include "archivefixture.h"
#include "dialogs/dialogtypes.h"
#include "dicomserver/dicomservertypes.h"
#include "media/mediatypes.h"
#include "player/playertypes.h"
#include "ovt_testsupport.h"
#include "probe/probetypes.h"
#include "quick/pictureprovider.h"
#include "services/stringsmanager.h"
#include "settings/settingsmanager.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtGlobal>

namespace ovt::test {

ArchiveQmlSetup::ArchiveQmlSetup(QList<PluginMaker> plugins) : m_pluginMakers(std::move(plugins)) {}

ArchiveQmlSetup::~ArchiveQmlSetup() = default;

void ArchiveQmlSetup::applicationAvailable()
{
    m_harness.applicationAvailable();
    // The data folder is named after the program.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    QCoreApplication::setOrganizationName(QString());
    archivetypes::registerTypes(nullptr);
    // The archive's views hold the program's file dialogs and picture items.
    dialogtypes::registerTypes();
    playertypes::registerTypes(nullptr);
    SettingsManager::init(qApp, nullptr);
    if (!openFreshArchive())
        qFatal("The test archive could not be made");
    m_fixture = new ArchiveFixture;
    // The makers run only here because main builds this object before the application exists, and
    // a plug-in is a QObject that may need one.
    for (const PluginMaker& make : std::as_const(m_pluginMakers))
        m_fixture->addPlugin(make());
}

void ArchiveQmlSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    m_harness.qmlEngineAvailable(engine);
    // The record pictures, as the program serves them; the engine owns the provider.
    engine->addImageProvider(QString::fromLatin1(PictureProvider::providerName), PictureProvider::pictureProvider());
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("settingsManager"), settingsManager());
    context->setContextProperty(QStringLiteral("archiveTest"), m_fixture);
    m_fixture->setContext(context);
}

void ArchiveQmlSetup::cleanupTestCase()
{
    // The fixture goes while the services and the archive it was made over are still there.
    delete m_fixture;
    m_fixture = nullptr;
    AuthenticationManager::uninit();
    StringsManager::uninit();
    SettingsManager::uninit();
    closeArchive();
    m_harness.cleanupTestCase();
}

void registerSourceTypes()
{
    mediatypes::registerTypes(nullptr);
    probetypes::registerTypes();
    dicomservertypes::registerTypes();
}

} // namespace ovt::test
