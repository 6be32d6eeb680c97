#include "player/playback/playbacklog.h"
#include "shell/instancelock.h"
#include "shell/programrun.h"
#include "shell/singleinstancemanager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSplashScreen>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <cstdio>
#include <functional>

namespace {

constexpr int stepTimeoutMs = 30000;
constexpr int pollMs = 20;

void say(const QByteArray& line)
{
    std::fputs(("launcher: " + line + "\n").constData(), stderr);
    std::fflush(stderr);
}

QQuickWindow* mainWindow()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->title() == QLatin1String("Orvanta") && quick->isExposed())
            return quick;
    }
    return nullptr;
}

// The visible item of that name under `root`, in the scene as drawn.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The window's quit confirmation once it is fully shown, and its Yes button.
QQuickItem* quitConfirmationYes(QQuickWindow* window)
{
    QObject* dialog = window->findChild<QObject*>(QStringLiteral("quitDialog"));
    if (!dialog || !dialog->property("opened").toBool())
        return nullptr;
    return findItem(dialog->property("contentItem").value<QQuickItem*>(), QStringLiteral("okButton"));
}

QPointF centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// Drives the running program the way a user does, one step after the other, each step waiting for
// what it needs: optionally saves the login screen; optionally logs in with the first listed account
// and the password of OVT_LAUNCHER_PASSWORD and saves the dashboard once its plug-in tiles are drawn;
// then asks the window to close and presses Yes on the confirmation. A step that never becomes
// possible ends the program with a line saying so.
class WindowDriver : public QObject
{
public:
    WindowDriver(const QString& screenshot, const QString& dashboardShot, bool testViews)
        : QObject(qApp), m_screenshot(screenshot), m_dashboardShot(dashboardShot)
    {
        if (!m_screenshot.isEmpty())
            m_steps << [this] { return saveLoginScreen(); };
        if (!m_dashboardShot.isEmpty()) {
            m_steps << [] { return logIn(); };
            m_steps << [this] { return saveDashboard(); };
        }
        if (testViews) {
            for (const char* button : {"grabberButton", "encoderButton", "videoUtilitesButton", "probesButton"}) {
                const QString name = QLatin1String(button);
                m_steps << [name] { return pressTestButton(name); };
                m_steps << [name] { return closeTestView(name); };
            }
        }
        m_steps << [] { return askToClose(); };
        m_steps << [] { return pressYes(); };
        m_timer.setInterval(pollMs);
        connect(&m_timer, &QTimer::timeout, this, &WindowDriver::poll);
    }

    void start()
    {
        m_deadline.setRemainingTime(stepTimeoutMs);
        m_timer.start();
    }

private:
    void poll()
    {
        if (m_steps.isEmpty()) {
            m_timer.stop();
            return;
        }
        if (m_steps.first()()) {
            m_steps.removeFirst();
            m_deadline.setRemainingTime(stepTimeoutMs);
            return;
        }
        if (m_deadline.hasExpired()) {
            say("a step of the window was not reached; quitting");
            m_timer.stop();
            QCoreApplication::quit();
        }
    }

    bool saveLoginScreen()
    {
        QQuickWindow* window = mainWindow();
        if (!window || !findItem(window->contentItem(), QStringLiteral("login")))
            return false;
        const QImage picture = window->grabWindow();
        if (picture.isNull() || !picture.save(m_screenshot))
            return false;
        say("login screen saved to " + QFile::encodeName(m_screenshot));
        return true;
    }

    // The password is typed into the login screen; the account is the one the list shows first.
    static bool logIn()
    {
        QQuickWindow* window = mainWindow();
        QQuickItem* login = window ? findItem(window->contentItem(), QStringLiteral("login")) : nullptr;
        QQuickItem* password = login ? findItem(login, QStringLiteral("passwordInput")) : nullptr;
        QQuickItem* button = login ? findItem(login, QStringLiteral("loginButton")) : nullptr;
        if (!password || !button)
            return false;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(password).toPoint());
        const QByteArray typed = qgetenv("OVT_LAUNCHER_PASSWORD");
        for (const char c : typed)
            QTest::keyClick(window, c);
        say("logging in");
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(button).toPoint());
        return true;
    }

    // Once every plug-in tile shows its picture and the repaint animation has run.
    bool saveDashboard()
    {
        QQuickWindow* window = mainWindow();
        QQuickItem* dashboard = window ? findItem(window->contentItem(), QStringLiteral("dashboard")) : nullptr;
        if (!dashboard)
            return false;
        const QVariantList tiles = dashboard->property("dashIcons").toList();
        QObject* animation = dashboard->findChild<QObject*>(QStringLiteral("dummyanimation"));
        if (tiles.isEmpty() || !animation || animation->property("running").toBool())
            return false;
        QStringList names;
        for (const QVariant& entry : tiles) {
            auto* tile = entry.value<QQuickItem*>();
            QQuickItem* picture = tile ? findItem(tile, QStringLiteral("picture")) : nullptr;
            if (!picture || picture->property("status").toInt() != 1 /* Image.Ready */)
                return false;
            names << tile->property("app_name").toString();
        }
        const QImage picture = window->grabWindow();
        if (picture.isNull() || !picture.save(m_dashboardShot))
            return false;
        say("dashboard saved to " + QFile::encodeName(m_dashboardShot) + " with the tiles "
            + names.join(QStringLiteral(", ")).toUtf8());
        return true;
    }

    static QQuickItem* dashboardPart(const QString& name)
    {
        QQuickWindow* window = mainWindow();
        QQuickItem* dashboard = window ? findItem(window->contentItem(), QStringLiteral("dashboard")) : nullptr;
        return dashboard ? findItem(dashboard, name) : nullptr;
    }

    // A test button of the dashboard, shown by the configuration flags, pressed with the mouse.
    static bool pressTestButton(const QString& name)
    {
        QQuickItem* button = dashboardPart(name);
        if (!button)
            return false;
        say("pressing " + name.toUtf8());
        QTest::mouseClick(button->window(), Qt::LeftButton, Qt::NoModifier, centreOf(button).toPoint());
        return true;
    }

    // The view of that button once it shows; a view that did not load is said so.
    static bool closeTestView(const QString& name)
    {
        QQuickItem* button = dashboardPart(name);
        if (!button)
            return false;
        QObject* view = button->property("view").value<QObject*>();
        const QByteArray file = QFile::encodeName(button->property("viewSource").toUrl().fileName());
        if (!view) {
            say("test view " + file + " not loaded");
            return true;
        }
        if (!view->property("opened").toBool())
            return false;
        say("test view " + file + " shown");
        QMetaObject::invokeMethod(view, "close");
        return true;
    }

    static bool askToClose()
    {
        QQuickWindow* window = mainWindow();
        if (!window)
            return false;
        window->close();
        say("asked the window to close");
        return true;
    }

    static bool pressYes()
    {
        QQuickWindow* window = mainWindow();
        QQuickItem* yes = window ? quitConfirmationYes(window) : nullptr;
        if (!yes)
            return false;
        const QPointF centre = yes->mapToScene(QPointF(yes->width() / 2, yes->height() / 2));
        say("pressing Yes on the quit confirmation");
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }

    QString m_screenshot;
    QString m_dashboardShot;
    QList<std::function<bool()>> m_steps;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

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

} // namespace

// The program for the tests: the same start-up, event loop and quit, with the lock in the temporary
// folder of its environment rather than the computer's shared one. Once the event loop runs it says so
// on the standard error stream and quits as a user does, through the window's quit confirmation;
// "--screenshot <file>" first saves the login screen to that file; "--dashboard <file>" logs in (the
// password from OVT_LAUNCHER_PASSWORD) and saves the dashboard to that file, after which "--test-views"
// opens and closes each test view the flags show; "--stay" keeps it running until it is ended. The
// playback layer logs a line when the splash screen shows and one when the loop runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's data folder is named after its file; this one has another file name.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    const InstanceLock lock(QDir::tempPath() + QLatin1String("/.Orvanta"), SingleInstanceManager::getCurrentUser(),
                            QCoreApplication::applicationPid(), &InstanceLock::lookupProcess);
    const bool stay = QCoreApplication::arguments().contains(QStringLiteral("--stay"));
    auto* driver = stay ? nullptr
                        : new WindowDriver(argumentAfter(QStringLiteral("--screenshot")),
                                           argumentAfter(QStringLiteral("--dashboard")),
                                           QCoreApplication::arguments().contains(QStringLiteral("--test-views")));
    app.installEventFilter(new SplashLogProbe(&app));
    whenLoopRuns([driver] {
        if (driver)
            driver->start();
    });
    return runOrvanta(app, lock);
}
