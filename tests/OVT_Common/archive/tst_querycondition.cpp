/*
 * Checks how a list of condition maps, a sort column and a base query become one SQL statement
 * with bound values. The helpers build the condition maps; statementText() runs them through
 * buildQueryText() and compares text, values and logged messages without a database. The later
 * tests hand the same maps to an OVTQueryModel on a freshly opened archive and count the rows it
 * finds. Values may reach the statement only through placeholders, and column names only after a
 * check against the known ones.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/ovtquerymodel.h"
#include "archive/querycondition.h"

#include <QDate>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

using Bound = QMap<QString, QString>;

// The column is given without its table: both are joined with a dot, as in tags.id, in the
// statement and in the check for known columns.
QVariantMap single(const QString& table, const QString& column, const QString& comparison, const QString& value)
{
    return {{QStringLiteral("data_type"), QStringLiteral("single_value")},
            {QStringLiteral("table"), table},
            {QStringLiteral("table_column"), column},
            {QStringLiteral("comparison_type"), comparison},
            {QStringLiteral("value"), value}};
}

// The pattern is given bare; the percent signs around it are added while the statement is built,
// so "an" is bound as "%an%".
QVariantMap custom(const QString& pattern)
{
    return {{QStringLiteral("data_type"), QStringLiteral("custom")}, {QStringLiteral("pattern"), pattern}};
}

// One id is looked for in both creators.id and modifiers.id. Both comparisons share one
// placeholder, so only one value is bound.
QVariantMap operatorIs(const QString& id)
{
    return {{QStringLiteral("data_type"), QStringLiteral("operators")},
            {QStringLiteral("table_column"), QStringLiteral("id")},
            {QStringLiteral("value"), id}};
}

// Two different marks for an open end: -2 leaves the key out of the map, while -1 is stored as a
// value. ageRange(18, -2) thus has no "max" at all, and ageRange(-1, 40) carries a "min" of -1;
// the builder has to take both as open.
QVariantMap ageRange(int min, int max, const QString& role = QStringLiteral("patients.birthdate"))
{
    QVariantMap m{{QStringLiteral("data_type"), QStringLiteral("date_range_relative")},
                  {QStringLiteral("table_role"), role}};
    if (min != -2)
        m.insert(QStringLiteral("min"), min);
    if (max != -2)
        m.insert(QStringLiteral("max"), max);
    return m;
}

// The role is a whole column name and must pass the check for known columns. The two dates are
// bound as they come, without a check of their form, which is why "a" and "b" serve as dates
// further down.
QVariantMap dateRange(const QString& role, const QString& from, const QString& to)
{
    return {{QStringLiteral("data_type"), QStringLiteral("date_range_absolute")},
            {QStringLiteral("table_role"), role},
            {QStringLiteral("dateFrom"), from},
            {QStringLiteral("dateTo"), to}};
}

// The ids come as one text separated by commas, and each one that is a number gets a placeholder
// of its own.
QVariantMap lastImport(const QString& ids)
{
    return {{QStringLiteral("data_type"), QStringLiteral("last_import")}, {QStringLiteral("value"), ids}};
}

// Numbers are given in the order of the conditions, not in the order in which the fragments stand
// in the text. The q7_ part must match the placeholderPrefix the tests set.
QString p(int n)
{
    return QStringLiteral(":q7_pattern%1").arg(n);
}

// A list that searches the tags' names.
class SearchModel : public OVTQueryModel
{
public:
    using OVTQueryModel::OVTQueryModel;

protected:
    // Receives the name of the placeholder, not the text searched for, so the fragment is the same
    // for any search text.
    QString getCustomCondition(const QString& placeholder) const override
    {
        return QStringLiteral("(name LIKE %1)").arg(placeholder);
    }
};

// QVERIFY2 returns from this function only: after a failed statement the test is marked as failed,
// but the calling test goes on.
void exec(const QString& sql)
{
    QSqlQuery q(*storage::db());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

} // namespace

class TestQueryCondition : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, so every database test starts
    // by opening an archive of its own.
    void cleanup() { closeArchive(); }
    void statementText_data();
    void statementText();
    void twoAgeRangesHaveOwnPlaceholders();
    void linkedTablesApart();
    void searchTextNeverChangesTheStatement_data();
    void searchTextNeverChangesTheStatement();
    void ageRangeSelectsWholeYears();
    void lastImportRestrictsStudies();
};

void TestQueryCondition::statementText_data()
{
    QTest::addColumn<QVariantList>("conditions");
    QTest::addColumn<bool>("andPolicy");
    QTest::addColumn<QString>("sortColumn");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Bound>("bound");
    QTest::addColumn<QString>("logged");

    // WHERE 1 is neutral for the AND fragments that follow, so the first one needs no special
    // case.
    const QString b = QStringLiteral("SELECT x FROM t WHERE 1");
    const QString sortDesc = QStringLiteral(" GROUP BY t.id ORDER BY name DESC");
    // The %1 is no argument of this test: nothing is filled in here, and the marker is expected to
    // stand in the finished text, before the grouping.
    const QString none = QStringLiteral("%1 GROUP BY t.id");

    QTest::newRow("no conditions, sorted") << QVariantList{} << true << "name" << true << b + "%1" + sortDesc
                                           << Bound{} << QString();
    QTest::newRow("case-insensitive ascending")
        << QVariantList{} << true << "name" << false << b + "%1 GROUP BY t.id ORDER BY name COLLATE NOCASE ASC"
        << Bound{} << QString();
    // A column name can't be bound like a value, so an unknown one is dropped with its whole ORDER
    // BY. The grouping stays and the refusal is logged.
    QTest::newRow("unknown sort column refused")
        << QVariantList{} << true << "name; DROP TABLE tags" << true << b + none << Bound{}
        << "Column name refused, not a column of this list: name; DROP TABLE tags";
    // Conditions on one column widen the choice: an id can't be -1 and 7 at once, so joining them
    // with AND would find nothing.
    QTest::newRow("two equal on one column are ORed")
        << QVariantList{single("tags", "id", "equal", "-1"), single("tags", "id", "equal", "7")} << true << ""
        << true << b + " AND (tags.id = " + p(0) + " OR tags.id = " + p(1) + ")" + none
        << Bound{{p(0), "-1"}, {p(1), "7"}} << QString();
    // Groups are sorted by column, so institutes.id comes before patients.sex although it was
    // given second. That is why :q7_pattern1 stands before :q7_pattern0 here.
    QTest::newRow("two columns are ANDed in key order")
        << QVariantList{single("patients", "sex", "equal", "F"), single("institutes", "id", "equal", "3")} << true
        << "" << true << b + " AND (institutes.id = " + p(1) + ") AND (patients.sex = " + p(0) + ")" + none
        << Bound{{p(0), "F"}, {p(1), "3"}} << QString();
    QTest::newRow("greater and smaller")
        << QVariantList{single("tags", "id", "greater", "-1"), single("tags", "id", "smaller", "0")} << true << ""
        << true << b + " AND (tags.id > " + p(0) + " OR tags.id < " + p(1) + ")" + none
        << Bound{{p(0), "-1"}, {p(1), "0"}} << QString();
    // A "like" joins the statement on its own, without the parentheses of an OR group.
    QTest::newRow("like is a direct fragment")
        << QVariantList{single("tags", "name", "like", "ab")} << true << "" << true
        << b + " AND tags.name LIKE " + p(0) + none << Bound{{p(0), "%ab%"}} << QString();
    QTest::newRow("operators")
        << QVariantList{operatorIs("4")} << true << "" << true
        << b + " AND (creators.id = " + p(0) + " OR modifiers.id = " + p(0) + ")" + none << Bound{{p(0), "4"}}
        << QString();
    // The numbers follow the input (column 0, operators 1, custom 2) while the text starts with
    // the custom group. The doubled parentheses are right: one pair comes from the custom
    // condition, the other from the group.
    QTest::newRow("custom, operators and a column, groups in key order")
        << QVariantList{single("tags", "id", "equal", "2"), operatorIs("4"), custom("an")} << true << "" << true
        << b + " AND ((name LIKE " + p(2) + ")) AND (creators.id = " + p(1) + " OR modifiers.id = " + p(1) +
               ") AND (tags.id = " + p(0) + ")" + none
        << Bound{{p(0), "2"}, {p(1), "4"}, {p(2), "%an%"}} << QString();
    // An empty pattern isn't dropped: it binds "%%", which matches every name that isn't NULL.
    QTest::newRow("custom with an empty pattern")
        << QVariantList{custom("")} << true << "" << true << b + " AND ((name LIKE " + p(0) + "))" + none
        << Bound{{p(0), "%%"}} << QString();
    QTest::newRow("absolute date range")
        << QVariantList{dateRange("studies.creation_date", "2024-01-01", "2024-12-31")} << true << "" << true
        << b + " AND (studies.creation_date BETWEEN " + p(0) + " AND " + p(1) + ")" + none
        << Bound{{p(0), "2024-01-01"}, {p(1), "2024-12-31"}} << QString();
    // Someone is 40 from the 40th birthday to the day before the 41st. On 2024-06-15 that means
    // births from 1983-06-16 (41 years back, plus one day) to 1984-06-15, both included.
    QTest::newRow("age between")
        << QVariantList{ageRange(40, 40)} << true << "" << true
        << b + " AND (patients.birthdate BETWEEN date('now', :q7_age_to, :q7_age_plus) AND date('now', "
               ":q7_age_from))" + none
        << Bound{{":q7_age_to", "-41 years"}, {":q7_age_plus", "+1 day"}, {":q7_age_from", "-40 years"}}
        << QString();
    // With no lower age the strict comparison replaces the extra day: born later than 41 years ago
    // means at most 40 now.
    QTest::newRow("age up to")
        << QVariantList{ageRange(-1, 40)} << true << "" << true
        << b + " AND patients.birthdate > date('now', :q7_age_to)" + none << Bound{{":q7_age_to", "-41 years"}}
        << QString();
    QTest::newRow("age from, max missing")
        << QVariantList{ageRange(18, -2)} << true << "" << true
        << b + " AND patients.birthdate <= date('now', :q7_age_from)" + none
        << Bound{{":q7_age_from", "-18 years"}} << QString();
    // A range open at both ends restricts nothing, so it adds no fragment and is logged as
    // invalid.
    QTest::newRow("age open at both ends") << QVariantList{ageRange(-1, -1)} << true << "" << true << b + none
                                           << Bound{} << "Invalid range specification";
    QTest::newRow("age max below min")
        << QVariantList{ageRange(50, 40)} << true << "" << true << b + none << Bound{} << "Invalid range";
    // The blank after the closing parentheses belongs to the expected text, as the comparison is
    // exact.
    QTest::newRow("last import")
        << QVariantList{lastImport("12, 15")} << true << "" << true
        << b + " AND (studies.id IN (" + p(0) + ", " + p(1) + ")) " + none << Bound{{p(0), "12"}, {p(1), "15"}}
        << QString();
    // The text is split at the commas, and a piece counts only if all of it is a number: "1; DROP
    // TABLE studies" is dropped although it starts with 1. The dropped pieces use up no
    // placeholder, so 15 gets number 1.
    QTest::newRow("last import drops what is no number")
        << QVariantList{lastImport("12, x, 1; DROP TABLE studies,15")} << true << "" << true
        << b + " AND (studies.id IN (" + p(0) + ", " + p(1) + ")) " + none << Bound{{p(0), "12"}, {p(1), "15"}}
        << QString();
    // An empty list keeps its condition: SQLite accepts IN () and finds no row, whereas dropping
    // the fragment would show every study.
    QTest::newRow("last import empty") << QVariantList{lastImport("")} << true << "" << true
                                       << b + " AND (studies.id IN ()) " + none << Bound{} << QString();
    // The table is checked before a number is taken, so the valid condition still gets 0. In the
    // next case the comparison is checked after that, and the valid condition gets 1.
    QTest::newRow("invalid table takes no placeholder")
        << QVariantList{single("operators", "id", "equal", "1"), single("tags", "id", "equal", "2")} << true << ""
        << true << b + " AND (tags.id = " + p(0) + ")" + none << Bound{{p(0), "2"}} << "Invalid table: operators";
    QTest::newRow("invalid comparison takes a placeholder")
        << QVariantList{single("tags", "id", "between", "1"), single("tags", "id", "equal", "2")} << true << ""
        << true << b + " AND (tags.id = " + p(1) + ")" + none << Bound{{p(1), "2"}}
        << "Invalid comparison_type 'between' for data type 'single_value'";
    // The name is compared as a whole, so a known column with SQL behind it is refused too.
    QTest::newRow("unknown column refused")
        << QVariantList{single("tags", "id = 1 OR 1", "equal", "2")} << true << "" << true << b + none << Bound{}
        << "Column name refused, not a column of this list: tags.id = 1 OR 1";
    QTest::newRow("unknown table role refused")
        << QVariantList{dateRange("1) OR (1", "a", "b")} << true << "" << true << b + none << Bound{}
        << "Column name refused, not a column of this list: 1) OR (1";
    // The data type is matched with its case, and a map with an unknown type or none is skipped
    // without a message.
    QTest::newRow("other data types ignored")
        << QVariantList{QVariantMap{{"data_type", "Custom"}, {"pattern", "x"}}, QVariantMap{{"pattern", "x"}}}
        << true << "" << true << b + none << Bound{} << QString();
    // For OR the neutral start is WHERE 0; with WHERE 1 every row would match whatever the
    // conditions say.
    QTest::newRow("or policy")
        << QVariantList{single("tags", "name", "like", "a"), dateRange("studies.creation_date", "a", "b")} << false
        << "" << true
        << "SELECT x FROM t WHERE 0 OR tags.name LIKE " + p(0) + " OR (studies.creation_date BETWEEN " + p(1) +
               " AND " + p(2) + ")" + none
        << Bound{{p(0), "%a%"}, {p(1), "a"}, {p(2), "b"}} << QString();
    // Without any fragment the start goes back to WHERE 1, as WHERE 0 alone would leave the list
    // empty.
    QTest::newRow("or policy without values") << QVariantList{} << false << "" << true << b + none << Bound{}
                                              << QString();
}

void TestQueryCondition::statementText()
{
    QFETCH(QVariantList, conditions);
    QFETCH(bool, andPolicy);
    QFETCH(QString, sortColumn);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, expected);
    QFETCH(Bound, bound);
    QFETCH(QString, logged);

    // A data row that uses a column not listed here gets its condition refused and a line logged.
    const QStringList known{"name",      "tags.id",     "tags.name", "patients.sex", "institutes.id", "creators.id",
                            "studies.creation_date", "patients.birthdate"};
    QueryTextInput input;
    input.conditions = conditions;
    input.andPolicy = andPolicy;
    input.placeholderPrefix = QStringLiteral("q7_");
    input.groupingSuffix = QStringLiteral(" GROUP BY t.id");
    input.sortColumn = sortColumn;
    // One data column drives two settings: true gives a case-sensitive descending sort, false an
    // ascending one with COLLATE NOCASE.
    input.sortAscending = !caseSensitive;
    input.sortCaseSensitive = caseSensitive;
    input.customCondition = [](const QString& placeholder) { return QStringLiteral("(name LIKE %1)").arg(placeholder); };
    input.knownColumn = [&known](const QString& name) { return known.contains(name); };

    MessageCatcher catcher;
    const QueryText built = buildQueryText(QStringLiteral("SELECT x FROM t"), input);
    QCOMPARE(built.text, expected);
    QCOMPARE(built.boundValues, bound);
    // The marker must remain exactly once, since QString::arg() would replace each occurrence of
    // it.
    QCOMPARE(built.text.count(QStringLiteral("%1")), 1);
    // A case without an expected line allows no message at all; the others only need theirs among
    // the messages.
    if (logged.isEmpty())
        QVERIFY2(catcher.messages().isEmpty(), qPrintable(catcher.messages().join(u'\n')));
    else
        // The whole line: the texts of the system are kept as they stand.
        QVERIFY2(catcher.messages().contains(logged), qPrintable(catcher.messages().join(u'\n')));
}

// With shared names the second range would overwrite the first one's value in the map, and the
// lower age of 30 would become 60. The first range keeps the plain names, the second gets
// :q7_age_from1.
void TestQueryCondition::twoAgeRangesHaveOwnPlaceholders()
{
    QueryTextInput input;
    input.conditions = {ageRange(30, 40), ageRange(60, -1, QStringLiteral("operators.birthdate"))};
    input.placeholderPrefix = QStringLiteral("q7_");
    input.knownColumn = [](const QString&) { return true; };
    const QueryText built = buildQueryText(QStringLiteral("B"), input);
    QCOMPARE(built.text, QStringLiteral("B WHERE 1 AND (patients.birthdate BETWEEN date('now', :q7_age_to, "
                                        ":q7_age_plus) AND date('now', :q7_age_from)) AND operators.birthdate <= "
                                        "date('now', :q7_age_from1)%1"));
    QCOMPARE(built.boundValues, (Bound{{":q7_age_to", "-41 years"},
                                       {":q7_age_plus", "+1 day"},
                                       {":q7_age_from", "-30 years"},
                                       {":q7_age_from1", "-60 years"}}));
}

// Conditions on a table reached through a link are handed back apart, ANDed, and stand where the
// list puts them; the table's columns are no sort key.
void TestQueryCondition::linkedTablesApart()
{
    QueryTextInput input;
    // Placeholders are numbered across both parts: the tags conditions hold 0, 2 and 3, the one on
    // documents holds 1.
    input.conditions = {single("tags", "id", "equal", "7"), single("documents", "document_type", "equal", "IMT"),
                        single("tags", "id", "equal", "-1"), single("tags", "name", "like", "x")};
    input.placeholderPrefix = QStringLiteral("q7_");
    input.sortColumn = QStringLiteral("tags.name");
    // Every column counts as known here, so the refusal of the sort column below can only come
    // from its table being a linked one.
    input.knownColumn = [](const QString&) { return true; };
    input.linkedTable = [](const QString& table) { return table == QLatin1String("tags"); };
    input.linkedClause = [](const QString& linked) { return QStringLiteral(" AND EXISTS (") + linked + u')'; };
    MessageCatcher catcher;
    const QueryText built = buildQueryText(QStringLiteral("B"), input);
    QCOMPARE(built.where, QStringLiteral(" WHERE 1 AND (documents.document_type = ") + p(1) + u')');
    QCOMPARE(built.linked, QStringLiteral("tags.name LIKE ") + p(3) + QStringLiteral(" AND (tags.id = ") + p(0) +
                               QStringLiteral(" OR tags.id = ") + p(2) + u')');
    QCOMPARE(built.text, QStringLiteral("B") + built.where + QStringLiteral(" AND EXISTS (") + built.linked +
                             QStringLiteral(")%1"));
    QVERIFY(built.sortKey.isEmpty());
    QVERIFY(catcher.contains(QStringLiteral("Column name refused, not a column of this list: tags.name")));
    // The values of both parts are in one map, since both end up in the same statement.
    QCOMPARE(built.boundValues.size(), 4);
}

void TestQueryCondition::searchTextNeverChangesTheStatement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    // The counts include the tags a fresh archive already holds: six of them, plus the O'Brien row
    // the test inserts, make the 7 that "%" finds.
    QTest::newRow("plain") << "Left" << 3;
    QTest::newRow("quote") << "O'Brien" << 1;
    QTest::newRow("closing quote and SQL") << "x' OR '1'='1" << 0;
    QTest::newRow("statement end") << "a'); DROP TABLE tags; --" << 0;
    QTest::newRow("percent is a wildcard") << "%" << 7;
    // LIKE takes the underscore as any single character, here the apostrophe of O'Brien.
    QTest::newRow("underscore is a wildcard") << "O_Brien" << 1;
}

void TestQueryCondition::searchTextNeverChangesTheStatement()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QVERIFY(openFreshArchive());
    exec("INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) "
         "VALUES (7, 'X1', 'O''Brien', '2024-01-01', '2024-01-01')");

    SearchModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT * FROM tags")));
    model.setConditions({custom(QStringLiteral("abc"))});
    // The statement of a harmless search is the reference: another search text may change the
    // bound value but not one character of the SQL.
    const QString reference = model.getLastExecutedQuery();
    model.setConditions({custom(text)});
    QCOMPARE(model.getLastExecutedQuery(), reference);
    QCOMPARE(model.count(), rows);
    // There is one condition and so one bound value, which makes the first key the right one
    // whatever its name is.
    QCOMPARE(model.boundValues().value(model.boundValues().firstKey()), u'%' + text + u'%');

    // The table still exists and has all its rows, also after the texts that contain DROP TABLE.
    QSqlQuery q(*storage::db());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM tags")) && q.next());
    QCOMPARE(q.value(0).toInt(), 7);
}

void TestQueryCondition::ageRangeSelectsWholeYears()
{
    QVERIFY(openFreshArchive());
    // The database's "now" is UTC: in a UTC zone the local and the UTC date are one at any hour.
    const TimeZone utc("UTC0");
    const QDate utcToday = QDateTime::currentDateTimeUtc().date();
    // Two births just inside the range for 40 and two just outside. On 2024-06-15 they are
    // 1984-06-15, 1983-06-16, 1983-06-15 and 1984-06-16.
    const struct { const char* id; QDate birth; } patients[] = {
        {"P40today", utcToday.addYears(-40)},            // 40 since today
        {"P40old", utcToday.addYears(-41).addDays(1)},   // 41 tomorrow
        {"P41", utcToday.addYears(-41)},                 // 41 today
        {"P39", utcToday.addYears(-40).addDays(1)},      // 40 tomorrow
    };
    for (const auto& patient : patients) {
        QSqlQuery q(*storage::db());
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO patients (id_ovt, birthdate, creation_date, modification_date) "
                                         "VALUES (:id, :birth, '2024-01-01', '2024-01-01')")));
        q.bindValue(QStringLiteral(":id"), QLatin1String(patient.id));
        // ISO dates sort as text in the order of time, so they compare correctly with what
        // SQLite's date() returns.
        q.bindValue(QStringLiteral(":birth"), patient.birth.toString(Qt::ISODate));
        QVERIFY(q.exec());
    }
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT id_ovt FROM patients")));
    // The sort fixes the row numbers used below: P40old comes before P40today.
    model.setSortColumn(QStringLiteral("id_ovt"));
    model.setConditions({ageRange(40, 40)});
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.get(0).value("id_ovt").toString(), QStringLiteral("P40old"));
    QCOMPARE(model.get(1).value("id_ovt").toString(), QStringLiteral("P40today"));
    model.setConditions({ageRange(41, -1)});
    QCOMPARE(model.count(), 1);
    // Born later than 40 years ago: P40today lies exactly on the limit and is left out.
    model.setConditions({ageRange(-1, 39)});
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.get(0).value("id_ovt").toString(), QStringLiteral("P39"));
}

void TestQueryCondition::lastImportRestrictsStudies()
{
    QVERIFY(openFreshArchive());
    exec("INSERT INTO plugins (uuid, name, version) VALUES ('u', 'Carotid', '1')");
    // Twenty studies make sure that ids 12 and 15 exist among others that must be filtered out.
    for (int i = 0; i < 20; ++i)
        exec(QStringLiteral("INSERT INTO studies (id_ovt, plugin_uuid, study_type, creation_date, modification_date) "
                            "VALUES ('S%1', 'u', 'T', '2024-01-01', '2024-01-01')")
                 .arg(i));
    OVTQueryModel model;
    QVERIFY(model.setBaseQuery(QStringLiteral("SELECT studies.id FROM studies")));
    model.setSortColumn(QStringLiteral("studies.id"));
    model.setConditions({lastImport(QStringLiteral("12, 15"))});
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.get(1).value("id").toInt(), 15);
    // A null text acts like an empty list: no study is shown, rather than all of them.
    model.setConditions({lastImport(QString())});
    QCOMPARE(model.count(), 0);
}

OVT_TEST_MAIN(TestQueryCondition)
#include "tst_querycondition.moc"
