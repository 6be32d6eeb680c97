/*
 * Exports stored documents to the exchange file and reads the bytes back, checking the header
 * line, the value line and the cases in which nothing may be written. The archive is opened once
 * for the whole class; before each test the tables are emptied and the exchange folder is removed.
 * A test usually stores a patient, study and document through StoredDocument, changes what it is
 * about, calls exportWithOwnFields and splits the value line at ", ". The refusal and failure
 * tests compare with a file written earlier, or with the folder's state, to show that nothing was
 * touched.
 */
#include "ovt_testmain.h"

#include "documentfixture.h"

#include "study/exchangeoutputfile.h"

#include <QLocale>

using namespace ovt::test;

namespace {

// The first 14 columns are common to the exports here: 0 to 3 the document, 4 to 9 the patient, 10
// to 13 the study. The document's own fields follow from 14 on. Several tests address the value
// line by these positions, so a new common column shifts their indexes.
const QString header = QStringLiteral(
    "DocumentID, DocumentType, DocumentDate, DocumentTime, PatientID, PatientFirstName, PatientMiddleName, "
    "PatientLastName, PatientBirthDate, PatientSex, StudyID, StudyType, StudyDate, StudyTime, "
    "MeanIMT, SystolicPressure, Stiffness\n");

QString outputPath()
{
    // Built anew on each call, so it follows the data location in force at that moment.
    return getDataLocationDirectory() + QStringLiteral("/UI_SHARE/output_value.txt");
}

// The fields of a document of its own: a number, a pressure and a missing stiffness.
bool exportWithOwnFields(StudyDocument& document, double meanImt = 0.6)
{
    // Fields appear in the file in the order they are added, after the common ones, and nothing
    // reaches the disk before write(). The null stiffness comes last, so the value line ends in ",
    // " with nothing behind it.
    ExchangeOutputFile file(document);
    file.addFixed(QStringLiteral("MeanIMT"), meanImt, 3);
    file.addInteger(QStringLiteral("SystolicPressure"), 120);
    file.addFixed(QStringLiteral("Stiffness"), OVTModel::nullValue(), 3);
    return file.write();
}

QStringList linesOf(const QByteArray& bytes)
{
    // The "\n" that ends the last line yields one more, empty entry. A complete file therefore
    // gives three: header, values and an empty string.
    return QString::fromUtf8(bytes).split(u'\n');
}

} // namespace

class TestExchangeOutputFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(openStudyArchive(this)); }

    void cleanupTestCase() { closeStudyArchive(); }

    void init()
    {
        QVERIFY(emptyFixtureTables());
        // Removes the folder as well as the file, so a test that exports also exercises the making
        // of the folder.
        QDir(getDataLocationDirectory() + QStringLiteral("/UI_SHARE")).removeRecursively();
    }

    // Two lines of ", "-separated fields, UTF-8 without byte-order mark, "\n" after each; numbers in
    // en_US whatever the user's locale; a missing value an empty field.
    void formOfTheFile()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        // The locale is set by hand, so it has to be put back before the first check: a failing
        // QVERIFY leaves the function at once.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        MessageCatcher log;
        const bool written = exportWithOwnFields(*stored.document, 12.5);
        QLocale::setDefault(QLocale::c());
        QVERIFY(written);
        QVERIFY(log.contains(QStringLiteral("TestDocument::exportToUI")));
        // The id code spells out the creation time, 26-03-04 14:05:06 and 007 milliseconds. The
        // value 12.5 is written with a point and three decimals in spite of the German locale.
        QCOMPARE(QString::fromUtf8(readFile(outputPath())),
                 header
                     + QStringLiteral("D260304140506007, TEST_DOCUMENT, 2026/03/04, 14:05:06, P-001, Anna, Maria, "
                                      "Rossi, 1960/07/15, F, S260304140000001, Test_Vantor, 2026/03/04, 14:00:00, "
                                      "12.500, 120, \n"));
    }

    // Dates and times in the local time of the exporting machine; the id codes keep their UTC time, and
    // the birth date, a calendar date, never moves.
    void localDateRules_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QString>("idCode");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // POSIX zones count west of UTC: "UTC-2" is two hours ahead.
        QTest::newRow("UTC+2 across a month's end")
            << QByteArray("UTC-2") << QDateTime(QDate(2026, 1, 31), QTime(23, 30), Qt::UTC)
            << "D260131233000000" << "2026/02/01" << "01:30:00";
        // Five hours before 02:00:09 is 21:00:09 on the day before, which is 28 February because
        // 2026 is no leap year. The id code still shows 1 March.
        QTest::newRow("UTC-5 across a month's start")
            << QByteArray("UTC+5") << QDateTime(QDate(2026, 3, 1), QTime(2, 0, 9), Qt::UTC)
            << "D260301020009000" << "2026/02/28" << "21:00:09";
        // With no offset the local date and the id code agree, even one second before the year
        // changes.
        QTest::newRow("UTC across the year")
            << QByteArray("UTC0") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::UTC)
            << "D251231235959000" << "2025/12/31" << "23:59:59";
    }
    void localDateRules()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, created);
        QFETCH(QString, idCode);
        QFETCH(QString, date);
        QFETCH(QString, time);
        StoredDocument stored;
        QVERIFY(stored.store());
        // With the stored code cleared, the exported one has to come from the creation date set
        // next. The study keeps its stored code, which is why column 10 below is the same in every
        // row.
        stored.document->setIdOvt(QString());
        stored.document->set_creation_date(created);
        // The study lies one hour before the document, so a mix-up of the two times would show. In
        // the UTC+2 row it was created at 22:30 UTC, which is 00:30 local time on 1 February.
        stored.study->set_creation_date(created.addSecs(-3600));
        // Must stay in scope until the end, because the expected study time below is converted
        // with toLocalTime() under the same zone.
        const TimeZone local(zone);
        QVERIFY(exportWithOwnFields(*stored.document));
        const QStringList values = linesOf(readFile(outputPath())).at(1).split(QStringLiteral(", "));
        QCOMPARE(values.at(0), idCode);
        QCOMPARE(values.at(2), date);
        QCOMPARE(values.at(3), time);
        QCOMPARE(values.at(8), QStringLiteral("1960/07/15"));
        QCOMPARE(values.at(10), QStringLiteral("S260304140000001"));
        const QDateTime studyLocal = created.addSecs(-3600).toLocalTime();
        QCOMPARE(values.at(12), studyLocal.toString(QStringLiteral("yyyy/MM/dd")));
        QCOMPARE(values.at(13), studyLocal.toString(QStringLiteral("hh:mm:ss")));
    }

    void missingBirthDateIsAnEmptyField()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        stored.patient.set_birthdate(QDateTime());
        // The change has to be in the archive before the study is given the patient's id again,
        // since the id is all that is handed over.
        QVERIFY(stored.patient.save());
        stored.study->setPatientId(stored.patient.id());
        QVERIFY(exportWithOwnFields(*stored.document));
        // The empty field keeps its separators, so the sex stays in its own column.
        QVERIFY(linesOf(readFile(outputPath())).at(1).contains(QStringLiteral(", Rossi, , F, ")));
    }

    void fieldText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Rossi" << "Rossi";
        QTest::newRow("separator") << "Rossi, Bianchi" << "Rossi Bianchi";
        QTest::newRow("bare comma") << "Rossi,Bianchi" << "Rossi Bianchi";
        // Blanks next to a comma belong to the break: the whole run " ,  " becomes one blank.
        QTest::newRow("blanks around") << "Rossi ,  Bianchi" << "Rossi Bianchi";
        QTest::newRow("line feed") << "Rossi\nBianchi" << "Rossi Bianchi";
        QTest::newRow("carriage return and line feed") << "Rossi\r\nBianchi" << "Rossi Bianchi";
        QTest::newRow("line separator") << QStringLiteral("Rossi\u2028Bianchi") << "Rossi Bianchi";
        // Commas, line breaks and the blanks between them count as one run, so "a,\n, b" gives a
        // single blank and not three.
        QTest::newRow("several") << "a,\n, b" << "a b";
        QTest::newRow("comma before a line separator") << QStringLiteral("a,\u2028b") << "a b";
        // A run made of blanks alone is no break and keeps its length.
        QTest::newRow("blanks alone stay") << "de  la Cruz" << "de  la Cruz";
        QTest::newRow("empty") << "" << "";
    }
    void fieldText()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QCOMPARE(ExchangeOutputFile::fieldText(value), field);
    }

    // A name holding the separator or a line break cannot shift the fields after it.
    void namesCannotShiftTheFields()
    {
        StoredDocument stored;
        QVERIFY(stored.store(QStringLiteral("Rossi, Bianchi\nVerdi")));
        stored.study->setStudyType(QStringLiteral("Type,\r\nX"));
        QVERIFY(exportWithOwnFields(*stored.document));
        const QStringList lines = linesOf(readFile(outputPath()));
        // A line break that got through from the name or the study type would give more than these
        // three entries.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(2), QString());
        const QStringList names = lines.at(0).split(QStringLiteral(", "));
        const QStringList values = lines.at(1).split(QStringLiteral(", "));
        // A comma that got through would add a value without a name, and the columns looked up by
        // name below would no longer match.
        QCOMPARE(values.size(), names.size());
        QCOMPARE(values.at(names.indexOf(QStringLiteral("PatientLastName"))), QStringLiteral("Rossi Bianchi Verdi"));
        QCOMPARE(values.at(names.indexOf(QStringLiteral("StudyType"))), QStringLiteral("Type X"));
        QCOMPARE(values.at(names.indexOf(QStringLiteral("MeanIMT"))), QStringLiteral("0.600"));
    }

    void eachExportReplacesTheFile()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(exportWithOwnFields(*stored.document, 0.6));
        QVERIFY(exportWithOwnFields(*stored.document, 0.7));
        const QStringList lines = linesOf(readFile(outputPath()));
        // Had the second export been appended, there would be five entries: two headers, two value
        // lines and the empty end.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).endsWith(QStringLiteral(", 0.700, 120, ")));
    }

    // A document outside any study: its own fields, the patient and study fields empty.
    void documentWithoutStudy()
    {
        ExportDocument document;
        document.setIdOvt(QStringLiteral("D260304140506007"));
        MessageCatcher log;
        QVERIFY(exportWithOwnFields(document));
        QVERIFY(log.contains(QStringLiteral("Error creating study")));
        const QStringList values = linesOf(readFile(outputPath())).at(1).split(QStringLiteral(", "));
        // The 14 common and 3 own fields are written even without a study, so the columns keep
        // their places.
        QCOMPARE(values.size(), 17);
        QCOMPARE(values.at(0), QStringLiteral("D260304140506007"));
        // Positions 4 to 13 are the patient and study fields.
        QCOMPARE(values.mid(4, 10), QStringList(10, QString()));
        QCOMPARE(values.at(14), QStringLiteral("0.600"));
    }

    // Patient data leaves only for an operator who may read the archive.
    void noReadRightWritesNothing()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(exportWithOwnFields(*stored.document, 0.6));
        const QByteArray earlier = readFile(outputPath());
        {
            // The arguments are the read and the write right. Writing is allowed here, so the
            // refusal can only come from the absent read right.
            const PermissionScope noRead(false, true);
            // Exports 0.7 instead of 0.6, so that a file replaced by mistake would differ from the
            // earlier one.
            QVERIFY(!exportWithOwnFields(*stored.document, 0.7));
        }
        QCOMPARE(readFile(outputPath()), earlier);
    }

    // The exchange folder is made when missing; without the data folder nothing is made.
    void folders()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        // Storing the document must not create the exchange folder, or the next check would prove
        // nothing.
        QVERIFY(!QFileInfo::exists(getDataLocationDirectory() + QStringLiteral("/UI_SHARE")));
        QVERIFY(exportWithOwnFields(*stored.document));
        QVERIFY(QFileInfo(outputPath()).isFile());

        // Built while the data folder still exists, so that write() is the step that meets the
        // changed location.
        ExchangeOutputFile file(*stored.document);
        const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
        const QString nowhere = userFoldersRoot() + QStringLiteral("/nowhere");
        // On Linux, Qt derives the data location from this variable. It now points to a folder
        // that does not exist.
        qputenv("XDG_DATA_HOME", nowhere.toLocal8Bit());
        const bool written = file.write();
        // Restored before the checks, because a failing one would return and leave the following
        // tests with the wrong location.
        qputenv("XDG_DATA_HOME", savedHome);
        QVERIFY(!written);
        QVERIFY(!QFileInfo::exists(nowhere));
    }

    void exchangeFolderThatIsAFileFails()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(writeFile(getDataLocationDirectory() + QStringLiteral("/UI_SHARE"), "not a folder"));
        QVERIFY(!exportWithOwnFields(*stored.document));
        // Removed here by name, since init() clears a folder of that name and would leave a plain
        // file in place.
        QFile::remove(getDataLocationDirectory() + QStringLiteral("/UI_SHARE"));
    }

    // A write that fails part way is a failure, and the earlier file stays whole.
    void writeErrorKeepsTheEarlierFile()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(exportWithOwnFields(*stored.document, 0.6));
        const QByteArray earlier = readFile(outputPath());
        ExchangeOutputFile file(*stored.document);
        file.addFixed(QStringLiteral("MeanIMT"), 0.7, 3);
        // Starts as true so that the check below passes only if write() really reported the
        // failure.
        bool written = true;
        {
            // The header line alone is longer than 64 bytes, so the write breaks off before the
            // file is complete. The block lifts the limit again before anything else is done.
            const FileSizeLimit limit(64);
            written = file.write();
        }
        QVERIFY(!written);
        QCOMPARE(readFile(outputPath()), earlier);
        // The interrupted write must not leave a partial file next to the earlier one.
        QCOMPARE(QDir(getDataLocationDirectory() + QStringLiteral("/UI_SHARE")).entryList(QDir::Files),
                 QStringList{QStringLiteral("output_value.txt")});
    }

    // A link in the file's place is not followed: patient data never reaches where it points.
    void linkInTheFilesPlaceIsRefused()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(QDir().mkpath(getDataLocationDirectory() + QStringLiteral("/UI_SHARE")));
        const QString target = userFoldersRoot() + QStringLiteral("/elsewhere.txt");
        QVERIFY(writeFile(target, "kept"));
        // Puts a symbolic link where the export goes. Its target exists and could be written, so
        // only a check for the link itself can make the export fail.
        QVERIFY(QFile::link(target, outputPath()));
        QVERIFY(!exportWithOwnFields(*stored.document));
        QCOMPARE(readFile(target), QByteArray("kept"));
    }
};

OVT_TEST_MAIN(TestExchangeOutputFile)
#include "tst_exchangeoutputfile.moc"
