/*
 * Builds the SQL condition for the next page from the current segment, and moves on once that page
 * has been read. condition() only names placeholders; their values are lastKey() and lastRow(), as
 * the last full page left them through advance().
 */
#include "archive/listcursor.h"

ListCursor::ListCursor(bool ascending, bool hasKey) : m_ascending(ascending), m_hasKey(hasKey)
{
}

QString ListCursor::condition(const QString& key, const QString& rowId, const QString& keyName,
                              const QString& rowName) const
{
    const QLatin1String beyond = m_ascending ? QLatin1String(" > ") : QLatin1String(" < ");
    const QString afterRow = rowId + beyond + rowName;
    switch (m_segment) {
    case Segment::All:
    case Segment::End: return QString();
    // NULL keys all tie and no comparison with NULL holds, so the row id alone marks the place.
    case Segment::NullKeys: {
        const QString nulls = key + QLatin1String(" IS NULL");
        return m_afterRow ? u'(' + nulls + QLatin1String(" AND ") + afterRow + u')' : nulls;
    }
    case Segment::Keys:
        if (!m_hasKey)
            return m_afterRow ? afterRow : QString();
        if (!m_afterRow)
            return key + QLatin1String(" IS NOT NULL");
        // The range on the key alone lets an index on it serve the page.
        return u'(' + key + (m_ascending ? QLatin1String(" >= ") : QLatin1String(" <= ")) + keyName +
               QLatin1String(" AND (") + key + beyond + keyName + QLatin1String(" OR ") + afterRow +
               QLatin1String("))");
    }
    return QString();
}

void ListCursor::advance(int rows, bool full, const QVariant& key, qlonglong row)
{
    if (m_segment == Segment::End)
        return;
    // A short page ends its segment even if it brought rows; the next segment starts without a row
    // to follow.
    if (!full) {
        m_segment = nextSegment();
        m_afterRow = false;
        return;
    }
    if (rows <= 0)
        return;
    // The first page may span both segments; its last key tells where it stopped.
    if (m_segment == Segment::All)
        m_segment = m_hasKey && key.isNull() ? Segment::NullKeys : Segment::Keys;
    m_afterRow = true;
    m_key = key;
    m_row = row;
}

ListCursor::Segment ListCursor::nextSegment() const
{
    switch (m_segment) {
    case Segment::NullKeys: return m_ascending ? Segment::Keys : Segment::End;
    case Segment::Keys: return m_hasKey && !m_ascending ? Segment::NullKeys : Segment::End;
    // A short first page already held both segments.
    case Segment::All:
    case Segment::End: break;
    }
    return Segment::End;
}
