/*
 * Follows one network reply, hands its body to a sink in chunks and aborts it when it grows too
 * large, takes too long or the sink declines a chunk. attach() wires the reply's signals to
 * checkLength(), take() and the deadline, which all end in cut(). The reason is kept as a property
 * on the reply, so the static queries need only the reply. Both failure texts look at that reason
 * before the network error, because the abort itself sets an error.
 */
#include "dicomserver/dicomreplyreader.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const char* const cutProperty = "ovtCut";
const char* const certificateRefusedProperty = "ovtCertificateRefused";

// Uses the largest unit that divides evenly: 2147483648 gives "2 GiB", while 1572864 (one and a
// half MiB) gives "1572864 bytes".
QString sizeText(qint64 bytes)
{
    constexpr qint64 mib = qint64(1) << 20;
    constexpr qint64 gib = qint64(1) << 30;
    if (bytes % gib == 0)
        return QStringLiteral("%1 GiB").arg(bytes / gib);
    return bytes % mib == 0 ? QStringLiteral("%1 MiB").arg(bytes / mib) : QStringLiteral("%1 bytes").arg(bytes);
}

QString seconds(qint64 ms)
{
    return QString::number(ms / 1000.0);
}

QString words(const char* text)
{
    return QCoreApplication::translate("DicomServer", text);
}

// Meaningful only after cutOf() gave Cut::None, since cut() also ends a reply with
// OperationCanceledError.
bool timedOut(const QNetworkReply* reply)
{
    // The transfer time-out aborts the reply; nothing else here cancels one without marking it cut.
    return reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError;
}

} // namespace

DicomReplyReader::DicomReplyReader(QNetworkReply* reply, const Bounds& bounds, Sink sink)
    : m_reply(reply), m_bounds(bounds), m_sink(std::move(sink))
{
    m_clock.start();
}

std::shared_ptr<DicomReplyReader> DicomReplyReader::attach(QNetworkReply* reply, QObject* context, const Bounds& bounds,
                                                           Sink sink)
{
    std::shared_ptr<DicomReplyReader> reader(new DicomReplyReader(reply, bounds, std::move(sink)));
    // Only notes the refusal; the errors are not ignored, so the request still fails.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply](const QList<QSslError>&) { reply->setProperty(certificateRefusedProperty, true); });
    // These connections hold the reader by shared pointer, so it lives as long as the reply and
    // the context do, even if the caller drops its own.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [reader] { reader->checkLength(); });
    QObject::connect(reply, &QNetworkReply::readyRead, context, [reader] { reader->take(); });
    if (bounds.deadlineMs > 0) {
        reader->m_deadline = new QTimer(reply);
        reader->m_deadline->setSingleShot(true);
        // Weak, so that the timer's connection does not keep the reader alive by itself.
        std::weak_ptr<DicomReplyReader> weak = reader;
        QObject::connect(reader->m_deadline, &QTimer::timeout, context, [weak] {
            if (const auto alive = weak.lock()) {
                // Bytes that came meanwhile may still move the deadline on.
                alive->take();
                if (alive->m_cut)
                    return;
                if (alive->allowedMs() > alive->m_clock.elapsed())
                    alive->armDeadline();
                else
                    alive->cut(Cut::Deadline);
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, reader->m_deadline, &QTimer::stop);
        reader->armDeadline();
    }
    return reader;
}

// The allowance grows with the bytes received, so a large but steady answer is not cut. With a
// deadline of 60000 ms, a floor of 100000 bytes per second and 5000000 bytes received, it is 60000
// + 50000 = 110000 ms, counted from the reader's creation.
qint64 DicomReplyReader::allowedMs() const
{
    qint64 allowed = m_bounds.deadlineMs;
    if (m_bounds.floorBytesPerSecond > 0)
        allowed += m_received * 1000 / m_bounds.floorBytesPerSecond;
    return allowed;
}

void DicomReplyReader::armDeadline()
{
    // An allowance already used up gives 0, which fires at the next turn of the event loop; the
    // upper bound keeps the value within the timer's int.
    if (m_deadline && !m_cut)
        m_deadline->start(int(std::clamp<qint64>(allowedMs() - m_clock.elapsed(), 0, std::numeric_limits<int>::max())));
}

void DicomReplyReader::checkLength()
{
    // Ends an oversized answer before its body is read. Without a Content-Length header only the
    // count in take() bounds it.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!m_cut && length.isValid() && length.toLongLong() > m_bounds.maxBytes)
        cut(Cut::TooLarge);
}

void DicomReplyReader::take()
{
    // cut() inside the loop sets m_cut, which ends it. The chunk that passes maxBytes is counted
    // but never reaches the sink; without a sink, bytes are counted and dropped.
    while (!m_cut && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(std::min<qint64>(m_reply->bytesAvailable(), 1 << 20));
        m_received += chunk.size();
        if (m_received > m_bounds.maxBytes)
            cut(Cut::TooLarge);
        else if (m_sink && !m_sink(chunk))
            cut(Cut::NotTaken);
    }
}

void DicomReplyReader::cut(Cut why)
{
    if (m_cut)
        return;
    // Marked before abort(), which can emit finished() before it returns: handlers run from there
    // must already find the reason, and a nested call must stop here.
    m_cut = true;
    // Kept for the failure texts, which name the time that was allowed at this moment.
    m_allowedAtCut = allowedMs();
    if (m_deadline)
        m_deadline->stop();
    m_reply->setProperty(cutProperty, int(why));
    m_reply->abort();
}

DicomReplyReader::Cut DicomReplyReader::cutOf(const QNetworkReply* reply)
{
    // A reply that was not cut has no such property and reads as 0, so Cut::None must have that
    // value.
    return Cut(reply->property(cutProperty).toInt());
}

bool DicomReplyReader::certificateRefused(const QNetworkReply* reply)
{
    return reply->property(certificateRefusedProperty).toBool();
}

bool DicomReplyReader::cameWhole(const QNetworkReply* reply)
{
    // The error alone is not enough: aborting a reply that has already finished can leave NoError,
    // and then only the mark tells of the cut.
    return reply->error() == QNetworkReply::NoError && cutOf(reply) == Cut::None;
}

QString DicomReplyReader::failure() const
{
    switch (cutOf(m_reply)) {
    case Cut::TooLarge:
        return QStringLiteral("the answer is larger than ") + sizeText(m_bounds.maxBytes);
    case Cut::Deadline:
        return QStringLiteral("the answer did not end within %1 s").arg(seconds(m_allowedAtCut));
    case Cut::NotTaken:
        return QStringLiteral("the answer could not be taken");
    case Cut::None:
        break;
    }
    if (timedOut(m_reply))
        return QStringLiteral("no data from the server for %1 s").arg(seconds(m_bounds.idleMs));
    return m_reply->errorString();
}

QString DicomReplyReader::failureInWords() const
{
    switch (cutOf(m_reply)) {
    case Cut::TooLarge:
        return words("the server's answer is larger than %1").arg(sizeText(m_bounds.maxBytes));
    case Cut::Deadline:
        return words("the server did not finish its answer within %1 s").arg(seconds(m_allowedAtCut));
    case Cut::NotTaken:
        return words("the answer could not be written");
    case Cut::None:
        break;
    }
    if (timedOut(m_reply))
        return words("the server sent nothing for %1 s").arg(seconds(m_bounds.idleMs));
    // Must come before the switch, where the same failure would get the general handshake text
    // without naming the certificate.
    if (certificateRefused(m_reply))
        return words("the secure connection (https) failed: the server's certificate was refused (%1)")
            .arg(m_reply->errorString());
    // Is 0 when no HTTP status arrived; such a failure falls through to the library's own error
    // text.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (m_reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return words("the server refused the connection: nothing answers at that address and port");
    case QNetworkReply::HostNotFoundError:
        return words("the host was not found");
    case QNetworkReply::SslHandshakeFailedError:
        return words("the secure connection (https) failed (%1)").arg(m_reply->errorString());
    case QNetworkReply::RemoteHostClosedError:
        return words("the server closed the connection without answering");
    default:
        break;
    }
    if (status == 401)
        return words("the server refused the user name and password");
    if (status != 0 && (status < 200 || status > 299))
        return words("the server answered with status %1").arg(status);
    return m_reply->errorString();
}
