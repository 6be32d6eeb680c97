/*
 * Runs one command-line tool to its end and gathers its output, errors and exit code in a
 * ToolResult. The wait is either a local event loop or a blocking call, and both paths meet in the
 * same time-out handling. A tool that does not start leaves just the error text.
 */
#include "probe/wifi/toolrunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

ToolRunner::~ToolRunner() = default;

ToolResult ProcessToolRunner::run(const ToolCall& call)
{
    ToolResult result;
    QProcess process;
    process.setProgram(call.program);
    process.setArguments(call.arguments);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted()) {
        result.errorOutput = process.errorString().toUtf8();
        return result;
    }
    result.started = true;
    if (!call.input.isEmpty())
        process.write(call.input);
    process.closeWriteChannel();

    bool finished = false;
    if (call.keepEventsRunning) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (call.timeoutMs >= 0)
            limit.start(call.timeoutMs);
        // A process that has already ended would not emit finished() again, and with no time limit
        // the loop would then run forever.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
        finished = process.state() == QProcess::NotRunning;
    } else {
        finished = process.waitForFinished(call.timeoutMs);
    }
    if (!finished) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(1000);
    }
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    // A crashed or killed tool has no exit code of its own, so it reports -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit && finished ? process.exitCode() : -1;
    return result;
}
