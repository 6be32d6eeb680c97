// The listing of a real server: Debian's Orthanc (1.10, which ignores "RequestedTags", so the link
// completes its answer with one per-instance call per series) and the same server behind a front that
// gives the 1.11 answer shape. 1,000 instances (100 in ctest's short mode), in one series each and 100
// (10) to a series. Measured: the requests the listing makes and its time. Runs in a network namespace
// of its own, as the server tests do.

#include "ovt_testmain.h"

#include "managerfixture.h"
#include "orthancprocess.h"
#include "requestedtagsfront.h"
#include "servertestsupport.h"

#include "dicomserver/dicommanager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The numbered parts of the template's UIDs and patient ID: same length for every instance, so each
// instance is the template file with these digits replaced.
const QByteArray sopMark = "1.2.826.0.1.3680043.9.7400.1.";
const QByteArray seriesMark = "1.2.826.0.1.3680043.9.7400.2.";
const QByteArray studyMark = "1.2.826.0.1.3680043.9.7400.3.";
const QByteArray patientMark = "PID-";
constexpr int digits = 6;

// Every place of the mark: the SOP instance UID is in the file's meta header too.
void number(QByteArray& file, const QByteArray& mark, int value)
{
    const QByteArray placeholder = mark + QByteArray(digits, '0');
    const QByteArray numbered = mark + QByteArray::number(value).rightJustified(digits, '0');
    file.replace(placeholder, numbered);
}

} // namespace

class BenchDicomListing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QByteArray m_template;

    // An Orthanc holding `count` instances, `perSeries` to a series and ten series to a study.
    bool fill(OrthancProcess& server, int count, int perSeries)
    {
        for (int i = 0; i < count; ++i) {
            QByteArray file = m_template;
            const int series = i / perSeries;
            number(file, sopMark, i);
            number(file, seriesMark, series);
            number(file, studyMark, series / 10);
            number(file, patientMark, series / 10);
            const QString path = m_files.filePath(QStringLiteral("instance.dcm"));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
                return false;
            out.close();
            if (server.upload(path).isEmpty())
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        const QString unavailable = dicomserver_test::orthancUnavailable();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        QVERIFY(ovt::test::openFreshArchive());
        dicomserver_test::DicomAttributes attributes;
        attributes.patientName = QStringLiteral("Doe^Jane");
        attributes.patientId = QString::fromLatin1(patientMark + QByteArray(digits, '0'));
        attributes.studyDate = QStringLiteral("20240312");
        attributes.studyTime = QStringLiteral("093015");
        attributes.studyDescription = QStringLiteral("Carotid left");
        attributes.studyInstanceUID = QString::fromLatin1(studyMark + QByteArray(digits, '0'));
        attributes.seriesInstanceUID = QString::fromLatin1(seriesMark + QByteArray(digits, '0'));
        attributes.sopInstanceUID = QString::fromLatin1(sopMark + QByteArray(digits, '0'));
        const QString path = m_files.filePath(QStringLiteral("template.dcm"));
        QVERIFY(dicomserver_test::writeDicom(path, attributes));
        m_template = ovt::test::readFile(path);
        QVERIFY(!m_template.isEmpty());
    }
    void cleanupTestCase() { ovt::test::closeArchive(); }

    void listing_data()
    {
        const bool shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perSeries");
        const int count = shortMode ? 100 : 1000;
        QTest::newRow("one series each") << count << 1;
        QTest::newRow("many to a series") << count << (shortMode ? 10 : 100);
    }
    void listing()
    {
        QFETCH(int, count);
        QFETCH(int, perSeries);
        OrthancProcess server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(fill(server, count, perSeries));
        qInfo().noquote() << QStringLiteral("%1 instances stored in %2 ms").arg(count).arg(clock.elapsed());
        RequestedTagsFront front(server.port());
        QVERIFY(front.listen());

        for (const bool withFront : {false, true}) {
            DicomManager manager;
            dicomserver_test::configure(manager, QStringLiteral("http://127.0.0.1"), withFront ? front.port() : server.port());
            ovt::test::MessageCatcher messages;
            clock.restart();
            manager.fetchInstances();
            QVERIFY(dicomserver_test::waitUntil([&] { return !manager.loading(); }, 600000));
            const qint64 took = clock.elapsed();
            QCOMPARE(manager.model()->rowCount(), count);
            QVERIFY(!manager.model()->instanceAt(0).fileUrl.isEmpty());
            const QStringList listed = messages.messages().filter(QStringLiteral("DICOM server: listed"));
            QCOMPARE(listed.size(), 1);
            qInfo().noquote() << QStringLiteral("%1, %2 to a series: %3 in %4 ms")
                                     .arg(withFront ? QStringLiteral("behind the 1.11 answer")
                                                    : QStringLiteral("Orthanc %1 as Debian ships it").arg(serverVersion(server)))
                                     .arg(perSeries)
                                     .arg(listed.first().mid(listed.first().indexOf(QStringLiteral("listed"))))
                                     .arg(took);
        }
    }

private:
    static QString serverVersion(const OrthancProcess& server)
    {
        QByteArray answer;
        server.call("GET", QStringLiteral("/system"), {}, &answer);
        const int at = answer.indexOf("\"Version\"");
        return at < 0 ? QString() : QString::fromLatin1(answer.mid(at).split('"').value(3));
    }
};

OVT_TEST_MAIN(BenchDicomListing)
#include "bench_dicomlisting.moc"
