/*
 * Checks how transaction units nest, and when the work attached to them runs, using rows of the
 * tags table. Each test adds rows and callbacks inside one or more units, ends the units by
 * commit, rollback or going out of scope, and compares the rows left and the order in which the
 * callbacks ran. A callback belongs to the innermost unit open when it is added, so the place of
 * each call matters. One archive serves all the tests, with the added tags cleared before each.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"

#include <QSqlQuery>

using storage::TransactionScope;
using namespace ovt::test;

namespace {

// The name is pasted into the statement, so it must not hold a quote; "outer" gives id_ovt
// 'Xouter'.
bool addRow(const QString& name)
{
    return execSql(QStringLiteral("INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                                  "('X%1', '%1', '2024-01-01', '2024-01-01')")
                       .arg(name));
}

// The names of the tags the tests added, in row order.
QStringList tagNames()
{
    QStringList names;
    QSqlQuery query(*storage::db());
    // Rows with ids of zero or below are left out here and spared by init(). A failed query
    // returns a text that no expected list holds, so it cannot pass for an empty table.
    if (!query.exec(QStringLiteral("SELECT name FROM tags WHERE id > 0 ORDER BY id")))
        return {QStringLiteral("query failed")};
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace

class TestTransactionScope : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(openFreshArchive()); }

    void cleanupTestCase() { closeArchive(); }

    // Cleared before each run and not after it, so a test that broke off half-way leaves nothing
    // for the next one.
    void init() { QVERIFY(execSql(QStringLiteral("DELETE FROM tags WHERE id > 0"))); }

    // "ran" is the exact order of the callbacks: work after a commit runs in the order it was
    // added, undo work in reverse.
    void nestedUnitFailsAlone_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<bool>("outerResult");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("ran");
        const QStringList both{"outer", "inner", "outer after"};
        QTest::newRow("both commit") << "commit" << true << true << both
                                     << QStringList{"after outer", "after inner"};
        // The inner undo runs as soon as the inner unit ends, hence before the outer commit and
        // its "after outer".
        QTest::newRow("inner ends without commit")
            << "end" << true << true << QStringList{"outer", "outer after"} << QStringList{"undo inner", "after outer"};
        QTest::newRow("inner rolls back") << "rollback" << true << true << QStringList{"outer", "outer after"}
                                          << QStringList{"undo inner", "after outer"};
        // The inner commit releases nothing yet. Its undo work passes to the outer unit, which
        // runs it first because it was added last, and "after inner" never runs.
        QTest::newRow("outer rolls back after a committed inner")
            << "commit" << false << false << QStringList{} << QStringList{"undo inner", "undo outer"};
        QTest::newRow("outer rolls back after a failed inner")
            << "end" << false << false << QStringList{} << QStringList{"undo inner", "undo outer"};
    }

    // A nested unit is a savepoint: its failure takes back only its own rows and work, and the outer
    // unit goes on (a caller may skip that part); the outer unit still decides for everything kept.
    void nestedUnitFailsAlone()
    {
        QFETCH(QString, inner);
        QFETCH(bool, outerCommits);
        QFETCH(bool, outerResult);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, ran);
        QStringList steps;
        bool result = false;
        {
            TransactionScope outer;
            QVERIFY(outer.isOpen());
            QVERIFY(TransactionScope::active());
            QVERIFY(addRow(QStringLiteral("outer")));
            TransactionScope::afterCommit([&steps] { steps << QStringLiteral("after outer"); });
            TransactionScope::onRollback([&steps] { steps << QStringLiteral("undo outer"); });
            {
                TransactionScope nested;
                QVERIFY(nested.isOpen());
                QVERIFY(addRow(QStringLiteral("inner")));
                TransactionScope::afterCommit([&steps] { steps << QStringLiteral("after inner"); });
                TransactionScope::onRollback([&steps] { steps << QStringLiteral("undo inner"); });
                // "end" matches neither branch, so the destructor of the nested unit has to do the
                // rolling back.
                if (inner == QLatin1String("commit"))
                    QVERIFY(nested.commit());
                else if (inner == QLatin1String("rollback"))
                    nested.rollback();
            }
            // The outer unit is still sound and goes on.
            QVERIFY(outer.isOpen());
            QVERIFY(addRow(QStringLiteral("outer after")));
            // Without the commit, "result" keeps its false and the outer unit rolls back at the
            // end of the block.
            if (outerCommits)
                result = outer.commit();
        }
        QVERIFY(!TransactionScope::active());
        QCOMPARE(result, outerResult);
        QCOMPARE(tagNames(), rows);
        QCOMPARE(steps, ran);
    }

    // A failing middle unit takes its own committed nested unit with it, never the outer one.
    void failedUnitTakesItsNestedUnitsAlong()
    {
        QStringList steps;
        {
            TransactionScope outer;
            QVERIFY(addRow(QStringLiteral("outer")));
            {
                TransactionScope middle;
                QVERIFY(addRow(QStringLiteral("middle")));
                {
                    TransactionScope innermost;
                    QVERIFY(addRow(QStringLiteral("innermost")));
                    TransactionScope::onRollback([&steps] { steps << QStringLiteral("undo innermost"); });
                    TransactionScope::afterCommit([&steps] { steps << QStringLiteral("after innermost"); });
                    // This commit only hands the rows and callbacks up to the middle unit, which
                    // never commits.
                    QVERIFY(innermost.commit());
                }
                // Added after the innermost unit's undo, so it runs ahead of it when the middle
                // unit fails.
                TransactionScope::onRollback([&steps] { steps << QStringLiteral("undo middle"); });
            }
            {
                // The next nested unit of the same depth is a savepoint of its own.
                TransactionScope sibling;
                QVERIFY(addRow(QStringLiteral("sibling")));
                QVERIFY(sibling.commit());
            }
            QVERIFY(outer.commit());
        }
        QCOMPARE(tagNames(), (QStringList{"outer", "sibling"}));
        // "after innermost" is absent although that unit's commit() returned true: the failure of
        // the middle unit took the commit back.
        QCOMPARE(steps, (QStringList{"undo middle", "undo innermost"}));
    }

    void afterCommitOutsideAUnitRunsAtOnce()
    {
        bool ran = false;
        // With no unit open there is nothing to wait for, so the callback runs before the call
        // returns.
        TransactionScope::afterCommit([&ran] { ran = true; });
        QVERIFY(ran);
        bool undone = false;
        // Outside a unit there is no rollback that could call this, and the unit opened next must
        // not pick it up; "undone" is checked at the end.
        TransactionScope::onRollback([&undone] { undone = true; });
        {
            TransactionScope scope;
            QVERIFY(scope.commit());
            // Work added once the unit is committed runs at once; undo is no longer possible.
            ran = false;
            TransactionScope::afterCommit([&ran] { ran = true; });
            QVERIFY(ran);
        }
        QVERIFY(!undone);
    }

    void failedCommitRollsBack()
    {
        // The count covers the whole table, rows that tagNames() skips included, so it is compared
        // with a starting value and not with zero.
        const int before = rowCount(QStringLiteral("tags"));
        bool afterRan = false;
        bool undone = false;
        {
            TransactionScope scope;
            QVERIFY(addRow(QStringLiteral("doomed")));
            // Arranged after the insert, which has to succeed: the failure must strike the commit
            // itself.
            QVERIFY(failNextCommit());
            TransactionScope::afterCommit([&afterRan] { afterRan = true; });
            TransactionScope::onRollback([&undone] { undone = true; });
            // commit() reports the failure by returning false, and the undo work runs in place of
            // the work meant for after the commit.
            QVERIFY(!scope.commit());
        }
        QVERIFY(!afterRan);
        QVERIFY(undone);
        QCOMPARE(rowCount(QStringLiteral("tags")), before);
        // The connection is usable again.
        TransactionScope next;
        QVERIFY(addRow(QStringLiteral("next")));
        QVERIFY(next.commit());
        // Exactly one more than before: "next" is in, and "doomed" did not slip in with the
        // following commit.
        QCOMPARE(rowCount(QStringLiteral("tags")), before + 1);
    }
};

OVT_TEST_MAIN(TestTransactionScope)
#include "tst_transactionscope.moc"
