// Runs one start-up step in a process of its own, for the paths that end the process.
// Usage: storage_probe init | log | fatal | common | lateworker | killedcreation | context <file> <line>
// <message>. The caller sets the user folders in the environment.

#include "archive/ovt_storage.h"
#include "ovt_common.h"
#include "shell/versionwarningbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <QSqlQuery>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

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

// One debug message through the handler with the source file and line given, as a message of code built
// without them (or of QML with an unknown line) reaches it.
int contextProbe(const QStringList& arguments)
{
    if (arguments.size() != 3)
        return 2;
    storage::initLog();
    const QByteArray file = arguments.at(0).toLocal8Bit();
    QMessageLogger(file.isEmpty() ? nullptr : file.constData(), arguments.at(1).toInt(), nullptr).debug().noquote()
        << arguments.at(2);
    storage::closeLog();
    return 0;
}

// A worker thread that used the archive and ends only after the exit's static destructors have run,
// the way a pool thread can end during the process's exit. Never destroyed.
struct LateWorker
{
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::thread thread;
};

LateWorker& lateWorker()
{
    static auto* worker = new LateWorker;
    return *worker;
}

void endLateWorker()
{
    LateWorker& worker = lateWorker();
    {
        std::lock_guard<std::mutex> lock(worker.mutex);
        worker.release = true;
    }
    worker.released.notify_all();
    if (worker.thread.joinable())
        worker.thread.join();
    std::fputs("LATE WORKER ENDED\n", stdout);
    std::fflush(stdout);
}

int lateWorkerProbe()
{
    // Registered before the SQL module makes its state, so it runs after that state is destroyed.
    std::atexit(endLateWorker);
    QDir().mkpath(getDataLocationDirectory());
    if (!storage::initDirectories() || !storage::initDatabase())
        return 1;
    std::promise<bool> used;
    LateWorker& worker = lateWorker();
    worker.thread = std::thread([&used, &worker] {
        used.set_value(QSqlQuery(*storage::db()).exec(QStringLiteral("SELECT count(*) FROM tags")));
        std::unique_lock<std::mutex> lock(worker.mutex);
        worker.released.wait(lock, [&worker] { return worker.release; });
    });
    const bool ran = used.get_future().get();
    storage::backupDatabase();
    std::printf("WORKER RAN %d\n", ran ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// The first statement whose text holds OVT_PROBE_KILL_AT ends the process with SIGKILL, when it
// begins or, with OVT_PROBE_KILL_WHEN "after", once it has run: a kill -9 at that moment.
struct KillPoint
{
    QByteArray text;
    bool after = false;
};

KillPoint& killPoint()
{
    static KillPoint point;
    return point;
}

int killAtStatement(unsigned event, void*, void* statement, void* sql)
{
    const KillPoint& point = killPoint();
    const char* text = event == SQLITE_TRACE_STMT ? static_cast<const char*>(sql)
                                                  : sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    const bool wanted = point.after ? event == SQLITE_TRACE_PROFILE : event == SQLITE_TRACE_STMT;
    if (wanted && text && std::strstr(text, point.text.constData())) {
        std::fflush(nullptr);
        std::raise(SIGKILL);
    }
    return 0;
}

// Installed on every connection the process opens.
int watchStatements(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, killAtStatement, nullptr);
    return SQLITE_OK;
}

// The first start, killed at a statement of the archive's creation.
int killedCreationProbe()
{
    killPoint().text = qgetenv("OVT_PROBE_KILL_AT");
    killPoint().after = qgetenv("OVT_PROBE_KILL_WHEN") == "after";
    if (killPoint().text.isEmpty())
        return 2;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchStatements));
    QDir().mkpath(getDataLocationDirectory());
    storage::initDirectories();
    const bool opened = storage::initDatabase();
    std::printf("NOT KILLED, OPENED %d\n", opened ? 1 : 0);
    std::fflush(stdout);
    return 3;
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
        // As the program does: its box answers an archive of a newer program.
        storage::setVersionWarningHandler(&VersionWarningBox::ask);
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
    if (command == QLatin1String("lateworker"))
        return lateWorkerProbe();
    if (command == QLatin1String("context"))
        return contextProbe(QCoreApplication::arguments().mid(2));
    if (command == QLatin1String("killedcreation"))
        return killedCreationProbe();
    std::fprintf(stderr, "usage: storage_probe init|log|fatal|common|lateworker|killedcreation|context <file> <line> "
                         "<message>\n");
    return 2;
}
