#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QProcess>
#include <QString>

// The process of the central-pressure service, a program of another firm that ships beside the
// application ("VOZIdidez/vozididez"). It starts the program (no arguments, the program's own
// environment and folder), polls the service's port on 127.0.0.1 until it takes a connection (up to 50
// tries of at most 200 ms each), and stops the program again (terminate, then kill after 3000 ms).
// Everything runs on the GUI thread and blocks it while it waits.
//
// Signals: `vozididezStarted` when a start begins; then `vozididezReady` when the port took a
// connection, or `vozididezFailed` when the program could not be started, ended during the poll or
// never listened (a program that never listens is left running). `vozididezFinished` once per stop.
// `vozididezEnded` when the process ends unasked after a successful start (it exited or crashed),
// with a log line; a start then begins a new process. Its output is read and dropped, so that it
// cannot pile up.
class OVT_COMMON_EXPORT VOZIdidezServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int pollTries = 50;
    static constexpr int pollWaitMs = 100;
    static constexpr int stopWaitMs = 3000;

    // The installed program on the service's port.
    explicit VOZIdidezServer(QObject* parent = nullptr);
    VOZIdidezServer(QString program, quint16 port, QObject* parent = nullptr);
    ~VOZIdidezServer() override;

    QString program() const { return m_program; }
    quint16 port() const { return m_port; }

    // Starts the program unless it is starting or running already (then nothing happens).
    void startVozIdidez();
    // Ends the program, whatever state it is in.
    void stopVozIdidez();

signals:
    void vozididezReady();
    void vozididezStarted();
    void vozididezFailed();
    void vozididezFinished();
    void vozididezEnded();

private slots:
    void onProcessStarted();
    void onProcessError(QProcess::ProcessError error);
    void onProcessOutput();
    void onProcessFinished(int exitCode, QProcess::ExitStatus status);

private:
    void reportFailedStart();

    QProcess* m_process = nullptr;
    QString m_program;
    quint16 m_port = 0;
    bool m_startPending = false;
    // Reported ready and not ended since: only such a process's own end is reported.
    bool m_ready = false;
    bool m_stopRequested = false;
};
