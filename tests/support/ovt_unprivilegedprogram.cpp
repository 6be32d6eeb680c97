/*
 * Builds a runnable copy of a program in a temporary folder and starts it with reduced rights. The
 * constructor copies the program with its neighbouring libraries, opens the folders that lead to
 * the copy, then lists the copy's libraries through the same launcher start() uses, so the check
 * runs under the account of the later run. Failures travel as text, and an empty string means
 * success.
 */
#include "ovt_unprivilegedprogram.h"

#include "ovt_testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace ovt::test {

namespace {

// Used for files and folders alike: on a folder the execute bit is the right to pass through it.
constexpr QFile::Permissions kEveryoneEnters = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::ExeOther;

// Starts `command` without the superuser's rights: the superuser hands it to "nobody".
void startUnprivileged(QProcess& process, const QString& command, const QStringList& arguments)
{
    // setpriv changes the ids and then becomes the command, so `process` reports the command's own
    // exit. It refuses a new group id unless told what to do with the supplementary groups.
    if (::geteuid() == 0)
        process.start(QStringLiteral("setpriv"),
                      QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", command} + arguments);
    else
        process.start(command, arguments);
}

QString processOutput(QProcess& process)
{
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

} // namespace

QString copyWithLibraries(const QString& program, const QString& folder)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (!ldd.waitForFinished(60000) || ldd.exitStatus() != QProcess::NormalExit || ldd.exitCode() != 0)
        return QStringLiteral("ldd cannot list the libraries of %1: %2").arg(program, processOutput(ldd));
    // Links are resolved on both sides of the comparison below; a library that lies elsewhere is
    // not copied.
    const QString home = QFileInfo(program).canonicalPath();
    QStringList sources = {program};
    QStringList targets = {QFileInfo(program).fileName()};
    // "\tlibOVT_Common.so => /path/libOVT_Common.so (0x...)": the name the loader looks for, the file it took.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S+) => (\\S.*) \\(0x[0-9a-f]+\\)$"),
                                         QRegularExpression::MultilineOption);
    // A line such as "libX.so => not found" has no address, so it does not match and is passed
    // over here.
    for (auto it = line.globalMatch(QString::fromLocal8Bit(ldd.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (QFileInfo(match.captured(2)).canonicalPath() != home)
            continue;
        // The copy follows links: if libX.so.1 points to libX.so.1.2, the target is a plain file
        // named libX.so.1, the name the loader asks for.
        sources << match.captured(2);
        targets << match.captured(1);
    }
    // QFile::copy() does not overwrite, so `folder` must not hold these names yet.
    for (int i = 0; i < sources.size(); ++i) {
        const QString target = folder + u'/' + targets.at(i);
        if (!QFile::copy(sources.at(i), target) || !QFile::setPermissions(target, kEveryoneEnters))
            return QStringLiteral("%1 cannot be copied to %2").arg(sources.at(i), target);
    }
    return QString();
}

UnprivilegedProgram::UnprivilegedProgram(const QString& program)
    : m_folder((userFoldersRoot().isEmpty() ? QDir::tempPath() : userFoldersRoot())
               + QLatin1String("/unprivileged-XXXXXX"))
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("No folder for the copy of %1: %2").arg(program, m_folder.errorString());
        return;
    }
    m_error = copyWithLibraries(program, m_folder.path());
    if (!m_error.isEmpty())
        return;
    m_program = m_folder.path() + u'/' + QFileInfo(program).fileName();
    // The folder and the test's own folders above it; the system's temporary folder keeps its mode.
    const QString root = userFoldersRoot();
    // QTemporaryDir makes its folder for the owner alone. With the root /tmp/r the walk opens
    // /tmp/r/unprivileged-x, then /tmp/r, and stops; without a root it opens just the first.
    for (QDir dir(m_folder.path()); ; dir.cdUp()) {
        if (!QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | kEveryoneEnters)) {
            m_error = QStringLiteral("%1 cannot be opened to every account").arg(dir.path());
            return;
        }
        if (root.isEmpty() || dir.path() == root || !dir.path().startsWith(root))
            break;
    }

    // The account that runs it must reach the copy and every library it needs.
    QProcess check;
    startUnprivileged(check, QStringLiteral("ldd"), {m_program});
    check.waitForFinished(60000);
    const QString listed = processOutput(check);
    // ldd can exit with 0 although a library is missing, so its text is searched too.
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 || listed.contains(QLatin1String("not found")))
        m_error = QStringLiteral("The copy %1 does not load for the account that runs it: %2").arg(m_program, listed);
}

// Needs an empty error(). This object must outlive the process, because the temporary folder is
// removed with it.
void UnprivilegedProgram::start(QProcess& process, const QStringList& arguments) const
{
    startUnprivileged(process, m_program, arguments);
}

} // namespace ovt::test
