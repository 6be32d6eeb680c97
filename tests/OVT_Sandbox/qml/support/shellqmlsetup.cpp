/*
 * Prepares the process and each QML engine for tests of the program's window, in three steps that
 * Qt Quick Test calls by name. Once the application exists, the types are registered, the services
 * started, a fresh archive opened, and the fakes and the fixture made. Each new engine then gets
 * them as context properties, and the last step takes them down in reverse order. The fakes and
 * the fixture are made once, so what one test file leaves in them is still there for the next
 * engine.
 */
#include "shellqmlsetup.h"

#include "archive/archivetypes.h"
#include "archive/authenticationmanager.h"
#include "dialogs/dialogtypes.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "ovt_memorycredentialstore.h"
#include "ovt_testsupport.h"
#include "player/playertypes.h"
#include "settings/settingsmanager.h"
#include "shellfixture.h"
#include "shell/usermanual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

namespace ovt::test {

namespace {

// Set-up and clean-up both walk this list, so a scheme added here is also released at the end.
const char* const openedSchemes[] = {"file", "mailto", "http", "https"};

} // namespace

ShellQmlSetup::ShellQmlSetup() = default;

ShellQmlSetup::~ShellQmlSetup() = default;

void ShellQmlSetup::applicationAvailable()
{
    m_harness.applicationAvailable();
    // The data folder is named after the program.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    // With no organization, Qt's per-application folders carry the application's name alone,
    // without a folder level above it.
    QCoreApplication::setOrganizationName(QString());
    archivetypes::registerTypes(nullptr);
    // The archive screen's Studies tab holds the file dialogs and the documents' pictures.
    dialogtypes::registerTypes();
    playertypes::registerTypes(nullptr);
    SettingsManager::init(qApp, nullptr);
    AuthenticationManager::init(qApp, nullptr);
    // qFatal ends the process, so the lines below can count on an open archive.
    if (!openFreshArchive())
        qFatal("The test archive could not be made");
    m_plugins = new FakePluginManager;
    m_secrets = std::make_shared<MemoryCredentialStore>(DicomServerConfig::passwordService());
    m_dicom = new DicomManager(nullptr, m_secrets);
    m_fixture = new ShellFixture(m_plugins, m_dicom, m_secrets);
    // Qt calls the slot by its name, so renaming openUrl would break this without a compile error.
    for (const char* scheme : openedSchemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), m_fixture, "openUrl");
}

void ShellQmlSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    m_harness.qmlEngineAvailable(engine);
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("settingsManager"), settingsManager());
    context->setContextProperty(QStringLiteral("pluginManager"), m_plugins);
    context->setContextProperty(QStringLiteral("dicomManager"), m_dicom);
    context->setContextProperty(QStringLiteral("shellTest"), m_fixture);
    // The archive lists as the program publishes them: the archive screen reads them all.
    archivetypes::publishLists(context);
    const QUrl manual = QUrl::fromLocalFile(ShellFixture::manualPath());
    context->setContextProperty(QStringLiteral("htmlManual"), manual);
    context->setContextProperty(QStringLiteral("userManual"), new UserManual(manual, context));
    m_fixture->setContext(context);
}

void ShellQmlSetup::cleanupTestCase()
{
    // The handlers go first, since they point at the fixture deleted next.
    for (const char* scheme : openedSchemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // The fixture holds plain pointers to both managers, so it goes before them.
    delete m_fixture;
    delete m_dicom;
    delete m_plugins;
    m_fixture = nullptr;
    m_dicom = nullptr;
    m_plugins = nullptr;
    m_secrets.reset();
    AuthenticationManager::uninit();
    SettingsManager::uninit();
    m_harness.cleanupTestCase();
}

} // namespace ovt::test
