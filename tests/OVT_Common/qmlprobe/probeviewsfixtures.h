#pragma once

// What the tests of the probe player and the live probe panel need beyond the test views' fixtures
// (viewfixtures.h): an analysis plug-in that counts the frames it gets and draws into each, probe
// images of known content, and a wall clock of the frame processor that the test moves.

#include "viewfixtures.h"

#include "../study/inprocessplugin.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

class ProbeProcessor;

namespace ovt::test {

// QML type CountingPlugin of "OVTProbeTest" 1.0: every frame is counted with its time and gets a red
// 4 x 4 box at its top-left corner, as a plug-in draws its overlay. Its study extension is
// `studyExtension` ("tst" unless set), which the probe panel joins to the probe model as its preset key.
class CountingPlugin : public InProcessPlugin
{
    Q_OBJECT
    Q_INTERFACES(OVTPluginInterface)
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)
    Q_PROPERTY(double lastTime READ lastTime NOTIFY framesChanged)
    Q_PROPERTY(QSize lastSize READ lastSize NOTIFY framesChanged)
    Q_PROPERTY(QString studyExtension MEMBER m_studyExtension)

public:
    int frames() const { return m_frames; }
    double lastTime() const { return m_lastTime; }
    QSize lastSize() const { return m_lastSize; }
    QString getPluginStudyExtension() const override { return m_studyExtension; }

    void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) override;

signals:
    void framesChanged();

private:
    int m_frames = 0;
    double m_lastTime = 0;
    QSize m_lastSize;
    QString m_studyExtension = QStringLiteral("tst");
};

// Published as "probeTest".
class ProbeTestFixtures : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A probe image of `width` x `height` in one grey level from `index`, opaque.
    Q_INVOKABLE QImage frame(int width, int height, int index) const;
    Q_INVOKABLE QSize imageSize(const QVariant& image) const;
    Q_INVOKABLE QString pixel(const QVariant& image, int x, int y) const;
    // From now on the processor's wall clock reads what the test sets with setClock.
    Q_INVOKABLE void holdClock(QObject* processor);
    Q_INVOKABLE void setClock(qint64 milliseconds);
    // The preset store's folder emptied (the store keeps what it loaded until its refresh()).
    Q_INVOKABLE bool clearPresets() const;
    // The files below the presets folder, as "<owner folder>/<file>", sorted; the last-used file left out.
    Q_INVOKABLE QStringList presetFiles() const;

private:
    qint64 m_now = 0;
};

// The test views' setup, then the types and the context property above, and the program's preset store
// `presetManager` over the presets folder of the test's own data folder.
class ProbeViewSetup : public QObject
{
    Q_OBJECT

public:
    ProbeViewSetup();
    ~ProbeViewSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    SandboxViewSetup m_views;
    ProbeTestFixtures* m_fixtures = nullptr;
};

} // namespace ovt::test
