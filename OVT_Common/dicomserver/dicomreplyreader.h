#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkReply;
class QObject;
class QTimer;

// Takes a reply of the DICOM server link as it arrives, so that nothing of it waits unread in the
// reply, and cuts it off (aborts it, which emits its finished signal) once it announces or brings more
// than its bound, once its sink refuses a chunk, or once its deadline passes, however slowly its bytes
// trickle in. What cut a reply off stays on the reply (cutOf). GUI thread, as its reply.
class DicomReplyReader
{
public:
    using Sink = std::function<bool(const QByteArray&)>;
    enum class Cut
    {
        None,
        TooLarge,
        NotTaken, // the sink refused a chunk (a download that cannot be written)
        Deadline,
    };

    struct Bounds
    {
        qint64 maxBytes = 0;
        int idleMs = 0;     // the transfer time-out the request was given
        int deadlineMs = 0; // from the request's start; 0: none
        // When above 0, the deadline grows by the time of what has come at this rate.
        qint64 floorBytesPerSecond = 0;
    };

    // Reads `reply` from now on (its request was just sent); the connections belong to `context`, so no
    // chunk reaches the sink after it is gone. Each chunk goes to the sink; without one the body is only
    // counted.
    static std::shared_ptr<DicomReplyReader> attach(QNetworkReply* reply, QObject* context, const Bounds& bounds,
                                                    Sink sink = {});

    // Takes what the reply holds now; its finished handler calls it before reading the outcome.
    void take();
    qint64 received() const { return m_received; }

    static Cut cutOf(const QNetworkReply* reply);
    // The server's certificate was refused (never answered over plain http then).
    static bool certificateRefused(const QNetworkReply* reply);
    // No error and not cut off by a reader (a reply that finished already reports no error when aborted).
    static bool cameWhole(const QNetworkReply* reply);

    // Why the reply did not come whole, for the log: this reader's bound or deadline, the time-out, else
    // the network's own text.
    QString failure() const;
    // The same in the operator's words (translated), for the views.
    QString failureInWords() const;

private:
    DicomReplyReader(QNetworkReply* reply, const Bounds& bounds, Sink sink);

    void checkLength();
    void cut(Cut why);
    // The time the reply may take now: the deadline and what the floor rate grants for what came.
    qint64 allowedMs() const;
    void armDeadline();

    QNetworkReply* const m_reply;
    const Bounds m_bounds;
    const Sink m_sink;
    QElapsedTimer m_clock;
    QTimer* m_deadline = nullptr; // a child of the reply
    qint64 m_received = 0;
    qint64 m_allowedAtCut = 0;
    bool m_cut = false;
};
