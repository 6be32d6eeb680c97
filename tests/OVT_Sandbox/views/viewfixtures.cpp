/*
 * Gives QML tests scripted grabber devices, files in a temporary folder, a captured log and a
 * probe simulator. SandboxViewSetup makes the grabber manager and the fixtures once, publishes the
 * same two objects in the root context of each engine and deletes them in cleanupTestCase. They
 * outlive an engine: the request count starts again with a new one, while files, a log capture and
 * a simulator stay until they are removed or released. The file methods return URL text and accept
 * it back through localPath. Failures come back as an empty string, false or -1, which the test
 * has to check.
 */
#include "viewfixtures.h"

#include "ovt_testsupport.h"
#include "simulatorprocess.h"

#include "media/mediatypes.h"
#include "player/grabberdevice.h"
#include "player/playertypes.h"
#include "probe/probetypes.h"
#include "settings/settingsmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>

namespace ovt::test {

namespace {

// A grabber mode whose input is a lavfi graph instead of a capture device.
class LavfiDevice : public GrabberDevice
{
public:
    LavfiDevice(const QString& graph, QObject* parent) : GrabberDevice(parent), m_graph(graph) {}
    QString getSource() const override { return QStringLiteral("avdevice://lavfi:") + m_graph; }

private:
    QString m_graph;
};

} // namespace

void TestGrabberManager::getAvailableDevices()
{
    ++m_requests;
    emit requestsChanged();
}

// A key missing from an entry gives an empty string, not an error. The devices are children of the
// manager, so those of earlier announcements stay valid until the manager is deleted; reset() does
// not remove them.
void TestGrabberManager::announce(const QVariantList& entries)
{
    QList<GrabberDevice*> devices;
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        auto* device = new GrabberDevice(this);
        device->setName(map.value(QStringLiteral("name")).toString());
        device->setFriendlyName(map.value(QStringLiteral("friendlyName")).toString());
        device->setId(map.value(QStringLiteral("id")).toString());
        devices.append(device);
    }
    emitReady(devices);
}

void TestGrabberManager::announceLavfi(const QVariantList& entries)
{
    QList<GrabberDevice*> devices;
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        auto* device = new LavfiDevice(map.value(QStringLiteral("graph")).toString(), this);
        device->setName(map.value(QStringLiteral("name")).toString());
        device->setFriendlyName(map.value(QStringLiteral("friendlyName")).toString());
        // The default of 25 applies only when "fps" is missing; a value that is no number converts
        // to 0.
        device->setFrameRate(map.value(QStringLiteral("fps"), 25.0).toDouble());
        devices.append(device);
    }
    emitReady(devices);
}

void TestGrabberManager::emitReady(const QList<GrabberDevice*>& devices)
{
    QVariantList list;
    for (GrabberDevice* device : devices)
        list.append(QVariant::fromValue(device));
    emit devicesReady(list);
}

void TestGrabberManager::reset()
{
    // Only the count goes back to 0. The signal is emitted even when it was 0 already.
    m_requests = 0;
    emit requestsChanged();
}

ViewFixtures::ViewFixtures() = default;

ViewFixtures::~ViewFixtures() = default;

QString ViewFixtures::localPath(const QString& file)
{
    const QUrl url(file);
    return url.isLocalFile() ? url.toLocalFile() : file;
}

QString ViewFixtures::makeTestVideo(const QString& name, int seconds)
{
    // The name must be relative: QTemporaryDir::filePath returns an empty string for an absolute
    // one.
    const QString path = m_folder.filePath(name);
    // Blocks until ffmpeg ends. A program that cannot be started or that crashes gives a negative
    // result, so it counts as failed like a non-zero exit code. With -y a second call with the
    // same name replaces the file.
    const int made = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25"),
         QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
         QStringLiteral("-g"), QStringLiteral("25"), path});
    return made == 0 ? QUrl::fromLocalFile(path).toString() : QString();
}

QString ViewFixtures::fileUrl(const QString& name) const
{
    return QUrl::fromLocalFile(m_folder.filePath(name)).toString();
}

QString ViewFixtures::readFile(const QString& file) const
{
    QFile in(localPath(file));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(in.readAll());
}

QString ViewFixtures::makeFile(const QString& name) const
{
    // Opening for writing empties a file that exists already. Folders within the name must exist;
    // makeFolder() makes them.
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    return QUrl::fromLocalFile(file.fileName()).toString();
}

QString ViewFixtures::makeFolder(const QString& name) const
{
    const QString path = m_folder.filePath(name);
    // mkpath also makes missing parents and succeeds when the folder is there already.
    return QDir().mkpath(path) ? QUrl::fromLocalFile(path).toString() : QString();
}

QStringList ViewFixtures::filesIn(const QString& folder) const
{
    // Subfolders are left out, and a folder that does not exist gives an empty list.
    return QDir(localPath(folder)).entryList(QDir::Files, QDir::Name);
}

bool ViewFixtures::fileExists(const QString& file) const
{
    return QFile::exists(localPath(file));
}

bool ViewFixtures::removeFile(const QString& file) const
{
    const QString path = localPath(file);
    // True means that the file is gone afterwards, so a file that was never there counts as
    // removed.
    return !QFile::exists(path) || QFile::remove(path);
}

int ViewFixtures::videoFrames(const QString& file) const
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                 localPath(file)});
    // The wait also fails when ffprobe does not start. After 30 seconds without an end, the return
    // destroys the QProcess, which kills the process.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return -1;
    // "50" and a line break are trimmed and read as 50; output that is no number, such as none at
    // all, gives -1 and not 0 frames.
    bool ok = false;
    const int frames = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? frames : -1;
}

QString ViewFixtures::desktopFolder() const
{
    const QString folder = QDir::homePath() + QStringLiteral("/Desktop");
    QDir().mkpath(folder);
    return folder;
}

void ViewFixtures::captureLog()
{
    m_log = std::make_unique<MessageCatcher>();
}

void ViewFixtures::releaseLog()
{
    // The collected lines go with the catcher: logLines() is empty and logged() is 0 from here on,
    // so read them first.
    m_log.reset();
}

QStringList ViewFixtures::logLines() const
{
    return m_log ? m_log->messages() : QStringList();
}

// Counts lines, not occurrences: a line that holds the text twice counts once. Upper and lower
// case differ.
int ViewFixtures::logged(const QString& text) const
{
    int count = 0;
    for (const QString& line : logLines()) {
        if (line.contains(text))
            ++count;
    }
    return count;
}

bool ViewFixtures::startProbeSimulator()
{
    // The object is kept even when start() fails, and a further call replaces it. The signal comes
    // after start(), so that a binding on simulatorPort reads the port of the started simulator.
    m_simulator = std::make_unique<SimulatorProcess>();
    const bool started = m_simulator->start();
    emit simulatorChanged();
    return started;
}

void ViewFixtures::stopProbeSimulator()
{
    // Reset before the signal: bindings that read simulatorPort again then get the empty string.
    m_simulator.reset();
    emit simulatorChanged();
}

int ViewFixtures::simulatorSaid(const QString& line) const
{
    // The whole line must match, unlike in logged(), which looks for a part of it.
    return m_simulator ? static_cast<int>(m_simulator->lines().count(line)) : 0;
}

QString ViewFixtures::simulatorPort() const
{
    return m_simulator ? m_simulator->portText() : QString();
}

SandboxViewSetup::SandboxViewSetup() = default;

SandboxViewSetup::~SandboxViewSetup() = default;

void SandboxViewSetup::applicationAvailable()
{
    m_harness.applicationAvailable();
    // As OVTCommon::init registers them; the context properties come from the tests' own objects.
    mediatypes::registerTypes(nullptr);
    probetypes::registerTypes();
    playertypes::registerTypes(nullptr);
    // The video player reads its flags from the settings service.
    SettingsManager::init(qApp, nullptr);
    // Neither object has a parent; cleanupTestCase() deletes them.
    m_grabbers = new TestGrabberManager;
    m_fixtures = new ViewFixtures;
}

void SandboxViewSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    m_harness.qmlEngineAvailable(engine);
    // The manager is shared by the engines, so requests counted under the previous one must not
    // show in the next.
    m_grabbers->reset();
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("GrabberManager"), m_grabbers);
    context->setContextProperty(QStringLiteral("viewFixtures"), m_fixtures);
    context->setContextProperty(QStringLiteral("settingsManager"), settingsManager());
}

void SandboxViewSetup::cleanupTestCase()
{
    // The fixtures go first, with their log catcher, simulator and temporary folder. The settings
    // service and the harness, which were set up before them, follow in reverse order. The null
    // pointers make a second delete harmless.
    delete m_fixtures;
    delete m_grabbers;
    m_fixtures = nullptr;
    m_grabbers = nullptr;
    SettingsManager::uninit();
    m_harness.cleanupTestCase();
}

} // namespace ovt::test
