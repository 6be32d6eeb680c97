/*
 * Fills and inspects the operator tables of the open archive with plain SQL, so that account and
 * login tests can set up a state and check the result without going through the code under test.
 * The functions all work on the connection from storage::db(), so an archive must be open first.
 * Failures are reported through return values, which the caller has to check.
 */
#pragma once

// Operator accounts written straight into the archive, for the tests of accounts and logins.

#include "archive/ovt_storage.h"
#include "archive/user.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace ovt::test {

// The one rule tying a user name to its password: addOperator stores its hash, and a test can log
// in with the same call, such as "ann-pw" for "ann".
inline QString passwordOf(const QString& username)
{
    return username + QStringLiteral("-pw");
}

// An account whose password is passwordOf(username); its id, -1 on failure.
inline int addOperator(const QString& username, quint32 permissions, bool active = true,
                       const QString& hint = QString())
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral(
        "INSERT INTO operators (id_ovt, username, password, first_name, last_name, permissions, password_hint, "
        "active, creation_date, modification_date) VALUES (:id_ovt, :username, :password, :first, :last, "
        ":permissions, :hint, :active, '2024-01-02T03:04:05.006Z', '2024-01-02T03:04:05.006Z')"));
    // Derived from the user name, so different names also get different codes.
    query.bindValue(QStringLiteral(":id_ovt"), QStringLiteral("X") + username);
    query.bindValue(QStringLiteral(":username"), username);
    query.bindValue(QStringLiteral(":password"), hashPassword(passwordOf(username)));
    query.bindValue(QStringLiteral(":first"), username + QStringLiteral("-first"));
    query.bindValue(QStringLiteral(":last"), username + QStringLiteral("-last"));
    query.bindValue(QStringLiteral(":permissions"), permissions);
    // Only a null string becomes SQL NULL; an empty but non-null hint is bound as a string.
    query.bindValue(QStringLiteral(":hint"), hint.isNull() ? QVariant() : QVariant(hint));
    query.bindValue(QStringLiteral(":active"), active);
    if (!query.exec())
        return -1;
    return query.lastInsertId().toInt();
}

// One column of one operator row; an invalid QVariant when there is no such row.
inline QVariant operatorValue(int id, const char* column)
{
    QSqlQuery query(*storage::db());
    // A column name cannot be a bound parameter, so it is put into the text and must be a plain
    // column name; the id is bound.
    query.prepare(QStringLiteral("SELECT %1 FROM operators WHERE id = :id").arg(QLatin1String(column)));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Stops at the first statement that fails. It opens no transaction itself, so the statements
// before that one are not undone here.
inline bool execAll(const QStringList& statements)
{
    QSqlQuery query(*storage::db());
    for (const QString& statement : statements) {
        if (!query.exec(statement))
            return false;
    }
    return true;
}

inline int countRows(const QString& table, const QString& where = QString())
{
    QSqlQuery query(*storage::db());
    // The condition carries its own keyword, as in "WHERE active = 1"; left out, the whole table
    // is counted. A failed query gives -1, which differs from an empty table's 0.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(table, where);
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

inline bool emptyOperatorTables()
{
    // Rows that refer to others go first: documents name studies and operators, and studies name
    // plug-ins and operators. Enforced foreign keys would refuse the opposite order.
    return execAll({QStringLiteral("DELETE FROM documents"), QStringLiteral("DELETE FROM studies"),
                    QStringLiteral("DELETE FROM plugins"),
                    QStringLiteral("DELETE FROM lastlog"), QStringLiteral("DELETE FROM operators")});
}

} // namespace ovt::test
