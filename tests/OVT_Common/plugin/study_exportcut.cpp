// Exports one stored study and is killed on the way, for the test of exports cut by a kill. Usage:
// study_exportcut <study id> <folder> <cut>. The caller sets the user folders in the environment and
// has made the archive with its administrator "admin", the test plug-in's row and the study.
//
// <cut> "none" prints "exporting" as the export starts, runs it to its end (the caller may kill the
// process meanwhile) and prints "exported" or "failed"; a number n kills the process with SIGKILL at
// the n-th line the export logs, before what follows the line is done; "count" runs the export and
// prints how many lines it logged and how long it took in microseconds.

#include "../study/inprocessplugin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class ExportPlugin : public InProcessPlugin
{
public:
    using OVTPluginInterface::processExportStudy;
};

std::atomic<int> exportLines{0};
std::atomic<int> killAt{-1};
std::atomic<bool> exporting{false};
QtMessageHandler passOn = nullptr;

void countLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (passOn)
        passOn(type, context, message);
    if (!exporting)
        return;
    const int line = ++exportLines;
    if (line == killAt) {
        std::fflush(stdout);
        std::raise(SIGKILL);
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: study_exportcut <study id> <folder> <none|count|line number>\n");
        return 2;
    }
    const int studyId = QByteArray(argv[1]).toInt();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QByteArray cut(argv[3]);
    if (cut != "none" && cut != "count")
        killAt = cut.toInt();
    if (const int failed = ovt::test::openArchiveAsChild(app))
        return failed;
    ExportPlugin plugin;
    StudyEntity study;
    if (!study.loadWithFactory(&plugin, studyId))
        return 5;
    passOn = qInstallMessageHandler(countLines);
    if (cut == "none") {
        std::printf("exporting\n");
        std::fflush(stdout);
    }
    QElapsedTimer clock;
    clock.start();
    exporting = true;
    const bool exported = plugin.processExportStudy(QUrl::fromLocalFile(folder), &study);
    exporting = false;
    const qint64 took = clock.nsecsElapsed() / 1000;
    if (cut == "count")
        std::printf("%d %lld\n", exportLines.load(), static_cast<long long>(took));
    else
        std::printf("%s\n", exported ? "exported" : "failed");
    std::fflush(stdout);
    AuthenticationManager::uninit();
    SettingsManager::uninit();
    storage::backupDatabase();
    return exported ? 0 : 1;
}
