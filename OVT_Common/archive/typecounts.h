#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;
struct QueryTextInput;

namespace archive {

// The documents counted by their type and their study's patient, kept ahead of the writes: per study
// and type the documents (with the study's patient, while the study is there), and per patient and
// type the documents and the studies that have one of them. Triggers keep both tables in the same
// transaction as the rows (of any connection and any build, the triggers being part of the archive),
// so that the study list restricted to the studies with a document of one type, and the documents of a
// type restricted to the studies of the patients a condition selects, are counted as a sum over the
// patients instead of a walk through studies and documents.
class OVT_COMMON_EXPORT TypeCounts
{
public:
    // At start-up, on the open archive: makes the tables and their triggers where missing (a trigger of
    // another text is made anew) and, when any had to be made, fills the tables from the rows, all in
    // one transaction; `made` tells whether anything had to be made. False (logged) when they could not
    // be made.
    static bool prepare(QSqlDatabase& database, bool* made = nullptr);
    // Whether the archive has both tables and every trigger that keeps them.
    static bool present(QSqlDatabase& database);

    static constexpr const char* studiesTable = "list_type_studies";
    static constexpr const char* patientsTable = "list_type_patients";
    static QStringList triggerNames();

    // The conditions of `input` as one expression on the columns of `table` alone, with the placeholders
    // and values buildQueryText gives them; `columns` names the columns allowed (empty: any the input
    // knows). Empty when any condition is of another kind or names another column.
    static QString condition(const QueryTextInput& input, const QString& table, const QStringList& columns = {});

    // One whole number: the studies whose patient passes `patients` (an expression on "patients.")
    // with a document whose type passes `types` (on "documents.document_type"), -1 where `types`
    // passes more than one type; the documents whose type passes `types` in the studies of those
    // patients.
    static QString studyCount(const QString& patients, const QString& types);
    static QString documentCount(const QString& patients, const QString& types);
};

} // namespace archive
