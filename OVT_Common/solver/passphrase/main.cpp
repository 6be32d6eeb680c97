// Puts the pass phrase of the central-pressure link's client key into the desktop's credential store,
// where the program reads it when it connects, or removes it (--remove). The phrase is read from the
// terminal without echo, or as one line of standard input when that is not a terminal; it is never
// shown, logged or written to a file.

#include "services/credentialstore.h"
#include "solver/solversetup.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

void say(const QString& text)
{
    std::fputs(qPrintable(text + u'\n'), stderr);
}

// One line of standard input, without echo when it is a terminal.
bool readPassphrase(std::string& line)
{
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::fputs("Pass phrase of the VOZIdidez client key: ", stderr);
        if (tcgetattr(STDIN_FILENO, &saved) != 0)
            return false;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0)
            return false;
    }
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return read;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool remove = arguments == QStringList{QStringLiteral("--remove")};
    if (!arguments.isEmpty() && !remove) {
        say(QStringLiteral("usage: vozididez-passphrase [--remove]\n"
                           "Reads the pass phrase of the VOZIdidez client key (not shown) and keeps it in the "
                           "credential store; --remove takes it out again."));
        return 2;
    }

    const CredentialStore store(QLatin1String(SolverSetup::passphraseService));
    const QString key = QLatin1String(SolverSetup::passphraseKey);
    QString error;
    if (remove) {
        const CredentialStore::Status status = store.removeNow(key, &error);
        if (status == CredentialStore::Status::Failed) {
            say(QStringLiteral("The pass phrase could not be removed: ") + error);
            return 1;
        }
        say(status == CredentialStore::Status::NotFound ? QStringLiteral("No pass phrase was kept.")
                                                        : QStringLiteral("The pass phrase was removed."));
        return 0;
    }

    std::string line;
    if (!readPassphrase(line) || line.empty()) {
        say(QStringLiteral("No pass phrase given; nothing was changed."));
        return 1;
    }
    QString passphrase = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    const CredentialStore::Status status = store.writeNow(key, passphrase, &error);
    passphrase.fill(u'\0');
    if (status != CredentialStore::Status::Ok) {
        say(QStringLiteral("The pass phrase could not be kept: ") + error);
        return 1;
    }
    say(QStringLiteral("The pass phrase is kept in the credential store."));
    return 0;
}
