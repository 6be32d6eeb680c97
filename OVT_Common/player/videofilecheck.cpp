/*
 * Runs one probe at a time: check() queues the file, and the finished handler of each job starts
 * the next. A non-null m_watcher is what running means, so runningChanged() comes only when a run
 * of jobs begins or ends.
 */
#include "player/videofilecheck.h"

#include "player/videofileprobe.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

VideoFileCheck::VideoFileCheck(QObject* parent) : QObject(parent) {}

VideoFileCheck::~VideoFileCheck()
{
    // The job holds nothing of this object: it only needs to stop reading.
    if (m_cancel)
        m_cancel->store(true);
}

void VideoFileCheck::check(const QUrl& file)
{
    m_queue.append(file);
    if (m_watcher)
        return;
    startNext();
    emit runningChanged();
}

void VideoFileCheck::startNext()
{
    const QUrl file = m_queue.takeFirst();
    // A URL with a scheme other than "file:" gives an empty path, which the probe answers as a
    // missing file.
    const QString path = file.isLocalFile() || !file.scheme().isEmpty() ? file.toLocalFile() : file.path();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    auto* watcher = new QFutureWatcher<int>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, file] {
        const auto verdict = static_cast<videofileprobe::Verdict>(watcher->result());
        watcher->deleteLater();
        m_watcher = nullptr;
        m_cancel.reset();
        if (m_queue.isEmpty())
            emit runningChanged();
        else
            startNext();
        emit checked(file, videofileprobe::text(verdict));
    });
    // The job owns copies of the path and the shared flag, so both outlive this object if it goes
    // first.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [path, cancel] {
        return static_cast<int>(videofileprobe::probe(path, cancel.get()));
    }));
}
