#include "solver/vozididezserver.h"

#include "solver/solversetup.h"

#include <QDebug>
#include <QTcpSocket>

namespace {

// After a kill the end comes at once; it is waited for so that the next start finds no process.
constexpr int killWaitMs = 3000;

} // namespace

VOZIdidezServer::VOZIdidezServer(QObject* parent)
    : VOZIdidezServer(SolverSetup::installed().program, SolverSetup::servicePort, parent)
{
}

VOZIdidezServer::VOZIdidezServer(QString program, quint16 port, QObject* parent)
    : QObject(parent)
    , m_process(new QProcess(this))
    , m_program(std::move(program))
    , m_port(port)
{
    connect(m_process, &QProcess::started, this, &VOZIdidezServer::onProcessStarted);
    connect(m_process, &QProcess::errorOccurred, this, &VOZIdidezServer::onProcessError);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &VOZIdidezServer::onProcessOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &VOZIdidezServer::onProcessOutput);
    connect(m_process, &QProcess::finished, this, &VOZIdidezServer::onProcessFinished);
}

VOZIdidezServer::~VOZIdidezServer()
{
    if (m_process->state() != QProcess::NotRunning)
        stopVozIdidez();
}

void VOZIdidezServer::startVozIdidez()
{
    if (m_process->state() != QProcess::NotRunning)
        return;
    emit vozididezStarted();
    m_startPending = true;
    m_process->start(m_program, QStringList(), QIODevice::ReadWrite);
}

void VOZIdidezServer::onProcessStarted()
{
    for (int attempt = 0; attempt < pollTries && m_startPending; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (probe.waitForConnected(pollWaitMs)) {
            // The service sees a connection that closes without a TLS handshake.
            probe.abort();
            m_startPending = false;
            m_ready = true;
            qDebug() << "VozIdidez is running!";
            emit vozididezReady();
            return;
        }
        probe.abort();
        // The pause between tries watches the process: a program that ends meanwhile is not polled for
        // the rest of the tries (its error, if any, arrives inside the wait and reports the failure).
        if (m_process->state() == QProcess::NotRunning || m_process->waitForFinished(pollWaitMs))
            break;
    }
    if (m_startPending)
        reportFailedStart();
}

void VOZIdidezServer::reportFailedStart()
{
    m_startPending = false;
    qDebug() << "VozIdidez is not running!" << false;
    emit vozididezFailed();
}

void VOZIdidezServer::onProcessError(QProcess::ProcessError)
{
    if (!m_startPending)
        return;
    m_startPending = false;
    emit vozididezFailed();
}

void VOZIdidezServer::onProcessOutput()
{
    // Another firm's program: what it prints may hold the requests' data, so it goes nowhere.
    m_process->readAllStandardOutput();
    m_process->readAllStandardError();
}

void VOZIdidezServer::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    const bool wasReady = m_ready;
    m_ready = false;
    if (m_stopRequested) {
        m_stopRequested = false;
        emit vozididezFinished();
        return;
    }
    // The end of a start that failed (during the poll, or at once) is that failure's to report.
    if (!wasReady)
        return;
    qDebug().noquote() << (status == QProcess::CrashExit
                               ? QStringLiteral("VozIdidez has crashed")
                               : QStringLiteral("VozIdidez has ended by itself (exit code %1)").arg(exitCode));
    emit vozididezEnded();
}

void VOZIdidezServer::stopVozIdidez()
{
    // A stop ends a start that is still pending: its outcome is no longer of interest.
    m_startPending = false;
    m_ready = false;
    m_stopRequested = true;
    m_process->terminate();
    if (m_process->waitForFinished(stopWaitMs))
        return; // reported from onProcessFinished inside the wait
    m_process->kill();
    m_process->waitForFinished(killWaitMs);
    if (!m_stopRequested)
        return; // the end came inside the wait after all
    m_stopRequested = false;
    emit vozididezFinished();
}
