/*
 * Tests the solverwire functions that frame requests and judge replies, against a scripted peer on
 * a plain loopback connection. The peer runs in its own thread, sends bytes at set pauses and
 * records what it gets, while the test side drives a QSslSocket through send(),
 * readHandshakeAnswer(), readResponseHeader() and readData(). The tables spell out the bytes, so a
 * change of the format shows up as a difference. Besides return values the tests check whether the
 * socket is still connected, because a link that lost its place in the byte stream must not be
 * used again.
 */
#include "ovt_testmain.h"

#include "solver/solverwire.h"

#include <QDataStream>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <future>
#include <thread>

using solverwire::Header;

namespace {

// The other end of a plain loopback link, on a thread of its own: it sends the given pieces (each after
// its pause) and keeps whatever arrives until the link closes.
class ScriptedPeer
{
public:
    struct Piece
    {
        int pauseMs;
        QByteArray bytes;
    };

    // The thread is started in the body, when the members it uses exist. The server is created
    // inside the thread, since Qt sockets belong to the thread that makes them. The port comes
    // back through the promise once the server listens, so a client may connect from then on.
    explicit ScriptedPeer(QList<Piece> pieces)
    {
        std::promise<quint16> listening;
        m_port = listening.get_future();
        m_thread = std::thread([this, pieces, promise = std::move(listening)]() mutable {
            QTcpServer server;
            // Port 0 lets the system choose a free one, so tests running side by side do not
            // collide.
            server.listen(QHostAddress(QHostAddress::LocalHost), 0);
            promise.set_value(server.serverPort());
            // Bounds the thread's life when a test fails before it connects; the destructor's join
            // would otherwise hang.
            if (!server.waitForNewConnection(20000))
                return;
            QTcpSocket* socket = server.nextPendingConnection();
            for (const Piece& piece : pieces) {
                // A client that gave up gets nothing more.
                if (socket->state() != QAbstractSocket::ConnectedState)
                    break;
                QThread::msleep(piece.pauseMs);
                socket->write(piece.bytes);
                socket->waitForBytesWritten(5000);
            }
            // Reads until the client closes or stays silent for 5 s. What was still buffered when
            // the link closed is fetched after the loop.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(5000))
                m_received += socket->readAll();
            m_received += socket->readAll();
        });
    }
    ~ScriptedPeer()
    {
        // Destroying a thread that is still joinable ends the program, and received() may have
        // joined it already.
        if (m_thread.joinable())
            m_thread.join();
    }

    // Good for one call: get() empties the future.
    quint16 port() { return m_port.get(); }
    // What arrived, once the client closed the link.
    QByteArray received()
    {
        // The join comes before the read, as the thread writes m_received. This works once per
        // peer, and the client should have closed its end first, or the call waits out the peer's
        // 5 s of silence.
        m_thread.join();
        return m_received;
    }

private:
    std::future<quint16> m_port;
    std::thread m_thread;
    QByteArray m_received;
};

bool connectTo(QSslSocket& socket, quint16 port)
{
    // connectToHost() starts no encryption, so functions that take a QSslSocket can be tested on
    // clear bytes.
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(10000);
}

QByteArray hex(const char* text)
{
    // Characters that are not hex digits are skipped, which allows the space in "03ff00000002
    // 7b7d".
    return QByteArray::fromHex(text);
}

} // namespace

Q_DECLARE_METATYPE(ScriptedPeer::Piece)

class TestSolverWire : public QObject
{
    Q_OBJECT

private slots:
    void streamIsVersion20BigEndian()
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        solverwire::setupStream(stream);
        QCOMPARE(stream.version(), 20);
        QCOMPARE(stream.byteOrder(), QDataStream::BigEndian);
    }

    void messagesAreByteExact_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("handshake") << solverwire::handshake() << hex("0002");
        QTest::newRow("empty payload") << solverwire::request(3, QByteArray("")) << hex("0300000000");
        // QDataStream writes a null QByteArray with the count ffffffff; a request must carry 0
        // here.
        QTest::newRow("null payload") << solverwire::request(3, QByteArray()) << hex("0300000000");
        // This text has 25 bytes, 0x19 in the count. In the row after it 300 bytes give 0x12c, and
        // the code -2 goes out as fe.
        QTest::newRow("version request")
            << solverwire::request(1, QByteArray("{\n    \"format\": \"json\"\n}\n"))
            << hex("0100000019") + QByteArray("{\n    \"format\": \"json\"\n}\n");
        QTest::newRow("negative code, 300 bytes")
            << solverwire::request(-2, QByteArray(300, 'x')) << hex("fe0000012c") + QByteArray(300, 'x');
    }

    void messagesAreByteExact()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, expected);
        QCOMPARE(message.toHex(' '), expected.toHex(' '));

        // And it leaves in one piece, as it is.
        ScriptedPeer peer({});
        QSslSocket socket;
        QVERIFY(connectTo(socket, peer.port()));
        QVERIFY(solverwire::send(socket, message));
        // waitForBytesWritten() also returns false when nothing is left to write, hence the second
        // condition.
        QVERIFY(socket.waitForBytesWritten(5000) || socket.bytesToWrite() == 0);
        // The close ends the peer's read loop, which received() waits for.
        socket.disconnectFromHost();
        QCOMPARE(peer.received().toHex(' '), expected.toHex(' '));
    }

    void handshakeAnswer_data()
    {
        QTest::addColumn<QList<ScriptedPeer::Piece>>("pieces");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("answer");
        QTest::newRow("accepted") << QList<ScriptedPeer::Piece>{{0, hex("00")}} << true << 0;
        // fd read as a signed byte is -3. The read itself succeeds, though the answer is a
        // refusal.
        QTest::newRow("wrong protocol version") << QList<ScriptedPeer::Piece>{{0, hex("fd")}} << true << -3;
        QTest::newRow("late but within the wait") << QList<ScriptedPeer::Piece>{{300, hex("00")}} << true << 0;
        QTest::newRow("silent") << QList<ScriptedPeer::Piece>{} << false << 0;
    }

    void handshakeAnswer()
    {
        QFETCH(QList<ScriptedPeer::Piece>, pieces);
        QFETCH(bool, read);
        QFETCH(int, answer);
        ovt::test::MessageCatcher messages;
        ScriptedPeer peer(pieces);
        QSslSocket socket;
        QVERIFY(connectTo(socket, peer.port()));
        qint8 got = 0;
        QCOMPARE(solverwire::readHandshakeAnswer(socket, got, solverwire::handshakeWait(1500)), read);
        QCOMPARE(int(got), answer);
        // A silent service's link is aborted: an answer that comes later finds no socket.
        QCOMPARE(socket.state() == QAbstractSocket::ConnectedState, read);
        QCOMPARE(messages.contains(QStringLiteral("did not receive response for protocol version.")), !read);
        socket.abort();
    }

    void repliesAreJudged_data()
    {
        QTest::addColumn<QList<ScriptedPeer::Piece>>("pieces");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("inStep");
        QTest::addColumn<QString>("logged");
        using P = QList<ScriptedPeer::Piece>;
        const int accepted = int(Header::Accepted);
        const int refused = int(Header::Refused);
        const int broken = int(Header::Broken);
        // Echo 03, status 00, count 00000002, then the two bytes "{}".
        QTest::newRow("result") << P{{0, hex("0300000000027b7d")}} << accepted << 0 << QByteArray("{}") << true << QString();
        QTest::newRow("result in pieces")
            << P{{0, hex("03")}, {100, hex("0000")}, {100, hex("0000027b")}, {100, hex("7d")}} << accepted << 0
            << QByteArray("{}") << true << QString();
        QTest::newRow("empty data") << P{{0, hex("030000000000")}} << accepted << 0 << QByteArray() << true << QString();
        QTest::newRow("algorithm error with data")
            << P{{0, hex("03ff00000002 7b7d")}} << accepted << -1 << QByteArray("{}") << true << QString();
        // This refusal ends after the status: no count or data follows, so the link stays in step.
        // Status -1 in the row above does carry data.
        QTest::newRow("general error") << P{{0, hex("03fe")}} << refused << -2 << QByteArray() << true
                                       << QStringLiteral("VOZIdidez sent the error (-2): general error");
        QTest::newRow("status not in the table") << P{{0, hex("03f7")}} << refused << -9 << QByteArray() << true
                                                 << QStringLiteral("VOZIdidez sent the error (-9): unknown error");
        QTest::newRow("wrong echo") << P{{0, hex("0000")}} << broken << 0 << QByteArray() << false
                                    << QStringLiteral("VOZIdidez sent the wrong response: 0, expected: 3");
        // The header passes and the trouble shows in readData(): Accepted, but with no data and a
        // lost link.
        QTest::newRow("null marker as count") << P{{0, hex("0300ffffffff")}} << accepted << 0 << QByteArray() << false
                                              << QStringLiteral("VOZIdidez announced more data than a reply holds:");
        QTest::newRow("count above the limit") << P{{0, hex("030001000001")}} << accepted << 0 << QByteArray() << false
                                               << QStringLiteral("VOZIdidez announced more data than a reply holds:");
        // 16 bytes are announced and one arrives. In the next row two of the count's own four
        // bytes are missing.
        QTest::newRow("short data") << P{{0, hex("0300000000107b")}} << accepted << 0 << QByteArray() << false
                                    << QStringLiteral("did not receive data");
        QTest::newRow("short count") << P{{0, hex("03000000")}} << accepted << 0 << QByteArray() << false
                                     << QStringLiteral("did not receive data");
        QTest::newRow("half a header") << P{{0, hex("03")}} << broken << 0 << QByteArray() << false
                                       << QStringLiteral("did not receive response for request 3");
        QTest::newRow("silent") << P{} << broken << 0 << QByteArray() << false
                                << QStringLiteral("did not receive response for request 3");
        // A byte every 200 ms, each well within the silent wait of 800 ms: whole after 4.4 s, while the
        // exchange may take 2.4 s.
        P trickled;
        // The six header bytes take 1.2 s and pass; the time runs out among the 16 data bytes.
        for (const char c : hex("030000000010") + QByteArray("{\"hr\":75,\"q\":90}"))
            trickled.append({200, QByteArray(1, c)});
        QTest::newRow("trickled past the exchange's time")
            << trickled << accepted << 0 << QByteArray() << false
            << QStringLiteral("VOZIdidez link: the exchange took longer than 2400 ms");
    }

    void repliesAreJudged()
    {
        QFETCH(QList<ScriptedPeer::Piece>, pieces);
        QFETCH(int, header);
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        QFETCH(bool, inStep);
        QFETCH(QString, logged);
        ovt::test::MessageCatcher messages;
        ScriptedPeer peer(pieces);
        QSslSocket socket;
        QVERIFY(connectTo(socket, peer.port()));

        // A value no row expects, so a status that was not written would show.
        int got = 12345;
        // One wait for the exchange: header and data.
        const solverwire::Wait wait = solverwire::replyWait(800);
        // The same wait goes to both reads, so the data gets what the header left of the time.
        const Header judged = solverwire::readResponseHeader(socket, 3, got, wait);
        QCOMPARE(int(judged), header);
        if (judged != Header::Broken)
            QCOMPARE(got, status);
        QByteArray read;
        if (judged == Header::Accepted)
            read = solverwire::readData(socket, wait);
        QCOMPARE(read, data);
        QCOMPARE(socket.state() == QAbstractSocket::ConnectedState, inStep);
        // Bytes left over would be taken for the start of the next reply.
        if (inStep)
            QCOMPARE(socket.bytesAvailable(), 0);
        if (!logged.isEmpty()) {
            const QStringList lines = messages.messages();
            QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(logged); }),
                     qPrintable(lines.join(u'|')));
        }
        socket.abort();
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "no error";
        QTest::newRow("-1") << -1 << "algorithm error";
        QTest::newRow("-2") << -2 << "general error";
        QTest::newRow("-3") << -3 << "wrong client protocol version";
        QTest::newRow("-4") << -4 << "no valid json received";
        QTest::newRow("-5") << -5 << "bad request";
        // -6, -9 and 1 share a text; the number in errorMessage() tells them apart.
        QTest::newRow("-6") << -6 << "unknown error";
        QTest::newRow("-7") << -7 << "the encryption key is not setup correctly";
        QTest::newRow("-9") << -9 << "unknown error";
        QTest::newRow("1") << 1 << "unknown error";
    }

    void statusTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(solverwire::errorCodeToString(status), text);
        QCOMPARE(solverwire::errorMessage(status),
                 QStringLiteral("VOZIdidez sent the error (") + QString::number(status) + QStringLiteral("): ") + text);
    }
};

OVT_TEST_MAIN(TestSolverWire)
#include "tst_solverwire.moc"
