#pragma once

#include "services/credentialstore.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace ovt::test {

// Secrets kept in memory for the views' tests, which run without the desktop's secret service.
class MemoryCredentialStore : public CredentialStore
{
public:
    using CredentialStore::CredentialStore;

    Status readNow(const QString& key, QString& secret, QString* error = nullptr) const override
    {
        Q_UNUSED(error)
        QMutexLocker lock(&m_mutex);
        if (!m_secrets.contains(key))
            return Status::NotFound;
        secret = m_secrets.value(key);
        return Status::Ok;
    }

    Status writeNow(const QString& key, const QString& secret, QString* error = nullptr) const override
    {
        Q_UNUSED(error)
        QMutexLocker lock(&m_mutex);
        m_secrets.insert(key, secret);
        return Status::Ok;
    }

    Status removeNow(const QString& key, QString* error = nullptr) const override
    {
        Q_UNUSED(error)
        QMutexLocker lock(&m_mutex);
        return m_secrets.remove(key) > 0 ? Status::Ok : Status::NotFound;
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_secrets.clear();
    }

private:
    mutable QMutex m_mutex;
    mutable QMap<QString, QString> m_secrets;
};

} // namespace ovt::test
