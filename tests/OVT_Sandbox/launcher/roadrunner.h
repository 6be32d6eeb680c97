#pragma once

#include "itemfinder.h"
#include "roadparser.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class FileDialogDriver;
class PropertySampler;
class QQuickWindow;
class WaitClock;

// Runs a road against the program's window once its event loop runs: one step after the other, each
// step waiting (up to its time-out) for what it needs. A step that fails or times out ends the road
// with a line naming the step, its line and what was missing, a picture of the window at that moment
// ("<road>-failed.png" in the pictures folder) and the exit code roadexit::failed. Progress goes to the
// standard error stream as "launcher: ..." lines. Log lines are seen from the start of the road on.
// Timed waits ("time", "timed") are said as "launcher: wait NAME: 123.4 ms", from the input that started
// them to the frame presented with what the road then waited for; once a road has timed one, its waits
// are also checked just before each frame, so that they end with the frame that shows their state.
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
    // Before each frame while waits are timed: the current wait checked, so that it ends with the frame.
    void frameComing();
    void beginStep(const RoadStep& step);
    void runWaitsAlready(quint64 shownFrame);
    Progress run(const RoadStep& step, QString* why);
    Progress login(const RoadStep& step, QString* why);
    Progress press(const RoadStep& step, QString* why);
    Progress chooseFile(const RoadStep& step, QString* why);
    Progress waitProperty(const RoadStep& step, QString* why);
    Progress waitLog(const RoadStep& step, QString* why);
    Progress picture(const RoadStep& step, QString* why);
    Progress expectPixel(const RoadStep& step, QString* why);
    Progress quit(QString* why);
    Progress timed(const RoadStep& step, QString* why);
    // The objects of a path; while waits are timed, the one object a path found stands for it until it
    // goes, and a path is looked for below the longest start of it found so.
    ItemFinder::Matches matches(const QString& path);
    QObject* resolve(const QString& path, QString* why);
    Progress sample(const RoadStep& step, QString* why);
    // The window shown and given the keyboard, before the first step.
    bool windowReady(QString* why);
    bool hasKeyboard(QString* why);
    // `shownFrame`: the frame that shows what the step found (0: the next one).
    void finishStep(quint64 shownFrame = 0);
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
    std::unique_ptr<WaitClock> m_clock;
    // A time step has come: waits are checked before each frame too.
    bool m_timing = false;
    // The wait a time step started, which the next step's input starts.
    QString m_starting;
    // The timed waits' starts by name.
    QHash<QString, qint64> m_starts;
    // The frame that shows what the last step found.
    quint64 m_shownFrame = 0;
    // The last input's stamp when the current step began.
    qint64 m_inputBefore = 0;
    std::unique_ptr<PropertySampler> m_sampler;
    QHash<QString, QPointer<QObject>> m_found;
    QElapsedTimer m_sampling;
};
