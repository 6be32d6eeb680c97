/*
 * Checks how patients are saved, loaded, looked up, imported and listed, and what happens when
 * permission is missing or a statement fails. One archive is opened for the whole run and init()
 * empties its patients and studies before each test, so row counts start at zero. Most tests act
 * through a Patient object and then read the table directly with storedValue() or rowCount(),
 * which shows what really reached the archive. The fixture grants read and write rights for the
 * whole run, and single tests narrow them with a local scope object. The last test destroys the
 * tables, so new tests belong before it.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/ovtquerymodel.h"
#include "archive/patient.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>

#include <ctime>

using namespace ovt::test;

namespace {

// Saves a new patient through the class itself and returns its row id, or -1 when the save is
// refused. It needs the write permission, so tests call it before they narrow the rights.
int storePatient(const QString& code, const QString& lastName = QStringLiteral("Rossi"))
{
    Patient patient;
    patient.setIdOvt(code);
    patient.set_last_name(lastName);
    return patient.save() ? patient.id() : -1;
}

QVariant storedValue(int id, const char* column)
{
    return columnValue(QStringLiteral("patients"), id, column);
}

// A study of the patient; its plug-in row is made once.
bool addStudy(int patientId)
{
    // The plug-in row comes first because the study names it. OR IGNORE turns the insert into a
    // no-op from the second study on.
    return execSql(QStringLiteral("INSERT OR IGNORE INTO plugins (uuid, name, version) VALUES ('p', 'p', '1')"))
        && execSql(QStringLiteral("INSERT INTO studies (id_ovt, plugin_uuid, study_type, patient_id, creation_date, "
                                  "modification_date) VALUES ('S%1', 'p', 'T', %2, '2024-01-01', '2024-01-01')")
                       .arg(rowCount(QStringLiteral("studies")))
                       .arg(patientId));
}

} // namespace

class TestPatient : public QObject
{
    Q_OBJECT

    // The rights a logged-in operator with read and write permission has; without a check nothing is
    // allowed.
    PermissionScope m_rights{true, true};

private slots:
    // Runs once, before the first test. The time zone is set before the archive is opened and
    // before any date is made.
    void initTestCase()
    {
        // POSIX zone strings count westwards, so "OVT-3" means three hours ahead of UTC. With a
        // fixed zone that is not UTC, mixing up local time and UTC changes the results on any
        // machine.
        qputenv("TZ", "OVT-3");
        // Makes the C library take over the changed variable.
        tzset();
        QVERIFY(openFreshArchive());
    }

    void cleanupTestCase() { closeArchive(); }

    void init()
    {
        // Studies carry a patient_id, so they are deleted before the patients they point to.
        QVERIFY(execSql(QStringLiteral("DELETE FROM studies")));
        QVERIFY(execSql(QStringLiteral("DELETE FROM patients")));
    }

    void saveKeepsTypedPatientId()
    {
        Patient patient;
        patient.setIdOvt(QStringLiteral("P1"));
        patient.set_first_name(QStringLiteral("Anna"));
        QVERIFY(patient.save());
        QVERIFY(patient.id() > 0);
        QCOMPARE(patient.idOvt(), QStringLiteral("P1"));
        // The first save gives both dates the same instant, so equal dates mean a record that was
        // never changed.
        QCOMPARE(patient.creation_date(), patient.modification_date());
        QCOMPARE(storedValue(patient.id(), "id_ovt").toString(), QStringLiteral("P1"));
        QCOMPARE(storedValue(patient.id(), "first_name").toString(), QStringLiteral("Anna"));
    }

    void emptyPatientIdIsGenerated()
    {
        Patient patient;
        QVERIFY(patient.save());
        // Fifteen digits are six pairs, from year to second, and three digits of milliseconds.
        QVERIFY2(QRegularExpression(QStringLiteral("^P\\d{15}$")).match(patient.idOvt()).hasMatch(),
                 qPrintable(patient.idOvt()));
        // Without its "P" the generated code is exactly the creation date, so both must come from
        // one reading of the clock.
        QCOMPARE(patient.idOvt().mid(1), patient.creation_date().toString(QStringLiteral("yyMMddhhmmsszzz")));
    }

    void sameInstantGivesTwoPatientIds()
    {
        // The expected codes have the hour 08. Converted to the local zone, three hours ahead, it
        // would be 11.
        const QDateTime instant(QDate(2025, 6, 7), QTime(8, 9, 10, 11), Qt::UTC);
        QStringList codes;
        for (int i = 0; i < 2; ++i) {
            Patient patient;
            patient.set_creation_date(instant);
            patient.set_modification_date(instant);
            // The argument true makes save() keep the dates set above instead of stamping the
            // current time.
            QVERIFY(patient.save(true));
            codes << patient.idOvt();
        }
        // The second patient finds the code ending in 011 taken and gets the next millisecond,
        // 012.
        QCOMPARE(codes, QStringList({QStringLiteral("P250607080910011"), QStringLiteral("P250607080910012")}));
    }

    void everyColumnRoundTrips()
    {
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-all"));
        const QMetaObject* meta = patient.metaObject();
        // Starting at propertyOffset() leaves out inherited properties and covers what Patient
        // declares itself. A property added later is tested without a change here, but one that is
        // not a text needs its own branch like birthdate.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (qstrcmp(property.name(), "birthdate") == 0)
                QVERIFY(property.write(&patient, QDateTime(QDate(1970, 3, 4), QTime(12, 0))));
            else
                QVERIFY(property.write(&patient, QStringLiteral("v-") + QLatin1String(property.name())));
        }
        QVERIFY(patient.save());

        Patient loaded;
        QVERIFY(loaded.load(patient.id()));
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // The comparison is with the saved object, not with the written values, because
            // birthdate drops its time: 12:00 is read back as 00:00 on both sides.
            QCOMPARE(property.read(&loaded), property.read(&patient));
        }
        QCOMPARE(loaded.idOvt(), QStringLiteral("P-all"));
    }

    void patientIdCanChange()
    {
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-old"));
        QVERIFY(patient.save());
        // The row is found by its numeric id, so the second save updates the same patient under
        // its new code.
        patient.setIdOvt(QStringLiteral("P-new"));
        QVERIFY(patient.save());
        QCOMPARE(storedValue(patient.id(), "id_ovt").toString(), QStringLiteral("P-new"));
    }

    void duplicatePatientIdIsRefusedByTheArchive()
    {
        QVERIFY(storePatient(QStringLiteral("P7")) > 0);
        MessageCatcher catcher;
        Patient second;
        second.setIdOvt(QStringLiteral("P7"));
        // save() does not look for the duplicate beforehand. The INSERT itself fails and is
        // logged, the object keeps the id -1, and the first patient remains the only row.
        QVERIFY(!second.save());
        QCOMPARE(second.id(), -1);
        QVERIFY(catcher.contains(QStringLiteral("OVTModel::insert()")));
        QCOMPARE(rowCount(QStringLiteral("patients")), 1);
    }

    void checkPatientId_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("asStoredPatient");
        QTest::addColumn<bool>("expected");

        QTest::newRow("new, free") << QStringLiteral("P2") << false << true;
        QTest::newRow("new, taken") << QStringLiteral("P1") << false << false;
        // The patient's own row does not count as a conflict, otherwise a stored patient could not
        // be saved again under an unchanged code.
        QTest::newRow("the stored patient itself") << QStringLiteral("P1") << true << true;
        QTest::newRow("stored patient, other's id") << QStringLiteral("P9") << true << false;
        QTest::newRow("case counts") << QStringLiteral("p1") << false << true;
        // Pasted into the SQL text, this code would match the stored rows and look taken. Compared
        // as a value, it equals neither P1 nor P9 and is free.
        QTest::newRow("quote is data") << QStringLiteral("P1' OR '1'='1") << false << true;
    }

    void checkPatientId()
    {
        QFETCH(QString, code);
        QFETCH(bool, asStoredPatient);
        QFETCH(bool, expected);
        // Both patients are stored again for each data row, as init() also runs before each of
        // them.
        const int first = storePatient(QStringLiteral("P1"));
        QVERIFY(storePatient(QStringLiteral("P9")) > 0);

        Patient patient;
        if (asStoredPatient)
            QVERIFY(patient.load(first));
        patient.setIdOvt(code);
        QCOMPARE(patient.checkPatientId(), expected);
    }

    void findPatientByPatientId()
    {
        const int id = storePatient(QStringLiteral("P42"));
        QCOMPARE(Patient::findPatientByPatientId(QStringLiteral("P42")), id);
        // The comparison is exact: the trailing blank is not trimmed, so this is another code.
        QCOMPARE(Patient::findPatientByPatientId(QStringLiteral("P42 ")), -1);
        // A missing code finds nobody and gives the same -1 as an unknown one.
        QCOMPARE(Patient::findPatientByPatientId(QString()), -1);
    }

    void birthdateKeepsTheDate()
    {
        Patient patient;
        QSignalSpy spy(&patient, &Patient::birthdateChanged);
        QVERIFY(!patient.birthdate().isValid());

        // 23:30 UTC is already 02:30 on 7 May in the test's zone. The expected date is 6 May, so
        // the calendar date is taken as given, without conversion, and placed at local midnight.
        patient.set_birthdate(QDateTime(QDate(1980, 5, 6), QTime(23, 30), Qt::UTC));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(patient.birthdate(), QDateTime(QDate(1980, 5, 6), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(patient.birthdate().timeSpec(), Qt::LocalTime);

        // Another time of the same day is the same birth date.
        patient.set_birthdate(QDateTime(QDate(1980, 5, 6), QTime(8, 0)));
        QCOMPARE(spy.count(), 1);

        // An invalid date clears the birth date, which is a change and is signalled once.
        patient.set_birthdate(QDateTime());
        QCOMPARE(spy.count(), 2);
        QVERIFY(!patient.birthdate().isValid());
    }

    void birthdateIsStoredAsDateOnly_data()
    {
        QTest::addColumn<QString>("stored"); // the column as an older archive may hold it; empty: as saved
        QTest::addColumn<QDate>("expected");

        QTest::newRow("as saved") << QString() << QDate(1999, 12, 31);
        QTest::newRow("date with a time") << QStringLiteral("1999-12-31T23:59:59") << QDate(1999, 12, 31);
        QTest::newRow("date with a blank and time") << QStringLiteral("1999-12-31 00:00:00") << QDate(1999, 12, 31);
        // The word NULL is a marker for the test body, which then writes a real SQL NULL and not
        // this text.
        QTest::newRow("no date") << QStringLiteral("NULL") << QDate();
    }

    void birthdateIsStoredAsDateOnly()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, expected);
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-b"));
        patient.set_birthdate(QDateTime(QDate(1999, 12, 31), QTime(22, 0)));
        QVERIFY(patient.save());
        QCOMPARE(storedValue(patient.id(), "birthdate").toString(), QStringLiteral("1999-12-31"));
        // The updates need no WHERE, because init() has left this patient as the only row.
        if (stored == QLatin1String("NULL"))
            QVERIFY(execSql(QStringLiteral("UPDATE patients SET birthdate = NULL")));
        else if (!stored.isEmpty())
            QVERIFY(execSql(QStringLiteral("UPDATE patients SET birthdate = '%1'").arg(stored)));

        Patient loaded;
        QVERIFY(loaded.load(patient.id()));
        // Only the date part of a longer stored text counts, and a NULL column gives an invalid
        // date.
        QCOMPARE(loaded.birthdate().date(), expected);
    }

    void countStudies()
    {
        const int id = storePatient(QStringLiteral("P1"));
        const int other = storePatient(QStringLiteral("P2"));
        // The study of the second patient must not appear in the count of the first.
        QVERIFY(addStudy(id) && addStudy(id) && addStudy(other));
        Patient patient;
        QVERIFY(patient.load(id));
        QCOMPARE(patient.countStudies(), 2);
        Patient unsaved;
        // A patient without a row has 0 studies, which is an answer. The value -1 is kept for a
        // refused or failed count.
        QCOMPARE(unsaved.countStudies(), 0);
    }

    // Nobody is logged in without a login service: nothing is read or written.
    void nothingIsAllowedWithoutALoginService()
    {
        // Stored and loaded while the fixture's rights still hold, because both steps would be
        // refused once the object below exists.
        const int id = storePatient(QStringLiteral("P1"), QStringLiteral("Before"));
        Patient stored;
        QVERIFY(stored.load(id));
        // Takes the permission check away until the end of this test. Later tests need the rights
        // again, so its destructor has to restore them.
        const NoPermissionCheck nobody;
        Patient other;
        QVERIFY(!other.load(id));
        // The code is the patient's own and would pass. The result false therefore also means that
        // the check was not allowed.
        QVERIFY(!stored.checkPatientId());
        QCOMPARE(stored.countStudies(), -1);
        Patient fresh;
        fresh.setIdOvt(QStringLiteral("P2"));
        QVERIFY(!fresh.save());
        stored.set_last_name(QStringLiteral("After"));
        QVERIFY(!stored.save());
        QVERIFY(!stored.remove());
        QCOMPARE(rowCount(QStringLiteral("patients")), 1);
        // The helper reads the table directly and does not ask for permission, so it can show that
        // the refused save changed nothing.
        QCOMPARE(columnValue(QStringLiteral("patients"), id, "last_name").toString(), QStringLiteral("Before"));
    }

    void refusedWithoutPermission()
    {
        const int id = storePatient(QStringLiteral("P1"), QStringLiteral("Before"));
        Patient stored;
        QVERIFY(stored.load(id));
        {
            // The first argument is the right to read, the second the right to write. Loading,
            // checking the code and counting studies depend on reading alone.
            const PermissionScope scope(false, true);
            Patient other;
            QVERIFY(!other.load(id));
            QCOMPARE(other.id(), -1);
            QVERIFY(!stored.checkPatientId());
            QCOMPARE(stored.countStudies(), -1);
        }
        {
            // The reverse case: the patient may be read but not stored, changed or removed.
            const PermissionScope scope(true, false);
            Patient fresh;
            fresh.setIdOvt(QStringLiteral("P2"));
            QVERIFY(!fresh.save());
            QCOMPARE(fresh.id(), -1);
            // The refusal comes before the object is touched, so it has neither an id nor a
            // creation date afterwards.
            QVERIFY(!fresh.creation_date().isValid());
            stored.set_last_name(QStringLiteral("After"));
            QVERIFY(!stored.save());
            QVERIFY(!stored.remove());
        }
        QCOMPARE(rowCount(QStringLiteral("patients")), 1);
        QCOMPARE(storedValue(id, "last_name").toString(), QStringLiteral("Before"));
    }

    void importAdoptsStoredPatient()
    {
        const int id = storePatient(QStringLiteral("P5"), QStringLiteral("Stored"));
        // Remembered before the import to prove afterwards that the stored row was not written
        // again.
        const QVariant modified = storedValue(id, "modification_date");
        MessageCatcher catcher;
        Patient imported;
        imported.setIdOvt(QStringLiteral("P5"));
        imported.set_last_name(QStringLiteral("Imported"));
        // The object takes over the stored id silently. Code that waits for idChanged does not
        // learn of it from an import.
        QSignalSpy idSpy(&imported, &OVTModel::idChanged);
        QVERIFY(imported.import());
        QCOMPARE(imported.id(), id);
        QCOMPARE(idSpy.count(), 0);
        QVERIFY(catcher.contains(QStringLiteral("Patient::import: patient already in db with id %1").arg(id)));
        // The object keeps the imported name while the row keeps the stored one. After this import
        // the two differ until someone saves or loads.
        QCOMPARE(imported.last_name(), QStringLiteral("Imported"));
        QCOMPARE(storedValue(id, "last_name").toString(), QStringLiteral("Stored"));
        QCOMPARE(storedValue(id, "modification_date"), modified);
        QCOMPARE(rowCount(QStringLiteral("patients")), 1);
    }

    void importStoresNewPatient()
    {
        MessageCatcher catcher;
        Patient imported;
        imported.setIdOvt(QStringLiteral("P6"));
        imported.set_creation_date(QDateTime(QDate(2001, 1, 1), QTime(1, 0), Qt::UTC));
        imported.set_modification_date(QDateTime(QDate(2001, 1, 1), QTime(1, 0), Qt::UTC));
        QVERIFY(imported.import());
        QVERIFY(imported.id() > 0);
        QVERIFY(catcher.contains(QStringLiteral("Patient::import: patient not found in db, creating one")));
        QCOMPARE(storedValue(imported.id(), "id_ovt").toString(), QStringLiteral("P6"));
        // A new patient is stamped with the time of the import; the dates of 2001 that it brought
        // are not kept.
        QVERIFY(imported.creation_date().date() > QDate(2001, 1, 1));
    }

    void readsFirstVersionRecord()
    {
        // objectName, id, creation and modification date, then the patient ID before the first name.
        QByteArray data;
        {
            // The inner block ends the writing stream before the bytes are read.
            QDataStream out(&data, QIODevice::WriteOnly);
            // The encoding of QVariant and QDateTime depends on the stream version, so writer and
            // reader must use the same one.
            out.setVersion(QDataStream::Qt_5_12);
            out << quint32(0xDE5C57FF) << quint32(1) << QVariant(QString()) << QVariant(12)
                << QVariant(QDateTime(QDate(2010, 1, 2), QTime(3, 4), Qt::UTC))
                << QVariant(QDateTime(QDate(2011, 1, 2), QTime(3, 4), Qt::UTC)) << QVariant(QStringLiteral("OLD-1"))
                << QVariant(QStringLiteral("Mario"));
            // Fifteen values follow the first name. The fourth, index 3, is the birth date and the
            // others are texts. Their number and order are the record format, which must stay
            // readable.
            for (int i = 0; i < 15; ++i)
                out << (i == 3 ? QVariant(QDateTime(QDate(1950, 2, 3), QTime(0, 0))) : QVariant(QStringLiteral("x")));
        }
        QDataStream in(data);
        in.setVersion(QDataStream::Qt_5_12);
        Patient patient;
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &patient, magic, version));
        QCOMPARE(version, 1u);
        QCOMPARE(patient.idOvt(), QStringLiteral("OLD-1"));
        QCOMPARE(patient.first_name(), QStringLiteral("Mario"));
        // The id comes from the record. Nothing has been looked up or stored in this archive yet.
        QCOMPARE(patient.id(), 12);
        QCOMPARE(patient.birthdate().date(), QDate(1950, 2, 3));
        QCOMPARE(patient.notes(), QStringLiteral("x"));
        QCOMPARE(in.status(), QDataStream::Ok);
        // Reading must use up the whole record; a field too few would leave bytes behind and shift
        // whatever follows.
        QVERIFY(in.atEnd());
    }

    void listModel()
    {
        QVERIFY(storePatient(QStringLiteral("P1")) > 0);
        QVERIFY(storePatient(QStringLiteral("P2")) > 0);
        QObject owner;
        OVTQueryModel* model = Patient::getDataModel(&owner);
        QVERIFY(model);
        // The model belongs to the owner passed in, so it is deleted with it at the end of the
        // test and must not be deleted here.
        QCOMPARE(model->parent(), &owner);
        // The two rows are there without a refresh(), as the base query already gives them.
        QCOMPARE(model->rowCount(), 2);
        QVERIFY(model->roleNames().values().contains("last_name"));
    }

    void olderRecordErrors()
    {
        QByteArray cut;
        {
            QDataStream out(&cut, QIODevice::WriteOnly);
            // The record stops after the object name and the id, so reading the dates runs past
            // its end and the import must report failure.
            out << QVariant(QString()) << QVariant(1);
        }
        Patient patient;
        QDataStream in(cut);
        QVERIFY(!patient.importVersion(in, 1));
        // A new stream over the same bytes, because the first one has already been read. Version 0
        // is refused as well.
        QDataStream other(cut);
        QVERIFY(!patient.importVersion(other, 0));
    }

    // Last: it takes the tables away.
    void failedStatementsAreLogged()
    {
        // Stored and loaded while the tables still exist, so the failures below come from the
        // later statements.
        const int id = storePatient(QStringLiteral("P1"));
        Patient patient;
        QVERIFY(patient.load(id));
        QVERIFY(execSql(QStringLiteral("DROP TABLE studies")));
        // Renaming makes each statement that names "patients" fail, while the rows themselves are
        // kept.
        QVERIFY(execSql(QStringLiteral("ALTER TABLE patients RENAME TO patients_gone")));
        MessageCatcher catcher;
        QCOMPARE(patient.countStudies(), -1);
        QVERIFY(catcher.contains(QStringLiteral("Patient::countStudies()")));
        QCOMPARE(Patient::findPatientByPatientId(QStringLiteral("P1")), -1);
        QVERIFY(catcher.contains(QStringLiteral("Patient::findPatientByPatientId()")));
        // When the code cannot be checked, the answer is false, the same as for a code already
        // taken.
        QVERIFY(!patient.checkPatientId());
        QObject owner;
        // On failure the caller gets a null pointer, and the half-made model is not left behind as
        // a child of the owner.
        QVERIFY(!Patient::getDataModel(&owner));
        QVERIFY(owner.children().isEmpty());
    }
};

OVT_TEST_MAIN(TestPatient)
#include "tst_patient.moc"
