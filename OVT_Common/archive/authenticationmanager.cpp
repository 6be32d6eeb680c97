/*
 * Keeps one User object for the held operator and mirrors its id and permission bits into a shared
 * atomic word. The login variants all end in completeLogin(), which loads the account, publishes
 * the mirror and adds a row to lastlog; logout() resets both. Permission queries read just the
 * mirror and so need neither a lock nor the archive, while account lists, hints and administrator
 * lookups run SQL on the operators and lastlog tables. Reset codes pass through an attempt limiter
 * fed by a replaceable clock.
 */
#include "archive/authenticationmanager.h"

#include "archive/ovt_secretvalue.h"
#include "archive/ovt_storage.h"
#include "archive/ovtmodel.h"
#include "archive/statementrunner.h"
#include "archive/user.h"
#include "services/ovt_processwide.h"
#include "settings/configflags.h"
#include "settings/settingsmanager.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

using Instance = ovt::ProcessWide<AuthenticationManager>;

// An advanced setting as the settings service gives it; its default while there is none.
QVariant advancedSetting(const QString& key)
{
    if (SettingsManager* settings = settingsManager())
        return settings->getAdvancedSettingValue(key);
    return SettingsManager::defaultAdvancedSettings().value(key);
}

// Milliseconds since the first call, which starts the timer. Setting the system time does not move
// it, so it cannot shorten or stretch a lockout.
qint64 monotonicMs()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

QStringList firstColumn(QSqlQuery& query)
{
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

// The held operator's id and permission bits in one word, so that any thread reads a matching pair.
struct AuthenticationManager::LoginState
{
    struct Snapshot
    {
        int id;
        quint32 permissions;
        bool allows(quint32 bit) const { return id != -1 && (permissions & bit) != 0; }
    };

    // The id fills the upper 32 bits and the permissions the lower: id 7 with permissions 15
    // becomes 0x000000070000000F, and read() splits it back.
    static quint64 pack(int id, quint32 permissions) { return (quint64(quint32(id)) << 32) | permissions; }

    void set(int id, quint32 permissions) { packed.store(pack(id, permissions), std::memory_order_release); }
    // Loads the word once, so both halves come from the same set(); two separate loads could pair
    // one operator's id with another's permissions.
    Snapshot read() const
    {
        const quint64 value = packed.load(std::memory_order_acquire);
        return {int(quint32(value >> 32)), quint32(value & 0xFFFFFFFFu)};
    }

    std::atomic<quint64> packed{pack(-1, 0)};
};

AuthenticationManager* authenticationManager()
{
    return Instance::get();
}

AuthenticationManager::AuthenticationManager(QObject* parent)
    : QObject(parent), m_user(new User(this)), m_state(std::make_shared<LoginState>()),
      m_resetCodes(resetCodeFailuresBeforeLockout, firstResetLockoutMs, maxResetLockoutMs), m_clock(monotonicMs)
{
}

AuthenticationManager::~AuthenticationManager()
{
    // A permission check that outlives the instance answers "nobody logged in".
    m_state->set(-1, 0);
}

void AuthenticationManager::init(QObject* parent, QQmlContext* context)
{
    Instance::install(parent, context, "authenticationManager");
    // The check holds its own reference to the state, not to the instance: a call that arrives
    // after the instance is destroyed still reads valid memory.
    const std::shared_ptr<LoginState> state = Instance::get()->m_state;
    OVTModel::setPermissionCheck([state](OVTModel::Access access) {
        const quint32 bit = access == OVTModel::Access::Read ? User::CAN_READ_ARCHIVES : User::CAN_WRITE_ARCHIVES;
        return state->read().allows(bit);
    });
}

void AuthenticationManager::uninit()
{
    OVTModel::setPermissionCheck(nullptr);
    Instance::remove();
}

// Has to follow every change to m_user's id or permissions; until then other threads keep getting
// the previous operator's answers.
void AuthenticationManager::publishHeld()
{
    m_state->set(m_user->id(), m_user->permissions());
}

// Name, password hash and active flag are matched in one statement, so an unknown name, a wrong
// password and a disabled account look the same to the caller. Each counts as a failure for the
// name as typed; a statement that fails to run does not.
bool AuthenticationManager::login(QString username, QString password)
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::login()"),
                               QStringLiteral("SELECT id FROM operators WHERE username = :username "
                                              "AND password = :password AND active = 1"),
                               {{QStringLiteral(":username"), username},
                                {QStringLiteral(":password"), storage::secret(hashPassword(password))}}))
        return false;
    if (!query.next()) {
        qDebug() << "Username / password do not match";
        ++m_failedLogins[username];
        return false;
    }
    const int id = query.value(0).toInt();
    // Ends the SELECT while the query object is still in scope, so that it is not left open when
    // completeLogin() loads the account and inserts into lastlog.
    query.finish();
    m_failedLogins.remove(username);
    return completeLogin(id);
}

// Works only while require_login_password is present and false; a missing setting counts as
// required.
bool AuthenticationManager::loginWithoutPassword(QString username)
{
    const QVariant required = advancedSetting(QStringLiteral("require_login_password"));
    if (!required.isValid() || required.toBool())
        return false;
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::loginWithoutPassword()"),
                               QStringLiteral("SELECT id FROM operators WHERE username = :username AND active = 1"),
                               {{QStringLiteral(":username"), username}}))
        return false;
    if (!query.next()) {
        qDebug() << "Invalid username";
        return false;
    }
    const int id = query.value(0).toInt();
    query.finish();
    return completeLogin(id);
}

// Needs both the AUTO_LOGIN flag and an active account. The query of isActiveAccount() ends with
// that call, so there is no SELECT to finish here.
bool AuthenticationManager::login(int id)
{
    if (!ConfigFlags::isOn(QStringLiteral("AUTO_LOGIN")) || !isActiveAccount(id))
        return false;
    return completeLogin(id);
}

bool AuthenticationManager::isActiveAccount(int id)
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::login(id)"),
                               QStringLiteral("SELECT active FROM operators WHERE id = :id"),
                               {{QStringLiteral(":id"), id}}))
        return false;
    return query.next() && query.value(0).toBool();
}

// The callers have already checked the account. A failed load leaves nobody logged in, even if
// another operator was held before. A lastlog row that cannot be written does not undo the login.
bool AuthenticationManager::completeLogin(int id)
{
    if (!m_user->loadInternal(id)) {
        m_user->setId(-1);
        publishHeld();
        qDebug() << "User model load failed";
        return false;
    }
    publishHeld();
    logLogin();
    return true;
}

void AuthenticationManager::logout()
{
    m_user->setId(-1);
    publishHeld();
}

bool AuthenticationManager::logLogin()
{
    QSqlQuery query(*storage::db());
    return archive::runStatement(query, QStringLiteral("AuthenticationManager::logLogin()"),
                                 QStringLiteral("INSERT INTO lastlog (username) VALUES (:username)"),
                                 {{QStringLiteral(":username"), m_user->username()}});
}

// Counts lastlog rows, not accounts, so it turns false with the first recorded login; a failed
// query answers true.
bool AuthenticationManager::isFirstLogin()
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::isFirstLogin()"),
                               QStringLiteral("SELECT COUNT(*) FROM lastlog")))
        return true;
    return !query.next() || query.value(0).toInt() == 0;
}

bool AuthenticationManager::isUserAccountPresent()
{
    QSqlQuery query(*storage::db());
    // No first-administrator form on an archive that cannot be read.
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::isUserAccountPresent()"),
                               QStringLiteral("SELECT COUNT(*) FROM operators"))
        || !query.next()) {
        qDebug() << "Failed to check user count:" << query.lastError().text();
        return true;
    }
    return query.value(0).toInt() > 0;
}

// Compares with exactly 15 and is no bit test: an account with further or fewer bits is not found.
// The new User has no parent, and the held operator stays as it is.
User* AuthenticationManager::getAdminUser(QString username)
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::getAdminUser()"),
                               QStringLiteral("SELECT id FROM operators WHERE username = :username AND permissions = "
                                              "15"),
                               {{QStringLiteral(":username"), username}}))
        return nullptr;
    if (!query.next())
        return nullptr;
    const int id = query.value(0).toInt();
    query.finish();
    auto* user = new User;
    if (!user->loadInternal(id)) {
        delete user;
        return nullptr;
    }
    return user;
}

QStringList AuthenticationManager::lastLogins()
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::lastLogins()"),
                               QStringLiteral("SELECT username FROM lastlog ORDER BY lastlog DESC")))
        return {};
    return firstColumn(query);
}

QStringList AuthenticationManager::activeOperators()
{
    QSqlQuery query(*storage::db());
    // "active = 1": the archive's SQLite knows no TRUE keyword.
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::activeOperators()"),
                               QStringLiteral("SELECT username FROM operators WHERE active = 1")))
        return {};
    return firstColumn(query);
}

// Puts active operators with a recorded login first. If lastLogins() gives bob, ann, bob and the
// active accounts are ann, bob, cid, the result is bob, ann, cid: the first loop drops repeats and
// inactive names, the second adds the rest.
QVariant AuthenticationManager::usersList()
{
    const QStringList active = activeOperators();
    QStringList names;
    for (const QString& name : lastLogins()) {
        if (active.contains(name) && !names.contains(name))
            names << name;
    }
    for (const QString& name : active) {
        if (!names.contains(name))
            names << name;
    }
    return QVariant(names);
}

// The count is kept in memory only, and a successful password login of the name removes it. With
// the limit of 3, the third failure makes the hint available.
QString AuthenticationManager::getPasswordHint(QString username)
{
    if (m_failedLogins.value(username) < failedLoginsBeforeHint)
        return QString();
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::getPasswordHint()"),
                               QStringLiteral("SELECT password_hint FROM operators WHERE username = :username"),
                               {{QStringLiteral(":username"), username}}))
        return QString();
    return query.next() ? query.value(0).toString() : QString();
}

// The same object serves one login after the other, so a pointer kept past logout() shows id -1
// and later the next operator.
User* AuthenticationManager::getLoggedUser()
{
    return isLoggedIn() ? m_user : nullptr;
}

// Reads the name from m_user, not from the atomic state, so it belongs on the GUI thread, unlike
// the permission queries below.
QString AuthenticationManager::username() const
{
    return isLoggedIn() ? m_user->username() : QStringLiteral("anonymous");
}

int AuthenticationManager::loggedId() const
{
    return m_state->read().id;
}

bool AuthenticationManager::isLoggedIn() const
{
    return loggedId() != -1;
}

bool AuthenticationManager::hasPermission(quint32 bit) const
{
    return m_state->read().allows(bit);
}

bool AuthenticationManager::isAdmin() const
{
    return hasPermission(User::IS_ADMIN);
}

bool AuthenticationManager::canEditSettings() const
{
    return hasPermission(User::CAN_EDIT_SETTINGS);
}

bool AuthenticationManager::canReadArchives() const
{
    return hasPermission(User::CAN_READ_ARCHIVES);
}

bool AuthenticationManager::canWriteArchives() const
{
    return hasPermission(User::CAN_WRITE_ARCHIVES);
}

bool AuthenticationManager::isCurrentLogged(int id) const
{
    return loggedId() == id;
}

bool AuthenticationManager::isLoginUserAdmin(QString username)
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("AuthenticationManager::isLoggedOutUserAdmin()"),
                               QStringLiteral("SELECT permissions FROM operators WHERE username = :username"),
                               {{QStringLiteral(":username"), username}}))
        return false;
    return query.next() && (query.value(0).toUInt() & User::IS_ADMIN) != 0;
}

QString AuthenticationManager::defaultResetCodeSuffix()
{
    return SettingsManager::defaultAdvancedSettings().value(QLatin1String(resetCodeSuffixKey)).toString();
}

QString AuthenticationManager::resetCodeSuffix()
{
    const QString suffix = advancedSetting(QLatin1String(resetCodeSuffixKey)).toString();
    return suffix.isEmpty() ? defaultResetCodeSuffix() : suffix;
}

// While locked, a code is refused without being compared or counted, so a correct one does not end
// the lockout. An empty expected code matches nothing, not even an empty input, and counts as a
// failure.
bool AuthenticationManager::acceptResetCode(const QString& expected, const QString& given)
{
    const qint64 now = m_clock();
    if (m_resetCodes.isLocked(now)) {
        // Rounds up to whole seconds: 1500 ms left is reported as 2 s, and the last millisecond as
        // 1 s, not 0.
        qWarning() << "Reset code refused: too many wrong codes, locked for another"
                   << (m_resetCodes.remainingMs(now) + 999) / 1000 << "s";
        return false;
    }
    if (expected.isEmpty() || given != expected) {
        m_resetCodes.recordFailure(now);
        qWarning() << "Reset code refused";
        return false;
    }
    m_resetCodes.recordSuccess();
    return true;
}

// An empty function restores the monotonic clock, since acceptResetCode() calls m_clock without
// testing it.
void AuthenticationManager::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicMs);
}
