#pragma once

#include "services/credentialstore.h"

#include <QHash>
#include <QString>

namespace ovt::test {

// Secrets kept in memory in place of the desktop's secret service. With `failing` every call fails as a
// store without a secret service does, `failure` its reason; with `refusesKeeping` only writes fail, as
// a keyring that no longer takes secrets does, while what it holds can still be read and removed.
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
        if (refuses(error) || (refusesKeeping && refusal(error)))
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

    void clear() { secrets.clear(); }

    mutable QHash<QString, QString> secrets;
    // Calls of readNow, answered or not.
    mutable int reads = 0;
    bool failing = false;
    bool refusesKeeping = false;
    QString failure = QStringLiteral("No secret service");

private:
    bool refuses(QString* error) const { return failing && refusal(error); }
    bool refusal(QString* error) const
    {
        if (error)
            *error = failure;
        return true;
    }
};

} // namespace ovt::test
