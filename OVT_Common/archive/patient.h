/*
 * Declares the patient record that QML edits through properties and that OVTModel stores through
 * the overridden hooks. The property names are also the column and placeholder names used in the
 * SQL, so renaming one touches the table, the statements and the forms alike. Edits stay in memory
 * until save, and loading a row replaces the fields and signals all of them. Besides the record
 * itself, the class offers the lookup by patient ID, the import of a patient and the list model
 * over all patients.
 */
#pragma once

#include "archive/ovtmodel.h"

#include <QDate>

// Only a pointer to the model is returned here, so code that works with the list must include its
// header itself.
class OVTQueryModel;

// One patient of the archive. Its id code is the patient ID that the operator types (or accepts
// generated); it is unique and finds the patient again when studies come from another installation.
class OVT_COMMON_EXPORT Patient : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString first_name READ first_name WRITE set_first_name NOTIFY firstNameChanged)
    Q_PROPERTY(QString middle_name READ middle_name WRITE set_middle_name NOTIFY middleNameChanged)
    Q_PROPERTY(QString last_name READ last_name WRITE set_last_name NOTIFY lastNameChanged)
    Q_PROPERTY(QString sex READ sex WRITE set_sex NOTIFY sexChanged)
    Q_PROPERTY(QDateTime birthdate READ birthdate WRITE set_birthdate NOTIFY birthdateChanged)
    Q_PROPERTY(QString address_street READ address_street WRITE set_address_street NOTIFY addressStreetChanged)
    Q_PROPERTY(QString address_number READ address_number WRITE set_address_number NOTIFY addressNumberChanged)
    Q_PROPERTY(QString address_city READ address_city WRITE set_address_city NOTIFY addressCityChanged)
    Q_PROPERTY(QString address_zip READ address_zip WRITE set_address_zip NOTIFY addressZipChanged)
    Q_PROPERTY(QString address_region READ address_region WRITE set_address_region NOTIFY addressRegionChanged)
    Q_PROPERTY(QString address_country READ address_country WRITE set_address_country NOTIFY addressCountryChanged)
    Q_PROPERTY(QString telephone_number READ telephone_number WRITE set_telephone_number NOTIFY telephoneNumberChanged)
    Q_PROPERTY(QString email READ email WRITE set_email NOTIFY emailChanged)
    Q_PROPERTY(QString fiscal_code READ fiscal_code WRITE set_fiscal_code NOTIFY fiscalCodeChanged)
    Q_PROPERTY(QString keywords READ keywords WRITE set_keywords NOTIFY keywordsChanged)
    Q_PROPERTY(QString notes READ notes WRITE set_notes NOTIFY notesChanged)

public:
    explicit Patient(QObject* parent = nullptr);
    ~Patient() override;

    // The accessors keep the underscore spelling of the columns, because the properties are also
    // reached by name, as importVersion does with "first_name".
    QString first_name() const { return m_first_name; }
    void set_first_name(const QString& value);
    QString middle_name() const { return m_middle_name; }
    void set_middle_name(const QString& value);
    QString last_name() const { return m_last_name; }
    void set_last_name(const QString& value);
    QString sex() const { return m_sex; }
    void set_sex(const QString& value);
    // Held as a date: read as local midnight of it, written as the date part of the value.
    QDateTime birthdate() const;
    // The time of day is dropped, so reading the property and writing the value back keeps the
    // same date.
    void set_birthdate(const QDateTime& birthdate);
    QString address_street() const { return m_address_street; }
    void set_address_street(const QString& value);
    QString address_number() const { return m_address_number; }
    void set_address_number(const QString& value);
    QString address_city() const { return m_address_city; }
    void set_address_city(const QString& value);
    // Text rather than a number, so leading zeros survive: "00184" stays as typed.
    QString address_zip() const { return m_address_zip; }
    void set_address_zip(const QString& value);
    QString address_region() const { return m_address_region; }
    void set_address_region(const QString& value);
    QString address_country() const { return m_address_country; }
    void set_address_country(const QString& value);
    QString telephone_number() const { return m_telephone_number; }
    void set_telephone_number(const QString& value);
    QString email() const { return m_email; }
    void set_email(const QString& value);
    QString fiscal_code() const { return m_fiscal_code; }
    void set_fiscal_code(const QString& value);
    QString keywords() const { return m_keywords; }
    void set_keywords(const QString& value);
    QString notes() const { return m_notes; }
    void set_notes(const QString& value);

    // Returns false without storing when write access is denied; otherwise preserveDates and the
    // result are those of OVTModel::save.
    bool save(bool preserveDates = false) override;

    // Whether the patient ID may be stored for this patient: no other patient holds it.
    Q_INVOKABLE bool checkPatientId() const;
    // Runs a query on each call and keeps no result, so avoid it in bindings that are evaluated
    // often.
    Q_INVOKABLE int countStudies();
    // Static, so a patient can be looked up without loading one. The result is the row id that the
    // other statements take as :id.
    static int findPatientByPatientId(const QString& patientId);
    // Adopts the stored patient with the same patient ID, or stores this one.
    bool import();

    // The list model of every patient row.
    static OVTQueryModel* getDataModel(QObject* parent);

    quint32 getClassMagic() const override { return 0xDE5C57FF; }
    // Goes together with importVersion, which accepts version 1 alone. Raising this number makes 2
    // an older version, which importVersion would refuse until it is taught to read it.
    quint32 getClassVersion() const override { return 2; }
    // Returns false for a version it does not know and leaves the stream untouched in that case.
    bool importVersion(QDataStream& stream, int version) override;
    // Offers a code made of "P" and the numeric date part, passed through a check against the
    // codes already in the table.
    QString computeIdDate() const override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    // The counterpart of fillObjectValues: this one works by placeholder name, the other by column
    // position. A new field needs an entry in both, and its place in the column list must match
    // the position read.
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    // A setter emits just its own signal, while fillObjectValues emits the whole set after loading
    // a row.
    void firstNameChanged();
    void middleNameChanged();
    void lastNameChanged();
    void sexChanged();
    void birthdateChanged();
    void addressStreetChanged();
    void addressNumberChanged();
    void addressCityChanged();
    void addressZipChanged();
    void addressRegionChanged();
    void addressCountryChanged();
    void telephoneNumberChanged();
    void emailChanged();
    void fiscalCodeChanged();
    void keywordsChanged();
    void notesChanged();

private:
    QString m_first_name;
    QString m_middle_name;
    QString m_last_name;
    QString m_sex;
    // Starts as a null date, which birthdate() reports as an invalid QDateTime. Keeping no time
    // here means two values of the same day are equal.
    QDate m_birthdate;
    QString m_address_street;
    QString m_address_number;
    QString m_address_city;
    QString m_address_zip;
    QString m_address_region;
    QString m_address_country;
    QString m_telephone_number;
    QString m_email;
    QString m_fiscal_code;
    QString m_keywords;
    // A new field after this one goes to the end of the column list too, which leaves the
    // positions of the existing columns unchanged.
    QString m_notes;
};
