#pragma once

// Shared by the tests that start the real program and read back the picture it saves.

#include "ovt_testsupport.h"

#include "archive/ovt_storage.h"
#include "archive/user.h"

#include <QColor>
#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

namespace ovt::test {

// The whole run of the program, login to quit, on a loaded machine.
constexpr int programRunTimeout = 120000;

// A pixel within a few steps of the expected colour: the drawing is antialiased.
inline bool nearColour(QRgb pixel, const char* expected)
{
    const QColor want = QColor::fromString(QLatin1String(expected));
    return qAbs(qRed(pixel) - want.red()) <= 8 && qAbs(qGreen(pixel) - want.green()) <= 8
           && qAbs(qBlue(pixel) - want.blue()) <= 8;
}

// A fresh archive with one active account (alice, "Secret1!"), closed again so that the program
// started afterwards opens it from the shared data folder.
inline bool storeArchiveWithAccount()
{
    if (!openFreshArchive())
        return false;
    bool stored = false;
    {
        QSqlQuery query(*storage::db());
        query.prepare(QStringLiteral("INSERT INTO operators (id_ovt, username, password, first_name, last_name, "
                                     "permissions, active, creation_date, modification_date) VALUES ('O1', 'alice', "
                                     ":password, 'Alice', 'Smith', 15, 1, :now, :now)"));
        query.bindValue(QStringLiteral(":password"), hashPassword(QStringLiteral("Secret1!")));
        query.bindValue(QStringLiteral(":now"), QDateTime::currentDateTimeUtc());
        stored = query.exec();
        query.finish();
    }
    closeArchive();
    return stored;
}

} // namespace ovt::test
