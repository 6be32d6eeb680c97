// The archive key, the script runner and the exit backup.

#include "archive/ovt_storage.h"
#include "archive/ovt_storage_p.h"
#include "archive/filters/listfilters.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr const char* defaultArchiveKey = "lamber_tessoring";

QMutex& keyMutex()
{
    static QMutex m;
    return m;
}

QString& keyOverride()
{
    static QString key;
    return key;
}

QFileInfoList databaseFilesNewestFirst(const QDir& folder)
{
    return folder.entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
}

} // namespace

namespace storage {

QString databasePath()
{
    return getDataLocationDirectory() + u'/' + QLatin1String(databaseFileName);
}

QString archiveKey()
{
    QMutexLocker lock(&keyMutex());
    if (!keyOverride().isEmpty())
        return keyOverride();
    const QString fromEnvironment = qEnvironmentVariable("ORVANTA_ARCHIVE_KEY");
    return fromEnvironment.isEmpty() ? QString::fromLatin1(defaultArchiveKey) : fromEnvironment;
}

void setArchiveKey(const QString& key)
{
    QMutexLocker lock(&keyMutex());
    keyOverride() = key;
}

QStringList scriptStatements(const QString& script)
{
    QStringList statements;
    for (const QString& statement : script.split(u';', Qt::KeepEmptyParts, Qt::CaseSensitive)) {
        if (!statement.trimmed().isEmpty())
            statements.append(statement);
    }
    return statements;
}

bool runScript(QSqlDatabase& database, const QString& resource, const QString& where, const char* fatalText)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "error opening resource file: " << file.error();
        qFatal("%s", fatalText);
    }
    const QString script = QString::fromUtf8(file.readAll());
    file.close();
    for (const QString& statement : scriptStatements(script)) {
        QSqlQuery query(database);
        if (!archive::runStatement(query, where, statement))
            return false;
    }
    return true;
}

QStringList indexStatements()
{
    // The archive lists count documents per study and join documents to their studies. They page
    // through their rows in the order of a column of their own table, after the last row's value and
    // id: an index on the column (with the row id in each entry) serves every page alike. Columns of
    // a few values (the types) get none: without statistics SQLite takes such an index for a filter on
    // the column and then sorts every match.
    static const char* const statements[] = {
        // A study's documents (of one type), found in the index alone: the documents of a study, the
        // study list restricted by the document list of a type, the documents of such studies. An index
        // on the study alone would serve nothing more (earlier builds made one: dropRetiredIndexes).
        "CREATE INDEX IF NOT EXISTS documents_study_id_type_index ON documents (study_id, document_type)",
        "CREATE INDEX IF NOT EXISTS documents_creation_date_index ON documents (creation_date)",
        "CREATE INDEX IF NOT EXISTS documents_modification_date_index ON documents (modification_date)",
        "CREATE INDEX IF NOT EXISTS documents_id_ovt_index ON documents (id_ovt)",
        "CREATE INDEX IF NOT EXISTS studies_creation_date_index ON studies (creation_date)",
        "CREATE INDEX IF NOT EXISTS studies_modification_date_index ON studies (modification_date)",
        "CREATE INDEX IF NOT EXISTS studies_id_ovt_index ON studies (id_ovt)",
    };
    QStringList all;
    for (const char* statement : statements)
        all.append(QLatin1String(statement));
    // A name sort walks the patients in the order of their names and goes to their studies.
    all.append(ArchiveListIndexes::walkStatements());
    return all;
}

namespace {

int indexCount(QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!archive::runStatement(query, QStringLiteral("storage::ensureIndexes"),
                               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")) ||
        !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

bool ensureIndexes(QSqlDatabase& database, int* created)
{
    // One transaction: an archive that lacks them gets them in one commit.
    const bool inTransaction = database.transaction();
    const int before = created ? indexCount(database) : 0;
    bool ok = true;
    for (const QString& statement : indexStatements()) {
        QSqlQuery query(database);
        if (!archive::runStatement(query, QStringLiteral("storage::ensureIndexes"), statement))
            ok = false;
    }
    if (created)
        *created = before < 0 ? 0 : std::max(0, indexCount(database) - before);
    return inTransaction ? database.commit() && ok : ok;
}

bool dropRetiredIndexes(QSqlDatabase& database)
{
    // The index on the documents' study alone costs every start's integrity check a lookup for each
    // document and serves no list. Dropping it frees its pages: done at the exit, not in the start.
    QSqlQuery query(database);
    return archive::runStatement(query, QStringLiteral("storage::dropRetiredIndexes"),
                                 QStringLiteral("DROP INDEX IF EXISTS documents_study_id_index"));
}

bool updateDB(QSqlDatabase& database, const QString& resource)
{
    return runScript(database, resource, QStringLiteral("DB Update"), "DB Update");
}

void thinBackups(const QDir& folder, const QDateTime& now)
{
    const QFileInfoList files = databaseFilesNewestFirst(folder);
    if (files.size() < 31)
        return;
    int k = 0;
    for (int i = 30; i < files.size(); ++i) {
        const QString stamp = files.at(i).fileName().left(14);
        const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmss"));
        const qint64 days = when.isValid() ? when.date().daysTo(now.date()) : 0;
        const QString detail = stamp + QLatin1String("  daysOld: ") + QString::number(days) +
                               QLatin1String("  oldBackupNumber: ") + QString::number(k);
        if ((k < 62 && (qint64(1) << k) > days) || k >= 10) {
            QFile::remove(files.at(i).absoluteFilePath());
            qDebug().noquote() << QLatin1String("Deleted Database    ") + detail;
        } else {
            qDebug().noquote() << QLatin1String("Mainteined Database ") + detail;
            ++k;
        }
    }
}

void backupDatabase(const QDateTime& now)
{
    // The workers' connections end first: an open read of theirs would keep the log from folding in.
    detail::setArchiveClosed();
    QSqlDatabase& database = detail::mainConnection();
    if (!database.isOpen()) {
        // A file this run never opened (a refused key) is no copy to keep, and its backups stay as they are.
        qDebug() << "No archive open: no backup written";
        return;
    }
    dropRetiredIndexes(database);
    // Fold the write-ahead log into the file so that the copy is the whole archive.
    QSqlQuery checkpoint(database);
    if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !checkpoint.next() ||
        checkpoint.value(0).toInt() != 0)
        qWarning() << "The archive log could not be folded in before the backup";
    checkpoint.finish();
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(archiveConnectionName));

    const QDir backups = backupDir();
    QFile::copy(databasePath(), backups.filePath(fileTimeStamp(now) + QLatin1String("_ovt5.db")));
    thinBackups(backups, now);
}

void resetDB()
{
    static const char* const statements[] = {"DELETE from studies", "delete from sqlite_sequence where name='studies'",
                                             "DELETE from tags", "delete from sqlite_sequence where name='tags'"};
    for (const char* statement : statements)
        archive::runStatement(QStringLiteral("storage::resetDB"), QLatin1String(statement));
}

void fillDBWithSamples()
{
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("TAG_%1").arg(i);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        archive::runStatement(QStringLiteral("storage::fillDBWithSamples"),
                              QStringLiteral("INSERT INTO tags (id_ovt, name, description, creation_date, "
                                             "modification_date) VALUES (:id_ovt, :name, :description, "
                                             ":creation_date, :modification_date)"),
                              {{QStringLiteral(":id_ovt"), QStringLiteral("X%1").arg(i)},
                               {QStringLiteral(":name"), name},
                               {QStringLiteral(":description"), QStringLiteral("%1 description sample").arg(name)},
                               {QStringLiteral(":creation_date"), now},
                               {QStringLiteral(":modification_date"), now}});
    }
}

} // namespace storage
