#pragma once

#include "archive/ovtmodel.h"

class OVTQueryModel;

// A medical institute: its address and the picture that reports print as its logo.
// Its name is unique and finds it again when studies come from another installation.
class OVT_COMMON_EXPORT Institute : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(QString address_street READ address_street WRITE set_address_street NOTIFY addressStreetChanged)
    Q_PROPERTY(QString address_number READ address_number WRITE set_address_number NOTIFY addressNumberChanged)
    Q_PROPERTY(QString address_city READ address_city WRITE set_address_city NOTIFY addressCityChanged)
    Q_PROPERTY(QString address_zip READ address_zip WRITE set_address_zip NOTIFY addressZipChanged)
    Q_PROPERTY(QString address_region READ address_region WRITE set_address_region NOTIFY addressRegionChanged)
    Q_PROPERTY(QString address_country READ address_country WRITE set_address_country NOTIFY addressCountryChanged)
    Q_PROPERTY(QString telephone_number READ telephone_number WRITE set_telephone_number NOTIFY telephoneNumberChanged)
    Q_PROPERTY(QString fax_number READ fax_number WRITE set_fax_number NOTIFY faxNumberChanged)
    Q_PROPERTY(QString email READ email WRITE set_email NOTIFY emailChanged)

public:
    explicit Institute(QObject* parent = nullptr);
    ~Institute() override;

    QString name() const { return m_name; }
    void set_name(const QString& value);
    QString address_street() const { return m_address_street; }
    void set_address_street(const QString& value);
    QString address_number() const { return m_address_number; }
    void set_address_number(const QString& value);
    QString address_city() const { return m_address_city; }
    void set_address_city(const QString& value);
    QString address_zip() const { return m_address_zip; }
    void set_address_zip(const QString& value);
    QString address_region() const { return m_address_region; }
    void set_address_region(const QString& value);
    QString address_country() const { return m_address_country; }
    void set_address_country(const QString& value);
    QString telephone_number() const { return m_telephone_number; }
    void set_telephone_number(const QString& value);
    QString fax_number() const { return m_fax_number; }
    void set_fax_number(const QString& value);
    QString email() const { return m_email; }
    void set_email(const QString& value);

    // Row id of the stored institute with the object's name, or -1.
    static int search(const Institute* object);
    Q_INVOKABLE int searchByName(QString institute_name);
    // Adopts the stored institute with the same name, or stores this one.
    bool import();
    Q_INVOKABLE int countStudies();
    Q_INVOKABLE bool saveImage(QUrl url) override;

    // The list model of every institute row.
    static OVTQueryModel* getDataModel(QObject* parent);

    quint32 getClassMagic() const override { return 0xEFFBC850; }
    quint32 getClassVersion() const override { return 2; }
    bool importVersion(QDataStream& stream, int version) override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    void nameChanged();
    void addressStreetChanged();
    void addressNumberChanged();
    void addressCityChanged();
    void addressZipChanged();
    void addressRegionChanged();
    void addressCountryChanged();
    void telephoneNumberChanged();
    void faxNumberChanged();
    void emailChanged();

private:
    QString m_name;
    QString m_address_street;
    QString m_address_number;
    QString m_address_city;
    QString m_address_zip;
    QString m_address_region;
    QString m_address_country;
    QString m_telephone_number;
    QString m_fax_number;
    QString m_email;
};
