#pragma once

#include "ovt_common_global.h"
#include "drawing/zoomhelper.h"
#include "player/grabberdevice.h"
#include "player/framedecimator.h"
#include "player/liveframeclock.h"
#include "player/playback/videoframe.h"
#include "player/seekgate.h"
#include "player/videorendererinternal.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <opencv2/core/mat.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class MdkEncoder;
class OVTPluginInterface;
class PlayerRenderLink;

namespace ovt::playback {
class Player;
}

// The video item: plays a video file, a still image or a frame grabber through the playback layer,
// shows the picture fitted into the item with the view's zoom, and hands every frame, converted to
// B, G, R, A, to the analysis plug-in and, for live sources, to the recorder first. What they draw
// into the frame is what the item shows.
//
// Threads: properties and invokables on the GUI thread; receiveFrame and the layer's callbacks on the
// layer's thread, whose signals reach QML queued; drawing on the render thread, through a link the
// item closes before its player goes. One frame mutex, shared by every player, guards the converted
// frame, its matrix, the last image, the plug-in and the recorder.
class OVT_COMMON_EXPORT MdkPlayer : public QQuickFramebufferObject
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QObject* plugin READ plugin WRITE setPlugin)
    Q_PROPERTY(QObject* mdkEncoder READ mdkEncoder WRITE setMdkEncoder)
    Q_PROPERTY(GrabberDevice* device READ device WRITE setDevice NOTIFY deviceChanged)
    Q_PROPERTY(double frameTime READ frameTime NOTIFY frameTimeChanged)
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(double startFrameTime READ startFrameTime WRITE set_startFrameTime NOTIFY startFrameTimeChanged)
    Q_PROPERTY(double stopFrameTime READ stopFrameTime WRITE set_stopFrameTime NOTIFY stopFrameTimeChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double videoFps READ videoFps NOTIFY videoFpsChanged)
    Q_PROPERTY(QString mediaStatus READ mediaStatus NOTIFY mediaStatusChanged)
    Q_PROPERTY(QString playerState READ playerState NOTIFY playerStateChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY constrastChanged)
    Q_PROPERTY(double playbackRate READ playbackRate WRITE setPlaybackRate NOTIFY playbackRateChanged)
    Q_PROPERTY(QPointF zoomCenter READ zoomCenter WRITE setZoomCenter NOTIFY zoomCenterChanged)
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor NOTIFY zoomFactorChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
    Q_PROPERTY(bool isLiveSource READ isLiveSource NOTIFY isLiveSourceChanged)
    Q_PROPERTY(bool isVideoSource READ isVideoSource NOTIFY isVideoSourceChanged)
    Q_PROPERTY(bool isImageSource READ isImageSource NOTIFY isImageSourceChanged)

public:
    // How long the first frame of a source waits for the renderer's framebuffer.
    static constexpr int kRendererWaitMs = 5000;

    explicit MdkPlayer(QQuickItem* parent = nullptr);
    // Ends drawing, then the layer player and with it every callback; the views stop the player first.
    ~MdkPlayer() override;

    Renderer* createRenderer() const override;

    QString source() const { return m_source; }
    void setSource(const QString& source);
    QObject* plugin() const;
    // Anything but an analysis plug-in leaves none; null is ignored.
    void setPlugin(QObject* object);
    QObject* mdkEncoder() const;
    // Anything but a recorder leaves none; null is ignored.
    void setMdkEncoder(QObject* object);
    GrabberDevice* device() const { return m_device.data(); }
    void setDevice(GrabberDevice* device);

    double frameTime() const { return m_frameTimeMs.load() / 1000.0; }
    QSize frameSize() const;
    double startFrameTime() const { return m_startFrameTime; }
    void set_startFrameTime(double seconds);
    double stopFrameTime() const { return m_stopFrameTime; }
    void set_stopFrameTime(double seconds);
    int duration() const { return m_durationMs.load(); }
    double videoFps() const { return m_videoFps.load(); }
    QString mediaStatus() const;
    QString playerState() const;
    double brightness() const { return m_brightness; }
    void setBrightness(double value);
    double contrast() const { return m_contrast; }
    void setContrast(double value);
    double playbackRate() const;
    void setPlaybackRate(double rate);
    QPointF zoomCenter() const { return m_zoom.zoomCenter; }
    void setZoomCenter(const QPointF& centre) { m_zoom.zoomCenter = centre; }
    double zoomFactor() const { return m_zoom.zoomFactor; }
    void setZoomFactor(double factor) { m_zoom.zoomFactor = factor; }
    double scaleFactor() const { return m_zoom.scaleFactor; }
    void setScaleFactor(double factor) { m_zoom.scaleFactor = factor; }
    bool isLiveSource() const { return m_isLive.load(); }
    bool isVideoSource() const { return m_isVideo.load(); }
    bool isImageSource() const { return m_isImage.load(); }

    Q_INVOKABLE void loadSourceMdk();
    Q_INVOKABLE void goToStartMdk();
    Q_INVOKABLE void goToEndMdk();
    Q_INVOKABLE void playMdk();
    Q_INVOKABLE void playWithRefreshMdk();
    Q_INVOKABLE void pauseMdk();
    // Waits, bounded, for a load to finish and for the stop to take effect.
    Q_INVOKABLE void stopMdk();
    Q_INVOKABLE void stopAndPlayMdk();
    Q_INVOKABLE void refreshFrameMdk();
    Q_INVOKABLE void resetMdk(bool resetSettings = true);
    Q_INVOKABLE bool isPlayingMdk() const;
    Q_INVOKABLE bool isPausedMdk() const;
    Q_INVOKABLE bool isStoppedMdk() const;
    Q_INVOKABLE void seekFrameMdk(int frame);
    // Frames further than 0.05 s from the asked time do not reach the plug-in until one within reach.
    Q_INVOKABLE void seekTimeMdk(int millisec);
    Q_INVOKABLE void stepBackwardMdk();
    Q_INVOKABLE void stepForwardMdk();
    Q_INVOKABLE int getBufferSizeMdk() const;
    // The newest frame as it came (without what was drawn into it), or, for a cropped live
    // recording, as shown; a null QImage before any frame.
    Q_INVOKABLE QVariant getLastImageMdk(bool bPreview);
    Q_INVOKABLE QVariant getStoredImageMdk() const { return QVariant(m_storedImage); }
    Q_INVOKABLE bool storeImageMdk(QVariant variant, int w, int h, bool bNearROI = false, int rx = 0, int ry = 0,
                                   int rw = 0, int rh = 0);
    // Asks for a repaint; the renderer draws the current picture.
    Q_INVOKABLE void renderVideo();

    // The frame callback of the layer player, on its thread.
    int receiveFrame(ovt::playback::VideoFrame& frame, int track);
    void setVideoSurfaceSize(int width, int height);
    void setPlayerProperty(const QByteArray& key, const QByteArray& value);
    static QString frameFormat(ovt::playback::VideoFrame& frame);
    // A matrix over the plane-0 pixels of a frame of four bytes a pixel (BGRA, BGRX, RGBA, RGBX); an
    // empty matrix and ok false for any other layout, whose plane 0 is smaller.
    static cv::Mat frameToCvMat(ovt::playback::VideoFrame* frame, int width, int height, bool flag, bool& ok,
                                const QRectF& area);

    // GUI thread (the renderer's synchronisation): what the renderer needs of the item.
    VideoRendererInternal::ItemState renderState() const;

signals:
    void sourceChanged();
    void deviceChanged();
    void frameTimeChanged();
    void frameSizeChanged(QSize size);
    void startFrameTimeChanged();
    void stopFrameTimeChanged();
    void durationChanged();
    void videoFpsChanged();
    void mediaStatusChanged();
    void playerStateChanged();
    void brightnessChanged();
    void constrastChanged();
    void playbackRateChanged();
    void zoomCenterChanged();
    void zoomFactorChanged();
    void scaleFactorChanged();
    void isLiveSourceChanged();
    void isVideoSourceChanged();
    void isImageSourceChanged();
    void mediaInfoChanged();
    void frameReceived(ovt::playback::VideoFrame frame);
    void initialized();
    void seeked(double seconds);
    void steppedBackward(double seconds);
    void steppedForward(double seconds);
    void refreshed(double seconds);

private:
    // One frame at a time across every player of the process.
    static std::mutex& frameMutex();
    void installRenderCallback();
    void setUpFirstFrame(const ovt::playback::VideoFrame& frame, bool live);
    void convertAndHandOn(ovt::playback::VideoFrame& frame, bool live, bool liveHandOn);
    void handOn(bool live, bool liveHandOn, double frameTimeMs);
    void takeDeviceRates();
    // Waits with short sleeps until the condition holds or the time runs out; false then.
    static bool waitFor(const std::function<bool()>& condition, int limitMs);

    // The layer player, owned, and the same player for every call: that pointer stays usable while
    // the player ends, when a callback may still call it.
    std::unique_ptr<ovt::playback::Player> m_ownedPlayer;
    ovt::playback::Player* m_player = nullptr;
    // How the renderer reaches the player.
    std::shared_ptr<PlayerRenderLink> m_link;

    QString m_source;
    std::atomic<bool> m_isLive{false};
    std::atomic<bool> m_isVideo{false};
    std::atomic<bool> m_isImage{false};

    // Guarded by the frame mutex.
    MdkEncoder* m_recorder = nullptr;
    OVTPluginInterface* m_plugin = nullptr;
    // An object that goes is no longer called.
    QMetaObject::Connection m_recorderGone;
    QMetaObject::Connection m_pluginGone;
    // The newest converted frame: the matrix borrows its pixels, so it is kept while the matrix is.
    ovt::playback::VideoFrame m_converted;
    cv::Mat m_frameMatrix;
    QImage m_lastImage;

    // Written on the frame thread, read anywhere.
    mutable std::mutex m_valuesMutex;
    QSize m_frameSize{0, 0};
    QString m_mediaPath; // the local file of the loaded source
    std::atomic<double> m_frameTimeMs{0.0};
    std::atomic<int> m_durationMs{0};
    std::atomic<double> m_videoFps{0.0};

    double m_startFrameTime = 0.0;
    double m_stopFrameTime = 0.0;
    QImage m_storedImage;
    QPointer<GrabberDevice> m_device;
    QHash<QString, QVariant> m_grabberOptions;
    // The grabber's decimator and rate as the frame thread reads them.
    std::atomic<int> m_deviceDecimator{1};
    std::atomic<double> m_deviceFrameRate{-1.0};
    float m_brightness = 0.0f;
    float m_contrast = 0.0f;
    ZoomHelper m_zoom;

    LiveFrameClock m_liveClock;
    FrameDecimator m_decimator; // frame thread only
    SeekGate m_seekGate;
    QTimer m_refreshTimer;
};
