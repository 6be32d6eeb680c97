/*
 * Finds a list-wide row in the page query that holds it, using the row number at which each page
 * starts.
 */
#include "archive/listrows.h"

#include <algorithm>

void ListRows::append(QSqlQuery&& page, int rows)
{
    if (rows <= 0)
        return;
    m_pages.push_back(Page{std::move(page), m_count, rows});
    m_count += rows;
}

void ListRows::append(ListRows&& other)
{
    // Appended one by one so that each page's start is renumbered after the rows already here.
    for (Page& page : other.m_pages)
        append(std::move(page.query), page.rows);
    other.clear();
}

void ListRows::clear()
{
    m_pages.clear();
    m_count = 0;
}

QVariant ListRows::value(int row, int column) const
{
    if (row < 0 || row >= m_count)
        return QVariant();
    // With pages starting at 0, 50 and 100, row 70 finds 100, steps back to 50 and seeks 20.
    const auto page = std::upper_bound(m_pages.cbegin(), m_pages.cend(), row,
                                       [](int r, const Page& p) { return r < p.first; }) -
                      1;
    if (!page->query.seek(row - page->first))
        return QVariant();
    return page->query.value(column);
}
