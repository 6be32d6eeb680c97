/*
 * Checks the parts of the DICOM server link that work without a server: the instance query, the
 * reading of its JSON answer, cache names and writes, and the building of addresses. Most tests
 * are tables, where a function ending in _data adds rows and its namesake runs once for each.
 * Answers go through dicomfind::readAnswer, or through AnswerReader in pieces, and the resulting
 * lists are compared field by field. Where an answer lacks tags, tagsRequests, applyTags and
 * fillPatients are run on its lists in that order. Tests that write files use a temporary folder
 * of their own.
 */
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

// An answer of one instance with the ID "abc-1". The SOP instance UID sits in MainDicomTags, apart
// from the requested tags, as the reader expects it.
QByteArray answerWithTags(const QJsonObject& tags, const QString& sop = QStringLiteral("1.2.3.4"))
{
    QJsonObject element{{QStringLiteral("ID"), QStringLiteral("abc-1")},
                        {QStringLiteral("MainDicomTags"), QJsonObject{{QStringLiteral("SOPInstanceUID"), sop}}}};
    // Without tags the member is left out rather than sent as an empty object; the reader tells
    // the two apart when it lists what is missing.
    if (!tags.isEmpty())
        element.insert(QStringLiteral("RequestedTags"), tags);
    return QJsonDocument(QJsonArray{element}).toJson();
}

} // namespace

class TestDicomFindAnswer : public QObject
{
    Q_OBJECT

private slots:
    // Compared byte for byte, so the indents, the member order, the empty Query spread over two
    // lines and the final newline all count. A change in the list of requested tags has to be made
    // here too.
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

    // With a caret the name is family^given; without one, the first two words are taken as first
    // and last name. The shown name puts the first name in front.
    void patientNames_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        QTest::newRow("family^given") << "DOE^JANE" << "JANE" << "DOE" << "JANE DOE";
        QTest::newRow("given family") << "JANE DOE" << "JANE" << "DOE" << "JANE DOE";
        QTest::newRow("one word") << "JANE" << "JANE" << "" << "JANE";
        // The third word is lost: "DOE" appears in neither the name parts nor the shown name,
        // though the raw tag still keeps it in the patient key.
        QTest::newRow("three words keep two") << "JANE MARY DOE" << "JANE" << "MARY" << "JANE MARY";
        QTest::newRow("more carets") << "DOE^JANE^M^DR" << "JANE" << "DOE" << "JANE DOE";
        // The blank between the parts stays when the first name is empty, hence " DOE"; a lone
        // word gets no blank after it.
        QTest::newRow("family only with caret") << "DOE^" << "" << "DOE" << " DOE";
        // The caret is looked for first, so the blanks inside the family name do not split it.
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
        QCOMPARE(found.instances.size(), 1);
        QCOMPARE(found.patients.size(), 1);
        QCOMPARE(found.patients.first().name.firstName, first);
        QCOMPARE(found.patients.first().name.lastName, last);
        QCOMPARE(found.patients.first().id, QStringLiteral("P1"));
        QCOMPARE(found.instances.first().patientName, shown);
        // The key is built from the tag as sent, not from the parsed name. "DOE^JANE" and "JANE
        // DOE" show alike, yet give the keys "DOE^JANE|P1" and "JANE DOE|P1", and so two patients.
        QCOMPARE(found.instances.first().patientKey, tag + QStringLiteral("|P1"));
        // An instance is tied to its patient by this key, so both lists must spell it the same
        // way.
        QCOMPARE(found.patients.first().key, found.instances.first().patientKey);
    }

    // Dates and times are kept as whole numbers, yyyymmdd and hhmmss, with 0 for a value that is
    // missing or cannot be read. The search text is made from these numbers, not from the tags.
    void datesTimesAndSearchText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("studyDate");
        QTest::addColumn<int>("studyTime");
        QTest::addColumn<QString>("searchTail");
        QTest::newRow("full") << "20240115" << "101530" << 20240115 << 101530 << "15/01/2024 10:15:30";
        // "101530.25" is no whole number, so the entire time becomes 0 and reads as midnight; the
        // seconds are not cut off at the point.
        QTest::newRow("fractional seconds") << "20240115" << "101530.25" << 20240115 << 0 << "15/01/2024 00:00:00";
        // Padding goes on the left to six digits: 930 becomes 000930, which is 00:09:30 and not
        // half past nine.
        QTest::newRow("short time padded") << "20240115" << "930" << 20240115 << 930 << "15/01/2024 00:09:30";
        QTest::newRow("missing") << "" << "" << 0 << 0 << "0 00:00:00";
        QTest::newRow("not a number") << "2024-01-15" << "ten" << 0 << 0 << "0 00:00:00";
        // Only an eight-digit date is rearranged into day/month/year here; the six digits go into
        // the search text unchanged.
        QTest::newRow("short date as it is") << "240115" << "101530" << 240115 << 101530 << "240115 10:15:30";
        // 99999999999 exceeds the largest int, 2147483647, and must become 0 rather than a wrapped
        // number.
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
        // An empty column leaves the tag out, so the "missing" row tests absent members and not
        // empty strings.
        if (!date.isEmpty())
            tags.insert(QStringLiteral("StudyDate"), date);
        if (!time.isEmpty())
            tags.insert(QStringLiteral("StudyTime"), time);
        const auto found = dicomfind::readAnswer(answerWithTags(tags), fakeUrl);
        QCOMPARE(found.instances.size(), 1);
        QVERIFY(found.missing.isEmpty());
        const auto& instance = found.instances.first();
        QCOMPARE(instance.studyDate, studyDate);
        QCOMPARE(instance.studyTime, studyTime);
        // The text is lower case, with its parts in a fixed order: patient ID, study UID, SOP
        // instance UID, description, modality, patient name, physician, date and time. The patient
        // name appears as shown, "jane doe", while the physician keeps the caret of the tag.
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
        // Even 42 and "text" take a place in the list. Positions in the answer and in the list
        // therefore agree, which the indexes in missing and in the tag requests rely on.
        QCOMPARE(found.instances.size(), 4);
        const auto& first = found.instances.at(0);
        QCOMPARE(first.instanceId, QStringLiteral("a"));
        // With name and ID both empty only the separator is left, so all such instances share one
        // key.
        QCOMPARE(first.patientKey, QStringLiteral("|"));
        QCOMPARE(first.patientName, QString());
        QCOMPARE(first.studyDate, 0);
        QCOMPARE(first.studyTime, 0);
        QCOMPARE(first.sopInstanceUID, QStringLiteral("1.2"));
        const auto& second = found.instances.at(1);
        // The number 7 is not turned into the text "7"; only a JSON string is read as an ID.
        QCOMPARE(second.instanceId, QString());
        QCOMPARE(second.patientKey, QStringLiteral("|"));
        // The same holds for the date: 20240101 written as a number gives 0, where the string
        // "20240101" would be read.
        QCOMPARE(second.studyDate, 0);
        QCOMPARE(second.modality, QString());
        QCOMPARE(second.sopInstanceUID, QString());
        QCOMPARE(found.instances.at(2).instanceId, QString());
        // Only the element without a "RequestedTags" object is to be completed; it named no series.
        QCOMPARE(found.missing.size(), 1);
        // The elements that are no objects lack the tags as well, but are not listed for
        // completion.
        QCOMPARE(found.missing.first().index, 0);
        QCOMPARE(found.missing.first().series, QString());
    }

    // Read in pieces of any size, an answer gives what it gives whole: the pieces may fall inside
    // strings, escapes, numbers and nested values, or between elements.
    void piecesGiveWhatTheWholeGives_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("instances");
        // Eight elements of every JSON kind. Quotes and brackets inside strings, as in the first
        // ID, must not count as the end of a string or a nested value, and the nested Labels check
        // that depth is tracked.
        QTest::newRow("objects and values")
            << QByteArray(" [ {\"ID\": \"a\\\"]}[\", \"RequestedTags\": {\"PatientName\": \"Doe^Jane\", "
                          "\"PatientID\": \"P\\\\1\", \"StudyDate\": \"20240101\"}, "
                          "\"MainDicomTags\": {\"SOPInstanceUID\": \"1.2\"}, "
                          "\"Labels\": [[], {\"x\": [1, {\"y\": \"}\"}]}]}, 42, -1.5e3, true ,null, \"t\\\"x]\", "
                          "[1,[2]],\n\t{\"ID\": \"b\", \"ParentSeries\": \"s1\"}\r\n] \n")
            << 8;
        QTest::newRow("empty") << QByteArray("[]") << 0;
        QTest::newRow("blanks around") << QByteArray("\n\t [ \r\n ] \n") << 0;
    }
    void piecesGiveWhatTheWholeGives()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, instances);
        const dicomfind::Lists whole = dicomfind::readAnswer(body, fakeUrl);
        QCOMPARE(whole.instances.size(), instances);
        // Size 1 splits the body at every position, and the last size hands it over in one piece.
        // Each size gets a fresh reader, since a reader carries its state from piece to piece.
        for (int size = 1; size <= body.size(); ++size) {
            dicomfind::AnswerReader reader(fakeUrl);
            // The last piece may be shorter, as mid() stops at the end of the body. Each piece of
            // a valid answer must be accepted.
            for (int offset = 0; offset < body.size(); offset += size)
                QVERIFY(reader.add(body.mid(offset, size)));
            const dicomfind::Lists pieces = reader.finish();
            QCOMPARE(pieces.instances.size(), whole.instances.size());
            for (int i = 0; i < instances; ++i) {
                const auto& a = pieces.instances.at(i);
                const auto& b = whole.instances.at(i);
                QCOMPARE(QStringList({a.instanceId, a.patientKey, a.sopInstanceUID, a.fileUrl, a.searchText}),
                         QStringList({b.instanceId, b.patientKey, b.sopInstanceUID, b.fileUrl, b.searchText}));
            }
            QCOMPARE(pieces.missing.size(), whole.missing.size());
        }
        // Only the first row has eight elements; on the empty lists of the other rows, first()
        // would have nothing to return.
        if (instances == 8) {
            QCOMPARE(whole.instances.first().instanceId, QStringLiteral("a\"]}["));
            QCOMPARE(whole.instances.first().patientKey, QStringLiteral("Doe^Jane|P\\1"));
            QCOMPARE(whole.instances.last().instanceId, QStringLiteral("b"));
            QCOMPARE(whole.missing.size(), 1);
            // Indexes count from zero, so 7 is the eighth element, the object "b", which names its
            // series but carries no RequestedTags.
            QCOMPARE(whole.missing.first().index, 7);
            QCOMPARE(whole.missing.first().series, QStringLiteral("s1"));
        }
    }

    // An answer that is no whole JSON array gives nothing, whole or in pieces.
    void brokenAnswersGiveNothing_data()
    {
        // Each body holds one fault. Elements that were complete before the fault must not be
        // reported either, as in "not closed", where the only object is whole but the array's end
        // is absent.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("missing comma") << QByteArray("[1 2]");
        QTest::newRow("after the array") << QByteArray("[] x");
        // It ends in a closing bracket like a valid answer, so looking at the last character is
        // not enough.
        QTest::newRow("second array") << QByteArray("[][]");
        QTest::newRow("not closed") << QByteArray(R"([{"ID": "a"})");
        QTest::newRow("string not closed") << QByteArray("[\"a]");
        QTest::newRow("broken element") << QByteArray(R"([{"ID" "a"}])");
        // Three brackets open and three close, so counting depth alone would accept this body; the
        // kinds have to match too.
        QTest::newRow("brackets crossed") << QByteArray(R"([{"a": [}]])");
        QTest::newRow("no JSON word") << QByteArray("[tru]");
        QTest::newRow("capital word") << QByteArray("[True]");
        QTest::newRow("comma first") << QByteArray("[,1]");
    }
    void brokenAnswersGiveNothing()
    {
        QFETCH(QByteArray, body);
        QVERIFY(dicomfind::readAnswer(body, fakeUrl).instances.isEmpty());
        for (const int size : {1, 2, 3}) {
            dicomfind::AnswerReader reader(fakeUrl);
            // What add returns is not checked, because some faults show only at the end: an array
            // that is never closed looks valid up to its last piece. Pieces that follow a fault
            // are still handed over, and must not bring the reader back to a result.
            for (int offset = 0; offset < body.size(); offset += size)
                reader.add(body.mid(offset, size));
            QVERIFY(reader.finish().instances.isEmpty());
        }
    }

    // As Orthanc before 1.11 answers: no "RequestedTags". One call per series completes its instances
    // (one per instance that names no series); the server's tags of that instance fill them.
    void instancesWithoutTagsCompletedPerSeries()
    {
        // Series s1 holds the instances at 0, 2 and 4, s2 the one at 1; i4 names no series, and i6
        // already has its tags.
        const QByteArray body = R"([
            {"ID": "i1", "ParentSeries": "s1", "MainDicomTags": {"SOPInstanceUID": "1.1"}},
            {"ID": "i2", "ParentSeries": "s2", "MainDicomTags": {"SOPInstanceUID": "1.2"}},
            {"ID": "i3", "ParentSeries": "s1", "MainDicomTags": {"SOPInstanceUID": "1.3"}},
            {"ID": "i4", "MainDicomTags": {"SOPInstanceUID": "1.4"}},
            {"ID": "i5", "ParentSeries": "s1", "MainDicomTags": {"SOPInstanceUID": "1.5"}},
            {"ID": "i6", "ParentSeries": "s3", "RequestedTags": {"PatientID": "P9"}, "MainDicomTags": {"SOPInstanceUID": "1.6"}}
        ])";
        dicomfind::Lists lists = dicomfind::readAnswer(body, fakeUrl);
        QCOMPARE(lists.instances.size(), 6);
        // Requests come in the order in which their series first appear, and the first instance of
        // a series is the one asked about. i6 causes none, so six instances need three calls.
        const QList<dicomfind::TagsRequest> requests = dicomfind::tagsRequests(lists);
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).instanceId, QStringLiteral("i1"));
        QCOMPARE(requests.at(0).indexes, (QList<int>{0, 2, 4}));
        QCOMPARE(requests.at(1).instanceId, QStringLiteral("i2"));
        QCOMPARE(requests.at(1).indexes, QList<int>{1});
        QCOMPARE(requests.at(2).instanceId, QStringLiteral("i4"));
        QCOMPARE(requests.at(2).indexes, QList<int>{3});

        // Not a JSON object: nothing changes.
        QVERIFY(!dicomfind::applyTags(lists, requests.at(0), "<html>Unauthorized</html>", fakeUrl));
        QVERIFY(!dicomfind::applyTags(lists, requests.at(0), "[]", fakeUrl));
        // Both refused bodies, the HTML page and the JSON array, left the key as it was after
        // reading.
        QCOMPARE(lists.instances.at(0).patientKey, QStringLiteral("|"));

        // Members the list has no use for, among them a null and a nested array, must not stop the
        // others from being read.
        const QByteArray tags = R"({"PatientName": "Doe^Jane", "PatientID": "P7", "StudyDate": "20240312",
            "StudyTime": "093015", "StudyDescription": "Carotid", "StudyInstanceUID": "1.2.3",
            "ReferringPhysicianName": "Who^Doctor", "Modality": "US", "PixelData": null,
            "ScheduledSequence": [{"CodeValue": "x"}], "InstanceNumber": "7"})";
        QVERIFY(dicomfind::applyTags(lists, requests.at(0), tags, fakeUrl));
        for (const int index : {0, 2, 4}) {
            const auto& instance = lists.instances.at(index);
            QCOMPARE(instance.patientName, QStringLiteral("Jane Doe"));
            QCOMPARE(instance.patientKey, QStringLiteral("Doe^Jane|P7"));
            QCOMPARE(instance.studyDate, 20240312);
            // As a number, "093015" loses its leading zero.
            QCOMPARE(instance.studyTime, 93015);
            QCOMPARE(instance.modality, QStringLiteral("US"));
            QCOMPARE(instance.studyInstanceUID, QStringLiteral("1.2.3"));
            // Its own ID and SOP instance UID stay.
            QCOMPARE(instance.fileUrl, QStringLiteral("1.2.3/") + instance.sopInstanceUID);
            QVERIFY(instance.searchText.contains(instance.sopInstanceUID));
        }
        QCOMPARE(lists.instances.at(2).instanceId, QStringLiteral("i3"));
        // Index 1 belongs to s2, whose request has not been answered, so it stays without tags.
        QCOMPARE(lists.instances.at(1).patientKey, QStringLiteral("|"));
        // Patients are collected from the instances' keys, so this has to follow applyTags; run
        // earlier, it would not find the names.
        dicomfind::fillPatients(lists);
        QStringList keys;
        for (const auto& patient : lists.patients)
            keys << patient.key;
        // Equal keys merge, in order of first appearance: 0, 2 and 4 give the first, 1 and 3 share
        // "|", and 5 has an ID but no name.
        QCOMPARE(keys, (QStringList{"Doe^Jane|P7", "|", "|P9"}));
        QCOMPARE(lists.patients.first().name.firstName, QStringLiteral("Jane"));
        QCOMPARE(lists.patients.first().name.lastName, QStringLiteral("Doe"));
    }

    void notAnArrayGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        // This is valid JSON, but the answer has to be an array at the top level.
        QTest::newRow("object") << QByteArray(R"({"ID": "a"})");
        QTest::newRow("broken") << QByteArray(R"([{"ID": "a")");
        QTest::newRow("html") << QByteArray("<html>Unauthorized</html>");
        QTest::newRow("empty") << QByteArray();
    }
    void notAnArrayGivesNothing()
    {
        QFETCH(QByteArray, body);
        QVERIFY(dicomfind::readAnswer(body, fakeUrl).instances.isEmpty());
    }

    // Study and SOP instance UID become a folder name and a file name below the cache folder. Each
    // must therefore be a single plain path component, and one bad part is enough to refuse the
    // pair.
    void cacheNamesFromPlainUidsOnly_data()
    {
        QTest::addColumn<QString>("study");
        QTest::addColumn<QString>("sop");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "1.2.840.113619.2.1" << "1.2.840.113619.2.1.5" << true;
        QTest::newRow("letters, dash, underscore") << "Study_A-1" << "sop.x" << true;
        // 64 characters is the longest UID that DICOM allows; this row and the next test both
        // sides of the limit.
        QTest::newRow("64 characters") << QString(64, u'1') << "1" << true;
        QTest::newRow("65 characters") << QString(65, u'1') << "1" << false;
        QTest::newRow("dot dot") << ".." << "1.2" << false;
        QTest::newRow("dot") << "1.2" << "." << false;
        QTest::newRow("slash") << "1/2" << "1.2" << false;
        QTest::newRow("backslash") << "1.2" << "..\\x" << false;
        QTest::newRow("climbing") << "../../etc" << "passwd" << false;
        QTest::newRow("blank") << "1 2" << "3" << false;
        QTest::newRow("empty") << "" << "3" << false;
        // System calls end a path at a NUL character, so the file would get another name than the
        // string shows.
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
        // An empty URL is how instanceFileUrl refuses a name.
        QCOMPARE(!url.isEmpty(), usable);
        if (usable) {
            const QString path = QUrl(url).toLocalFile();
            QCOMPARE(path, folder.path() + u'/' + study + u'/' + sop + QStringLiteral(".dcm"));
        }
    }

    void dicomFilesByTheirMark()
    {
        // A DICOM file starts with a preamble of 128 bytes, followed by the mark "DICM". The
        // preamble alone is too short to count.
        QByteArray file(128, '\0');
        QVERIFY(!dicomcache::isDicomFile(file));
        file += "DICM";
        QVERIFY(dicomcache::isDicomFile(file));
        QVERIFY(!dicomcache::isDicomFile(QByteArray(128, 'x') + "DICX"));
        // Shorter than the mark's offset, so the length has to be checked before the mark is
        // compared.
        QVERIFY(!dicomcache::isDicomFile("<html>"));
    }

    void writtenWholeOrNotAtAll()
    {
        QTemporaryDir folder;
        // The path lies in a subfolder that does not exist yet, and writeWhole does not create it.
        const QString path = folder.filePath(QStringLiteral("1.2/3.4.dcm"));
        QString error;
        // No folder: nothing written, the reason given.
        QVERIFY(!dicomcache::writeWhole(path, "bytes", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("1.2")));
        QVERIFY(dicomcache::writeWhole(path, "bytes", &error));
        QCOMPARE(readFile(path), QByteArray("bytes"));
        // No partial or temporary file may stay beside the finished one.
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
        // Only the soft limit is lowered. The hard limit stays, as a process without privileges
        // could not raise it again afterwards.
        rlimit limited = before;
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        // 65536 bytes against a limit of 4096. The result is kept and checked only after the limit
        // is restored, because a failing QVERIFY returns at once and would leave the limit on for
        // the tests that follow.
        const bool written = dicomcache::writeWhole(path, QByteArray(1 << 16, 'x'), &error);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("earlier"));
        // Hidden files are listed as well, so a leftover part with a leading dot would be noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"3.4.dcm"});
    }

    // The address may hold only a host, with or without a scheme in front; the port has its own
    // column. An empty url column means that no valid URL may result. Without a written scheme
    // https is chosen.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("explicitScheme");
        QTest::addColumn<QString>("url");
        QTest::newRow("host name") << "pacs.example" << 0 << "https" << false << "https://pacs.example/system";
        QTest::newRow("ipv4 with port") << "10.1.2.3" << 8042 << "https" << false << "https://10.1.2.3:8042/system";
        // Zero and negative ports both mean that none is set, and the URL then names none.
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
        // "%63" is an encoded "c", so decoding would turn this into the host "pacs"; it is refused
        // instead.
        QTest::newRow("percent") << "pa%63s" << 0 << "https" << false << "";
        QTest::newRow("empty") << "" << 0 << "https" << false << "";
        QTest::newRow("scheme only") << "http://" << 0 << "http" << true << "";
        // Ports end at 65535.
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
        // serverUrl gets the address as typed, prefix and blanks included, and has to strip them
        // itself.
        const QUrl made = dicomserveraddress::serverUrl(choice.scheme, address, port, QStringLiteral("/system"));
        // The "HTTPS://" row: the upper-case prefix is not a prefix the host part drops.
        QCOMPARE(made.isValid() ? made.toString(QUrl::FullyEncoded) : QString(), url);
    }

    // An ID goes into the path as exactly one segment, so characters with a meaning in URLs are
    // percent-encoded. An empty path column means that the ID is refused.
    void instanceIdsArePathSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("server id") << "8a8cf898-ca27b490-d0c7058c" << "/instances/8a8cf898-ca27b490-d0c7058c/file";
        QTest::newRow("slashes") << "../../system" << "/instances/..%2F..%2Fsystem/file";
        QTest::newRow("query and fragment") << "a?b#c" << "/instances/a%3Fb%23c/file";
        // The percent sign is encoded itself, as %25. Otherwise the "%2F" in the ID would be taken
        // for an encoded slash.
        QTest::newRow("percent") << "a%2Fb" << "/instances/a%252Fb/file";
        QTest::newRow("blank") << "a b" << "/instances/a%20b/file";
        // Dots are not changed by encoding, and "." or ".." as a segment would be resolved as a
        // step in the path, so these IDs give no segment.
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
        // Compared in encoded form, since a decoded path would no longer show whether a blank or a
        // slash had been encoded.
        QCOMPARE(url.path(QUrl::FullyEncoded), path);
    }

    void basicAuthorization()
    {
        // Name and password are joined by a colon and encoded as UTF-8 before base64, so the
        // accented letter becomes the two bytes c3 a9. A colon in the password is kept, as the
        // receiver splits at the first one.
        QCOMPARE(dicomserveraddress::basicAuthorization(QStringLiteral("alice"), QStringLiteral("s3cr:t é")),
                 QByteArray("Basic ") + QByteArray("alice:s3cr:t \xc3\xa9").toBase64());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
OVT_TEST_MAIN(TestDicomFindAnswer)
#include "tst_dicomfindanswer.moc"
