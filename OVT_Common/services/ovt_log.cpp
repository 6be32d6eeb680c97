// The per-run log file and the process's message handler.

#include "services/ovt_log.h"

#include "services/datafolders.h"

#include <QDebug>
#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE* s_logFile = nullptr;

// Keeps a line from meeting the close of the file.
QMutex& logMutex()
{
    static QMutex m;
    return m;
}

QString logFolder()
{
    return getDataLocationDirectory() + QLatin1String("/log");
}

QByteArray lineTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss.zzz")).toLocal8Bit();
}

char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 'D';
    case QtWarningMsg:
        return 'W';
    case QtCriticalMsg:
        return 'C';
    case QtFatalMsg:
        return 'F';
    case QtInfoMsg:
        return 'I';
    }
    return 'D';
}

// One message is one line of the log: a line break inside it is written as the two characters "\n"
// (or "\r"), so that the line keeps its source part and the next line starts with its time.
QByteArray oneLine(QByteArray text)
{
    text.replace('\r', "\\r");
    text.replace('\n', "\\n");
    return text;
}

} // namespace

namespace storage {

QString getLogFileName()
{
    return logFolder() + QStringLiteral("/%1_log.txt").arg(fileTimeStamp());
}

void thinLogs(const QDir& folder, int keep)
{
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*log.txt")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i < files.size() - keep; ++i)
        QFile::remove(files.at(i).absoluteFilePath());
}

bool initLog()
{
    const QDir folder(logFolder());
    if (!folder.exists())
        QDir().mkpath(folder.path());
    {
        QMutexLocker lock(&logMutex());
        FILE* file = std::fopen(getLogFileName().toLocal8Bit().constData(), "w");
        if (!file)
            return false;
        std::fprintf(file, "Software starter at: %s\n", lineTime().constData());
        std::fflush(file);
        s_logFile = file;
    }
    qInstallMessageHandler(myMessageOutput);
    thinLogs(folder, 200);
    return true;
}

void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = oneLine(message.toLocal8Bit());
    const QByteArray time = lineTime();
    const char* path = context.file ? context.file : "";
    const char* slash = std::strrchr(path, '/');
    const char* fileName = slash ? slash + 1 : path;
    const char letter = levelLetter(type);
    {
        QMutexLocker lock(&logMutex());
        if (s_logFile) {
            // Line numbers start at 1; Qt gives 0 or -1 for a message whose line it does not know.
            if (context.line > 0)
                std::fprintf(s_logFile, "%s %c-> %s (%s:%d)\n", time.constData(), letter, text.constData(),
                             fileName, context.line);
            else
                std::fprintf(s_logFile, "%s %c-> %s (%s)\n", time.constData(), letter, text.constData(), fileName);
            std::fflush(s_logFile);
        }
        std::fprintf(stderr, "%s %c-> %s\n", time.constData(), letter, text.constData());
    }
    if (type == QtFatalMsg)
        std::abort();
}

void closeLog()
{
    {
        QMutexLocker lock(&logMutex());
        if (!s_logFile)
            return;
    }
    qDebug() << "Closing log file";
    bool closed = false;
    {
        QMutexLocker lock(&logMutex());
        // The stream is gone after fclose whatever it returns; only success is reported.
        closed = std::fclose(s_logFile) == 0;
        s_logFile = nullptr;
    }
    if (closed)
        qDebug() << "Log file closed";
}

} // namespace storage
