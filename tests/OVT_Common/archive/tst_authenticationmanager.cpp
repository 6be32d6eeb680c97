/*
 * Tests the login service against an open archive: logins by password, without one and by account
 * id, the list of names, password hints, reset codes, and the rights that archive objects ask for.
 * The archive and settings are set up once for the class, while init() prepares the login service,
 * empties the operator tables and resets settings and flags before each case. A case then adds its
 * own accounts, acts through manager() and compares the answers with what the database holds.
 * Cases that rename a table or replace the clock put it back through a scope guard, since the
 * archive is shared by the cases that follow.
 */
#include "ovt_testmain.h"

#include "archive/attemptlimiter.h"
#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "operatorfixture.h"
#include "settings/configflags.h"
#include "settings/settingsmanager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtConcurrent>

#include <memory>

using namespace ovt::test;

namespace {

// Short names for the permission sets given to addOperator(). In the cases below admin and user
// may write archives, while reader may only read them.
constexpr quint32 admin = User::administratorPermissions;
constexpr quint32 user = User::userPermissions;
constexpr quint32 reader = User::readOnlyPermissions;

// A failed query gives "<failed>" instead of an empty list, because some cases check that the log
// is empty and would otherwise pass on an error. Sorting by name makes the result independent of
// the login order.
QStringList lastlogNames()
{
    QSqlQuery query(*storage::db());
    QStringList names;
    if (!query.exec(QStringLiteral("SELECT username FROM lastlog ORDER BY username")))
        return {QStringLiteral("<failed>")};
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Adds a login with a chosen time, so that usersList() can be tested without real logins. The
// values are placed straight into the SQL text, so they must not contain quotes.
bool setLastLogin(const QString& name, const QString& time)
{
    return execAll({QStringLiteral("INSERT INTO lastlog (username, lastlog) VALUES ('%1', '%2')").arg(name, time)});
}

} // namespace

class TestAuthenticationManager : public QObject
{
    Q_OBJECT

    AuthenticationManager* manager() { return authenticationManager(); }

    // Works for accounts that have the fixture's password for their name, which passwordOf() gives
    // back.
    bool loginAs(const QString& name) { return manager()->login(name, passwordOf(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        SettingsManager::init(this, nullptr);
    }

    // Takes things down in the reverse order of their setup, so both services end while the
    // archive is still open.
    void cleanupTestCase()
    {
        AuthenticationManager::uninit();
        SettingsManager::uninit();
        closeArchive();
    }

    // Runs before each test function and each data row. Without the two resets, a password rule
    // set in loginWithoutPassword() or the flag set in autoLogin() would carry over into later
    // cases.
    void init()
    {
        AuthenticationManager::init(this, nullptr);
        QVERIFY(emptyOperatorTables());
        settingsManager()->resetAdvancedSettings();
        ConfigFlags::reset();
    }

    // init() has already started the service without a QML context; here it is started with one,
    // to see it appear as a context property. The case ends with no service at all, and the next
    // call of init() brings it back.
    void initPublishesAndUninitRemoves()
    {
        QQmlEngine engine;
        AuthenticationManager::init(this, engine.rootContext());
        AuthenticationManager* instance = manager();
        QVERIFY(instance);
        QCOMPARE(instance->parent(), this);
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("authenticationManager")).value<QObject*>(),
                 instance);
        AuthenticationManager::uninit();
        QVERIFY(!manager());
    }

    // The id -1 stands for nobody, so isCurrentLogged(-1) is true here. Other cases use loggedId()
    // == -1 as their sign that a login was refused.
    void nobodyLoggedIn()
    {
        QVERIFY(!manager()->getLoggedUser());
        QCOMPARE(manager()->username(), QStringLiteral("anonymous"));
        QVERIFY(!manager()->isLoggedIn());
        QVERIFY(!manager()->isAdmin());
        QVERIFY(!manager()->canEditSettings());
        QVERIFY(!manager()->canReadArchives());
        QVERIFY(!manager()->canWriteArchives());
        QVERIFY(manager()->isCurrentLogged(-1));
        QCOMPARE(manager()->loggedId(), -1);
    }

    // Each refused row differs from an accepted login in one respect. "Alice" comes with the right
    // password of "alice", so only the case of the name can cause the refusal, and "sleeper" has
    // the right password but an inactive account. The quote in the last name must be taken as part
    // of the name, not as SQL.
    void passwordLogin_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "alice" << passwordOf("alice") << true;
        QTest::newRow("wrong password") << "alice" << "wrong" << false;
        QTest::newRow("name case differs") << "Alice" << passwordOf("alice") << false;
        QTest::newRow("inactive account, right password") << "sleeper" << passwordOf("sleeper") << false;
        QTest::newRow("unknown name") << "ghost" << passwordOf("ghost") << false;
        QTest::newRow("injected name") << "' OR 1=1 --" << "x" << false;
    }

    void passwordLogin()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const int alice = addOperator(QStringLiteral("alice"), user);
        addOperator(QStringLiteral("sleeper"), admin, false);
        const int bob = addOperator(QStringLiteral("bob"), reader);
        // Bob is logged in first so that both outcomes can be seen: an accepted login replaces
        // him, a refused one leaves him. He is a reader and alice a user, so canWriteArchives()
        // also tells which rights are in force.
        QVERIFY(loginAs(QStringLiteral("bob")));

        MessageCatcher catcher;
        QCOMPARE(manager()->login(username, password), accepted);
        if (accepted) {
            QCOMPARE(manager()->loggedId(), alice);
            QCOMPARE(manager()->username(), QStringLiteral("alice"));
            QCOMPARE(manager()->getLoggedUser()->id(), alice);
            // The manager is the parent of the logged-in user object, so callers must not delete
            // it.
            QCOMPARE(manager()->getLoggedUser()->parent(), manager());
            QVERIFY(manager()->canWriteArchives());
        } else {
            // A refused login leaves the one in place.
            QVERIFY(catcher.contains(QStringLiteral("Username / password do not match")));
            QCOMPARE(manager()->loggedId(), bob);
            QVERIFY(!manager()->canWriteArchives());
        }
        // Whatever the outcome, neither the password nor its hash may appear in the messages
        // caught since the catcher was made.
        const QString log = catcher.messages().join(u'\n');
        QVERIFY(!log.contains(password));
        QVERIFY(!log.contains(hashPassword(password)));
    }

    // The first account is an administrator and the second a reader, so isAdmin() turning false
    // shows that the rights change together with the account. isFirstLogin() is true only until
    // the first login succeeds.
    void secondLoginReplacesFirst()
    {
        const int a = addOperator(QStringLiteral("a"), admin);
        const int b = addOperator(QStringLiteral("b"), reader);
        QVERIFY(manager()->isFirstLogin());
        QVERIFY(loginAs(QStringLiteral("a")));
        QVERIFY(!manager()->isFirstLogin());
        QVERIFY(manager()->isCurrentLogged(a));
        QVERIFY(loginAs(QStringLiteral("b")));
        QVERIFY(manager()->isCurrentLogged(b));
        QVERIFY(!manager()->isAdmin());
        QCOMPARE(lastlogNames(), (QStringList{"a", "b"}));
        // A second login of the same name keeps one row.
        QVERIFY(loginAs(QStringLiteral("b")));
        QCOMPARE(lastlogNames(), (QStringList{"a", "b"}));

        manager()->logout();
        QVERIFY(!manager()->isLoggedIn());
        QVERIFY(!manager()->getLoggedUser());
        QVERIFY(!manager()->canReadArchives());
    }

    // The operators are added in the order b, a, sleeper, c. Names with a login come first, the
    // latest at the front, and the others follow in table order. In the last row "gone" has no
    // account and sleeper is inactive, so c is the only login that counts, and b and a follow it.
    void usersList_data()
    {
        QTest::addColumn<QStringList>("lastlog"); // name=time, in insertion order
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("recent first, never logged in last")
            << QStringList{"b=2024-01-01 10:00:00", "a=2024-01-01 10:00:01"} << QStringList{"a", "b", "c"};
        QTest::newRow("no logins: table order") << QStringList{} << QStringList{"b", "a", "c"};
        QTest::newRow("inactive and removed names left out")
            << QStringList{"sleeper=2024-01-02 00:00:00", "gone=2024-01-03 00:00:00", "c=2024-01-01 00:00:00"}
            << QStringList{"c", "b", "a"};
    }

    void usersList()
    {
        QFETCH(QStringList, lastlog);
        QFETCH(QStringList, expected);
        addOperator(QStringLiteral("b"), user);
        addOperator(QStringLiteral("a"), user);
        addOperator(QStringLiteral("sleeper"), user, false);
        addOperator(QStringLiteral("c"), reader);
        for (const QString& entry : lastlog) {
            // The times contain no '=', so the split gives exactly a name and a time.
            const QStringList parts = entry.split(u'=');
            QVERIFY(setLastLogin(parts.at(0), parts.at(1)));
        }
        QCOMPARE(manager()->usersList().toStringList(), expected);
        // activeOperators() ignores the logins: it stays in table order for each data row and
        // leaves out the inactive account.
        QCOMPARE(manager()->activeOperators(), (QStringList{"b", "a", "c"}));
    }

    void usersListAfterLogins()
    {
        addOperator(QStringLiteral("a"), user);
        addOperator(QStringLiteral("b"), user);
        addOperator(QStringLiteral("c"), user);
        QVERIFY(loginAs(QStringLiteral("b")));
        QVERIFY(loginAs(QStringLiteral("a")));
        // The archive stamps logins to the second; move b's back instead of waiting.
        QVERIFY(execAll({"UPDATE lastlog SET lastlog = datetime(lastlog, '-1 second') WHERE username = 'b'"}));
        QCOMPARE(manager()->lastLogins(), (QStringList{"a", "b"}));
        // c has never logged in, so lastLogins() omits it and usersList() puts it at the end.
        QCOMPARE(manager()->usersList().toStringList(), (QStringList{"a", "b", "c"}));
    }

    void accountPresence()
    {
        QVERIFY(!manager()->isUserAccountPresent());
        addOperator(QStringLiteral("a"), admin);
        QVERIFY(manager()->isUserAccountPresent());

        // An archive that cannot be read offers no first-administrator form.
        QVERIFY(execAll({"ALTER TABLE operators RENAME TO operators_away"}));
        // A failing QVERIFY returns from the function at once. The guard still renames the table
        // back then, and without it the later cases would find no operators table.
        const auto restore = qScopeGuard([] { execAll({"ALTER TABLE operators_away RENAME TO operators"}); });
        MessageCatcher catcher;
        // With the table away the count fails, and the answer is true, the same as when accounts
        // exist. The administrator check below answers false for the same failure.
        QVERIFY(manager()->isUserAccountPresent());
        QVERIFY(catcher.contains(QStringLiteral("Failed to check user count:")));
        QVERIFY(!manager()->isLoginUserAdmin(QStringLiteral("a")));
        QVERIFY(manager()->isFirstLogin());
    }

    // 15 has the bits 8, 4, 2 and 1 set. 9 is 8 + 1, so it has the administrator bit but lacks 4
    // and 2, and 14 lacks only bit 1. getAdminUser() asks for all four bits, while
    // isLoginUserAdmin() further down accepts 9.
    void getAdminUser_data()
    {
        QTest::addColumn<uint>("permissions");
        QTest::addColumn<bool>("given");
        QTest::newRow("administrator 15") << 15u << true;
        QTest::newRow("admin bit without all rights") << 9u << false;
        QTest::newRow("user 14") << 14u << false;
    }

    void getAdminUser()
    {
        QFETCH(uint, permissions);
        QFETCH(bool, given);
        const int id = addOperator(QStringLiteral("boss"), permissions);
        // The returned user has no parent, as checked below, so the caller owns it and the
        // unique_ptr deletes it. For a refused or unknown name the result is null.
        std::unique_ptr<User> account(manager()->getAdminUser(QStringLiteral("boss")));
        QCOMPARE(bool(account), given);
        if (account) {
            QCOMPARE(account->id(), id);
            QCOMPARE(account->username(), QStringLiteral("boss"));
            QVERIFY(!account->parent());
            // Nothing it offers changes the account for a caller who is not logged in.
            QVERIFY(account->getResetCode().isEmpty());
            QVERIFY(!account->setPassword(QStringLiteral("x"), QString()));
            QVERIFY(!account->setPassword(passwordOf("boss"), QStringLiteral("x"), QString()));
            QVERIFY(!account->resetPassword(QStringLiteral("x")));
            QVERIFY(!account->setPermissions(User::Permissions(0u)));
            // setActive() alone is not tested for a result: it is the save() after it that must be
            // refused.
            account->setActive(false);
            QVERIFY(!account->save());
            QVERIFY(!account->saveImage(QUrl()));
            QVERIFY(!account->remove());
            // Read from the table and not from the object, whose own fields may have changed
            // although nothing was saved.
            QCOMPARE(operatorValue(id, "password").toString(), hashPassword(passwordOf("boss")));
            QCOMPARE(operatorValue(id, "permissions").toUInt(), 15u);
            QCOMPARE(operatorValue(id, "active").toInt(), 1);
        }
        QVERIFY(!manager()->getAdminUser(QStringLiteral("ghost")));
    }

    void hintAfterFailedLogins()
    {
        addOperator(QStringLiteral("a"), user, true, QStringLiteral("the cat's name"));
        addOperator(QStringLiteral("b"), user);
        // The hint is checked before each failure, so it must stay closed up to the last one and
        // open exactly when the limit is reached. With a limit of 3, for instance, it would be
        // empty after 0, 1 and 2 failures and given after the third.
        for (int failures = 0; failures < AuthenticationManager::failedLoginsBeforeHint; ++failures) {
            QVERIFY(manager()->getPasswordHint(QStringLiteral("a")).isEmpty());
            QVERIFY(!manager()->login(QStringLiteral("a"), QStringLiteral("wrong")));
        }
        QCOMPARE(manager()->getPasswordHint(QStringLiteral("a")), QStringLiteral("the cat's name"));
        // Counted per name: b's failures do not open a's hint, nor a's open b's.
        QVERIFY(manager()->getPasswordHint(QStringLiteral("b")).isEmpty());

        // A successful login starts the count anew.
        QVERIFY(loginAs(QStringLiteral("a")));
        QVERIFY(manager()->getPasswordHint(QStringLiteral("a")).isEmpty());

        // No hint stored: empty after the failures too.
        for (int failures = 0; failures < AuthenticationManager::failedLoginsBeforeHint; ++failures)
            QVERIFY(!manager()->login(QStringLiteral("b"), QStringLiteral("wrong")));
        QVERIFY(manager()->getPasswordHint(QStringLiteral("b")).isEmpty());
    }

    // An invalid QVariant means that the setting is not written at all, so the first row tests the
    // default. Turning the password off does not help an inactive or unknown account.
    void loginWithoutPassword_data()
    {
        QTest::addColumn<QVariant>("required"); // invalid: no advanced.cfg
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("password required by default") << QVariant() << "a" << false;
        QTest::newRow("password required") << QVariant(true) << "a" << false;
        QTest::newRow("not required") << QVariant(false) << "a" << true;
        QTest::newRow("not required, inactive") << QVariant(false) << "sleeper" << false;
        QTest::newRow("not required, unknown") << QVariant(false) << "ghost" << false;
    }

    void loginWithoutPassword()
    {
        QFETCH(QVariant, required);
        QFETCH(QString, username);
        QFETCH(bool, accepted);
        const int a = addOperator(QStringLiteral("a"), user);
        addOperator(QStringLiteral("sleeper"), user, false);
        if (required.isValid())
            QVERIFY(settingsManager()->setAdvancedSettings({{"require_login_password", required}}));
        QCOMPARE(manager()->loginWithoutPassword(username), accepted);
        // Nobody is logged in when the case starts, so a refusal leaves the id at -1.
        QCOMPARE(manager()->loggedId(), accepted ? a : -1);
    }

    // The id column is what login() is called with; "active" applies to account 1. Id 99 is never
    // created, so the last row fails although the flag is on.
    void autoLogin_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("flag off") << false << true << 1 << false;
        QTest::newRow("flag on, account 1") << true << true << 1 << true;
        QTest::newRow("flag on, account 1 inactive") << true << false << 1 << false;
        QTest::newRow("flag on, no such account") << true << true << 99 << false;
    }

    void autoLogin()
    {
        QFETCH(bool, flag);
        QFETCH(bool, active);
        QFETCH(int, id);
        QFETCH(bool, accepted);
        // SQLite keeps the highest AUTOINCREMENT value in sqlite_sequence even after the rows are
        // deleted. Removing that entry while the operators table is empty makes the next account
        // number 1, which the data rows count on.
        QVERIFY(execAll({"DELETE FROM sqlite_sequence WHERE name = 'operators'"}));
        QCOMPARE(addOperator(QStringLiteral("first"), admin, active), 1);
        addOperator(QStringLiteral("second"), reader);
        // Another account is logged in beforehand, so that a refused automatic login can be seen
        // to leave it in place. The log is then cleared, and a row found in it later can come only
        // from login(id).
        QVERIFY(loginAs(QStringLiteral("second")));
        QVERIFY(execAll({"DELETE FROM lastlog"}));

        ConfigFlags::set(QStringLiteral("AUTO_LOGIN"), flag);
        QCOMPARE(manager()->login(id), accepted);
        if (accepted) {
            QVERIFY(manager()->isCurrentLogged(1));
            QVERIFY(manager()->isAdmin());
            QCOMPARE(lastlogNames(), QStringList{"first"});
        } else {
            QCOMPARE(manager()->username(), QStringLiteral("second"));
            QVERIFY(lastlogNames().isEmpty());
        }
    }

    // Differs from a refused password, which keeps the login in place: here the name and password
    // are accepted but the account cannot be loaded, and the earlier login of a is dropped as
    // well. The failed login is not written to lastlog either.
    void loadFailureLogsOut()
    {
        addOperator(QStringLiteral("a"), admin);
        addOperator(QStringLiteral("b"), user);
        QVERIFY(loginAs(QStringLiteral("a")));
        QVERIFY(execAll({"DELETE FROM lastlog"}));
        // The name and password check passes, the account's row cannot be read back.
        QVERIFY(execAll({"ALTER TABLE operators RENAME TO operators_real",
                         "CREATE VIEW operators AS SELECT id, username, password, active FROM operators_real"}));
        // The view has to be dropped first, because the table cannot take back its name while the
        // view holds it.
        const auto restore = qScopeGuard([] {
            execAll({"DROP VIEW operators", "ALTER TABLE operators_real RENAME TO operators"});
        });
        MessageCatcher catcher;
        QVERIFY(!loginAs(QStringLiteral("b")));
        QVERIFY(catcher.contains(QStringLiteral("User model load failed")));
        QVERIFY(!manager()->isLoggedIn());
        QVERIFY(!manager()->canReadArchives());
        QVERIFY(lastlogNames().isEmpty());
    }

    // Only the lowest bit decides here: 9 is 8 + 1 and passes, 14 is 8 + 4 + 2 and does not.
    void isLoginUserAdmin_data()
    {
        QTest::addColumn<uint>("permissions");
        QTest::addColumn<bool>("expected");
        QTest::newRow("15") << 15u << true;
        QTest::newRow("9 has the bit") << 9u << true;
        QTest::newRow("14") << 14u << false;
    }

    void isLoginUserAdmin()
    {
        QFETCH(uint, permissions);
        QFETCH(bool, expected);
        addOperator(QStringLiteral("a"), permissions);
        QCOMPARE(manager()->isLoginUserAdmin(QStringLiteral("a")), expected);
        // The question is asked by name and without a login; an unknown name gives false.
        QVERIFY(!manager()->isLoginUserAdmin(QStringLiteral("ghost")));
    }

    // The archive objects ask the login service: reading needs bit 4, removing bit 8.
    void archiveObjectsAskTheLogin()
    {
        const int a = addOperator(QStringLiteral("a"), admin);
        addOperator(QStringLiteral("r"), reader);
        // The same object is used for each load below, so a different answer can come only from a
        // change of login.
        User probe;
        QVERIFY(!OVTModel::isAllowed(OVTModel::Access::Read));
        QVERIFY(!probe.load(a));

        QVERIFY(loginAs(QStringLiteral("r")));
        QVERIFY(OVTModel::isAllowed(OVTModel::Access::Read));
        QVERIFY(!OVTModel::isAllowed(OVTModel::Access::Write));
        QVERIFY(probe.load(a));

        QVERIFY(loginAs(QStringLiteral("a")));
        QVERIFY(OVTModel::isAllowed(OVTModel::Access::Write));

        // Pool threads see the same answers.
        const auto answers = QtConcurrent::run([] {
            return QPair<bool, bool>(authenticationManager()->canWriteArchives(),
                                     OVTModel::isAllowed(OVTModel::Access::Write));
        }).result();
        QVERIFY(answers.first && answers.second);
        manager()->logout();
        QVERIFY(!QtConcurrent::run([] { return OVTModel::isAllowed(OVTModel::Access::Read); }).result());

        // After the service has ended nobody is logged in: nothing is allowed.
        QVERIFY(loginAs(QStringLiteral("a")));
        AuthenticationManager::uninit();
        QVERIFY(!OVTModel::isAllowed(OVTModel::Access::Read));
        QVERIFY(!OVTModel::isAllowed(OVTModel::Access::Write));
        QVERIFY(!probe.load(a));
    }

    void resetCodesUnderLimit()
    {
        qint64 now = 0;
        // The limiter's time comes from this variable, so the lockout can be passed by adding to
        // it instead of waiting.
        manager()->setClock([&now] { return now; });
        // The clock refers to the local variable now. The guard is declared after it and so runs
        // before it goes away, leaving no clock that points to a dead variable.
        const auto restore = qScopeGuard([this] { manager()->setClock(nullptr); });
        QVERIFY(!manager()->acceptResetCode(QString(), QString())); // nothing to compare with
        QVERIFY(manager()->acceptResetCode(QStringLiteral("ab12"), QStringLiteral("ab12")));
        // Uses up the allowed wrong codes. From then on even the right code is refused, as the
        // next check shows.
        for (int i = 0; i < AuthenticationManager::resetCodeFailuresBeforeLockout; ++i)
            QVERIFY(!manager()->acceptResetCode(QStringLiteral("ab12"), QStringLiteral("0000")));
        MessageCatcher catcher;
        QVERIFY(!manager()->acceptResetCode(QStringLiteral("ab12"), QStringLiteral("ab12")));
        // The clock has not moved since the last wrong code, so the full lockout remains, given
        // here as 60 s. The message must not reveal the expected code.
        QVERIFY(catcher.contains(QStringLiteral("Reset code refused: too many wrong codes, locked for another 60 s")));
        QVERIFY(!catcher.messages().join(u' ').contains(QStringLiteral("ab12")));
        // Moves to the exact end of the lockout, where the right code has to be accepted again.
        now += AuthenticationManager::firstResetLockoutMs;
        QVERIFY(manager()->acceptResetCode(QStringLiteral("ab12"), QStringLiteral("ab12")));
    }

    // The limiter is built with 2 failures, 100 ms and a cap of 1000 ms. Failures at 0 and 1 lock
    // until 101, so 100 ms remain at 1 and none at 101. The third failure locks for 200 ms and the
    // fourth for 400 ms. In the last row the lock would grow to 800 and then 1600 ms, but it stops
    // at 1000; failures made during a lock count as well.
    void attemptLimiter_data()
    {
        QTest::addColumn<QList<qint64>>("failureTimes");
        QTest::addColumn<qint64>("checkAt");
        QTest::addColumn<qint64>("remaining");
        QTest::newRow("one failure does not lock") << QList<qint64>{0} << qint64(1) << qint64(0);
        QTest::newRow("second failure locks") << QList<qint64>{0, 1} << qint64(1) << qint64(100);
        QTest::newRow("lock ends") << QList<qint64>{0, 1} << qint64(101) << qint64(0);
        QTest::newRow("third failure doubles") << QList<qint64>{0, 1, 200} << qint64(200) << qint64(200);
        QTest::newRow("fourth failure doubles again") << QList<qint64>{0, 1, 200, 500} << qint64(500) << qint64(400);
        QTest::newRow("capped") << QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << qint64(9) << qint64(1000);
    }

    void attemptLimiter()
    {
        QFETCH(QList<qint64>, failureTimes);
        QFETCH(qint64, checkAt);
        QFETCH(qint64, remaining);
        AttemptLimiter limiter(2, 100, 1000);
        for (qint64 time : failureTimes)
            limiter.recordFailure(time);
        QCOMPARE(limiter.remainingMs(checkAt), remaining);
        // Both questions must agree: locked means that some time remains, so at the very end of
        // the lock the answer is no.
        QCOMPARE(limiter.isLocked(checkAt), remaining > 0);
        // A success clears the running lock and the count together, so the next failure starts
        // again from the first step.
        limiter.recordSuccess();
        QVERIFY(!limiter.isLocked(checkAt));
        QCOMPARE(limiter.failures(), 0);
    }
};

OVT_TEST_MAIN(TestAuthenticationManager)
#include "tst_authenticationmanager.moc"
