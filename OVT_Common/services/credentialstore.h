#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QString>

#include <functional>

// Secrets kept by the desktop's secret service (the keychain): a service name and a key give one secret.
// Nothing is ever kept in plain text: without a secret service every call fails with its reason.
// Callbacks run on the calling thread (which needs an event loop) and are dropped when `context` is
// destroyed first; the blocking forms wait in a local event loop.
class OVT_COMMON_EXPORT CredentialStore
{
public:
    enum class Status
    {
        Ok,
        NotFound,  // no secret under that key
        Failed,    // no secret service, access refused, ...: see the error text
    };

    using ReadDone = std::function<void(Status status, const QString& secret, const QString& error)>;
    using Done = std::function<void(Status status, const QString& error)>;

    explicit CredentialStore(QString service);
    virtual ~CredentialStore();

    QString service() const { return m_service; }

    void read(const QString& key, QObject* context, ReadDone done) const;
    void write(const QString& key, const QString& secret, QObject* context, Done done) const;
    void remove(const QString& key, QObject* context, Done done) const;

    // Virtual so that tests of its users can keep secrets in memory.
    virtual Status readNow(const QString& key, QString& secret, QString* error = nullptr) const;
    virtual Status writeNow(const QString& key, const QString& secret, QString* error = nullptr) const;
    virtual Status removeNow(const QString& key, QString* error = nullptr) const;

private:
    QString m_service;
};
