/*
 * Runs tools/install-deps.sh with a PATH that holds a single folder, and checks its exit code, its
 * texts and the commands it gave. apt-get and sudo are small scripts there that append their
 * command line to a file, which run() reads back into a ScriptRun. A test makes an InstallDepsRun,
 * checks valid(), chooses one dpkg-query with useSystemDpkg() or reportMissing(), adds sudo if its
 * case has one, and only then calls run().
 */
#include "ovt_testmain.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

struct ScriptRun
{
    // Stays -1, with the texts empty, when the script could not be prepared or started, ran out of
    // time or crashed. A script's own exit code is 0 to 255, so the two cannot be confused.
    int code = -1;
    QString out;
    QString err;
    QStringList calls; // the apt-get and sudo commands it ran, one line each
};

// tools/install-deps.sh on a PATH of its own: the system's dpkg-query, or one that reports the names
// in `missing` as not installed; `id -u` answers `uid`; apt-get and sudo (when `withSudo`) only note
// how they were called.
class InstallDepsRun
{
public:
    InstallDepsRun()
    {
        m_valid = m_folder.isValid() && QDir().mkpath(bin());
        m_valid = m_valid && link(QStringLiteral("dirname")) && link(QStringLiteral("grep"));
        // "$*" joins the arguments with spaces, so each call becomes one line such as "apt-get
        // update -qq". The script ends with printf's status, which tells the caller that apt-get
        // succeeded.
        m_valid = m_valid && script(QStringLiteral("apt-get"), "printf '%s\\n' \"apt-get $*\" >> \"$OVT_TEST_CALLS\"");
    }

    bool valid() const { return m_valid; }
    // False on a system without dpkg-query, and also after reportMissing(), since a link does not
    // replace a file already there.
    bool useSystemDpkg() { return link(QStringLiteral("dpkg-query")); }
    bool reportMissing()
    {
        // The empty loop leaves the last argument, the package, in `name`. The spaces around both
        // sides make only whole names match: with "wkhtmltopdf xvfb" missing, "xvfb" exits 1 but
        // "xvf" counts as installed.
        return script(QStringLiteral("dpkg-query"),
                      "for name; do :; done\n"
                      "case \" $OVT_TEST_MISSING \" in *\" $name \"*) exit 1 ;; esac\n"
                      "printf 'install ok installed'");
    }
    // Notes the command without running it, so "sudo apt-get update -qq" leaves one line, with no
    // second one from apt-get.
    bool addSudo() { return script(QStringLiteral("sudo"), "printf '%s\\n' \"sudo $*\" >> \"$OVT_TEST_CALLS\""); }

    ScriptRun run(const QString& set, int uid, const QString& missing = QString())
    {
        ScriptRun result;
        const QString calls = m_folder.filePath(QStringLiteral("calls"));
        // Emptying the file for each run keeps the calls of an earlier run on the same object out
        // of this result.
        if (!script(QStringLiteral("id"), "echo " + QByteArray::number(uid)) || !writeFile(calls, QByteArray()))
            return result;
        QProcess process;
        // Starts empty rather than as a copy of the test's environment, so the script gets just
        // the variables set below.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin());
        env.insert(QStringLiteral("OVT_TEST_CALLS"), calls);
        env.insert(QStringLiteral("OVT_TEST_MISSING"), missing);
        process.setProcessEnvironment(env);
        // bash is looked up on the test's own PATH and started by its full path, because bin()
        // does not hold it.
        process.start(QStandardPaths::findExecutable(QStringLiteral("bash")), {QStringLiteral(INSTALL_DEPS), set});
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.code = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        // Each line ends in a newline, which would otherwise leave an empty last entry and spoil
        // the comparison of lists.
        result.calls = QString::fromLocal8Bit(readFile(calls)).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }

private:
    QString bin() const { return m_folder.filePath(QStringLiteral("bin")); }

    bool link(const QString& tool)
    {
        const QString found = QStandardPaths::findExecutable(tool);
        return !found.isEmpty() && QFile::link(found, bin() + u'/' + tool);
    }

    bool script(const QString& name, const QByteArray& body)
    {
        const QString path = bin() + u'/' + name;
        // If the name is a link to a system tool, this removes the link alone; writing without it
        // would go through to the tool.
        QFile::remove(path);
        return writeFile(path, "#!/bin/sh\n" + body + '\n')
            && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_folder;
    bool m_valid = false;
};

} // namespace

class TestInstallDeps : public QObject
{
    Q_OBJECT

private slots:
    // Once the test command's install has run, every name of both sets is a package dpkg reports
    // installed (a virtual name never is), and a second run calls no apt-get: it needs neither network
    // nor root.
    void everythingInstalledCallsNoAptGet_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("uid");
        QTest::newRow("program, as root") << "program" << 0;
        QTest::newRow("tests, as root") << "tests" << 0;
        QTest::newRow("program, as a user without sudo") << "program" << 1000;
        QTest::newRow("tests, as a user without sudo") << "tests" << 1000;
    }

    void everythingInstalledCallsNoAptGet()
    {
        QFETCH(QString, set);
        QFETCH(int, uid);
        InstallDepsRun deps;
        QVERIFY(deps.valid());
        QVERIFY(deps.useSystemDpkg());
        const ScriptRun run = deps.run(set, uid);
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        QCOMPARE(run.calls, QStringList());
        QVERIFY2(run.out.contains(QStringLiteral("packages of the set \"%1\" are installed.").arg(set)), qPrintable(run.out));
    }

    // What is missing is installed as root, through sudo otherwise; without sudo the script names
    // what to install instead of failing on the missing sudo.
    void missingPackages_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("uid");
        QTest::addColumn<bool>("withSudo");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("said");
        // The calls are compared as whole lists, so the options, the package order and update
        // before install all count.
        const QString install = QStringLiteral("apt-get install -y -qq --no-install-recommends ");
        QTest::newRow("root") << "program" << "wkhtmltopdf" << 0 << false << 0
                              << QStringList{"apt-get update -qq", install + "wkhtmltopdf"} << QString();
        // sudo is on the PATH here, yet the expected calls lack the prefix: root must not go
        // through it.
        QTest::newRow("root with sudo installed") << "tests" << "wkhtmltopdf xvfb" << 0 << true << 0
                                                  << QStringList{"apt-get update -qq", install + "wkhtmltopdf xvfb"}
                                                  << QString();
        QTest::newRow("user with sudo") << "tests" << "wkhtmltopdf xvfb" << 1000 << true << 0
                                        << QStringList{"sudo apt-get update -qq", "sudo " + install + "wkhtmltopdf xvfb"}
                                        << QString();
        QTest::newRow("user without sudo")
            << "tests" << "wkhtmltopdf xvfb" << 1000 << false << 1 << QStringList()
            << "Installing them needs root, and sudo is not installed. As root, run:\n"
               "  apt-get update && apt-get install --no-install-recommends wkhtmltopdf xvfb";
        // xvfb is reported missing but belongs to the other set, so even a user without sudo gets
        // exit code 0 and no calls.
        QTest::newRow("a test package, program set") << "program" << "xvfb" << 1000 << false << 0 << QStringList()
                                                     << QString();
    }

    void missingPackages()
    {
        QFETCH(QString, set);
        QFETCH(QString, missing);
        QFETCH(int, uid);
        QFETCH(bool, withSudo);
        QFETCH(int, code);
        QFETCH(QStringList, calls);
        QFETCH(QString, said);
        InstallDepsRun deps;
        QVERIFY(deps.valid());
        QVERIFY(deps.reportMissing());
        if (withSudo)
            QVERIFY(deps.addSudo());
        const ScriptRun run = deps.run(set, uid, missing);
        QVERIFY2(run.code == code, qPrintable(run.out + run.err));
        QCOMPARE(run.calls, calls);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        // A shell says "not found" for a command its PATH lacks, so this catches a tool the script
        // needs and bin() does not offer, even when the exit code is as expected.
        QVERIFY(!run.err.contains(QLatin1String("not found")));
    }

    void unknownSetIsRefused()
    {
        InstallDepsRun deps;
        QVERIFY(deps.valid());
        QVERIFY(deps.reportMissing());
        QVERIFY(deps.addSudo());
        for (const QString& set : {QString(), QStringLiteral("everything")}) {
            // Run as root with a package missing, so a script that went on past the bad set would
            // have something to install and leave a call behind.
            const ScriptRun run = deps.run(set, 0, QStringLiteral("wkhtmltopdf"));
            QCOMPARE(run.code, 2);
            QVERIFY2(run.err.contains(QLatin1String("Usage:")), qPrintable(run.err));
            QCOMPARE(run.calls, QStringList());
        }
    }
};

OVT_TEST_MAIN(TestInstallDeps)
#include "tst_installdeps.moc"
