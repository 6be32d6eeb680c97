#include "archive/institute.h"

#include "archive/archivelookup.h"
#include "archive/statementrunner.h"
#include "services/assign.h"
#include "archive/olderrecord.h"

#include <QSqlQuery>

Institute::Institute(QObject* parent) : OVTModel(parent, -1) {}

Institute::~Institute() = default;

void Institute::set_name(const QString& value)
{
    if (ovt::assign(m_name, value))
        emit nameChanged();
}

void Institute::set_address_street(const QString& value)
{
    if (ovt::assign(m_address_street, value))
        emit addressStreetChanged();
}

void Institute::set_address_number(const QString& value)
{
    if (ovt::assign(m_address_number, value))
        emit addressNumberChanged();
}

void Institute::set_address_city(const QString& value)
{
    if (ovt::assign(m_address_city, value))
        emit addressCityChanged();
}

void Institute::set_address_zip(const QString& value)
{
    if (ovt::assign(m_address_zip, value))
        emit addressZipChanged();
}

void Institute::set_address_region(const QString& value)
{
    if (ovt::assign(m_address_region, value))
        emit addressRegionChanged();
}

void Institute::set_address_country(const QString& value)
{
    if (ovt::assign(m_address_country, value))
        emit addressCountryChanged();
}

void Institute::set_telephone_number(const QString& value)
{
    if (ovt::assign(m_telephone_number, value))
        emit telephoneNumberChanged();
}

void Institute::set_fax_number(const QString& value)
{
    if (ovt::assign(m_fax_number, value))
        emit faxNumberChanged();
}

void Institute::set_email(const QString& value)
{
    if (ovt::assign(m_email, value))
        emit emailChanged();
}

namespace {

int findByName(const QString& name)
{
    return archive::firstInteger(QStringLiteral("Institute::search()"),
                                 QStringLiteral("SELECT id FROM institutes WHERE name = :name"),
                                 {{QStringLiteral(":name"), name}});
}

} // namespace

int Institute::search(const Institute* object)
{
    return object ? findByName(object->name()) : -1;
}

int Institute::searchByName(QString institute_name)
{
    return findByName(institute_name);
}

bool Institute::import()
{
    return archive::adoptOrInsert(*this, search(this), "Institute::import: institute not found in db, creating one",
                                  "Institute::import: institute already in db with id");
}

int Institute::countStudies()
{
    return archive::countReferences(QStringLiteral("SELECT COUNT(*) FROM studies WHERE institute_id = :id"), id(),
                                    QStringLiteral("Institute::countStudies()"));
}

bool Institute::saveImage(QUrl url)
{
    if (!isAllowed(Access::Write))
        return false;
    return OVTModel::saveImage(url);
}

// A first-version record has no id code: the next save gives the institute a new one.
bool Institute::importVersion(QDataStream& stream, int version)
{
    if (version != 1)
        return false;
    return archive::readRecordWithoutCode(stream, *this, nullptr);
}

OVTQueryModel* Institute::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from institutes"));
}

QString Institute::getTable() const
{
    return QStringLiteral("institutes");
}

QString Institute::getInsertQuery() const
{
    return QStringLiteral("INSERT INTO institutes (id_ovt, name, address_street, address_number, address_city, "
                          "address_zip, address_region, address_country, telephone_number, fax_number, email, "
                          "creation_date, modification_date) "
                          "VALUES (:id_ovt, :name, :address_street, :address_number, :address_city, :address_zip, "
                          ":address_region, :address_country, :telephone_number, :fax_number, :email, "
                          ":creation_date, :modification_date)");
}

// The id code, once stored, stays.
QString Institute::getUpdateQuery() const
{
    return QStringLiteral("UPDATE institutes SET name = :name, address_street = :address_street, "
                          "address_number = :address_number, address_city = :address_city, "
                          "address_zip = :address_zip, address_region = :address_region, "
                          "address_country = :address_country, telephone_number = :telephone_number, "
                          "fax_number = :fax_number, email = :email, creation_date = :creation_date, "
                          "modification_date = :modification_date WHERE id = :id");
}

QString Institute::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, name, address_street, address_number, "
                          "address_city, address_zip, address_region, address_country, telephone_number, "
                          "fax_number, email FROM institutes WHERE id = :id");
}

QString Institute::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM institutes WHERE id = :id");
}

void Institute::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":name"), m_name);
    query.bindValue(QStringLiteral(":address_street"), m_address_street);
    query.bindValue(QStringLiteral(":address_number"), m_address_number);
    query.bindValue(QStringLiteral(":address_city"), m_address_city);
    query.bindValue(QStringLiteral(":address_zip"), m_address_zip);
    query.bindValue(QStringLiteral(":address_region"), m_address_region);
    query.bindValue(QStringLiteral(":address_country"), m_address_country);
    query.bindValue(QStringLiteral(":telephone_number"), m_telephone_number);
    query.bindValue(QStringLiteral(":fax_number"), m_fax_number);
    query.bindValue(QStringLiteral(":email"), m_email);
}

void Institute::fillObjectValues(QSqlQuery& query)
{
    m_name = query.value(3).toString();
    m_address_street = query.value(4).toString();
    m_address_number = query.value(5).toString();
    m_address_city = query.value(6).toString();
    m_address_zip = query.value(7).toString();
    m_address_region = query.value(8).toString();
    m_address_country = query.value(9).toString();
    m_telephone_number = query.value(10).toString();
    m_fax_number = query.value(11).toString();
    m_email = query.value(12).toString();
    emit nameChanged();
    emit addressStreetChanged();
    emit addressNumberChanged();
    emit addressCityChanged();
    emit addressZipChanged();
    emit addressRegionChanged();
    emit addressCountryChanged();
    emit telephoneNumberChanged();
    emit faxNumberChanged();
    emit emailChanged();
}
