#pragma once

#include "ovt_common_global.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

// One filter of an archive list, read from the map that a view puts into a list's conditions.
// Values are held as text, "min" and "max" as whole numbers (-1 = open end).
class OVT_COMMON_EXPORT QueryCondition
{
public:
    enum class Kind { Invalid, SingleValue, Operators, Custom, DateRangeRelative, DateRangeAbsolute, LastImport };

    // Kind Invalid for a map with another or no "data_type".
    static QueryCondition fromVariant(const QVariant& condition);
    // The tables a "single_value" condition may name (creators and modifiers are operator aliases).
    static const QStringList& tables();

    Kind kind = Kind::Invalid;
    QString dataType;
    QString table;
    QString column;     // "table_column"
    QString comparison; // "comparison_type"
    QString value;
    QString pattern;
    QString role; // "table_role"
    QString dateFrom;
    QString dateTo;
    int min = -1;
    int max = -1;
};

// What the statement text of a list is built from.
struct OVT_COMMON_EXPORT QueryTextInput
{
    QVariantList conditions;
    bool andPolicy = true;
    QString placeholderPrefix;
    QString groupingSuffix;
    QString sortColumn;
    bool sortAscending = true;
    bool sortCaseSensitive = true;
    // The search expression of the list's class with "%1" already replaced by the placeholder.
    std::function<QString(const QString& placeholder)> customCondition;
    // True for a column or "table.column" name the list knows; names that reach the text unbound pass
    // through it first.
    std::function<bool(const QString& name)> knownColumn;
    // True for a table that the list reaches through a link table instead of joining it (the tags of
    // a document): conditions on it are handed back apart (QueryText::linked), never sorted by.
    std::function<bool(const QString& table)> linkedTable;
    // The text that puts the linked conditions (ANDed, whatever the policy) into the statement after
    // the WHERE clause.
    std::function<QString(const QString& conditions)> linkedClause;
    // The same test as `condition` (on the joined table `table`) on the list's own rows, without the
    // join; empty to keep `condition` as it is.
    std::function<QString(const QString& table, const QString& condition)> joinedCondition;
};

struct OVT_COMMON_EXPORT QueryText
{
    QString text; // holds the inner-clause marker "%1" exactly once
    QMap<QString, QString> boundValues;
    QString where;   // " WHERE " and the conditions on the list's own rows
    QString linked;  // the conditions on linked tables, ANDed; empty when there are none
    QString sortKey; // the sort column when it was taken, else empty
};

// The marker in the statement text where another list's restriction goes.
constexpr const char* innerClauseMarker = "%1";

// Base query, WHERE clause, inner-clause marker, grouping suffix and ordering, with the values to bind.
OVT_COMMON_EXPORT QueryText buildQueryText(const QString& baseQuery, const QueryTextInput& input);

// Puts `innerClause` in place of the marker (the last "%1" of the text: only names checked against the
// list's columns follow it).
OVT_COMMON_EXPORT QString replaceInnerClauseMarker(const QString& text, const QString& innerClause);
