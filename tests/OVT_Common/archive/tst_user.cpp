/*
 * Runs Qt Test cases on User, its password and reset-code rules and its database rows, together
 * with the login service that decides what the current operator may do. One archive and one
 * settings manager last for the whole run, while init() rebuilds the login service and four known
 * operators before each test function and data row. A test usually logs somebody in, loads or
 * builds a User, calls it, then compares the return value with what the operators or lastlog table
 * really holds. Tests that change something longer-lived, such as a trigger, a table name, a
 * setting or the clock, put it back themselves.
 */
#include "ovt_testmain.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/ovtquerymodel.h"
#include "archive/user.h"
#include "operatorfixture.h"
#include "settings/settingsmanager.h"

#include <QDataStream>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>

#include <functional>
#include <memory>

using namespace ovt::test;

namespace {

// These are permission masks handed to addOperator(). Accounts has members with the same names
// that hold row ids, so the meaning of `admin` depends on the scope: in the tests it is the mask,
// inside Accounts it is the id.
constexpr quint32 admin = User::administratorPermissions;
constexpr quint32 user = User::userPermissions;
constexpr quint32 reader = User::readOnlyPermissions;

// The accounts of the rule tests: one of each class and a further user to act upon.
struct Accounts
{
    // -1 is also the id of a User that was never saved, so an account that was not added cannot be
    // mistaken for a row.
    int admin = -1;
    int user = -1;
    int reader = -1;
    int other = -1;

    // Any name that is not one of the first three gives `other`, and that includes "nobody". The
    // rule table therefore leaves out the rows in which nobody would act on an own record.
    int byName(const QString& name) const
    {
        if (name == QLatin1String("admin"))
            return admin;
        if (name == QLatin1String("user"))
            return user;
        if (name == QLatin1String("reader"))
            return reader;
        return other;
    }
};

// Loads through loadInternal(), which works with nobody logged in, so a test can prepare its
// object before choosing the caller. Null means the load failed; callers check for it before using
// the account.
std::unique_ptr<User> loadedUser(int id)
{
    auto account = std::make_unique<User>();
    if (!account->loadInternal(id))
        return nullptr;
    return account;
}

// Reads the digest from the row and not from a User, so a test sees what was written. A NULL
// column turns into an empty string here; tests that must tell NULL apart ask operatorValue()
// directly.
QString storedDigest(int id)
{
    return operatorValue(id, "password").toString();
}

} // namespace

// Qt Test runs every private slot as a test, except the init and cleanup slots, and feeds a slot
// from the one of the same name ending in _data. A failed QVERIFY or QCOMPARE returns from the
// function at once, so anything that must be undone in any case needs a scope guard.
class TestUser : public QObject
{
    Q_OBJECT

    Accounts m_accounts;

    // Asked for anew on each call and not kept in a field, because init() and
    // refusedWithoutLoginService() set the service up again and a kept pointer could go stale.
    AuthenticationManager* manager() { return authenticationManager(); }

    // Logs `who` in ("nobody" logs out); the account must exist.
    bool loginAs(const QString& who)
    {
        // Logging out first means that a refused login leaves nobody logged in, not the operator
        // from the step before. The password comes from the fixture, so this works only while the
        // test has not changed it.
        manager()->logout();
        if (who == QLatin1String("nobody"))
            return true;
        return manager()->login(who, passwordOf(who));
    }

private slots:
    // The settings come up before the login service because the service reads from them, for
    // example the suffix of the reset code. cleanupTestCase() takes things down in the reverse
    // order.
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        SettingsManager::init(this, nullptr);
        AuthenticationManager::init(this, nullptr);
    }

    void cleanupTestCase()
    {
        AuthenticationManager::uninit();
        SettingsManager::uninit();
        closeArchive();
    }

    // Runs before each data row too, so a row may delete, rename or lock an account without
    // disturbing the next one. The ids are kept in m_accounts because no test may count on fixed
    // values.
    void init()
    {
        // A fresh login service: no login, no counted failures.
        AuthenticationManager::init(this, nullptr);
        // Row counts further down depend on this: with four operators added to an empty table, a
        // refused insert leaves 4 and a successful one gives 5.
        QVERIFY(emptyOperatorTables());
        m_accounts.admin = addOperator(QStringLiteral("admin"), admin);
        m_accounts.user = addOperator(QStringLiteral("user"), user);
        m_accounts.reader = addOperator(QStringLiteral("reader"), reader);
        // The only account given a hint of its own here, so that resetPasswordClearsHint() has
        // something to clear.
        m_accounts.other = addOperator(QStringLiteral("other"), user, true, QStringLiteral("other hint"));
        QVERIFY(m_accounts.other > 0);
    }

    // The digests are written out as literals because stored passwords depend on them. If the text
    // were encoded differently before hashing, the third row would change and existing passwords
    // with such letters would no longer match.
    void hashPassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("ascii") << "password" << "5f933566e6a228758725650790720349";
        QTest::newRow("latin-1") << QStringLiteral("\u00e9") << "3406877694691ddd1dfb0aca54681407";
        QTest::newRow("outside latin-1 counts as ?") << QStringLiteral("\u20ac") << "d1457b72c3fb323a2671125aef3eab5d";
    }

    void hashPassword()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        // The leading :: is needed here and throughout the class: this test slot has the same name
        // and would otherwise hide the free function.
        QCOMPARE(::hashPassword(text), digest);
    }

    // A new User is active but holds no rights, and its id of -1 marks it as not yet stored.
    void newUser()
    {
        User fresh;
        QCOMPARE(fresh.id(), -1);
        QCOMPARE(fresh.permissions(), 0u);
        QVERIFY(fresh.isActive());
        QVERIFY(!fresh.isAdmin() && !fresh.canEditSettings() && !fresh.canReadArchives() && !fresh.canWriteArchives());
        QVERIFY(!fresh.isCurrentLogged());
        QVERIFY(!fresh.birthdate().isValid());
        // Compared with literals, not with a named constant, so that a change to either number
        // fails here.
        QCOMPARE(fresh.getClassMagic(), 0xD0E687B0u);
        QCOMPARE(fresh.getClassVersion(), 2u);
    }

    // Each question looks at its own bit alone. 1 makes an administrator who may not read
    // archives, while 14 = 2 + 4 + 8 may do everything except administer, and 15 adds the last
    // bit.
    void permissionBits_data()
    {
        QTest::addColumn<uint>("permissions");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<bool>("canEditSettings");
        QTest::addColumn<bool>("canReadArchives");
        QTest::addColumn<bool>("canWriteArchives");
        QTest::newRow("1 admin bit") << 1u << true << false << false << false;
        QTest::newRow("2 settings") << 2u << false << true << false << false;
        QTest::newRow("4 read, the read-only user") << 4u << false << false << true << false;
        QTest::newRow("8 write") << 8u << false << false << false << true;
        QTest::newRow("15 administrator") << 15u << true << true << true << true;
        QTest::newRow("14 user") << 14u << false << true << true << true;
    }

    void permissionBits()
    {
        QFETCH(uint, permissions);
        QFETCH(bool, isAdmin);
        QFETCH(bool, canEditSettings);
        QFETCH(bool, canReadArchives);
        QFETCH(bool, canWriteArchives);

        // Stored by an administrator, read back from the row.
        QVERIFY(loginAs(QStringLiteral("admin")));
        auto account = loadedUser(m_accounts.other);
        QVERIFY(account);
        // setPermissions() writes the row. The load(-1) that follows reads the object's own row
        // again, so the checks below see the stored value and not one merely held in memory.
        QVERIFY(account->setPermissions(User::Permissions(permissions)));
        QVERIFY(account->load(-1));
        QCOMPARE(account->permissions(), permissions);
        QCOMPARE(account->isAdmin(), isAdmin);
        QCOMPARE(account->canEditSettings(), canEditSettings);
        QCOMPARE(account->canReadArchives(), canReadArchives);
        QCOMPARE(account->canWriteArchives(), canWriteArchives);

        // The login service answers the same for that operator.
        QVERIFY(manager()->login(QStringLiteral("other"), passwordOf(QStringLiteral("other"))));
        QCOMPARE(manager()->isAdmin(), isAdmin);
        QCOMPARE(manager()->canEditSettings(), canEditSettings);
        QCOMPARE(manager()->canReadArchives(), canReadArchives);
        QCOMPARE(manager()->canWriteArchives(), canWriteArchives);
    }

    // Saves a record in which every field is set, then reads it into a second object, so that
    // nothing left over in the first one can hide a column that was not written.
    void saveAndLoadRoundTrip()
    {
        QVERIFY(loginAs(QStringLiteral("admin")));
        User created;
        created.setUsername(QStringLiteral("new.one"));
        created.setFirstName(QStringLiteral("Ann"));
        created.setMiddleName(QStringLiteral("B."));
        created.setLastName(QStringLiteral("Cole"));
        created.setPasswordHint(QStringLiteral("the usual"));
        // The time is given on purpose: only the date is kept. 23:30 on 6 May is stored as
        // "1980-05-06" and comes back as midnight local time of the same day.
        created.setBirthdate(QDateTime(QDate(1980, 5, 6), QTime(23, 30)));
        created.setTelephoneNumber(QStringLiteral("+1 555"));
        created.setEmail(QStringLiteral("ann@example.org"));
        created.setActive(false);
        created.set_permissions(15); // held only: never written by save
        QVERIFY(created.save());
        QVERIFY(created.id() > 0);
        QVERIFY(created.idOvt().startsWith(u'X'));

        // save() leaves rights and password alone. Although 15 is held, the new row has
        // permissions 0 and a NULL password, so the account gets both through separate calls that
        // have rules of their own.
        QCOMPARE(operatorValue(created.id(), "permissions").toUInt(), 0u);
        QVERIFY(operatorValue(created.id(), "password").isNull());
        QCOMPARE(operatorValue(created.id(), "birthdate").toString(), QStringLiteral("1980-05-06"));

        User loaded;
        // A new User is active and the stored record is not, so loading changes the state exactly
        // once and must signal exactly once.
        QSignalSpy activeSpy(&loaded, &User::activeStateChanged);
        QVERIFY(loaded.load(created.id()));
        QCOMPARE(loaded.username(), QStringLiteral("new.one"));
        QCOMPARE(loaded.firstName(), QStringLiteral("Ann"));
        QCOMPARE(loaded.middleName(), QStringLiteral("B."));
        QCOMPARE(loaded.lastName(), QStringLiteral("Cole"));
        QCOMPARE(loaded.passwordHint(), QStringLiteral("the usual"));
        QCOMPARE(loaded.birthdate(), QDateTime(QDate(1980, 5, 6), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(loaded.telephoneNumber(), QStringLiteral("+1 555"));
        QCOMPARE(loaded.email(), QStringLiteral("ann@example.org"));
        QVERIFY(!loaded.isActive());
        QCOMPARE(loaded.permissions(), 0u);
        QCOMPARE(activeSpy.count(), 1);
    }

    // Giving the same name twice signals once, and confirming an active account as active signals
    // nothing. The birth date setter changes the value without emitting birthdateChanged, and it
    // cuts the time to midnight itself, before any save.
    void setterSignals()
    {
        User account;
        QSignalSpy nameSpy(&account, &User::usernameChanged);
        QSignalSpy birthSpy(&account, &User::birthdateChanged);
        QSignalSpy activeSpy(&account, &User::activeStateChanged);
        account.setUsername(QStringLiteral("a"));
        account.setUsername(QStringLiteral("a"));
        account.setBirthdate(QDateTime(QDate(2000, 1, 2), QTime(12, 0)));
        account.setActive(true); // unchanged
        account.setActive(false);
        QCOMPARE(nameSpy.count(), 1);
        QCOMPARE(birthSpy.count(), 0);
        QCOMPARE(activeSpy.count(), 1);
        QCOMPARE(account.birthdate().time(), QTime(0, 0));
    }

    // Who may do what to which record: own, another operator's, or a new one.
    void rules_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");

        const QStringList everybody{"admin", "user", "reader", "nobody"};
        // Callers missing from allowedTo are expected to be refused, so an empty list means that
        // even an administrator may not do it.
        struct Rule
        {
            const char* operation;
            const char* target;
            QStringList allowedTo;
        };
        // Nobody may remove himself or change his own rights, administrators included. A plain
        // setPassword() needs an administrator, but the form that proves the old password is open
        // to any logged-in operator, even for another account.
        const QList<Rule> rules{
            {"save", "own", {"admin", "user", "reader"}},
            {"save", "other", {"admin"}},
            {"save", "new", {"admin"}},
            {"saveImage", "own", {"admin", "user", "reader"}},
            {"saveImage", "other", {"admin"}},
            {"remove", "own", {}},
            {"remove", "other", {"admin"}},
            {"setPermissions", "own", {}},
            {"setPermissions", "other", {"admin"}},
            {"setPassword", "own", {"admin"}},
            {"setPassword", "other", {"admin"}},
            {"setPassword old", "own", {"admin", "user", "reader"}},
            {"setPassword old", "other", {"admin", "user", "reader"}},
            {"resetPassword", "own", {"admin"}},
            {"resetPassword", "other", {"admin"}},
            {"deleteFromLastLog", "other", {"admin"}},
        };
        // Crosses 16 rules with 4 callers and drops the 7 pairs in which nobody would act on an
        // own record, which leaves 57 rows. The tag names the case, as in "save other by reader".
        for (const Rule& rule : rules) {
            for (const QString& who : everybody) {
                // Nobody has no own record.
                if (who == QLatin1String("nobody") && qstrcmp(rule.target, "own") == 0)
                    continue;
                QTest::addRow("%s %s by %s", rule.operation, rule.target, qPrintable(who))
                    << who << QString::fromLatin1(rule.operation) << QString::fromLatin1(rule.target)
                    << rule.allowedTo.contains(who);
            }
        }
    }

    // Performs one operation and judges it twice: by its return value and by what the database
    // shows afterwards. Both must agree with the table, so a call that reports a refusal but still
    // writes is caught, and so is one that reports success without writing.
    void rules()
    {
        QFETCH(QString, who);
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(bool, allowed);

        // Every account was logged in once, so that each has its last-login row.
        for (const char* name : {"admin", "user", "reader", "other"})
            QVERIFY(loginAs(QLatin1String(name)));
        // The loop above ends with "other" logged in, so the caller of this row has to be logged
        // in last.
        QVERIFY(loginAs(who));

        std::unique_ptr<User> account;
        if (target == QLatin1String("new")) {
            account = std::make_unique<User>();
            account->setUsername(QStringLiteral("fresh"));
        } else {
            account = loadedUser(target == QLatin1String("own") ? m_accounts.byName(who) : m_accounts.other);
            QVERIFY(account);
        }
        // Id, digest and name are taken before the operation, since the operation may change the
        // object. For a new account the id is -1 and there is no digest to compare.
        const int id = account->id();
        const QString digest = id > 0 ? storedDigest(id) : QString();
        const QString name = account->username();

        // Each branch stores a check here that runs only after the operation. The lambdas capture
        // by reference, which works because they are called while this function's variables still
        // exist.
        std::function<bool()> effect;
        bool result = false;
        if (operation == QLatin1String("save")) {
            account->setEmail(QStringLiteral("changed@example.org"));
            result = account->save();
            effect = [&] {
                // A new account has no id from before the call, so it is looked for by its name;
                // an existing one is checked by its changed e-mail.
                return target == QLatin1String("new") ? countRows("operators", "WHERE username = 'fresh'") == 1
                                                      : operatorValue(id, "email").toString() == "changed@example.org";
            };
        } else if (operation == QLatin1String("saveImage")) {
            result = account->saveImage(QUrl());
            // The modification date serves as the sign that the row was touched. The literal is
            // the date the fixture's rows start with, so a refused call must leave exactly this
            // text.
            effect = [&] { return operatorValue(id, "modification_date").toString() != "2024-01-02T03:04:05.006Z"; };
        } else if (operation == QLatin1String("remove")) {
            result = account->remove();
            effect = [&] {
                // operatorValue() gives an invalid value when there is no such row. Removal counts
                // as done only if the last login under that name has gone as well.
                return !operatorValue(id, "id").isValid()
                       && countRows("lastlog", QStringLiteral("WHERE username = '%1'").arg(name)) == 0;
            };
        } else if (operation == QLatin1String("setPermissions")) {
            // Because no fixture account has this bit alone, the effect cannot be true before the
            // call, which would make a refusal look like a success.
            result = account->setPermissions(User::CAN_EDIT_SETTINGS); // a class nobody holds
            effect = [&] { return operatorValue(id, "permissions").toUInt() == User::CAN_EDIT_SETTINGS; };
        } else if (operation == QLatin1String("setPassword")) {
            result = account->setPassword(QStringLiteral("new secret"), QStringLiteral("new hint"));
            effect = [&] { return storedDigest(id) == ::hashPassword(QStringLiteral("new secret")); };
        } else if (operation == QLatin1String("setPassword old")) {
            // `name` is the account acted upon, so the old password is right whoever the caller
            // is, and the row tests the permission alone.
            result = account->setPassword(passwordOf(name), QStringLiteral("new secret"), QStringLiteral("new hint"));
            effect = [&] { return storedDigest(id) == ::hashPassword(QStringLiteral("new secret")); };
        } else if (operation == QLatin1String("resetPassword")) {
            result = account->resetPassword(QStringLiteral("new secret"));
            effect = [&] { return storedDigest(id) == ::hashPassword(QStringLiteral("new secret")); };
        } else if (operation == QLatin1String("deleteFromLastLog")) {
            account->deleteFromLastLog(name);
            // The outcome is read from the table and not from the call. The logins at the start
            // matter here: without a last-login row the count would be 0 even after a refusal.
            result = countRows("lastlog", QStringLiteral("WHERE username = '%1'").arg(name)) == 0;
            effect = [&] { return result; };
        } else {
            // QFAIL leaves the function, so the empty `effect` is never called for a misspelt
            // operation; calling it would throw.
            QFAIL("unknown operation");
        }
        QCOMPARE(result, allowed);
        QCOMPARE(effect(), allowed);
        // After a refusal the row must still exist with its old digest. The two save operations
        // are left out because their effect check already covers them, and a new account has no
        // row to look at.
        if (!allowed && id > 0 && operation != QLatin1String("saveImage") && operation != QLatin1String("save")) {
            QCOMPARE(storedDigest(id), digest);
            QVERIFY(operatorValue(id, "id").isValid());
        }
    }

    // A rename takes the old name's last login with it, for anybody who may save the record (an
    // operator on his own account too); a save that keeps the name, or is refused, keeps it.
    void aRenameTakesTheOldLastLogin_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("saved");
        QTest::newRow("own account by a user") << "user" << "user" << "renamed" << true;
        QTest::newRow("own account by a reader") << "reader" << "reader" << "renamed" << true;
        QTest::newRow("another account by an administrator") << "admin" << "other" << "renamed" << true;
        // "user" has only four characters, fewer than a newly given name needs. The save still
        // succeeds because the name does not change.
        QTest::newRow("the name kept") << "user" << "user" << "user" << true;
        QTest::newRow("refused: another account by a user") << "user" << "other" << "renamed" << false;
    }

    void aRenameTakesTheOldLastLogin()
    {
        QFETCH(QString, who);
        QFETCH(QString, target);
        QFETCH(QString, newName);
        QFETCH(bool, saved);
        for (const QString& name : {QStringLiteral("admin"), QStringLiteral("user"), QStringLiteral("reader"),
                                    QStringLiteral("other")})
            QVERIFY(loginAs(name));
        QVERIFY(loginAs(who));
        const std::unique_ptr<User> account = loadedUser(m_accounts.byName(target));
        QVERIFY(account);
        account->setUsername(newName);
        QCOMPARE(account->save(), saved);
        // Only a save that succeeds with a different name drops the old row. For "user" saved as
        // "user" this is false and one row must remain; the same holds for a refused rename.
        const bool renamed = saved && newName != target;
        // The caller has logged in twice by now, so a count of 1 also shows that a name has one
        // last-login row and not one for each login.
        QCOMPARE(countRows("lastlog", QStringLiteral("WHERE username = '%1'").arg(target)), renamed ? 0 : 1);
        // The administrator takes part in one row and is a bystander in the others. His last login
        // must survive either way, so the deletion has to be limited to the old name.
        QCOMPARE(countRows("lastlog", QStringLiteral("WHERE username = 'admin'")), 1);
    }

    void setPasswordStoresDigestHintAndDate()
    {
        QVERIFY(loginAs(QStringLiteral("user")));
        auto account = loadedUser(m_accounts.user);
        QVERIFY(account);
        // Taken before the call, as a lower bound for the new modification date; the exact moment
        // cannot be known here.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(account->setPassword(passwordOf("user"), QStringLiteral("fresh"), QStringLiteral("hint")));
        QCOMPARE(storedDigest(m_accounts.user), ::hashPassword(QStringLiteral("fresh")));
        QCOMPARE(operatorValue(m_accounts.user, "password_hint").toString(), QStringLiteral("hint"));
        QVERIFY(account->modification_date() >= before);
        // Object and row must carry the same stamp. The milliseconds have to be parsed as well, or
        // the two would differ by a fraction of a second.
        QCOMPARE(QDateTime::fromString(operatorValue(m_accounts.user, "modification_date").toString(),
                                       Qt::ISODateWithMs),
                 account->modification_date());

        // A wrong old password changes nothing.
        const QDateTime stamped = account->modification_date();
        // Digest, hint and date must all stay as the successful call left them, so the old
        // password has to be checked before anything is written or held.
        QVERIFY(!account->setPassword(QStringLiteral("wrong"), QStringLiteral("other"), QStringLiteral("x")));
        QCOMPARE(storedDigest(m_accounts.user), ::hashPassword(QStringLiteral("fresh")));
        QCOMPARE(operatorValue(m_accounts.user, "password_hint").toString(), QStringLiteral("hint"));
        QCOMPARE(account->modification_date(), stamped);
    }

    // A hint describes the password it was entered with, so resetting the password sets the hint
    // to NULL and not to an empty text.
    void resetPasswordClearsHint()
    {
        QVERIFY(loginAs(QStringLiteral("admin")));
        auto account = loadedUser(m_accounts.other);
        QVERIFY(account);
        QVERIFY(account->resetPassword(QStringLiteral("renewed")));
        QCOMPARE(storedDigest(m_accounts.other), ::hashPassword(QStringLiteral("renewed")));
        QVERIFY(operatorValue(m_accounts.other, "password_hint").isNull());
    }

    // The user code is the last six characters of the stored digest, and it can be read with
    // nobody logged in. For an id without a row the result is empty and the failure is logged with
    // the id.
    void userCode()
    {
        auto account = loadedUser(m_accounts.admin);
        QVERIFY(account);
        QCOMPARE(account->getUserCode(), ::hashPassword(passwordOf("admin")).right(6));

        User missing;
        missing.setId(987654);
        MessageCatcher catcher;
        QVERIFY(missing.getUserCode().isEmpty());
        QVERIFY(catcher.contains(QStringLiteral("Failed to retrieve password from database for user id: 987654")));
    }

    // The reset form's road with nobody logged in: the user code is shown, the reset code proven.
    void resetWithCode()
    {
        // getAdminUser() hands over ownership, so the pointer goes straight into a unique_ptr.
        std::unique_ptr<User> account(manager()->getAdminUser(QStringLiteral("admin")));
        QVERIFY(account);
        // The reset code is the last four characters of the digest of the user code followed by
        // the suffix, which is "7" unless a setting changes it.
        const QString expected = ::hashPassword(account->getUserCode() + QStringLiteral("7")).right(4);

        QVERIFY(account->getResetCode().isEmpty()); // not handed out to an unknown caller
        QVERIFY(!account->resetPassword(QStringLiteral("guess"))); // no code proven yet
        // The wrong code is picked so that it can never be the right one by chance: "0000", or
        // "0001" if the right one happens to be "0000".
        QVERIFY(!account->checkResetCode(expected == "0000" ? "0001" : "0000"));
        QVERIFY(!account->resetPassword(QStringLiteral("guess")));
        QCOMPARE(storedDigest(m_accounts.admin), ::hashPassword(passwordOf("admin")));

        QVERIFY(account->checkResetCode(expected));
        QVERIFY(account->resetPassword(QStringLiteral("renewed")));
        QCOMPARE(storedDigest(m_accounts.admin), ::hashPassword(QStringLiteral("renewed")));
        QVERIFY(operatorValue(m_accounts.admin, "password_hint").isNull());

        // One proven code admits one reset.
        QVERIFY(!account->resetPassword(QStringLiteral("again")));
        QCOMPARE(storedDigest(m_accounts.admin), ::hashPassword(QStringLiteral("renewed")));

        // A code proven for one account does not carry over to another row.
        const QString code = ::hashPassword(account->getUserCode() + QStringLiteral("7")).right(4);
        QVERIFY(account->checkResetCode(code));
        // The proof belongs to the account it was given for. Changing the id on the same object
        // must not take it along, so the reset is refused and the other row keeps its password.
        account->setId(m_accounts.other);
        QVERIFY(!account->resetPassword(QStringLiteral("hijack")));
        QCOMPARE(storedDigest(m_accounts.other), ::hashPassword(passwordOf("other")));

        // An administrator may read the code.
        QVERIFY(manager()->login(QStringLiteral("admin"), QStringLiteral("renewed")));
        account->setId(m_accounts.admin);
        QCOMPARE(account->getResetCode(), code);
    }

    void resetCodeSuffixIsASetting()
    {
        std::unique_ptr<User> account(manager()->getAdminUser(QStringLiteral("admin")));
        QVERIFY(account);
        const QString userCode = account->getUserCode();
        // The suffix is read when a code is checked, so the new value counts at once for a User
        // that was loaded before the change.
        QVERIFY(settingsManager()->setAdvancedSettings({{"require_login_password", true}, {"reset_code_suffix", "Z"}}));
        const QString withZ = ::hashPassword(userCode + QStringLiteral("Z")).right(4);
        const QString withDefault = ::hashPassword(userCode + QStringLiteral("7")).right(4);
        // Two four-character codes can be equal by chance. The default code can be expected to
        // fail only when they differ.
        if (withZ != withDefault)
            QVERIFY(!account->checkResetCode(withDefault));
        QVERIFY(account->checkResetCode(withZ));
        // The settings manager outlives this test, so a suffix left at "Z" would spoil the
        // expected codes in later tests.
        settingsManager()->resetAdvancedSettings();
        QCOMPARE(AuthenticationManager::resetCodeSuffix(), QStringLiteral("7"));
    }

    void wrongCodesLockTheCheck()
    {
        qint64 now = 1000000;
        // The service takes its time from this function, so the test moves through the lockout by
        // changing `now` instead of waiting. The lambda refers to the local variable; the guard
        // below is declared later and so runs first, detaching the clock before `now` is gone,
        // also when a check fails.
        manager()->setClock([&now] { return now; });
        const auto restore = qScopeGuard([this] { manager()->setClock(nullptr); });
        std::unique_ptr<User> account(manager()->getAdminUser(QStringLiteral("admin")));
        QVERIFY(account);
        const QString right = ::hashPassword(account->getUserCode() + QStringLiteral("7")).right(4);
        // Codes are cut from a hexadecimal digest and so contain no z. The second choice keeps the
        // wrong code different from the right one whatever the digest looks like.
        const QString wrong = right == QLatin1String("zzzz") ? QStringLiteral("yyyy") : QStringLiteral("zzzz");

        for (int i = 0; i < AuthenticationManager::resetCodeFailuresBeforeLockout; ++i)
            QVERIFY(!account->checkResetCode(wrong));
        // Locked: even the right code is refused, and nothing is admitted.
        QVERIFY(!account->checkResetCode(right));
        QVERIFY(!account->resetPassword(QStringLiteral("x")));
        // Tests both sides of the limit: one millisecond before the end the right code is still
        // refused, and at exactly firstResetLockoutMs it is accepted. It also shows that attempts
        // made during the lockout do not extend it.
        now += AuthenticationManager::firstResetLockoutMs - 1;
        QVERIFY(!account->checkResetCode(right));
        now += 1;
        QVERIFY(account->checkResetCode(right));

        // A right code cleared the count.
        QVERIFY(!account->checkResetCode(wrong));
        QVERIFY(account->checkResetCode(right));
    }

    // The account is loaded and the correct code worked out, so the refusals come from the absence
    // of the service and not from a bad argument. Every operation that asks for permission has to
    // treat "no service" as "not allowed".
    void refusedWithoutLoginService()
    {
        // A caller with no login service at all gets nothing.
        auto account = loadedUser(m_accounts.admin);
        QVERIFY(account);
        AuthenticationManager::uninit();
        const QString right = ::hashPassword(account->getUserCode() + QStringLiteral("7")).right(4);
        QVERIFY(!account->checkResetCode(right));
        QVERIFY(!account->resetPassword(QStringLiteral("x")));
        QVERIFY(!account->setPassword(QStringLiteral("x"), QString()));
        QVERIFY(!account->save());
        // The service is set up again before the final check, which confirms that none of the
        // refused calls reached the row.
        AuthenticationManager::init(this, nullptr);
        QCOMPARE(storedDigest(m_accounts.admin), ::hashPassword(passwordOf("admin")));
    }

    void removeKeepsRowWhenOwn()
    {
        QVERIFY(loginAs(QStringLiteral("admin")));
        auto own = loadedUser(m_accounts.admin);
        QVERIFY(own);
        // A refused removal must leave the object usable: it keeps its id, and the last login
        // written by loginAs() stays.
        QVERIFY(!own->remove());
        QCOMPARE(own->id(), m_accounts.admin);
        QCOMPARE(countRows("lastlog", "WHERE username = 'admin'"), 1);
    }

    // Works only while the operators table is empty, and needs no login because there is nobody
    // yet who could log in. The first half shows the refusal with the four fixture accounts in
    // place, the second the creation after emptying the table.
    void createFirstAdminUser()
    {
        User first;
        // Operators exist: nothing is written.
        QVERIFY(!first.createFirstAdminUser("A", "B", "first", "pw", "hint"));
        QCOMPARE(countRows("operators"), 4);
        QCOMPARE(first.id(), -1);

        QVERIFY(emptyOperatorTables());
        MessageCatcher catcher;
        QVERIFY(first.createFirstAdminUser("Ada", "Byron", "first", "pw", "hint"));
        QVERIFY(catcher.contains(QStringLiteral("Admin user created successfully!")));
        QVERIFY(first.id() > 0);
        QCOMPARE(operatorValue(first.id(), "permissions").toUInt(), 15u);
        QCOMPARE(operatorValue(first.id(), "active").toInt(), 1);
        QCOMPARE(storedDigest(first.id()), ::hashPassword(QStringLiteral("pw")));
        QCOMPARE(operatorValue(first.id(), "password_hint").toString(), QStringLiteral("hint"));
        QCOMPARE(operatorValue(first.id(), "first_name").toString(), QStringLiteral("Ada"));
        QCOMPARE(operatorValue(first.id(), "username").toString(), QStringLiteral("first"));
        // The row holds 15 while the object still says 0. Code that needs the rights from this
        // object has to load it again.
        QCOMPARE(first.permissions(), 0u); // the held bits are not refreshed

        // The new administrator can log in.
        QVERIFY(manager()->login(QStringLiteral("first"), QStringLiteral("pw")));
        QVERIFY(manager()->isAdmin());
    }

    // One row for each column that is written by an update, so that the creation is made to fail
    // at different steps.
    void createFirstAdminUserIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("refusedColumn");
        QTest::newRow("password") << "password";
        QTest::newRow("permissions") << "permissions";
    }

    void createFirstAdminUserIsAllOrNothing()
    {
        QFETCH(QString, refusedColumn);
        QVERIFY(emptyOperatorTables());
        // The trigger fires only on an update of the named column and lets the insert through. The
        // failure thus comes after the row exists, and the row has to be taken back.
        QVERIFY(execAll({QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF %1 ON operators "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(refusedColumn)}));
        User first;
        QVERIFY(!first.createFirstAdminUser("Ada", "Byron", "first", "pw", "hint"));
        QVERIFY(execAll({QStringLiteral("DROP TRIGGER refuse")}));
        // Neither the row nor the id may remain. A leftover row would block every later attempt,
        // since the call refuses as soon as an operator exists.
        QCOMPARE(countRows("operators"), 0);
        QCOMPARE(first.id(), -1);
        // The archive takes the next attempt.
        QVERIFY(first.createFirstAdminUser("Ada", "Byron", "first", "pw", "hint"));
        QCOMPARE(countRows("operators"), 1);
    }

    // A name given to an account, by the first-administrator form or by a save of a new or renamed
    // account, is stored as the rule's trimmed form or not at all; the refusal is logged.
    void givenNamesKeepTheRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        const QString longest(64, u'w');
        for (const char* path : {"first administrator", "new account", "renamed account"}) {
            // The helper fills in the tag and the first column and returns the row, so each line
            // below adds only the typed and the stored name.
            const auto row = [path](const char* tag) -> QTestData& { return QTest::addRow("%s, %s", path, tag) << QString::fromLatin1(path); };
            row("five") << "abcde" << "abcde";
            row("trimmed") << "  abcde " << "abcde";
            row("four in blanks") << "   ab\\a" << "";
            row("blanks only") << "       " << "";
            row("the longest") << longest << longest;
            row("one too many") << longest + u'w' << "";
            row("ten thousand") << QString(10000, u'w') << "";
            // Six characters, well within the length limits, so only the control character can be
            // the reason for the refusal. The same goes for the line break below.
            row("control character") << QStringLiteral("ab\acde") << "";
            row("line break") << QStringLiteral("ab\ncde") << "";
        }
    }

    void givenNamesKeepTheRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // An empty expected name stands for a refusal, which works because an empty name can never
        // be stored.
        const bool kept = !stored.isEmpty();
        MessageCatcher catcher;
        int id = -1;
        bool result = false;
        // The name the object holds afterwards is checked along with the row: after a save it must
        // be the trimmed form too, or object and row would differ.
        QString held;
        if (path == QLatin1String("first administrator")) {
            QVERIFY(emptyOperatorTables());
            User first;
            result = first.createFirstAdminUser("Ada", "Byron", typed, "pw", "hint");
            id = first.id();
            held = first.username();
            QCOMPARE(countRows("operators"), kept ? 1 : 0);
        } else {
            QVERIFY(loginAs(QStringLiteral("admin")));
            std::unique_ptr<User> account = path == QLatin1String("new account") ? std::make_unique<User>()
                                                                                  : loadedUser(m_accounts.other);
            QVERIFY(account);
            account->setUsername(typed);
            result = account->save();
            id = account->id();
            held = account->username();
            // Only an accepted new account adds a fifth row. A rename leaves four, accepted or
            // not.
            QCOMPARE(countRows("operators"), kept && path == QLatin1String("new account") ? 5 : 4);
            // A refused new account has id -1 and no row to check; a refused rename must leave the
            // old name in place.
            if (!kept && id > 0)
                QCOMPARE(operatorValue(id, "username").toString(), QStringLiteral("other"));
        }
        QCOMPARE(result, kept);
        // Checked in both directions: a refusal has to be logged with this text, and an accepted
        // name must not produce it.
        QCOMPARE(catcher.contains(QStringLiteral("refused: the user name is")), !kept);
        if (kept) {
            QCOMPARE(operatorValue(id, "username").toString(), stored);
            QCOMPARE(held, stored);
        }
    }

    // Names stored before the rule stay: such an account saves its other changes.
    void namesStoredBeforeTheRuleAreKept()
    {
        QVERIFY(loginAs(QStringLiteral("admin")));
        auto account = loadedUser(m_accounts.user);
        QVERIFY(account);
        QCOMPARE(account->username(), QStringLiteral("user"));
        account->setEmail(QStringLiteral("user@example.org"));
        QVERIFY(account->save());
        QCOMPARE(operatorValue(m_accounts.user, "email").toString(), QStringLiteral("user@example.org"));
        QCOMPARE(operatorValue(m_accounts.user, "username").toString(), QStringLiteral("user"));
        // Given again, the same short name is refused.
        account->setUsername(QStringLiteral("usr"));
        QVERIFY(!account->save());
        QCOMPARE(operatorValue(m_accounts.user, "username").toString(), QStringLiteral("user"));
    }

    // Makes every write fail, because failed statements are what gets logged with their details,
    // and then searches the whole log for the secrets. An administrator is logged in so that the
    // calls pass the permission check and reach the database.
    void secretsNeverLogged()
    {
        QVERIFY(loginAs(QStringLiteral("admin")));
        auto account = loadedUser(m_accounts.other);
        QVERIFY(account);
        // Gives save() a hint to write, so that its failure is covered as well as those of the
        // password calls.
        account->setPasswordHint(QStringLiteral("hint-in-row"));
        QVERIFY(execAll({QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON operators "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
        MessageCatcher catcher;
        QVERIFY(!account->setPassword(QStringLiteral("plain-secret"), QStringLiteral("hint-secret")));
        QVERIFY(!account->setPassword(passwordOf("other"), QStringLiteral("plain-secret"), QStringLiteral("hint-secret")));
        QVERIFY(!account->resetPassword(QStringLiteral("plain-secret")));
        QVERIFY(!account->save());
        // The trigger belongs to the table and would survive init(), making updates in later tests
        // fail.
        QVERIFY(execAll({QStringLiteral("DROP TRIGGER refuse")}));

        const QString log = catcher.messages().join(u'\n');
        // These two checks show that the calls were logged at all and that a mask took the place
        // of the values. Without them an empty log would pass the search below.
        QVERIFY(log.contains(QStringLiteral("User::setPassword() as user")));
        QVERIFY(log.contains(QStringLiteral("********")));
        // Digests are searched for as well as plain texts, including the digest of the old
        // password, which one of the calls has to compare.
        for (const QString& secret : {QStringLiteral("plain-secret"), ::hashPassword(QStringLiteral("plain-secret")),
                                      QStringLiteral("hint-secret"), QStringLiteral("hint-in-row"),
                                      ::hashPassword(passwordOf("other"))})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    // The comparison is exact, so "Reader" does not exist although "reader" does. No login is
    // needed to ask.
    void usernameExists()
    {
        User account;
        QVERIFY(account.usernameExists(QStringLiteral("reader")));
        QVERIFY(!account.usernameExists(QStringLiteral("Reader")));
        QVERIFY(!account.usernameExists(QStringLiteral("nobody")));
    }

    // A study counts for an operator who created it or changed it last. The reader created S1 and
    // was the last to change S2 but has no part in S3, which gives 2. He is both creator and
    // modifier of D1, and it counts once.
    void countStudiesAndDocuments()
    {
        QVERIFY(execAll({
            "INSERT INTO plugins (uuid, name, version) VALUES ('u', 'p', '1')",
            QStringLiteral("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, creator_id, last_modifier_id, "
                           "creation_date, modification_date) VALUES (1, 'S1', 'u', 't', %1, %2, 'd', 'd'), "
                           "(2, 'S2', 'u', 't', %2, %1, 'd', 'd'), (3, 'S3', 'u', 't', %2, %2, 'd', 'd')")
                .arg(m_accounts.reader)
                .arg(m_accounts.user),
            QStringLiteral("INSERT INTO documents (id_ovt, study_id, document_type, creator_id, last_modifier_id, "
                           "creation_date, modification_date) VALUES ('D1', 1, 't', %1, %1, 'd', 'd')")
                .arg(m_accounts.reader),
        }));
        auto account = loadedUser(m_accounts.reader);
        QVERIFY(account);
        // -1 says that the count was refused and keeps that apart from 0, which would mean that
        // there are none.
        QCOMPARE(account->countStudies(), -1); // nobody logged in: no read permission
        QCOMPARE(account->countDocuments(), -1);
        QVERIFY(loginAs(QStringLiteral("reader")));
        QCOMPARE(account->countStudies(), 2);
        QCOMPARE(account->countDocuments(), 1);
    }

    // First and last name decide who is a candidate; middle name and birth date only choose among
    // several. If they choose nobody, the first candidate is taken, so an unknown birth date still
    // finds twin1 and not nothing.
    void search_data()
    {
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QDate>("birthdate");
        QTest::addColumn<QString>("expected"); // username of the match, empty for none
        QTest::newRow("middle name narrows") << "M2" << QDate() << "twin2";
        QTest::newRow("birth date narrows") << QString() << QDate(1971, 1, 1) << "twin3";
        // A middle name that matches nobody ends the search at the first row.
        QTest::newRow("middle name unknown") << "M9" << QDate(1971, 1, 1) << "twin1";
        QTest::newRow("nothing narrows: first row") << QString() << QDate() << "twin1";
        QTest::newRow("birth date unknown: first row") << QString() << QDate(1999, 1, 1) << "twin1";
    }

    void search()
    {
        QFETCH(QString, middle);
        QFETCH(QDate, birthdate);
        QFETCH(QString, expected);
        QVERIFY(execAll({
            "INSERT INTO operators (id_ovt, username, first_name, middle_name, last_name, birthdate, creation_date, "
            "modification_date) VALUES ('X1', 'twin1', 'Jo', 'M1', 'Doe', '1970-01-01', 'd', 'd'), "
            "('X2', 'twin2', 'Jo', 'M2', 'Doe', '1970-01-01', 'd', 'd'), "
            "('X3', 'twin3', 'Jo', NULL, 'Doe', '1971-01-01', 'd', 'd')",
        }));
        User probe;
        probe.setFirstName(QStringLiteral("Jo"));
        probe.setLastName(QStringLiteral("Doe"));
        probe.setMiddleName(middle);
        // Rows without a date give an invalid QDateTime here, which the search must treat as "not
        // known".
        probe.setBirthdate(QDateTime(birthdate, QTime(0, 0)));
        const int found = User::search(&probe);
        QVERIFY(found > 0);
        QCOMPARE(operatorValue(found, "username").toString(), expected);

        // Without a candidate for first and last name there is no first row to fall back on, so
        // the result is -1, the same as for a null argument.
        probe.setLastName(QStringLiteral("Nobody"));
        QCOMPARE(User::search(&probe), -1);
        QCOMPARE(User::search(nullptr), -1);
    }

    // An operator whose first and last name are already known is linked to the existing row: the
    // object takes over its id, nothing is inserted and no login is needed. Only an unknown one
    // has to be added, which needs permission.
    void import()
    {
        User known;
        known.setFirstName(QStringLiteral("other-first"));
        known.setLastName(QStringLiteral("other-last"));
        QVERIFY(known.import());
        QCOMPARE(known.id(), m_accounts.other);

        User unknown;
        unknown.setUsername(QStringLiteral("imported"));
        unknown.setFirstName(QStringLiteral("New"));
        unknown.setLastName(QStringLiteral("Person"));
        QVERIFY(!unknown.import()); // inserting needs an administrator
        QCOMPARE(countRows("operators"), 4);
        QVERIFY(loginAs(QStringLiteral("admin")));
        QVERIFY(unknown.import());
        QVERIFY(unknown.id() > 0);
        QCOMPARE(operatorValue(unknown.id(), "username").toString(), QStringLiteral("imported"));
    }

    // An administrator may add any record. An operator with write permission may add only an
    // inactive one, and a reader or nobody may add none.
    void importInsertsAnInactiveOperatorForAnyWriter_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("inserted");
        QTest::newRow("administrator, active record") << "admin" << true << true;
        QTest::newRow("administrator, inactive record") << "admin" << false << true;
        QTest::newRow("writer, active record") << "user" << true << false;
        QTest::newRow("writer, inactive record") << "user" << false << true;
        QTest::newRow("reader, inactive record") << "reader" << false << false;
        QTest::newRow("nobody, inactive record") << "nobody" << false << false;
    }

    // A study's operators come in inactive whoever imports it; other new accounts need an administrator.
    void importInsertsAnInactiveOperatorForAnyWriter()
    {
        QFETCH(QString, who);
        QFETCH(bool, active);
        QFETCH(bool, inserted);
        QVERIFY(loginAs(who));
        User unknown;
        unknown.setUsername(QStringLiteral("imported"));
        unknown.setFirstName(QStringLiteral("New"));
        unknown.setLastName(QStringLiteral("Person"));
        // The record claims full rights, so that the check for 0 below means something.
        unknown.set_permissions(admin);
        unknown.setActive(active);
        QCOMPARE(unknown.import(), inserted);
        QCOMPARE(countRows("operators", "WHERE username = 'imported'"), inserted ? 1 : 0);
        if (inserted) {
            // The active state is kept as the record has it, even when an administrator imports
            // it.
            QCOMPARE(operatorValue(unknown.id(), "active").toBool(), active);
            // The record's rights and password never come in with it.
            QCOMPARE(operatorValue(unknown.id(), "permissions").toUInt(), 0u);
            QVERIFY(operatorValue(unknown.id(), "password").isNull());
        }
    }

    // The old record is a row of QVariants in fixed order: a text that is skipped, then id,
    // creation and modification date, the three names, birth date, telephone and e-mail. The user
    // name is not taken from it, so "kept" must survive.
    void importVersion()
    {
        QByteArray data;
        {
            QDataStream out(&data, QIODevice::WriteOnly);
            out << QVariant(QStringLiteral("ignored")) << QVariant(42)
                << QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC))
                << QVariant(QDateTime(QDate(2021, 1, 2), QTime(3, 4), Qt::UTC)) << QVariant(QStringLiteral("F"))
                << QVariant(QStringLiteral("M")) << QVariant(QStringLiteral("L")) << QVariant(QDate(1960, 7, 8))
                << QVariant(QStringLiteral("555")) << QVariant(QStringLiteral("e@x"));
        }
        User account;
        account.setUsername(QStringLiteral("kept"));
        {
            // Only version 1 has this layout, so version 2 is refused. The next attempt opens a
            // new stream, so it starts at the beginning of the data whatever this one has read.
            QDataStream in(data);
            QVERIFY(!account.importVersion(in, 2));
        }
        QDataStream in(data);
        QVERIFY(account.importVersion(in, 1));
        // The id comes from the record, so after the import it is the number used where the record
        // was written and need not match a row in this archive.
        QCOMPARE(account.id(), 42);
        QCOMPARE(account.creation_date(), QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC));
        QCOMPARE(account.modification_date(), QDateTime(QDate(2021, 1, 2), QTime(3, 4), Qt::UTC));
        QCOMPARE(account.firstName(), QStringLiteral("F"));
        QCOMPARE(account.middleName(), QStringLiteral("M"));
        QCOMPARE(account.lastName(), QStringLiteral("L"));
        QCOMPARE(account.birthdate().date(), QDate(1960, 7, 8));
        QCOMPARE(account.telephoneNumber(), QStringLiteral("555"));
        QCOMPARE(account.email(), QStringLiteral("e@x"));
        QCOMPARE(account.username(), QStringLiteral("kept"));

        // A cut record is refused.
        QDataStream cut(data.left(data.size() / 2));
        User other;
        QVERIFY(!other.importVersion(cut, 1));
    }

    void dataModel()
    {
        // Made without a parent, so the caller owns the model and the unique_ptr deletes it.
        std::unique_ptr<OVTQueryModel> model(User::getDataModel(nullptr));
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 4);
        const QList<QByteArray> roles = model->roleNames().values();
        QVERIFY(roles.contains("username"));
        QVERIFY(roles.contains("operator_fullname"));
        QVERIFY(!roles.contains("password")); // no digest reaches the views
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->get(row).value(QStringLiteral("operator_fullname")).toString();
        QVERIFY2(names.contains(QStringLiteral("reader-last, reader-first")), qPrintable(names.join(u'|')));

        QObject parent;
        // Renaming the table makes the model's query fail. The guard gives the name back even when
        // a check below fails; without it every later test would find no operators.
        QVERIFY(execAll({"ALTER TABLE operators RENAME TO operators_away"}));
        const auto restore = qScopeGuard([] { execAll({"ALTER TABLE operators_away RENAME TO operators"}); });
        QVERIFY(!User::getDataModel(&parent));
        // On failure the result is null, and the half-made model must not be left behind as a
        // child of the parent.
        QVERIFY(parent.children().isEmpty());
    }

    // The object stream carries the held permissions, unlike save() and import(), so 14 must come
    // back. hasValidData() tells whether the reading succeeded and is asked before the fields are
    // compared.
    void objectStreamRoundTrip()
    {
        User original;
        original.setUsername(QStringLiteral("u"));
        original.setFirstName(QStringLiteral("F"));
        original.set_permissions(14);
        original.setBirthdate(QDateTime(QDate(1990, 3, 4), QTime(0, 0)));
        QByteArray data;
        {
            QDataStream out(&data, QIODevice::WriteOnly);
            out << original;
        }
        User copy;
        QDataStream in(data);
        in >> copy;
        QVERIFY(copy.hasValidData());
        QCOMPARE(copy.username(), QStringLiteral("u"));
        QCOMPARE(copy.firstName(), QStringLiteral("F"));
        QCOMPARE(copy.permissions(), 14u);
        QCOMPARE(copy.birthdate().date(), QDate(1990, 3, 4));
    }
};

// A class with Q_OBJECT in a source file needs its generated moc code included in that same file,
// after the class definition, or the test does not link.
OVT_TEST_MAIN(TestUser)
#include "tst_user.moc"
