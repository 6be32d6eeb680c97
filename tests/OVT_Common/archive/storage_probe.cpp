// Runs one start-up step in a process of its own, for the paths that end the process.
// Usage: storage_probe init | log | fatal | common. The caller sets the user folders in the environment.

#include "archive/ovt_storage.h"
#include "ovt_common.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// Answers the version warning box the way OVT_PROBE_ANSWER says ("ok" or "cancel").
void answerBoxes(const QString& answer)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        std::printf("BOX %s\n", qPrintable(box->informativeText()));
        std::fflush(stdout);
        box->button(answer == QLatin1String("ok") ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    });
    timer->start(20);
}

int logProbe()
{
    storage::initLog();
    std::printf("LOGFILE %s\n", qPrintable(storage::getLogFileName()));
    std::fflush(stdout);
    qDebug() << "probe debug";
    qInfo() << "probe info";
    qWarning() << "probe warning";
    qCritical() << "probe critical";
    storage::closeLog();
    qDebug() << "probe after close";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("log"))
        return logProbe();
    if (command == QLatin1String("fatal")) {
        storage::initLog();
        qFatal("probe fatal");
    }
    if (command == QLatin1String("init")) {
        storage::initLog();
        answerBoxes(qEnvironmentVariable("OVT_PROBE_ANSWER"));
        QDir().mkpath(getDataLocationDirectory());
        storage::initDirectories();
        const bool opened = storage::initDatabase();
        std::printf("OPENED %d\n", opened ? 1 : 0);
        std::fflush(stdout);
        storage::backupDatabase();
        storage::closeLog();
        return opened ? 0 : 1;
    }
    if (command == QLatin1String("common")) {
        // A whole run of the library as the program makes it.
        QDir().mkpath(getDataLocationDirectory());
        storage::initLog();
        OVTCommon::init(nullptr);
        OVTCommon::uninit();
        qDebug() << "after uninit";
        return 0;
    }
    std::fprintf(stderr, "usage: storage_probe init|log|fatal|common\n");
    return 2;
}
