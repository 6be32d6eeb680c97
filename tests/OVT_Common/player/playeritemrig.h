#pragma once

// What the video item's tests share: a plug-in that records and draws, a grabber whose input is the
// lavfi test source, and counts of signals that arrive queued on the test thread.

#include "../study/inprocessplugin.h"

#include "numberedvideo.h"
#include "player/grabberdevice.h"

#include <QHash>
#include <QImage>
#include <QMetaMethod>
#include <QObject>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <mutex>
#include <vector>

// Records every frame it is handed (its number, time and size) and draws a red box into it.
class RecordingPlugin : public InProcessPlugin
{
    Q_OBJECT
    Q_INTERFACES(OVTPluginInterface)

public:
    // Where the box goes, in frame pixels: under the number row.
    static inline const cv::Rect box{40, 60, 40, 40};

    struct Call
    {
        int number = -1;
        double time = 0;
        QSize size;
        bool valid = false;
        int type = -1;
    };

    void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) override
    {
        Call call;
        call.time = timestamp;
        call.size = QSize(img.cols, img.rows);
        call.valid = bValid;
        call.type = img.type();
        if (img.type() == CV_8UC4) {
            const QImage view(img.data, img.cols, img.rows, static_cast<qsizetype>(img.step[0]), QImage::Format_ARGB32);
            call.number = numbered::numberOf(view);
            if (inFrame)
                inFrame(img);
            if (draws) {
                cv::Mat target = img;
                cv::rectangle(target, box, cv::Scalar(0, 0, 255, 255), cv::FILLED);
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }

    std::vector<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    QList<int> numbers() const
    {
        QList<int> result;
        for (const Call& call : calls())
            result.append(call.number);
        return result;
    }
    QList<double> times() const
    {
        QList<double> result;
        for (const Call& call : calls())
            result.append(call.time);
        return result;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_calls.size());
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

    bool draws = true;
    // Runs inside the call, on the frame thread, before the box is drawn; set before frames flow.
    std::function<void(const cv::Mat&)> inFrame;

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// A grabber mode whose input is a lavfi graph: the test source, or a file read as a live input
// ("movie=<path>"), since test machines have no capture device.
class LavfiDevice : public GrabberDevice
{
    Q_OBJECT

public:
    explicit LavfiDevice(const QString& graph, double fps = 25, int decimator = 1) : m_graph(graph)
    {
        setFrameRate(fps);
        setfpsDecimator(decimator);
    }
    QString getSource() const override { return QStringLiteral("avdevice://lavfi:") + m_graph; }

private:
    QString m_graph;
};

// Counts an object's signals as they arrive on the test thread (queued, as QML gets them), with the
// arguments of the last one.
class SignalCounts : public QObject
{
    Q_OBJECT

public:
    explicit SignalCounts(QObject* sender)
    {
        const QMetaObject* meta = sender->metaObject();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("arrived()"));
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || method.parameterCount() > 1)
                continue;
            const QByteArray name = method.name();
            QObject::connect(sender, method, this, slot, Qt::QueuedConnection);
            m_names.insert(i, name);
        }
    }
    int count(const QByteArray& name) const { return m_counts.value(name); }
    void reset() { m_counts.clear(); }

private slots:
    void arrived() { ++m_counts[m_names.value(senderSignalIndex())]; }

private:
    QHash<int, QByteArray> m_names;
    QHash<QByteArray, int> m_counts;
};
