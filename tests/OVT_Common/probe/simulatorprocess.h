#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

// The probe simulator as a test starts it: on a free loopback port, its report lines collected.
class SimulatorProcess
{
public:
    ~SimulatorProcess() { stop(); }

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/ovt_probe_simulator"); }

    // Starts the simulator with `arguments` and waits until it listens; false when it does not.
    bool start(const QStringList& arguments = {})
    {
        m_process.setProgram(program());
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this]() { collect(); });
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        const QString line = waitForLine(QStringLiteral("listening on port "), 10000);
        m_port = line.mid(18).trimmed().toUShort();
        return m_port != 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    quint16 port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }

    // The first report line from `from` on that starts with `prefix`, waited for while events run; empty
    // when none came in time. `from` then points past it.
    QString waitForLine(const QString& prefix, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (; m_next < m_lines.size(); ++m_next) {
                if (m_lines.at(m_next).startsWith(prefix))
                    return m_lines.at(m_next++);
            }
            if (deadline.hasExpired())
                return {};
            QTest::qWait(5);
        }
    }

    QStringList lines() const { return m_lines; }
    // Report lines of user functions so far, as "code value -> result".
    QStringList userFunctions() const
    {
        QStringList calls;
        for (const QString& line : m_lines)
            if (line.startsWith(QLatin1String("user function ")))
                calls.append(line.mid(14));
        return calls;
    }

private:
    void collect()
    {
        m_partial += m_process.readAllStandardOutput();
        int end;
        while ((end = m_partial.indexOf('\n')) >= 0) {
            m_lines.append(QString::fromUtf8(m_partial.left(end)));
            m_partial.remove(0, end + 1);
        }
    }

    QProcess m_process;
    QByteArray m_partial;
    QStringList m_lines;
    qsizetype m_next = 0;
    quint16 m_port = 0;
};
