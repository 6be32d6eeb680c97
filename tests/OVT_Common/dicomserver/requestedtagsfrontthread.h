#pragma once

#include "requestedtagsfront.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

// The front that gives Orthanc 1.10's instance query the 1.11 answer (RequestedTagsFront), on a thread
// of its own: a test that runs the program waits for it on its own thread.
class RequestedTagsFrontThread
{
public:
    ~RequestedTagsFrontThread()
    {
        if (m_context)
            QMetaObject::invokeMethod(m_context, [this] { delete m_front; delete m_context; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool start(quint16 backPort)
    {
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        bool listening = false;
        QMetaObject::invokeMethod(
            m_context,
            [&] {
                m_front = new RequestedTagsFront(backPort);
                listening = m_front->listen();
                m_port = m_front->port();
            },
            Qt::BlockingQueuedConnection);
        return listening;
    }
    quint16 port() const { return m_port; }

private:
    QThread m_thread;
    QObject* m_context = nullptr;
    RequestedTagsFront* m_front = nullptr;
    quint16 m_port = 0;
};

