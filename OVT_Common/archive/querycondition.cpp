/*
 * Turns the filter maps of an archive list into one SQL statement with named placeholders and the
 * values to bind to them. buildQueryText parses each map into a QueryCondition and feeds it to a
 * ClauseWriter, which sorts the pieces into direct terms, groups and conditions on linked tables.
 * Only after the last condition does finish put the pieces together, as the start of the WHERE
 * clause depends on what was bound. Values travel as bound text, while column names taken from a
 * condition go into the SQL itself and therefore have to pass known first.
 */
#include "archive/querycondition.h"

#include <QDebug>

namespace {

QString text(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

// A missing key or a value that is no whole number leaves that end open.
int bound(const QVariantMap& map, const char* key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (!v.isValid())
        return -1;
    bool ok = false;
    const int number = v.toInt(&ok);
    // "12" gives 12 and "abc" gives -1. Other negative numbers pass through and count as open too,
    // since the range code tests for < 0.
    return ok ? number : -1;
}

// Writes a date modifier for SQLite: -31 gives "-31 years".
QString years(int number)
{
    return QString::number(number) + QLatin1String(" years");
}

// Collects the pieces of the WHERE clause while the conditions are read in order.
class ClauseWriter
{
public:
    explicit ClauseWriter(const QueryTextInput& input)
        : m_input(input), m_separator(input.andPolicy ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
    {
    }

    void add(const QueryCondition& c)
    {
        switch (c.kind) {
        case QueryCondition::Kind::SingleValue: addSingleValue(c); break;
        case QueryCondition::Kind::Operators: addOperators(c); break;
        case QueryCondition::Kind::Custom: {
            const QString p = nextPattern();
            // Custom patterns share one group, so a row needs to match only one of them.
            m_groups[QStringLiteral("<custom>")].append(
                m_input.customCondition ? m_input.customCondition(p) : QString());
            m_bound.insert(p, u'%' + c.pattern + u'%');
            break;
        }
        case QueryCondition::Kind::DateRangeAbsolute: {
            if (!known(c.role))
                return;
            const QString from = nextPattern();
            const QString to = nextPattern();
            addDirect(tableOf(c.role),
                      u'(' + c.role + QLatin1String(" BETWEEN ") + from + QLatin1String(" AND ") + to + u')');
            m_bound.insert(from, c.dateFrom);
            m_bound.insert(to, c.dateTo);
            break;
        }
        case QueryCondition::Kind::DateRangeRelative: addRelativeRange(c); break;
        case QueryCondition::Kind::LastImport: addLastImport(c); break;
        case QueryCondition::Kind::Invalid: break;
        }
    }

    QueryText finish(const QString& baseQuery) const
    {
        QueryText out;
        out.boundValues = m_bound;
        // With the OR policy the clause starts at 0, because 1 OR x would let every row through.
        // When nothing was bound it starts at 1, so that a list without conditions is not emptied.
        QString where = QLatin1String(" WHERE ") +
                        (m_input.andPolicy || m_bound.isEmpty() ? QLatin1String("1") : QLatin1String("0"));
        where += m_direct;
        // Groups are joined with AND, the parts inside a group with OR. Two "equal" conditions on
        // protocols.name become AND (protocols.name = :pattern0 OR protocols.name = :pattern1),
        // given an empty prefix and no rewrite for the joined table.
        for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it)
            where += QLatin1String(" AND (") + it.value().join(QLatin1String(" OR ")) + u')';
        out.where = where;
        QStringList linked = m_linkedDirect;
        for (auto it = m_linkedGroups.cbegin(); it != m_linkedGroups.cend(); ++it)
            linked.append(u'(' + it.value().join(QLatin1String(" OR ")) + u')');
        out.linked = linked.join(QLatin1String(" AND "));

        QString t = baseQuery + where;
        // Without a linkedClause function the linked conditions stay out of the text and are only
        // handed back in out.linked.
        if (!out.linked.isEmpty() && m_input.linkedClause)
            t += m_input.linkedClause(out.linked);
        // The marker has to come before the ordering, because a further restriction is no longer
        // valid SQL after ORDER BY.
        t += QLatin1String(innerClauseMarker);
        t += m_input.groupingSuffix;
        if (!m_input.sortColumn.isEmpty()) {
            // A refused column leaves the text unsorted and sortKey empty, which tells the caller
            // that the ordering was not taken.
            if (sortable(m_input.sortColumn)) {
                out.sortKey = m_input.sortColumn;
                t += QLatin1String(" ORDER BY ") + m_input.sortColumn;
                if (!m_input.sortCaseSensitive)
                    t += QLatin1String(" COLLATE NOCASE");
                t += m_input.sortAscending ? QLatin1String(" ASC") : QLatin1String(" DESC");
            }
        }
        out.text = t;
        return out;
    }

private:
    QString placeholder(const QString& name) const { return u':' + m_input.placeholderPrefix + name; }
    // The number runs on over all conditions, so no two of them share a placeholder: with the
    // prefix "s_" the first is :s_pattern0 and the next :s_pattern1.
    QString nextPattern() { return placeholder(QLatin1String("pattern") + QString::number(m_pattern++)); }

    bool known(const QString& name) const
    {
        // Column names cannot be bound, so this check decides which ones may enter the text.
        // Without a knownColumn function every name is refused. The add methods ask before they
        // take a placeholder, so a refused condition leaves neither text nor a bound value behind.
        if (m_input.knownColumn && m_input.knownColumn(name))
            return true;
        qWarning().noquote() << "Column name refused, not a column of this list:" << name;
        return false;
    }

    static QString tableOf(const QString& name)
    {
        // "patients.name" gives "patients". A name without a dot gives an empty string, which
        // isLinked and onOwnRows treat as a column that needs no special handling.
        const qsizetype dot = name.indexOf(u'.');
        return dot < 0 ? QString() : name.left(dot);
    }

    bool isLinked(const QString& table) const
    {
        return !table.isEmpty() && m_input.linkedTable && m_input.linkedTable(table);
    }

    // A linked table has many rows per list row: nothing to sort by.
    bool sortable(const QString& column) const
    {
        if (!known(column))
            return false;
        if (!isLinked(tableOf(column)))
            return true;
        qWarning().noquote() << "Column name refused, not a column of this list:" << column;
        return false;
    }

    // A condition on a joined table as the input wants it written.
    QString onOwnRows(const QString& table, const QString& fragment) const
    {
        if (table.isEmpty() || isLinked(table) || !m_input.joinedCondition)
            return fragment;
        const QString rewritten = m_input.joinedCondition(table, fragment);
        return rewritten.isEmpty() ? fragment : rewritten;
    }

    void addDirect(const QString& table, const QString& fragment)
    {
        // Direct terms carry their separator in front, which is why the clause can begin with a
        // bare 1 or 0, as in WHERE 1 AND a AND b. Linked fragments are kept without one, since
        // finish joins them itself.
        if (isLinked(table))
            m_linkedDirect.append(fragment);
        else
            m_direct += m_separator + onOwnRows(table, fragment);
    }

    void addToGroup(const QString& table, const QString& key, const QString& part)
    {
        (isLinked(table) ? m_linkedGroups : m_groups)[key].append(onOwnRows(table, part));
    }

    void addSingleValue(const QueryCondition& c)
    {
        if (!QueryCondition::tables().contains(c.table)) {
            qDebug().noquote() << QLatin1String("Invalid table: ") + c.table;
            return;
        }
        const QString column = c.table + u'.' + c.column;
        if (!known(column))
            return;
        // The number is used up even if the comparison turns out to be invalid, which only leaves
        // a gap in the numbering.
        const QString p = nextPattern();
        const char* op = nullptr;
        if (c.comparison == QLatin1String("equal"))
            op = " = ";
        else if (c.comparison == QLatin1String("greater"))
            op = " > ";
        else if (c.comparison == QLatin1String("smaller"))
            op = " < ";
        if (op) {
            // The column name is the group key, so several values for one column are alternatives,
            // while conditions on different columns form separate groups.
            addToGroup(c.table, column, column + QLatin1String(op) + p);
            m_bound.insert(p, c.value);
        } else if (c.comparison == QLatin1String("like")) {
            // On a table that is not linked, a LIKE term follows the list's policy instead of
            // joining the column's group. The percent signs belong to the bound value, so "ab" is
            // found anywhere in the column's text.
            addDirect(c.table, column + QLatin1String(" LIKE ") + p);
            m_bound.insert(p, u'%' + c.value + u'%');
        } else {
            qDebug().noquote() << QLatin1String("Invalid comparison_type '") + c.comparison +
                                      QLatin1String("' for data type '") + c.dataType + u'\'';
        }
    }

    void addOperators(const QueryCondition& c)
    {
        if (!known(QLatin1String("creators.") + c.column))
            return;
        const QString p = nextPattern();
        // One placeholder serves both halves, so a single bound value finds records whose creator
        // or modifier matches. Each half is passed to onOwnRows by itself, because the two belong
        // to different table aliases.
        m_groups[QStringLiteral("<operators>")].append(
            onOwnRows(QStringLiteral("creators"), QLatin1String("creators.") + c.column + QLatin1String(" = ") + p) +
            QLatin1String(" OR ") +
            onOwnRows(QStringLiteral("modifiers"), QLatin1String("modifiers.") + c.column + QLatin1String(" = ") + p));
        m_bound.insert(p, c.value);
    }

    // Each range of a list has placeholders of its own, so that two ranges never share values.
    void addRelativeRange(const QueryCondition& c)
    {
        if (c.min < 0 && c.max < 0) {
            qDebug() << "Invalid range specification";
            return;
        }
        // The order is compared only when both ends are given: an open end is negative and would
        // look smaller than the minimum.
        if (c.min >= 0 && c.max >= 0 && c.max < c.min) {
            qDebug() << "Invalid range";
            return;
        }
        if (!known(c.role))
            return;
        // The first range has no number, later ones do: age_to, age_to1, age_to2. The counter
        // moves only for ranges that passed the checks above.
        const QString suffix = m_ranges == 0 ? QString() : QString::number(m_ranges);
        ++m_ranges;
        const QString ageTo = placeholder(QLatin1String("age_to") + suffix);
        const QString ageFrom = placeholder(QLatin1String("age_from") + suffix);
        const QString agePlus = placeholder(QLatin1String("age_plus") + suffix);
        const QString table = tableOf(c.role);
        // Turning ages into dates swaps the ends, as the highest age gives the earliest date. For
        // max = 30 the date must be later than today minus 31 years, since a person aged 30 has
        // not yet reached the 31st birthday.
        if (c.min < 0) {
            addDirect(table, c.role + QLatin1String(" > date('now', ") + ageTo + u')');
            m_bound.insert(ageTo, years(-(c.max + 1)));
        } else if (c.max < 0) {
            // With min = 18 the date may be today minus 18 years or earlier, so an 18th birthday
            // today already counts.
            addDirect(table, c.role + QLatin1String(" <= date('now', ") + ageFrom + u')');
            m_bound.insert(ageFrom, years(-c.min));
        } else {
            // BETWEEN includes both ends, so the early one is moved on by a day. Ages 18 to 30 run
            // from date('now', '-31 years', '+1 day') to date('now', '-18 years'); without the
            // extra day a 31st birthday today would still match.
            addDirect(table, u'(' + c.role + QLatin1String(" BETWEEN date('now', ") + ageTo + QLatin1String(", ") +
                                 agePlus + QLatin1String(") AND date('now', ") + ageFrom + QLatin1String("))"));
            m_bound.insert(ageTo, years(-(c.max + 1)));
            m_bound.insert(agePlus, QStringLiteral("+1 day"));
            m_bound.insert(ageFrom, years(-c.min));
        }
    }

    void addLastImport(const QueryCondition& c)
    {
        QStringList placeholders;
        const QStringList pieces = c.value.split(u',');
        for (const QString& piece : pieces) {
            bool ok = false;
            const qlonglong id = piece.trimmed().toLongLong(&ok);
            // Pieces that are no whole number are skipped: "4, x, 9" binds 4 and 9.
            if (!ok)
                continue;
            const QString p = nextPattern();
            placeholders.append(p);
            m_bound.insert(p, QString::number(id));
        }
        // If no usable id is left the parentheses stay empty; SQLite accepts IN () as a test that
        // no row passes.
        m_direct += QLatin1String(" AND (") +
                    onOwnRows(QStringLiteral("studies"), QLatin1String("studies.id IN (") +
                                                             placeholders.join(QLatin1String(", ")) + u')') +
                    QLatin1String(") ");
    }

    // Held by reference, so the input has to outlive the writer.
    const QueryTextInput& m_input;
    const QString m_separator;
    QString m_direct;
    QMap<QString, QStringList> m_groups; // ordered by key, as the text wants them
    QStringList m_linkedDirect;
    QMap<QString, QStringList> m_linkedGroups;
    QMap<QString, QString> m_bound;
    int m_pattern = 0;
    int m_ranges = 0;
};

} // namespace

QueryCondition QueryCondition::fromVariant(const QVariant& condition)
{
    const QVariantMap map = condition.toMap();
    QueryCondition c;
    c.dataType = text(map, "data_type");
    c.table = text(map, "table");
    c.column = text(map, "table_column");
    c.comparison = text(map, "comparison_type");
    c.value = text(map, "value");
    c.pattern = text(map, "pattern");
    c.role = text(map, "table_role");
    c.dateFrom = text(map, "dateFrom");
    c.dateTo = text(map, "dateTo");
    c.min = bound(map, "min");
    c.max = bound(map, "max");

    static const QMap<QString, Kind> kinds{
        {QStringLiteral("single_value"), Kind::SingleValue},
        {QStringLiteral("operators"), Kind::Operators},
        {QStringLiteral("custom"), Kind::Custom},
        {QStringLiteral("date_range_relative"), Kind::DateRangeRelative},
        {QStringLiteral("date_range_absolute"), Kind::DateRangeAbsolute},
        {QStringLiteral("last_import"), Kind::LastImport},
    };
    c.kind = kinds.value(c.dataType, Kind::Invalid);
    return c;
}

const QStringList& QueryCondition::tables()
{
    static const QStringList names{QStringLiteral("studies"),  QStringLiteral("documents"),
                                   QStringLiteral("patients"), QStringLiteral("creators"),
                                   QStringLiteral("modifiers"), QStringLiteral("institutes"),
                                   QStringLiteral("protocols"), QStringLiteral("tags")};
    return names;
}

QueryText buildQueryText(const QString& baseQuery, const QueryTextInput& input)
{
    ClauseWriter writer(input);
    // The order of the conditions fixes the placeholder numbers.
    for (const QVariant& condition : input.conditions)
        writer.add(QueryCondition::fromVariant(condition));
    return writer.finish(baseQuery);
}

QString replaceInnerClauseMarker(const QString& text, const QString& innerClause)
{
    const qsizetype at = text.lastIndexOf(QLatin1String(innerClauseMarker));
    if (at < 0)
        return text;
    // 2 is the length of the marker and has to change with it. The inner clause goes in as it
    // stands, so a "%1" inside it is not replaced in turn.
    return text.left(at) + innerClause + text.mid(at + 2);
}
