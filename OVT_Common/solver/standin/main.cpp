// The stand-in central-pressure service of the link's tests. Like the real service it is started with
// no arguments; what it does comes from the JSON file that OVT_VOZIDIDEZ_STANDIN names (standinconfig.h).

#include "standinconfig.h"
#include "standinservice.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    StandInConfig config;
    QString error;
    if (!config.read(qEnvironmentVariable("OVT_VOZIDIDEZ_STANDIN"), error)) {
        std::fprintf(stderr, "ovt_vozididez_standin: %s\n", qPrintable(error));
        return 2;
    }
    if (config.crashAtStart)
        std::abort();
    if (config.exitAtStart >= 0)
        return config.exitAtStart;
    if (config.ignoreTerminate)
        std::signal(SIGTERM, SIG_IGN);

    StandInService service(config);
    // With its process id, so that a test can end it as a crash would.
    service.note(QStringLiteral("started ") + QString::number(QCoreApplication::applicationPid()));
    if (config.neverListen)
        return app.exec();
    QString reason;
    if (config.listenAfterMs <= 0) {
        if (!service.start(reason)) {
            std::fprintf(stderr, "ovt_vozididez_standin: %s\n", qPrintable(reason));
            service.note(QStringLiteral("cannot listen: ") + reason);
            return 3;
        }
        return app.exec();
    }
    QTimer::singleShot(config.listenAfterMs, &app, [&service, &app]() {
        QString late;
        if (!service.start(late)) {
            std::fprintf(stderr, "ovt_vozididez_standin: %s\n", qPrintable(late));
            service.note(QStringLiteral("cannot listen: ") + late);
            app.exit(3);
        }
    });
    return app.exec();
}
