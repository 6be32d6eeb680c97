// The memory of the instance query at its bound: a server of the benchmark's own streams an answer of
// just under 512 MiB (32 MiB in ctest's short mode) in the form a server gives, about a kilobyte per
// instance, without holding it. Measured: the peak resident size of the process while the query runs
// (the high-water mark reset before it), against the bound. Goal: the peak stays within about 1.5 times
// the answer's size.

#include "ovt_testmain.h"

#include "managerfixture.h"

#include "dicomserver/dicommanager.h"
#include "findanswerelement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The answer of `count` instances, made piece by piece as the socket takes it.
class StreamedAnswer
{
public:
    explicit StreamedAnswer(qint64 bound)
    {
        // "[\n", the elements joined by ",\n", "\n]\n".
        qint64 elements = 0;
        while (true) {
            const qint64 next = findAnswerElement(m_count).size();
            if (2 + elements + next + 2 * qint64(m_count) + 3 > bound)
                break;
            elements += next;
            ++m_count;
        }
        m_size = 2 + elements + (m_count > 0 ? 2 * qint64(m_count - 1) + 1 : 0) + 2;
    }
    int count() const { return m_count; }
    qint64 size() const { return m_size; }

    // The next piece, empty at the end.
    QByteArray next()
    {
        QByteArray piece;
        if (m_next == 0)
            piece += "[\n";
        while (piece.size() < (1 << 20) && m_next < m_count) {
            piece += findAnswerElement(m_next);
            piece += m_next + 1 < m_count ? ",\n" : "\n";
            ++m_next;
        }
        if (m_next == m_count && !m_closed) {
            piece += "]\n";
            m_closed = true;
        }
        return piece;
    }

private:
    int m_count = 0;
    qint64 m_size = 0;
    int m_next = 0;
    bool m_closed = false;
};

// Answers every request with the streamed answer (GET /system with an empty object).
class StreamingServer : public QObject
{
public:
    explicit StreamingServer(qint64 bound) : m_bound(bound)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    int count() const { return m_count; }

private:
    void answer(QTcpSocket* socket)
    {
        if (socket->property("answered").toBool() || !socket->readAll().contains("\r\n\r\n"))
            return;
        socket->setProperty("answered", true);
        auto stream = std::make_shared<StreamedAnswer>(m_bound);
        m_count = stream->count();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(stream->size())
                      + "\r\nConnection: close\r\n\r\n");
        auto feed = [socket, stream] {
            while (socket->bytesToWrite() < (4 << 20)) {
                const QByteArray piece = stream->next();
                if (piece.isEmpty()) {
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(piece);
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        feed();
    }

    const qint64 m_bound;
    QTcpServer m_server;
    int m_count = 0;
};

qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

class BenchDicomFindMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ovt::test::openFreshArchive()); }
    void cleanupTestCase() { ovt::test::closeArchive(); }

    void peakAtTheBound()
    {
        const bool shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        const qint64 bound = shortMode ? qint64(32) << 20 : qint64(512) << 20;
        StreamingServer server(bound);
        QVERIFY(server.listen());
        DicomManager manager;
        DicomManager::Limits limits = manager.limits();
        limits.maxFindAnswerBytes = bound;
        manager.setLimits(limits);
        dicomserver_test::configure(manager, QStringLiteral("http://127.0.0.1"), server.port());

        const qint64 before = statusKiB("VmRSS:");
        // The high-water mark from here on.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        QVERIFY(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
        clear.close();
        QElapsedTimer clock;
        clock.start();
        manager.fetchInstances();
        QVERIFY(dicomserver_test::waitUntil([&] { return !manager.loading(); }, 1800000));
        const qint64 took = clock.elapsed();
        const qint64 peak = statusKiB("VmHWM:");
        const qint64 after = statusKiB("VmRSS:");
        QCOMPARE(manager.model()->rowCount(), server.count());
        qInfo().noquote() << QStringLiteral("%1 instances in an answer of %2 MiB: peak resident %3 MiB (%4 MiB before "
                                            "the query, %7 MiB after it), %5 x the bound; query %6 ms")
                                 .arg(server.count())
                                 .arg(bound >> 20)
                                 .arg(peak / 1024.0, 0, 'f', 0)
                                 .arg(before / 1024.0, 0, 'f', 0)
                                 .arg(peak * 1024.0 / double(bound), 0, 'f', 2)
                                 .arg(took)
                                 .arg(after / 1024.0, 0, 'f', 0);
    }
};

OVT_TEST_MAIN(BenchDicomFindMemory)
#include "bench_dicomfindmemory.moc"
