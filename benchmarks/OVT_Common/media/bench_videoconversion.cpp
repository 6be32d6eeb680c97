// Conversion of a camera's 1920 x 1080 video at 25 fps (H.264 with B-frames, as ffmpeg's own encoder
// writes it), 10 s and 60 s long: the transcoder alone, and a study's creation from the video as the
// wizard's start asks for it, up to the completion that opens the analysis view. Reported as seconds
// of wall time and as times real time. The goal for the whole wait from the start to the view's first
// frame: 2.5 s for 10 s of video, and at most 0.2 s more for every further 10 s. The videos are made
// in the folder OVT_BENCH_VIDEOS when it is set, and taken from there by later runs.

#include "ovt_testmain.h"

#include "inprocessplugin.h"

#include "media/encoder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

using namespace ovt::test;

namespace {

bool shortRun()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") != 0;
}

// The camera's video: a moving test picture coded by ffmpeg's H.264 encoder with its own B-frames.
bool writeSource(const QString& path, const QString& size, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=%1:rate=25").arg(size), QStringLiteral("-t"),
                  QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                  QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), path});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

void report(const char* what, int seconds, qint64 nanoseconds, int runs)
{
    const double wall = static_cast<double>(nanoseconds) / 1e9 / runs;
    qInfo("%s: %d s of video in %.2f s, %.1f x real time", what, seconds, wall, seconds / wall);
    QTest::setBenchmarkResult(wall * 1000.0, QTest::WalltimeMilliseconds);
}

class ConversionPlugin : public InProcessPlugin
{
public:
    bool pluginSupportsImages() const override { return true; }
};

} // namespace

class BenchVideoConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_sources = qEnvironmentVariable("OVT_BENCH_VIDEOS", m_dir.path());
        const QString size = shortRun() ? QStringLiteral("320x240") : QStringLiteral("1920x1080");
        for (int seconds : lengths()) {
            if (!QFileInfo::exists(source(seconds)))
                QVERIFY(writeSource(source(seconds), size, seconds));
        }
        QVERIFY(openStudyArchive(this));
        m_plugin = std::make_unique<ConversionPlugin>();
    }

    void cleanupTestCase()
    {
        m_plugin.reset();
        closeStudyArchive();
    }

    void transcoder_data() { lengthRows(); }
    void transcoder()
    {
        QFETCH(int, seconds);
        qint64 nanoseconds = 0;
        int runs = 0;
        QBENCHMARK {
            Encoder encoder;
            bool abort = false;
            QElapsedTimer timer;
            timer.start();
            QVERIFY(encoder.convertVideo({source(seconds)}, m_dir.filePath(QStringLiteral("out.mp4")), &abort));
            nanoseconds += timer.nsecsElapsed();
            ++runs;
        }
        report("transcoder", seconds, nanoseconds, runs);
    }

    // From the call the wizard's start makes to the completion on which it opens the analysis view.
    void studyCreation_data() { lengthRows(); }
    void studyCreation()
    {
        QFETCH(int, seconds);
        const QString url = QUrl::fromLocalFile(source(seconds)).toString();
        qint64 nanoseconds = 0;
        int runs = 0;
        QBENCHMARK {
            StudyEntity* study = newStudy(this);
            QSignalSpy done(m_plugin.get(), &OVTPluginInterface::studyCreateComplete);
            QElapsedTimer timer;
            timer.start();
            QVERIFY(m_plugin->createStudy(study, {url}, true, false, true, QRect(0, 0, 0, 0)));
            QVERIFY(done.wait(600000));
            nanoseconds += timer.nsecsElapsed();
            ++runs;
            QVERIFY(done.first().first().toBool());
            QVERIFY(study->remove());
            delete study;
        }
        report("study creation", seconds, nanoseconds, runs);
    }

private:
    static QList<int> lengths() { return shortRun() ? QList<int>{1} : QList<int>{10, 60}; }
    static void lengthRows()
    {
        QTest::addColumn<int>("seconds");
        for (int seconds : lengths())
            QTest::newRow(qPrintable(QStringLiteral("%1 s").arg(seconds))) << seconds;
    }
    QString source(int seconds) const
    {
        return QDir(m_sources).filePath(QStringLiteral("camera%1%2.mp4").arg(seconds).arg(shortRun() ? "s" : ""));
    }

    QTemporaryDir m_dir;
    QString m_sources;
    std::unique_ptr<ConversionPlugin> m_plugin;
};

OVT_TEST_MAIN(BenchVideoConversion)
#include "bench_videoconversion.moc"
