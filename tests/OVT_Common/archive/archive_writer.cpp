// Writes into an archive from a process of its own, as another instance of the program would.
// Usage: archive_writer <archive file>; standard input gives the archive key on its first line, then
// groups of statements, one a line, each group ended by an empty line. Each statement runs on its
// own; after a group the writer answers "written" (or "failed" and ends) on standard output. Exit 0
// when every statement ran.

#include "archive/archivekeying.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace {

int write(const QString& path)
{
    QTextStream input(stdin);
    const QString key = input.readLine();
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("writer"));
    database.setDatabaseName(path);
    // The program's connections may be reading or writing at the same time.
    database.setConnectOptions(QStringLiteral("OVT_BUSY_TIMEOUT=30000"));
    if (!database.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 2;
    }
    QSqlQuery query(database);
    if (!query.exec(storage::detail::keyStatement(key, path))) {
        std::fprintf(stderr, "cannot key the archive: %s\n", qPrintable(query.lastError().text()));
        return 2;
    }
    QString statement;
    while (input.readLineInto(&statement)) {
        if (statement.isEmpty()) {
            std::printf("written\n");
            std::fflush(stdout);
            continue;
        }
        if (!query.exec(statement)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
            std::printf("failed\n");
            std::fflush(stdout);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive_writer <archive file>\n");
        return 2;
    }
    OVTSqlCipherDriver::registerDriver();
    const int result = write(QString::fromLocal8Bit(argv[1]));
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    return result;
}
