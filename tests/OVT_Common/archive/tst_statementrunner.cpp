/*
 * Checks the functions that bind, run and log SQL statements for the archive. One fresh archive
 * serves the whole run, and the tests build on each other: the first one inserts the tag X1, which
 * the later ones count, read by name and try to insert again, so their order matters. What gets
 * logged is read through a MessageCatcher, which has to exist before the call it watches.
 */
#include "ovt_testmain.h"

#include "archive/ovt_secretvalue.h"
#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"

#include <QSqlQuery>

using namespace ovt::test;

// The one statement runner of the archive: what it gives back and what it logs.
class TestStatementRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(openFreshArchive()); }
    void cleanupTestCase() { closeArchive(); }

    void runsWithEveryValueBound()
    {
        // The name :when stands twice in the statement and once in the bindings, so one value has
        // to fill both date columns.
        QVERIFY(archive::runStatement(QStringLiteral("test insert"),
                                      QStringLiteral("INSERT INTO tags (id_ovt, name, creation_date, "
                                                     "modification_date) VALUES (:code, :name, :when, :when)"),
                                      {{QStringLiteral(":code"), QStringLiteral("X1")},
                                       {QStringLiteral(":name"), QStringLiteral("bound")},
                                       {QStringLiteral(":when"), QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC)}}));
        QSqlQuery query(*storage::db());
        // The overload with a query leaves the result in the caller's query, which can then step
        // through the rows.
        QVERIFY(archive::runStatement(query, QStringLiteral("test select"),
                                      QStringLiteral("SELECT name FROM tags WHERE id_ovt = :code"),
                                      {{QStringLiteral(":code"), QStringLiteral("X1")}}));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("bound"));
    }

    void firstInteger_data()
    {
        // The result -1 stands for no row, for a value that is no number and for a failed
        // statement alike. The logged column tells them apart: a log line is expected for the
        // failure and not for the other two.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("logged");
        QTest::newRow("a count") << "SELECT COUNT(*) FROM tags WHERE id_ovt = :code" << 1 << false;
        QTest::newRow("no row") << "SELECT id FROM tags WHERE id_ovt = :code AND 0" << -1 << false;
        // The name of X1 is the text "bound", which gives no integer.
        QTest::newRow("no whole number") << "SELECT name FROM tags WHERE id_ovt = :code" << -1 << false;
        QTest::newRow("not preparable") << "SELECT id FROM no_such_table WHERE id_ovt = :code" << -1 << true;
    }

    void firstInteger()
    {
        QFETCH(QString, sql);
        QFETCH(int, expected);
        QFETCH(bool, logged);
        MessageCatcher catcher;
        const archive::Bindings code{{QStringLiteral(":code"), QStringLiteral("X1")}};
        QCOMPARE(archive::firstInteger(QStringLiteral("where-text"), sql, code), expected);
        QCOMPARE(catcher.contains(QStringLiteral("where-text")), logged);
    }

    void failureLogsWhereAndMasksSecrets()
    {
        // A statement that prepares but fails when run: a second row with the same unique code.
        MessageCatcher catcher;
        QVERIFY(!archive::runStatement(QStringLiteral("duplicate tag"),
                                       QStringLiteral("INSERT INTO tags (id_ovt, name, description, creation_date, "
                                                      "modification_date) VALUES (:code, 'again', :secret, "
                                                      "'2024-01-01', '2024-01-01')"),
                                       {{QStringLiteral(":code"), QStringLiteral("X1")},
                                        {QStringLiteral(":secret"), storage::secret(QStringLiteral("do-not-log"))}}));
        QVERIFY(catcher.contains(QStringLiteral("duplicate tag")));
        // The bound secret appears in the log as asterisks, while the label of the statement stays
        // readable.
        QVERIFY(catcher.contains(QStringLiteral("********")));
        QVERIFY(!catcher.contains(QStringLiteral("do-not-log")));
    }

    void preparedOnceRunTwice()
    {
        // The split form: prepare once, bind and run as often as needed.
        QSqlQuery query(*storage::db());
        QVERIFY(archive::prepareStatement(query, QStringLiteral("count"),
                                          QStringLiteral("SELECT COUNT(*) FROM tags WHERE id_ovt = :code")));
        // X1 exists and X2 does not, so the second pass gives 0 only when its binding has replaced
        // the first one.
        for (const char* code : {"X1", "X2"}) {
            QVERIFY(archive::execStatement(query, QStringLiteral("count"),
                                           {{QStringLiteral(":code"), QString::fromLatin1(code)}}));
            QVERIFY(query.next());
            // Comparing with a QByteArray compares the characters; two plain char pointers would
            // compare addresses.
            QCOMPARE(query.value(0).toInt(), code == QByteArray("X1") ? 1 : 0);
        }
        // A syntax error already shows when preparing, so false comes back without a run.
        QVERIFY(!archive::prepareStatement(query, QStringLiteral("broken"), QStringLiteral("SELEC nothing")));
    }
};

OVT_TEST_MAIN(TestStatementRunner)
#include "tst_statementrunner.moc"
