/*
 * Exercises the QSQLCIPHER driver through Qt's SQL classes against keyed files in a temporary
 * folder. One connection stays open for the whole run: it creates table t at the start, and the
 * tests add rows to it and read them back, so row counts are taken relative to what is there or by
 * values a test alone uses. Tests that need another key, a second connection or a handle of their
 * own open a separate named connection and remove it again. A removal has to come after the last
 * QSqlDatabase and QSqlQuery of that connection are gone, hence the inner blocks.
 */
#include "ovt_testmain.h"

#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlIndex>
#include <QSqlRecord>

// Has to come before the include, because the header declares its key functions only under this
// macro.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

// How many of this process's open files are `path`.
int openHandlesOf(const QString& path)
{
    // The links under /proc/self/fd name resolved paths, so the path is resolved as well. For a
    // file that does not exist this is an empty string, so the file must be there for the count to
    // mean something.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // The System filter also lists links whose target is no regular file, such as pipes and
    // sockets. They do no harm, as their targets differ from the path.
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo& fd : fds)
        count += fd.symLinkTarget() == target;
    return count;
}

} // namespace

// Qt Test runs the slots in the order they are declared, on the same file. Table t therefore grows
// from test to test and must not be assumed empty.
class TestSqlCipherDriver : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The main connection, on driver.db with the key k1. It counts as a use of the connection, so
    // it must be reset before the connection can be removed.
    QSqlDatabase m_db;

    QSqlDatabase open(const QString& name, const QString& file, const QString& key)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLCIPHER", name);
        database.setDatabaseName(m_dir.filePath(file));
        if (!database.open())
            return database;
        // The key has to be set before a statement reads or writes a page of the file.
        QSqlQuery(database).exec("PRAGMA key = '" + key + "'");
        return database;
    }

private slots:
    void initTestCase()
    {
        OVTSqlCipherDriver::registerDriver();
        OVTSqlCipherDriver::registerDriver(); // harmless twice
        QVERIFY(QSqlDatabase::drivers().contains("QSQLCIPHER"));
        // The CREATE TABLE below is the first write and makes the file one encrypted with k1.
        // Later tests open this same file with k1 and with k2.
        m_db = open("main", "driver.db", "k1");
        QVERIFY(m_db.isOpen());
        QSqlQuery q(m_db);
        // The declared types matter, since later tests check how a DATETIME or VARCHAR column is
        // read. tablesAndRecord relies on six columns with d as the last.
        QVERIFY(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, i INTEGER, r REAL, s VARCHAR, "
                       "b BLOB, d DATETIME)"));
    }

    void cleanupTestCase()
    {
        m_db.close();
        // Assigning an empty database drops the last reference. Without it removeDatabase would
        // warn that the connection is still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("main");
    }

    void boundValuesRoundTrip()
    {
        QSqlQuery insert(m_db);
        QVERIFY(insert.prepare("INSERT INTO t (i, r, s, b, d) VALUES (:i, :r, :s, :b, :d)"));
        // The length is given because the bytes start with a zero, where a constructor without a
        // length would stop and leave an empty array.
        const QByteArray blob("\x00\x01\xff", 3);
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
        // 2 to the power 40 does not fit in 32 bits, so a value cut to an int on the way in or out
        // would be noticed.
        insert.bindValue(":i", qint64(1) << 40);
        insert.bindValue(":r", 2.5);
        // Pasted into the SQL this text would end the string and start a second statement. Bound,
        // it has to come back character for character, the accented letter included.
        insert.bindValue(":s", QStringLiteral("O'Brien; DROP TABLE t; -- è"));
        insert.bindValue(":b", blob);
        insert.bindValue(":d", when);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        const qint64 id = insert.lastInsertId().toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(insert.numRowsAffected(), 1);

        QSqlQuery select(m_db);
        // The sixth column is a bare NULL without a declared type, read at index 5 below.
        QVERIFY(select.prepare("SELECT i, r, s, b, d, NULL FROM t WHERE id = ?"));
        select.addBindValue(id);
        QVERIFY(select.exec());
        QVERIFY(select.next());
        QCOMPARE(select.value(0).toLongLong(), qint64(1) << 40);
        QCOMPARE(select.value(1).toDouble(), 2.5);
        QCOMPARE(select.value(2).toString(), QStringLiteral("O'Brien; DROP TABLE t; -- è"));
        QCOMPARE(select.value(3).toByteArray(), blob);
        // The time has 6 milliseconds and is in UTC, so a loss of the fraction or a shift by the
        // local time zone would make this fail.
        QCOMPARE(select.value(4).toDateTime(), when);
        QVERIFY(select.isNull(5));
        QCOMPARE(select.record().fieldName(2), QStringLiteral("s"));
        QVERIFY(!select.next());
    }

    void repeatedNamedPlaceholder()
    {
        QSqlQuery q(m_db);
        // The name :v stands twice in the statement and is bound once: 20 + 20 gives 40, so the
        // one value has to reach both places.
        QVERIFY(q.prepare("SELECT :v + :v, :w"));
        q.bindValue(":v", 20);
        q.bindValue(":w", "x");
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 40);
        QCOMPARE(q.value(1).toString(), QStringLiteral("x"));
        // A prepared statement runs again with new values.
        q.bindValue(":v", 1);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    void navigation()
    {
        QSqlQuery q(m_db);
        // Yields the numbers 1 to 100 in order, so the value is the row position plus one:
        // seek(49) must read 50, and last() ends at position 99 with value 100.
        QVERIFY(q.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100) SELECT x FROM n"));
        QVERIFY(q.seek(49));
        QCOMPARE(q.value(0).toInt(), 50);
        QVERIFY(q.previous());
        QCOMPARE(q.value(0).toInt(), 49);
        QVERIFY(q.last());
        QCOMPARE(q.value(0).toInt(), 100);
        QCOMPARE(q.at(), 99);
        QVERIFY(q.first());
        QCOMPARE(q.value(0).toInt(), 1);

        QSqlQuery forward(m_db);
        // Must be set before exec, as it decides how the result is fetched. The sum 1 + 2 + ... +
        // 10 is 55, so a skipped or repeated row would show.
        forward.setForwardOnly(true);
        QVERIFY(forward.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10) SELECT x FROM n"));
        int sum = 0;
        while (forward.next())
            sum += forward.value(0).toInt();
        QCOMPARE(sum, 55);

        QSqlQueryModel model;
        // This constructor runs the SELECT at once. The model then takes over the result, which
        // must allow moving back and forth.
        model.setQuery(QSqlQuery("SELECT id, s FROM t", m_db));
        QVERIFY(!model.lastError().isValid());
        QCOMPARE(model.columnCount(), 2);
    }

    // Rows are kept in a compact form and turned into values when read: every kind of value must come
    // back as it went in, in whichever order the rows are visited.
    void keptRowsReadBackInAnyOrder()
    {
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE kinds (n INTEGER, r REAL, s VARCHAR, b BLOB)"));
        const QByteArray blob("\x00\x01\x00", 3);
        // -9007199254740993 is one beyond what a double can hold exactly, so a detour through a
        // double would return ...992. Row 1 sets NULL beside empty text and an empty blob, to tell
        // the two apart.
        QVERIFY(q.exec("INSERT INTO kinds VALUES (-9007199254740993, -0.5, 'è\u20ac', X'000100'), "
                       "(NULL, NULL, '', X''), (0, 1e300, NULL, NULL), (7, 2.75, 'a longer text of its own', NULL)"));
        QVERIFY(q.exec("SELECT n, r, s, b FROM kinds"));
        // Going to the last row first makes the driver pass over the earlier ones; the seeks back
        // to 0, 2 and 1 then read rows that were kept.
        QVERIFY(q.last());
        QCOMPARE(q.at(), 3);
        QCOMPARE(q.value(2).toString(), QStringLiteral("a longer text of its own"));
        QVERIFY(q.seek(0));
        QCOMPARE(q.value(0).toLongLong(), Q_INT64_C(-9007199254740993));
        QCOMPARE(q.value(1).toDouble(), -0.5);
        QCOMPARE(q.value(2).toString(), QString::fromUtf8("è\u20ac"));
        QCOMPARE(q.value(3).toByteArray(), blob);
        QVERIFY(q.seek(2));
        QCOMPARE(q.value(1).toDouble(), 1e300);
        QVERIFY(q.isNull(2));
        QVERIFY(!q.isNull(0));
        QVERIFY(q.seek(1));
        // NULL keeps its column's declared type; an empty text or blob is not NULL.
        for (int c = 0; c < 2; ++c) {
            QVERIFY(q.isNull(c));
            QVERIFY(q.value(c).isNull());
        }
        QCOMPARE(q.value(0).metaType(), QMetaType::fromType<qlonglong>());
        QCOMPARE(q.value(1).metaType(), QMetaType::fromType<double>());
        QVERIFY(!q.isNull(2));
        QCOMPARE(q.value(2).toString(), QString(""));
        QVERIFY(!q.isNull(3));
        // The columns are 0 to 3, so index 4 is out of range and gives an invalid QVariant.
        QVERIFY(!q.value(4).isValid());

        QSqlQuery low(m_db);
        // With this policy the integer 7 comes back as an int and 2.75 as 2, the fraction cut off
        // and not rounded up.
        low.setNumericalPrecisionPolicy(QSql::LowPrecisionInt32);
        QVERIFY(low.exec("SELECT n, r FROM kinds WHERE n = 7"));
        QVERIFY(low.next());
        QCOMPARE(low.value(0).metaType(), QMetaType::fromType<int>());
        QCOMPARE(low.value(1), QVariant(2));
    }

    void transactions()
    {
        QSqlQuery count(m_db);
        // Counts anew at each call, on the same connection, so it also sees rows of a transaction
        // that is not committed yet.
        auto rows = [&] {
            count.exec("SELECT count(*) FROM t");
            count.next();
            return count.value(0).toInt();
        };
        const int before = rows();
        QVERIFY(m_db.transaction());
        QVERIFY(QSqlQuery(m_db).exec("INSERT INTO t (i) VALUES (1)"));
        QCOMPARE(rows(), before + 1);
        QVERIFY(m_db.rollback());
        QCOMPARE(rows(), before);
        QVERIFY(m_db.transaction());
        QVERIFY(QSqlQuery(m_db).exec("INSERT INTO t (i) VALUES (1)"));
        QVERIFY(m_db.commit());
        QCOMPARE(rows(), before + 1);
        QVERIFY(!m_db.commit()); // no transaction open
        QVERIFY(m_db.lastError().databaseText().contains("no transaction"));
    }

    void errorsCarryTheDriverText()
    {
        QSqlQuery q(m_db);
        // Fails because the table is unknown, and the library's own text and code have to reach
        // QSqlError.
        QVERIFY(!q.exec("SELECT * FROM missing"));
        QCOMPARE(q.lastError().type(), QSqlError::StatementError);
        QVERIFY(q.lastError().databaseText().contains("no such table: missing"));
        QVERIFY(!q.lastError().nativeErrorCode().isEmpty());

        // The statement is valid and prepares. The run is refused because one placeholder faces no
        // bound value.
        QVERIFY(q.prepare("SELECT ?"));
        QVERIFY(!q.exec()); // no value bound
        QVERIFY(q.lastError().driverText().contains("Parameter count mismatch"));
    }

    void commentOnlyStatementIsANoOp()
    {
        QSqlQuery q(m_db);
        // Text without a statement counts as success with an empty result, so scripts may contain
        // parts that are only comments.
        QVERIFY(q.exec("-- nothing here\n"));
        QVERIFY(!q.next());
    }

    void wrongKeyCannotRead()
    {
        {
            QSqlDatabase other = open("wrong", "driver.db", "k2");
            QSqlQuery q(other);
            // Opening and setting the key raised nothing; the first read fails, since the first
            // page does not decrypt with k2.
            QVERIFY(!q.exec("SELECT count(*) FROM t"));
            QVERIFY(q.lastError().databaseText().contains("not a database"));
            other.close();
        }
        QSqlDatabase::removeDatabase("wrong");
    }

    void closingFinalizesOpenStatements()
    {
        {
            // A second connection to the file while the main one is open. Its query is still on a
            // row when the connection closes and outlives the close, so it must notice that its
            // statement is gone.
            QSqlDatabase second = open("second", "driver.db", "k1");
            QSqlQuery q(second);
            QVERIFY(q.exec("SELECT id FROM t"));
            QVERIFY(q.next());
            second.close(); // must not crash or leave the handle busy
            QVERIFY(!second.isOpen());
            QVERIFY(!q.exec("SELECT 1"));
        }
        QSqlDatabase::removeDatabase("second");
    }

    // Text after the first statement is refused unless it is white space or comments: a second
    // statement would otherwise be dropped while the query reports success.
    void oneStatementPerQuery_data()
    {
        // Each row has a number of its own in column i, which no other test inserts, so counting
        // that number tells whether the row's first statement ran.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("second insert") << "INSERT INTO t (i) VALUES (71); INSERT INTO t (i) VALUES (71)" << 71 << false;
        QTest::newRow("drop after insert") << "INSERT INTO t (i) VALUES (72); DROP TABLE t" << 72 << false;
        QTest::newRow("statement after a comment") << "INSERT INTO t (i) VALUES (73); -- x\nDELETE FROM t" << 73 << false;
        QTest::newRow("empty statement first") << "; INSERT INTO t (i) VALUES (74)" << 74 << true;
        QTest::newRow("white space") << "INSERT INTO t (i) VALUES (75) ;\n\t " << 75 << true;
        QTest::newRow("comments and semicolons") << "INSERT INTO t (i) VALUES (76); -- done\n/* end */ ;;" << 76 << true;
        // SQLite lets an unclosed comment run to the end of the text, so nothing remains that
        // could be a second statement.
        QTest::newRow("unclosed comment") << "INSERT INTO t (i) VALUES (77); /* to the end" << 77 << true;
    }

    void oneStatementPerQuery()
    {
        QFETCH(QString, sql);
        QFETCH(int, value);
        QFETCH(bool, accepted);
        QSqlQuery run(m_db);
        QCOMPARE(run.exec(sql), accepted);
        if (!accepted)
            QVERIFY(run.lastError().driverText().contains("multiple statements"));
        QSqlQuery prepared(m_db);
        // Preparing must refuse the same texts but insert nothing. An accepted text therefore
        // leaves one row, from the exec above, and not two; a refused one leaves none, as not even
        // its first statement may run.
        QCOMPARE(prepared.prepare(sql), accepted);
        QVERIFY(m_db.tables().contains("t"));
        QSqlQuery count(m_db);
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM t WHERE i = %1").arg(value)));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), accepted ? 1 : 0);
    }

    // Null Qt values bind SQL NULL, as Qt's own SQLite driver does; empty but not null values stay values.
    void nullValuesBindNull_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("QString()") << QVariant(QString()) << true;
        QTest::newRow("QByteArray()") << QVariant(QByteArray()) << true;
        QTest::newRow("QDate()") << QVariant(QDate()) << true;
        QTest::newRow("QDateTime()") << QVariant(QDateTime()) << true;
        QTest::newRow("QTime()") << QVariant(QTime()) << true;
        QTest::newRow("invalid QVariant") << QVariant() << true;
        // A QVariant made from a type alone is a null of that type, here an int.
        QTest::newRow("typed null") << QVariant(QMetaType::fromType<int>()) << true;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
        QTest::newRow("empty bytes") << QVariant(QByteArray("")) << false;
        QTest::newRow("a date") << QVariant(QDate(2020, 2, 29)) << false;
        QTest::newRow("zero") << QVariant(0) << false;
    }

    void nullValuesBindNull()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, isNull);
        QSqlQuery insert(m_db);
        QVERIFY(insert.prepare("INSERT INTO t (s) VALUES (?)"));
        insert.addBindValue(value);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        QSqlQuery read(m_db);
        // SQLite itself evaluates IS NULL, so this checks what was stored and not how the driver
        // reads it.
        QVERIFY(read.prepare("SELECT s IS NULL FROM t WHERE id = ?"));
        read.addBindValue(insert.lastInsertId());
        QVERIFY(read.exec() && read.next());
        QCOMPARE(read.value(0).toBool(), isNull);
    }

    void emptyDatesReadAsNull()
    {
        QSqlQuery insert(m_db);
        // The same empty text goes into both columns. VARCHAR returns it as empty text, while
        // DATETIME makes the driver report NULL, since an empty text is no date.
        QVERIFY(insert.exec("INSERT INTO t (s, d) VALUES ('', '')"));
        QSqlQuery read(m_db);
        QVERIFY(read.prepare("SELECT s, d FROM t WHERE id = ?"));
        read.addBindValue(insert.lastInsertId());
        QVERIFY(read.exec() && read.next());
        QVERIFY(!read.isNull(0));
        QCOMPARE(read.value(0).toString(), QStringLiteral(""));
        QVERIFY(read.isNull(1));
        QVERIFY(read.value(1).isNull());
    }

    void closeEndsTheFileEvenWithAForeignStatement()
    {
        if (!QFileInfo::exists(QStringLiteral("/proc/self/fd")))
            QSKIP("needs /proc/self/fd");
        const QString file = m_dir.filePath("closing.db");
        {
            QSqlDatabase closing = open("closing", "closing.db", "k1");
            QVERIFY(QSqlQuery(closing).exec("CREATE TABLE c (a INTEGER)"));
            // Shows that the count finds the open file; otherwise the 0 expected at the end would
            // prove nothing.
            QVERIFY(openHandlesOf(file) > 0);
            // A statement prepared on the handle, past the driver.
            auto* handle = static_cast<sqlite3*>(closing.driver()->handle().value<void*>());
            // The driver does not know this statement and cannot finalize it during close. SQLite
            // keeps a file open while a statement of its handle is left, so the file may end only
            // with the finalize below.
            sqlite3_stmt* statement = nullptr;
            QCOMPARE(sqlite3_prepare_v2(handle, "SELECT a FROM c", -1, &statement, nullptr), SQLITE_OK);
            closing.close();
            QVERIFY(!closing.isOpen());
            // The handle has to live on until here, because the statement still refers to it.
            sqlite3_finalize(statement);
        }
        QSqlDatabase::removeDatabase("closing");
        // Checked after the connection is removed: neither the driver nor SQLite may hold the file
        // any longer.
        QCOMPARE(openHandlesOf(file), 0);
    }

    void tablesAndRecord()
    {
        QVERIFY(m_db.tables().contains("t"));
        const QSqlRecord rec = m_db.record("t");
        // Columns come in the order of CREATE TABLE, id first at 0 and d last at 5.
        QCOMPARE(rec.count(), 6);
        QCOMPARE(rec.fieldName(5), QStringLiteral("d"));
        QCOMPARE(m_db.primaryIndex("t").fieldName(0), QStringLiteral("id"));
    }
};

OVT_TEST_MAIN(TestSqlCipherDriver)
#include "tst_sqlcipherdriver.moc"
