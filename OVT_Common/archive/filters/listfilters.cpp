#include "archive/filters/listfilters.h"

#include "archive/filters/filterstatements.h"
#include "archive/listchanges.h"
#include "archive/missinglinks.h"
#include "archive/ovt_storage.h"
#include "archive/rowset.h"
#include "archive/searchcounts.h"
#include "archive/typecounts.h"
#include "settings/configflags.h"

#include <algorithm>

namespace {

// Last name, ", " and first name; the first name alone without a last name. Without an alias, as the
// indexes on the patients' names have it.
QString patientFullName(const char* alias = "patients")
{
    const QString prefix = *alias ? QLatin1String(alias) + u'.' : QString();
    return QStringLiteral("CASE WHEN %1last_name IS NULL OR %1last_name = '' THEN %1first_name "
                          "ELSE %1last_name || ', ' || IFNULL(%1first_name, '') END")
        .arg(prefix);
}

// The document list shows no name as an empty text.
QString documentPatientName(const char* alias = "patients")
{
    return QLatin1String("IFNULL(") + patientFullName(alias) + QLatin1String(", '')");
}

// The studies without a patient: none named, or one that is gone. The archive's missing links list
// the patients gone; without them, the ids the studies name are few beside the studies and are stepped
// through in the index, each once.
QString studiesWithoutPatient(bool missingLinks)
{
    if (missingLinks)
        return QStringLiteral("SELECT studies.id FROM studies WHERE studies.patient_id IS NULL OR studies.patient_id IN ("
                              "SELECT missing.patient_id FROM %1 AS missing WHERE NOT EXISTS (SELECT 1 FROM patients "
                              "WHERE patients.id = missing.patient_id))")
            .arg(QLatin1String(archive::MissingLinks::patientsTable));
    return QStringLiteral(
        "SELECT studies.id FROM studies WHERE studies.patient_id IS NULL OR studies.patient_id IN ("
        "WITH RECURSIVE named(patient_id) AS (SELECT MIN(patient_id) FROM studies UNION ALL "
        "SELECT (SELECT MIN(patient_id) FROM studies WHERE patient_id > named.patient_id) FROM named "
        "WHERE named.patient_id IS NOT NULL) "
        "SELECT patient_id FROM named WHERE patient_id IS NOT NULL AND patient_id NOT IN (SELECT id FROM patients))");
}

// The studies that documents name and that are gone: listed by the archive's missing links, or else
// found among the study ids of every document.
QString studiesGone(bool missingLinks)
{
    if (missingLinks)
        return QStringLiteral("SELECT missing.study_id FROM %1 AS missing WHERE NOT EXISTS (SELECT 1 FROM studies WHERE "
                              "studies.id = missing.study_id)")
            .arg(QLatin1String(archive::MissingLinks::studiesTable));
    return QStringLiteral("SELECT listed.study_id FROM (SELECT DISTINCT study_id FROM documents) AS listed "
                          "WHERE listed.study_id NOT IN (SELECT id FROM studies)");
}

bool hasMissingLinks()
{
    return archive::MissingLinks::present(*storage::db());
}

QString operatorFullName(const char* alias)
{
    const QString a = QLatin1String(alias);
    return a + QLatin1String(".last_name || ', ' || ") + a + QLatin1String(".first_name");
}

// "id, id, ..." in ascending order.
QString idList(const QSet<qint64>& ids)
{
    QList<qint64> sorted = ids.values();
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (const qint64 id : sorted)
        texts.append(QString::number(id));
    return texts.join(QLatin1String(", "));
}

// `select` ("<id> FROM ... WHERE ... IN (%1)") for the ids, as the one value of RowSet::function.
QString rowsOf(const char* id, const char* select, const QSet<qint64>& ids)
{
    return QLatin1String("SELECT ") + QLatin1String(RowSet::function) + u'(' + QLatin1String(id) + QLatin1String(") ") +
           QString::fromLatin1(select).arg(idList(ids));
}

using Join = JoinedListStatement::Join;
using Column = JoinedListStatement::Column;

QString linkedMarker()
{
    return QLatin1String(JoinedListStatement::linkedMarker);
}

// Every link of a study may be missing (a removed operator or institute, a plug-in not installed
// here): the outer joins keep such a study in the list. Its protocols are linked rows, read per study.
std::unique_ptr<ListStatement> studyList()
{
    const QString protocols = QStringLiteral("FROM studies_protocols LEFT JOIN protocols ON protocols.id = "
                                             "studies_protocols.protocol_id WHERE studies_protocols.study_id = "
                                             "studies.id");
    const QList<Join> joins{
        {QStringLiteral("patients"), QStringLiteral(" LEFT JOIN patients ON patients.id = studies.patient_id"), {}},
        {QStringLiteral("creators"),
         QStringLiteral(" LEFT JOIN operators AS creators ON creators.id = studies.creator_id"), {}},
        {QStringLiteral("modifiers"),
         QStringLiteral(" LEFT JOIN operators AS modifiers ON modifiers.id = studies.last_modifier_id"), {}},
        {QStringLiteral("institutes"),
         QStringLiteral(" LEFT JOIN institutes ON institutes.id = studies.institute_id"), {}},
        {QStringLiteral("plugins"), QStringLiteral(" LEFT JOIN plugins ON plugins.uuid = studies.plugin_uuid"), {}},
    };
    const QList<Column> columns{
        {QStringLiteral("patient_id_ovt"), QStringLiteral("patients.id_ovt"), QStringLiteral("patients")},
        {QStringLiteral("patient_fullname"), patientFullName(), QStringLiteral("patients")},
        {QStringLiteral("sex"), QStringLiteral("patients.sex"), QStringLiteral("patients")},
        {QStringLiteral("study_id_ovt"), QStringLiteral("studies.id_ovt"), {}},
        {QStringLiteral("numdocs"),
         QStringLiteral("(SELECT NULLIF(COUNT(*), 0) FROM documents AS counted WHERE counted.study_id = studies.id)"),
         {}},
        {QStringLiteral("name"), QStringLiteral("plugins.name"), QStringLiteral("plugins")},
        {QStringLiteral("plugin_uuid"), QStringLiteral("studies.plugin_uuid"), {}},
        {QStringLiteral("study_type"), QStringLiteral("studies.study_type"), {}},
        {QStringLiteral("study_id"), QStringLiteral("studies.id"), {}},
        {QStringLiteral("creator_fullname"), operatorFullName("creators"), QStringLiteral("creators")},
        {QStringLiteral("modifier_fullname"), operatorFullName("modifiers"), QStringLiteral("modifiers")},
        {QStringLiteral("institute_name"), QStringLiteral("institutes.name"), QStringLiteral("institutes")},
        {QStringLiteral("id"), QStringLiteral("creators.id"), QStringLiteral("creators")},
        {QStringLiteral("id"), QStringLiteral("institutes.id"), QStringLiteral("institutes")},
        {QStringLiteral("study_creation_date"), QStringLiteral("studies.creation_date"), {}},
        {QStringLiteral("study_modification_date"), QStringLiteral("studies.modification_date"), {}},
        {QStringLiteral("protocol_id"),
         QLatin1String("(SELECT GROUP_CONCAT(protocols.id, ',') ") + protocols + linkedMarker() + u')', {}},
        {QStringLiteral("protocol_name"),
         QLatin1String("(SELECT GROUP_CONCAT(protocols.name, ',') ") + protocols + linkedMarker() + u')', {}},
        {QStringLiteral("all_protocols"),
         QStringLiteral("(SELECT GROUP_CONCAT(every.name, ',') FROM studies_protocols AS linked "
                        "JOIN protocols AS every ON every.id = linked.protocol_id WHERE linked.study_id = studies.id)"),
         {}},
    };
    // Sorted by the patient's name: the patients in the order of that name, each with their studies.
    const JoinedListStatement::Walk byPatient{
        QStringLiteral("patient_fullname"),
        QStringLiteral("patients CROSS JOIN studies"),
        QStringLiteral("studies.patient_id = patients.id"),
        {QStringLiteral("patients")},
        {QStringLiteral("patients_fullname_index"), QStringLiteral("studies_patient_id_index")},
        QStringLiteral("NULL"),
        studiesWithoutPatient(hasMissingLinks()),
        QStringLiteral("NOT EXISTS (SELECT 1 FROM patients AS walked_patient WHERE walked_patient.id = "
                       "studies.patient_id)")};
    auto statement = std::make_unique<JoinedListStatement>(
        QStringLiteral("studies"), QStringLiteral("studies.id"), joins, columns,
        JoinedListStatement::Link{{QStringLiteral("studies_protocols"), QStringLiteral("protocols")}, protocols},
        QList<JoinedListStatement::Walk>{byPatient});
    // The document list takes the studies' ids (DocumentQueryFilter::getInnerClause).
    statement->setOfferedColumns({QStringLiteral("study_id")});
    // A study's place depends on its own row and links, its patient's, and its documents' (the
    // document list that restricts it, its document count).
    statement->setChangedRows([](const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements) {
        ids->unite(changes.studies);
        ids->unite(changes.documentStudies);
        if (!changes.patients.isEmpty())
            statements->append(
                rowsOf("studies.id", "FROM studies WHERE studies.patient_id IN (%1)", changes.patients));
        return true;
    });
    return statement;
}

// A document keeps its row when its operators or its study's patient are gone. Its tags are linked
// rows, read per document.
std::unique_ptr<ListStatement> documentList(bool customTags)
{
    const QString tags = QStringLiteral("FROM documents_tags LEFT JOIN tags ON tags.id = documents_tags.tag_id "
                                        "WHERE documents_tags.document_id = documents.id");
    const QList<Join> joins{
        {QStringLiteral("creators"),
         QStringLiteral(" LEFT JOIN operators AS creators ON creators.id = documents.creator_id"), {}},
        {QStringLiteral("modifiers"),
         QStringLiteral(" LEFT JOIN operators AS modifiers ON modifiers.id = documents.last_modifier_id"), {}},
        {QStringLiteral("studies"), QStringLiteral(" LEFT JOIN studies ON studies.id = documents.study_id"), {}},
        {QStringLiteral("patients"), QStringLiteral(" LEFT JOIN patients ON patients.id = studies.patient_id"),
         QStringLiteral("studies")},
    };
    const QList<Column> columns{
        {QStringLiteral("document_id"), QStringLiteral("documents.id"), {}},
        {QStringLiteral("document_id_ovt"), QStringLiteral("documents.id_ovt"), {}},
        {QStringLiteral("sd_studyID"), QStringLiteral("documents.study_id"), {}},
        {QStringLiteral("tag_id"), QLatin1String("(SELECT GROUP_CONCAT(tags.id, ',') ") + tags + linkedMarker() + u')',
         {}},
        {QStringLiteral("tag_name"),
         QLatin1String("(SELECT GROUP_CONCAT(tags.name, ',') ") + tags + linkedMarker() + u')', {}},
        {QStringLiteral("all_tags"),
         QLatin1String("(SELECT GROUP_CONCAT(tags.id || '#' || tags.name, ',') FROM documents_tags AS linked "
                       "JOIN tags ON tags.id = linked.tag_id WHERE linked.document_id = documents.id") +
             (customTags ? QLatin1String("") : QLatin1String(" AND tags.id < 0 ")) + u')',
         {}},
        {QStringLiteral("study_id_ovt"), QStringLiteral("studies.id_ovt"), QStringLiteral("studies")},
        {QStringLiteral("study_type"), QStringLiteral("studies.study_type"), QStringLiteral("studies")},
        {QStringLiteral("doc_patient_id_ovt"), QStringLiteral("patients.id_ovt"), QStringLiteral("patients")},
        {QStringLiteral("doc_patient_fullname"), documentPatientName(), QStringLiteral("patients")},
        {QStringLiteral("doc_creator_fullname"), operatorFullName("creators"), QStringLiteral("creators")},
        {QStringLiteral("doc_modifier_fullname"), operatorFullName("modifiers"), QStringLiteral("modifiers")},
        {QStringLiteral("doc_creation_date"), QStringLiteral("documents.creation_date"), {}},
        {QStringLiteral("doc_modification_date"), QStringLiteral("documents.modification_date"), {}},
        {QStringLiteral("document_type"), QStringLiteral("documents.document_type"), {}},
    };
    // Sorted by the patient's name: the patients in the order of that name, their studies, their
    // documents. Without a patient are the documents of the studies without one and those whose study
    // is gone.
    const bool missingLinks = hasMissingLinks();
    const JoinedListStatement::Walk byPatient{
        QStringLiteral("doc_patient_fullname"),
        QStringLiteral("patients CROSS JOIN studies CROSS JOIN documents"),
        QStringLiteral("studies.patient_id = patients.id AND documents.study_id = studies.id"),
        {QStringLiteral("patients"), QStringLiteral("studies")},
        {QStringLiteral("patients_document_name_index"), QStringLiteral("studies_patient_id_index"),
         QStringLiteral("documents_study_id_type_index")},
        QStringLiteral("''"),
        QLatin1String("SELECT documents.id FROM documents WHERE documents.study_id IN (") +
            studiesWithoutPatient(missingLinks) + QLatin1String(" UNION ALL ") + studiesGone(missingLinks) + u')',
        QStringLiteral("NOT EXISTS (SELECT 1 FROM studies AS walked_study CROSS JOIN patients AS walked_patient "
                       "WHERE walked_study.id = documents.study_id AND walked_patient.id = walked_study.patient_id)")};
    auto statement = std::make_unique<JoinedListStatement>(
        QStringLiteral("documents"), QStringLiteral("documents.id"), joins, columns,
        JoinedListStatement::Link{{QStringLiteral("documents_tags"), QStringLiteral("tags")}, tags},
        QList<JoinedListStatement::Walk>{byPatient});
    // The study list takes the documents' study ids (StudyQueryFilter::getInnerClause).
    statement->setOfferedColumns({QStringLiteral("sd_studyID")});
    // A document's place depends on its own row and tags, its study's and that study's patient's (the
    // study list that restricts it, too), and on a condition of the study list that restricts it that
    // counts the study's documents.
    statement->setChangedRows([](const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements) {
        ids->unite(changes.documents);
        const QSet<qint64> studies = changes.studies + changes.documentStudies;
        if (!studies.isEmpty())
            statements->append(
                rowsOf("documents.id", "FROM documents WHERE documents.study_id IN (%1)", studies));
        if (!changes.patients.isEmpty())
            statements->append(rowsOf("documents.id",
                                      "FROM documents WHERE documents.study_id IN (SELECT studies.id FROM studies "
                                      "WHERE studies.patient_id IN (%1))",
                                      changes.patients));
        return true;
    });
    return statement;
}

} // namespace

QStringList ArchiveListIndexes::walkStatements()
{
    return {QLatin1String("CREATE INDEX IF NOT EXISTS studies_patient_id_index ON studies (patient_id)"),
            QLatin1String("CREATE INDEX IF NOT EXISTS patients_fullname_index ON patients (") + patientFullName("") +
                u')',
            QLatin1String("CREATE INDEX IF NOT EXISTS patients_document_name_index ON patients (") +
                documentPatientName("") + u')'};
}

StudyQueryFilter::StudyQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setListStatement(studyList());
    clear();
}

QString StudyQueryFilter::baseQuery()
{
    return studyList()->baseQuery();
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

// The studies that have a document in the other list's rows, looked up per study (through the
// documents' study index) rather than collecting every document of that list first.
QString StudyQueryFilter::getInnerClause() const
{
    if (innerClause().isEmpty())
        return QString();
    return QLatin1String(" AND EXISTS (SELECT 1 FROM ( ") + innerStatement() +
           QLatin1String(" ) rs WHERE rs.sd_studyID = studies.id)");
}

// The search columns study_id_ovt, patient_fullname and creator_fullname, with the names matched in
// their own tables once rather than joined for every study.
QString StudyQueryFilter::getCustomCondition(const QString& placeholder) const
{
    return QStringLiteral("(studies.id_ovt LIKE %1 OR studies.patient_id IN (SELECT searched.id FROM patients AS "
                          "searched WHERE %2 LIKE %1) OR studies.creator_id IN (SELECT searched.id FROM operators AS "
                          "searched WHERE %3 LIKE %1))")
        .arg(placeholder, patientFullName("searched"), operatorFullName("searched"));
}

// Counted as sets of study ids, each found through an index (the codes' own, the studies of the
// patients found); the studies of an operator whose name matches are looked for only when there is
// one.
QString StudyQueryFilter::getCustomCountCondition(const QString& placeholder) const
{
    return QStringLiteral("(studies.id IN (SELECT matched.id FROM studies AS matched WHERE matched.id_ovt LIKE %1) OR "
                          "studies.patient_id IN (SELECT searched.id FROM patients AS searched WHERE %2 LIKE %1) OR "
                          "studies.id IN (SELECT matched.id FROM studies AS matched WHERE EXISTS (SELECT 1 FROM "
                          "operators AS searched WHERE %3 LIKE %1) AND matched.creator_id IN (SELECT searched.id FROM "
                          "operators AS searched WHERE %3 LIKE %1)))")
        .arg(placeholder, patientFullName("searched"), operatorFullName("searched"));
}

namespace {

// The rows of `table` (as "matched") created by an operator whose name matches, read only when one does:
// the creators have no index.
QString rowsOfMatchingCreators(const char* table, const QString& placeholder)
{
    return QStringLiteral("SELECT matched.id FROM (SELECT 1 WHERE EXISTS (SELECT 1 FROM operators AS searched WHERE "
                          "%3 LIKE %1)) AS anyone CROSS JOIN %2 AS matched WHERE matched.creator_id IN (SELECT "
                          "searched.id FROM operators AS searched WHERE %3 LIKE %1)")
        .arg(placeholder, QLatin1String(table), operatorFullName("searched"));
}

} // namespace

// The studies of a matching code (scanned in the codes' index), of the patients found (through the
// studies' index on their patient) and of a matching operator.
QString StudyQueryFilter::getCustomRows(const QString& placeholder) const
{
    return QStringLiteral("SELECT matched.id AS ovt_row_id FROM studies AS matched WHERE matched.id_ovt LIKE %1 UNION "
                          "ALL SELECT matched.id FROM patients AS searched CROSS JOIN studies AS matched WHERE %2 LIKE "
                          "%1 AND matched.patient_id = searched.id UNION ALL %3")
        .arg(placeholder, patientFullName("searched"), rowsOfMatchingCreators("studies", placeholder));
}

DocumentQueryFilter::DocumentQueryFilter(QObject* parent) : OVTQueryModel(parent)
{
    setListStatement(documentList(ConfigFlags::value(QStringLiteral("USE_CUSTOM_TAGS")).toBool()));
    clear();
}

QString DocumentQueryFilter::baseQuery(bool customTags)
{
    return documentList(customTags)->baseQuery();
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

// The documents whose study is among the other list's rows, for a page read in its order: each
// document's study looked up by its id, rather than all those studies collected for every page.
QString DocumentQueryFilter::getInnerClause() const
{
    if (innerClause().isEmpty())
        return QString();
    return QLatin1String(" AND EXISTS (SELECT 1 FROM ( ") + innerStatement() +
           QLatin1String(" ) rs WHERE rs.study_id = documents.study_id)");
}

// Counted, those studies are fewer than the documents: collected once, their documents found
// through the documents' study index.
QString DocumentQueryFilter::getInnerCountClause() const
{
    if (innerClause().isEmpty())
        return QString();
    return QLatin1String(" AND documents.study_id IN (SELECT study_id FROM ( ") + innerStatement() +
           QLatin1String(" ) rs)");
}

namespace {

// The studies whose code or patient's name matches: those of the patients found, through the studies'
// index on their patient, and those of a code found in the codes' index. A study without a patient has
// an empty name, which matches only where every code does.
QString searchedStudies(const QString& placeholder)
{
    return QStringLiteral("SELECT searched.id FROM studies AS searched WHERE searched.id_ovt LIKE %1 UNION ALL "
                          "SELECT searched.id FROM studies AS searched WHERE searched.patient_id IN (SELECT "
                          "searched_patient.id FROM patients AS searched_patient WHERE %2 LIKE %1)")
        .arg(placeholder, documentPatientName("searched_patient"));
}

} // namespace

// The search columns document_id_ovt, study_id_ovt, doc_patient_fullname and doc_creator_fullname,
// tested for one document after another (a page in its order stops at its last row): its study looked
// up by id, the patients and operators matched once rather than joined for every document.
QString DocumentQueryFilter::getCustomCondition(const QString& placeholder) const
{
    return QStringLiteral("(documents.id_ovt LIKE %1 OR EXISTS (SELECT 1 FROM studies AS searched WHERE searched.id = "
                          "documents.study_id AND (searched.id_ovt LIKE %1 OR searched.patient_id IN (SELECT "
                          "searched_patient.id FROM patients AS searched_patient WHERE %2 LIKE %1))) OR "
                          "documents.creator_id IN (SELECT searched.id FROM operators AS searched WHERE %3 LIKE %1))")
        .arg(placeholder, documentPatientName("searched_patient"), operatorFullName("searched"));
}

// Counted as sets of document ids, each found through an index (the codes' own, the documents of the
// studies found); the documents of an operator whose name matches are looked for only when there is
// one. The documents of the studies, usually the most, come last: SQLite keeps the ids of every set
// but the last.
QString DocumentQueryFilter::getCustomCountCondition(const QString& placeholder) const
{
    return QStringLiteral("(documents.id IN (SELECT matched.id FROM documents AS matched WHERE matched.id_ovt LIKE "
                          "%1) OR documents.id IN (SELECT matched.id FROM documents AS matched WHERE EXISTS (SELECT 1 "
                          "FROM operators AS searched WHERE %3 LIKE %1) AND matched.creator_id IN (SELECT searched.id "
                          "FROM operators AS searched WHERE %3 LIKE %1)) OR documents.study_id IN (%2))")
        .arg(placeholder, searchedStudies(placeholder), operatorFullName("searched"));
}

// The documents of a matching code, of the studies of a matching code or of the patients found (from
// each study through the documents' study index) and of a matching operator.
QString DocumentQueryFilter::getCustomRows(const QString& placeholder) const
{
    return QStringLiteral("SELECT matched.id AS ovt_row_id FROM documents AS matched WHERE matched.id_ovt LIKE %1 "
                          "UNION ALL SELECT matched.id FROM studies AS searched CROSS JOIN documents AS matched WHERE "
                          "searched.id_ovt LIKE %1 AND matched.study_id = searched.id UNION ALL SELECT matched.id FROM "
                          "patients AS searched_patient CROSS JOIN studies AS searched CROSS JOIN documents AS matched "
                          "WHERE %2 LIKE %1 AND searched.patient_id = searched_patient.id AND matched.study_id = "
                          "searched.id UNION ALL %3")
        .arg(placeholder, documentPatientName("searched_patient"), rowsOfMatchingCreators("documents", placeholder));
}

namespace {

// A list's conditions on the columns of `table` alone (any of its columns the list knows, or those of
// `columns`), as the type counts take them; empty for others.
QString keptCondition(const OVTQueryModel& list, const char* table, const QStringList& columns = {})
{
    QueryTextInput input;
    input.conditions = list.conditions();
    input.andPolicy = list.andPolicy();
    input.placeholderPrefix = list.placeholderPrefix();
    input.knownColumn = [&list](const QString& name) { return list.isKnownColumn(name); };
    return archive::TypeCounts::condition(input, QLatin1String(table), columns);
}

bool typeCountsPresent()
{
    return archive::TypeCounts::present(*storage::db());
}

} // namespace

// Restricted to the studies with a document of one type, conditions on the patients only: a sum over
// the patients' kept counts.
QString StudyQueryFilter::getKeptCount() const
{
    if (innerClause().isEmpty() || innerKeptCondition().isEmpty())
        return QString();
    const QString patients = getKeptCondition();
    if (patients.isEmpty() || !typeCountsPresent())
        return QString();
    return archive::TypeCounts::studyCount(patients, innerKeptCondition());
}

QString StudyQueryFilter::getKeptCondition() const
{
    return keptCondition(*this, "patients");
}

// The documents of the types the conditions pass, of the studies of the patients the other list's
// conditions pass: a sum over those patients' kept counts.
QString DocumentQueryFilter::getKeptCount() const
{
    if (innerClause().isEmpty() || innerKeptCondition().isEmpty())
        return QString();
    const QString types = getKeptCondition();
    if (types.isEmpty() || !typeCountsPresent())
        return QString();
    return archive::TypeCounts::documentCount(innerKeptCondition(), types);
}

QString DocumentQueryFilter::getKeptCondition() const
{
    return keptCondition(*this, "documents", {QStringLiteral("document_type")});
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

// The studies a search finds, summed per patient whose name matches and read for the codes that hold
// the rarest gram of the text.
QString StudyQueryFilter::getCustomCount(const QString& placeholder, const QString& pattern,
                                         QMap<QString, QVariant>* values) const
{
    return archive::SearchCounts::countStatement(*storage::db(), archive::SearchCounts::List::Studies,
                                                 {patientFullName("searched_patient"), operatorFullName("searched")},
                                                 placeholder, pattern, values);
}

QString DocumentQueryFilter::getCustomCount(const QString& placeholder, const QString& pattern,
                                            QMap<QString, QVariant>* values) const
{
    return archive::SearchCounts::countStatement(*storage::db(), archive::SearchCounts::List::Documents,
                                                 {documentPatientName("searched_patient"), operatorFullName("searched")},
                                                 placeholder, pattern, values);
}
