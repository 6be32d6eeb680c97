#include "probe/probeprocessor.h"

#include "plugin/ovtplugininterface.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <utility>

namespace {

// One frame at a time across every processor of the process.
QMutex& presentMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

ProbeProcessor::ProbeProcessor(QQuickItem* parent) : QQuickItem(parent)
{
    m_encoderThread.setObjectName(QStringLiteral("ProbeEncoder"));
    m_workerThread.setObjectName(QStringLiteral("ProbeWorker"));
}

ProbeProcessor::~ProbeProcessor()
{
    if (feedConnected())
        disconnect(m_recorderFeed);
    m_encoderThread.quit();
    if (!m_encoderThread.wait(QDeadlineTimer(3000, Qt::CoarseTimer))) {
        qDebug() << "Encoder thread did not terminate after 3 seconds, killing";
        m_encoderThread.terminate();
        m_encoderThread.wait();
    }
    if (m_analysisLink)
        disconnect(m_analysisLink);
    m_workerThread.quit();
    m_workerThread.wait();
    stop();
}

void ProbeProcessor::componentComplete()
{
    QQuickItem::componentComplete();
    m_encoder.moveToThread(&m_encoderThread);
    m_encoderThread.start(QThread::InheritPriority);
    // Raised on the GUI thread inside present(), so it runs at once.
    m_errorLink = connect(&m_encoder, &Encoder::encoderError, this, &ProbeProcessor::onEncoderError);
    m_worker.moveToThread(&m_workerThread);
    m_analysisLink = connect(this, &ProbeProcessor::analyzeFrame, &m_worker, &ComputationWorker::analyzeFrame,
                             Qt::DirectConnection);
    m_workerThread.start(QThread::InheritPriority);
}

QObject* ProbeProcessor::plugin() const
{
    return m_plugin.data();
}

void ProbeProcessor::setPlugin(QObject* object)
{
    if (!object)
        return;
    m_plugin = qobject_cast<OVTPluginInterface*>(object);
    if (!m_plugin)
        qDebug() << "ProbeProcessor: not an analysis plug-in:" << object;
    m_worker.setPlugin(m_plugin.data());
}

double ProbeProcessor::frameRate() const
{
    return m_encoder.frameRate();
}

void ProbeProcessor::setFrameRate(double fps)
{
    if (std::abs(fps - m_encoder.frameRate()) <= 0.00001)
        return;
    m_encoder.setFrameRate(fps);
    emit frameRateChanged(m_encoder.frameRate());
}

uint ProbeProcessor::kbitRate() const
{
    return m_encoder.bitRate() / 1000;
}

void ProbeProcessor::setkBitRate(uint kbitRate)
{
    const uint bitRate = kbitRate * 1000;
    if (bitRate == m_encoder.bitRate())
        return;
    m_encoder.setBitRate(bitRate);
    emit kbitRateChanged(kbitRate);
}

void ProbeProcessor::setOutput(const QUrl& url)
{
    m_output = url;
    m_encoder.outputFile.setFileName(url.toLocalFile());
}

void ProbeProcessor::setRecording(bool on)
{
    if (on == m_recording)
        return;
    m_recording = on;
    const double expected = m_clock.expectedTime();
    m_recordingOffset = on ? expected + m_recordingOffset : m_recordingOffset - expected;
    emit recordingChanged(on);
}

void ProbeProcessor::setTimeSource(FrameClock::TimeSource source)
{
    m_clock.setTimeSource(std::move(source));
}

void ProbeProcessor::initializeEncoder()
{
    if (feedConnected())
        return;
    m_clock.restart();
    m_encoder.startRecording();
    m_recorderFeed = connect(this, &ProbeProcessor::processFrame, &m_encoder, &Encoder::processCvFrame,
                             Qt::DirectConnection);
}

void ProbeProcessor::stopRecording()
{
    if (m_recording) {
        m_recording = false;
        emit recordingChanged(false);
    }
    m_recordingOffset = 0.0;
    if (feedConnected()) {
        disconnect(m_recorderFeed);
        m_recorderFeed = {};
    }
    m_encoder.stopRecording();
}

void ProbeProcessor::onEncoderError()
{
    // Told once, for the recording that runs: an error of a recorder already cut off says nothing new.
    if (!feedConnected())
        return;
    const QString file = m_encoder.outputFile.fileName();
    qWarning() << "ProbeProcessor: the recording to" << file << "failed and has ended";
    stopRecording();
    emit recordingFailed(file);
}

void ProbeProcessor::stop()
{
    stopRecording();
    m_running = false;
}

void ProbeProcessor::reset()
{
    m_frameSize = QSize(0, 0);
    stopRecording();
}

void ProbeProcessor::logFirstFrame(const QSize& size)
{
    qDebug() << "-------------------";
    qDebug() << "Actual data received from camera:";
    qDebug() << ". frame resolution = [" << size.width() << "x" << size.height() << "]";
    m_frameSize = size;
    emit frameSizeChanged(m_frameSize);
    qDebug() << "-------------------";
    qDebug() << "After resize, scaled frame size:";
    qDebug() << ". resolution = [" << m_frameSize.width() << "x" << m_frameSize.height() << "]";
}

QImage ProbeProcessor::present(QImage frame)
{
    QMutexLocker lock(&presentMutex());
    const bool first = m_frameSize.width() < 1 || m_frameSize.height() < 1;
    if (first)
        qDebug() << ". frame resolution = [" << frame.width() << "x" << frame.height() << "]";

    const double fps = m_encoder.frameRate();
    if (fps > 0.0)
        m_clock.advance(fps);

    if (frame.width() < 1 || frame.height() < 1)
        return QImage();

    // The only pixel copy: the conversion, or the detach from the probe's stored image.
    frame.convertTo(QImage::Format_ARGB32);
    uchar* pixels = frame.bits();
    cv::Mat mat(frame.height(), frame.width(), CV_8UC4, pixels, static_cast<size_t>(frame.bytesPerLine()));

    const bool toRecorder = m_recording && feedConnected();
    const double recordingTime = m_clock.expectedTime() - m_recordingOffset;
    const double time = toRecorder ? recordingTime : -m_recordingOffset;

    if (first)
        logFirstFrame(frame.size());

    m_frameTime = time / 1000.0;
    emit frameTimeChanged(m_frameTime);

    if (first)
        emit firstFrameReceived();

    if (toRecorder)
        emit processFrame(mat, recordingTime);

    if (m_analysisLink)
        emit analyzeFrame(mat, m_frameTime, true);

    return frame;
}
