#include "archiveqmlsetup.h"
#include "ovt_presetfolder.h"
#include "ovt_testsupport.h"
#include "viewfixtures.h"

#include "media/presetmanager.h"
#include "plugin/fmdpluginsettings.h"
#include "plugin/ovtfmdvantor.h"
#include "services/datafolders.h"
#include "settings/pluginsettingsfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSemaphore>
#include <QThreadPool>
#include <QtQuickTest/quicktest.h>

#include <unistd.h>

namespace ovt::test {

// What the FMD view tests read and arrange beyond the archive: picture sizes and frames, the preset files,
// and a study storage folder that refuses new files.
class FmdTestFixtures : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QSize imageSize(const QVariant& image) const { return image.value<QImage>().size(); }

    // A frame of one colour, as a player's preview gives one.
    Q_INVOKABLE QVariant frame(int width, int height) const
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        return image;
    }

    Q_INVOKABLE bool clearPresets() const { return clearPresetFolder(); }

    // Paths below the presets folder, sorted.
    Q_INVOKABLE QStringList presetFiles() const { return presetFolderFiles(); }

    // Read-only; as root, whom modes do not stop, the folder is moved aside for a file of its name.
    Q_INVOKABLE bool lockFolder(const QString& folder) const
    {
        if (geteuid() != 0)
            return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (!QDir().rename(folder, folder + QStringLiteral(".locked")))
            return false;
        QFile blocker(folder);
        return blocker.open(QIODevice::WriteOnly);
    }

    Q_INVOKABLE bool unlockFolder(const QString& folder) const
    {
        if (geteuid() != 0)
            return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                     | QFile::ExeOther);
        return QFile::remove(folder) && QDir().rename(folder + QStringLiteral(".locked"), folder);
    }

    // The plug-in's settings file: its path, a map written into it past the plug-in's own check, and
    // its bytes (base64) to tell whether it changed.
    Q_INVOKABLE QString settingsPath() const { return FMDPluginSettings::defaultPath(); }
    Q_INVOKABLE bool writeSettingsFile(const QVariantMap& settings) const
    {
        return PluginSettingsFile(FMDPluginSettings::defaultPath(), FMDPluginSettings::defaults()).write(settings);
    }
    Q_INVOKABLE QString fileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64()) : QString();
    }

    // The id `object` has in the file that made `part` (a file's root is named in its parts' context,
    // not in its own, which is its host's); empty when it has none there.
    Q_INVOKABLE QString idOf(QObject* object, QObject* part) const
    {
        const QQmlContext* context = part ? qmlContext(part) : nullptr;
        return context && object ? context->nameForObject(object) : QString();
    }

    // Every thread of the global pool kept busy until releasePool(), so that work handed to it (a
    // document's asynchronous save) waits in its queue meanwhile; false when the threads were not all
    // taken within 10 s.
    Q_INVOKABLE bool holdPool()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        for (int i = 0; i < threads; ++i) {
            pool->start([this] {
                m_taken.release();
                m_release.acquire();
            });
        }
        m_held += threads;
        return m_taken.tryAcquire(threads, 10000);
    }

    Q_INVOKABLE void releasePool()
    {
        m_release.release(m_held);
        m_held = 0;
    }

    ~FmdTestFixtures() override
    {
        releasePool();
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore m_taken;
    QSemaphore m_release;
    int m_held = 0;
};

// The harness over an archive of the tests' own with the FMD plug-in published as "FMD", the
// library's source types, and the test views' grabbers and files.
class FmdViewsSetup : public QObject
{
    Q_OBJECT

public:
    FmdViewsSetup() : m_archive({[]() -> OVTPluginInterface* { return new OVTFMDVantor; }}) {}

public slots:
    void applicationAvailable()
    {
        m_archive.applicationAvailable();
        ovt::test::registerSourceTypes();
        m_grabbers = new TestGrabberManager;
        m_fixtures = new ViewFixtures;
        m_fmdFixtures = new FmdTestFixtures;
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_archive.qmlEngineAvailable(engine);
        m_grabbers->reset();
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("GrabberManager"), m_grabbers);
        context->setContextProperty(QStringLiteral("viewFixtures"), m_fixtures);
        context->setContextProperty(QStringLiteral("fmdTest"), m_fmdFixtures);
        // The program's preset store over the data folder the program makes at its start.
        QDir().mkpath(getDataLocationDirectory());
        auto* presets = new PresetManager(engine);
        presets->loadPresets();
        context->setContextProperty(QStringLiteral("presetManager"), presets);
    }
    void cleanupTestCase()
    {
        delete m_fmdFixtures;
        delete m_fixtures;
        delete m_grabbers;
        m_fixtures = nullptr;
        m_fmdFixtures = nullptr;
        m_grabbers = nullptr;
        m_archive.cleanupTestCase();
    }

private:
    ArchiveQmlSetup m_archive;
    TestGrabberManager* m_grabbers = nullptr;
    ViewFixtures* m_fixtures = nullptr;
    FmdTestFixtures* m_fmdFixtures = nullptr;
};

} // namespace ovt::test

int main(int argc, char** argv)
{
    // The threaded render loop drives animations itself; the tests' clock needs the basic loop's.
    qputenv("QSG_RENDER_LOOP", "basic");
    ovt::test::isolateUserFolders();
    ovt::test::FmdViewsSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "fmdviewsmain.moc"
