/*
 * Runs the instance lock through reading, writing and removal, then through the start and quit
 * calls built on them. A case is set by two inputs: the text in the lock file and what the process
 * table answers for process 200. lock() joins both into a guard on a folder under one temporary
 * root, and init() clears that folder's surroundings before each case, so no files carry over. A
 * few tests leave the made-up table and ask the real system about accounts and processes.
 */
#include "ovt_testmain.h"

#include "shell/instancelock.h"
#include "shell/singleinstancemanager.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace ovt::test;

// QTest tables keep their cells as QVariant, so the ProcessInfo columns and their QFETCH need
// this. It stands outside the unnamed namespace because the macro specialises a template of the
// global one.
Q_DECLARE_METATYPE(ProcessInfo)

namespace {

// This instance and the one a lock may name, as a process table of our own shows them: "other
// users" are other account ids, so no real second account is needed.
constexpr qint64 selfPid = 100;
constexpr qint64 holderPid = 200;
// Rows are judged against this account: a holder with uid 1000 is this account's own process, one
// with 1001 belongs to somebody else.
constexpr qint64 selfUid = 1000;
// An account id no account on a test machine has.
constexpr qint64 namelessUid = 3000000123;
// The command the table gives for this process. A holder has to show the same one to count as
// another instance; "init" or "bash" in a row means the id belongs to some other program.
const QString program = QStringLiteral("orvanta");

// The closure keeps its own copy of holder. A guard calls it in later statements, when the
// temporary passed to lock() is already gone.
InstanceLock::Lookup table(const ProcessInfo& holder)
{
    return [holder](qint64 pid) {
        if (pid == selfPid)
            return ProcessInfo{true, selfUid, program};
        if (pid == holderPid)
            return holder;
        // An id the table does not know gets the default entry, the same one the rows for an ended
        // holder use.
        return ProcessInfo();
    };
}

// Equal arguments give equal bytes, so tests call this again to check that a file was left
// untouched. The pid goes in as a JSON number, and an empty user still writes the member, unlike
// the row that leaves it out.
QByteArray lockText(const QString& user, qint64 pid)
{
    return QJsonDocument(QJsonObject{{"user", user}, {"pid", pid}}).toJson();
}

// Mode 0666 as Qt reports it. QFile::permissions() gives the rights of the owner and those of the
// current user as separate flags, so an exact comparison needs both sets.
QFile::Permissions rwAll()
{
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
           | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
}

} // namespace

class TestSingleInstanceManager : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    // Set by init() but not created there. Tests that place something in it beforehand make it
    // themselves, while writesLock() leaves that to the guard.
    QString m_folder;

    // By default the guard speaks for bob at pid 100 and finds process 200 not running.
    InstanceLock lock(const ProcessInfo& holder = ProcessInfo(), const QString& user = QStringLiteral("bob")) const
    {
        return InstanceLock(m_folder, user, selfPid, table(holder));
    }
    QString lockPath() const { return m_folder + QLatin1String("/orvanta_app.lock"); }

private slots:
    // Qt Test calls this before each test function and each data row. It removes the parent
    // "locks" and not just the lock folder, so files put beside the folder, such as the link
    // target in links(), go too.
    void init()
    {
        m_folder = m_root.path() + QLatin1String("/locks/.Orvanta");
        QDir(m_root.path() + QLatin1String("/locks")).removeRecursively();
    }

    // "user" is the name expected in a refusal and "logged" a fragment expected in the log. A row
    // that leaves "logged" empty makes no statement about the log.
    void decision_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ProcessInfo>("holder");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("logged");

        const ProcessInfo otherAccount{true, 1001, program};
        QTest::newRow("no lock") << QByteArray() << otherAccount << false << QString() << QString();
        // The plain refusal: process 200 runs this program under uid 1001, not 1000, so the start
        // is refused in alice's name.
        QTest::newRow("other user, live") << lockText("alice", holderPid) << otherAccount << true << "alice"
                                          << QString();
        QTest::newRow("other user, ended") << lockText("alice", holderPid) << ProcessInfo() << false << QString()
                                           << QString();
        // The lock names pid 100, this process itself, so the table answers with its own entry and
        // otherAccount plays no part.
        QTest::newRow("same user, live") << lockText("bob", selfPid) << otherAccount << false << QString()
                                         << QString();
        // The account decides, not the name: the lock says alice, but process 200 runs under uid
        // 1000 like this one, so nobody is kept out.
        QTest::newRow("other name, this account")
            << lockText("alice", holderPid) << ProcessInfo{true, selfUid, program} << false << QString()
            << "under this account";
        // Process ids are reused. A lock left by an ended instance may name an id that now belongs
        // to another program, and that must not block the start.
        QTest::newRow("live process of another program")
            << lockText("alice", holderPid) << ProcessInfo{true, 0, QStringLiteral("init")} << false << QString()
            << "not this program";
        // The reverse of the row with another name: the lock says bob, this user's own name, yet
        // process 200 runs under uid 1001 and the start is refused.
        QTest::newRow("this user's name, another account")
            << lockText("bob", holderPid) << otherAccount << true << "bob" << "another account";
        QTest::newRow("not JSON") << QByteArray("garbage") << otherAccount << false << QString() << QString();
        // The refusal names the account of the lock's process when the lock names nobody.
        QTest::newRow("no user member")
            << QJsonDocument(QJsonObject{{"pid", holderPid}}).toJson() << ProcessInfo{true, namelessUid, program}
            << true << QString::number(namelessUid) << QString();
        QTest::newRow("empty user")
            << lockText("", holderPid) << ProcessInfo{true, namelessUid, program} << true
            << QString::number(namelessUid) << QString();
        // The text "200" is not taken as a number. Otherwise this row would be refused, since
        // process 200 is live under another account.
        QTest::newRow("pid as text")
            << QByteArray(R"({"pid": "200", "user": "alice"})") << otherAccount << false << QString() << QString();
    }

    void decision()
    {
        QFETCH(QByteArray, content);
        QFETCH(ProcessInfo, holder);
        QFETCH(bool, refused);
        QFETCH(QString, user);
        QFETCH(QString, logged);

        const InstanceLock guard = lock(holder);
        const QString path = guard.filePath();
        QCOMPARE(path, lockPath());
        // Empty content means no file at all, so the first row tests a missing lock and not an
        // empty one.
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));

        MessageCatcher catcher;
        // No value means the start may go on; a value is the name to show in the refusal.
        const std::optional<QString> other = guard.otherUser();
        QCOMPARE(other.has_value(), refused);
        if (refused)
            QCOMPARE(*other, user);
        if (!logged.isEmpty())
            QVERIFY(catcher.contains(logged));
    }

    void writesLock()
    {
        // With this mask a file created as 0666 ends up as 0644, so the last check passes only if
        // the mode is set apart from creation. The old mask is put back before the first QVERIFY,
        // because a failing one returns from the function and would leave the mask to later tests.
        const mode_t oldMask = ::umask(022);
        const bool written = lock().write();
        ::umask(oldMask);
        QVERIFY(written);
        const QJsonObject content = QJsonDocument::fromJson(readFile(lockPath())).object();
        QCOMPARE(content, (QJsonObject{{"user", "bob"}, {"pid", selfPid}}));
        // Pins the indented layout, which the comparison of parsed objects cannot see.
        QCOMPARE(readFile(lockPath()), QJsonDocument(content).toJson(QJsonDocument::Indented));
        QCOMPARE(QFile::permissions(lockPath()), rwAll());
    }

    void rewriteKeepsMode()
    {
        QVERIFY(QDir().mkpath(m_folder));
        // The old text is much longer than the new one. If write() did not cut the file, the tail
        // would stay behind the new object and the parse below would fail.
        QVERIFY(writeFile(lockPath(), lockText("someone with a much longer name than bob", 123456789) + QByteArray(200, ' ')));
        // Differs from the 0666 a new lock gets, so the last check tells a kept mode from one set
        // afresh.
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QVERIFY(QFile::setPermissions(lockPath(), ownerOnly));

        QVERIFY(lock().write());
        QCOMPARE(QJsonDocument::fromJson(readFile(lockPath())).object(), (QJsonObject{{"user", "bob"}, {"pid", selfPid}}));
        QCOMPARE(QFile::permissions(lockPath()), ownerOnly);
    }

    // A link planted in the lock folder is neither read through nor written through.
    void links_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::addColumn<QString>("logged");
        QTest::newRow("symbolic") << true << "Lock file is a symbolic link and is not followed";
        // A hard link is a regular file by type; what gives it away is a link count above one.
        QTest::newRow("hard") << false << "Lock file is not a plain file";
    }

    void links()
    {
        QFETCH(bool, symbolic);
        QFETCH(QString, logged);
        QVERIFY(QDir().mkpath(m_folder));
        const QString target = m_folder + QLatin1String("/../precious.txt");
        QVERIFY(writeFile(target, lockText("alice", holderPid)));
        if (symbolic)
            QVERIFY(QFile::link(target, lockPath()));
        else
            QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(lockPath()).constData()), 0);

        MessageCatcher catcher;
        // This holder would cause a refusal if the lock were read, so an empty answer shows that
        // the text behind the link was not used.
        const InstanceLock guard = lock(ProcessInfo{true, 1001, program});
        QVERIFY(!guard.otherUser());
        QVERIFY(catcher.contains(logged));
        QVERIFY(!guard.write());
        QCOMPARE(readFile(target), lockText("alice", holderPid));
    }

    void linkedFolder()
    {
        // Lies outside "locks", so that anything written through the linked folder would be found
        // here by the last check.
        const QString elsewhere = m_root.path() + QLatin1String("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(m_root.path() + QLatin1String("/locks")));
        QVERIFY(QFile::link(elsewhere, m_folder));

        const InstanceLock guard = lock();
        // An empty path stands for a folder that is not used; reading then finds nobody and
        // writing fails.
        QVERIFY(guard.filePath().isEmpty());
        QVERIFY(!guard.otherUser());
        QVERIFY(!guard.write());
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
    }

    void notARegularFile()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(m_folder));
        // Opening a pipe for reading normally waits until a writer comes. None does here, so a
        // plain blocking open would hang the test.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(lockPath()));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lockPath()).constData(), 0666), 0);

        // Neither blocks nor keeps anybody out; both are said in the log.
        MessageCatcher catcher;
        const InstanceLock guard = lock(ProcessInfo{true, 1001, program});
        QVERIFY(!guard.otherUser());
        QVERIFY(!guard.write());
        QVERIFY(catcher.contains(QStringLiteral("Lock file is not a plain file")));
    }

    void unreadableLock()
    {
        if (::geteuid() == 0)
            QSKIP("File modes do not bind the superuser");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(writeFile(lockPath(), lockText("alice", holderPid)));
        QVERIFY(QFile::setPermissions(lockPath(), QFile::Permissions()));
        MessageCatcher catcher;
        // The lock names a live holder of another account, so only its unreadable mode lets this
        // start go on.
        QVERIFY(!lock(ProcessInfo{true, 1001, program}).otherUser());
        QVERIFY(catcher.contains(QStringLiteral("Lock file cannot be read, the start goes on:")));
    }

    void remove()
    {
        // One guard writes, removes and writes again. The second write has to bring back the
        // folder that the first removal took away with the lock.
        const InstanceLock guard = lock();
        QVERIFY(guard.write());
        guard.remove();
        QVERIFY(!QFile::exists(lockPath()));
        QVERIFY(!QFileInfo::exists(m_folder));

        // A folder that holds other files stays.
        QVERIFY(guard.write());
        QVERIFY(writeFile(m_folder + QLatin1String("/other"), "x"));
        guard.remove();
        QVERIFY(!QFile::exists(lockPath()));
        QVERIFY(QFile::exists(m_folder + QLatin1String("/other")));
    }

    // The account the process runs under, whatever the environment says of it.
    void currentUser_data()
    {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("user");
        // A null array means the variable is unset, an empty one that it is set to nothing; set()
        // below keeps the two apart.
        QTest::newRow("neither set") << QByteArray() << QByteArray();
        QTest::newRow("both empty") << QByteArray("") << QByteArray("");
        QTest::newRow("both name others") << QByteArray("carol") << QByteArray("dave");
        QTest::newRow("USER names another") << QByteArray() << QByteArray("dave");
    }

    void currentUser()
    {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, user);
        // What the system's own tool says of this process's account.
        QProcess id;
        id.start(QStringLiteral("id"), {QStringLiteral("-un")});
        QVERIFY(id.waitForFinished(30000));
        // id -un fails for an account without a name; the numeric id is then the expected answer,
        // as in accountName().
        const QString account = id.exitCode() == 0 ? QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed()
                                                   : QString::number(::geteuid());
        QVERIFY(!account.isEmpty());

        // A variable that is not set is saved as a null array, so that set() later unsets it again
        // instead of leaving it empty.
        const auto saved = [](const char* name) {
            return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
        };
        const QByteArray savedUsername = saved("USERNAME");
        const QByteArray savedUser = saved("USER");
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("USERNAME", username);
        set("USER", user);
        // The environment is restored before the comparison, since a failing QCOMPARE returns at
        // once and would leave the changed values to later tests.
        const QString found = SingleInstanceManager::getCurrentUser();
        set("USERNAME", savedUsername);
        set("USER", savedUser);
        QCOMPARE(found, account);
    }

    void accountName_data()
    {
        QTest::addColumn<qint64>("uid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("superuser") << qint64(0) << "root";
        // Without an account entry the number itself serves as the name, here "3000000123".
        QTest::newRow("no account entry") << namelessUid << QString::number(namelessUid);
    }

    void accountName()
    {
        QFETCH(qint64, uid);
        QFETCH(QString, expected);
        QCOMPARE(InstanceLock::accountName(uid), expected);
    }

    void processTable()
    {
        const ProcessInfo self = InstanceLock::lookupProcess(QCoreApplication::applicationPid());
        QVERIFY(self.running);
        QCOMPARE(self.uid, qint64(::getuid()));
        QVERIFY(!self.command.isEmpty());
        QVERIFY(SingleInstanceManager::isProcessRunning(QCoreApplication::applicationPid()));

        // Above the largest process id the system hands out, so no process can hold it meanwhile.
        QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
        // A limit of 32768 gives 32769. If the file cannot be opened the result is 0, and if its
        // text is no number it is 1; the check below skips both.
        const qint64 beyond = pidMax.open(QIODevice::ReadOnly) ? pidMax.readAll().trimmed().toLongLong() + 1 : 0;
        if (beyond > 1)
            QVERIFY(!SingleInstanceManager::isProcessRunning(beyond));

        // For kill() zero and negative numbers mean process groups, not one process, so they must
        // be turned down and not reported as running.
        for (qint64 bad : {qint64(0), qint64(-1), qint64(-999999)})
            QVERIFY(!SingleInstanceManager::isProcessRunning(bad));
    }

    // Through the real process table: a process of this program's name under another account. Only
    // the superuser can start one without a second real login.
    void otherAccountThroughPs()
    {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        if (::geteuid() != 0 || setpriv.isEmpty() || sleep.isEmpty())
            QSKIP("Needs the superuser, setpriv and sleep to run a process under another account");

        // The account "nobody" must reach the program, so not below this test's private folders.
        QTemporaryDir bin(QStringLiteral("/tmp/ovt-guard-XXXXXX"));
        QVERIFY(bin.isValid());
        QVERIFY(QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                      | QFile::ExeGroup));
        // Started under this program's file name, it shows in the process table as this program.
        const QString program = bin.path() + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // A symbolic link: the process runs sleep but takes its command name from the link.
        QVERIFY(QFile::link(sleep, program));

        QProcess other;
        // setpriv changes the account and then replaces itself with the program, so the process id
        // stays the same throughout. The 60 seconds bound the life of the process.
        other.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", program, "60"});
        QVERIFY(other.waitForStarted());
        const qint64 pid = other.processId();
        const ProcessInfo self = InstanceLock::lookupProcess(QCoreApplication::applicationPid());
        // waitForStarted() may return while setpriv is still running under its own name. Polling
        // until the command matches makes sure the switch is over before the uid is read.
        QTRY_COMPARE(InstanceLock::lookupProcess(pid).command, self.command);
        QCOMPARE(InstanceLock::lookupProcess(pid).uid, qint64(65534));

        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(writeFile(lockPath(), lockText("nobody", pid)));
        const InstanceLock guard(m_folder, QStringLiteral("root"), QCoreApplication::applicationPid(),
                                 &InstanceLock::lookupProcess);
        QCOMPARE(guard.otherUser(), std::optional<QString>(QStringLiteral("nobody")));

        other.kill();
        // Waiting also collects the ended process, which would otherwise stay in the process
        // table. The lock file is still there, so the last check rests on the process being gone.
        QVERIFY(other.waitForFinished());
        QVERIFY(!guard.otherUser());
    }

    void refusalShowsWarning()
    {
        const InstanceLock guard = lock(ProcessInfo{true, 1001, program});
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(writeFile(lockPath(), lockText("alice", holderPid)));

        QString title;
        QString text;
        QTimer closer;
        // checkIfAlreadyRunning() does not return until its box is closed, so the box is answered
        // from a timer that runs in the box's own event loop. Ticks before the box is up find no
        // modal widget and do nothing.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                QCOMPARE(box->buttons().size(), 1);
                box->button(QMessageBox::Ok)->click();
            }
        });
        // Has to start before the call below, which blocks.
        closer.start(10);
        QVERIFY(SingleInstanceManager::checkIfAlreadyRunning(guard));
        closer.stop();
        QCOMPARE(title, QStringLiteral("Already Running"));
        QCOMPARE(text, QStringLiteral("The software is already used by alice on this computer. "
                                      "Please ask the other user to close the software and try again."));
        // The other user's lock stays as it was.
        QCOMPARE(readFile(lockPath()), lockText("alice", holderPid));
    }

    // A start writes the lock unless another instance of this user holds it; the quit removes only the
    // lock that names this instance, so the holder keeps other users out until it quits itself.
    void lockAtStartAndQuit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<ProcessInfo>("holder");
        // The pid the lock names after the start: 100 where this instance took the lock over, 200
        // where the holder kept it.
        QTest::addColumn<qint64>("heldBy");

        QTest::newRow("no lock") << QByteArray() << ProcessInfo() << selfPid;
        QTest::newRow("other user, ended") << lockText("alice", holderPid) << ProcessInfo() << selfPid;
        QTest::newRow("this user's instance, still running")
            << lockText("bob", holderPid) << ProcessInfo{true, selfUid, program} << holderPid;
        // Kept although the lock says alice: process 200 has this uid and this command, and that
        // is what makes it this user's instance.
        QTest::newRow("this account's instance under another name")
            << lockText("alice", holderPid) << ProcessInfo{true, selfUid, program} << holderPid;
        // Here the uid matches but the command is bash, so the lock is stale and gets overwritten.
        QTest::newRow("this account's other program")
            << lockText("bob", holderPid) << ProcessInfo{true, selfUid, QStringLiteral("bash")} << selfPid;
        QTest::newRow("stale, naming this process") << lockText("bob", selfPid) << ProcessInfo() << selfPid;
    }

    void lockAtStartAndQuit()
    {
        QFETCH(QByteArray, content);
        QFETCH(ProcessInfo, holder);
        QFETCH(qint64, heldBy);
        QVERIFY(QDir().mkpath(m_folder));
        if (!content.isEmpty())
            QVERIFY(writeFile(lockPath(), content));
        const InstanceLock guard = lock(holder);
        // No row is refused, not even where another instance holds the lock: several instances of
        // one user may run side by side.
        QVERIFY(!SingleInstanceManager::checkIfAlreadyRunning(guard));
        if (heldBy == selfPid)
            QCOMPARE(QJsonDocument::fromJson(readFile(lockPath())).object(),
                     (QJsonObject{{"user", "bob"}, {"pid", selfPid}}));
        else
            QCOMPARE(readFile(lockPath()), content);

        SingleInstanceManager::cleanUp(guard);
        // With heldBy 100 the file is gone after the quit; with 200 it is still there, byte for
        // byte as the holder left it.
        QCOMPARE(QFileInfo::exists(lockPath()), heldBy != selfPid);
        if (heldBy != selfPid)
            QCOMPARE(readFile(lockPath()), content);
    }

    // The quit leaves a lock that names anybody but this instance.
    void quitRemovesOnlyItsOwnLock_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("removed");
        QTest::newRow("this instance") << lockText("bob", selfPid) << true;
        // lock() is called without a holder, so process 200 counts as ended here. The lock stays
        // all the same: removal goes by the pid in the file, not by whether that process lives.
        QTest::newRow("this user's other instance") << lockText("bob", holderPid) << false;
        QTest::newRow("another user") << lockText("alice", holderPid) << false;
        QTest::newRow("not JSON") << QByteArray("garbage") << false;
    }

    void quitRemovesOnlyItsOwnLock()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, removed);
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(writeFile(lockPath(), content));
        lock().remove();
        QCOMPARE(!QFileInfo::exists(lockPath()), removed);
        // The folder goes together with the lock and stays as long as the lock does.
        QCOMPARE(!QFileInfo::exists(m_folder), removed);
        if (!removed)
            QCOMPARE(readFile(lockPath()), content);
    }
};

// The .moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
OVT_TEST_MAIN(TestSingleInstanceManager)
#include "tst_singleinstancemanager.moc"
