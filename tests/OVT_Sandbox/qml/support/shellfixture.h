#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QQmlContext;

namespace ovt::test {

class FakePlugin;
class MessageCatcher;

// The program's plug-in manager as the main window uses it: plug-ins looked up by uuid. Published
// as `pluginManager`.
class FakePluginManager : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QObject* getPlugin(const QString& uuid) const;

    void add(const QString& uuid, const QString& name, const QString& settingsFile);
    void clear();

private:
    QList<QPointer<FakePlugin>> m_plugins;
};

// What a test of the program's window sets up around it, published as `shellTest`: a fresh archive
// with a new login service, operator accounts, configuration flags and settings files, fake plug-ins,
// the log lines and the addresses handed to the desktop.
class ShellFixture : public QObject
{
    Q_OBJECT

public:
    explicit ShellFixture(FakePluginManager* plugins, QObject* parent = nullptr);
    ~ShellFixture() override;

    // The engine of the test file being run: the login service is published on it.
    void setContext(QQmlContext* context);

    // The archive without any account, a new login service (nobody logged in, no failures counted), the
    // flags' defaults, no settings files, no plug-ins, no recorded addresses.
    Q_INVOKABLE bool freshArchive();
    // The new account's id, -1 on failure.
    Q_INVOKABLE int addOperator(const QString& username, const QString& password, int permissions, bool active,
                                const QString& hint);
    // id, username, first_name, last_name, permissions, active and password_hint of that account;
    // empty when there is none.
    Q_INVOKABLE QVariantMap operatorRow(const QString& username) const;
    Q_INVOKABLE int operatorCount() const;
    Q_INVOKABLE bool execSql(const QString& sql);
    // The account's user code (the end of its password digest) and the code the support service
    // would give for it.
    Q_INVOKABLE QString userCodeOf(const QString& username) const;
    Q_INVOKABLE QString resetCodeOf(const QString& username) const;

    Q_INVOKABLE void setConfigFlag(const QString& name, const QVariant& value);
    Q_INVOKABLE bool setAdvancedSetting(const QString& key, const QVariant& value);
    Q_INVOKABLE bool setGeneralSetting(const QString& key, const QVariant& value);

    Q_INVOKABLE void addPlugin(const QString& uuid, const QString& name, const QString& settingsFile);

    // Records the log lines from now on.
    Q_INVOKABLE void startLog();
    Q_INVOKABLE bool logged(const QString& text) const;

    Q_INVOKABLE QStringList openedUrls() const;
    Q_INVOKABLE bool resourceExists(const QString& path) const;

public slots:
    // The desktop's handler of every scheme the views open.
    void openUrl(const QUrl& url);

private:
    FakePluginManager* m_plugins;
    QPointer<QQmlContext> m_context;
    std::unique_ptr<MessageCatcher> m_catcher;
    QStringList m_openedUrls;
};

} // namespace ovt::test
