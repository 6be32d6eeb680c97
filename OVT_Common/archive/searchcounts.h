#pragma once

#include "ovt_common_global.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;

namespace archive {

// What a search of the study and document lists is counted from without reading the rows it finds:
// the studies and documents per patient (so that the patients' names' part of a count is a sum over
// the patients that match) and the three-letter pieces ("grams") of the lower-cased codes of studies
// and documents (so that the codes' part reads only the rows that hold the rarest piece of the text).
// Triggers keep them in the same transaction as the rows, of any connection and any build, the
// triggers being part of the archive. Counts are keyed by the id a row names, whether or not that row
// exists: the readers join the rows that do.
class OVT_COMMON_EXPORT SearchCounts
{
public:
    // At start-up, on the open archive: makes the tables and their triggers where missing (a trigger of
    // another text is made anew) and, when any had to be made, fills the tables from the rows, all in
    // one transaction; `made` tells whether anything had to be made. False (logged) when they could not
    // be made.
    static bool prepare(QSqlDatabase& database, bool* made = nullptr);
    // Whether the archive has the tables (made with their triggers and filled in one transaction).
    static bool present(QSqlDatabase& database);

    // The names of the lists' search, each an SQL expression over the aliases the statements below use.
    struct Names
    {
        QString patient;  // the patient's name over "searched_patient"
        QString operatorName; // an operator's name over "searched"
    };
    enum class List { Studies, Documents };
    // The statement of the number of rows of `list` that the search `pattern` (bound as `placeholder`,
    // "%text%") finds, with the values it binds besides the pattern added to `values`; empty when the
    // search is not counted so (then the rows are counted): a text shorter than a gram, one with LIKE's
    // wildcards, one whose rarest gram many codes hold, or one that an operator's name matches.
    static QString countStatement(QSqlDatabase& database, List list, const Names& names, const QString& placeholder,
                                  const QString& pattern, QMap<QString, QVariant>* values);

    static constexpr const char* patientsTable = "list_search_patients";
    static constexpr const char* positionsTable = "list_search_positions";
    static constexpr const char* documentGramsTable = "list_search_document_grams";
    static constexpr const char* studyGramsTable = "list_search_study_grams";
    // Codes longer than this (plus two) keep the empty gram instead, which every search reads.
    static constexpr int positions = 64;
    // More codes than these hold the rarest gram of a text, and its count reads the rows.
    static constexpr int candidateLimit = 2000;
    static QStringList triggerNames();
};

} // namespace archive
