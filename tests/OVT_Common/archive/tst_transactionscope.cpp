#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"

using storage::TransactionScope;
using namespace ovt::test;

namespace {

bool addRow(const QString& name)
{
    return execSql(QStringLiteral("INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                                  "('X%1', '%1', '2024-01-01', '2024-01-01')")
                       .arg(name));
}

} // namespace

class TestTransactionScope : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(openFreshArchive()); }

    void cleanupTestCase() { closeArchive(); }

    void init() { QVERIFY(execSql(QStringLiteral("DELETE FROM tags WHERE id > 0"))); }

    void innerScopesJoinTheOuterUnit_data()
    {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("both commit") << true << true << 2 << QStringList{"after outer", "after inner"};
        QTest::newRow("inner fails") << false << true << 0 << QStringList{"undo inner", "undo outer"};
        QTest::newRow("outer rolls back") << true << false << 0 << QStringList{"undo inner", "undo outer"};
    }

    void innerScopesJoinTheOuterUnit()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(int, rows);
        QFETCH(QStringList, ran);
        const int before = rowCount(QStringLiteral("tags"));
        QStringList steps;
        bool outerResult = false;
        {
            TransactionScope outer;
            QVERIFY(outer.isOpen());
            QVERIFY(TransactionScope::active());
            QVERIFY(addRow(QStringLiteral("outer")));
            TransactionScope::afterCommit([&steps] { steps << QStringLiteral("after outer"); });
            TransactionScope::onRollback([&steps] { steps << QStringLiteral("undo outer"); });
            {
                TransactionScope inner;
                QVERIFY(addRow(QStringLiteral("inner")));
                TransactionScope::afterCommit([&steps] { steps << QStringLiteral("after inner"); });
                TransactionScope::onRollback([&steps] { steps << QStringLiteral("undo inner"); });
                if (innerCommits)
                    QVERIFY(inner.commit());
            }
            // Nothing runs before the outermost scope decides.
            QVERIFY(steps.isEmpty());
            if (outerCommits)
                outerResult = outer.commit();
        }
        QVERIFY(!TransactionScope::active());
        QCOMPARE(outerResult, innerCommits && outerCommits);
        QCOMPARE(rowCount(QStringLiteral("tags")) - before, rows);
        QCOMPARE(steps, ran);
    }

    void afterCommitOutsideAUnitRunsAtOnce()
    {
        bool ran = false;
        TransactionScope::afterCommit([&ran] { ran = true; });
        QVERIFY(ran);
        bool undone = false;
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
        const int before = rowCount(QStringLiteral("tags"));
        bool afterRan = false;
        bool undone = false;
        {
            TransactionScope scope;
            QVERIFY(addRow(QStringLiteral("doomed")));
            QVERIFY(failNextCommit());
            TransactionScope::afterCommit([&afterRan] { afterRan = true; });
            TransactionScope::onRollback([&undone] { undone = true; });
            QVERIFY(!scope.commit());
        }
        QVERIFY(!afterRan);
        QVERIFY(undone);
        QCOMPARE(rowCount(QStringLiteral("tags")), before);
        // The connection is usable again.
        TransactionScope next;
        QVERIFY(addRow(QStringLiteral("next")));
        QVERIFY(next.commit());
        QCOMPARE(rowCount(QStringLiteral("tags")), before + 1);
    }
};

OVT_TEST_MAIN(TestTransactionScope)
#include "tst_transactionscope.moc"
