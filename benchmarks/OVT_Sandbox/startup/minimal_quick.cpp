#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

// The peer of the program's start-up: a Qt Quick program that shows one window, says so on the
// standard error stream once its event loop runs (as the test launcher of the program does) and quits.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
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
