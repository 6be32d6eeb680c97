#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QVariant>

// Where the next page of a list begins: after the sort key and row id of the last row loaded, so that
// a deep page costs what the first does. SQLite puts NULL keys first in ascending and last in
// descending order; a page after a row asks for the rest of that row's segment (NULL keys, or the
// others), and the next segment begins when one runs out.
class OVT_COMMON_EXPORT ListCursor
{
public:
    enum class Segment { All, NullKeys, Keys, End };

    ListCursor() = default;
    ListCursor(bool ascending, bool hasKey);

    // The condition of the next page on `key` (with its collation) and `rowId`, naming the
    // placeholders `keyName` and `rowName`; empty for the first page.
    QString condition(const QString& key, const QString& rowId, const QString& keyName,
                      const QString& rowName) const;
    QVariant lastKey() const { return m_key; }
    qlonglong lastRow() const { return m_row; }

    // After a page: `rows` rows were read, the last with `key` and `row`; `full` when the page held as
    // many rows as were asked for (its segment may go on).
    void advance(int rows, bool full, const QVariant& key, qlonglong row);
    // No page follows (after a failed one).
    void finish() { m_segment = Segment::End; }
    bool atEnd() const { return m_segment == Segment::End; }
    Segment segment() const { return m_segment; }

private:
    Segment nextSegment() const;

    bool m_ascending = true;
    bool m_hasKey = false;
    Segment m_segment = Segment::All;
    bool m_afterRow = false; // false: the segment from its start
    QVariant m_key;
    qlonglong m_row = 0;
};
