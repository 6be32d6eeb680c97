#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The row counts a list has read, each by its statement and bound values, while the archive stays as
// it was (see archive::changeStamp): a rebuild that changes only the order, or nothing, or goes back to
// a recent search counts no row again. Any change of the archive drops them all.
class ListCounts
{
public:
    std::optional<qint64> find(const QString& stamp, const QString& statement, const QVariantList& values) const;
    void keep(const QString& stamp, const QString& statement, const QVariantList& values, qint64 rows);

    // The counts kept for one state of the archive: a few recent searches and the list's whole count.
    static constexpr int kept = 8;

private:
    struct Count
    {
        QString statement;
        QVariantList values;
        qint64 rows = 0;
    };
    QString m_stamp;
    QList<Count> m_counts; // the most recent first
};
