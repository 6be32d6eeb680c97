// The instance query of a large archive: a fake server answers POST /tools/find with 300,000 instances
// (30,000 in ctest's short mode) in the indented form a server gives, about a kilobyte each. Measured:
// the whole query, the time from the answer's arrival to the filled lists, and the longest stretch in
// which the GUI thread's events did not run (a 1 ms timer's largest gap), over the whole query and
// after the answer arrived. Goal: the event loop keeps turning while the answer is read.

#include "ovt_testmain.h"

#include "fakerestserver.h"
#include "managerfixture.h"
#include "servertestsupport.h"

#include "dicomserver/dicommanager.h"
#include "findanswerelement.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTimer>

namespace {

QByteArray answer(int count)
{
    QByteArray text = "[\n";
    for (int i = 0; i < count; ++i) {
        text += findAnswerElement(i);
        text += i + 1 < count ? ",\n" : "\n";
    }
    return text + "]\n";
}

} // namespace

class BenchDicomFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ovt::test::openFreshArchive()); }
    void cleanupTestCase() { ovt::test::closeArchive(); }

    void largeArchive()
    {
        const int count = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 30000 : 300000;
        const QByteArray body = answer(count);
        FakeRestServer server;
        QVERIFY(server.listen());
        server.setHandler([&](const HttpRequest&, const FakeRestServer::Respond& respond) { respond({200, body}); });
        DicomManager manager;
        dicomserver_test::configure(manager, QStringLiteral("http://127.0.0.1"), server.port());

        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        qint64 longestGapAfterAnswer = 0;
        qint64 answerAt = -1;
        QTimer ticker;
        ticker.setInterval(1);
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            if (answerAt >= 0)
                longestGapAfterAnswer = std::max(longestGapAfterAnswer, now - std::max(lastTick, answerAt));
            lastTick = now;
        });
        clock.start();
        ticker.start();
        manager.fetchInstances();
        connect(manager.findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished, this,
                [&] { answerAt = clock.elapsed(); });
        QVERIFY(dicomserver_test::waitUntil([&] { return !manager.loading(); }, 600000));
        const qint64 done = clock.elapsed();
        // The stretch from the last tick to the filled lists counts too.
        longestGap = std::max(longestGap, done - lastTick);
        longestGapAfterAnswer = std::max(longestGapAfterAnswer, done - std::max(lastTick, answerAt));
        ticker.stop();
        QCOMPARE(manager.model()->rowCount(), count);
        QCOMPARE(manager.patientModel()->rowCount(), std::min(count, 5000));
        qInfo().noquote() << QStringLiteral("%1 instances (%2 MB): query %3 ms, answer to lists %4 ms; longest "
                                            "stretch without events %5 ms in all, %6 ms after the answer")
                                 .arg(count)
                                 .arg(body.size() / 1e6, 0, 'f', 1)
                                 .arg(done)
                                 .arg(done - answerAt)
                                 .arg(longestGap)
                                 .arg(longestGapAfterAnswer);
    }
};

OVT_TEST_MAIN(BenchDicomFind)
#include "bench_dicomfind.moc"
