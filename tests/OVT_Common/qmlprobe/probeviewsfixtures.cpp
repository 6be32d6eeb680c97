/*
 * Gives QML tests a plug-in that counts and marks frames, plain grey images whose pixels can be
 * read back, and a wall clock they can move. The setup runs the shared view setup first at every
 * stage and then adds its own part. One fixtures object is made before the engines, published to
 * each of them and deleted at the end, while each engine gets a preset store of its own.
 */
#include "probeviewsfixtures.h"
#include "ovt_presetfolder.h"

#include "media/presetmanager.h"
#include "probe/probeprocessor.h"
#include "services/datafolders.h"

#include <QColor>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>

#include <opencv2/imgproc.hpp>

namespace ovt::test {

void CountingPlugin::onFrameReceived(const cv::Mat& img, double timestamp, bool)
{
    ++m_frames;
    m_lastTime = timestamp;
    m_lastSize = QSize(img.cols, img.rows);
    cv::Mat target = img;
    cv::rectangle(target, cv::Rect(0, 0, 4, 4), cv::Scalar(0, 0, 255, 255), cv::FILLED);
    emit framesChanged();
}

QImage ProbeTestFixtures::frame(int width, int height, int index) const
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Neighbouring indexes give clearly different greys, between 40 and 239 for an index of 0 or
    // more: 0 gives 40, 1 gives 77, and 6 wraps round to 62.
    const int grey = 40 + (index * 37) % 200;
    image.fill(QColor(grey, grey, grey));
    return image;
}

QSize ProbeTestFixtures::imageSize(const QVariant& image) const
{
    return image.value<QImage>().size();
}

QString ProbeTestFixtures::pixel(const QVariant& image, int x, int y) const
{
    return QColor(image.value<QImage>().pixel(x, y)).name(QColor::HexRgb);
}

void ProbeTestFixtures::holdClock(QObject* processor)
{
    auto* probeProcessor = qobject_cast<ProbeProcessor*>(processor);
    if (!probeProcessor)
        return;
    // The fixtures outlive every engine, and so every processor.
    probeProcessor->setTimeSource([this]() { return m_now; });
}

void ProbeTestFixtures::setClock(qint64 milliseconds)
{
    m_now = milliseconds;
}

bool ProbeTestFixtures::clearPresets() const
{
    return clearPresetFolder();
}

QStringList ProbeTestFixtures::presetFiles() const
{
    QStringList files = presetFolderFiles();
    // Keeps the files inside an owner folder and drops those directly in the presets folder, whose
    // relative path has no slash.
    files.removeIf([](const QString& path) { return !path.contains(u'/'); });
    return files;
}

ProbeViewSetup::ProbeViewSetup() = default;

ProbeViewSetup::~ProbeViewSetup() = default;

void ProbeViewSetup::applicationAvailable()
{
    m_views.applicationAvailable();
    qmlRegisterType<CountingPlugin>("OVTProbeTest", 1, 0, "CountingPlugin");
    m_fixtures = new ProbeTestFixtures;
}

void ProbeViewSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    m_views.qmlEngineAvailable(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("probeTest"), m_fixtures);
    // As the program publishes it, over the data folder the program makes at its start.
    QDir().mkpath(getDataLocationDirectory());
    // The engine is the parent and deletes the store, unlike the fixtures, which have no parent
    // and are deleted in cleanupTestCase.
    auto* presets = new PresetManager(engine);
    presets->loadPresets();
    engine->rootContext()->setContextProperty(QStringLiteral("presetManager"), presets);
}

void ProbeViewSetup::cleanupTestCase()
{
    m_views.cleanupTestCase();
    delete m_fixtures;
    m_fixtures = nullptr;
}

} // namespace ovt::test
