#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <memory>

template <typename T>
class QFutureWatcher;

// The check of a video file chosen as a study's source (videofileprobe), for the views: it runs on the
// global thread pool, so that a large or slow file never holds the window, one file at a time in the
// order asked. A check still running when the object goes is cancelled and its answer dropped.
class OVT_COMMON_EXPORT VideoFileCheck : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit VideoFileCheck(QObject* parent = nullptr);
    ~VideoFileCheck() override;

    bool running() const { return m_watcher != nullptr; }

    // A local file URL (or a path); its answer comes with checked().
    Q_INVOKABLE void check(const QUrl& file);

signals:
    // `problem` is empty for a video whose first picture decodes, else what the operator is told.
    void checked(const QUrl& file, const QString& problem);
    void runningChanged();

private:
    void startNext();

    QList<QUrl> m_queue;
    QFutureWatcher<int>* m_watcher = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};
