#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#ifdef OVT_WITH_COMMON_LIBRARY
#include "archive/ovt_storage.h"
#endif

// The peer of the program's start-up: a Qt Quick program that shows one window, says so on the
// standard error stream once its event loop runs (as the test launcher of the program does) and quits.
// Built a second time linked with the common library, which it does not use: what loading the
// library and everything it links costs.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
#ifdef OVT_WITH_COMMON_LIBRARY
    if (getDataLocationDirectory().isEmpty())
        return 1;
#endif
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/minimal_quick.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    QTimer::singleShot(0, &app, [] {
        std::fputs("minimal: event loop running\n", stderr);
        std::fflush(stderr);
        QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}
