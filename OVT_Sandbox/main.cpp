#include "archive/ovt_storage.h"
#include "archive/pictureprovider.h"
#include "shell/ovtinit.h"
#include "shell/pluginmanager.h"
#include "shell/singleinstancemanager.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (SingleInstanceManager::checkIfAlreadyRunning())
        return 0;
    OVTInit::applyPalette();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { SingleInstanceManager::cleanUp(); });
    OVTInit::selectGraphics();
    OVTInit::enterApplicationFolder();
    auto* init = new OVTInit(&app);
    if (!OVTInit::prepareDataFolder())
        return -1;
    storage::initLog();
    OVTInit::logBanner();
    OVTInit::applyLookAndFeel();
    QTranslator translator;
    const QString language = OVTInit::installTranslator(translator);

    auto* engine = new QQmlApplicationEngine;
    QQmlContext* context = engine->rootContext();
    OVTInit::publishManual(context, language);
    OVTInit::initStrings(&app, context);
    OVTInit::initServices(&app, context);
    OVTInit::showSplash();
    engine->addImageProvider(QStringLiteral("provider"), PictureProvider::pictureProvider());
    init->initAllModules(context, engine);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, init, &OVTInit::uninitAllModules);

    auto* plugins = new PluginManager(context);
    engine->addImageProvider(QStringLiteral("plugins"), plugins);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, plugins, &PluginManager::unloadPlugins);

    engine->load(QUrl(QStringLiteral("qrc:///qml/main.qml")));
    return QApplication::exec();
}
