#include "archivefixture.h"

#include "archive/archivetypes.h"
#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "ovt_testsupport.h"
#include "services/stringsmanager.h"
#include "settings/configflags.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlContext>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace ovt::test {

namespace {

// The system tags of the schema; the program registers them as display names at start-up.
const char* const systemTagNames[] = {"Anterior Left",  "Anterior Right", "Posterior Left",
                                      "Posterior Right", "Lateral Left",   "Lateral Right"};

} // namespace

ArchiveFixture::ArchiveFixture(QObject* parent) : QObject(parent) {}

ArchiveFixture::~ArchiveFixture() = default;

// Every test file starts from a fresh archive, whatever the one before it left.
void ArchiveFixture::setContext(QQmlContext* context)
{
    m_context = context;
    if (!freshArchive())
        qFatal("The test archive could not be made");
}

QString ArchiveFixture::operatorPassword() const
{
    return QStringLiteral("Operator#2024");
}

// Services and lists anew on the engine; the lists of the archive before go once nothing holds them.
void ArchiveFixture::publish()
{
    if (!m_context)
        return;
    AuthenticationManager::init(qApp, m_context);
    StringsManager::init(qApp, m_context);
    for (const char* name : systemTagNames)
        stringsManager()->addConversionEntry(QLatin1String(name), QLatin1String(name));
    const QObjectList before = m_context->children();
    const QSet<QObject*> old(before.cbegin(), before.cend());
    archivetypes::publishLists(m_context);
    for (const QPointer<QObject>& list : std::as_const(m_lists)) {
        if (list)
            list->deleteLater();
    }
    m_lists.clear();
    const QObjectList children = m_context->children();
    for (QObject* child : children) {
        if (!old.contains(child))
            m_lists << child;
    }
}

bool ArchiveFixture::freshArchive()
{
    m_catcher.reset();
    m_operators = 0;
    ConfigFlags::reset();
    // The login service goes before the archive it reads.
    AuthenticationManager::uninit();
    closeArchive();
    const bool opened = openFreshArchive();
    publish();
    if (!opened)
        qWarning() << "freshArchive: the test archive could not be made";
    return opened;
}

int ArchiveFixture::addOperator(const QString& username, const QString& password, int permissions)
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("INSERT INTO operators (id_ovt, username, password, first_name, last_name, "
                                 "permissions, password_hint, active, creation_date, modification_date) "
                                 "VALUES (:code, :username, :password, :first, :last, :permissions, '', 1, "
                                 ":now, :now)"));
    query.bindValue(QStringLiteral(":code"), QStringLiteral("O") + username.left(15));
    query.bindValue(QStringLiteral(":username"), username);
    query.bindValue(QStringLiteral(":password"), hashPassword(password));
    query.bindValue(QStringLiteral(":first"), QStringLiteral("First"));
    query.bindValue(QStringLiteral(":last"), QStringLiteral("Last"));
    query.bindValue(QStringLiteral(":permissions"), permissions);
    query.bindValue(QStringLiteral(":now"), QDateTime::currentDateTimeUtc());
    if (!query.exec()) {
        qWarning() << "addOperator failed:" << username << query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toInt();
}

bool ArchiveFixture::logIn(const QString& username, const QString& password)
{
    return authenticationManager() && authenticationManager()->login(username, password);
}

void ArchiveFixture::logOut()
{
    if (authenticationManager())
        authenticationManager()->logout();
}

int ArchiveFixture::logInOperator(int permissions)
{
    const QString username = QStringLiteral("operator%1").arg(++m_operators);
    const int id = addOperator(username, operatorPassword(), permissions);
    if (id < 0 || !logIn(username, operatorPassword())) {
        qWarning() << "logInOperator: no operator logged in";
        return -1;
    }
    return id;
}

bool ArchiveFixture::execSql(const QString& sql)
{
    return ovt::test::execSql(sql);
}

QVariantList ArchiveFixture::rows(const QString& sql) const
{
    QSqlQuery query(*storage::db());
    QVariantList result;
    if (!query.exec(sql)) {
        qWarning() << "fixture query failed:" << sql << query.lastError().text();
        return result;
    }
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        result << row;
    }
    return result;
}

bool ArchiveFixture::failNextCommit()
{
    return ovt::test::failNextCommit();
}

void ArchiveFixture::setConfigFlag(const QString& name, const QVariant& value)
{
    ConfigFlags::set(name, value);
}

void ArchiveFixture::startLog()
{
    m_catcher.reset();
    m_catcher = std::make_unique<MessageCatcher>();
}

bool ArchiveFixture::logged(const QString& text) const
{
    return m_catcher && m_catcher->contains(text);
}

} // namespace ovt::test
