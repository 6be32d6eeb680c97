/*
 * Runs the real program on a road, a file of steps, in folders of its own, and judges how it went.
 * A RoadRun gathers the road's file, extra environment variables and an optional signal; run()
 * starts the launcher with them and keeps its exit code and error output. held() and failedAt()
 * then compare these with the road's file and the pictures, so they mean something only after
 * run(). The launcher stands in a program folder made once and shared by the runs of the process.
 * The free functions at the end prepare a common archive, walk a road, keep its pictures and read
 * the archive afterwards.
 */
#include "roadrun.h"

#include "ovt_testsupport.h"
#include "roadparser.h"
#include "simulatorprocess.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

#include <csignal>
#include <sys/types.h>
namespace ovt::test {

namespace {

// The launcher with what the program finds beside it: the common library and its modules, the
// resources (the user manual), and in its plug-in folder the shipped plug-ins. A copy, since the
// program finds its folder from its own file, links resolved; made once for the test process.
QString programFolderLauncher()
{
    static QString launcher;
    if (!launcher.isEmpty())
        return launcher;
    // Inside the test's own folders (OVT_TEST_MAIN), which go when the test ends.
    if (userFoldersRoot().isEmpty())
        return {};
    const QFileInfo built(QStringLiteral(OVT_LAUNCHER_PATH));
    const QDir from = built.absoluteDir();
    QDir bin(userFoldersRoot() + QStringLiteral("/program/bin"));
    if (!bin.mkpath(QStringLiteral("plugins")))
        return {};
    const QStringList libraries = from.entryList({QStringLiteral("lib*.so")}, QDir::Files);
    for (const QString& library : libraries) {
        if (!QFile::link(from.filePath(library), bin.filePath(library)))
            return {};
    }
    for (const char* plugin : {"libOVT_Carotid_Vantor.so", "libOVT_FMD_Vantor.so"}) {
        const QString file = QStringLiteral("plugins/") + QLatin1String(plugin);
        if (!QFile::link(from.filePath(file), bin.filePath(file)))
            return {};
    }
    // The resources the installation keeps beside the program's folder (the user manual).
    const QString resources = QStringLiteral("../Resources");
    // The ".." is taken out of both paths, so the link lands at "program/Resources", beside
    // "program/bin", not inside it.
    if (!QFile::link(QDir::cleanPath(from.absoluteFilePath(resources)), QDir::cleanPath(bin.absoluteFilePath(resources))))
        return {};
    if (!QFile::copy(built.absoluteFilePath(), bin.filePath(built.fileName())))
        return {};
    // Set last, so a folder made only in part is never handed out.
    launcher = bin.filePath(built.fileName());
    return launcher;
}

} // namespace

QString programFolder()
{
    const QString launcher = programFolderLauncher();
    // The launcher lies in "program/bin", so one level up is the folder that holds both "bin" and
    // "Resources".
    return launcher.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(launcher).absolutePath() + QStringLiteral("/.."));
}

bool isQmlWarningLine(const QString& line)
{
    // Two words, a W or a C, the arrow, then either a .qml or .js file with a line number or a
    // text starting with "QML ". "a b W-> Main.qml:12:5: text" matches; without the ":12:5", or
    // with another letter before the arrow, it does not.
    static const QRegularExpression pattern(
        QStringLiteral("^\\S+\\s+\\S+ [WC]-> (.*(\\.qml|\\.js)(:\\d+)+.*|QML .*)$"));
    return pattern.match(line).hasMatch();
}

namespace {

// A bare name is looked up in the roads folder, while anything with a slash is taken as a path, so
// a road in the current folder has to be given as "./name".
QString roadFile(const QString& road)
{
    return road.contains(u'/') ? road : QStringLiteral(OVT_ROADS_DIR "/") + road;
}

} // namespace

RoadRun::RoadRun(const QString& road)
    : m_road(roadFile(road))
{
    // Both folders are made here, so the paths in these variables exist before the program starts.
    m_extra.insert(QStringLiteral("OVT_ROAD_PICTURES"), m_folders.folder(QStringLiteral("pictures")));
    m_extra.insert(QStringLiteral("OVT_ROAD_DATA"), m_folders.folder(QStringLiteral("data-files")));
}

RoadRun::~RoadRun() = default;

void RoadRun::setEnvironment(const QString& name, const QString& value)
{
    m_extra.insert(name, value);
}

// The folders and the extra variables stay, so a second road goes on from the data the first one
// left. The signal is dropped, so signalWhen() has to come after this call. The kept output is
// still the earlier road's until run() is called again.
void RoadRun::setRoad(const QString& road)
{
    m_road = roadFile(road);
    m_signal = 0;
}

// Only noted here; run() sends the signal once the text appears in the error output. A number of 0
// means no signal.
void RoadRun::signalWhen(const QByteArray& text, int signalNumber)
{
    m_signalText = text;
    m_signal = signalNumber;
}

bool RoadRun::startProbeSimulator()
{
    // Kept as a member because the simulator has to outlive this call and serve the program during
    // run(). The port is known only after the start, so this must come before run().
    m_simulator = std::make_unique<SimulatorProcess>();
    if (!m_simulator->start())
        return false;
    m_extra.insert(QStringLiteral("OVT_ROAD_PROBE_PORT"), m_simulator->portText());
    return true;
}

QProcessEnvironment RoadRun::environment() const
{
    QProcessEnvironment environment = m_folders.environment();
    // These are inserted last, so a name given to setEnvironment() wins over the same name from
    // the run's folders.
    environment.insert(m_extra);
    return environment;
}

bool RoadRun::run(int timeoutMs)
{
    const QString launcher = programFolderLauncher();
    if (launcher.isEmpty()) {
        m_output = "the program folder could not be made";
        return false;
    }
    QProcess program;
    program.setProcessEnvironment(environment());
    if (m_signal != 0) {
        // As a session starts the program: with the signal's own action, whatever this process ignores.
        const int number = m_signal;
        // An ignored signal stays ignored in a program started from this process, which would then
        // never react to it. The modifier runs in the child just before the launcher replaces it,
        // and so leaves this process's own handling alone.
        program.setChildProcessModifier([number] { ::signal(number, SIG_DFL); });
        program.setReadChannel(QProcess::StandardError);
    }
    program.start(launcher, {QStringLiteral("--road"), m_road, QStringLiteral("--pictures"),
                             m_folders.folder(QStringLiteral("pictures"))});
    QByteArray said;
    bool ended = false;
    if (m_signal != 0 && program.waitForStarted(timeoutMs)) {
        const QDeadlineTimer deadline(timeoutMs);
        // The search covers all the output so far, since the text may arrive split over two reads.
        // The loop also ends when the program does or when the time is up, and the short wait
        // keeps these checks frequent.
        while (program.state() == QProcess::Running && !deadline.hasExpired() && !said.contains(m_signalText)) {
            program.waitForReadyRead(100);
            said += program.readAllStandardError();
        }
        if (said.contains(m_signalText))
            ::kill(pid_t(program.processId()), m_signal);
        // The program may have ended inside the loop, and waitForFinished() returns false for a
        // process that is no longer running, so its state is noted first.
        ended = program.state() == QProcess::NotRunning;
        // Time spent in the loop counts against the limit: of 60000 ms with 15000 used, 45000
        // remain for the end.
        timeoutMs = std::max(0, int(deadline.remainingTime()));
    }
    m_finished = ended || program.waitForFinished(timeoutMs);
    if (!m_finished) {
        program.kill();
        // Waits for the killed program to be gone, so that its exit status and last output can be
        // read below.
        program.waitForFinished();
    }
    // A crash or a kill gives -1, which no program can return as its own code here, since those
    // run from 0 to 255.
    m_exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    // What the loop has read is no longer in the process's buffer, so it goes in front of the
    // rest.
    m_output = said + program.readAllStandardError();
    return m_finished;
}

QString RoadRun::picturePath(const QString& name) const
{
    return m_folders.folder(QStringLiteral("pictures")) + u'/' + name;
}

// A missing or unreadable file gives a null image of size 0 x 0, which the size check of
// keepPictures() refuses.
QImage RoadRun::picture(const QString& name) const
{
    return QImage(picturePath(name));
}

// The launcher's own lines (what the road did and where it failed) and the last lines of the output;
// the whole output goes to the test's log, since a test's message is cut short.
QString RoadRun::tail() const
{
    const QStringList lines = QString::fromUtf8(m_output).split(u'\n');
    QStringList launcher;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("launcher: ")))
            launcher << line;
    }
    qInfo().noquote() << "The program's output:\n" + QString::fromUtf8(m_output);
    // The run's folder goes with the test: its pictures are kept in the build folder to be looked at.
    const QDir kept(QStringLiteral(OVT_ROAD_FAILURES_DIR));
    kept.mkpath(QStringLiteral("."));
    const QDir pictures(m_folders.folder(QStringLiteral("pictures")));
    const QStringList names = pictures.entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : names) {
        // QFile::copy does not overwrite, so a picture kept from an earlier failure would
        // otherwise stay in place of the new one.
        QFile::remove(kept.filePath(name));
        QFile::copy(pictures.filePath(name), kept.filePath(name));
    }
    if (!names.isEmpty())
        launcher << QStringLiteral("(its pictures are kept in %1)").arg(kept.path());
    // At most the last nine entries, the note on the pictures included: of 12, mid(3) leaves the
    // fourth to the twelfth; with nine or fewer, the start is held at 0 and all stay.
    return QStringLiteral("\n") + launcher.mid(std::max<qsizetype>(0, launcher.size() - 9)).join(u'\n');
}

QStringList RoadRun::qmlWarnings() const
{
    QStringList warnings;
    const QStringList lines = QString::fromUtf8(m_output).split(u'\n');
    for (const QString& line : lines) {
        if (isQmlWarningLine(line))
            warnings << line;
    }
    return warnings;
}

QStringList RoadRun::expectedWarnings(QString* error) const
{
    QFile file(m_road);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("the road %1 does not read").arg(m_road);
        return {};
    }
    const QProcessEnvironment values = environment();
    // The parser gets the values the program is started with, so a variable in the road's text
    // reads the same on both sides. An unset variable gives nullopt, which the parser can tell
    // from an empty value.
    const RoadParser parser([&values](const QString& name) -> std::optional<QString> {
        if (!values.contains(name))
            return std::nullopt;
        return values.value(name);
    });
    const std::optional<Road> road = parser.parse(QString::fromUtf8(file.readAll()), error);
    // A road that does not parse gives an empty list, just like one that expects nothing, so the
    // caller has to look at the error.
    return road ? road->expectedWarnings : QStringList();
}

QStringList RoadRun::unexpectedWarnings() const
{
    QString error;
    const QStringList expected = expectedWarnings(&error);
    QStringList unexpected;
    const QStringList warnings = qmlWarnings();
    for (const QString& warning : warnings) {
        // An expected text only has to be part of the line, and one text covers every warning that
        // contains it.
        const bool known = std::any_of(expected.begin(), expected.end(),
                                       [&warning](const QString& text) { return warning.contains(text); });
        if (!known)
            unexpected << warning;
    }
    return unexpected;
}

// The checks go from the run as a whole to its details, and the first one that fails fills in the
// reason. On success the reason is left as it was.
bool RoadRun::held(QString* why) const
{
    const QString name = QFileInfo(m_road).completeBaseName();
    if (!m_finished) {
        *why = QStringLiteral("the program did not end") + tail();
        return false;
    }
    if (m_exitCode != 0) {
        *why = QStringLiteral("the launcher ended with %1").arg(m_exitCode) + tail();
        return false;
    }
    // An exit code of 0 does not show that this road ran, so its name has to appear too:
    // "/x/save.road" is looked for as "road save starts".
    if (!m_output.contains(QByteArray("launcher: road ") + name.toUtf8() + " starts")) {
        *why = QStringLiteral("the road never started") + tail();
        return false;
    }
    QString error;
    const QStringList expected = expectedWarnings(&error);
    if (!error.isEmpty()) {
        *why = error;
        return false;
    }
    const QStringList unexpected = unexpectedWarnings();
    if (!unexpected.isEmpty()) {
        *why = QStringLiteral("QML warnings the road does not expect:\n") + unexpected.join(u'\n');
        return false;
    }
    const QStringList warnings = qmlWarnings();
    // The reverse check: each expected text must have come at least once, so an expectation that
    // no longer applies fails the road.
    for (const QString& text : expected) {
        const bool seen = std::any_of(warnings.begin(), warnings.end(),
                                      [&text](const QString& warning) { return warning.contains(text); });
        if (!seen) {
            *why = QStringLiteral("the expected warning \"%1\" did not come").arg(text) + tail();
            return false;
        }
    }
    return true;
}

bool RoadRun::failedAt(int line, QString* why) const
{
    const QString name = QFileInfo(m_road).completeBaseName();
    if (!m_finished || m_exitCode != roadexit::failed) {
        *why = QStringLiteral("the launcher ended with %1, not with a failed step's %2").arg(m_exitCode).arg(roadexit::failed) + tail();
        return false;
    }
    const QByteArray said = QStringLiteral("launcher: road %1 failed at line %2 (").arg(name).arg(line).toUtf8();
    if (!m_output.contains(said)) {
        *why = QStringLiteral("no line \"%1\"").arg(QString::fromUtf8(said)) + tail();
        return false;
    }
    const QString picture = picturePath(name + QStringLiteral("-failed.png"));
    // The output has to name the picture's full path, and the file has to load as an image.
    if (!m_output.contains(picture.toUtf8()) || QImage(picture).isNull()) {
        *why = QStringLiteral("no failure picture %1").arg(picture) + tail();
        return false;
    }
    return true;
}

bool RoadRun::openLeftArchive()
{
    // The folders come before the database, which is not tried when they fail. This opens the
    // archive in this process, so the run's folders must still be alive.
    return storage::initDirectories() && storage::initDatabase();
}

int wizardArchive(RoadRun& road)
{
    int patientId = -1;
    {
        // The builder lives only in this block: its destructor closes the archive before a program
        // is started on it. The road is already made by then, so the archive lands in its folders.
        ArchiveBuilder archive;
        if (archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) <= 0)
            return -1;
        patientId = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("P-1"),
                                       QDate(1980, 2, 3), QStringLiteral("F"));
        Institute north;
        north.set_name(QStringLiteral("Clinica Nord"));
        if (!north.save())
            return -1;
    }
    logInAsAlice(road);
    return patientId;
}

void logInAsAlice(RoadRun& road)
{
    // These must stay the name and password wizardArchive() gives its administrator, or the road's
    // login fails.
    road.setEnvironment(QStringLiteral("OVT_ROAD_USER"), QStringLiteral("alice"));
    road.setEnvironment(QStringLiteral("OVT_ROAD_PASSWORD"), QStringLiteral("Secret1!"));
}

bool keepPictures(const RoadRun& road, const QString& folder, const QStringList& names, QString* why)
{
    const QDir kept(folder);
    if (!kept.mkpath(QStringLiteral("."))) {
        *why = QStringLiteral("no folder %1").arg(folder);
        return false;
    }
    for (const QString& name : names) {
        const QImage picture = road.picture(name);
        // The size check refuses a missing picture as well as one that is not of the whole 1366 x
        // 768 window. Pictures saved before a failing name stay in the folder.
        if (picture.size() != QSize(1366, 768) || !picture.save(kept.filePath(name))) {
            *why = QStringLiteral("no picture %1 of the window").arg(name);
            return false;
        }
    }
    return true;
}

bool walkRoad(RoadRun& road, const QString& folder, const QStringList& names, QString* why, int timeoutMs)
{
    // Only the last 4000 bytes of the output go into the message, the part nearest to where the
    // program hung.
    if (!road.run(timeoutMs)) {
        *why = QStringLiteral("the program did not end by itself: ") + QString::fromUtf8(road.output().right(4000));
        return false;
    }
    // Pictures are kept only for a road that held, so a failed walk leaves nothing in the folder.
    return road.held(why) && keepPictures(road, folder, names, why);
}

bool copyFolder(const QString& from, const QString& to)
{
    QProcess copy;
    // The target must not exist yet: with an existing folder, cp puts the source inside it instead
    // of making the target its copy.
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    return copy.waitForFinished(60000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

int archiveNumber(const QString& statement)
{
    QSqlQuery query(*storage::db());
    // The first column of the first row. -1 stands for a statement that fails or gives no row,
    // while a NULL reads as 0. The archive has to be open in this process, for instance through
    // openLeftArchive().
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace ovt::test
