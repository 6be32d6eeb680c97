#include "ovt_testmain.h"

#include "dicomserver/dicomcache.h"
#include "dicomserver/dicomfindanswer.h"
#include "dicomserver/dicomserveraddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

using namespace ovt::test;

namespace {

QString fakeUrl(const QString& study, const QString& sop)
{
    return study + u'/' + sop;
}

QByteArray answerWithTags(const QJsonObject& tags, const QString& sop = QStringLiteral("1.2.3.4"))
{
    QJsonObject element{{QStringLiteral("ID"), QStringLiteral("abc-1")},
                        {QStringLiteral("MainDicomTags"), QJsonObject{{QStringLiteral("SOPInstanceUID"), sop}}}};
    if (!tags.isEmpty())
        element.insert(QStringLiteral("RequestedTags"), tags);
    return QJsonDocument(QJsonArray{element}).toJson();
}

} // namespace

class TestDicomFindAnswer : public QObject
{
    Q_OBJECT

private slots:
    void queryBodyAsSent()
    {
        const QByteArray expected = "{\n"
                                    "    \"Expand\": true,\n"
                                    "    \"Level\": \"Instance\",\n"
                                    "    \"Query\": {\n"
                                    "    },\n"
                                    "    \"RequestedTags\": [\n"
                                    "        \"PatientName\",\n"
                                    "        \"PatientID\",\n"
                                    "        \"StudyDate\",\n"
                                    "        \"StudyTime\",\n"
                                    "        \"StudyDescription\",\n"
                                    "        \"StudyInstanceUID\",\n"
                                    "        \"ReferringPhysicianName\",\n"
                                    "        \"Modality\"\n"
                                    "    ]\n"
                                    "}\n";
        QCOMPARE(dicomfind::instanceQueryBody(), expected);
    }

    void patientNames_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        QTest::newRow("family^given") << "DOE^JANE" << "JANE" << "DOE" << "JANE DOE";
        QTest::newRow("given family") << "JANE DOE" << "JANE" << "DOE" << "JANE DOE";
        QTest::newRow("one word") << "JANE" << "JANE" << "" << "JANE";
        QTest::newRow("three words keep two") << "JANE MARY DOE" << "JANE" << "MARY" << "JANE MARY";
        QTest::newRow("more carets") << "DOE^JANE^M^DR" << "JANE" << "DOE" << "JANE DOE";
        QTest::newRow("family only with caret") << "DOE^" << "" << "DOE" << " DOE";
        QTest::newRow("caret wins over blank") << "VAN DER BERG^ANNA" << "ANNA" << "VAN DER BERG"
                                               << "ANNA VAN DER BERG";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void patientNames()
    {
        QFETCH(QString, tag);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, shown);
        const auto found = dicomfind::readAnswer(
            answerWithTags({{QStringLiteral("PatientName"), tag}, {QStringLiteral("PatientID"), QStringLiteral("P1")}}),
            fakeUrl);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().name.firstName, first);
        QCOMPARE(found.first().name.lastName, last);
        QCOMPARE(found.first().instance.patientName, shown);
        QCOMPARE(found.first().instance.patientKey, tag + QStringLiteral("|P1"));
    }

    void datesTimesAndSearchText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("studyDate");
        QTest::addColumn<int>("studyTime");
        QTest::addColumn<QString>("searchTail");
        QTest::newRow("full") << "20240115" << "101530" << 20240115 << 101530 << "15/01/2024 10:15:30";
        QTest::newRow("fractional seconds") << "20240115" << "101530.25" << 20240115 << 0 << "15/01/2024 00:00:00";
        QTest::newRow("short time padded") << "20240115" << "930" << 20240115 << 930 << "15/01/2024 00:09:30";
        QTest::newRow("missing") << "" << "" << 0 << 0 << "0 00:00:00";
        QTest::newRow("not a number") << "2024-01-15" << "ten" << 0 << 0 << "0 00:00:00";
        QTest::newRow("short date as it is") << "240115" << "101530" << 240115 << 101530 << "240115 10:15:30";
        QTest::newRow("beyond int") << "99999999999" << "101530" << 0 << 101530 << "0 10:15:30";
    }
    void datesTimesAndSearchText()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, studyDate);
        QFETCH(int, studyTime);
        QFETCH(QString, searchTail);
        QJsonObject tags{{QStringLiteral("PatientName"), QStringLiteral("Doe^Jane")},
                         {QStringLiteral("PatientID"), QStringLiteral("PID-7")},
                         {QStringLiteral("StudyDescription"), QStringLiteral("Carotid LEFT")},
                         {QStringLiteral("StudyInstanceUID"), QStringLiteral("1.2.3")},
                         {QStringLiteral("ReferringPhysicianName"), QStringLiteral("Who^Doctor")},
                         {QStringLiteral("Modality"), QStringLiteral("US")}};
        if (!date.isEmpty())
            tags.insert(QStringLiteral("StudyDate"), date);
        if (!time.isEmpty())
            tags.insert(QStringLiteral("StudyTime"), time);
        const auto found = dicomfind::readAnswer(answerWithTags(tags), fakeUrl);
        QCOMPARE(found.size(), 1);
        const auto& instance = found.first().instance;
        QCOMPARE(instance.studyDate, studyDate);
        QCOMPARE(instance.studyTime, studyTime);
        QCOMPARE(instance.searchText,
                 QStringLiteral("pid-7 1.2.3 1.2.3.4 carotid left us jane doe who^doctor ") + searchTail);
        QCOMPARE(instance.instanceId, QStringLiteral("abc-1"));
        QCOMPARE(instance.referringPhysician, QStringLiteral("Who^Doctor"));
        QCOMPARE(instance.fileUrl, QStringLiteral("1.2.3/1.2.3.4"));
    }

    void missingAndForeignMembersReadEmpty()
    {
        // An element without the requested tags (as older servers answer), members of other types, and
        // elements that are no objects at all.
        const QByteArray body = R"([
            {"ID": "a", "MainDicomTags": {"SOPInstanceUID": "1.2"}},
            {"ID": 7, "RequestedTags": {"PatientName": 12, "StudyDate": 20240101, "Modality": null},
             "MainDicomTags": "none"},
            42,
            "text"
        ])";
        const auto found = dicomfind::readAnswer(body, fakeUrl);
        QCOMPARE(found.size(), 4);
        const auto& first = found.at(0).instance;
        QCOMPARE(first.instanceId, QStringLiteral("a"));
        QCOMPARE(first.patientKey, QStringLiteral("|"));
        QCOMPARE(first.patientName, QString());
        QCOMPARE(first.studyDate, 0);
        QCOMPARE(first.studyTime, 0);
        QCOMPARE(first.sopInstanceUID, QStringLiteral("1.2"));
        const auto& second = found.at(1).instance;
        QCOMPARE(second.instanceId, QString());
        QCOMPARE(second.patientKey, QStringLiteral("|"));
        QCOMPARE(second.studyDate, 0);
        QCOMPARE(second.modality, QString());
        QCOMPARE(second.sopInstanceUID, QString());
        QCOMPARE(found.at(2).instance.instanceId, QString());
    }

    void notAnArrayGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("object") << QByteArray(R"({"ID": "a"})");
        QTest::newRow("broken") << QByteArray(R"([{"ID": "a")");
        QTest::newRow("html") << QByteArray("<html>Unauthorized</html>");
        QTest::newRow("empty") << QByteArray();
    }
    void notAnArrayGivesNothing()
    {
        QFETCH(QByteArray, body);
        QVERIFY(dicomfind::readAnswer(body, fakeUrl).isEmpty());
    }

    void cacheNamesFromPlainUidsOnly_data()
    {
        QTest::addColumn<QString>("study");
        QTest::addColumn<QString>("sop");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "1.2.840.113619.2.1" << "1.2.840.113619.2.1.5" << true;
        QTest::newRow("letters, dash, underscore") << "Study_A-1" << "sop.x" << true;
        QTest::newRow("64 characters") << QString(64, u'1') << "1" << true;
        QTest::newRow("65 characters") << QString(65, u'1') << "1" << false;
        QTest::newRow("dot dot") << ".." << "1.2" << false;
        QTest::newRow("dot") << "1.2" << "." << false;
        QTest::newRow("slash") << "1/2" << "1.2" << false;
        QTest::newRow("backslash") << "1.2" << "..\\x" << false;
        QTest::newRow("climbing") << "../../etc" << "passwd" << false;
        QTest::newRow("blank") << "1 2" << "3" << false;
        QTest::newRow("empty") << "" << "3" << false;
        QTest::newRow("nul") << QStringLiteral("1.2") + QChar(0) << "3" << false;
        QTest::newRow("colon") << "C:" << "3" << false;
    }
    void cacheNamesFromPlainUidsOnly()
    {
        QFETCH(QString, study);
        QFETCH(QString, sop);
        QFETCH(bool, usable);
        QTemporaryDir folder;
        const QString url = dicomcache::instanceFileUrl(folder.path(), study, sop);
        QCOMPARE(!url.isEmpty(), usable);
        if (usable) {
            const QString path = QUrl(url).toLocalFile();
            QCOMPARE(path, folder.path() + u'/' + study + u'/' + sop + QStringLiteral(".dcm"));
        }
    }

    void dicomFilesByTheirMark()
    {
        QByteArray file(128, '\0');
        QVERIFY(!dicomcache::isDicomFile(file));
        file += "DICM";
        QVERIFY(dicomcache::isDicomFile(file));
        QVERIFY(!dicomcache::isDicomFile(QByteArray(128, 'x') + "DICX"));
        QVERIFY(!dicomcache::isDicomFile("<html>"));
    }

    void writtenWholeOrNotAtAll()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("1.2/3.4.dcm"));
        QString error;
        // No folder: nothing written, the reason given.
        QVERIFY(!dicomcache::writeWhole(path, "bytes", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("1.2")));
        QVERIFY(dicomcache::writeWhole(path, "bytes", &error));
        QCOMPARE(readFile(path), QByteArray("bytes"));
        QCOMPARE(QDir(folder.filePath(QStringLiteral("1.2"))).entryList(QDir::Files), QStringList{"3.4.dcm"});
    }

    void shortWriteLeavesEarlierFileAndNoPart()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("3.4.dcm"));
        QString error;
        QVERIFY(dicomcache::writeWhole(path, "earlier", &error));
        // The file size limit makes the write stop short, as a full disk does.
        signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit limited = before;
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = dicomcache::writeWhole(path, QByteArray(1 << 16, 'x'), &error);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("earlier"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"3.4.dcm"});
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("explicitScheme");
        QTest::addColumn<QString>("url");
        QTest::newRow("host name") << "pacs.example" << 0 << "https" << false << "https://pacs.example/system";
        QTest::newRow("ipv4 with port") << "10.1.2.3" << 8042 << "https" << false << "https://10.1.2.3:8042/system";
        QTest::newRow("negative port") << "pacs" << -1 << "https" << false << "https://pacs/system";
        QTest::newRow("http written") << "http://pacs" << 8042 << "http" << true << "http://pacs:8042/system";
        QTest::newRow("HTTPS written, any case") << "  HTTPS://pacs " << 0 << "https" << true << "";
        QTest::newRow("https written") << "https://pacs" << 0 << "https" << true << "https://pacs/system";
        QTest::newRow("surrounding blanks") << " pacs " << 0 << "https" << false << "https://pacs/system";
        QTest::newRow("path") << "pacs/evil" << 0 << "https" << false << "";
        QTest::newRow("user") << "user@pacs" << 0 << "https" << false << "";
        QTest::newRow("port in address") << "pacs:8042" << 0 << "https" << false << "";
        QTest::newRow("query") << "pacs?x=1" << 0 << "https" << false << "";
        QTest::newRow("fragment") << "pacs#x" << 0 << "https" << false << "";
        QTest::newRow("inner blank") << "pa cs" << 0 << "https" << false << "";
        QTest::newRow("percent") << "pa%63s" << 0 << "https" << false << "";
        QTest::newRow("empty") << "" << 0 << "https" << false << "";
        QTest::newRow("scheme only") << "http://" << 0 << "http" << true << "";
        QTest::newRow("port beyond range") << "pacs" << 70000 << "https" << false << "";
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, scheme);
        QFETCH(bool, explicitScheme);
        QFETCH(QString, url);
        const auto choice = dicomserveraddress::chooseScheme(address);
        QCOMPARE(choice.scheme, scheme);
        QCOMPARE(choice.explicitScheme, explicitScheme);
        const QUrl made = dicomserveraddress::serverUrl(choice.scheme, address, port, QStringLiteral("/system"));
        // The "HTTPS://" row: the upper-case prefix is not a prefix the host part drops.
        QCOMPARE(made.isValid() ? made.toString(QUrl::FullyEncoded) : QString(), url);
    }

    void instanceIdsArePathSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("server id") << "8a8cf898-ca27b490-d0c7058c" << "/instances/8a8cf898-ca27b490-d0c7058c/file";
        QTest::newRow("slashes") << "../../system" << "/instances/..%2F..%2Fsystem/file";
        QTest::newRow("query and fragment") << "a?b#c" << "/instances/a%3Fb%23c/file";
        QTest::newRow("percent") << "a%2Fb" << "/instances/a%252Fb/file";
        QTest::newRow("blank") << "a b" << "/instances/a%20b/file";
        QTest::newRow("dot") << "." << "";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("empty") << "" << "";
    }
    void instanceIdsArePathSegments()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        const QString segment = dicomserveraddress::pathSegment(id);
        if (path.isEmpty()) {
            QVERIFY(segment.isEmpty());
            return;
        }
        const QUrl url = dicomserveraddress::serverUrl(QStringLiteral("http"), QStringLiteral("pacs"), 0,
                                                       QStringLiteral("/instances/") + segment + QStringLiteral("/file"));
        QVERIFY(url.isValid());
        QCOMPARE(url.path(QUrl::FullyEncoded), path);
    }

    void basicAuthorization()
    {
        QCOMPARE(dicomserveraddress::basicAuthorization(QStringLiteral("alice"), QStringLiteral("s3cr:t é")),
                 QByteArray("Basic ") + QByteArray("alice:s3cr:t \xc3\xa9").toBase64());
    }
};

OVT_TEST_MAIN(TestDicomFindAnswer)
#include "tst_dicomfindanswer.moc"
