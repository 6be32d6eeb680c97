/*
 * Runs a query-backed list model on a small archive of tags and checks its rows, signals, roles
 * and logged messages. Tests that need data call fillTags() first, so an unfiltered list has the
 * custom tags plus six system tags. setBaseQuery() reads the columns and gives the base rows. A
 * rebuild, started by refresh() or by a setter that changes something while the rebuild connection
 * stands, then sets count() and the last executed query. Spies and message catchers see nothing
 * from before they were made, so the place where a test creates them decides what its numbers
 * mean.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/ovtquerymodel.h"

#include <QSignalSpy>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

// Builds one condition for setConditions(), meaning "tags.id greater than id". System tags have
// the negative ids -6 to -1, so tagIdAbove(0) keeps just the custom tags.
QVariantMap tagIdAbove(int id)
{
    // The number travels as text, like the other entries of the map.
    return {{QStringLiteral("data_type"), QStringLiteral("single_value")},
            {QStringLiteral("table"), QStringLiteral("tags")},
            {QStringLiteral("table_column"), QStringLiteral("id")},
            {QStringLiteral("comparison_type"), QStringLiteral("greater")},
            {QStringLiteral("value"), QString::number(id)}};
}

// Archive with the six system tags and `custom` tags of ids 1..custom.
void fillTags(int custom)
{
    // QVERIFY returns from the function it stands in. A failure in this helper marks the test as
    // failed, but the calling test goes on with its next line.
    QVERIFY(openFreshArchive());
    // One transaction around the loop keeps the inserts fast, since SQLite would otherwise commit
    // after each row; pagedLoading() inserts 1994 of them.
    QVERIFY(storage::transaction());
    QSqlQuery q(*storage::db());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) "
                                     "VALUES (:id, :code, :name, '2024-01-01', '2024-01-01')")));
    for (int i = 1; i <= custom; ++i) {
        q.bindValue(QStringLiteral(":id"), i);
        q.bindValue(QStringLiteral(":code"), QStringLiteral("T%1").arg(i));
        // The number is padded to five digits, so text order is also number order: "tag 00002"
        // comes before "tag 00010", while "tag 2" would come after "tag 10".
        q.bindValue(QStringLiteral(":name"), QStringLiteral("tag %1").arg(i, 5, 10, QLatin1Char('0')));
        QVERIFY(q.exec());
    }
    QVERIFY(storage::commit());
}

// Listens to three signals of one model from construction on. Tests make it after their set-up, so
// signals sent during the set-up are not counted. The model must be declared first.
struct Spies
{
    explicit Spies(OVTQueryModel* model)
        : queryChanged(model, &OVTQueryModel::queryChanged), countChanged(model, &OVTQueryModel::countChanged),
          updated(model, &OVTQueryModel::updated)
    {
    }
    QSignalSpy queryChanged;
    QSignalSpy countChanged;
    QSignalSpy updated;
};

} // namespace

// Each test opens its own archive where it needs one and makes its own models, so the tests do not
// depend on their order.
class TestOVTQueryModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also after a failed one. Some
    // tests open no archive and modelOutlivesTheArchive() has closed its own, so closeArchive()
    // must accept a call with nothing open.
    void cleanup() { closeArchive(); }
    void newModelShowsBaseRows();
    void columnsAreReadWithoutRunningTheList();
    void failingBaseQuery();
    void rebuildWithoutBaseQuery();
    void pagedLoading();
    void pagesFollowTheOrderOfOneStatement_data();
    void pagesFollowTheOrderOfOneStatement();
    void emptyResultStillSignals();
    void equalWritesDoNotRebuild();
    void connectTwiceRebuildsTwice();
    void clearWithoutConditionsIsSilent();
    void clearRestoresPolicy();
    void rolesAndData();
    void getOfMissingRows();
    void failedRebuildKeepsRows();
    void sortColumnFromOutsideRefused();
    void innerClauseOnlyFromALiveList();
    void placeholderPrefixesDiffer();
    void modelOutlivesTheArchive();
};

void TestOVTQueryModel::newModelShowsBaseRows()
{
    fillTags(3);
    OVTQueryModel model;
    Spies spies(&model);
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT id, name FROM tags")));
    // count() belongs to a rebuild and none has run yet, while rowCount() already gives the 3 + 6
    // base rows.
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.rowCount(), 9);
    QCOMPARE(spies.updated.count(), 1);
    QCOMPARE(spies.queryChanged.count(), 0);
    QCOMPARE(model.getLastExecutedQuery(), QString());
}

// A list's rows are not read when it is made (the program makes its lists at start-up): a base query
// whose rows cannot be computed still gives its columns.
void TestOVTQueryModel::columnsAreReadWithoutRunningTheList()
{
    fillTags(3);
    OVTQueryModel model;
    // The inner sum is 0 - 9223372036854775807 - 1, the smallest 64-bit integer. It has no
    // positive counterpart, so SQLite's abs() stops with an overflow error as soon as a row is
    // computed, while preparing the statement still works.
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT id, abs(id - id - 9223372036854775807 - 1) AS overflow FROM tags")));
    QCOMPARE(model.roleNames().value(Qt::UserRole + 2), QByteArray("overflow"));
    QCOMPARE(model.columnCount(), 2);
    // Made after setBaseQuery(), so the message it catches comes from the first look at the rows.
    MessageCatcher catcher;
    QCOMPARE(model.rowCount(), 0); // first looked at now: the rows fail
    QVERIFY(catcher.contains(QStringLiteral("integer overflow")));
    // Failed rows must also end the paging, or a loop on canFetchMore() would never finish.
    QVERIFY(!model.canFetchMore());
}

void TestOVTQueryModel::failingBaseQuery()
{
    fillTags(0);
    OVTQueryModel model;
    MessageCatcher catcher;
    QVERIFY(!model.setBaseQuery(QStringLiteral("SELECT nothing FROM nowhere")));
    QVERIFY(catcher.contains(QStringLiteral("OVTQueryModel::setBaseQuery()")));
    // The refused statement was not kept as the base query, so a refresh reports that there is
    // none, and no executed query is recorded.
    model.refresh();
    QVERIFY(catcher.contains(QStringLiteral("No base query set!")));
    QCOMPARE(model.getLastExecutedQuery(), QString());
}

void TestOVTQueryModel::rebuildWithoutBaseQuery()
{
    OVTQueryModel model;
    Spies spies(&model);
    MessageCatcher catcher;
    // The setter starts a rebuild by itself, because a new model already has its rebuild
    // connection. Without a base query that rebuild logs a message and sends no queryChanged. No
    // archive is open in this test.
    model.setSortColumn(QStringLiteral("name"));
    QVERIFY(catcher.contains(QStringLiteral("No base query set!")));
    QCOMPARE(spies.queryChanged.count(), 0);
}

void TestOVTQueryModel::pagedLoading()
{
    // 1994 custom and 6 system tags make 2000 rows, enough for several pages.
    fillTags(1994);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    Spies spies(&model);
    model.refresh();
    // The total is known right after the rebuild, although only a part of the rows is loaded at
    // that point.
    QCOMPARE(model.count(), 2000);
    QCOMPARE(spies.countChanged.count(), 1);
    QCOMPARE(spies.queryChanged.count(), 1);
    // The bounds leave the page size open: the first load must bring at least 512 rows but not the
    // whole result.
    QVERIFY2(model.rowCount() >= 512 && model.rowCount() < 2000, qPrintable(QString::number(model.rowCount())));
    QVERIFY(model.canFetchMore());
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), 2000);

    // A rebuild with the same result still announces its count.
    model.refresh();
    // One signal from each of the two refreshes, although the total stayed at 2000. Listeners may
    // rely on countChanged as a sign that a rebuild is done.
    QCOMPARE(spies.countChanged.count(), 2);
}

void TestOVTQueryModel::pagesFollowTheOrderOfOneStatement_data()
{
    QTest::addColumn<QString>("sortColumn");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<bool>("caseSensitive");
    // The ORDER BY terms of the reference statement that the loaded pages are compared with.
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("nullEvery"); // every n-th description NULL; negative: all but every n-th
    QTest::newRow("unsorted") << "" << true << true << "tags.id" << 7;
    QTest::newRow("ties and NULLs") << "description" << true << true << "description ASC, tags.id ASC" << 7;
    QTest::newRow("ties and NULLs, descending")
        << "description" << false << true << "description DESC, tags.id DESC" << 7;
    // With -3 the descriptions of 1000 of the 1500 custom tags are NULL. That run is longer than
    // the 512 rows pagedLoading() expects at least, so a page can end inside it, where the key
    // alone cannot tell the next page where to start.
    QTest::newRow("NULLs over a page") << "description" << true << true << "description ASC, tags.id ASC" << -3;
    QTest::newRow("NULLs over a page, descending")
        << "description" << false << true << "description DESC, tags.id DESC" << -3;
    // Without regard to case, "group 2" and "GROUP 2" are the same key, so ties are twice as long
    // as in the case-sensitive rows and the id alone decides inside them.
    QTest::newRow("any case") << "description" << true << false << "description COLLATE NOCASE ASC, tags.id ASC" << 7;
    QTest::newRow("any case, descending")
        << "description" << false << false << "description COLLATE NOCASE DESC, tags.id DESC" << 7;
    QTest::newRow("table column")
        << "tags.creation_date" << false << true << "tags.creation_date DESC, tags.id DESC" << 7;
    QTest::newRow("unique names") << "name" << false << true << "name DESC, tags.id DESC" << 7;
}

// Pages follow each other after the last row's key and id: together they are the rows of the list's
// one statement in its order, ties broken by id, NULL keys first ascending and last descending.
void TestOVTQueryModel::pagesFollowTheOrderOfOneStatement()
{
    QFETCH(QString, sortColumn);
    QFETCH(bool, ascending);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, order);
    QFETCH(int, nullEvery);
    fillTags(1500);
    // Descriptions with ties across pages, in both cases, and NULLs among them.
    const QString isNull = nullEvery > 0 ? QStringLiteral("id % %1 = 0").arg(nullEvery)
                                         : QStringLiteral("id % %1 <> 0").arg(-nullEvery);
    // With nullEvery 7, id 7 gets NULL, id 12 "group 2" and id 17 "GROUP 2". The call to arg()
    // fills the lowest marker, %1. QString would read the "%02" of the printf format as marker 2,
    // so a second arg() on this text would destroy the format.
    QVERIFY(execSql(QStringLiteral("UPDATE tags SET description = CASE WHEN %1 THEN NULL "
                                   "WHEN id % 2 = 0 THEN 'group ' || (id % 5) ELSE 'GROUP ' || (id % 5) END, "
                                   "creation_date = '2024-01-' || printf('%02d', 1 + id % 3)")
                        .arg(isNull)));
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    // Without the connection the three setters below only store their values, and refresh() builds
    // the list once with all of them in place.
    model.disconnectRebuildQuery();
    model.setSortColumn(sortColumn);
    model.setSortOrder(ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    model.setSortCaseSensitive(caseSensitive);
    model.refresh();
    QCOMPARE(model.count(), 1506);
    // Loads page after page to the end; a row skipped or repeated at a page border shows up in the
    // row count or in the comparison below.
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), 1506);

    QSqlQuery q(*storage::db());
    QVERIFY(q.exec(QStringLiteral("SELECT id FROM tags ORDER BY ") + order));
    for (int row = 0; row < 1506; ++row) {
        QVERIFY(q.next());
        // Comparing ids is enough to prove the order, as an id names exactly one tag. Column 0 of
        // the list has to be the id for this.
        QCOMPARE(model.data(model.index(row, 0)).toInt(), q.value(0).toInt());
    }
}

void TestOVTQueryModel::emptyResultStillSignals()
{
    fillTags(2);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    model.refresh();
    Spies spies(&model);
    // The ids run from -6 to 2, so nothing is above 100. An empty result is still a successful
    // rebuild and is announced once by each signal.
    model.setConditions({tagIdAbove(100)});
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(spies.countChanged.count(), 1);
    QCOMPARE(spies.queryChanged.count(), 1);
}

void TestOVTQueryModel::equalWritesDoNotRebuild()
{
    fillTags(2);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    model.setSortColumn(QStringLiteral("name"));
    model.setSortOrder(Qt::DescendingOrder);
    model.setConditions({tagIdAbove(0)});
    QCOMPARE(model.count(), 2);
    Spies spies(&model);
    QSignalSpy conditions(&model, &OVTQueryModel::conditionsChanged);
    model.setSortColumn(QStringLiteral("name"));
    model.setSortOrder(Qt::DescendingOrder);
    // Case sensitivity and the AND policy were not set before in this test: writing true changes
    // nothing because true is the default of both.
    model.setSortCaseSensitive(true);
    model.setAndPolicy(true);
    model.setConditions({tagIdAbove(0)}); // a new list, equal element by element
    QCOMPARE(spies.queryChanged.count(), 0);
    QCOMPARE(conditions.count(), 0);

    // A condition that really differs rebuilds once and leaves id 2 alone.
    model.setConditions({tagIdAbove(1)});
    QCOMPARE(spies.queryChanged.count(), 1);
    QCOMPARE(model.count(), 1);
}

void TestOVTQueryModel::connectTwiceRebuildsTwice()
{
    fillTags(1);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    Spies spies(&model);
    // The model is connected from its construction. This call adds a second connection instead of
    // replacing the first, so one change of the sort order runs two rebuilds.
    model.connectRebuildQuery();
    model.setSortOrder(Qt::DescendingOrder);
    QCOMPARE(spies.queryChanged.count(), 2);

    // One call removes both connections, so the setters below leave the signal count at 2.
    model.disconnectRebuildQuery();
    model.setSortOrder(Qt::AscendingOrder);
    model.setSortColumn(QStringLiteral("name"));
    model.setConditions({tagIdAbove(0)});
    model.setSortCaseSensitive(false);
    model.setInnerClause(QString());
    QCOMPARE(spies.queryChanged.count(), 2);
    // An explicit refresh works without the connection and uses the values stored meanwhile: the
    // condition id > 0 leaves the single custom tag.
    model.refresh();
    QCOMPARE(spies.queryChanged.count(), 3);
    QCOMPARE(model.count(), 1);
}

void TestOVTQueryModel::clearWithoutConditionsIsSilent()
{
    fillTags(1);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    Spies spies(&model);
    QSignalSpy conditions(&model, &OVTQueryModel::conditionsChanged);
    QSignalSpy policy(&model, &OVTQueryModel::andPolicyChanged);
    // With no conditions and the default policy there is nothing to reset, so clear() neither
    // signals nor rebuilds, and the 1 + 6 base rows stay.
    model.clear();
    QCOMPARE(conditions.count(), 0);
    QCOMPARE(policy.count(), 0);
    QCOMPARE(spies.queryChanged.count(), 0);
    QCOMPARE(model.rowCount(), 7);
}

void TestOVTQueryModel::clearRestoresPolicy()
{
    fillTags(3);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    model.setConditions({tagIdAbove(1)});
    // Both values now differ from their defaults, so clear() has two changes to make.
    model.setAndPolicy(false);
    Spies spies(&model);
    model.clear();
    QVERIFY(model.conditions().isEmpty());
    QVERIFY(model.andPolicy());
    QCOMPARE(spies.queryChanged.count(), 2); // one rebuild per change
    QCOMPARE(model.count(), 9);
}

void TestOVTQueryModel::rolesAndData()
{
    fillTags(0);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT tags.id, tags.name AS label FROM tags")));
    // Roles are numbered from Qt::UserRole + 1 in column order. A name is the column's alias or
    // its bare name, so "tags.id" becomes "id".
    const QHash<int, QByteArray> roles = model.roleNames();
    QCOMPARE(roles.size(), 2);
    QCOMPARE(roles.value(Qt::UserRole + 1), QByteArray("id"));
    QCOMPARE(roles.value(Qt::UserRole + 2), QByteArray("label"));
    // Fixes the row order for the checks below: ids ascending from -6, which puts -1 in row 5.
    model.setSortColumn(QStringLiteral("tags.id"));
    const QModelIndex first = model.index(0, 1);
    // Qt::UserRole itself belongs to no column, so it gives an invalid value.
    QVERIFY(!model.data(first, Qt::UserRole).isValid());
    QCOMPARE(model.data(first, Qt::UserRole + 1).toInt(), -6); // column 0 of the row, whatever the column
    QCOMPARE(model.data(first, Qt::UserRole + 2).toString(), QStringLiteral("Lateral Right"));
    // The display role, unlike the column roles, follows the column of the index, here column 1.
    QCOMPARE(model.data(first, Qt::DisplayRole).toString(), QStringLiteral("Lateral Right"));
    const QVariantMap row = model.get(5);
    QCOMPARE(row.value("id").toInt(), -1);
    QCOMPARE(row.value("label").toString(), QStringLiteral("Anterior Left"));
}

void TestOVTQueryModel::getOfMissingRows()
{
    fillTags(0);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT id, name FROM tags")));
    // The six rows are 0 to 5, so these are the row before the first, the one just past the last
    // and one far outside. The result still has a key per column, with invalid values, so a caller
    // can read the names without testing the row first.
    for (int idx : {-1, 6, 1000}) {
        const QVariantMap row = model.get(idx);
        QCOMPARE(row.keys(), (QStringList{"id", "name"}));
        QVERIFY(!row.value("id").isValid());
        QVERIFY(!row.value("name").isValid());
    }
}

void TestOVTQueryModel::failedRebuildKeepsRows()
{
    fillTags(2);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    // Needed so that count() is 8 before the failure; straight after setBaseQuery() it would be 0.
    model.refresh();
    QCOMPARE(model.count(), 8);
    Spies spies(&model);
    MessageCatcher catcher;
    // A plain list has no search columns: the free-text group is empty and the statement fails.
    model.setConditions({QVariantMap{{"data_type", "custom"}, {"pattern", "x"}}});
    QVERIFY(catcher.contains(QStringLiteral("OVTQueryModel::rebuildQuery()")));
    // The failed statement is recorded as the last one, although the rows still come from the one
    // before it.
    QVERIFY(model.getLastExecutedQuery().contains(QStringLiteral(" AND ()")));
    QCOMPARE(model.count(), 8);
    QCOMPARE(model.rowCount(), 8);
    QCOMPARE(spies.queryChanged.count(), 0);
    QCOMPARE(spies.countChanged.count(), 0);
}

void TestOVTQueryModel::sortColumnFromOutsideRefused()
{
    fillTags(2);
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    MessageCatcher catcher;
    model.setSortColumn(QStringLiteral("(SELECT password FROM operators)"));
    QVERIFY(catcher.contains(QStringLiteral("Column name refused")));
    // The refused column does not stop the rebuild. The list is built unsorted, and the count of 8
    // proves that it ran.
    QVERIFY(!model.getLastExecutedQuery().contains(QStringLiteral("ORDER BY")));
    QCOMPARE(model.count(), 8);
    model.setSortColumn(QStringLiteral("name"));
    // The recorded statement ends with the sort term. It shows neither the limits of a page nor
    // the tie-break by id that paging uses.
    QVERIFY(model.getLastExecutedQuery().endsWith(QStringLiteral(" ORDER BY name ASC")));
    model.setSortColumn(QStringLiteral("tags.creation_date"));
    QVERIFY(model.getLastExecutedQuery().endsWith(QStringLiteral(" ORDER BY tags.creation_date ASC")));
}

void TestOVTQueryModel::innerClauseOnlyFromALiveList()
{
    fillTags(3);
    MessageCatcher catcher;
    // Declared outside the block so that the text outlives the list it came from.
    QString handedOver;
    {
        OVTQueryModel other;
        QVERIFY(other.setBaseQuery(QStringLiteral("SELECT id FROM tags")));
        other.setConditions({tagIdAbove(1)});
        handedOver = other.getLastExecutedQuery();

        OVTQueryModel model;
        QSignalSpy changed(&model, &OVTQueryModel::innerClauseChanged);
        // No living list has executed this text, so it is refused: a message is logged,
        // innerClause() stays empty and innerClauseChanged is not sent.
        model.setInnerClause(QStringLiteral("SELECT id FROM tags WHERE 1 OR 1"));
        QVERIFY(catcher.contains(QStringLiteral("Inner clause refused")));
        QVERIFY(model.innerClause().isEmpty());
        model.setInnerClause(handedOver);
        QCOMPARE(model.innerClause(), handedOver);
        QCOMPARE(changed.count(), 1);
        // The statement is complete text, with no arg() marker left to fill, so another list can
        // embed it.
        QVERIFY(!handedOver.contains(QStringLiteral("%1")));
        // An empty clause needs no list behind it. It removes the current clause and counts as a
        // change.
        model.setInnerClause(QString());
        QCOMPARE(changed.count(), 2);
    }
    // Once its list is gone, the statement is just text.
    OVTQueryModel late;
    late.setInnerClause(handedOver);
    QVERIFY(late.innerClause().isEmpty());
}

void TestOVTQueryModel::placeholderPrefixesDiffer()
{
    OVTQueryModel a;
    OVTQueryModel b;
    QVERIFY(a.placeholderPrefix() != b.placeholderPrefix());
    // Differing is not enough: one prefix must not be the start of another, or names of two lists
    // could be confused in one statement. The closing underscore ensures it, as "1_" does not
    // begin "12_" while "1" begins "12".
    QVERIFY(!b.placeholderPrefix().startsWith(a.placeholderPrefix()));
    QVERIFY(a.placeholderPrefix().endsWith(u'_'));
}

// The rows stay readable, and the model goes without touching the closed connection.
void TestOVTQueryModel::modelOutlivesTheArchive()
{
    fillTags(1);
    // Made on the heap so that it can be deleted at a chosen moment, after the archive has been
    // closed.
    auto* model = new OVTQueryModel;
    QVERIFY(model->setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    model->refresh();
    closeArchive();
    QCOMPARE(model->rowCount(), 7);
    delete model;
}

// The class uses Q_OBJECT in a .cpp file, so its generated .moc has to be included here, after the
// class.
OVT_TEST_MAIN(TestOVTQueryModel)
#include "tst_ovtquerymodel.moc"
