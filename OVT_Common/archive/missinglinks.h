#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace archive {

// The links that a list sorted by the patient's name cannot follow from the patients: the study ids
// that documents name and no study has, and the patient ids that studies name and no patient has.
// Triggers keep them in the same transaction as the rows (of any connection, and of any build, the
// triggers being part of the archive), so that the rows such a list does not reach through the
// patients are found through them, not by going through every document. An id may stay after its row
// came back in place (a row replaced): readers test that the row is still missing.
class OVT_COMMON_EXPORT MissingLinks
{
public:
    // At start-up, on the open archive: makes the tables and their triggers where missing (a trigger of
    // another text is made anew) and, when any had to be made, fills the tables from the rows, all in
    // one transaction; `made` tells whether anything had to be made. False (logged) when they could not
    // be made.
    static bool prepare(QSqlDatabase& database, bool* made = nullptr);
    // Whether the archive has both tables.
    static bool present(QSqlDatabase& database);

    static constexpr const char* studiesTable = "list_missing_studies";
    static constexpr const char* patientsTable = "list_missing_patients";
    static QStringList triggerNames();
};

} // namespace archive
