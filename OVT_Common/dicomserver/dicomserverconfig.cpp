#include "dicomserver/dicomserverconfig.h"

#include "archive/ovt_storage.h"
#include "services/credentialstore.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

DicomServerConfig::DicomServerConfig(std::shared_ptr<CredentialStore> store) : m_store(std::move(store))
{
    if (!m_store)
        m_store = std::make_shared<CredentialStore>(passwordService());
}

QString DicomServerConfig::passwordService()
{
    return QStringLiteral("Orvanta DICOM server");
}

QString DicomServerConfig::passwordKey()
{
    return QStringLiteral("dicom_server/1");
}

bool DicomServerConfig::read(Values& values) const
{
    values = Values();
    QSqlQuery query(*storage::db());
    if (!query.exec(QStringLiteral("SELECT id, address, port, username, password FROM dicom_server WHERE id = 1"))) {
        qDebug() << "DicomManager::refresh query failed:" << query.lastError().text();
        return false;
    }
    if (!query.next())
        return true;
    values.address = query.value(1).toString();
    values.port = query.value(2).isNull() ? 0 : query.value(2).toInt();
    values.username = query.value(3).toString();
    const QString column = query.value(4).toString();
    query.finish();
    values.password = storedPassword(column);
    return true;
}

// The store's entry; the column only holds what a program before the store wrote, which moves into the
// store now, so that it is kept in the clear no longer.
QString DicomServerConfig::storedPassword(const QString& columnValue) const
{
    QString password;
    QString error;
    switch (m_store->readNow(passwordKey(), password, &error)) {
    case CredentialStore::Status::Ok:
        return password;
    case CredentialStore::Status::Failed:
        qDebug() << "The DICOM server password could not be read from the credential store:" << error;
        return columnValue;
    case CredentialStore::Status::NotFound:
        break;
    }
    if (columnValue.isEmpty())
        return QString();
    if (m_store->writeNow(passwordKey(), columnValue, &error) != CredentialStore::Status::Ok) {
        qDebug() << "The DICOM server password stays in the archive: the credential store refused it:" << error;
        return columnValue;
    }
    QSqlQuery clear(*storage::db());
    if (!clear.exec(QStringLiteral("UPDATE dicom_server SET password = NULL WHERE id = 1")))
        qDebug() << "The DICOM server password could not be removed from the archive:" << clear.lastError().text();
    else
        qDebug() << "The DICOM server password moved from the archive to the credential store";
    return columnValue;
}

// An earlier password belongs to the earlier configuration and never goes with the new one; one equal
// to the given password is the given one, kept.
void DicomServerConfig::dropOtherPassword(const QString& given) const
{
    QString held;
    QString error;
    if (m_store->readNow(passwordKey(), held, &error) == CredentialStore::Status::Ok && held == given)
        return;
    if (m_store->removeNow(passwordKey(), &error) == CredentialStore::Status::Failed)
        qDebug() << "The earlier DICOM server password could not be removed from the credential store:" << error;
}

bool DicomServerConfig::save(const Values& values) const
{
    QString error;
    const CredentialStore::Status stored = values.password.isEmpty()
                                               ? m_store->removeNow(passwordKey(), &error)
                                               : m_store->writeNow(passwordKey(), values.password, &error);
    if (stored == CredentialStore::Status::Failed) {
        qDebug() << "The DICOM server password could not be kept in the credential store:" << error;
        if (!values.password.isEmpty())
            dropOtherPassword(values.password);
    }

    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO dicom_server (id, address, port, username, password) "
                                 "VALUES (:id, :address, :port, :username, :password)"));
    query.bindValue(QStringLiteral(":id"), 1);
    query.bindValue(QStringLiteral(":address"), values.address);
    query.bindValue(QStringLiteral(":port"), values.port);
    query.bindValue(QStringLiteral(":username"), values.username);
    query.bindValue(QStringLiteral(":password"), QVariant(QMetaType::fromType<QString>()));
    if (!query.exec()) {
        qDebug() << "DicomManager::save query failed:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DicomServerConfig::remove() const
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("DELETE FROM dicom_server WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), 1);
    if (!query.exec()) {
        qDebug() << "DicomManager::deleteConfiguration failed:" << query.lastError().text();
        return false;
    }
    QString error;
    if (m_store->removeNow(passwordKey(), &error) == CredentialStore::Status::Failed)
        qDebug() << "The DICOM server password could not be removed from the credential store:" << error;
    return true;
}
