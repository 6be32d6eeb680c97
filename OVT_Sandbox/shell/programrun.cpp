#include "shell/programrun.h"

#include "archive/ovt_storage.h"
#include "quick/pictureprovider.h"
#include "services/threadstart.h"
#include "shell/bundlelayout.h"
#include "shell/instancelock.h"
#include "shell/ovtinit.h"
#include "shell/pluginmanager.h"
#include "shell/quitsignals.h"
#include "shell/singleinstancemanager.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlDebuggingEnabler>
#include <QSplashScreen>
#include <QTranslator>

#include <thread>

int runOrvanta(QApplication& app, const InstanceLock& lock)
{
    if (SingleInstanceManager::checkIfAlreadyRunning(lock))
        return 0;
    OVTInit::applyPalette();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [lock] { SingleInstanceManager::cleanUp(lock); });
    // From here a session's end or a kill (SIGTERM, SIGINT, SIGHUP) waits for the event loop and then
    // quits through the same quit handlers as the Quit action. Never deleted: a signal that comes while
    // the process exits after its quit is absorbed too.
    auto* quitSignals = new QuitSignals;
    OVTInit::selectGraphics();
    OVTInit::enterApplicationFolder();
#ifndef NDEBUG
    // The debugging service takes any peer on its port: development builds only.
    QQmlDebuggingEnabler::enableDebugging(true);
#endif
    auto* init = new OVTInit(&app);
    if (!OVTInit::prepareDataFolder())
        return -1;
    // The archive key is derived and the archive checked while the steps up to the library's start run.
    storage::prepareArchive();
    std::thread windowResources;
    ovt::startThread(windowResources, "loading the window's fonts and pictures", &OVTInit::loadWindowResources);
    storage::initLog();
    storage::initMDKLog();
    OVTInit::logBanner();
    OVTInit::applyLookAndFeel();
    QTranslator translator;
    const QString language = OVTInit::installTranslator(translator);

    auto* engine = new QQmlApplicationEngine;
    QQmlContext* context = engine->rootContext();
    OVTInit::publishManual(context, language, BundleLayout::resourcesFolder());
    OVTInit::initStrings(&app, context);
    OVTInit::initServices(&app, context);
    QSplashScreen* splash = OVTInit::showSplash();
    engine->addImageProvider(QStringLiteral("provider"), PictureProvider::pictureProvider());
    const QUrl window(QStringLiteral("qrc:///qml/main.qml"));
    init->initAllModules(context, engine, window);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, init, &OVTInit::uninitAllModules);

    auto* plugins = new PluginManager(context);
    init->keepPluginManager(plugins);
    // The engine owns the manager from here on, as an image provider.
    engine->addImageProvider(QStringLiteral("plugins"), plugins);
    // This never fires at quit: uninitAllModules, connected before it, deletes the engine and with it
    // the manager, and a deleted receiver's connections go with it. Its list of plug-ins goes with it;
    // the plug-in instances stay with their loaders until the process ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, plugins, &PluginManager::unloadPlugins);

    // Without its thread the window loads them itself.
    if (windowResources.joinable())
        windowResources.join();
    // Without the file selector, which would look every address of the window and the login screen up.
    OVTInit::dropFileSelectorBeforeLoading(engine);
    engine->load(window);
    splash->finish(nullptr);
    quitSignals->arm();
    return QApplication::exec();
}
