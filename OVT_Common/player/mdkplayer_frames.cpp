/*
 * Carries each frame from the layer's thread to the screen, the recorder and the plug-in.
 * receiveFrame thins out live frames, sets a source up on its first frame and settles the frame's
 * time, then takes the frame mutex for the conversion to BGRA and the hand-on. The converted
 * picture replaces the caller's frame, and a copy of it is kept before anything is drawn.
 * getLastImageMdk reads that copy, or the drawn matrix, under the same mutex.
 */
#include "player/mdkplayer.h"

#include "media/mdkencoder.h"
#include "player/debugstamp.h"
#include "player/playback/player.h"
#include "player/playerrenderlink.h"
#include "player/playertexts.h"
#include "player/storedimage.h"
#include "player/streamframerate.h"
#include "plugin/ovtplugininterface.h"
#include "settings/configflags.h"

#include <QDebug>

#include <algorithm>

using ovt::playback::PixelFormat;
using ovt::playback::State;
using ovt::playback::VideoFrame;

namespace {

QImage previewOf(const QImage& image)
{
    // Fits the longer side to 100, so 1920 x 1080 becomes 100 x 56; a smaller picture is enlarged.
    return image.scaled(100, 100, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// The B, G, R, A pixels as a picture of true colours, copied.
QImage trueColours(const uchar* pixels, int width, int height, qsizetype bytesPerLine)
{
    // Reading B, G, R, A bytes as RGBA8888 puts blue in the red channel; the swap puts both right.
    return QImage(pixels, width, height, bytesPerLine, QImage::Format_RGBA8888).rgbSwapped();
}

} // namespace

std::mutex& MdkPlayer::frameMutex()
{
    // The mutex is not recursive: a recorder or plug-in called under it must not come back into
    // getLastImageMdk on the same thread, or that thread blocks for good.
    static std::mutex mutex;
    return mutex;
}

int MdkPlayer::receiveFrame(VideoFrame& frame, int track)
{
    Q_UNUSED(track)
    if (!frame.isValid() || frame.width() <= 0 || frame.height() <= 0)
        return -1;
    const bool live = m_isLive.load();
    // Comes before everything else, so a frame left out costs no conversion and does not advance
    // the live clock.
    if (live && !m_decimator.admits(m_deviceDecimator.load()))
        return 0;
    // The size stays empty until setUpFirstFrame stores it, so later frames skip this step.
    if (frameSize().isEmpty())
        setUpFirstFrame(frame, live);

    bool liveHandOn = false;
    if (live) {
        // Live time comes from the player's position through the clock, which also decides whether
        // this frame is handed on; an untimed tick keeps the previous time.
        const LiveFrameClock::Tick tick = m_liveClock.tick(static_cast<double>(m_player->position()));
        if (tick.timed)
            m_frameTimeMs = tick.timeMs;
        liveHandOn = tick.handOn;
    } else {
        // Timestamps are in seconds: 1.25 becomes 1250 ms.
        m_frameTimeMs = frame.timestamp() * 1000.0;
    }
    emit frameTimeChanged();

    // Locked only now, because the wait for the renderer in setUpFirstFrame can take seconds and
    // would hold up every other player.
    std::lock_guard<std::mutex> lock(frameMutex());
    convertAndHandOn(frame, live, liveHandOn);
    return 0;
}

void MdkPlayer::setUpFirstFrame(const VideoFrame& frame, bool live)
{
    // A timeout is only logged; the set-up goes on without the renderer.
    if (m_link->waitUntilReady(std::chrono::milliseconds(kRendererWaitMs)) == PlayerRenderLink::Wait::TimedOut)
        qDebug() << "ERROR: renderer not ready in" << kRendererWaitMs << "ms";
    const QSize size(frame.width(), frame.height());
    QString path;
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_frameSize = size;
        // Copied under the lock so that streamFrameRate can work on the path without holding it.
        path = m_mediaPath;
    }
    emit frameSizeChanged(size);

    const ovt::playback::MediaInfo info = m_player->mediaInfo();
    if (live) {
        // A grabber that names no rate keeps the rate there is.
        const double rate = m_deviceFrameRate.load();
        if (!info.video.isEmpty() && rate > 0) {
            // The rate is that of the frames let through: 60 per second with a decimator of 2
            // gives 30. The lower bound of 1 rules out a division by zero.
            m_videoFps = rate / std::max(1, m_deviceDecimator.load());
            emit videoFpsChanged();
        }
    } else {
        double fps = 0.0;
        // When no rate can be read, the previous one stays.
        if (streamFrameRate(path, &fps)) {
            m_videoFps = fps;
            emit videoFpsChanged();
        }
        if (!info.video.isEmpty()) {
            m_durationMs = static_cast<int>(info.video.first().durationMs);
            emit durationChanged();
        }
        // A file stops on its first frame.
        m_player->set(State::Paused);
    }
    // Comes last, so that listeners find the size, and whatever rate and duration are known,
    // already set.
    emit initialized();
}

// Runs with the frame mutex held by receiveFrame.
void MdkPlayer::convertAndHandOn(VideoFrame& frame, bool live, bool liveHandOn)
{
    // The previous converted frame goes with its matrix.
    m_frameMatrix = cv::Mat();
    m_converted = frame.to(PixelFormat::BGRA);
    if (!m_converted.isValid()) {
        // After a failed conversion getLastImageMdk gives a null image instead of an outdated one,
        // and nobody is handed the frame.
        m_lastImage = QImage();
        return;
    }
    const int width = m_converted.width();
    const int height = m_converted.height();
    // Copied before the debug marks, recorder and plug-in touch the pixels, so it stays free of
    // their drawing.
    m_lastImage = trueColours(m_converted.bufferData(0), width, height, m_converted.bytesPerLine(0));

    // The layer goes on with the converted frame, which the item keeps too.
    frame = m_converted;
    // Drawing goes into the frame's own pixels, never into a picture the decoder still holds.
    uint8_t* pixels = m_converted.writableBufferData(0);
    if (!pixels)
        return;
    // The row length is passed on because rows may be padded: 100 pixels take 400 bytes, yet a row
    // may span 416.
    m_frameMatrix = cv::Mat(height, width, CV_8UC4, pixels, static_cast<size_t>(m_converted.bytesPerLine(0)));

    const double frameTimeMs = m_frameTimeMs.load();
    if (ConfigFlags::isOn(QStringLiteral("DEBUG_ON_VIDEO")))
        stampDebugMarks(m_frameMatrix, frameTimeMs, m_videoFps.load());
    handOn(live, liveHandOn, frameTimeMs);
}

void MdkPlayer::handOn(bool live, bool liveHandOn, double frameTimeMs)
{
    // Receivers get a header of their own over the frame's pixels.
    cv::Mat frame = m_frameMatrix;
    if (!live) {
        if (!m_plugin)
            return;
        const double seconds = frameTimeMs / 1000.0;
        // The gate after a seek applies to files and stills only; live frames are held back by
        // liveHandOn instead.
        if (m_seekGate.admits(seconds))
            m_plugin->onFrameReceived(frame, seconds, true);
        return;
    }
    if (!liveHandOn)
        return;
    if (m_recorder)
        m_recorder->receiveFrame(frame, m_videoFps.load(), frameTimeMs);
    if (m_plugin) {
        // Without a recorder the plug-in gets the live clock.
        const double ms = m_recorder ? m_recorder->encoderFrameTime() : frameTimeMs;
        m_plugin->onFrameReceived(frame, ms / 1000.0, true);
    }
}

QVariant MdkPlayer::getLastImageMdk(bool bPreview)
{
    std::lock_guard<std::mutex> lock(frameMutex());
    if (m_isLive && m_recorder && m_recorder->cropEnabled()) {
        if (m_frameMatrix.empty())
            return QVariant(QImage());
        // The copy keeps the result valid once the next frame replaces the matrix and its pixels.
        const QImage shown = trueColours(m_frameMatrix.data, m_frameMatrix.cols, m_frameMatrix.rows,
                                         static_cast<qsizetype>(m_frameMatrix.step[0]));
        return QVariant(bPreview ? previewOf(shown) : shown);
    }
    if (m_lastImage.isNull())
        return QVariant(QImage());
    return QVariant(bPreview ? previewOf(m_lastImage) : m_lastImage.copy());
}

bool MdkPlayer::storeImageMdk(QVariant variant, int w, int h, bool bNearROI, int rx, int ry, int rw, int rh)
{
    m_storedImage = cropStoredImage(variant.value<QImage>(), w, h, bNearROI, rx, ry, rw, rh);
    return true;
}

QString MdkPlayer::frameFormat(VideoFrame& frame)
{
    return playertexts::pixelFormat(static_cast<int>(frame.format()));
}

cv::Mat MdkPlayer::frameToCvMat(VideoFrame* frame, int width, int height, bool flag, bool& ok, const QRectF& area)
{
    Q_UNUSED(width)
    Q_UNUSED(height)
    Q_UNUSED(flag)
    Q_UNUSED(area)
    ok = false;
    if (!frame || !frame->isValid())
        return cv::Mat();
    const PixelFormat format = frame->format();
    if (format != PixelFormat::BGRA && format != PixelFormat::BGRX && format != PixelFormat::RGBA
        && format != PixelFormat::RGBX)
        return cv::Mat();
    uint8_t* pixels = frame->writableBufferData(0);
    if (!pixels)
        return cv::Mat();
    ok = true;
    // The matrix borrows the frame's pixels, so the frame must outlive it.
    return cv::Mat(frame->height(), frame->width(), CV_8UC4, pixels, static_cast<size_t>(frame->bytesPerLine(0)));
}
