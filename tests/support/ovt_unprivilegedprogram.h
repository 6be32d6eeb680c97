#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ovt::test {

// Copies `program` and the libraries the loader takes from the program's own folder into `folder`,
// under the same names, so that the copy loads the copied libraries. Empty, or what failed.
QString copyWithLibraries(const QString& program, const QString& folder);

// A program of the build run without the superuser's rights: as the account "nobody" when this
// process is the superuser, else as this account. It runs from a copy with its libraries in a folder
// of the test's own that every account may enter, so that the run needs nothing of where the
// checkout and build lie (a build under /root is closed to other accounts).
class UnprivilegedProgram
{
public:
    explicit UnprivilegedProgram(const QString& program);
    UnprivilegedProgram(const UnprivilegedProgram&) = delete;
    UnprivilegedProgram& operator=(const UnprivilegedProgram&) = delete;

    // Empty once the copy is in place and its libraries load for the account that runs it; else
    // what failed.
    QString error() const { return m_error; }
    QString path() const { return m_program; }
    // Starts the copy with `arguments` in `process`.
    void start(QProcess& process, const QStringList& arguments) const;

private:
    QTemporaryDir m_folder;
    QString m_program;
    QString m_error;
};

} // namespace ovt::test
