#pragma once

#include "archive/ovt_storage.h"
#include "ovt_testsupport.h"

#include <QSqlQuery>
#include <QStringList>

namespace ovt::test {

// A small archive for the list and link tests:
// operators 1 Ann Smith, 2 Bob Jones, 3 (no first name) Solo;
// patients P1 Mario Rossi (M), P2 Anna without last name (F), P3 Verdi without first name (U);
// institute 1, protocols 1 "Proto A" and 2 "Proto B", custom tag 7 "Custom seven";
// study 1 (P1, institute 1, Ann/Bob, both protocols), study 2 (P2, no institute, Ann, Proto B),
// study 3 (P3, no operators, no documents);
// documents D1 (study 1, IMT, tags -1 and 7), D2 (study 1, Plaque, tag -2), D3 (study 2, IMT, no creator);
// media file 1 of study 1.
inline bool openListFixture()
{
    if (!openFreshArchive())
        return false;
    const QStringList statements{
        "INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')",
        "INSERT INTO operators (id, id_ovt, username, first_name, last_name, creation_date, modification_date) "
        "VALUES (1, 'X1', 'ann', 'Ann', 'Smith', '2024-01-01', '2024-01-01'), "
        "(2, 'X2', 'bob', 'Bob', 'Jones', '2024-01-01', '2024-01-01'), "
        "(3, 'X3', 'solo', NULL, 'Solo', '2024-01-01', '2024-01-01')",
        "INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, modification_date) "
        "VALUES (1, 'P1', 'Mario', 'Rossi', 'M', '1960-05-01', '2024-01-01', '2024-01-01'), "
        "(2, 'P2', 'Anna', NULL, 'F', '1970-05-01', '2024-01-01', '2024-01-01'), "
        "(3, 'P3', NULL, 'Verdi', 'U', '1980-05-01', '2024-01-01', '2024-01-01')",
        "INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) "
        "VALUES (1, 'X4', 'Hospital', '2024-01-01', '2024-01-01')",
        "INSERT INTO protocols (id, id_ovt, name, description, creation_date, modification_date) "
        "VALUES (1, 'X5', 'Proto A', 'first', '2024-01-01', '2024-01-01'), "
        "(2, 'X6', 'Proto B', 'second', '2024-01-01', '2024-01-01')",
        "INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) "
        "VALUES (7, 'X7', 'Custom seven', '2024-01-01', '2024-01-01')",
        "INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
        "last_modifier_id, creation_date, modification_date) VALUES "
        "(1, 'S1', 'car', 'Carotid', 1, 1, 1, 2, '2024-02-01', '2024-02-02'), "
        "(2, 'S2', 'car', 'Carotid', 2, NULL, 1, 1, '2024-03-01', '2024-03-01'), "
        "(3, 'S3', 'car', 'Carotid', 3, 1, NULL, NULL, '2024-04-01', '2024-04-01')",
        "INSERT INTO studies_protocols (study_id, protocol_id) VALUES (1, 1), (1, 2), (2, 2)",
        "INSERT INTO documents (id, id_ovt, study_id, document_type, creator_id, last_modifier_id, creation_date, "
        "modification_date) VALUES (1, 'D1', 1, 'IMT', 1, 1, '2024-02-01', '2024-02-01'), "
        "(2, 'D2', 1, 'Plaque', 2, 2, '2024-02-03', '2024-02-03'), "
        "(3, 'D3', 2, 'IMT', NULL, NULL, '2024-03-01', '2024-03-01')",
        "INSERT INTO documents_tags (document_id, tag_id) VALUES (1, -1), (1, 7), (2, -2)",
        "INSERT INTO files (id, id_ovt, name_prefix, ext, study_id, creation_date, modification_date) "
        "VALUES (1, '240201', 'clip', 'mp4', 1, '2024-02-01', '2024-02-01')",
    };
    for (const QString& statement : statements) {
        QSqlQuery q(*storage::db());
        if (!q.exec(statement)) {
            storage::queryFailed(QStringLiteral("list fixture"), q);
            return false;
        }
    }
    return true;
}

} // namespace ovt::test
