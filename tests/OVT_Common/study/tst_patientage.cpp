/*
 * Checks the patient's age in whole years on the day of the study, counted in local time. The time
 * zone is set once for the class, so the rows can place a study on different UTC and local days.
 * Each row gives a birth date and a UTC creation time, and the remaining tests cover a study
 * without a creation date and one without a patient.
 */
#include "ovt_testmain.h"

#include "archive/patient.h"
#include "study/patientage.h"
#include "study/studyentity.h"

#include <ctime>

class TestPatientAge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Central European time: a study late in the UTC evening is on the next local day.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // Makes the C library read the changed TZ; without it a zone read earlier could stay in
        // use.
        tzset();
    }

    void ageCountsBirthdaysOnTheLocalStudyDate_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<int>("age");
        const QTime noon(12, 0);
        auto utc = [](int y, int m, int d, QTime t) { return QDateTime(QDate(y, m, d), t, Qt::UTC); };
        QTest::newRow("on the birthday") << QDate(2000, 3, 1) << utc(2026, 3, 1, noon) << 26;
        QTest::newRow("day before the birthday") << QDate(2000, 3, 1) << utc(2026, 2, 28, noon) << 25;
        // Both dates are the 60th day of their year, so comparing day numbers would give 3. Month
        // and day have to be compared.
        QTest::newRow("leap day before a 1 March birthday") << QDate(2001, 3, 1) << utc(2004, 2, 29, noon) << 2;
        QTest::newRow("day after the birthday") << QDate(1950, 7, 20) << utc(2026, 7, 21, noon) << 76;
        // In a common year a person born on 29 February gets a year older on 1 March, not on 28
        // February.
        QTest::newRow("29 February, common year, 28 February") << QDate(2000, 2, 29) << utc(2001, 2, 28, noon) << 0;
        QTest::newRow("29 February, common year, 1 March") << QDate(2000, 2, 29) << utc(2001, 3, 1, noon) << 1;
        QTest::newRow("29 February, leap year, on the day") << QDate(2000, 2, 29) << utc(2004, 2, 29, noon) << 4;
        QTest::newRow("29 February, leap year, 28 February") << QDate(2000, 2, 29) << utc(2004, 2, 28, noon) << 3;
        QTest::newRow("born on the study day") << QDate(2026, 5, 5) << utc(2026, 5, 5, noon) << 0;
        QTest::newRow("31 December to 1 January") << QDate(1990, 12, 31) << utc(2026, 1, 1, noon) << 35;
        // 23:30 UTC on 28 February is 1 March in local time: the birthday is reached.
        QTest::newRow("local day after the UTC day") << QDate(2000, 3, 1) << utc(2026, 2, 28, QTime(23, 30)) << 26;
        // 22:59 UTC is 23:59 local time, one minute before the birthday.
        QTest::newRow("local day equal to the UTC day") << QDate(2000, 3, 1) << utc(2026, 2, 28, QTime(22, 59)) << 25;
        QTest::newRow("no birth date") << QDate() << utc(2026, 3, 1, noon) << 0;
        // 2026 less 2027 is -1, whereas an absent birth date gives 0.
        QTest::newRow("birth after the study") << QDate(2027, 1, 1) << utc(2026, 3, 1, noon) << -1;
    }

    void ageCountsBirthdaysOnTheLocalStudyDate()
    {
        QFETCH(QDate, birth);
        QFETCH(QDateTime, created);
        QFETCH(int, age);
        StudyEntity study;
        // Gives the study the patient that the next line uses; the last test leaves this out to
        // get a study without one.
        study.allocate();
        study.patient()->set_birthdate(QDateTime(birth, QTime(0, 0)));
        study.set_creation_date(created);
        QCOMPARE(study.patientAgeAtStudyTime(), age);
    }

    void studyNotYetStoredTakesPlaceToday()
    {
        StudyEntity study;
        study.allocate();
        const QDate today = QDate::currentDate();
        study.patient()->set_birthdate(QDateTime(today.addYears(-40), QTime(0, 0)));
        QCOMPARE(study.patientAgeAtStudyTime(), 40);
    }

    void studyWithoutPatientHasNoAge()
    {
        StudyEntity study;
        study.set_creation_date(QDateTime::currentDateTimeUtc());
        // An absent patient gives -1, unlike a patient without a birth date.
        QCOMPARE(study.patientAgeAtStudyTime(), -1);
    }
};

OVT_TEST_MAIN(TestPatientAge)
#include "tst_patientage.moc"
