#include "media/mdkencoder.h"

#include <QDeadlineTimer>
#include <QDebug>

#include <cmath>

MdkEncoder::MdkEncoder(QObject* parent) : QObject(parent)
{
    m_encoderThread.setObjectName(QStringLiteral("MdkEncoder"));
}

MdkEncoder::~MdkEncoder()
{
    {
        QMutexLocker lock(&m_frameMutex);
        if (m_frameConnection)
            disconnect(m_frameConnection);
    }
    m_tearingDown = true;
    if (m_encoderThread.isRunning()) {
        m_encoderThread.quit();
        if (!m_encoderThread.wait(QDeadlineTimer(3000, Qt::CoarseTimer))) {
            // Only a file operation that hangs gets here; the encoder salvages what it can.
            qDebug() << "Encoder thread did not terminate after 3 seconds, killing";
            m_encoderThread.terminate();
            m_encoderThread.wait();
            m_encoder.finishAfterTermination();
            return;
        }
    }
    // The trailer of a file the encoder thread did not finish is written here, after the thread.
    if (m_encoder.isOpened())
        m_encoder.closeOutputFile();
}

double MdkEncoder::frameRate() const
{
    return m_encoder.frameRate();
}

// The frame rate and the output file signal every write; the frame rate reaches the encoder only
// when it differs from the encoder's own by more than its rounding.
void MdkEncoder::setFrameRate(double fps)
{
    if (std::abs(m_encoder.frameRate() - fps) > 1e-5)
        m_encoder.setFrameRate(fps);
    m_frameRate = fps;
    emit frameRateChanged();
}

uint MdkEncoder::kbitRate() const
{
    return m_encoder.bitRate() / 1000;
}

void MdkEncoder::setkBitRate(uint kbitRate)
{
    if (kbitRate * 1000 == m_encoder.bitRate())
        return;
    m_encoder.setBitRate(kbitRate * 1000);
    emit kbitRateChanged(kbitRate);
}

uint MdkEncoder::encoderQuantizer() const
{
    return m_encoder.quantizer();
}

void MdkEncoder::setEncoderQuantizer(uint quantizer)
{
    m_encoder.setQuantizer(quantizer);
}

void MdkEncoder::setOutputFile(const QUrl& url)
{
    m_outputFile = url;
    emit outputFileChanged();
    // The encoder reads the name when it opens, possibly on another thread.
    QMutexLocker lock(&m_frameMutex);
    m_encoder.outputFile.setFileName(url.toLocalFile());
}

bool MdkEncoder::cropEnabled() const
{
    return m_cropArea.width() > 0 && m_cropArea.height() > 0;
}

bool MdkEncoder::frameConnected() const
{
    return static_cast<bool>(m_frameConnection);
}

void MdkEncoder::initializeEncoder()
{
    QMutexLocker lock(&m_frameMutex);
    if (frameConnected())
        return;
    m_frameConnection = connect(this, &MdkEncoder::processFrame, &m_encoder, &Encoder::processCvFrame,
                                Qt::DirectConnection);
}

void MdkEncoder::receiveFrame(cv::Mat& frame, double fps, double timestamp)
{
    QMutexLocker lock(&m_frameMutex);
    if (!m_encoding.load() || !frameConnected())
        return;
    const int stops = m_stopsRequested.load();
    if (stops != 0)
        finishStopped(stops);
    if (m_skipNext.exchange(false)) {
        // The first frame after a start or resume carries the clock unchanged.
    } else {
        const double gap = timestamp - m_lastFrameTime.load();
        m_encoderFrameTime = m_encoderFrameTime.load() + gap;
        const double storedRate = m_frameRate.load();
        if (storedRate > 0 && gap > 1500.0 / storedRate) {
            const float frames = static_cast<float>(gap) / (1000.0f / static_cast<float>(fps));
            qDebug() << "Encoder skipped" << std::lround(frames) << "frames";
        }
        emit encoderFrameTimeChanged();
    }
    m_lastFrameTime = timestamp;
    emit processFrame(frame, m_encoderFrameTime.load());
}

void MdkEncoder::startRecording()
{
    if (m_recording && m_encoding)
        return;
    // The frame thread writes as soon as it sees `encoding`: the clock and the skip of the first frame
    // are set before, so that no frame in between measures its gap from before the start or the pause.
    m_skipNext = true;
    const bool resuming = m_recording;
    if (resuming) {
        const double storedRate = m_frameRate.load();
        m_encoderFrameTime = m_encoderFrameTime.load() + (storedRate > 0 ? 1000.0 / storedRate : 100.0);
    } else {
        m_encoderFrameTime = 0.0;
        m_recording = true;
        emit recordingChanged();
    }
    m_encoding = true;
    emit encodingChanged();
    emit encoderFrameTimeChanged();
}

void MdkEncoder::pauseRecording()
{
    if (!m_recording || !m_encoding)
        return;
    m_encoding = false;
    emit encodingChanged();
}

void MdkEncoder::stopRecording()
{
    if (m_recording) {
        m_recording = false;
        emit recordingChanged();
        m_encoding = false;
        emit encodingChanged();
    }
    {
        // Waits for a frame that is still on its way into the encoder.
        QMutexLocker lock(&m_frameMutex);
        if (!frameConnected())
            return;
        disconnect(m_frameConnection);
        m_frameConnection = {};
    }
    const int stop = ++m_stopsRequested;
    QMetaObject::invokeMethod(&m_encoder, [this, stop]() { finishStopped(stop); }, Qt::QueuedConnection);
}

void MdkEncoder::finishStopped(int stop)
{
    {
        QMutexLocker lock(&m_finishMutex);
        if (m_stopsDone >= stop)
            return;
        if (m_tearingDown) {
            qDebug() << "Encoder thread leaves the recording to be finished at teardown";
            return;
        }
        m_stopsDone = stop;
        m_encoder.stopRecording();
    }
    emit recordingClosed();
}

void MdkEncoder::onEncoderError()
{
    stopRecording();
}

void MdkEncoder::onPlayerStarted() {}

void MdkEncoder::componentComplete()
{
    m_encoder.moveToThread(&m_encoderThread);
    m_encoderThread.start(QThread::InheritPriority);
    // Queued even on one thread: the error is raised while a frame holds the frame mutex.
    m_errorConnection = connect(&m_encoder, &Encoder::encoderError, this, &MdkEncoder::onEncoderError,
                                Qt::QueuedConnection);
}
