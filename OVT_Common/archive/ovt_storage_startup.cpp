// Archive start-up: write access, the integrity check and recovery, the version step, creation.
//
// The archive connection "ovtdb" runs the checks itself, so a sound archive costs one key derivation.
// Telling a wrong key from a damaged file: SQLCipher authenticates every page, so a first page that
// reads with the key proves the key, and so does any backup that reads with it (backups are copies of
// this archive). A file that fails the integrity check with a proven key is damaged. When neither the
// archive nor any backup reads, the key is taken as refused. Nothing is moved or changed then, and a
// damaged archive goes to the faulty folder only once a sound copy of a backup lies ready beside it.
// A file that passes the check but lacks tables of its schema and holds no row is a creation that did
// not finish (or whose log was lost): it goes to the faulty folder and the archive is created anew.

#include "archive/ovt_storage.h"
#include "archive/ovt_storage_p.h"
#include "archive/archivekeying.h"
#include "archive/archiveschema.h"
#include "archive/cipherpages.h"
#include "archive/listchanges.h"
#include "archive/missinglinks.h"
#include "archive/searchcounts.h"
#include "archive/typecounts.h"
#include "archive/storagejournal.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"
#include "services/threadstart.h"
#include "settings/configflags.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

// What the early work on the archive file (storage::prepareArchive) found out, on a connection of its
// own: an archive closed in order that passed the integrity check, or a new archive it made.
enum class EarlyVerdict { None, Sound, Created };

// The early work, for the start-up to take when the file is still the one it left. Never destroyed:
// the work may still run when a start ends.
struct EarlyCheck
{
    std::mutex mutex;
    std::condition_variable finished;
    bool running = false;
    EarlyVerdict verdict = EarlyVerdict::None;
    QString path;
    qint64 size = -1;
    QDateTime modified;
};

EarlyCheck& earlyCheck()
{
    static auto* check = new EarlyCheck;
    return *check;
}

bool hasJournals(const QString& path)
{
    static const char* const suffixes[] = {"-wal", "-shm", "-journal"};
    for (const char* suffix : suffixes) {
        if (QFile::exists(path + QLatin1String(suffix)))
            return true;
    }
    return false;
}

// The full integrity check on a connection of its own: true only when the file reads with the key
// and the check answers "ok"; anything else leaves the verdict to the archive connection. The pages are
// decrypted by the file layer of that connection (archive/cipherpages.h) when the key is a passphrase,
// else by SQLCipher. Opened for writing although it writes nothing: a read-only connection would leave
// the log and its index beside the file, which the start-up then takes for a file not closed in order.
bool checkedSound(const QString& path)
{
    const QByteArray pageKey = storage::detail::pageKey(storage::archiveKey(), path);
    if (!pageKey.isEmpty())
        return storage::detail::integrityOfPages(path, pageKey) == QLatin1String("ok");
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const QByteArray key = storage::detail::keyStatement(storage::archiveKey(), path).toUtf8();
        const qint64 cache = qBound(qint64(32768), QFileInfo(path).size() / 1024 * 3 / 2, qint64(393216));
        const QByteArray cacheSetting = "PRAGMA cache_size = -" + QByteArray::number(cache);
        sqlite3_stmt* check = nullptr;
        if (sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, cacheSetting.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            sound = text && qstrcmp(text, "ok") == 0;
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return sound;
}

// Lets a check that still runs end before the application's objects and the libraries it uses go.
void waitForEarlyCheck()
{
    EarlyCheck& check = earlyCheck();
    std::unique_lock<std::mutex> lock(check.mutex);
    check.finished.wait(lock, [&check] { return !check.running; });
}

// The early work's verdict on the file at `path` as it is now: sound, made by it, or nothing known.
// Waits for work that still runs.
EarlyVerdict takeEarlyCheck(const QString& path)
{
    EarlyCheck& check = earlyCheck();
    std::unique_lock<std::mutex> lock(check.mutex);
    check.finished.wait(lock, [&check] { return !check.running; });
    if (check.path != path)
        return EarlyVerdict::None;
    check.path.clear();
    const QFileInfo now(path);
    if (now.size() != check.size || now.lastModified() != check.modified || hasJournals(path))
        return EarlyVerdict::None;
    return check.verdict;
}

storage::VersionWarningHandler& versionHandler()
{
    static storage::VersionWarningHandler handler;
    return handler;
}

// Whether the start goes on with an archive of a newer program: the installed handler decides.
bool acceptNewerArchive(int archiveVersion)
{
    const storage::VersionWarningHandler& handler = versionHandler();
    if (!handler) {
        qWarning() << "The archive comes from a newer program (archive version" << archiveVersion
                   << ", program version" << storage::schemaVersion << "); no one to ask, going on";
        return true;
    }
    return handler(archiveVersion, storage::schemaVersion);
}

// Closes and removes the test connection whatever happened on it.
class TestConnection
{
public:
    explicit TestConnection(const QString& path)
    {
        m_result = storage::detail::openKeyed(m_db, QLatin1String(storage::testConnectionName), path, &m_error);
    }
    ~TestConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(storage::testConnectionName));
    }
    // Logs a failed open or key and gives false then.
    bool ready() const
    {
        if (m_result == storage::detail::OpenResult::OpenFailed) {
            qDebug() << "Unable to open database";
            return false;
        }
        if (m_result == storage::detail::OpenResult::KeyFailed) {
            qDebug() << "Error setting encryption key:" << m_error;
            return false;
        }
        return true;
    }
    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
    QString m_error;
    storage::detail::OpenResult m_result = storage::detail::OpenResult::OpenFailed;
};

const QStringList& journalSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

void removeJournals(const QString& path)
{
    for (const QString& suffix : journalSuffixes())
        QFile::remove(path + suffix);
}

bool runEach(sqlite3* db, const QStringList& statements)
{
    for (const QString& statement : statements) {
        if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

// Forces what was written to `path` (a file or a folder) onto the disk.
bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Where the early creation builds the archive before it takes the archive's place.
QString buildingPath(const QString& path)
{
    return path + QLatin1String(".creating");
}

void removeBuilding(const QString& path)
{
    QFile::remove(buildingPath(path));
    removeJournals(buildingPath(path));
}

// The tables the archive keeps by triggers for the lists, each made where missing: the lists' log and
// missing links, the search counts and the counts by type. What an older archive had to have made is
// logged with its time (`logUpgrades`). False when one could not be made: the lists then do without it.
bool prepareKeptLayout(QSqlDatabase& database, bool logUpgrades)
{
    using Prepare = bool (*)(QSqlDatabase&, bool*);
    struct Step
    {
        const char* what;
        Prepare prepares[2];
    };
    static const Step steps[] = {
        {"the lists' log and missing links", {&archive::ListChangeLog::prepare, &archive::MissingLinks::prepare}},
        {"the lists' search counts", {&archive::SearchCounts::prepare, nullptr}},
        {"the lists' type counts", {&archive::TypeCounts::prepare, nullptr}},
    };
    bool all = true;
    for (const Step& step : steps) {
        QElapsedTimer timer;
        timer.start();
        bool madeAny = false;
        for (const Prepare prepare : step.prepares) {
            bool made = false;
            if (prepare)
                all = prepare(database, &made) && all;
            madeAny = madeAny || made;
        }
        if (madeAny && logUpgrades)
            qDebug().noquote() << QStringLiteral("Archive layout upgraded: %1 made in %2 ms")
                                      .arg(QLatin1String(step.what))
                                      .arg(timer.elapsed());
    }
    return all;
}

// The kept tables made in the new file before it takes the archive's name, on a connection of this
// thread's own that waits for no disk: the whole file is synced once, after.
bool keptLayoutMade(const QString& building)
{
    const QString name = QStringLiteral("ovtdb-creating");
    bool made = false;
    {
        OVTSqlCipherDriver::registerDriver();
        QSqlDatabase database = QSqlDatabase::addDatabase(QLatin1String(OVTSqlCipherDriver::driverName), name);
        database.setDatabaseName(building);
        if (database.open()) {
            QSqlQuery setup(database);
            made = setup.exec(storage::detail::keyStatement(storage::archiveKey(), building)) &&
                   setup.exec(QStringLiteral("PRAGMA synchronous = OFF")) &&
                   setup.exec(QStringLiteral("PRAGMA foreign_keys = OFF")) && prepareKeptLayout(database, false);
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return made;
}

// A new archive at `path`, made on a connection of its own as the archive connection makes one: in
// write-ahead-log mode from its first statement, the creation script, then in one commit the lists'
// indexes and the storage journal, then the kept tables. Only a file it creates itself: false when one
// is there, and false with nothing left behind when a step fails, for the archive connection to make it
// and say why.
// Built beside the archive without a sync for each commit, synced once whole and then renamed over the
// empty file that claims the archive's name: a start that ends on the way (even with the power) leaves
// that empty file, which the next start makes into a new archive, never a part of an archive.
bool createdEarly(const QString& path)
{
    QFile claim(path);
    if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    claim.close();
    const QString building = buildingPath(path);
    removeBuilding(path);
    QFile script(QLatin1String(storage::detail::creationScript));
    const bool readable = script.open(QIODevice::ReadOnly | QIODevice::Text);
    const QStringList creation = storage::scriptStatements(QString::fromUtf8(script.readAll()));
    sqlite3* db = nullptr;
    bool made = readable && sqlite3_open_v2(QFile::encodeName(building).constData(), &db,
                                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    // The key of the claimed name: its salt was chosen and its key derived while the program started.
    made = made && runEach(db, {storage::detail::keyStatement(storage::archiveKey(), path),
                                QStringLiteral("PRAGMA synchronous = OFF"), QStringLiteral("PRAGMA foreign_keys = OFF"),
                                QStringLiteral("PRAGMA journal_mode=WAL")});
    made = made && runEach(db, creation);
    made = made && runEach(db, QStringList{QStringLiteral("BEGIN")} + storage::indexStatements() +
                                   QStringList{storage::StorageJournal::tableStatement(), QStringLiteral("COMMIT")});
    // Closing folds the log into the file.
    made = sqlite3_close(db) == SQLITE_OK && made;
    made = made && keptLayoutMade(building);
    made = made && !hasJournals(building) && syncPath(building, O_RDONLY) &&
           std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) == 0 &&
           syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
    if (!made) {
        removeBuilding(path);
        QFile::remove(path);
        removeJournals(path);
    }
    return made;
}

bool integrityOk(QSqlDatabase& database)
{
    QSqlQuery query(database);
    // The check looks up every row in each of its table's indexes: with the file in the cache, each
    // page is decrypted once (and the archive connection keeps what it read for the lists).
    if (!storage::detail::cacheWholeArchive(database))
        return false;
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return false;
    return query.value(0).toString() == QLatin1String("ok");
}

void dropMainConnection()
{
    QSqlDatabase& database = storage::detail::mainConnection();
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(storage::archiveConnectionName));
}

// Opens and keys the archive connection. A failed open ends the program; a refused key statement
// gives false with the connection removed.
bool openMainConnection(const QString& path)
{
    QSqlDatabase& database = storage::detail::mainConnection();
    QString error;
    const storage::detail::OpenResult opened =
        storage::detail::openKeyed(database, QLatin1String(storage::archiveConnectionName), path, &error);
    if (opened == storage::detail::OpenResult::OpenFailed)
        qFatal("initDatabase: Unable to open database");
    if (opened == storage::detail::OpenResult::KeyFailed) {
        qDebug() << "Error setting encryption key:" << error;
        dropMainConnection();
        return false;
    }
    return true;
}

// The archive lives in the data folder beside its journals; without write access to both nothing can
// be opened, checked or recovered, so nothing is tried.
bool hasWriteAccess(const QString& path)
{
    const QFileInfo archive(path);
    const QFileInfo folder(archive.absolutePath());
    if (folder.exists() && !folder.isWritable()) {
        qCritical().noquote() << QStringLiteral("No write access to the data folder %1: the archive cannot be opened. "
                                                "Nothing was moved or changed.")
                                     .arg(folder.absoluteFilePath());
        return false;
    }
    if (archive.exists() && !archive.isWritable()) {
        qCritical().noquote() << QStringLiteral("No write access to the archive %1: it cannot be opened. "
                                                "Nothing was moved or changed.")
                                     .arg(archive.absoluteFilePath());
        return false;
    }
    return true;
}

// Whether the file has the shape of an encrypted archive: whole pages, and not a plain SQLite header.
bool looksEncrypted(const QString& path)
{
    QFile file(path);
    if (file.size() < 512 || file.size() % 512 != 0 || !file.open(QIODevice::ReadOnly))
        return false;
    return !file.read(16).startsWith(QByteArrayView("SQLite format 3", 16));
}

// A file that reads with the key, passes the check and holds its whole schema: what a recovery may
// put in the archive's place.
bool isSoundArchive(const QString& path)
{
    TestConnection test(path);
    return test.ready() && storage::detail::firstRead(test.db(), nullptr) == storage::detail::ReadResult::Readable &&
           integrityOk(test.db()) &&
           storage::detail::checkSchema(test.db()).state == storage::detail::SchemaState::Complete;
}

// The newest backup that passes the check, copied beside the archive and checked again; empty when
// there is none. The backups themselves are never changed.
QString soundBackupCopy(const QString& path)
{
    const QString copy = path + QLatin1String(".recovered");
    const QFileInfoList backups =
        storage::backupDir().entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo& backup : backups) {
        // An empty copy would pass the check and become an archive without tables.
        if (backup.size() == 0 || !isSoundArchive(backup.absoluteFilePath())) {
            qDebug().noquote() << backup.absoluteFilePath() + QLatin1String(" is inconsitent");
            continue;
        }
        qDebug().noquote() << backup.absoluteFilePath() + QLatin1String(" is consistent, recovering");
        QFile::remove(copy);
        removeJournals(copy);
        if (QFile::copy(backup.absoluteFilePath(), copy) && isSoundArchive(copy))
            return copy;
        qDebug().noquote() << QLatin1String("Recovery from ") + backup.absoluteFilePath() +
                                  QLatin1String(" failed, trying an older backup");
        QFile::remove(copy);
        removeJournals(copy);
    }
    return QString();
}

// Moves the damaged archive (with its journals, which belong to it) into the faulty folder and puts
// the checked copy in its place.
void replaceWithCopy(const QString& path, const QString& copy)
{
    const QString faultyPath =
        storage::faultyDir().filePath(storage::fileTimeStamp() + QLatin1String("_ovt5.db"));
    if (!QFile::rename(path, faultyPath)) {
        QFile::remove(copy);
        removeJournals(copy);
        qDebug() << "Unable to rename database file";
        qFatal("checkForDBCorruption");
    }
    for (const QString& suffix : journalSuffixes()) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, faultyPath + suffix))
            QFile::remove(path + suffix);
    }
    if (!QFile::rename(copy, path)) {
        qDebug().noquote() << QLatin1String("Unable to put the recovered copy ") + copy +
                                  QLatin1String(" in place of the archive");
        qFatal("checkForDBCorruption");
    }
}

// A few table names for a log line.
QString tableNames(const QStringList& tables)
{
    constexpr int shown = 4;
    if (tables.size() <= shown)
        return tables.join(QLatin1String(", "));
    return QStringList(tables.mid(0, shown)).join(QLatin1String(", ")) +
           QStringLiteral(" and %1 more").arg(tables.size() - shown);
}

// Moves an archive file whose creation did not finish (with its journals) into the faulty folder, so
// that the archive can be created in its place. The archive connection is removed first.
void setAsideUnfinished(const QString& path, const QStringList& missing)
{
    dropMainConnection();
    const QString faultyPath =
        storage::faultyDir().filePath(storage::fileTimeStamp() + QLatin1String("_ovt5.db"));
    if (!QFile::rename(path, faultyPath)) {
        qDebug() << "Unable to rename database file";
        qFatal("checkForDBCorruption");
    }
    for (const QString& suffix : journalSuffixes()) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, faultyPath + suffix))
            QFile::remove(path + suffix);
    }
    qDebug().noquote() << QStringLiteral("The archive %1 holds no complete schema (%2 missing) and no rows: its "
                                         "creation did not finish. It is kept as %3 and a new archive is created.")
                              .arg(path, tableNames(missing), faultyPath);
}

enum class Integrity { Sound, Recovered, NotCreated, Refused };

// The integrity step on the open archive connection (or the verdict `checkedEarly` of the same check,
// made on a connection of its own while the program started). Refused: the key is refused or the file
// cannot be read; the connection is removed and every file left as it was. NotCreated: the file holds
// nothing of an archive, and has been set aside.
Integrity checkForDBCorruption(const QString& path, bool checkedEarly)
{
    QString error;
    const storage::detail::ReadResult read = storage::detail::firstRead(storage::detail::mainConnection(), &error);
    if (read == storage::detail::ReadResult::Inaccessible) {
        qCritical().noquote() << QStringLiteral("The archive %1 cannot be read (%2). Nothing was moved or changed.")
                                     .arg(path, error);
        dropMainConnection();
        return Integrity::Refused;
    }
    if (read == storage::detail::ReadResult::Readable &&
        (checkedEarly || integrityOk(storage::detail::mainConnection()))) {
        const storage::detail::SchemaCheck schema = storage::detail::checkSchema(storage::detail::mainConnection());
        if (schema.state == storage::detail::SchemaState::NotCreated) {
            setAsideUnfinished(path, schema.missing);
            return Integrity::NotCreated;
        }
        if (schema.state == storage::detail::SchemaState::Complete) {
            if (checkedEarly)
                qDebug() << "Database file checked while the program started";
            qDebug() << "Database file is consistent";
            return Integrity::Sound;
        }
        // Rows without the tables they belong with: damaged, recovered as any damage is.
        qDebug().noquote() << QStringLiteral("The archive %1 lacks the tables %2 of its schema version but holds rows")
                                  .arg(path, tableNames(schema.missing));
    }
    // Read, but damaged: the key is proven, the walk below finds a backup. Not read: only a backup that
    // reads tells that the key is right and the file damaged.
    if (read == storage::detail::ReadResult::NotReadableWithKey)
        qDebug() << "The archive does not open with the archive key; looking for a backup that does";
    else
        qDebug() << "Database file is NOT consistent!";
    dropMainConnection();
    const QString copy = soundBackupCopy(path);
    if (copy.isEmpty() && read == storage::detail::ReadResult::NotReadableWithKey) {
        if (looksEncrypted(path))
            qCritical().noquote() << QStringLiteral("The archive key opens neither %1 nor any of its backups: the key "
                                                    "is wrong (ORVANTA_ARCHIVE_KEY), or every copy is damaged. "
                                                    "Nothing was moved or changed.")
                                         .arg(path);
        else
            qCritical().noquote() << QStringLiteral("%1 is no archive of this program (damaged, or not encrypted), "
                                                    "and no backup opens with the archive key. Nothing was moved or "
                                                    "changed.")
                                         .arg(path);
        return Integrity::Refused;
    }
    if (read == storage::detail::ReadResult::NotReadableWithKey)
        qDebug() << "Database file is NOT consistent!";
    if (copy.isEmpty())
        qFatal("DB was corrupted and no valid backup could be found");
    replaceWithCopy(path, copy);
    return openMainConnection(path) ? Integrity::Recovered : Integrity::Refused;
}

// The version step on the archive connection: an older schema is brought up to date in one
// transaction; a newer one may make the user quit.
bool checkAndUpgradeDB(QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    query.finish();

    if (version > storage::schemaVersion) {
        if (ConfigFlags::isOn(QStringLiteral("CHECK_DATABASE_VERSION")) &&
            !acceptNewerArchive(version)) {
            qDebug() << "Archive from a newer version refused; quitting";
            storage::closeLog();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return true;
    }
    if (version == storage::schemaVersion)
        return true;
    QElapsedTimer upgrade;
    upgrade.start();
    if (!database.transaction())
        qFatal("SQL transaction");
    if (!storage::updateDB(database, QLatin1String(storage::detail::upgradeScript))) {
        database.rollback();
        return false;
    }
    QSqlQuery stamp(database);
    if (!stamp.prepare(QStringLiteral("PRAGMA user_version = %1").arg(storage::schemaVersion)) || !stamp.exec()) {
        database.rollback();
        return false;
    }
    qDebug() << "Database updated to version" << storage::schemaVersion;
    if (!database.commit())
        return false;
    qDebug().noquote() << QStringLiteral("Archive upgraded from version %1 to %2 in %3 ms")
                              .arg(version)
                              .arg(storage::schemaVersion)
                              .arg(upgrade.elapsed());
    return true;
}

// How the archive connection waits for the disk at each commit ("PRAGMA synchronous").
QString syncSetting(QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (query.exec(QStringLiteral("PRAGMA synchronous")) && query.next())
        return query.value(0).toString();
    return QStringLiteral("FULL");
}

void setSync(QSqlDatabase& database, const QString& setting)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA synchronous = %1").arg(setting)))
        qWarning() << "The archive connection's wait for the disk could not be set:" << query.lastError().text();
}

} // namespace

namespace storage {

bool isDBConsistent(const QFile& file)
{
    TestConnection test(file.fileName());
    return test.ready() && detail::firstRead(test.db(), nullptr) == detail::ReadResult::Readable &&
           integrityOk(test.db());
}

void prepareArchive()
{
    const QString path = databasePath();
    detail::prepareKey(archiveKey(), path);
    // Only a file closed in order, or none: a log or journal beside it is the archive connection's to
    // take in, and so is an empty file.
    const QFileInfo info(path);
    const bool missing = !info.exists();
    if ((!missing && (info.size() == 0 || !info.isWritable())) || hasJournals(path))
        return;
    EarlyCheck& check = earlyCheck();
    {
        std::lock_guard<std::mutex> lock(check.mutex);
        if (check.running)
            return;
        check.running = true;
        check.verdict = EarlyVerdict::None;
        check.path = path;
        check.size = info.size();
        check.modified = info.lastModified();
    }
    static const bool waitsAtExit = [] {
        qAddPostRoutine(waitForEarlyCheck);
        return true;
    }();
    Q_UNUSED(waitsAtExit);
    const auto finish = [path](EarlyVerdict verdict) {
        EarlyCheck& done = earlyCheck();
        {
            std::lock_guard<std::mutex> lock(done.mutex);
            done.verdict = verdict;
            if (verdict == EarlyVerdict::Created) {
                const QFileInfo made(path);
                done.size = made.size();
                done.modified = made.lastModified();
            }
            done.running = false;
        }
        done.finished.notify_all();
    };
    std::thread working;
    const bool started =
        missing ? ovt::startThread(working, "the early creation of the archive",
                                   [path, finish] {
                                       finish(createdEarly(path) ? EarlyVerdict::Created : EarlyVerdict::None);
                                   })
                : ovt::startThread(working, "the early integrity check", [path, finish] {
                      finish(checkedSound(path) ? EarlyVerdict::Sound : EarlyVerdict::None);
                  });
    if (!started) {
        // No early verdict: the archive connection checks or makes the file itself.
        finish(EarlyVerdict::None);
        return;
    }
    working.detach();
}

void setVersionWarningHandler(VersionWarningHandler handler)
{
    versionHandler() = std::move(handler);
}

bool initDatabase()
{
    const QString path = databasePath();
    if (!hasWriteAccess(path))
        return false;
    const EarlyVerdict early = takeEarlyCheck(path);
    const bool createdEarly = early == EarlyVerdict::Created;
    // An empty file is a new archive too.
    const QFileInfo info(path);
    bool isNew = !createdEarly && (!info.exists() || info.size() == 0);
    if (info.exists() && isNew)
        qDebug() << "Archive file is empty: a new archive is created";
    if (!openMainConnection(path))
        return false;
    QSqlDatabase& database = detail::mainConnection();

    const auto configure = [&database] {
        QString error;
        if (detail::configureConnection(database, &error) && detail::cacheWholeArchive(database))
            return true;
        qDebug() << "Error setting encryption key:" << error;
        return false;
    };
    if (createdEarly) {
        // Nothing to check or bring up to date: made by this start.
        qDebug() << "New archive created while the program started";
        if (!configure()) {
            dropMainConnection();
            return false;
        }
    } else {
        if (!isNew) {
            const Integrity integrity = checkForDBCorruption(path, early == EarlyVerdict::Sound);
            if (integrity == Integrity::Refused)
                return false;
            // A file that holds nothing of an archive was set aside: the archive is created as on a first
            // start.
            if (integrity == Integrity::NotCreated) {
                if (!openMainConnection(path))
                    return false;
                isNew = true;
            }
        }
        if (!isNew) {
            if (!checkAndUpgradeDB(database))
                qFatal("Updating DB Failed");
            if (!configure()) {
                dropMainConnection();
                return false;
            }
        } else {
            removeBuilding(path);
            // A new archive is in write-ahead-log mode from its first statement: each commit of its
            // creation is one write of the log rather than a journal of its own.
            if (!configure() || !runScript(database, QLatin1String(detail::creationScript),
                                           QStringLiteral("storage::initDatabase"), "SQL")) {
                // Nothing of value was in the file; a half-built schema must not pass for an archive next
                // time.
                dropMainConnection();
                QFile::remove(path);
                removeJournals(path);
                return false;
            }
        }
    }
    // What the steps below write, every start makes again when it is missing: their commits reach the
    // disk with the next commit that waits for it, rather than each waiting on its own. The log keeps
    // them in order, so a power cut takes back only what the next start makes anew.
    const QString durable = syncSetting(database);
    setSync(database, QStringLiteral("NORMAL"));
    // Older archives lack the indexes of the lists; a missing index makes the lists slow, not wrong.
    // Made once: later starts find them.
    QElapsedTimer indexing;
    indexing.start();
    int created = 0;
    ensureIndexes(database, &created);
    if (created > 0 && !isNew)
        qDebug().noquote() << QStringLiteral("Archive layout upgraded: %1 indexes of the lists created in %2 ms")
                                  .arg(created)
                                  .arg(indexing.elapsed());
    // The lists follow the archive's writes through the tables kept by triggers; the early creation made
    // them with the file.
    if (!createdEarly)
        prepareKeptLayout(database, !isNew);
    setSync(database, durable);
    StorageJournal::recover(database);
    detail::setArchiveOpen(path);
    return true;
}

} // namespace storage
