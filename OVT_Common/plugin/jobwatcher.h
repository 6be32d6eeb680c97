#pragma once

#include <QDebug>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

// One family of pool jobs with one completion handler at a time. A new job first waits, on the
// calling thread, for the running one and delivers that job's completion before it starts, so every
// job of the family reports its end exactly once and in the order the jobs were started.
//
// Used on the thread of `context` only: the completion runs there, from the job's finished signal.
template <typename T>
class JobWatcher
{
public:
    explicit JobWatcher(QObject* context) : m_context(context) {}
    // The job may still use its owner: it must not outlive it. Its completion is not delivered.
    ~JobWatcher()
    {
        waitForFinished();
        if (m_watcher) {
            QObject::disconnect(m_watcher, nullptr, m_context, nullptr);
            m_watcher->deleteLater();
        }
    }
    JobWatcher(const JobWatcher&) = delete;
    JobWatcher& operator=(const JobWatcher&) = delete;

    // Runs `job` on the global thread pool; `completion` runs once it has finished, and reads its
    // outcome through result(). False (logged) when called off the owner's thread.
    bool start(std::function<T()> job, std::function<void()> completion)
    {
        if (QThread::currentThread() != m_context->thread()) {
            qWarning() << "JobWatcher::start: a job must be started on the thread of its owner";
            return false;
        }
        // A completion may itself start a job of the family: wait until the family is idle.
        while (m_watcher)
            finish();
        auto* watcher = new QFutureWatcher<T>(m_context);
        m_watcher = watcher;
        m_completion = std::move(completion);
        QObject::connect(watcher, &QFutureWatcherBase::finished, m_context, [this, watcher] {
            if (watcher == m_watcher)
                deliver();
        });
        watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), std::move(job)));
        return true;
    }

    // Waits for the running job, if any, and delivers its completion when that is still due.
    void finish()
    {
        if (!m_watcher)
            return;
        m_watcher->waitForFinished();
        deliver();
    }

    // Waits for the running job without delivering its completion (for an owner going away).
    void waitForFinished()
    {
        if (m_watcher)
            m_watcher->waitForFinished();
    }

    bool isRunning() const { return m_watcher && !m_watcher->isFinished(); }
    // Whether the job itself has ended (its completion may still be due): read from the job, so that
    // it holds where no event loop delivers the watcher's signal any more (the program's quit).
    bool jobEnded() const { return !m_watcher || m_watcher->future().isFinished(); }
    // The outcome of the job whose completion is running (or ran last).
    T result() const { return m_result; }

private:
    void deliver()
    {
        QFutureWatcher<T>* done = m_watcher.data();
        if (!done)
            return;
        m_watcher.clear();
        QObject::disconnect(done, nullptr, m_context, nullptr);
        const QFuture<T> future = done->future();
        m_result = future.resultCount() > 0 ? future.result() : T();
        done->deleteLater();
        // Taken first: the completion may start the next job of the family.
        const std::function<void()> completion = std::exchange(m_completion, nullptr);
        if (completion)
            completion();
    }

    QObject* m_context;
    QPointer<QFutureWatcher<T>> m_watcher;
    std::function<void()> m_completion;
    T m_result = T();
};
