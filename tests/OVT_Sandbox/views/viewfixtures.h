#pragma once

// What the tests of the program's test views need beyond the QML test harness: the harness setup with
// the library's media, probe and player types, the settings service `settingsManager` (its flags, no
// archive), a grabber manager whose devices the test announces, and fixtures the QML cannot make
// itself (test videos, the probe simulator, the log).

#include "qmlharness.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class GrabberDevice;
class SimulatorProcess;

namespace ovt::test {

class MessageCatcher;

// Stands in for the process-wide grabber manager as the context property "GrabberManager": a listing
// is only counted; the test announces the devices it wants with announce().
class TestGrabberManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int requests READ requests NOTIFY requestsChanged)

public:
    using QObject::QObject;

    int requests() const { return m_requests; }

    Q_INVOKABLE void getAvailableDevices();
    // Each entry a map with "name", "friendlyName" and "id"; devicesReady follows at once.
    Q_INVOKABLE void announce(const QVariantList& entries);
    // Devices whose input is a lavfi graph (the test source stands in for a camera), each entry a map
    // with "name", "friendlyName", "graph" and "fps"; devicesReady follows at once.
    Q_INVOKABLE void announceLavfi(const QVariantList& entries);
    Q_INVOKABLE void reset();

signals:
    void devicesReady(QVariantList devices);
    void requestsChanged();

private:
    void emitReady(const QList<GrabberDevice*>& devices);

    int m_requests = 0;
};

// Files, the probe simulator and the log, published as "viewFixtures".
class ViewFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString simulatorPort READ simulatorPort NOTIFY simulatorChanged)

public:
    ViewFixtures();
    ~ViewFixtures() override;

    // A video of `seconds` seconds at 25 frames per second with a key frame every second, made by
    // ffmpeg's test source; the URL text of the file, empty when it could not be made.
    Q_INVOKABLE QString makeTestVideo(const QString& name, int seconds);
    // The URL text of a file in the fixtures' folder (not made).
    Q_INVOKABLE QString fileUrl(const QString& name) const;
    // An empty file in the fixtures' folder; its URL text.
    Q_INVOKABLE QString makeFile(const QString& name) const;
    // A folder in the fixtures' folder, made; its URL text.
    Q_INVOKABLE QString makeFolder(const QString& name) const;
    // The names of the files in a folder (URL text or path), sorted.
    Q_INVOKABLE QStringList filesIn(const QString& folder) const;
    // For a URL text or a path.
    Q_INVOKABLE bool fileExists(const QString& file) const;
    Q_INVOKABLE bool removeFile(const QString& file) const;
    // The text of a file by URL text or path; empty when it does not read.
    Q_INVOKABLE QString readFile(const QString& file) const;
    // The number of video frames of a file, by ffprobe; -1 when it does not read.
    Q_INVOKABLE int videoFrames(const QString& file) const;
    // The user's desktop folder, made when missing (the test views record there).
    Q_INVOKABLE QString desktopFolder() const;

    // Messages from now on, until releaseLog() (or the end of the test function's object).
    Q_INVOKABLE void captureLog();
    Q_INVOKABLE void releaseLog();
    Q_INVOKABLE QStringList logLines() const;
    Q_INVOKABLE int logged(const QString& text) const;

    Q_INVOKABLE bool startProbeSimulator();
    Q_INVOKABLE void stopProbeSimulator();
    // Report lines of the simulator equal to `line` so far.
    Q_INVOKABLE int simulatorSaid(const QString& line) const;
    QString simulatorPort() const;

signals:
    void simulatorChanged();

private:
    static QString localPath(const QString& file);

    QTemporaryDir m_folder;
    std::unique_ptr<MessageCatcher> m_log;
    std::unique_ptr<SimulatorProcess> m_simulator;
};

// The harness setup, the settings service, then the types and context properties above in every engine.
class SandboxViewSetup : public QObject
{
    Q_OBJECT

public:
    SandboxViewSetup();
    ~SandboxViewSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    QmlHarnessSetup m_harness;
    TestGrabberManager* m_grabbers = nullptr;
    ViewFixtures* m_fixtures = nullptr;
};

} // namespace ovt::test
