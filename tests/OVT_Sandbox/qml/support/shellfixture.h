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

class DicomManager;
class QQmlContext;

namespace ovt::test {

class FakePlugin;
class MemoryCredentialStore;
class MessageCatcher;

// The program's plug-in manager as the views use it: the plug-ins in the order they were added, looked
// up by uuid. Published as `pluginManager`.
class FakePluginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList plugins READ plugins NOTIFY pluginsChanged)

public:
    using QObject::QObject;

    QVariantList plugins() const;
    Q_INVOKABLE QObject* getPlugin(const QString& uuid) const;

    void add(const QString& uuid, const QString& name, const QString& settingsFile);
    void clear();

signals:
    void pluginsChanged();

private:
    QList<QPointer<FakePlugin>> m_plugins;
};

// What a test of the program's window sets up around it, published as `shellTest`: a fresh archive
// with a new login service, operator accounts, configuration flags and settings files, fake plug-ins,
// the DICOM server configuration, the log lines and the addresses handed to the desktop.
class ShellFixture : public QObject
{
    Q_OBJECT
    // The store of the fake plug-in settings views (support/FakePluginSettings.qml).
    Q_PROPERTY(QVariantMap pluginStore MEMBER m_pluginStore NOTIFY pluginStoreChanged)

public:
    ShellFixture(FakePluginManager* plugins, DicomManager* dicom, std::shared_ptr<MemoryCredentialStore> secrets,
                 QObject* parent = nullptr);
    ~ShellFixture() override;

    // The engine of the test file being run: the login service is published on it.
    void setContext(QQmlContext* context);

    // The archive without any account, a new login service (nobody logged in, no failures counted), the
    // flags' defaults, no settings files, no plug-ins, no DICOM server, no recorded addresses.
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

    // Row 1 of the DICOM server table (address, port, username, password column), empty when there is
    // none, and the password kept in the credential store.
    Q_INVOKABLE QVariantMap dicomServerRow() const;
    Q_INVOKABLE QString storedDicomPassword() const;
    // Whether a settings file exists now.
    Q_INVOKABLE bool generalSettingsFileExists() const;
    Q_INVOKABLE bool advancedSettingsFileExists() const;

    // Records the log lines from now on.
    Q_INVOKABLE void startLog();
    Q_INVOKABLE bool logged(const QString& text) const;

    Q_INVOKABLE QStringList openedUrls() const;
    // The user manual the window's links open (manualPath()), there or not; a fresh archive puts it back.
    Q_INVOKABLE bool setManualInstalled(bool installed);
    static QString manualPath();
    Q_INVOKABLE bool resourceExists(const QString& path) const;
    // 1, 2, ...: a number for each fake settings view made since the fresh archive.
    Q_INVOKABLE int nextViewNumber();

signals:
    void pluginStoreChanged();

public slots:
    // The desktop's handler of every scheme the views open.
    void openUrl(const QUrl& url);

private:
    FakePluginManager* m_plugins;
    DicomManager* m_dicom;
    std::shared_ptr<MemoryCredentialStore> m_secrets;
    QPointer<QQmlContext> m_context;
    std::unique_ptr<MessageCatcher> m_catcher;
    QStringList m_openedUrls;
    QVariantMap m_pluginStore;
    int m_views = 0;
};

} // namespace ovt::test
