#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QQmlContext;

namespace ovt::test {

class MessageCatcher;

// What a QML test of the views that work on the archive sets up around them, published as
// `archiveTest`: a fresh archive with the archive lists and the login, settings and display-name
// services over it, operators with given permissions, fixture statements and read-backs, a commit
// the archive refuses, configuration flags and the log lines.
class ArchiveFixture : public QObject
{
    Q_OBJECT
    // The password of the operators logInOperator() makes.
    Q_PROPERTY(QString operatorPassword READ operatorPassword CONSTANT)

public:
    explicit ArchiveFixture(QObject* parent = nullptr);
    ~ArchiveFixture() override;

    // The engine of the test file being run: a fresh archive, and the services and the archive lists
    // published on it.
    void setContext(QQmlContext* context);

    QString operatorPassword() const;

    // A new archive as a first start makes it (the schema's rows only: the six system tags and their
    // document types, no operator), a new login service (nobody logged in), the configuration flags'
    // defaults, the six system-tag names as their display names, the archive lists published anew
    // (empty conditions) and no log recording. False when the archive cannot be made.
    Q_INVOKABLE bool freshArchive();

    // An active operator; its row id, -1 on failure.
    Q_INVOKABLE int addOperator(const QString& username, const QString& password, int permissions);
    // Through the login service, as the login screen does.
    Q_INVOKABLE bool logIn(const QString& username, const QString& password);
    Q_INVOKABLE void logOut();
    // A new active operator "operator<n>" with these permission bits (User::Permissions), logged in;
    // its row id, -1 on failure.
    Q_INVOKABLE int logInOperator(int permissions);

    // A fixture statement; false, with the driver's error as a warning, when it fails.
    Q_INVOKABLE bool execSql(const QString& sql);
    // The rows of a fixture query, each a map from column name to value; empty (with a warning) when
    // it fails.
    Q_INVOKABLE QVariantList rows(const QString& sql) const;
    // The next commit on the archive connection fails as a commit the database refuses does: the
    // statement or transaction being committed is rolled back and reports the failure.
    Q_INVOKABLE bool failNextCommit();

    // A configuration flag as config.json would set it; freshArchive() restores the defaults.
    Q_INVOKABLE void setConfigFlag(const QString& name, const QVariant& value);

    // Records the log lines from now on.
    Q_INVOKABLE void startLog();
    Q_INVOKABLE bool logged(const QString& text) const;

private:
    void publish();

    QPointer<QQmlContext> m_context;
    // The archive lists published last; deleted when the next ones take their place.
    QList<QPointer<QObject>> m_lists;
    std::unique_ptr<MessageCatcher> m_catcher;
    int m_operators = 0;
};

} // namespace ovt::test
