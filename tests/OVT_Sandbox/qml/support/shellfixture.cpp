#include "shellfixture.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "fakeplugins.h"
#include "ovt_memorycredentialstore.h"
#include "ovt_testsupport.h"
#include "settings/configflags.h"
#include "settings/settingsmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QSqlQuery>

namespace ovt::test {

QVariantList FakePluginManager::plugins() const
{
    QVariantList list;
    for (const QPointer<FakePlugin>& plugin : m_plugins) {
        if (plugin)
            list << QVariant::fromValue<QObject*>(plugin.data());
    }
    return list;
}

QObject* FakePluginManager::getPlugin(const QString& uuid) const
{
    for (const QPointer<FakePlugin>& plugin : m_plugins) {
        if (plugin && plugin->property("uuid").toString() == uuid)
            return plugin.data();
    }
    return nullptr;
}

void FakePluginManager::add(const QString& uuid, const QString& name, const QString& settingsFile)
{
    auto* plugin = new FakePlugin(this);
    plugin->setProperty("uuid", uuid);
    plugin->setProperty("name", name);
    plugin->setProperty("settingsFile", settingsFile);
    m_plugins << plugin;
    emit pluginsChanged();
}

void FakePluginManager::clear()
{
    for (const QPointer<FakePlugin>& plugin : m_plugins)
        delete plugin.data();
    m_plugins.clear();
    emit pluginsChanged();
}

ShellFixture::ShellFixture(FakePluginManager* plugins, DicomManager* dicom,
                           std::shared_ptr<MemoryCredentialStore> secrets, QObject* parent)
    : QObject(parent), m_plugins(plugins), m_dicom(dicom), m_secrets(std::move(secrets))
{
}

ShellFixture::~ShellFixture() = default;

void ShellFixture::setContext(QQmlContext* context)
{
    m_context = context;
    if (context)
        context->setContextProperty(QStringLiteral("authenticationManager"), authenticationManager());
}

bool ShellFixture::freshArchive()
{
    m_catcher.reset();
    m_openedUrls.clear();
    if (!setManualInstalled(true))
        return false;
    m_pluginStore.clear();
    m_views = 0;
    m_plugins->clear();
    ConfigFlags::reset();
    QFile::remove(SettingsManager::advancedSettingsPath());
    QFile::remove(SettingsManager::generalSettingsPath());
    AuthenticationManager::init(qApp, m_context);
    m_dicom->setCheckConnection(false);
    m_secrets->clear();
    const bool noServer = ovt::test::execSql(QStringLiteral("DELETE FROM dicom_server"));
    m_dicom->refresh();
    // The archive stays open (the window's lists hold its connection); its accounts go, and the
    // next account is number 1 again.
    return noServer && ovt::test::execSql(QStringLiteral("DELETE FROM lastlog"))
           && ovt::test::execSql(QStringLiteral("DELETE FROM operators"))
           && ovt::test::execSql(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'operators'"));
}

int ShellFixture::addOperator(const QString& username, const QString& password, int permissions, bool active,
                              const QString& hint)
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("INSERT INTO operators (id_ovt, username, password, first_name, last_name, "
                                 "permissions, password_hint, active, creation_date, modification_date) "
                                 "VALUES (:code, :username, :password, :first, :last, :permissions, :hint, "
                                 ":active, :now, :now)"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    query.bindValue(QStringLiteral(":code"), QStringLiteral("O") + username.left(15));
    query.bindValue(QStringLiteral(":username"), username);
    query.bindValue(QStringLiteral(":password"), hashPassword(password));
    query.bindValue(QStringLiteral(":first"), QStringLiteral("First"));
    query.bindValue(QStringLiteral(":last"), QStringLiteral("Last"));
    query.bindValue(QStringLiteral(":permissions"), permissions);
    query.bindValue(QStringLiteral(":hint"), hint);
    query.bindValue(QStringLiteral(":active"), active ? 1 : 0);
    query.bindValue(QStringLiteral(":now"), now);
    if (!query.exec()) {
        qWarning() << "addOperator failed:" << username;
        return -1;
    }
    return query.lastInsertId().toInt();
}

QVariantMap ShellFixture::operatorRow(const QString& username) const
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("SELECT id, username, first_name, last_name, permissions, active, password_hint "
                                 "FROM operators WHERE username = :username"));
    query.bindValue(QStringLiteral(":username"), username);
    QVariantMap row;
    if (!query.exec() || !query.next())
        return row;
    row.insert(QStringLiteral("id"), query.value(0).toInt());
    row.insert(QStringLiteral("username"), query.value(1).toString());
    row.insert(QStringLiteral("first_name"), query.value(2).toString());
    row.insert(QStringLiteral("last_name"), query.value(3).toString());
    row.insert(QStringLiteral("permissions"), query.value(4).toInt());
    row.insert(QStringLiteral("active"), query.value(5).toBool());
    row.insert(QStringLiteral("password_hint"), query.value(6).toString());
    return row;
}

int ShellFixture::operatorCount() const
{
    return rowCount(QStringLiteral("operators"));
}

bool ShellFixture::execSql(const QString& sql)
{
    return ovt::test::execSql(sql);
}

QString ShellFixture::userCodeOf(const QString& username) const
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("SELECT password FROM operators WHERE username = :username"));
    query.bindValue(QStringLiteral(":username"), username);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString().right(6);
}

QString ShellFixture::resetCodeOf(const QString& username) const
{
    const QString userCode = userCodeOf(username);
    return userCode.isEmpty() ? QString() : hashPassword(userCode + AuthenticationManager::resetCodeSuffix()).right(4);
}

void ShellFixture::setConfigFlag(const QString& name, const QVariant& value)
{
    ConfigFlags::set(name, value);
}

bool ShellFixture::setAdvancedSetting(const QString& key, const QVariant& value)
{
    QVariantMap settings = settingsManager()->getAdvancedSettings();
    settings.insert(key, value);
    return settingsManager()->setAdvancedSettings(settings);
}

bool ShellFixture::setGeneralSetting(const QString& key, const QVariant& value)
{
    QVariantMap settings = settingsManager()->getGeneralSettings();
    settings.insert(key, value);
    return settingsManager()->setGeneralSettings(settings);
}

void ShellFixture::addPlugin(const QString& uuid, const QString& name, const QString& settingsFile)
{
    m_plugins->add(uuid, name, settingsFile);
}

QVariantMap ShellFixture::dicomServerRow() const
{
    QSqlQuery query(*storage::db());
    QVariantMap row;
    if (!query.exec(QStringLiteral("SELECT address, port, username, password FROM dicom_server WHERE id = 1"))
        || !query.next())
        return row;
    row.insert(QStringLiteral("address"), query.value(0));
    row.insert(QStringLiteral("port"), query.value(1));
    row.insert(QStringLiteral("username"), query.value(2));
    row.insert(QStringLiteral("password"), query.value(3));
    return row;
}

QString ShellFixture::storedDicomPassword() const
{
    QString secret;
    m_secrets->readNow(DicomServerConfig::passwordKey(), secret);
    return secret;
}

bool ShellFixture::generalSettingsFileExists() const
{
    return QFile::exists(SettingsManager::generalSettingsPath());
}

bool ShellFixture::advancedSettingsFileExists() const
{
    return QFile::exists(SettingsManager::advancedSettingsPath());
}

void ShellFixture::startLog()
{
    m_catcher.reset();
    m_catcher = std::make_unique<MessageCatcher>();
}

bool ShellFixture::logged(const QString& text) const
{
    return m_catcher && m_catcher->contains(text);
}

QStringList ShellFixture::openedUrls() const
{
    return m_openedUrls;
}

bool ShellFixture::setManualInstalled(bool installed)
{
    QFile manual(manualPath());
    if (!installed)
        return !manual.exists() || manual.remove();
    return QDir().mkpath(QFileInfo(manual).path()) && manual.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           manual.write("<html><body>Manual</body></html>") > 0;
}

QString ShellFixture::manualPath()
{
    return userFoldersRoot() + QLatin1String("/manual/en/index.html");
}

bool ShellFixture::resourceExists(const QString& path) const
{
    return QFile::exists(path);
}

int ShellFixture::nextViewNumber()
{
    return ++m_views;
}

void ShellFixture::openUrl(const QUrl& url)
{
    m_openedUrls << url.toString();
}

} // namespace ovt::test
