/*
 * Checks RowSet, a set of 64-bit row ids, against plain sorted lists: inserting, removing,
 * counting and the round trip through bytes. Damaged bytes must be refused when read back. The
 * last test needs an archive, as it runs the two SQL functions on its connection: one collects ids
 * into a set, the other tests ids against a bound set.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/rowset.h"

#include <QSqlQuery>

using namespace ovt::test;

namespace {

// 4194304, an edge the cases below probe from both sides.
constexpr qint64 dense = qint64(1) << 22;

// Gives the ids as a set should list them: ascending and without repeats. std::unique only drops
// equal neighbours, so the sort has to come first.
QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The functions must be known to the connection before the statement is run, hence prepare()
// first. A failed statement, a missing row and bytes that are no set all give nullopt.
std::optional<RowSet> setOf(const QString& sql)
{
    QSqlQuery query(*storage::db());
    if (!RowSet::prepare(*storage::db()) || !query.exec(sql) || !query.next())
        return std::nullopt;
    return RowSet::fromBytes(query.value(0).toByteArray());
}

} // namespace

// The sets of row ids the lists keep: every id once, wherever it lies, the same after its bytes are
// read back, and collected by the SQL function from the rows of a statement.
class TestRowSet : public QObject
{
    Q_OBJECT

private slots:
    // Runs once after all tests, as only the last one opens an archive.
    void cleanupTestCase() { closeArchive(); }

    void holdsEveryIdOnce_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("removed");
        // Some of the ids to remove were never inserted, like 3 here and 5 below: removing them
        // must change nothing.
        QTest::newRow("none") << QList<qint64>{} << QList<qint64>{3};
        // 63 and 64 lie on either side of a 64-bit word border, as do 127 and 128; the second 64
        // must not be counted again.
        QTest::newRow("word edges") << QList<qint64>{0, 63, 64, 127, 128, 64} << QList<qint64>{63, 5};
        QTest::newRow("dense edge") << QList<qint64>{dense - 1, dense, dense + 1, 1} << QList<qint64>{dense};
        QTest::newRow("negative and far") << QList<qint64>{-1, -6, 1LL << 40, -6, 7} << QList<qint64>{-1, 1LL << 40};
        QTest::newRow("a run of rows") << [] {
            QList<qint64> ids;
            // Gives 1667 ids, of which 5998 is the last, so both ends of the run are removed.
            for (qint64 id = 1000; id < 6000; id += 3)
                ids.append(id);
            return ids;
        }() << QList<qint64>{1000, 1003, 5998};
    }
    void holdsEveryIdOnce()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, removed);
        RowSet set;
        for (const qint64 id : ids)
            set.insert(id);
        QList<qint64> expected = sorted(ids);
        QCOMPARE(set.count(), expected.size());
        QCOMPARE(set.ids(), expected);
        for (const qint64 id : removed) {
            set.remove(id);
            expected.removeAll(id);
        }
        QCOMPARE(set.count(), expected.size());
        QCOMPARE(set.ids(), expected);
        for (const qint64 id : removed)
            QVERIFY(!set.contains(id));
        for (const qint64 id : expected)
            QVERIFY(set.contains(id));

        // The round trip is made after the removals, so the bytes must show the set as it is now.
        const std::optional<RowSet> read = RowSet::fromBytes(set.toBytes());
        QVERIFY(read);
        QCOMPARE(read->count(), set.count());
        QCOMPARE(read->ids(), set.ids());
    }

    void bytesOfNoSetAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        RowSet one;
        one.insert(5);
        one.insert(-2);
        const QByteArray good = one.toBytes();
        QTest::newRow("cut short") << good.left(good.size() - 1);
        // Eight bytes are one cell, so the length still fits whole cells and only the content
        // shows the loss.
        QTest::newRow("one cell missing") << good.left(good.size() - 8);
        QTest::newRow("a cell too many") << good + QByteArray(8, '\0');
        QByteArray inDenseRange = good;
        const qint64 five = 5;
        // The last cell holds -2, the id kept apart from the bits. Writing 5 there would list an
        // id twice, as its bit is already set.
        std::memcpy(inDenseRange.data() + inDenseRange.size() - 8, &five, sizeof five);
        QTest::newRow("an other id that has its bit") << inDenseRange;
        QByteArray tooManyWords = good;
        const qint64 words = dense;
        // The first cell tells how many words follow; here it claims far more than there are.
        std::memcpy(tooManyWords.data(), &words, sizeof words);
        QTest::newRow("more words than cells") << tooManyWords;
    }
    void bytesOfNoSetAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!RowSet::fromBytes(bytes));
    }

    void functionCollectsTheIdsOfAStatement()
    {
        QVERIFY(openFreshArchive());
        const QString function = QLatin1String(RowSet::function);
        // Of the rows 4, NULL, 4, -9 and 70 the NULL is skipped and the second 4 adds nothing.
        std::optional<RowSet> set =
            setOf(QStringLiteral("SELECT %1(x) FROM (SELECT 4 AS x UNION ALL SELECT NULL UNION ALL SELECT 4 UNION "
                                 "ALL SELECT -9 UNION ALL SELECT 70)")
                      .arg(function));
        QVERIFY(set);
        QCOMPARE(set->ids(), (QList<qint64>{-9, 4, 70}));
        // A statement without rows must give an empty set, not a NULL that can't be read.
        set = setOf(QStringLiteral("SELECT %1(id) FROM documents").arg(function));
        QVERIFY(set);
        QCOMPARE(set->count(), 0);
        // Collects the even numbers from 2 to 200000, so 199999 must be missing.
        set = setOf(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                                   "SELECT %1(i * 2) FROM n")
                        .arg(function));
        QVERIFY(set);
        QCOMPARE(set->count(), 100000);
        QVERIFY(set->contains(200000));
        QVERIFY(!set->contains(199999));
        // The set tested row by row, read once from the value bound.
        RowSet chosen;
        for (const qint64 id : {2, 64, -3})
            chosen.insert(id);
        QSqlQuery contains(*storage::db());
        QVERIFY(contains.prepare(QStringLiteral("SELECT SUM(%1(x, :set)), COUNT(*) FROM (SELECT 2 AS x UNION ALL SELECT 3 "
                                                "UNION ALL SELECT 64 UNION ALL SELECT -3 UNION ALL SELECT NULL)")
                                     .arg(QLatin1String(RowSet::containsFunction))));
        contains.bindValue(QStringLiteral(":set"), chosen.toBytes());
        QVERIFY(contains.exec() && contains.next());
        // 2, 64 and -3 are in the set; 3 and NULL add nothing to the sum, though all five rows are
        // counted.
        QCOMPARE(contains.value(0).toInt(), 3);
        QCOMPARE(contains.value(1).toInt(), 5);
        contains.bindValue(QStringLiteral(":set"), QByteArray("no set"));
        // The error may show when the statement is executed or when its first row is fetched, so
        // either one counts.
        QVERIFY(!contains.exec() || !contains.next());
        // Made known once per connection: asking again changes nothing.
        QVERIFY(RowSet::prepare(*storage::db()));
        QVERIFY(setOf(QStringLiteral("SELECT %1(1)").arg(function)));
    }
};

OVT_TEST_MAIN(TestRowSet)
#include "tst_rowset.moc"
