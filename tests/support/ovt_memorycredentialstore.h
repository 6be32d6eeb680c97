#pragma once

#include "services/credentialstore.h"

#include <QHash>
#include <QString>

namespace ovt::test {

// Secrets kept in memory in place of the desktop's secret service. With `failing` every call fails as a
// store without a secret service does, `failure` its reason.
class MemoryCredentialStore : public CredentialStore
{
public:
    explicit MemoryCredentialStore(const QString& service) : CredentialStore(service) {}

    Status readNow(const QString& key, QString& secret, QString* error = nullptr) const override
    {
        ++reads;
        if (refuses(error))
            return Status::Failed;
        const auto found = secrets.constFind(key);
        if (found == secrets.cend()) {
            if (error)
                *error = QStringLiteral("not found");
            return Status::NotFound;
        }
        secret = *found;
        return Status::Ok;
    }
    Status writeNow(const QString& key, const QString& secret, QString* error = nullptr) const override
    {
        if (refuses(error))
            return Status::Failed;
        secrets.insert(key, secret);
        return Status::Ok;
    }
    Status removeNow(const QString& key, QString* error = nullptr) const override
    {
        if (refuses(error))
            return Status::Failed;
        return secrets.remove(key) ? Status::Ok : Status::NotFound;
    }

    mutable QHash<QString, QString> secrets;
    // Calls of readNow, answered or not.
    mutable int reads = 0;
    bool failing = false;
    QString failure = QStringLiteral("No secret service");

private:
    bool refuses(QString* error) const
    {
        if (failing && error)
            *error = failure;
        return failing;
    }
};

} // namespace ovt::test
