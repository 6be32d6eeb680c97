#pragma once

// Runs the real program along a road (tests/OVT_Sandbox/roads, format in tests/README.md) and checks
// how the run went. For tests registered with ovt_add_gl_test: the program draws on the X server the
// test runs in.

#include "roaddata.h"

#include <QByteArray>
#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class SimulatorProcess;

namespace ovt::test {

// The whole run of the program along a road, on a loaded machine.
constexpr int roadRunTimeout = 240000;

// A line of the program's output that is a warning of its QML: a warning or error of the program's log
// handler ("<date> <time> W-> <text>") that names a .qml or .js file with its line, or comes from a QML
// type ("QML ...").
bool isQmlWarningLine(const QString& line);

// One run of the launcher (tests/OVT_Sandbox/launcher) with a road, from a program folder of its own
// that holds the launcher, the common library with its modules and the shipped plug-ins only, in user
// folders of its own (folders(): a fresh data folder; build the archive with ArchiveBuilder while the
// run lives, before run()). The run's pictures go to folders().folder("pictures"), where the road's
// failure picture lands too. OVT_ROAD_PICTURES and OVT_ROAD_DATA (folders().folder("data-files"), for
// the files a road chooses) are set for the road.
class RoadRun
{
public:
    // `road`: a file name in tests/OVT_Sandbox/roads, or a path.
    explicit RoadRun(const QString& road);
    ~RoadRun();

    RunFolders& folders() { return m_folders; }
    // A variable for the road's $NAME.
    void setEnvironment(const QString& name, const QString& value);
    // The road of the next run(), in the same folders (a later start of the program on what the run
    // before it left), without a signal.
    void setRoad(const QString& road);
    // Sends `signalNumber` to the program once its output holds `text`, as the session does at a logout
    // or a shutdown (a road's `stay` step leaves the program running for it).
    void signalWhen(const QByteArray& text, int signalNumber);
    // The probe simulator (ovt_probe_simulator) on a free loopback port for the run, the port in
    // OVT_ROAD_PROBE_PORT; false when it does not listen.
    bool startProbeSimulator();
    // A variable the road is given (of the run's folders, the test's or the program's environment).
    QString environmentValue(const QString& name) const { return environment().value(name); }

    // Runs the program to its end (killed after `timeoutMs`); false when it did not end by itself.
    bool run(int timeoutMs = roadRunTimeout);

    int exitCode() const { return m_exitCode; }
    // What the program and the launcher wrote to the standard error stream.
    const QByteArray& output() const { return m_output; }
    QString picturePath(const QString& name) const;
    QImage picture(const QString& name) const;

    // The road held: the program ended by itself with exit code 0 after the road's last step, and its
    // QML warnings are exactly the ones the road expects (each of those seen at least once). False with
    // `why` saying what did not hold, the end of the output with it.
    bool held(QString* why) const;
    // The road failed as it should: the exit code of a failed step, with the launcher's line naming
    // the road's `line` and the failure picture saved. False with `why`.
    bool failedAt(int line, QString* why) const;
    // The program's QML warnings that the road does not expect.
    QStringList unexpectedWarnings() const;

    // The archive the program left in the data folder, opened in this process (close it again with
    // closeArchive()).
    bool openLeftArchive();

private:
    QString roadPath() const { return m_road; }
    QProcessEnvironment environment() const;
    QStringList qmlWarnings() const;
    QStringList expectedWarnings(QString* error) const;
    QString tail() const;

    QString m_road;
    RunFolders m_folders;
    QProcessEnvironment m_extra;
    QByteArray m_signalText;
    int m_signal = 0;
    std::unique_ptr<SimulatorProcess> m_simulator;
    bool m_finished = false;
    int m_exitCode = -1;
    QByteArray m_output;
};

// The folder of the program the runs start, made on first use: "bin" with the launcher, the libraries
// and plug-ins, and "Resources" (the build's) beside it. Empty when it could not be made.
QString programFolder();

// The carotid plug-in's id, as its studies store it.
inline const QString carotidPluginUuid = QStringLiteral("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}");

// The road's login step logs in as alice, the administrator the roads' archives start with
// (OVT_ROAD_USER, OVT_ROAD_PASSWORD).
void logInAsAlice(RoadRun& road);

// The archive the wizard's roads start from: an administrator the road logs in as (logInAsAlice), one
// patient and one institute to choose. Gives the patient's id, or -1.
int wizardArchive(RoadRun& road);

// The road's pictures `names`, each of the window's size, copied into `folder` (made when missing) to be
// looked at; false with `why` naming the first that is not.
bool keepPictures(const RoadRun& road, const QString& folder, const QStringList& names, QString* why);

// The road run to its end and held, then its pictures `names` kept in `folder` (keepPictures); false
// with `why` saying what did not hold.
bool walkRoad(RoadRun& road, const QString& folder, const QStringList& names, QString* why,
              int timeoutMs = roadRunTimeout);

// The folder `from` copied whole to `to` (cp -r), as a road's exports go to the next run; false when
// the copy failed.
bool copyFolder(const QString& from, const QString& to);

// The first value of `statement`'s first row on the open archive, as a number (a count, an id); -1 when
// the statement fails or gives no row.
int archiveNumber(const QString& statement);

} // namespace ovt::test
