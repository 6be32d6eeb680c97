#include "shellfixture.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "fakeplugins.h"
#include "ovt_testsupport.h"
#include "settings/configflags.h"
#include "settings/settingsmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QQmlContext>
#include <QSqlQuery>

namespace ovt::test {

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
}

void FakePluginManager::clear()
{
    for (const QPointer<FakePlugin>& plugin : m_plugins)
        delete plugin.data();
    m_plugins.clear();
}

ShellFixture::ShellFixture(FakePluginManager* plugins, QObject* parent)
    : QObject(parent), m_plugins(plugins)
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
    m_plugins->clear();
    ConfigFlags::reset();
    QFile::remove(SettingsManager::advancedSettingsPath());
    QFile::remove(SettingsManager::generalSettingsPath());
    AuthenticationManager::init(qApp, m_context);
    // The archive stays open (the window's lists hold its connection); its accounts go, and the
    // next account is number 1 again.
    return ovt::test::execSql(QStringLiteral("DELETE FROM lastlog"))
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

bool ShellFixture::resourceExists(const QString& path) const
{
    return QFile::exists(path);
}

void ShellFixture::openUrl(const QUrl& url)
{
    m_openedUrls << url.toString();
}

} // namespace ovt::test
