#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QSqlDatabase;

namespace archive {

// Makes each trigger of `triggers` (name, whole text as SQLite keeps it in the schema) that is missing
// or has another text; `made` tells whether any was. False (logged under `where`) when one cannot be
// made. For a transaction of the caller's.
bool makeTriggers(QSqlDatabase& database, const QList<QPair<QString, QString>>& triggers, const QString& where,
                  bool* made = nullptr);

} // namespace archive
