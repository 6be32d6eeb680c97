/*
 * Checks how DicomManager loads, saves and deletes the one DICOM server configuration: address,
 * port and username live in row 1 of the dicom_server table, the password in a credential store.
 * init() empties both before each test, so a test builds its own starting state through the
 * setters or by inserting a row. What was really kept is then read past the manager, from the
 * table and the store, or through a second manager that has nothing in memory yet. Tests of a
 * store that refuses work pass their own store to the constructor; the others use the session's
 * secret service.
 */
#include "ovt_testmain.h"

#include "servertestsupport.h"

#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "ovt_memorycredentialstore.h"
#include "services/credentialstore.h"

#include <QSignalSpy>

using namespace ovt::test;
using dicomserver_test::SignalLog;

namespace {

// A credential store that refuses to keep anything, as a desktop without a secret service does.
class RefusingStore : public CredentialStore
{
public:
    // Takes the same service name as the store it stands in for, so the difference lies in the
    // outcome of the calls alone.
    RefusingStore() : CredentialStore(DicomServerConfig::passwordService()) {}
    // Leaves the password argument untouched. The error pointer may be null, so it is tested
    // before the text is written.
    Status readNow(const QString&, QString&, QString* error) const override
    {
        if (error)
            *error = QStringLiteral("no secret service");
        return Status::Failed;
    }
    Status writeNow(const QString&, const QString&, QString* error) const override
    {
        if (error)
            *error = QStringLiteral("no secret service");
        return Status::Failed;
    }
    Status removeNow(const QString&, QString* error) const override
    {
        if (error)
            *error = QStringLiteral("no secret service");
        return Status::Failed;
    }
};

// One that has no entry and keeps none.
class EmptyRefusingStore : public RefusingStore
{
public:
    // NotFound says that the store was asked and has no entry, where Failed says that it could not
    // answer. The inherited writeNow() still fails, so a password found in the row meets a store
    // that will not take it over.
    Status readNow(const QString&, QString&, QString*) const override { return Status::NotFound; }
};

// Asks the store through an object of its own, so the result shows what reached the secret service
// and not what a manager still holds in memory.
CredentialStore::Status storedPassword(QString& password)
{
    return CredentialStore(DicomServerConfig::passwordService()).readNow(DicomServerConfig::passwordKey(), password);
}

// deleteConfiguration() compares this with the whole list of logged names, so the order counts as
// well as the names, and a signal sent twice would fail the test.
const QStringList propertySignals = {"ipAddressChanged", "portChanged", "usernameChanged", "passwordChanged",
                                     "hasConfigurationChanged", "connectedChanged"};

} // namespace

// Runs inside tools/keyring-session.sh: the password goes to a secret service of the test's own.
class TestDicomServerConfig : public QObject
{
    Q_OBJECT

    const QString m_secret = QStringLiteral("wonder land: \"é\"");

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all test functions of the class, also those that bring a
        // store of their own.
        if (const QString missing = ovt::test::secretServiceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(openFreshArchive());
    }
    void cleanupTestCase() { closeArchive(); }
    // Runs before each test and before each data row, so no row sees the password or the
    // configuration of the one before. The result of removeNow() is not looked at, as there may be
    // no entry to remove.
    void init()
    {
        QVERIFY(execSql(QStringLiteral("DELETE FROM dicom_server")));
        CredentialStore(DicomServerConfig::passwordService()).removeNow(DicomServerConfig::passwordKey());
    }

    void noRowLeavesEverythingEmpty()
    {
        // Set up before the manager, so that messages from its constructor are caught too. An
        // empty table is a normal state and must not be logged as a trouble of the manager or of
        // the password.
        MessageCatcher messages;
        DicomManager manager;
        QCOMPARE(manager.ipAddress(), QString());
        QCOMPARE(manager.port(), 0);
        QCOMPARE(manager.username(), QString());
        QCOMPARE(manager.password(), QString());
        QVERIFY(!manager.hasConfiguration());
        QVERIFY(!messages.contains(QStringLiteral("DicomManager")));
        QVERIFY(!messages.contains(QStringLiteral("password")));
    }

    void configurationRoundTrip()
    {
        MessageCatcher messages;
        {
            DicomManager manager;
            manager.setIpAddress(QStringLiteral("pacs.example"));
            manager.setPort(8042);
            manager.setUsername(QStringLiteral("alice"));
            // The secret has spaces, a colon, double quotes and a letter outside ASCII, so the
            // comparisons below also show that none of these is lost or changed on the way to the
            // store and back.
            manager.setPassword(m_secret);
            // Made after the setters, whose own signals are therefore not in the log; what it
            // holds comes from save().
            SignalLog log(&manager);
            manager.save();
            // Only what changed is told: the configuration now exists.
            QCOMPARE(log.names(), QStringList{"hasConfigurationChanged"});
            QVERIFY(manager.hasConfiguration());
        }
        QCOMPARE(rowCount(QStringLiteral("dicom_server")), 1);
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "address").toString(), QStringLiteral("pacs.example"));
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "port").toInt(), 8042);
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "username").toString(), QStringLiteral("alice"));
        const QVariant column = columnValue(QStringLiteral("dicom_server"), 1, "password");
        // An invalid QVariant counts as null too, so isNull() alone would also pass for a column
        // that was not read at all.
        QVERIFY(column.isValid() && column.isNull());
        QString secret;
        QCOMPARE(storedPassword(secret), CredentialStore::Status::Ok);
        QCOMPARE(secret, m_secret);

        // Nothing is shared with the first manager, which is gone, so these values come from the
        // row and the store.
        DicomManager again;
        QCOMPARE(again.ipAddress(), QStringLiteral("pacs.example"));
        QCOMPARE(again.port(), 8042);
        QCOMPARE(again.username(), QStringLiteral("alice"));
        QCOMPARE(again.password(), m_secret);
        QVERIFY(again.hasConfiguration());

        // Without port, user and password: the store's entry goes too.
        again.setPort(0);
        // Port 0 and empty strings mean "not given". Saving them updates the row and takes the
        // entry out of the store, while the address stays.
        again.setUsername(QString());
        again.setPassword(QString());
        again.save();
        // toInt() gives 0 for a NULL column too, so this holds for either way of storing a missing
        // port.
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "port").toInt(), 0);
        QCOMPARE(storedPassword(secret), CredentialStore::Status::NotFound);
        DicomManager third;
        QCOMPARE(third.password(), QString());
        QCOMPARE(third.ipAddress(), QStringLiteral("pacs.example"));

        // Covers both saves and the three loads: the password must not show up in a logged text on
        // any of these paths.
        for (const QString& message : messages.messages())
            QVERIFY2(!message.contains(m_secret), qPrintable(message));
    }

    void nullColumnsReadAsEmpty()
    {
        // A row with no more than an address counts as a configuration; its NULL columns come out
        // as 0 and empty strings.
        QVERIFY(execSql(QStringLiteral("INSERT INTO dicom_server (id, address, port, username, password) "
                                       "VALUES (1, 'pacs', NULL, NULL, NULL)")));
        DicomManager manager;
        QCOMPARE(manager.ipAddress(), QStringLiteral("pacs"));
        QCOMPARE(manager.port(), 0);
        QCOMPARE(manager.username(), QString());
        QCOMPARE(manager.password(), QString());
        QVERIFY(manager.hasConfiguration());
    }

    void olderRowPasswordMovesToTheStore()
    {
        // This row holds its password in the clear, in the column that save() leaves NULL.
        QVERIFY(execSql(QStringLiteral("INSERT INTO dicom_server (id, address, port, username, password) "
                                       "VALUES (1, 'pacs', 104, 'bob', 'old-secret')")));
        MessageCatcher messages;
        {
            // Constructing the manager is enough to move the password, no save() is needed. The
            // manager gives the same password as before the move.
            DicomManager manager;
            QCOMPARE(manager.password(), QStringLiteral("old-secret"));
            QCOMPARE(manager.username(), QStringLiteral("bob"));
            QCOMPARE(manager.port(), 104);
        }
        // Both halves of the move are checked: the column is emptied and the store has the
        // password. One without the other would leave it in the clear or lose it.
        QVERIFY(columnValue(QStringLiteral("dicom_server"), 1, "password").isNull());
        QString secret;
        QCOMPARE(storedPassword(secret), CredentialStore::Status::Ok);
        QCOMPARE(secret, QStringLiteral("old-secret"));
        QVERIFY(messages.contains(QStringLiteral("moved from the archive to the credential store")));
        // Read again, from the store now.
        DicomManager again;
        QCOMPARE(again.password(), QStringLiteral("old-secret"));
        for (const QString& message : messages.messages())
            QVERIFY2(!message.contains(QStringLiteral("old-secret")), qPrintable(message));
    }

    void olderRowPasswordStaysWhenTheStoreRefusesIt()
    {
        QVERIFY(execSql(QStringLiteral("INSERT INTO dicom_server (id, address, port, username, password) "
                                       "VALUES (1, 'pacs', 104, 'bob', 'old-secret')")));
        MessageCatcher messages;
        // The store has no entry and refuses the write, so the row holds the sole copy of the
        // password. Emptying the column here would lose it; it stays, the manager still uses it,
        // and a message says so.
        DicomManager manager(nullptr, std::make_shared<EmptyRefusingStore>());
        QCOMPARE(manager.password(), QStringLiteral("old-secret"));
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "password").toString(), QStringLiteral("old-secret"));
        QVERIFY(messages.contains(QStringLiteral("stays in the archive")));
    }

    void passwordNeverStoredInTheClear()
    {
        // A store that keeps nothing: the password is not kept at all, rather than kept in the archive.
        MessageCatcher messages;
        DicomManager manager(nullptr, std::make_shared<RefusingStore>());
        manager.setIpAddress(QStringLiteral("pacs"));
        manager.setPassword(m_secret);
        manager.setUsername(QStringLiteral("alice"));
        // The row is written although the store fails, but its password column stays NULL.
        manager.save();
        QVERIFY(columnValue(QStringLiteral("dicom_server"), 1, "password").isNull());
        QVERIFY(messages.contains(QStringLiteral("could not be kept in the credential store")));
        // After save() the manager holds what the store gives back, not what was typed, so a
        // password that was not kept is gone from memory too.
        QCOMPARE(manager.password(), QString());
        QCOMPARE(manager.username(), QStringLiteral("alice"));
    }

    // Whether the password typed is the one kept is what the store gives back: a password the store
    // refuses is never told as kept, an earlier one never goes with the new configuration, and the
    // row's other fields are stored all the same.
    void passwordKeptIsTold_data()
    {
        // "refuses new" turns down new passwords but still reads and removes; with "refuses all"
        // the store fails altogether.
        QTest::addColumn<QString>("store"); // "keeps", "refuses new" or "refuses all"
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("held"); // what the store holds afterwards
        QTest::newRow("kept") << "keeps" << "" << "new-secret" << true << "new-secret" << "new-secret";
        QTest::newRow("refused") << "refuses new" << "" << "new-secret" << false << "" << "";
        // The old password belongs to the configuration being replaced. Left in the store, it
        // would be used with the new address and username, so it is removed although the new one
        // cannot take its place.
        QTest::newRow("refused, the earlier one goes")
            << "refuses new" << "old-secret" << "new-secret" << false << "" << "";
        // The write is refused, yet the store already holds the very password given. Reading it
        // back yields "new-secret", so it counts as kept.
        QTest::newRow("refused, the same one held") << "refuses new" << "new-secret" << "new-secret" << true
                                                    << "new-secret" << "new-secret";
        // An empty password asks for removal, which this store still does, so the request is met
        // and counts as kept.
        QTest::newRow("none given, the earlier one removed")
            << "refuses new" << "old-secret" << "" << true << "" << "";
        QTest::newRow("no secret service") << "refuses all" << "" << "new-secret" << false << "" << "";
        // Nothing was given, so nothing is lost, and the failing store is not reported as a
        // password that was not kept.
        QTest::newRow("no secret service, none given") << "refuses all" << "" << "" << true << "" << "";
    }

    void passwordKeptIsTold()
    {
        QFETCH(QString, store);
        QFETCH(QString, earlier);
        QFETCH(QString, given);
        QFETCH(bool, kept);
        QFETCH(QString, read);
        QFETCH(QString, held);
        // Shared with the manager, so that the test can look into its entries and switch its
        // refusals while the manager is using it.
        auto secrets = std::make_shared<MemoryCredentialStore>(DicomServerConfig::passwordService());
        if (!earlier.isEmpty())
            secrets->secrets.insert(DicomServerConfig::passwordKey(), earlier);
        DicomManager manager(nullptr, secrets);
        // Switched on after the constructor has run, so the manager starts with a store that
        // answers and passwordKept() starts as true.
        secrets->refusesKeeping = store == QLatin1String("refuses new");
        secrets->failing = store == QLatin1String("refuses all");
        QVERIFY(manager.passwordKept());
        QSignalSpy told(&manager, &DicomManager::passwordKeptChanged);
        manager.setIpAddress(QStringLiteral("pacs.example"));
        manager.setPort(4242);
        manager.setUsername(QStringLiteral("alice"));
        manager.setPassword(given);
        manager.save();
        QCOMPARE(manager.passwordKept(), kept);
        // The flag starts as true, so a signal is due just in the rows where it turns false.
        QCOMPARE(told.count(), kept ? 0 : 1);
        QCOMPARE(manager.password(), read);
        // value() gives an empty string for a missing key, which matches the rows where nothing is
        // held.
        QCOMPARE(secrets->secrets.value(DicomServerConfig::passwordKey()), held);
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "address").toString(), QStringLiteral("pacs.example"));
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "port").toInt(), 4242);
        QCOMPARE(columnValue(QStringLiteral("dicom_server"), 1, "username").toString(), QStringLiteral("alice"));
        QVERIFY(columnValue(QStringLiteral("dicom_server"), 1, "password").isNull());

        // A later save that keeps its password, or a delete, says so again.
        secrets->refusesKeeping = false;
        secrets->failing = false;
        // The flag goes through both directions here: true after a save that is kept, false after
        // a refused one, and true again after the delete, since no password is left that could be
        // missing.
        manager.setPassword(QStringLiteral("later-secret"));
        manager.save();
        QVERIFY(manager.passwordKept());
        QCOMPARE(manager.password(), QStringLiteral("later-secret"));
        secrets->refusesKeeping = true;
        manager.setPassword(QStringLiteral("refused-secret"));
        manager.save();
        QVERIFY(!manager.passwordKept());
        manager.deleteConfiguration();
        QVERIFY(manager.passwordKept());
    }

    void deleteConfiguration()
    {
        DicomManager manager;
        manager.setIpAddress(QStringLiteral("pacs"));
        manager.setPort(8042);
        manager.setUsername(QStringLiteral("alice"));
        manager.setPassword(m_secret);
        manager.save();
        // Together with the four setters this gives each property a value to lose, so that the
        // delete has to announce all six names.
        manager.setConnected(true);
        manager.setCheckConnection(true);
        SignalLog log(&manager);
        manager.deleteConfiguration();
        QCOMPARE(log.names(), propertySignals);
        QCOMPARE(rowCount(QStringLiteral("dicom_server")), 0);
        QString secret;
        QCOMPARE(storedPassword(secret), CredentialStore::Status::NotFound);
        QVERIFY(!manager.hasConfiguration() && !manager.connected());
        // Whether to check the connection is a setting apart from the stored configuration, so it
        // outlives the delete.
        QVERIFY(manager.checkConnection());
        // Nothing stored: a second delete changes nothing.
        log.clear();
        manager.deleteConfiguration();
        QVERIFY(log.names().isEmpty());
    }

    void failedStatementsChangeNothing()
    {
        DicomManager manager;
        manager.setIpAddress(QStringLiteral("typed.example"));
        manager.setPort(11112);
        manager.setConnected(true);
        // Without the table under its name each statement fails, while its content is left alone.
        // The name must be given back at the end, since init() deletes from dicom_server.
        QVERIFY(execSql(QStringLiteral("ALTER TABLE dicom_server RENAME TO dicom_server_away")));
        MessageCatcher messages;
        SignalLog log(&manager);
        manager.refresh();
        QVERIFY(messages.contains(QStringLiteral("DicomManager::refresh query failed:")));
        manager.save();
        QVERIFY(messages.contains(QStringLiteral("DicomManager::save query failed:")));
        manager.deleteConfiguration();
        QVERIFY(messages.contains(QStringLiteral("DicomManager::deleteConfiguration failed:")));
        // The log spans all three calls: a statement that fails must not announce a change.
        QVERIFY(log.names().isEmpty());
        // The typed values were not saved yet. A refresh() that cleared them before its query
        // succeeded would lose the user's input, and a failed delete must not clear them either.
        QCOMPARE(manager.ipAddress(), QStringLiteral("typed.example"));
        QCOMPARE(manager.port(), 11112);
        QVERIFY(manager.connected());
        QVERIFY(execSql(QStringLiteral("ALTER TABLE dicom_server_away RENAME TO dicom_server")));
    }
};

OVT_TEST_MAIN(TestDicomServerConfig)
#include "tst_dicomserverconfig.moc"
