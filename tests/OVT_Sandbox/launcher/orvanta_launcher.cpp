#include "roadparser.h"
#include "roadrunner.h"

#include "player/playback/playbacklog.h"
#include "shell/instancelock.h"
#include "shell/programrun.h"
#include "shell/singleinstancemanager.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSplashScreen>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

void say(const QByteArray& line)
{
    std::fputs(("launcher: " + line + "\n").constData(), stderr);
    std::fflush(stderr);
}

// A message of the playback layer when the splash screen shows, in the middle of the shell's start-up,
// so that the log shows how far the layer's bridge into it reaches.
class SplashLogProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QSplashScreen*>(watched)) {
            ovt::playback::logMessage(ovt::playback::LogLevel::Info, "launcher: splash shown");
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

// The desktop's opener of the program's links (the manual, the web site, mail): a road never starts a
// browser; it finds the link handed over in the log.
class DesktopOpenerProbe : public QObject
{
    Q_OBJECT

public:
    explicit DesktopOpenerProbe(QObject* parent)
        : QObject(parent)
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~DesktopOpenerProbe() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

public slots:
    void open(const QUrl& url) { qInfo().noquote() << "launcher: the desktop opener was handed" << url.toString(); }
};

// Start-up lets pending events through on its way (the splash screen does), so a timer may fire before
// the event loop runs; it waits for the loop.
void whenLoopRuns(const std::function<void()>& then)
{
    QTimer::singleShot(0, qApp, [then] {
        if (QThread::currentThread()->loopLevel() == 0) {
            whenLoopRuns(then);
            return;
        }
        say("event loop running");
        ovt::playback::logMessage(ovt::playback::LogLevel::Info, "launcher: playback message after start-up");
        then();
    });
}

QString argumentAfter(const QString& option)
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// The road of "--road <file>", or the quit a user asks for without one; nothing when it does not read.
std::optional<Road> chosenRoad(const QString& file)
{
    if (file.isEmpty())
        return RoadRunner::quitRoad();
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text)) {
        say("road " + QFile::encodeName(file) + " does not read");
        return std::nullopt;
    }
    QString error;
    std::optional<Road> road = RoadParser(RoadParser::systemEnvironment()).parse(QString::fromUtf8(text.readAll()), &error);
    if (!road)
        say("road " + QFile::encodeName(file) + ": " + error.toUtf8());
    return road;
}

} // namespace

// The program for the tests: the same start-up, event loop and quit, with the lock in the temporary
// folder of its environment rather than the computer's shared one. Once the event loop runs it says so
// on the standard error stream and drives the window along a road: "--road <file>" (tests/README.md
// describes the format), or without one the quit a user asks for (the window's close, then Yes on its
// confirmation). "--pictures <folder>" is where the road's pictures go (the starting folder without
// it), "--pause <ms>" (or OVT_ROAD_PAUSE) waits after each step, to watch a road; "--stay" runs no
// road at all. The playback layer logs a line when the splash screen shows and one when the loop runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's data folder is named after its file; this one has another file name.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    const bool stay = QCoreApplication::arguments().contains(QStringLiteral("--stay"));
    const QString roadFile = argumentAfter(QStringLiteral("--road"));
    std::unique_ptr<RoadRunner> runner;
    if (!stay) {
        std::optional<Road> road = chosenRoad(roadFile);
        if (!road)
            return roadexit::unreadable;
        RoadRunner::Options options;
        options.name = roadFile.isEmpty() ? QStringLiteral("quit") : QFileInfo(roadFile).completeBaseName();
        // Read before the start-up moves into the program's folder.
        options.picturesFolder = QDir(argumentAfter(QStringLiteral("--pictures"))).absolutePath();
        const QString pause = argumentAfter(QStringLiteral("--pause"));
        options.pauseMs = pause.isEmpty() ? qEnvironmentVariableIntValue("OVT_ROAD_PAUSE") : pause.toInt();
        QDir().mkpath(options.picturesFolder);
        runner = std::make_unique<RoadRunner>(std::move(*road), options);
    }
    const InstanceLock lock(QDir::tempPath() + QLatin1String("/.Orvanta"), SingleInstanceManager::getCurrentUser(),
                            QCoreApplication::applicationPid(), &InstanceLock::lookupProcess);
    RoadRunner* driver = runner.get();
    app.installEventFilter(new SplashLogProbe(&app));
    const DesktopOpenerProbe opener(&app);
    whenLoopRuns([driver] {
        if (driver)
            driver->start();
    });
    const int code = runOrvanta(app, lock);
    return runner ? runner->exitCode(code) : code;
}

#include "orvanta_launcher.moc"
