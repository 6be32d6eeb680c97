/*
 * Maps a patient object onto one row of the patients table. The setters change only the object and
 * signal it; save checks write access and leaves the storing to OVTModel, whose overridden hooks
 * here supply the statements, bind the values and read a row back. One ordered column list
 * produces the insert, update and select texts, while binding and reading name the same columns
 * again one by one, so the three places must change together. Import and the patient ID check both
 * rest on the same lookup by patient ID.
 */
#include "archive/patient.h"

#include "archive/archivelookup.h"
#include "archive/statementrunner.h"
#include "services/assign.h"
#include "archive/olderrecord.h"

#include <QSqlQuery>

namespace {

// The own columns in select order; they are also the property and placeholder names.
const char* const columns[] = {"first_name", "middle_name", "last_name", "sex", "birthdate",
                               "address_street", "address_number", "address_city", "address_zip",
                               "address_region", "address_country", "telephone_number", "email",
                               "fiscal_code", "keywords", "notes"};
// The select puts id_ovt, creation_date and modification_date at positions 0 to 2, so the first
// own column, first_name, is at 3.
constexpr int firstOwnColumn = 3;
// Birthdate is the fifth entry of the column list, so it is read at 3 + 4 = 7. A column inserted
// before it in the list shifts this offset and the ones in fillObjectValues.
constexpr int birthdateColumn = firstOwnColumn + 4;

// Writes the pattern once for each column, in list order. For example "%1 = :%1" starts with
// "first_name = :first_name, middle_name = :middle_name", because arg replaces both marks with the
// same name.
QString columnList(const QString& pattern, const QString& separator)
{
    QStringList parts;
    for (const char* column : columns)
        parts << pattern.arg(QLatin1String(column));
    return parts.join(separator);
}

} // namespace

Patient::Patient(QObject* parent) : OVTModel(parent, -1) {}

Patient::~Patient() = default;

// As in the other setters, the result of ovt::assign decides whether the signal goes out, and it
// goes out after the assignment, so a handler reads the new value. Nothing reaches the database
// until save.
void Patient::set_first_name(const QString& value)
{
    if (ovt::assign(m_first_name, value))
        emit firstNameChanged();
}

void Patient::set_middle_name(const QString& value)
{
    if (ovt::assign(m_middle_name, value))
        emit middleNameChanged();
}

void Patient::set_last_name(const QString& value)
{
    if (ovt::assign(m_last_name, value))
        emit lastNameChanged();
}

void Patient::set_sex(const QString& value)
{
    if (ovt::assign(m_sex, value))
        emit sexChanged();
}

void Patient::set_address_street(const QString& value)
{
    if (ovt::assign(m_address_street, value))
        emit addressStreetChanged();
}

void Patient::set_address_number(const QString& value)
{
    if (ovt::assign(m_address_number, value))
        emit addressNumberChanged();
}

void Patient::set_address_city(const QString& value)
{
    if (ovt::assign(m_address_city, value))
        emit addressCityChanged();
}

void Patient::set_address_zip(const QString& value)
{
    if (ovt::assign(m_address_zip, value))
        emit addressZipChanged();
}

void Patient::set_address_region(const QString& value)
{
    if (ovt::assign(m_address_region, value))
        emit addressRegionChanged();
}

void Patient::set_address_country(const QString& value)
{
    if (ovt::assign(m_address_country, value))
        emit addressCountryChanged();
}

void Patient::set_telephone_number(const QString& value)
{
    if (ovt::assign(m_telephone_number, value))
        emit telephoneNumberChanged();
}

void Patient::set_email(const QString& value)
{
    if (ovt::assign(m_email, value))
        emit emailChanged();
}

void Patient::set_fiscal_code(const QString& value)
{
    if (ovt::assign(m_fiscal_code, value))
        emit fiscalCodeChanged();
}

void Patient::set_keywords(const QString& value)
{
    if (ovt::assign(m_keywords, value))
        emit keywordsChanged();
}

void Patient::set_notes(const QString& value)
{
    if (ovt::assign(m_notes, value))
        emit notesChanged();
}

// An unset birthdate comes back as an invalid QDateTime, so callers must test isValid before they
// show or compare it.
QDateTime Patient::birthdate() const
{
    if (!m_birthdate.isValid())
        return QDateTime();
    return QDateTime(m_birthdate, QTime(0, 0), Qt::LocalTime);
}

// The date is taken as the value states it, without conversion to local time: 1980-05-03 23:30 UTC
// is stored as 1980-05-03 in every time zone. An invalid value clears the birthdate.
void Patient::set_birthdate(const QDateTime& birthdate)
{
    if (ovt::assign(m_birthdate, birthdate.date()))
        emit birthdateChanged();
}

// The access check comes first, so a refused save returns false without reaching the base class
// and its statements.
bool Patient::save(bool preserveDates)
{
    if (!isAllowed(Access::Write))
        return false;
    return OVTModel::save(preserveDates);
}

// Returns the row id, not the patient ID code. The code is bound as a value, so quotes in typed
// text cannot alter the statement.
int Patient::findPatientByPatientId(const QString& patientId)
{
    return archive::firstInteger(QStringLiteral("Patient::findPatientByPatientId()"),
                                 QStringLiteral("SELECT id from patients where id_ovt = :id_ovt"),
                                 {{QStringLiteral(":id_ovt"), patientId}});
}

// Compares the row that holds the patient ID with this object's own row: found at 12 for patient
// 12 gives true, found at 15 gives false. Without read access the answer is false and no lookup
// runs, so false does not by itself mean a duplicate.
bool Patient::checkPatientId() const
{
    if (!isAllowed(Access::Read))
        return false;
    return findPatientByPatientId(idOvt()) == id();
}

// Studies refer to the patient by row id, so a changed patient ID code does not alter the count.
int Patient::countStudies()
{
    return archive::countReferences(QStringLiteral("SELECT COUNT(*) FROM studies WHERE patient_id = :id"), id(),
                                    QStringLiteral("Patient::countStudies()"));
}

// The lookup uses the code the object holds at this moment, so the patient ID must be set before
// the call. The row id it yields is what adoptOrInsert chooses by.
bool Patient::import()
{
    return archive::adoptOrInsert(*this, findPatientByPatientId(idOvt()),
                                  "Patient::import: patient not found in db, creating one",
                                  "Patient::import: patient already in db with id");
}

// A first-version record carries the patient ID just before the first name.
bool Patient::importVersion(QDataStream& stream, int version)
{
    // The current class version is 2, which leaves 1 as the single older layout taken here. Other
    // versions are refused before anything is read from the stream.
    if (version != 1)
        return false;
    return archive::readRecordWithoutCode(stream, *this, "first_name");
}

QString Patient::computeIdDate() const
{
    // The table holds each patient ID once.
    return archive::unusedCode(getTable(), QLatin1String("P") + getIdDateNumericPart());
}

// The bare select is only the base query; the model adds conditions and sorting itself. With "*"
// each column of the table becomes a role of the list, including columns this class does not know.
OVTQueryModel* Patient::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from patients"));
}

QString Patient::getTable() const
{
    return QStringLiteral("patients");
}

// Both lists come from the same column array, so names and placeholders stay in step: the second
// column of one matches the second placeholder of the other.
QString Patient::getInsertQuery() const
{
    return QStringLiteral("INSERT INTO patients (id_ovt, %1, creation_date, modification_date) "
                          "VALUES (:id_ovt, %2, :creation_date, :modification_date)")
        .arg(columnList(QStringLiteral("%1"), QStringLiteral(", ")),
             columnList(QStringLiteral(":%1"), QStringLiteral(", ")));
}

// The row is found by id while id_ovt is among the values written, so a patient can get a new
// patient ID and stay the same row.
QString Patient::getUpdateQuery() const
{
    return QStringLiteral("UPDATE patients SET id_ovt = :id_ovt, %1, creation_date = :creation_date, "
                          "modification_date = :modification_date WHERE id = :id")
        .arg(columnList(QStringLiteral("%1 = :%1"), QStringLiteral(", ")));
}

// The three leading columns are what firstOwnColumn counts. Adding or removing one here without
// changing that constant would put every own value into the wrong field.
QString Patient::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, %1 FROM patients WHERE id = :id")
        .arg(columnList(QStringLiteral("%1"), QStringLiteral(", ")));
}

// Names the patient row alone. Studies point to it through patient_id, and countStudies tells how
// many do.
QString Patient::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM patients WHERE id = :id");
}

// Binds the own columns only; :id_ovt, :creation_date, :modification_date and :id also occur in
// the statements and have to be bound by the caller. Each name must equal an entry of the column
// list, since the placeholders are made from it.
void Patient::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":first_name"), m_first_name);
    query.bindValue(QStringLiteral(":middle_name"), m_middle_name);
    query.bindValue(QStringLiteral(":last_name"), m_last_name);
    query.bindValue(QStringLiteral(":sex"), m_sex);
    query.bindValue(QStringLiteral(":birthdate"), m_birthdate);
    query.bindValue(QStringLiteral(":address_street"), m_address_street);
    query.bindValue(QStringLiteral(":address_number"), m_address_number);
    query.bindValue(QStringLiteral(":address_city"), m_address_city);
    query.bindValue(QStringLiteral(":address_zip"), m_address_zip);
    query.bindValue(QStringLiteral(":address_region"), m_address_region);
    query.bindValue(QStringLiteral(":address_country"), m_address_country);
    query.bindValue(QStringLiteral(":telephone_number"), m_telephone_number);
    query.bindValue(QStringLiteral(":email"), m_email);
    query.bindValue(QStringLiteral(":fiscal_code"), m_fiscal_code);
    query.bindValue(QStringLiteral(":keywords"), m_keywords);
    query.bindValue(QStringLiteral(":notes"), m_notes);
}

// Reads by position from the row the query already stands on: notes, for instance, is at 3 + 15 =
// 18, the last of 19 columns. The three leading columns are left to the caller.
void Patient::fillObjectValues(QSqlQuery& query)
{
    m_first_name = query.value(firstOwnColumn + 0).toString();
    m_middle_name = query.value(firstOwnColumn + 1).toString();
    m_last_name = query.value(firstOwnColumn + 2).toString();
    m_sex = query.value(firstOwnColumn + 3).toString();
    // Older archives may hold a time with the date; only the date counts.
    m_birthdate = query.value(birthdateColumn).toDate();
    m_address_street = query.value(firstOwnColumn + 5).toString();
    m_address_number = query.value(firstOwnColumn + 6).toString();
    m_address_city = query.value(firstOwnColumn + 7).toString();
    m_address_zip = query.value(firstOwnColumn + 8).toString();
    m_address_region = query.value(firstOwnColumn + 9).toString();
    m_address_country = query.value(firstOwnColumn + 10).toString();
    m_telephone_number = query.value(firstOwnColumn + 11).toString();
    m_email = query.value(firstOwnColumn + 12).toString();
    m_fiscal_code = query.value(firstOwnColumn + 13).toString();
    m_keywords = query.value(firstOwnColumn + 14).toString();
    m_notes = query.value(firstOwnColumn + 15).toString();
    // The signals wait until all fields are filled, so a handler that reads another field never
    // sees a mix of two patients. They go out even for fields whose value stayed the same, unlike
    // those of the setters.
    emit firstNameChanged();
    emit middleNameChanged();
    emit lastNameChanged();
    emit sexChanged();
    emit birthdateChanged();
    emit addressStreetChanged();
    emit addressNumberChanged();
    emit addressCityChanged();
    emit addressZipChanged();
    emit addressRegionChanged();
    emit addressCountryChanged();
    emit telephoneNumberChanged();
    emit emailChanged();
    emit fiscalCodeChanged();
    emit keywordsChanged();
    emit notesChanged();
}
