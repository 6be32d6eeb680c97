#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/listrowsearch.h"
#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"

#include <QSqlQuery>

using namespace ovt::test;

namespace {

// `studies` studies of one plug-in, study k created on day k (2020 on), so that the list sorted by
// creation date, newest first, holds study k at row studies - k.
void fillStudies(int studies)
{
    QVERIFY(openFreshArchive());
    QVERIFY(execSql(QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')")));
    QVERIFY(storage::transaction());
    QSqlQuery q(*storage::db());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, creation_date, "
                                     "modification_date) VALUES (:id, :code, 'car', 'Carotid', :date, :date)")));
    const QDateTime first(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    for (int k = 1; k <= studies; ++k) {
        q.bindValue(QStringLiteral(":id"), k);
        q.bindValue(QStringLiteral(":code"), QStringLiteral("S%1").arg(k));
        q.bindValue(QStringLiteral(":date"), first.addDays(k));
        QVERIFY(q.exec());
    }
    QVERIFY(storage::commit());
}

} // namespace

// A record's row in an archive list that holds only the pages fetched so far: the search fetches
// the further pages until it finds the row, and ends at the list's end.
class TestListRowSearch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { closeArchive(); }

    void findsARowOnAnyPage_data()
    {
        QTest::addColumn<QVariant>("studyId");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("loadedAtLeast");
        // Page one holds 512 rows; studies 1300 down to 789.
        QTest::newRow("first row") << QVariant(1300) << 0 << 512;
        QTest::newRow("last row of page one") << QVariant(789) << 511 << 512;
        QTest::newRow("first row of page two") << QVariant(788) << 512 << 1024;
        QTest::newRow("oldest study, on the last page") << QVariant(1) << 1299 << 1300;
        QTest::newRow("id as a long long") << QVariant(qlonglong(700)) << 600 << 1024;
        QTest::newRow("id as a number from QML") << QVariant(650.0) << 650 << 1024;
        QTest::newRow("id as text") << QVariant(QStringLiteral("20")) << 1280 << 1300;
    }

    void findsARowOnAnyPage()
    {
        QFETCH(QVariant, studyId);
        QFETCH(int, row);
        QFETCH(int, loadedAtLeast);
        fillStudies(1300);
        StudyQueryFilter list;
        list.setSortColumn(QStringLiteral("study_creation_date"));
        list.setSortOrder(Qt::DescendingOrder);
        QCOMPARE(list.rowCount(), 512);
        ListRowSearch search;
        QCOMPARE(search.rowOf(&list, QStringLiteral("study_id"), studyId), row);
        QVERIFY(list.rowCount() >= loadedAtLeast);
        QCOMPARE(list.get(row).value(QStringLiteral("study_id")).toLongLong(), qlonglong(1300 - row));
    }

    // A study the list does not hold (another list's condition leaves it out, or it is gone): every
    // page is read once and the search ends.
    void endsAtTheListsEnd()
    {
        fillStudies(1100);
        StudyQueryFilter list;
        list.setSortColumn(QStringLiteral("study_creation_date"));
        ListRowSearch search;
        QCOMPARE(search.rowOf(&list, QStringLiteral("study_id"), 5000), -1);
        QCOMPARE(list.rowCount(), 1100);
        QVERIFY(!list.canFetchMore());
        QCOMPARE(search.rowOf(&list, QStringLiteral("study_id"), 5000), -1);
    }

    // A row by its place, as a walk through the list steps on: the pages up to it are fetched.
    void fetchesTheRowOfAPlace_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("loaded");
        QTest::newRow("on page one") << 10 << true << 512;
        QTest::newRow("first row of page two") << 512 << true << 1024;
        QTest::newRow("first row of page three") << 1024 << true << 1300;
        QTest::newRow("last row") << 1299 << true << 1300;
        QTest::newRow("past the last row") << 1300 << false << 1300;
        QTest::newRow("before the first row") << -1 << false << 512;
    }

    void fetchesTheRowOfAPlace()
    {
        QFETCH(int, row);
        QFETCH(bool, held);
        QFETCH(int, loaded);
        fillStudies(1300);
        StudyQueryFilter list;
        list.setSortColumn(QStringLiteral("study_creation_date"));
        list.setSortOrder(Qt::DescendingOrder);
        ListRowSearch search;
        QCOMPARE(search.fetchRow(&list, row), held);
        QCOMPARE(list.rowCount(), loaded);
        if (held)
            QCOMPARE(list.get(row).value(QStringLiteral("study_id")).toLongLong(), qlonglong(1300 - row));
        QVERIFY(!search.fetchRow(nullptr, 0));
    }

    void emptyListAndUnknownRole()
    {
        fillStudies(3);
        StudyQueryFilter list;
        list.setSortColumn(QStringLiteral("study_creation_date"));
        ListRowSearch search;
        MessageCatcher log;
        QCOMPARE(search.rowOf(&list, QStringLiteral("no_such_role"), 1), -1);
        QVERIFY(log.contains(QStringLiteral("ListRowSearch: the list has no role \"no_such_role\"")));
        QCOMPARE(search.rowOf(nullptr, QStringLiteral("study_id"), 1), -1);
        QVERIFY(execSql(QStringLiteral("DELETE FROM studies")));
        list.refresh();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(search.rowOf(&list, QStringLiteral("study_id"), 1), -1);
    }
};

OVT_TEST_MAIN(TestListRowSearch)
#include "tst_listrowsearch.moc"
