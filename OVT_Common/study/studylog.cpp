/*
 * Builds the text of the studies log: a header line of column names and one line of values for a
 * study. The header follows headerNames and the data line lists its values in the same order, so a
 * column added, dropped or moved in one has to change in the other. Both take their separator from
 * csvfields, so header and values split alike. Related records are read by property name through
 * text(), protocol names by a query of their own.
 */
#include "study/studyentity.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "archive/statementrunner.h"
#include "archive/user.h"
#include "services/stringsmanager.h"
#include "study/csvfields.h"

#include <QSqlQuery>

namespace {

// Translatable, yet always written as they stand: spreadsheets and scripts read the log by these names.
const char* const headerNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Study ID"),
    QT_TRANSLATE_NOOP("QObject", "Study Type"),
    QT_TRANSLATE_NOOP("QObject", "Study Date"),
    QT_TRANSLATE_NOOP("QObject", "Study Time"),
    QT_TRANSLATE_NOOP("QObject", "Study Protocols"),
    QT_TRANSLATE_NOOP("QObject", "Institute name"),
    QT_TRANSLATE_NOOP("QObject", "Operator First Name"),
    QT_TRANSLATE_NOOP("QObject", "Operator Middle Name"),
    QT_TRANSLATE_NOOP("QObject", "Operator Last Name"),
    QT_TRANSLATE_NOOP("QObject", "Patient ID"),
    QT_TRANSLATE_NOOP("QObject", "Patient First Name"),
    QT_TRANSLATE_NOOP("QObject", "Patient Middle Name"),
    QT_TRANSLATE_NOOP("QObject", "Patient Last Name"),
};

// A missing related record leaves its columns empty; the line keeps its thirteen columns.
QString text(const QObject* object, const char* property)
{
    // The property is looked up by its string at run time: renaming it in the record's class gives
    // an empty column here, not a compile error.
    return object ? object->property(property).toString() : QString();
}

// A failed statement (logged) leaves the column empty.
QStringList protocolNames(int studyId)
{
    QStringList names;
    QSqlQuery query(*storage::db());
    // The inner join skips a link whose protocol row is gone. The statement sets no order, so the
    // names come as the database returns them.
    if (!archive::runStatement(query, QStringLiteral("StudyEntity::exportStudiesLog - protocols"),
                               QStringLiteral("SELECT protocols.name FROM studies_protocols JOIN protocols ON "
                                              "(studies_protocols.protocol_id = protocols.id) WHERE "
                                              "studies_protocols.study_id = :id "),
                               {{QStringLiteral(":id"), studyId}}))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace

QString StudyEntity::exportLogGetHeader()
{
    QStringList names;
    for (const char* name : headerNames)
        names << QLatin1String(name);
    return names.join(QLatin1Char(csvfields::separator())) + u'\n';
}

QString StudyEntity::exportLogGetData()
{
    const char separator = csvfields::separator();
    const StringsManager* strings = stringsManager();
    // Converted once, so that the date and time columns describe the same local moment: 23:30 UTC
    // at UTC+2 is written as 01:30 with the next day's date.
    const QDateTime created = creation_date().toLocalTime();
    const Institute* studyInstitute = institute();
    const User* studyCreator = creator();
    const Patient* studyPatient = patient();
    // Same order as headerNames. Several protocols share one column, joined by tabs, so their
    // number never shifts the columns after them.
    const QStringList values = {
        getIdDate(),
        strings ? strings->getFriendlyName(study_type()) : QStringLiteral("--UNDEFINED--"),
        created.toString(QStringLiteral("MM/dd/yyyy")),
        created.toString(QStringLiteral("hh:mm:ss")),
        protocolNames(id()).join(u'\t'),
        text(studyInstitute, "name"),
        text(studyCreator, "first_name"),
        text(studyCreator, "middle_name"),
        text(studyCreator, "last_name"),
        text(studyPatient, "id_ovt"),
        text(studyPatient, "first_name"),
        text(studyPatient, "middle_name"),
        text(studyPatient, "last_name"),
    };
    return csvfields::line(values, separator);
}
