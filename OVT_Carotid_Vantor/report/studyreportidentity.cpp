/*
 * Fills the report's value map with the texts and properties that identify the study and the
 * people around it. insert writes the study and patient keys itself and leaves the address,
 * operator and institute fields to tables that pair a key ending with a model property. Study and
 * patient keys are always set, with substitute texts for a missing name, birth date or age,
 * whereas operator and institute keys are absent when there is no row to read.
 */
#include "report/studyreportidentity.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/user.h"
#include "study/studyentity.h"

#include <QCoreApplication>

namespace {

using KeysAndProperties = QList<QPair<const char*, const char*>>;

// The first text is the key ending, the second the property read: with the prefix "patient_", the
// first pair stores address_street under "patient_street".
const KeysAndProperties patientAddress = {{"street", "address_street"}, {"number", "address_number"},
                                          {"city", "address_city"},     {"zip", "address_zip"},
                                          {"region", "address_region"}, {"country", "address_country"},
                                          {"telephone", "telephone_number"}, {"email", "email"}};

const KeysAndProperties operatorKeys = {{"first_name", "first_name"},   {"middle_name", "middle_name"},
                                        {"last_name", "last_name"},     {"birthdate", "birthdate"},
                                        {"telephone", "telephone_number"}, {"email", "email"}};

const KeysAndProperties instituteKeys = {{"name", "name"},
                                         {"street", "address_street"},
                                         {"number", "address_number"},
                                         {"city", "address_city"},
                                         {"zip", "address_zip"},
                                         {"region", "address_region"},
                                         {"country", "address_country"},
                                         {"telephone", "telephone_number"},
                                         {"fax", "fax_number"},
                                         {"email", "email"}};

// QObject::property gives an invalid QVariant for a name the object does not have, so a mistyped
// property yields an empty entry under its key, not an error.
void insertProperties(QVariantMap& values, const QString& prefix, const QObject& object,
                      const KeysAndProperties& keys)
{
    for (const auto& [key, property] : keys)
        values.insert(prefix + QLatin1String(key), object.property(property));
}

// An id of −1 means that the study names no operator. Neither that nor a failed load clears keys
// already in the map, so the map should come without entries under this prefix.
void insertOperator(QVariantMap& values, const QString& prefix, int id)
{
    if (id == -1)
        return;
    User user;
    if (user.load(id))
        insertProperties(values, prefix, user, operatorKeys);
}

void insertInstitute(QVariantMap& values, int id)
{
    if (id == -1)
        return;
    Institute institute;
    if (institute.load(id))
        insertProperties(values, QStringLiteral("institute_"), institute, instituteKeys);
}

// Each text is a literal inside its own translate call because Qt's lupdate collects literals, not
// variables. The comparison is exact: an empty or lower-case value gives the dash.
QString translatedSex(const QString& sex)
{
    if (sex == QLatin1String("M"))
        return QCoreApplication::translate("CarotidStudyReport", "M");
    if (sex == QLatin1String("F"))
        return QCoreApplication::translate("CarotidStudyReport", "F");
    return QCoreApplication::translate("CarotidStudyReport", "-");
}

} // namespace

namespace studyreportidentity {

// The birth date is checked first, so the study is not asked for an age that has no basis. Any
// negative age becomes −1, while 0 stays a real age for a child in its first year.
int patientAge(StudyEntity& study, const Patient& patient)
{
    if (patient.birthdate().isNull())
        return -1;
    const int age = study.patientAgeAtStudyTime();
    return age < 0 ? -1 : age;
}

void insert(QVariantMap& values, StudyEntity& study, const Patient& patient)
{
    values.insert(QStringLiteral("study_ID"), study.getIdDate());
    // The conversion to local time comes before formatting and can change the day: 23:30 UTC on
    // March 1 prints as 03/02/yyyy in a zone two hours ahead.
    values.insert(QStringLiteral("study_creation_date"),
                  study.creation_date().toLocalTime().toString(QStringLiteral("MM/dd/yyyy")));
    // Despite its key, this value is a time of day such as "3:05 PM", without the date.
    values.insert(QStringLiteral("study_modification_date"),
                  study.modification_date().toLocalTime().toString(QStringLiteral("h:mm AP")));
    values.insert(QStringLiteral("study_type"), study.study_type());
    values.insert(QStringLiteral("study_notes"), study.notes());

    const QString patientId = patient.property("id_ovt").toString();
    values.insert(QStringLiteral("patient_id_ovt"), patientId);
    values.insert(QStringLiteral("patient_sex"), translatedSex(patient.sex()));
    // Only when all three names are empty does the id take the place of the first name. A patient
    // with just a last name keeps an empty first name.
    if (patient.first_name().isEmpty() && patient.middle_name().isEmpty() && patient.last_name().isEmpty()) {
        values.insert(QStringLiteral("patient_first_name"), patientId);
        values.insert(QStringLiteral("patient_middle_name"), QString());
        values.insert(QStringLiteral("patient_last_name"), QString());
    } else {
        values.insert(QStringLiteral("patient_first_name"), patient.first_name());
        values.insert(QStringLiteral("patient_middle_name"), patient.middle_name());
        values.insert(QStringLiteral("patient_last_name"), patient.last_name());
    }
    // The date is formatted as stored, without the local time conversion used for the study, so
    // the time zone cannot move a birthday to the next or previous day.
    const QDateTime birthdate = patient.birthdate();
    values.insert(QStringLiteral("patient_birthdate"), birthdate.isNull()
                                                           ? QStringLiteral("--")
                                                           : birthdate.date().toString(QStringLiteral("MM/dd/yyyy")));
    // insert replaces an existing key, so the address table must not gain an ending already
    // written above, such as "sex" or "birthdate"; the raw property would overwrite the prepared
    // text.
    insertProperties(values, QStringLiteral("patient_"), patient, patientAddress);
    const int age = patientAge(study, patient);
    // Age 0 is printed as "0"; only the −1 of patientAge becomes dashes.
    values.insert(QStringLiteral("patient_age"), age < 0 ? QStringLiteral("---") : QString::number(age));

    insertOperator(values, QStringLiteral("creator_"), study.creator_id());
    insertOperator(values, QStringLiteral("last_modifier_"), study.last_modifier_id());
    insertInstitute(values, study.institute_id());
}

} // namespace studyreportidentity
