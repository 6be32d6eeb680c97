#pragma once

#include "dicomserver/dicomfindanswer.h"
#include "dicomserver/dicomserverlimits.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class DicomReplyReader;

// One listing of a DICOM server's instances: the instance query (POST /tools/find) and, for a server
// that ignores "RequestedTags" (Orthanc before 1.11), one GET /instances/<ID>/simplified-tags for one
// instance of each series that came without them, a few at a time (DicomServerLimits::parallelTagRequests).
// The whole listing has the query's deadline and each call the system's too; every answer is bounded,
// taken as it arrives and read on a pool thread (jobs holding copies only, told to give up when the
// listing goes). It ends with finished(), once: then either lists() holds the answer or failure() says
// why there is none. An answer that is no JSON array is no failure: it lists nothing. GUI thread.
class DicomListing : public QObject
{
    Q_OBJECT
public:
    // The request for a path of the server: its URL and credentials.
    using RequestOf = std::function<QNetworkRequest(const QString& path)>;

    DicomListing(QNetworkAccessManager* network, RequestOf requestOf, const DicomServerLimits& limits,
                 QString cacheFolder, QObject* parent = nullptr);
    // Replies on the wire end here without a signal.
    ~DicomListing() override;

    void start();
    bool failed() const { return !m_failure.isEmpty(); }
    // Why it failed, for the log and in the operator's words; empty when it did not.
    QString failure() const { return m_failure; }
    QString failureInWords() const { return m_failureInWords; }
    // The lists, its patients filled, once finished without failure.
    dicomfind::Lists takeLists() { return std::move(m_lists); }
    // The requests sent to the server so far.
    int requests() const { return m_requests; }

signals:
    void finished();

private:
    struct Read;

    void handleFindReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                         const std::shared_ptr<QList<QByteArray>>& blocks);
    void answerRead();
    void askNextTags();
    void handleTagsReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader, int call,
                         const std::shared_ptr<QByteArray>& body);
    void applyTagsAnswers();
    void tagsApplied();
    void failAtTheDeadline();
    void fail(const QString& failure, const QString& inWords);
    void finish();
    void dropReplies();
    dicomfind::FileUrlOf fileUrlOf() const;

    QNetworkAccessManager* const m_network;
    const RequestOf m_requestOf;
    const DicomServerLimits m_limits;
    const QString m_cacheFolder;
    QElapsedTimer m_clock;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    QFutureWatcher<Read>* m_answerWatcher = nullptr;
    QFutureWatcher<Read>* m_tagsWatcher = nullptr;
    QList<QPointer<QNetworkReply>> m_replies;
    dicomfind::Lists m_lists;
    QList<dicomfind::TagsRequest> m_tagsRequests;
    QList<QByteArray> m_tagsAnswers;
    int m_nextTags = 0;
    int m_tagsOnTheWire = 0;
    int m_requests = 0;
    bool m_finished = false;
    QString m_failure;
    QString m_failureInWords;
};
