#pragma once

#include "ovt_common_global.h"

#include <QSqlQuery>
#include <QVariant>

#include <vector>

// The rows a list has loaded, page by page. Each page is a query stepped to its end, so its statement
// is reset and keeps no read of the connection open; its rows stay readable in the driver's form.
class OVT_COMMON_EXPORT ListRows
{
public:
    // Takes a query stepped to its end that holds `rows` rows.
    void append(QSqlQuery&& page, int rows);
    // Takes over the pages of `other`, which is left empty.
    void append(ListRows&& other);
    void clear();
    int count() const { return m_count; }
    // The value of `column` in `row`; invalid outside the loaded rows.
    QVariant value(int row, int column) const;

private:
    struct Page
    {
        mutable QSqlQuery query; // seek moves its position
        int first = 0;
        int rows = 0;
    };
    std::vector<Page> m_pages;
    int m_count = 0;
};
