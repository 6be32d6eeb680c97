#pragma once

#include "roadparser.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class FileDialogDriver;
class QQuickWindow;

// Runs a road against the program's window once its event loop runs: one step after the other, each
// step waiting (up to its time-out) for what it needs. A step that fails or times out ends the road
// with a line naming the step, its line and what was missing, a picture of the window at that moment
// ("<road>-failed.png" in the pictures folder) and the exit code roadexit::failed. Progress goes to the
// standard error stream as "launcher: ..." lines. Log lines are seen from the start of the road on.
class RoadRunner : public QObject
{
public:
    struct Options
    {
        // The road's name, for messages and the failure picture.
        QString name;
        // Where pictures are saved and read.
        QString picturesFolder;
        // A pause after each step, to watch a road on a real display.
        int pauseMs = 0;
    };

    enum class State { NotStarted, Running, Held, Failed };

    RoadRunner(Road road, Options options, QObject* parent = nullptr);
    ~RoadRunner() override;

    void start();
    State state() const { return m_state; }
    // The launcher's exit code once the program's event loop returned `programCode`.
    int exitCode(int programCode) const;

    // The road of a launcher started without one: the quit a user asks for.
    static Road quitRoad();

private:
    enum class Progress { Waiting, Done, Failed };

    void poll();
    Progress run(const RoadStep& step, QString* why);
    Progress login(const RoadStep& step, QString* why);
    Progress press(const RoadStep& step, QString* why);
    Progress chooseFile(const RoadStep& step, QString* why);
    Progress waitProperty(const RoadStep& step, QString* why);
    Progress waitLog(const RoadStep& step, QString* why);
    Progress picture(const RoadStep& step, QString* why);
    Progress expectPixel(const RoadStep& step, QString* why);
    Progress quit(QString* why);
    // The window shown and given the keyboard, before the first step.
    bool windowReady(QString* why);
    bool hasKeyboard(QString* why);
    void finishStep();
    void fail(const QString& where, const QString& why);
    QString picturePath(const QString& name) const;

    Road m_road;
    Options m_options;
    State m_state = State::NotStarted;
    qsizetype m_index = -1;
    // The current step's line has been said and its time-out set.
    bool m_begun = false;
    // The part of a step of several parts that comes next.
    int m_phase = 0;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
    QElapsedTimer m_sinceStep;
    // Set while a step runs: the input functions let events through, which may fire the timer again.
    bool m_inStep = false;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<FileDialogDriver> m_dialog;
    // The log lines a wait log looks at start after the line the previous one matched.
    qsizetype m_logFrom = 0;
};
