/*
 * Carries one listing from the query to finished() as a chain of handlers: start() gathers the
 * answer in blocks, a pool job turns them into lists, askNextTags() fetches the tags still missing
 * and a second job works them in. m_lists travels by move, into the tags job and back in
 * tagsApplied(). The handlers run on the listing's own thread; the jobs work on what they were
 * handed and share only the flag m_cancelled with it. Good and bad ends both pass through
 * finish(), and m_finished makes a handler that comes later return at once.
 */
#include "dicomserver/dicomlisting.h"

#include "dicomserver/dicomcache.h"
#include "dicomserver/dicomreplyreader.h"
#include "dicomserver/dicomserveraddress.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The instance query's answer is kept in blocks of this size, each given back to the system once read,
// so that the answer and the lists made of it are not held whole at the same time.
constexpr qsizetype blockBytes = qsizetype(64) << 20;

} // namespace

// What a pool job made: the lists, or the instance whose tags answer could not be read.
struct DicomListing::Read
{
    dicomfind::Lists lists;
    QString unreadTagsOf;
};

DicomListing::DicomListing(QNetworkAccessManager* network, RequestOf requestOf, const DicomServerLimits& limits,
                           QString cacheFolder, QObject* parent)
    : QObject(parent),
      m_network(network),
      m_requestOf(std::move(requestOf)),
      m_limits(limits),
      m_cacheFolder(std::move(cacheFolder))
{
}

DicomListing::~DicomListing()
{
    // A running job is not waited for: it holds its own share of this flag, so the flag outlives
    // the listing and tells the job to stop.
    m_cancelled->store(true);
    dropReplies();
}

void DicomListing::dropReplies()
{
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_replies, {});
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (!reply)
            continue;
        // abort() emits finished() at once; without the disconnect a handler would take the
        // aborted reply for a failed one.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
}

dicomfind::FileUrlOf DicomListing::fileUrlOf() const
{
    // Holds a copy of the folder instead of `this`, since it is called on pool threads that may
    // outlast the listing.
    return [folder = m_cacheFolder](const QString& study, const QString& sop) {
        return dicomcache::instanceFileUrl(folder, study, sop);
    };
}

void DicomListing::start()
{
    // The whole listing is timed from here; askNextTags() measures what is left of findDeadlineMs
    // against this clock.
    m_clock.start();
    QNetworkRequest request = m_requestOf(QStringLiteral("/tools/find"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(m_limits.findTimeoutMs);
    QNetworkReply* reply = m_network->post(request, dicomfind::instanceQueryBody());
    ++m_requests;
    m_replies.append(reply);
    auto blocks = std::make_shared<QList<QByteArray>>();
    const auto reader = DicomReplyReader::attach(
        reply, this, {m_limits.maxFindAnswerBytes, m_limits.findTimeoutMs, m_limits.findDeadlineMs, 0},
        [blocks](const QByteArray& chunk) {
            // A chunk is never split. With 60 MiB in the last block, a chunk of 5 MiB would make
            // 65 and opens a new block; a single chunk above 64 MiB gets a block of its own size.
            if (blocks->isEmpty() || blocks->last().size() + chunk.size() > blockBytes) {
                blocks->append(QByteArray());
                // Whole at once: a block that grows would be copied on its way.
                blocks->last().reserve(std::max(blockBytes, qsizetype(chunk.size())));
            }
            blocks->last().append(chunk);
            return true;
        });
    connect(reply, &QNetworkReply::finished, this, [this, reply, reader, blocks] { handleFindReply(reply, reader, blocks); });
}

void DicomListing::handleFindReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                                   const std::shared_ptr<QList<QByteArray>>& blocks)
{
    reply->deleteLater();
    reader->take();
    if (!DicomReplyReader::cameWhole(reply)) {
        fail(reader->failure(), reader->failureInWords());
        return;
    }
    m_answerWatcher = new QFutureWatcher<Read>(this);
    // Connected before setFuture(), so that a job which ends quickly is not missed.
    connect(m_answerWatcher, &QFutureWatcherBase::finished, this, &DicomListing::answerRead);
    // Read on a pool thread: the answer of a large archive takes seconds to read.
    m_answerWatcher->setFuture(QtConcurrent::run(
        [blocks = std::move(*blocks), fileUrlOf = fileUrlOf(), cancelled = m_cancelled]() mutable {
            dicomfind::AnswerReader answer(fileUrlOf, cancelled.get());
            for (QByteArray& block : blocks) {
                const bool going = answer.add(block);
                block = QByteArray();
                if (!going)
                    break;
            }
            blocks.clear();
            Read read{answer.finish(), QString()};
            // With tags still missing the patients would be incomplete; then the job of
            // applyTagsAnswers() fills them once the tags are in.
            if (read.lists.missing.isEmpty())
                dicomfind::fillPatients(read.lists);
            return read;
        }));
}

void DicomListing::answerRead()
{
    if (m_finished)
        return;
    m_lists = m_answerWatcher->future().takeResult().lists;
    m_tagsRequests = dicomfind::tagsRequests(m_lists);
    if (m_tagsRequests.isEmpty()) {
        finish();
        return;
    }
    m_tagsAnswers = QList<QByteArray>(m_tagsRequests.size());
    askNextTags();
}

void DicomListing::askNextTags()
{
    // Tops the wire up, at first and again after each answer. With a limit of 4 and 10 requests,
    // the first call sends 4 and each answer makes room for one more. A limit of 0 counts as 1, or
    // nothing would be sent and the listing would never end.
    while (!m_finished && m_tagsOnTheWire < std::max(1, m_limits.parallelTagRequests)
           && m_nextTags < m_tagsRequests.size()) {
        const int call = m_nextTags++;
        // An ID that is no path segment cannot be asked for: its instances stay without tags.
        const QString segment = dicomserveraddress::pathSegment(m_tagsRequests.at(call).instanceId);
        if (segment.isEmpty())
            continue;
        const qint64 left = m_limits.findDeadlineMs - m_clock.elapsed();
        if (left <= 0) {
            failAtTheDeadline();
            return;
        }
        QNetworkRequest request = m_requestOf(QStringLiteral("/instances/") + segment + QLatin1String("/simplified-tags"));
        request.setTransferTimeout(m_limits.systemTimeoutMs);
        QNetworkReply* reply = m_network->get(request);
        ++m_requests;
        ++m_tagsOnTheWire;
        m_replies.append(reply);
        auto body = std::make_shared<QByteArray>();
        // A call may not outlast the listing: with 60 s for the listing, 55 s gone and 10 s for a
        // call, this one gets 5 s.
        const int deadline = int(std::min<qint64>(m_limits.systemDeadlineMs, left));
        const auto reader = DicomReplyReader::attach(reply, this,
                                                     {m_limits.maxTagsAnswerBytes, m_limits.systemTimeoutMs, deadline, 0},
                                                     [body](const QByteArray& chunk) {
                                                         body->append(chunk);
                                                         return true;
                                                     });
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, reader, call, body] { handleTagsReply(reply, reader, call, body); });
    }
    // Also reached when the loop above skipped every remaining ID: with nothing on the wire, no
    // reply would come to carry on from here.
    if (!m_finished && m_tagsOnTheWire == 0 && m_nextTags >= m_tagsRequests.size())
        applyTagsAnswers();
}

void DicomListing::handleTagsReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader, int call,
                                   const std::shared_ptr<QByteArray>& body)
{
    reply->deleteLater();
    m_replies.removeAll(reply);
    reader->take();
    --m_tagsOnTheWire;
    if (m_finished)
        return;
    if (!DicomReplyReader::cameWhole(reply)) {
        // A call is cut either by its own deadline or by what was left of the listing's; only the
        // clock tells which. In the second case the operator hears about the list as a whole, not
        // about one instance.
        if (DicomReplyReader::cutOf(reply) == DicomReplyReader::Cut::Deadline
            && m_clock.elapsed() >= m_limits.findDeadlineMs)
            failAtTheDeadline();
        else
            fail(QStringLiteral("the tags of instance %1: %2").arg(m_tagsRequests.at(call).instanceId, reader->failure()),
                 QCoreApplication::translate("DicomServer", "the server did not give the tags of an instance: %1")
                     .arg(reader->failureInWords()));
        return;
    }
    m_tagsAnswers[call] = std::move(*body);
    askNextTags();
}

void DicomListing::applyTagsAnswers()
{
    m_tagsWatcher = new QFutureWatcher<Read>(this);
    connect(m_tagsWatcher, &QFutureWatcherBase::finished, this, &DicomListing::tagsApplied);
    m_tagsWatcher->setFuture(QtConcurrent::run([lists = std::move(m_lists), requests = m_tagsRequests,
                                            answers = std::exchange(m_tagsAnswers, {}), fileUrlOf = fileUrlOf(),
                                            cancelled = m_cancelled]() mutable {
        Read read;
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (cancelled->load(std::memory_order_relaxed))
                return Read();
            // Not asked for: its ID is no path segment.
            if (answers.at(i).isNull())
                continue;
            if (!dicomfind::applyTags(lists, requests.at(i), answers.at(i), fileUrlOf)) {
                // One unreadable answer fails the listing: the job returns without its lists, and
                // tagsApplied() reports this ID.
                read.unreadTagsOf = requests.at(i).instanceId;
                return read;
            }
        }
        dicomfind::fillPatients(lists);
        read.lists = std::move(lists);
        return read;
    }));
}

void DicomListing::tagsApplied()
{
    if (m_finished)
        return;
    Read read = m_tagsWatcher->future().takeResult();
    if (!read.unreadTagsOf.isEmpty()) {
        fail(QStringLiteral("the tags of instance %1 are no JSON object").arg(read.unreadTagsOf),
             QCoreApplication::translate("DicomServer", "the server's tags of an instance could not be read"));
        return;
    }
    m_lists = std::move(read.lists);
    finish();
}

void DicomListing::failAtTheDeadline()
{
    // Divided by 1000.0 to keep fractions: 1500 ms is shown as 1.5 s.
    const QString seconds = QString::number(m_limits.findDeadlineMs / 1000.0);
    fail(QStringLiteral("the instance list did not end within %1 s").arg(seconds),
         QCoreApplication::translate("DicomServer", "the server did not give its instance list within %1 s").arg(seconds));
}

// The first failure counts; later ones return without a trace. The failure text must not be empty,
// since failed() looks at nothing else. The replies are dropped before finish(), so that no other
// call on the wire brings a second end.
void DicomListing::fail(const QString& failure, const QString& inWords)
{
    if (m_finished)
        return;
    m_failure = failure;
    m_failureInWords = inWords;
    m_cancelled->store(true);
    m_lists = dicomfind::Lists();
    dropReplies();
    finish();
}

void DicomListing::finish()
{
    m_finished = true;
    m_replies.clear();
    emit finished();
}
