#include "archive/filters/listfilters.h"

#include "archive/filters/filterstatements.h"
#include "settings/configflags.h"

namespace {

// Last name, ", " and first name; the first name alone without a last name.
QString patientFullName()
{
    return QStringLiteral("CASE WHEN patients.last_name IS NULL OR patients.last_name = '' THEN patients.first_name "
                          "ELSE patients.last_name || ', ' || IFNULL(patients.first_name, '') END");
}

QString operatorFullName(const char* alias)
{
    const QString a = QLatin1String(alias);
    return a + QLatin1String(".last_name || ', ' || ") + a + QLatin1String(".first_name");
}

} // namespace

// Every link of a study may be missing (a removed operator or institute, a plug-in not installed
// here): the outer joins keep such a study in the list.
StudyQueryFilter::StudyQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(baseQuery());
    clear();
    setGroupingSuffix(QStringLiteral(" GROUP BY studies.id"));
}

QString StudyQueryFilter::baseQuery()
{
    return QLatin1String("SELECT patients.id_ovt AS patient_id_ovt, ") + patientFullName() +
           QLatin1String(" AS patient_fullname, patients.sex AS sex, studies.id_ovt AS study_id_ovt, "
                         "(SELECT NULLIF(COUNT(*), 0) FROM documents AS counted WHERE counted.study_id = studies.id) "
                         "AS numdocs, plugins.name AS name, studies.plugin_uuid AS plugin_uuid, "
                         "studies.study_type AS study_type, studies.id AS study_id, ") +
           operatorFullName("creators") + QLatin1String(" AS creator_fullname, ") + operatorFullName("modifiers") +
           QLatin1String(" AS modifier_fullname, institutes.name AS institute_name, creators.id AS id, "
                         "institutes.id AS id, studies.creation_date AS study_creation_date, "
                         "studies.modification_date AS study_modification_date, "
                         "GROUP_CONCAT(protocols.id, ',') AS protocol_id, "
                         "GROUP_CONCAT(protocols.name, ',') AS protocol_name, "
                         "(SELECT GROUP_CONCAT(every.name, ',') FROM studies_protocols AS linked "
                         "JOIN protocols AS every ON every.id = linked.protocol_id "
                         "WHERE linked.study_id = studies.id) AS all_protocols "
                         "FROM studies "
                         "LEFT JOIN patients ON patients.id = studies.patient_id "
                         "LEFT JOIN operators AS creators ON creators.id = studies.creator_id "
                         "LEFT JOIN operators AS modifiers ON modifiers.id = studies.last_modifier_id "
                         "LEFT JOIN institutes ON institutes.id = studies.institute_id "
                         "LEFT JOIN plugins ON plugins.uuid = studies.plugin_uuid "
                         "LEFT JOIN studies_protocols ON studies_protocols.study_id = studies.id "
                         "LEFT JOIN protocols ON protocols.id = studies_protocols.protocol_id");
}

QVariantMap StudyQueryFilter::getSingleStudy(QString id)
{
    return filterstatements::singleRecord(
        QStringLiteral("StudyQueryFilter::getSingleStudy"),
        QStringLiteral("SELECT studies.id, studies.id_ovt, studies.study_type, studies.plugin_uuid FROM studies "
                       "WHERE studies.id = :id"),
        {{QStringLiteral(":id"), id}},
        {QStringLiteral("id"), QStringLiteral("id_ovt"), QStringLiteral("study_type"), QStringLiteral("plugin_uuid")});
}

QString StudyQueryFilter::getInnerClause() const
{
    if (innerClause().isEmpty())
        return QString();
    return QLatin1String(" AND studies.id IN (SELECT sd_studyID FROM ( ") + innerClause() + QLatin1String(" ) rs)");
}

QString StudyQueryFilter::getCustomCondition(const QString& placeholder) const
{
    return filterstatements::searchExpression(
        {QStringLiteral("study_id_ovt"), QStringLiteral("patient_fullname"), QStringLiteral("creator_fullname")},
        placeholder);
}

// A document keeps its row when its operators or its study's patient are gone.
DocumentQueryFilter::DocumentQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(baseQuery(ConfigFlags::value(QStringLiteral("USE_CUSTOM_TAGS")).toBool()));
    clear();
    setGroupingSuffix(QStringLiteral(" GROUP BY documents.id"));
}

QString DocumentQueryFilter::baseQuery(bool customTags)
{
    return QLatin1String("SELECT documents.id AS document_id, documents.id_ovt AS document_id_ovt, "
                         "documents.study_id AS sd_studyID, GROUP_CONCAT(tags.id, ',') AS tag_id, "
                         "GROUP_CONCAT(tags.name, ',') AS tag_name, "
                         "(SELECT GROUP_CONCAT(tags.id || '#' || tags.name, ',') FROM documents_tags AS linked "
                         "JOIN tags ON tags.id = linked.tag_id WHERE linked.document_id = documents.id") +
           (customTags ? QLatin1String("") : QLatin1String(" AND tags.id < 0 ")) +
           QLatin1String(") AS all_tags, studies.id_ovt AS study_id_ovt, studies.study_type AS study_type, "
                         "patients.id_ovt AS doc_patient_id_ovt, IFNULL(") +
           patientFullName() + QLatin1String(", '') AS doc_patient_fullname, ") + operatorFullName("creators") +
           QLatin1String(" AS doc_creator_fullname, ") + operatorFullName("modifiers") +
           QLatin1String(" AS doc_modifier_fullname, documents.creation_date AS doc_creation_date, "
                         "documents.modification_date AS doc_modification_date, "
                         "documents.document_type AS document_type "
                         "FROM documents "
                         "LEFT JOIN operators AS creators ON creators.id = documents.creator_id "
                         "LEFT JOIN operators AS modifiers ON modifiers.id = documents.last_modifier_id "
                         "LEFT JOIN documents_tags ON documents_tags.document_id = documents.id "
                         "LEFT JOIN tags ON tags.id = documents_tags.tag_id "
                         "LEFT JOIN studies ON studies.id = documents.study_id "
                         "LEFT JOIN patients ON patients.id = studies.patient_id");
}

QVariantMap DocumentQueryFilter::getSingleDocument(QString ovt_doc)
{
    return filterstatements::singleRecord(
        QStringLiteral("DocumentQueryFilter::getSingleDocument"),
        QStringLiteral("SELECT documents.id, documents.id_ovt, documents.study_id FROM documents "
                       "WHERE documents.id_ovt = :id_ovt"),
        {{QStringLiteral(":id_ovt"), ovt_doc}},
        {QStringLiteral("id"), QStringLiteral("id_ovt"), QStringLiteral("study_id")});
}

QString DocumentQueryFilter::getInnerClause() const
{
    if (innerClause().isEmpty())
        return QString();
    return QLatin1String(" AND sd_studyID IN (SELECT study_id FROM ( ") + innerClause() + QLatin1String(" ) rs)");
}

QString DocumentQueryFilter::getCustomCondition(const QString& placeholder) const
{
    return filterstatements::searchExpression({QStringLiteral("document_id_ovt"), QStringLiteral("study_id_ovt"),
                                               QStringLiteral("doc_patient_fullname"),
                                               QStringLiteral("doc_creator_fullname")},
                                              placeholder);
}

PatientQueryFilter::PatientQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setBaseQuery(QStringLiteral("SELECT *, last_name || ', ' || first_name AS patient_fullname FROM patients"));
    clear();
}

QVariantMap PatientQueryFilter::getSinglePatient(QString ovt_pat)
{
    return filterstatements::singleRecord(
        QStringLiteral("PatientQueryFilter::getSinglePatient"),
        QStringLiteral("SELECT patients.id, patients.id_ovt, patients.first_name, patients.middle_name, "
                       "patients.last_name, patients.birthdate, patients.sex FROM patients "
                       "WHERE patients.id_ovt = :id_ovt"),
        {{QStringLiteral(":id_ovt"), ovt_pat}},
        {QStringLiteral("id"), QStringLiteral("id_ovt"), QStringLiteral("first_name"), QStringLiteral("middle_name"),
         QStringLiteral("last_name"), QStringLiteral("birthdate"), QStringLiteral("sex")});
}

QString PatientQueryFilter::getCustomCondition(const QString& placeholder) const
{
    return filterstatements::searchExpression({QStringLiteral("first_name"), QStringLiteral("middle_name"),
                                               QStringLiteral("last_name"), QStringLiteral("id_ovt")},
                                              placeholder);
}
