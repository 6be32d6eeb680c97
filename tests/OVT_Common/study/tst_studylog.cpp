/*
 * Checks the study log, a text table with one header and one line per study, whose separator,
 * local dates and quoting depend on the default locale and the time zone. initTestCase fixes both
 * for the process and stores one patient and one institute. Tests then store a study through
 * storeStudy or directly, and lineOf loads it back by id, so the compared line comes from the
 * archive and not from the object that was saved. init empties the studies and protocols before
 * each test row.
 */
#include "ovt_testmain.h"

#include "studyfixture.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/protocol.h"
#include "services/stringsmanager.h"

#include <QLocale>

#include <ctime>

using namespace ovt::test;

namespace {

// Thirteen columns in the order of the log. No title contains '|', so withSeparator can turn each
// '|' into the separator under test.
const QString header = QStringLiteral(
    "Study ID|Study Type|Study Date|Study Time|Study Protocols|Institute name|Operator First Name|"
    "Operator Middle Name|Operator Last Name|Patient ID|Patient First Name|Patient Middle Name|Patient Last Name\n");

// `text` with '|' standing for the separator.
QString withSeparator(QString text, QChar separator)
{
    return text.replace(u'|', separator);
}

// Sets the default locale for one test row. The destructor also runs when a failed QCOMPARE
// returns early, so the next row does not inherit the locale. It goes back to the C locale that
// initTestCase sets, not to whatever was the default before.
struct LocaleScope
{
    explicit LocaleScope(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

class TestStudyLog : public QObject
{
    Q_OBJECT

    int m_adminId = -1;
    int m_patientId = -1;
    int m_instituteId = -1;

    // A stored study of the fixture's patient, institute and operator, created at `created`.
    int storeStudy(const QDateTime& created, const QStringList& protocols = {})
    {
        // Returns the new row id, or -1 when a protocol or the study cannot be saved; callers
        // check for an id above 0 before they read the line.
        QScopedPointer<StudyEntity> study(newStudy());
        study->setPatientId(m_patientId);
        study->setInstituteId(m_instituteId);
        study->setCreatorId(m_adminId);
        study->set_creation_date(created);
        study->set_modification_date(created);
        for (const QString& name : protocols) {
            auto* protocol = new Protocol;
            protocol->set_name(name);
            if (!protocol->save())
                return -1;
            study->addProtocol(protocol);
        }
        if (!study->save(true))
            return -1;
        // Reached only after the study itself was saved.
        study->associateProtocols();
        return study->id();
    }

    // A failed load gives a null string, which no expected line equals, so the calling test fails
    // at its comparison.
    QString lineOf(int studyId)
    {
        StudyEntity study;
        if (!study.load(studyId))
            return QString();
        return study.exportLogGetData();
    }

private slots:
    void initTestCase()
    {
        // Central European time: 23:30 UTC is already the next day there.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // The C library takes over the changed TZ here; this has to come before the first
        // conversion to local time.
        tzset();
        // Whatever the machine's language, lines without a locale of their own use commas.
        QLocale::setDefault(QLocale::c());
        QVERIFY(openStudyArchive(this, &m_adminId));
        StringsManager::init(this, nullptr);
        // The log shows this text in its second column, so the expected lines contain "Test study"
        // and not the stored type name.
        stringsManager()->addConversionEntry(QStringLiteral("Test_Vantor"), QStringLiteral("Test study"));

        Patient patient;
        patient.setIdOvt(QStringLiteral("PAT-7"));
        patient.set_first_name(QStringLiteral("Anna"));
        patient.set_middle_name(QStringLiteral("Maria"));
        patient.set_last_name(QStringLiteral("Rossi"));
        QVERIFY(patient.save());
        m_patientId = patient.id();
        Institute institute;
        institute.set_name(QStringLiteral("Vascular Lab"));
        QVERIFY(institute.save());
        m_instituteId = institute.id();
    }

    void cleanupTestCase()
    {
        StringsManager::uninit();
        closeStudyArchive();
    }

    // Qt Test calls this before each data row too. Rows of one test store the same creation time
    // and protocol names again, so earlier ones must be gone.
    void init() { QVERIFY(emptyStudyTables() && execSql(QStringLiteral("DELETE FROM protocols"))); }

    void separatorFollowsTheDecimalPoint_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("en_US") << "en_US" << ",";
        QTest::newRow("C") << "C" << ",";
        // German and Italian write decimals with a comma, so the log moves to a semicolon there.
        QTest::newRow("de_DE") << "de_DE" << ";";
        QTest::newRow("it_IT") << "it_IT" << ";";
    }

    void separatorFollowsTheDecimalPoint()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        const LocaleScope scope(locale);
        QCOMPARE(StudyEntity::exportLogGetHeader(), withSeparator(header, separator.at(0)));

        // The study ID keeps UTC with milliseconds while the date and time columns are local:
        // 09:05:07.123 UTC gives S260115090507123 but 10:05:07 in winter. Three protocols share
        // one column, joined by tabs.
        const int id = storeStudy(QDateTime(QDate(2026, 1, 15), QTime(9, 5, 7, 123), Qt::UTC),
                                  {QStringLiteral("Carotid"), QStringLiteral("FMD"), QStringLiteral("Follow-up")});
        QVERIFY(id > 0);
        // The administrator has no middle name, hence the empty field between admin-first and
        // admin-last.
        const QString expected =
            QStringLiteral("S260115090507123|Test study|01/15/2026|10:05:07|Carotid\tFMD\tFollow-up|Vascular Lab|"
                           "admin-first||admin-last|PAT-7|Anna|Maria|Rossi\n");
        QCOMPARE(lineOf(id), withSeparator(expected, separator.at(0)));
    }

    void dateAndTimeAreLocal_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // Winter adds one hour: 23:30 on January 31 becomes 00:30 on February 1, so the month
        // changes too.
        QTest::newRow("winter, next day") << QDateTime(QDate(2026, 1, 31), QTime(23, 30), Qt::UTC) << "02/01/2026"
                                          << "00:30:00";
        // Summer adds two hours, so 22:30 UTC is already 00:30 on the next day.
        QTest::newRow("summer, next day") << QDateTime(QDate(2026, 7, 14), QTime(22, 30), Qt::UTC) << "07/15/2026"
                                          << "00:30:00";
        QTest::newRow("same day") << QDateTime(QDate(2026, 12, 31), QTime(22, 59, 59), Qt::UTC) << "12/31/2026"
                                  << "23:59:59";
        // One second after the row above in UTC, and the local day, month and year all change.
        QTest::newRow("new year") << QDateTime(QDate(2026, 12, 31), QTime(23, 0), Qt::UTC) << "01/01/2027"
                                  << "00:00:00";
    }

    void dateAndTimeAreLocal()
    {
        QFETCH(QDateTime, created);
        QFETCH(QString, date);
        QFETCH(QString, time);
        const int id = storeStudy(created);
        QVERIFY(id > 0);
        // A plain split is enough because none of these values holds a comma. The size check comes
        // before at(), since a failed load would leave a single column.
        const QStringList columns = lineOf(id).split(u',');
        QCOMPARE(columns.size(), 13);
        QCOMPARE(columns.at(2), date);
        QCOMPARE(columns.at(3), time);
    }

    void noProtocolsLeaveAnEmptyColumn()
    {
        const int id = storeStudy(QDateTime(QDate(2026, 5, 4), QTime(8, 0), Qt::UTC));
        QVERIFY(id > 0);
        // Two commas in a row after the time are the empty protocol column; May is summer time, so
        // 08:00 UTC reads 10:00.
        QCOMPARE(lineOf(id), QStringLiteral("S260504080000000,Test study,05/04/2026,10:00:00,,Vascular Lab,"
                                            "admin-first,,admin-last,PAT-7,Anna,Maria,Rossi\n"));
    }

    void studyWithoutRelatedRecordsKeepsItsColumns()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        study->set_creation_date(QDateTime(QDate(2026, 5, 4), QTime(8, 0), Qt::UTC));
        study->set_modification_date(study->creation_date());
        QVERIFY(study->save(true));
        // Four filled columns and nine empty ones: twelve commas keep the count at thirteen.
        QCOMPARE(lineOf(study->id()), QStringLiteral("S260504080000000,Test study,05/04/2026,10:00:00,,,,,,,,,\n"));
    }

    // Names come from outside: one that holds the separator, a quote or a line break is one quoted
    // field, so the columns after it stay in place.
    void outsideTextNeverShiftsColumns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "en_US" << "Smith" << "Smith";
        QTest::newRow("comma, comma locale") << "en_US" << "Smith, Jr" << "\"Smith, Jr\"";
        // Only the separator in use forces quotes, so a comma stays bare when the semicolon
        // separates.
        QTest::newRow("comma, semicolon locale") << "de_DE" << "Smith, Jr" << "Smith, Jr";
        QTest::newRow("semicolon, semicolon locale") << "de_DE" << "Smith;Jr" << "\"Smith;Jr\"";
        // A quote inside the field is doubled and the whole field is quoted.
        QTest::newRow("quote") << "en_US" << "O\"Neil" << "\"O\"\"Neil\"";
        QTest::newRow("line break") << "en_US" << "Smith\nJones" << "\"Smith\nJones\"";
        QTest::newRow("carriage return") << "en_US" << "Smith\r" << "\"Smith\r\"";
        // A tab needs no quotes, although it joins the protocol names in their own column.
        QTest::newRow("tab") << "en_US" << "Smith\tJones" << "Smith\tJones";
    }

    void outsideTextNeverShiftsColumns()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, field);
        const LocaleScope scope(locale);
        // Covers just the two locales of the data rows; a row with another decimal-comma locale
        // needs its own case here.
        const QChar separator = locale == QLatin1String("de_DE") ? u';' : u',';
        Patient patient;
        // Static, so it counts on across the data rows and each patient gets its own ID: PAT-Q1,
        // PAT-Q2 and so on.
        static int count = 0;
        const QString patientId = QStringLiteral("PAT-Q%1").arg(++count);
        patient.setIdOvt(patientId);
        patient.set_first_name(name);
        patient.set_last_name(QStringLiteral("Last"));
        QVERIFY(patient.save());
        QScopedPointer<StudyEntity> study(newStudy());
        study->setPatientId(patient.id());
        QVERIFY(study->save());
        const QString line = lineOf(study->id());
        // Compares the end of the line instead of splitting it, because a quoted field may itself
        // hold the separator or a line break. The patient ID anchors the match, and the two
        // separators after the field enclose the empty middle name.
        QVERIFY2(line.endsWith(separator + patientId + separator + field + separator + separator
                               + QStringLiteral("Last\n")),
                 qPrintable(line));
    }
};

OVT_TEST_MAIN(TestStudyLog)
#include "tst_studylog.moc"
