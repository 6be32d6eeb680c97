/*
 * Each asynchronous call builds a keychain job through newJob, connects one handler to its
 * finished signal and starts it. The handler turns the job's error into a Status with statusOf and
 * passes it to the caller's callback. The blocking forms go through these same calls, with a local
 * event loop as the context, and wait until the callback has filled their locals. The service name
 * is the only state the calls share.
 */
#include "services/credentialstore.h"

#include <QEventLoop>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace {

// Every error except a missing entry becomes Failed; the detail survives only in the job's
// errorString, which the handlers pass on.
CredentialStore::Status statusOf(const QKeychain::Job* job)
{
    switch (job->error()) {
    case QKeychain::NoError:
        return CredentialStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return CredentialStore::Status::NotFound;
    default:
        return CredentialStore::Status::Failed;
    }
}

template<typename JobType>
JobType* newJob(const QString& service, const QString& key)
{
    // The job deletes itself once it has finished, so the handlers copy what they need from it and
    // keep no pointer.
    auto* job = new JobType(service);
    job->setAutoDelete(true);
    // A store that cannot keep the secret safely does not keep it at all.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

CredentialStore::CredentialStore(QString service) : m_service(std::move(service)) {}

CredentialStore::~CredentialStore() = default;

void CredentialStore::read(const QString& key, QObject* context, ReadDone done) const
{
    auto* job = newJob<QKeychain::ReadPasswordJob>(m_service, key);
    // The guard is null both when the context has died and when none was given; hasContext tells
    // the two apart. A call made with a null context still gets its callback.
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, [guard, hasContext = context != nullptr, done](QKeychain::Job* j) {
        if (hasContext && !guard)
            return;
        const auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(j);
        const Status status = statusOf(j);
        done(status, status == Status::Ok ? readJob->textData() : QString(),
             status == Status::Ok ? QString() : j->errorString());
    });
    job->start();
}

void CredentialStore::write(const QString& key, const QString& secret, QObject* context, Done done) const
{
    auto* job = newJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, [guard, hasContext = context != nullptr, done](QKeychain::Job* j) {
        if (hasContext && !guard)
            return;
        const Status status = statusOf(j);
        done(status, status == Status::Ok ? QString() : j->errorString());
    });
    job->start();
}

void CredentialStore::remove(const QString& key, QObject* context, Done done) const
{
    auto* job = newJob<QKeychain::DeletePasswordJob>(m_service, key);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, [guard, hasContext = context != nullptr, done](QKeychain::Job* j) {
        if (hasContext && !guard)
            return;
        const Status status = statusOf(j);
        done(status, status == Status::Ok ? QString() : j->errorString());
    });
    job->start();
}

// `secret` is overwritten on failure too: the empty string handed to the callback replaces what it
// held.
CredentialStore::Status CredentialStore::readNow(const QString& key, QString& secret, QString* error) const
{
    QEventLoop loop;
    bool finished = false;
    Status result = Status::Failed;
    // The callback writes to these locals by reference. With the loop as context it is dropped
    // once the loop is gone, so a job finishing after the return cannot touch them.
    read(key, &loop, [&](Status status, const QString& value, const QString& text) {
        result = status;
        secret = value;
        if (error)
            *error = text;
        finished = true;
        loop.quit();
    });
    // A job may finish inside start(); the loop then has nothing to wait for.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

CredentialStore::Status CredentialStore::writeNow(const QString& key, const QString& secret, QString* error) const
{
    QEventLoop loop;
    bool finished = false;
    // Remains the result when the loop ends before the callback has run, for instance because the
    // application quits; `error` is then left unwritten.
    Status result = Status::Failed;
    write(key, secret, &loop, [&](Status status, const QString& text) {
        result = status;
        if (error)
            *error = text;
        finished = true;
        loop.quit();
    });
    // A job may finish inside start(); the loop then has nothing to wait for.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

CredentialStore::Status CredentialStore::removeNow(const QString& key, QString* error) const
{
    QEventLoop loop;
    bool finished = false;
    Status result = Status::Failed;
    remove(key, &loop, [&](Status status, const QString& text) {
        result = status;
        if (error)
            *error = text;
        // Needed beside quit(), which has no effect on a loop that is not running yet.
        finished = true;
        loop.quit();
    });
    // A job may finish inside start(); the loop then has nothing to wait for.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}
