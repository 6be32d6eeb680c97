#pragma once

#include "archive/attemptlimiter.h"
#include "ovt_common_global.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QQmlContext;
class User;

// The process-wide login service: holds the one logged-in operator, checks names and passwords
// against the archive, records logins in "lastlog" and answers the permission questions of every
// archive class and view. Logins and logouts happen on the GUI thread; the permission queries may
// be asked from any thread.
class OVT_COMMON_EXPORT AuthenticationManager : public QObject
{
    Q_OBJECT

public:
    // Wrong password logins of one name before its hint is given out.
    static constexpr int failedLoginsBeforeHint = 3;
    // Wrong reset codes in a row that lock the check, and the lockout that doubles per further one.
    static constexpr int resetCodeFailuresBeforeLockout = 5;
    static constexpr qint64 firstResetLockoutMs = 60 * 1000;
    static constexpr qint64 maxResetLockoutMs = 60 * 60 * 1000;
    // The advanced setting with the one-character suffix of reset codes.
    static constexpr const char* resetCodeSuffixKey = "reset_code_suffix";

    explicit AuthenticationManager(QObject* parent = nullptr);
    ~AuthenticationManager() override;

    // Creates the process-wide instance under `parent`, publishes it on `context` (when given) as
    // "authenticationManager" and makes it the archive objects' permission check.
    static void init(QObject* parent, QQmlContext* context);
    static void uninit();

    Q_INVOKABLE bool login(QString username, QString password);
    Q_INVOKABLE bool loginWithoutPassword(QString username);
    Q_INVOKABLE bool login(int id);
    Q_INVOKABLE void logout();
    Q_INVOKABLE bool isFirstLogin();
    Q_INVOKABLE bool isUserAccountPresent();
    // A separately owned copy of the administrator account of that name, for the reset form.
    Q_INVOKABLE User* getAdminUser(QString username);
    Q_INVOKABLE QVariant usersList();
    // Empty until that name has failed failedLoginsBeforeHint password logins in a row.
    Q_INVOKABLE QString getPasswordHint(QString username);
    Q_INVOKABLE User* getLoggedUser();
    Q_INVOKABLE QString username() const;

    // Thread-safe.
    Q_INVOKABLE bool isLoggedIn() const;
    Q_INVOKABLE bool isAdmin() const;
    Q_INVOKABLE bool canEditSettings() const;
    Q_INVOKABLE bool canReadArchives() const;
    Q_INVOKABLE bool canWriteArchives() const;
    Q_INVOKABLE bool isCurrentLogged(int id) const;
    // The held operator's id, -1 when nobody is logged in.
    int loggedId() const;

    Q_INVOKABLE bool isLoginUserAdmin(QString username);

    bool logLogin();
    QStringList lastLogins();
    QStringList activeOperators();

    // Reset codes. The suffix comes from the advanced settings (default when absent or empty).
    static QString resetCodeSuffix();
    static QString defaultResetCodeSuffix();
    // Compares a given reset code with the expected one under the attempt limit.
    bool acceptResetCode(const QString& expected, const QString& given);

    // Monotonic milliseconds for the attempt limit; tests replace it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

private:
    struct LoginState;

    bool completeLogin(int id);
    bool isActiveAccount(int id);
    bool hasPermission(quint32 bit) const;
    void publishHeld();

    User* m_user;
    std::shared_ptr<LoginState> m_state;
    QHash<QString, int> m_failedLogins;
    AttemptLimiter m_resetCodes;
    Clock m_clock;
};

// The process-wide instance; null before init and after uninit.
OVT_COMMON_EXPORT AuthenticationManager* authenticationManager();
