#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of a command-line tool: a program with separate arguments (never a shell line), what goes to
// its standard input (secrets go there, never into the arguments, which every user can read in the
// process list), how long to wait, and whether the calling thread keeps processing events meanwhile.
struct ToolCall
{
    QString program;
    QStringList arguments;
    QByteArray input;
    int timeoutMs = 30000;       // -1: no limit
    bool keepEventsRunning = false;
};

struct ToolResult
{
    bool started = false;
    bool timedOut = false;       // ended by the runner; the output is what came before
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;
};

// Runs tools; tests give a runner fed recorded output.
class OVT_COMMON_EXPORT ToolRunner
{
public:
    virtual ~ToolRunner();
    virtual ToolResult run(const ToolCall& call) = 0;
};

// Runs the real program with QProcess.
class OVT_COMMON_EXPORT ProcessToolRunner : public ToolRunner
{
public:
    ToolResult run(const ToolCall& call) override;
};
