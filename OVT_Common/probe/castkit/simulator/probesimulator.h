#pragma once

#include "carotidscene.h"

#include "../castwire.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A wireless probe on a loopback TCP port: it greets the one kit connected to it, streams processed
// images of the carotid scene at a steady rate (raw 32-bit pixels, or JPEG when that is smaller),
// spectrum packets while in B + pulsed-wave mode, freeze changes and errors, and answers user functions
// and the probe information request. What it does goes to standard output, one line each.
class ProbeSimulator : public QObject
{
    Q_OBJECT

public:
    enum class Encoding
    {
        Auto, // JPEG when smaller than the raw pixels
        Raw,
        Jpeg,
    };

    struct Options
    {
        quint16 port = 0;
        double fps = 30;
        Encoding encoding = Encoding::Auto;
        int jpegQuality = 85;
        bool frozen = false;        // start frozen
        bool silent = false;        // never send an image (a stream a firewall holds back)
        bool pw = false;            // start in B + pulsed-wave mode
        int imuPort = 0;
        bool mismatch = false;      // report a software mismatch in the greeting
        int dropAfterFrames = -1;   // close the link after this many images
    };

    // What waits unsent for a client that does not read, at most about: a dozen raw images. Past it no
    // image or spectrum is made (their numbers and times go on, as a probe's do); answers still go.
    static constexpr qint64 maxQueuedBytes = 16 * 1024 * 1024;

    explicit ProbeSimulator(const Options& options, QObject* parent = nullptr);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }

private:
    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void handle(const castwire::Message& message);
    int runUserFunction(int code, double value);
    void setFrozen(bool frozen);
    void scheduleFrame();
    void sendFrame();
    void sendSpectrum();
    void updateSpectrumTimer();
    void send(const std::vector<std::uint8_t>& bytes);
    // True while the client leaves more than maxQueuedBytes unread; says so when that changes.
    bool clientFallsBehind();
    void say(const QString& line);

    Options m_options;
    CarotidScene m_scene;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    castwire::Reader m_reader;
    QElapsedTimer m_uptime;
    QTimer m_frameTimer;
    QTimer m_spectrumTimer;
    bool m_frozen = false;
    bool m_pw = false;
    quint32 m_frameNumber = 0;
    qint64 m_streamStart = 0;     // ms of the uptime at which the running stream's first frame was due
    qint64 m_streamFrames = 0;    // frames sent since then
    int m_linkFrames = 0;         // images sent on this link
    qint64 m_spectrumLines = 0;
    bool m_holdingBack = false;
};
