/*
 * Tests how an OVTModel object keeps its row in the archive database: inserting, updating, loading
 * and removing it, stamping dates, forming its code, storing a picture and asking for permission.
 * TestItem supplies the statements and values for one small table and the base class runs them;
 * BrokenItem sends the same statements to a table that is not there. The table is created once for
 * the run and emptied before each test function and data row, so row counts start from zero.
 * Results are checked in the object, in its signals and in the row itself.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/ovtmodel.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtConcurrent>

#include <cmath>
#include <ctime>
#include <limits>

using namespace ovt::test;

namespace {

// A minimal archive entity with a table of its own.
class TestItem : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes RESET resetNotes NOTIFY notesChanged)

public:
    // The id -1 marks an object that has no row yet. save() inserts for such an object and updates
    // the row for another id, and remove() sets the id back to -1.
    explicit TestItem(QObject* parent = nullptr) : OVTModel(parent, -1) {}

    QString name() const { return m_name; }
    void setName(const QString& name)
    {
        if (m_name != name) {
            m_name = name;
            emit nameChanged();
        }
    }
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes)
    {
        if (m_notes != notes) {
            m_notes = notes;
            emit notesChanged();
        }
    }
    // notes has a RESET accessor and name has none. unload() resets just the properties that can
    // be reset, and unloadResetsResettable relies on this difference.
    void resetNotes() { setNotes(QString()); }

    quint32 getClassMagic() const override { return 0x7E570001; }
    quint32 getClassVersion() const override { return 1; }
    QString getTable() const override { return table(); }
    QString getInsertQuery() const override
    {
        // bindObjectValues() binds name and notes, not the placeholders for the code and the
        // dates. The base class must supply those before the statement runs, since their columns
        // are NOT NULL.
        return QStringLiteral("INSERT INTO %1 (id_ovt, name, notes, creation_date, modification_date) "
                              "VALUES (:id_ovt, :name, :notes, :creation_date, :modification_date)")
            .arg(table());
    }
    QString getUpdateQuery() const override
    {
        return QStringLiteral("UPDATE %1 SET name = :name, notes = :notes, creation_date = :creation_date, "
                              "modification_date = :modification_date WHERE id = :id")
            .arg(table());
    }
    QString getSelectQuery() const override
    {
        // The column order is a contract with fillObjectValues(), which reads by position: id_ovt
        // is 0, the dates are 1 and 2, name is 3 and notes is 4. A column put in front of name
        // would shift both reads.
        return QStringLiteral("SELECT id_ovt, creation_date, modification_date, name, notes FROM %1 WHERE id = :id")
            .arg(table());
    }
    QString getDeleteQuery() const override { return QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table()); }
    void bindObjectValues(QSqlQuery& query) const override
    {
        query.bindValue(QStringLiteral(":name"), m_name);
        query.bindValue(QStringLiteral(":notes"), m_notes);
    }
    void fillObjectValues(QSqlQuery& query) override
    {
        // Writes the members directly and signals afterwards, so both signals go out on a load
        // even if the values did not change, and listeners already see both new values.
        m_name = query.value(3).toString();
        m_notes = query.value(4).toString();
        emit nameChanged();
        emit notesChanged();
    }

    virtual QString table() const { return QStringLiteral("test_items"); }

signals:
    void nameChanged();
    void notesChanged();

private:
    QString m_name;
    QString m_notes;
};

// The same statements on a table that does not exist.
class BrokenItem : public TestItem
{
    Q_OBJECT
public:
    // The statements ask table() for the name each time they are built, so this one override
    // redirects insert, update, select and delete.
    QString table() const override { return QStringLiteral("missing_items"); }
};

QVariant rowValue(int id, const char* column)
{
    return columnValue(QStringLiteral("test_items"), id, column);
}

// The milliseconds are not zero in either date, so a round trip that drops them fails the
// comparisons.
const QDateTime someUtc(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
const QDateTime laterUtc(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);

// The fifteen digits are those of yyMMddhhmmsszzz: six pairs and three digits of milliseconds.
const QRegularExpression fullCode(QStringLiteral("^X\\d{15}$"));

// Puts the check back that was installed before the test's own.
struct PermissionReset
{
    // Read when the object is constructed, so a PermissionReset has to be declared before the test
    // installs its own check. The destructor also runs when a failed QVERIFY or QCOMPARE returns
    // early.
    OVTModel::PermissionCheck previous = OVTModel::permissionCheck();
    ~PermissionReset() { OVTModel::setPermissionCheck(previous); }
};

} // namespace

class TestOVTModel : public QObject
{
    Q_OBJECT

    // The rights a logged-in operator with read and write permission has; without a check nothing is
    // allowed.
    PermissionScope m_rights{true, true};

private slots:
    void initTestCase()
    {
        // A local time that is not UTC, so that converting and relabelling differ.
        qputenv("TZ", "OVT-3");
        // In a POSIX TZ string the offset is what is added to local time to reach UTC, so -3 puts
        // local time three hours ahead. tzset makes the C library read the variable again, so it
        // has to follow qputenv.
        tzset();
        QVERIFY(openFreshArchive());
        QSqlQuery query(*storage::db());
        // The code and both dates are NOT NULL, so an insert succeeds only if save() has filled
        // them. picture appears in none of TestItem's statements; saveImage() writes it
        // separately.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE test_items (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "id_ovt CHAR (16) UNIQUE NOT NULL, name VARCHAR, notes VARCHAR, "
                                          "picture BLOB, creation_date DATETIME NOT NULL, "
                                          "modification_date DATETIME NOT NULL)")));
    }

    void cleanupTestCase() { closeArchive(); }

    void init()
    {
        // Rows left by one test would upset the row counts of the next. Deleting does not restart
        // AUTOINCREMENT, so tests take the id from the saved object.
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("DELETE FROM test_items")));
        QVERIFY(query.exec(QStringLiteral("DELETE FROM patients")));
    }

    void newObject()
    {
        TestItem item;
        QCOMPARE(item.id(), -1);
        QVERIFY(item.idOvt().isEmpty());
        QVERIFY(!item.creation_date().isValid());
        QVERIFY(!item.modification_date().isValid());
        QVERIFY(item.hasValidData());
    }

    void insertStampsDatesAndCode()
    {
        TestItem item;
        item.setName(QStringLiteral("first"));
        QSignalSpy idSpy(&item, &OVTModel::idChanged);
        QSignalSpy creationSpy(&item, &OVTModel::creationDateChanged);
        // The stamp is taken somewhere inside save(), so it is bracketed by two clock readings
        // instead of being compared with one.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(item.save());
        const QDateTime after = QDateTime::currentDateTimeUtc();

        QVERIFY(item.id() > 0);
        QCOMPARE(idSpy.count(), 1);
        QCOMPARE(creationSpy.count(), 1);
        // Equality of QDateTime compares instants whatever their time zone, so the UTC form needs
        // a check of its own.
        QCOMPARE(item.creation_date().timeSpec(), Qt::UTC);
        QCOMPARE(item.creation_date(), item.modification_date());
        QVERIFY(item.creation_date() >= before && item.creation_date() <= after);
        QVERIFY2(fullCode.match(item.idOvt()).hasMatch(), qPrintable(item.idOvt()));
        // mid(1) drops the leading X. The rest must equal the creation date to the millisecond, so
        // code and date have to come from the same instant.
        QCOMPARE(item.idOvt().mid(1), item.creation_date().toString(QStringLiteral("yyMMddhhmmsszzz")));
        QCOMPARE(item.getIdDateNumericPart(), item.idOvt().mid(1));

        // The row holds the same code and the dates as UTC.
        QCOMPARE(rowValue(item.id(), "id_ovt").toString(), item.idOvt());
        QCOMPARE(rowValue(item.id(), "name").toString(), QStringLiteral("first"));
        const QString stored = rowValue(item.id(), "creation_date").toString();
        QVERIFY2(stored.endsWith(u'Z'), qPrintable(stored));
        QCOMPARE(QDateTime::fromString(stored, Qt::ISODateWithMs), item.creation_date());
    }

    void updateChangesOnlyModification()
    {
        TestItem item;
        QVERIFY(item.save());
        const int id = item.id();
        const QString code = item.idOvt();
        // Both dates are moved back to 2024 so that the new modification stamp is clearly later.
        // Two saves in the same millisecond could otherwise carry equal stamps.
        item.set_creation_date(someUtc);
        item.set_modification_date(someUtc);
        item.setName(QStringLiteral("renamed"));
        QVERIFY(item.save());

        QCOMPARE(item.id(), id);
        QCOMPARE(item.idOvt(), code);
        QCOMPARE(item.creation_date(), someUtc);
        QVERIFY(item.modification_date() > someUtc);
        QCOMPARE(rowValue(id, "name").toString(), QStringLiteral("renamed"));
        QCOMPARE(rowCount(QStringLiteral("test_items")), 1);
    }

    // save(true) keeps the given dates if both are valid. If either is invalid, both are stamped
    // anew, which the last two rows show for an insert and for an update.
    void preserveDates_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::addColumn<QDateTime>("creation");
        QTest::addColumn<QDateTime>("modification");
        QTest::addColumn<bool>("keep");

        QTest::newRow("insert, both valid") << false << someUtc << laterUtc << true;
        QTest::newRow("update, both valid") << true << someUtc << laterUtc << true;
        QTest::newRow("insert, creation invalid") << false << QDateTime() << laterUtc << false;
        QTest::newRow("update, modification invalid") << true << someUtc << QDateTime() << false;
    }

    void preserveDates()
    {
        QFETCH(bool, saveFirst);
        QFETCH(QDateTime, creation);
        QFETCH(QDateTime, modification);
        QFETCH(bool, keep);

        TestItem item;
        // An earlier save gives the item an id, which turns the save under test into an update.
        // The dates are set after it because this first save stamps its own.
        if (saveFirst)
            QVERIFY(item.save());
        item.set_creation_date(creation);
        item.set_modification_date(modification);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(item.save(true));

        if (keep) {
            QCOMPARE(item.creation_date(), creation);
            QCOMPARE(item.modification_date(), modification);
        } else {
            // In the update row the creation date was the valid someUtc, which lies before this
            // reading, so the check fails if a half-valid pair keeps its valid date.
            QVERIFY(item.creation_date() >= before);
            QCOMPARE(item.modification_date(), item.creation_date());
        }
        TestItem stored;
        QVERIFY(stored.load(item.id()));
        QCOMPARE(stored.creation_date(), item.creation_date());
        QCOMPARE(stored.modification_date(), item.modification_date());
    }

    void dateSettersStoreUtc_data()
    {
        QTest::addColumn<QDateTime>("given");
        QTest::addColumn<QDateTime>("stored");

        // The test zone is three hours ahead, so 10:00 local is 07:00 UTC. In the next row the
        // offset is -3600 seconds, one hour behind, so 10:00 becomes 11:00 UTC. Mere relabelling
        // would leave 10:00 in both.
        QTest::newRow("local time") << QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::LocalTime)
                                    << QDateTime(QDate(2024, 1, 2), QTime(7, 0), Qt::UTC);
        QTest::newRow("offset") << QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::OffsetFromUTC, -3600)
                                << QDateTime(QDate(2024, 1, 2), QTime(11, 0), Qt::UTC);
        QTest::newRow("utc") << someUtc << someUtc;
        QTest::newRow("invalid") << QDateTime() << QDateTime();
    }

    void dateSettersStoreUtc()
    {
        QFETCH(QDateTime, given);
        QFETCH(QDateTime, stored);

        TestItem item;
        // A valid starting value makes the invalid row a real change for the modification date,
        // hence one signal in each row. The creation date starts out invalid, so setting an
        // invalid one changes nothing and stays silent.
        item.set_modification_date(laterUtc);
        QSignalSpy creationSpy(&item, &OVTModel::creationDateChanged);
        QSignalSpy modificationSpy(&item, &OVTModel::modificationDateChanged);
        item.set_creation_date(given);
        item.set_modification_date(given);
        // Date and time are compared apart because two QDateTime values for one instant are equal
        // even if one is still in local time.
        QCOMPARE(item.creation_date().date(), stored.date());
        QCOMPARE(item.creation_date().time(), stored.time());
        if (stored.isValid())
            QCOMPARE(item.creation_date().timeSpec(), Qt::UTC);
        QCOMPARE(item.modification_date().time(), stored.time());
        QCOMPARE(creationSpy.count(), stored.isValid() ? 1 : 0);
        QCOMPARE(modificationSpy.count(), 1);

        item.set_creation_date(given); // the same instant again: no signal
        QCOMPARE(creationSpy.count(), stored.isValid() ? 1 : 0);
    }

    void setterSignals()
    {
        TestItem item;
        QSignalSpy idSpy(&item, &OVTModel::idChanged);
        QSignalSpy codeSpy(&item, &OVTModel::idOvtChanged);
        // setId() signals on both calls, even for the id already held, while setIdOvt() signals
        // just on a change, so the counts are 2 and 1.
        item.setId(-1);
        item.setId(-1);
        item.setIdOvt(QStringLiteral("X1"));
        item.setIdOvt(QStringLiteral("X1"));
        QCOMPARE(idSpy.count(), 2);
        QCOMPARE(codeSpy.count(), 1);
    }

    void load()
    {
        TestItem original;
        original.setName(QStringLiteral("stored name"));
        original.setNotes(QStringLiteral("stored notes"));
        original.set_creation_date(someUtc);
        original.set_modification_date(laterUtc);
        QVERIFY(original.save(true));

        TestItem item;
        QSignalSpy codeSpy(&item, &OVTModel::idOvtChanged);
        QSignalSpy idSpy(&item, &OVTModel::idChanged);
        QVERIFY(item.load(original.id()));
        QCOMPARE(item.id(), original.id());
        QCOMPARE(item.idOvt(), original.idOvt());
        QCOMPARE(item.name(), QStringLiteral("stored name"));
        QCOMPARE(item.notes(), QStringLiteral("stored notes"));
        QCOMPARE(item.creation_date(), someUtc);
        QCOMPARE(item.creation_date().timeSpec(), Qt::UTC);
        QCOMPARE(item.modification_date(), laterUtc);
        QCOMPARE(codeSpy.count(), 1);
        QCOMPARE(idSpy.count(), 1);

        // -1: the object's own row again.
        item.setName(QStringLiteral("local edit"));
        QVERIFY(item.load(-1));
        QCOMPARE(item.name(), QStringLiteral("stored name"));
    }

    void loadMissingRow()
    {
        TestItem item;
        item.setName(QStringLiteral("kept"));
        MessageCatcher catcher;
        // A failed load must not leave a half-filled object: id, name and code are the same as
        // before the call.
        QVERIFY(!item.load(987654));
        QVERIFY(catcher.contains(QStringLiteral("Object with id 987654 not found")));
        QCOMPARE(item.id(), -1);
        QCOMPARE(item.name(), QStringLiteral("kept"));
        QVERIFY(item.idOvt().isEmpty());
    }

    void datesWrittenWithoutZoneReadAsUtc()
    {
        QSqlQuery query(*storage::db());
        // The text has neither fraction nor zone mark. Read as local time in the test zone it
        // would become 02:06:07 UTC; the expected value is 05:06:07 UTC.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO test_items (id_ovt, name, creation_date, modification_date) "
                                          "VALUES ('X1', 'old', '2020-03-04 05:06:07', '2020-03-04 05:06:07')")));
        TestItem item;
        QVERIFY(item.load(query.lastInsertId().toInt()));
        QCOMPARE(item.creation_date(), QDateTime(QDate(2020, 3, 4), QTime(5, 6, 7), Qt::UTC));
    }

    void remove()
    {
        TestItem item;
        item.setName(QStringLiteral("to go"));
        QVERIFY(item.save());
        const QString code = item.idOvt();
        const QDateTime created = item.creation_date();

        // remove() clears the id and leaves code, dates and name in the object. With the id at -1
        // the next save() inserts, and the UNIQUE code is free again because the old row is gone.
        QVERIFY(item.remove());
        QCOMPARE(item.id(), -1);
        QCOMPARE(rowCount(QStringLiteral("test_items")), 0);
        QCOMPARE(item.idOvt(), code);
        QCOMPARE(item.creation_date(), created);
        QCOMPARE(item.name(), QStringLiteral("to go"));

        // Saved again: a new row under the same code.
        QVERIFY(item.save());
        QVERIFY(item.id() > 0);
        QCOMPARE(rowValue(item.id(), "id_ovt").toString(), code);

        // A statement that deletes nothing fails and keeps the id.
        TestItem gone;
        // The DELETE runs without an error here but affects no row, so remove() has to tell this
        // from success by more than the statement's own result.
        gone.setId(987654);
        QVERIFY(!gone.remove());
        QCOMPARE(gone.id(), 987654);
    }

    void permissionRefused_data()
    {
        QTest::addColumn<OVTModel::Access>("refused");
        QTest::newRow("read") << OVTModel::Access::Read;
        QTest::newRow("write") << OVTModel::Access::Write;
    }

    void permissionRefused()
    {
        QFETCH(OVTModel::Access, refused);
        TestItem stored;
        stored.setName(QStringLiteral("row"));
        QVERIFY(stored.save());

        PermissionReset reset;
        // Refuses one kind of access and allows the other. With Read refused, load() fails and
        // remove() works, leaving 0 rows; with Write refused, load() works and remove() fails,
        // leaving 1.
        OVTModel::setPermissionCheck([refused](OVTModel::Access access) { return access != refused; });
        MessageCatcher catcher;

        TestItem reader;
        QCOMPARE(reader.load(stored.id()), refused != OVTModel::Access::Read);
        QCOMPARE(reader.id(), refused == OVTModel::Access::Read ? -1 : stored.id());

        QCOMPARE(stored.remove(), refused != OVTModel::Access::Write);
        QCOMPARE(rowCount(QStringLiteral("test_items")), refused == OVTModel::Access::Write ? 1 : 0);
        QVERIFY(catcher.messages().isEmpty()); // refusals are silent

        // The check answers pool threads too.
        const bool onPool = QtConcurrent::run([refused] { return OVTModel::isAllowed(refused); }).result();
        QVERIFY(!onPool);
    }

    // Nobody is logged in without a login service: no load, no removal, on any thread.
    void nothingIsAllowedWithoutALoginService()
    {
        TestItem stored;
        stored.setName(QStringLiteral("row"));
        QVERIFY(stored.save());
        // The object has a name so that it lives to the end of the function; a temporary would be
        // destroyed at the end of its own statement.
        const NoPermissionCheck nobody;
        TestItem reader;
        QVERIFY(!reader.load(stored.id()));
        QVERIFY(!stored.remove());
        QCOMPARE(rowCount(QStringLiteral("test_items")), 1);
        for (OVTModel::Access access : {OVTModel::Access::Read, OVTModel::Access::Write}) {
            QVERIFY(!OVTModel::isAllowed(access));
            QVERIFY(!QtConcurrent::run([access] { return OVTModel::isAllowed(access); }).result());
        }
    }

    void idCodeBeforeFirstSave()
    {
        TestItem item;
        // Asking for the code fixes it: the second call and the later save() give the same one.
        // The creation date stays unset, so a full code does not need a stamped date.
        const QString code = item.getIdDate();
        QVERIFY2(fullCode.match(code).hasMatch(), qPrintable(code));
        QVERIFY(!item.creation_date().isValid());
        QCOMPARE(item.getIdDate(), code);

        QVERIFY(item.save());
        QCOMPARE(item.idOvt(), code);
        QCOMPARE(rowValue(item.id(), "id_ovt").toString(), code);

        // A code held already is never recomputed.
        TestItem named;
        named.setIdOvt(QStringLiteral("X42"));
        QVERIFY(named.save());
        QCOMPARE(named.idOvt(), QStringLiteral("X42"));
    }

    void idCodeFromCreationDate()
    {
        TestItem item;
        // Two digits each for 26, 04, 24, 13, 05 and 09, then three for the milliseconds, 007.
        // Without a creation date the numeric part is empty.
        item.set_creation_date(QDateTime(QDate(2026, 4, 24), QTime(13, 5, 9, 7), Qt::UTC));
        QCOMPARE(item.getIdDateNumericPart(), QStringLiteral("260424130509007"));
        QCOMPARE(item.getIdDate(), QStringLiteral("X260424130509007"));
        QVERIFY(TestItem().getIdDateNumericPart().isEmpty());
    }

    void availableId_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");

        // The number decides whether a code is free, whatever its letter. For P100 in the second
        // row, 100, 101 and 102 are held under P, X and S, so 103 is returned with the letter
        // asked for. P104 shows that the first gap is taken, not the number after the highest.
        QTest::newRow("free") << QStringList{"P99", "P101"} << "P100" << "P100";
        QTest::newRow("taken by any letter") << QStringList{"P100", "X101", "S102", "P104"} << "P100" << "P103";
        QTest::newRow("empty code") << QStringList{"P1"} << "" << "";
        // The digits are read as a number and written back without padding, so P007 gives P7. Pxyz
        // has no number and yields P1. The full code has fifteen digits, too many for 32 bits, so
        // counting up to the next one needs a wider type.
        QTest::newRow("leading zeros dropped") << QStringList{"P8"} << "P007" << "P7";
        QTest::newRow("not a number") << QStringList{"Pabc"} << "Pxyz" << "P1";
        QTest::newRow("full code") << QStringList{"P260424130509007"} << "P260424130509007" << "P260424130509008";
    }

    void availableId()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        for (const QString& storedCode : stored) {
            QSqlQuery query(*storage::db());
            query.prepare(QStringLiteral("INSERT INTO patients (id_ovt, creation_date, modification_date) "
                                         "VALUES (:code, :now, :now2)"));
            query.bindValue(QStringLiteral(":code"), storedCode);
            query.bindValue(QStringLiteral(":now"), someUtc);
            query.bindValue(QStringLiteral(":now2"), someUtc);
            QVERIFY(query.exec());
        }
        QCOMPARE(OVTModel::getAvailableID(QStringLiteral("patients"), code), expected);
    }

    void saveImage()
    {
        TestItem item;
        QVERIFY(item.save());
        const int id = item.id();
        QTemporaryFile picture;
        QVERIFY(picture.open());
        static const char raw[] = "\x89PNG\r\n\x1a\n\x00\x01 not decoded";
        // The data holds a zero byte, so the length is taken from the array, less the terminator;
        // looking for the terminator would stop early.
        const QByteArray bytes(raw, sizeof(raw) - 1);
        picture.write(bytes);
        // saveImage() gets just the file's name, so the buffered bytes have to reach the file
        // first.
        picture.flush();

        // The old date makes it visible that storing a picture moves the modification date, in the
        // object and in the row alike.
        item.set_modification_date(someUtc);
        QVERIFY(item.saveImage(QUrl::fromLocalFile(picture.fileName())));
        QCOMPARE(rowValue(id, "picture").toByteArray(), bytes);
        QVERIFY(item.modification_date() > someUtc);
        QCOMPARE(QDateTime::fromString(rowValue(id, "modification_date").toString(), Qt::ISODateWithMs),
                 item.modification_date());

        // Already served by the picture provider: nothing to store.
        QVERIFY(!item.saveImage(QUrl(QStringLiteral("image://provider/operators/1"))));
        QCOMPARE(rowValue(id, "picture").toByteArray(), bytes);

        MessageCatcher catcher;
        QVERIFY(!item.saveImage(QUrl::fromLocalFile(picture.fileName() + QLatin1String(".absent"))));
        QVERIFY(catcher.contains(QStringLiteral("Error opening image file: ")));
        QCOMPARE(rowValue(id, "picture").toByteArray(), bytes);

        // An empty URL succeeds as well and sets the column to NULL.
        QVERIFY(item.saveImage(QUrl()));
        QVERIFY(rowValue(id, "picture").isNull());
    }

    void failedStatements_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("where");
        QTest::newRow("insert") << "insert" << "OVTModel::insert()";
        QTest::newRow("update") << "update" << "OVTModel::update()";
        QTest::newRow("load") << "load" << "OVTModel::load()";
        QTest::newRow("remove") << "remove" << "OVTModel::remove()";
        QTest::newRow("saveImage") << "saveImage" << "OVTModel::saveImage()";
    }

    void failedStatements()
    {
        QFETCH(QString, operation);
        QFETCH(QString, where);
        BrokenItem item;
        // save() picks insert or update by the id, so the update case needs one. No row has to
        // exist for id 1, because the table itself is missing.
        if (operation != QLatin1String("insert"))
            item.setId(1);
        MessageCatcher catcher;
        bool result = true;
        // In the last branch saveImage() gets an empty URL, which needs no file, so the failure
        // comes from the statement.
        if (operation == QLatin1String("insert") || operation == QLatin1String("update"))
            result = item.save();
        else if (operation == QLatin1String("load"))
            result = item.load(1);
        else if (operation == QLatin1String("remove"))
            result = item.remove();
        else
            result = item.saveImage(QUrl());
        QVERIFY(!result);
        QVERIFY2(catcher.contains(where), qPrintable(catcher.messages().join(u'\n')));
        // A failed statement leaves the id alone: -1 after the insert and 1 after the others, so a
        // failed remove() does not detach the object from its row.
        QCOMPARE(item.id(), operation == QLatin1String("insert") ? -1 : 1);
    }

    void unloadResetsResettable()
    {
        TestItem item;
        item.setName(QStringLiteral("name"));
        item.setNotes(QStringLiteral("notes"));
        item.unload();
        QCOMPARE(item.name(), QStringLiteral("name"));
        QVERIFY(item.notes().isEmpty());
    }

    void nullValue()
    {
        QCOMPARE(OVTModel::nullValue(), 3.4028234663852886e38);
        // Zero, NaN and the negated value all pass isValid(), which refuses the null value. A
        // caller that must exclude NaN has to test for it separately.
        QVERIFY(!OVTModel::isValid(OVTModel::nullValue()));
        QVERIFY(OVTModel::isValid(0.0));
        QVERIFY(OVTModel::isValid(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(OVTModel::isValid(-OVTModel::nullValue()));
        QVERIFY(!OVTModel::getInvalidDate().isValid());
    }
};

// The .moc file is included below because the Q_OBJECT classes are defined in this source file and
// the code made by moc needs their definitions.
OVT_TEST_MAIN(TestOVTModel)
#include "tst_ovtmodel.moc"
