#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace archive {

// Makes each trigger of `triggers` (name, whole text as SQLite keeps it in the schema) that is missing
// or has another text; `made` tells whether any was. False (logged under `where`) when one cannot be
// made. For a transaction of the caller's.
bool makeTriggers(QSqlDatabase& database, const QList<QPair<QString, QString>>& triggers, const QString& where,
                  bool* made = nullptr);

// The names of `triggers` (name, text).
QStringList triggerNames(const QList<QPair<QString, QString>>& triggers);

// Whether the archive's schema holds an object of `type` ("table", "trigger") by each of `names`.
bool schemaHolds(QSqlDatabase& database, const QString& type, const QStringList& names);

// Tables that triggers keep in step with the archive's rows, made at start-up where missing.
struct KeptTables
{
    QString where;        // names their statements in the log
    QString name;         // what they are, for the warnings ("the missing links of the lists")
    QString without;      // what the lists do when they cannot be made
    bool present = false; // whether all of them were there before
    QStringList tables;   // the statements that make them (and their indexes) where missing
    QList<QPair<QString, QString>> triggers;
    std::function<bool()> fill; // fills them from the rows
};

// Makes the tables and triggers of `kept` where missing and, when anything had to be made (without every
// trigger all along they may have missed a write), fills them from the rows, all in one transaction;
// `made` tells whether anything was. False (logged) when they could not be made.
bool prepareKeptTables(QSqlDatabase& database, const KeptTables& kept, bool* made = nullptr);

} // namespace archive
