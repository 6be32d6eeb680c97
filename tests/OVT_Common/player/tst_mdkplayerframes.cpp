#include "ovt_testmain.h"

#include "../media/mediaprobe.h"
#include "numberedvideo.h"
#include "playeritemrig.h"
#include "playerprobe.h"

#include "media/mdkencoder.h"
#include "player/mdkplayer.h"
#include "player/playertypes.h"
#include "settings/configflags.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace ovt::test;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QImage imageOf(const QVariant& value)
{
    return value.value<QImage>();
}

} // namespace

// Runs in a window of its own under Xvfb with Mesa (ctest label "gl"): the item draws with OpenGL.
class TestMdkPlayerFrames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip25;     // 100 numbered frames at 25 fps
    QString m_clipNtsc;   // 60 numbered frames at 29.97 fps
    QString m_still;      // numbered picture 7
    QString m_quarters;   // four coloured quarters
    std::unique_ptr<QQuickWindow> m_window;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A player item filling the window, set up as the views do.
    std::unique_ptr<MdkPlayer> makePlayer(QSizeF size = QSizeF(kWidth, kHeight))
    {
        auto player = std::make_unique<MdkPlayer>(m_window->contentItem());
        player->setSize(size);
        player->setZoomCenter(QPointF(kWidth / 2.0, kHeight / 2.0));
        player->resetMdk();
        return player;
    }

    static void load(MdkPlayer& player, const QString& file)
    {
        player.setSource(QUrl::fromLocalFile(file).toString());
        player.loadSourceMdk();
    }

    // Grabs the window until `check` holds for the picture shown, or 30 s pass.
    QImage grabUntil(const std::function<bool(const QImage&)>& check)
    {
        QImage shown;
        const bool seen = QTest::qWaitFor([&] {
            shown = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
            return check(shown);
        }, 30000);
        Q_UNUSED(seen)
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip25 = path(QStringLiteral("clip25.mp4"));
        QVERIFY(numbered::writeWithEncoder(m_clip25, kWidth, kHeight, 25, 100));
        m_clipNtsc = path(QStringLiteral("ntsc.mp4"));
        QVERIFY(numbered::writeWithFfmpeg(m_clipNtsc, kWidth, kHeight, QStringLiteral("30000/1001"), 60,
                                          {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                           QStringLiteral("-preset"), QStringLiteral("veryfast"),
                                           QStringLiteral("-crf"), QStringLiteral("12")}));
        m_still = path(QStringLiteral("still.png"));
        QVERIFY(numbered::picture(kWidth, kHeight, 7).save(m_still));
        m_quarters = path(QStringLiteral("quarters.png"));
        QVERIFY(numbered::quarters(kWidth, kHeight).save(m_quarters));

        playertypes::registerTypes(nullptr);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(kWidth, kHeight);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase() { m_window.reset(); }

    // What the plug-in draws is shown, upright, with the frame; the kept image is the frame as it came.
    void pluginDrawingsAreShown()
    {
        RecordingPlugin plugin;
        auto player = makePlayer();
        player->setPlugin(&plugin);
        SignalCounts signals_(player.get());
        load(*player, m_still);
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("initialized"), 1, 30000);
        QCOMPARE(plugin.numbers(), QList<int>{7});

        const QPoint inBox = RecordingPlugin::box.tl() == cv::Point(40, 60) ? QPoint(60, 80) : QPoint();
        const QImage shown = grabUntil([&](const QImage& image) { return near(image.pixel(inBox), qRgb(255, 0, 0)); });
        QVERIFY2(near(shown.pixel(inBox), qRgb(255, 0, 0)), qPrintable(QColor(shown.pixel(inBox)).name()));
        // Upright: the number row at the top reads the frame's number.
        QCOMPARE(numbered::numberOf(shown), 7);
        QVERIFY(!near(shown.pixel(60, kHeight - 80), qRgb(255, 0, 0)));

        const QImage last = imageOf(player->getLastImageMdk(false));
        QCOMPARE(last.size(), QSize(kWidth, kHeight));
        QCOMPARE(last.pixel(60, 80), numbered::picture(kWidth, kHeight, 7).pixel(60, 80));
        QCOMPARE(numbered::numberOf(last), 7);
        player->stopMdk();
    }
};

OVT_TEST_MAIN(TestMdkPlayerFrames)
#include "tst_mdkplayerframes.moc"
