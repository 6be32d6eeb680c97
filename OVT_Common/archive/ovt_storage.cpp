// Data folders, archive start-up (integrity check, recovery, version step, creation) and the exit backup.

#include "archive/ovt_storage.h"
#include "archive/ovt_storage_p.h"
#include "archive/storagejournal.h"
#include "settings/configflags.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* defaultArchiveKey = "lamber_tessoring";

QString subFolder(const char* name)
{
    return getDataLocationDirectory() + u'/' + QLatin1String(name);
}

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

storage::VersionWarningHandler& versionHandler()
{
    static storage::VersionWarningHandler handler = storage::showVersionWarningBox;
    return handler;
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
    // Logs the Part's message for a failed open or key and gives false then.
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

QFileInfoList databaseFilesNewestFirst(const QDir& folder)
{
    return folder.entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
}

// The journal files that belong to a database file.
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

} // namespace

QString getDataLocationDirectory()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    const QString base = locations.isEmpty() ? QString() : locations.first();
    return base + QLatin1Char(storage::buildVersion[0]);
}

QDir getStudyDir(int studyId)
{
    QDir dir(storage::storageDir().filePath(QString::number(studyId)));
    if (!dir.exists())
        storage::storageDir().mkdir(QString::number(studyId));
    return dir;
}

bool moveAsideStudyDir(int studyId)
{
    QDir storage = storage::storageDir();
    const QString name = QString::number(studyId);
    const QFileInfo info(storage.filePath(name));
    if (!info.exists() || !info.isDir())
        return false;
    return storage.rename(name, name + u'_' + storage::detail::fileTimeStamp());
}

namespace storage {

namespace detail {

QString fileTimeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

} // namespace detail

QString databasePath()
{
    return getDataLocationDirectory() + u'/' + QLatin1String(databaseFileName);
}

QDir storageDir()
{
    return QDir(subFolder("storage"));
}

QDir backupDir()
{
    return QDir(subFolder("backup"));
}

QDir faultyDir()
{
    return QDir(subFolder("faulty"));
}

QDir dicomDir()
{
    return QDir(subFolder("dicom"));
}

QString getCustomizationsDirPath()
{
    return QStringLiteral("../Resources/customizations");
}

bool initDirectories()
{
    for (const QDir& dir : {storageDir(), backupDir(), faultyDir(), dicomDir()}) {
        if (!dir.exists() && !QDir().mkpath(dir.path()))
            return false;
    }
    return true;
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

bool runScript(QSqlDatabase& database, const QString& resource, const QString& where, const char* fatalText)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "error opening resource file: " << file.error();
        qFatal("%s", fatalText);
    }
    const QString script = QString::fromUtf8(file.readAll());
    file.close();
    const QStringList statements = script.split(u';', Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (const QString& statement : statements) {
        if (statement.trimmed().isEmpty())
            continue;
        QSqlQuery query(database);
        if (!query.prepare(statement) || !query.exec()) {
            queryFailed(where, query);
            return false;
        }
    }
    return true;
}

bool ensureIndexes(QSqlDatabase& database)
{
    // The archive lists count documents per study and join documents to their studies.
    static const char* const statements[] = {
        "CREATE INDEX IF NOT EXISTS documents_study_id_index ON documents (study_id)",
    };
    bool ok = true;
    for (const char* statement : statements) {
        QSqlQuery query(database);
        if (!query.exec(QLatin1String(statement))) {
            queryFailed(QStringLiteral("storage::ensureIndexes"), query);
            ok = false;
        }
    }
    return ok;
}

bool updateDB(QSqlDatabase& database, const QString& resource)
{
    return runScript(database, resource, QStringLiteral("DB Update"), "DB Update");
}

bool isDBConsistent(const QFile& file)
{
    TestConnection test(file.fileName());
    if (!test.ready())
        return false;
    QSqlQuery query(test.db());
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return false;
    return query.value(0).toString() == QLatin1String("ok");
}

void checkForDBCorruption(QFile& file)
{
    if (isDBConsistent(file)) {
        qDebug() << "Database file is consistent";
        return;
    }
    qDebug() << "Database file is NOT consistent!";
    const QString path = file.fileName();
    const QString faultyPath = faultyDir().filePath(detail::fileTimeStamp() + QLatin1String("_ovt5.db"));
    if (!QFile::rename(path, faultyPath)) {
        qDebug() << "Unable to rename database file";
        qFatal("checkForDBCorruption");
    }
    // A journal left beside the damaged file belongs to it, never to the recovered copy.
    for (const QString& suffix : journalSuffixes()) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, faultyPath + suffix))
            QFile::remove(path + suffix);
    }

    const QFileInfoList backups = databaseFilesNewestFirst(backupDir());
    for (const QFileInfo& backup : backups) {
        // An empty copy would pass the check and become an archive without tables.
        if (backup.size() == 0 || !isDBConsistent(QFile(backup.absoluteFilePath()))) {
            qDebug().noquote() << backup.absoluteFilePath() + QLatin1String(" is inconsitent");
            continue;
        }
        qDebug().noquote() << backup.absoluteFilePath() + QLatin1String(" is consistent, recovering");
        removeJournals(path);
        if (QFile::copy(backup.absoluteFilePath(), path) && isDBConsistent(QFile(path))) {
            file.setFileName(path);
            return;
        }
        qDebug().noquote() << QLatin1String("Recovery from ") + backup.absoluteFilePath() +
                                  QLatin1String(" failed, trying an older backup");
        QFile::remove(path);
        removeJournals(path);
    }
    qFatal("DB was corrupted and no valid backup could be found");
}

bool showVersionWarningBox(int archiveVersion, int programVersion)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning() << "Archive version warning without a window system; going on";
        return true;
    }
    QMessageBox box;
    box.setText(QObject::tr("<b>ARCHIVE VERSION WARNING</b>"));
    box.setInformativeText(QObject::tr("Your archive has been modified by a more recent version of Orvanta") +
                           QLatin1String("<br><br>") + QObject::tr("Your archive version is:") +
                           QStringLiteral(" %1<br>").arg(archiveVersion) +
                           QObject::tr("Current software version is:") +
                           QStringLiteral(" %1<br><br>").arg(programVersion) +
                           QObject::tr("This can cause software malfunction and data loss") +
                           QLatin1String("<br>"));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void setVersionWarningHandler(VersionWarningHandler handler)
{
    versionHandler() = handler ? std::move(handler) : VersionWarningHandler(showVersionWarningBox);
}

bool checkAndUpgradeDB(QFile& file)
{
    TestConnection test(file.fileName());
    if (!test.ready())
        return false;
    QSqlDatabase& database = test.db();
    if (!database.transaction())
        qFatal("SQL transaction");

    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        query.finish();
        database.rollback();
        return false;
    }
    const int version = query.value(0).toInt();
    query.finish();

    if (version > schemaVersion) {
        if (ConfigFlags::isOn(QStringLiteral("CHECK_DATABASE_VERSION")) && !versionHandler()(version, schemaVersion)) {
            qDebug() << "Archive from a newer version refused; quitting";
            database.rollback();
            closeLog();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        database.rollback();
        return true;
    }
    if (version == schemaVersion) {
        database.rollback();
        return true;
    }
    if (!updateDB(database, QStringLiteral(":/sql/update500.sql"))) {
        database.rollback();
        return false;
    }
    QSqlQuery stamp(database);
    if (!stamp.prepare(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)) || !stamp.exec()) {
        database.rollback();
        return false;
    }
    qDebug() << "Database updated to version" << schemaVersion;
    return database.commit();
}

bool initDatabase()
{
    const QString path = databasePath();
    QFile file(path);
    if (file.exists() && file.size() > 0) {
        checkForDBCorruption(file);
        if (!checkAndUpgradeDB(file))
            qFatal("Updating DB Failed");
    } else if (file.exists()) {
        qDebug() << "Archive file is empty: a new archive is created";
    }

    // An empty file is a new archive too.
    const bool isNew = !QFileInfo::exists(path) || QFileInfo(path).size() == 0;
    QSqlDatabase& database = detail::mainConnection();
    const auto dropConnection = [&database] {
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(archiveConnectionName));
    };
    QString error;
    const detail::OpenResult opened = detail::openKeyed(database, QLatin1String(archiveConnectionName), path, &error);
    if (opened == detail::OpenResult::OpenFailed)
        qFatal("initDatabase: Unable to open database");
    if (opened == detail::OpenResult::KeyFailed) {
        qDebug() << "Error setting encryption key:" << error;
        dropConnection();
        return false;
    }
    if (isNew && !runScript(database, QStringLiteral(":/sql/create.sql"), QStringLiteral("storage::initDatabase"), "SQL")) {
        // Nothing of value was in the file; a half-built schema must not pass for an archive next time.
        dropConnection();
        QFile::remove(path);
        removeJournals(path);
        return false;
    }
    // The first read: a wrong key shows here.
    if (!detail::enableWal(database, &error)) {
        qDebug() << "Error setting encryption key:" << error;
        dropConnection();
        return false;
    }
    // Older archives lack the indexes of the lists; a missing index makes the lists slow, not wrong.
    ensureIndexes(database);
    StorageJournal::recover(database);
    detail::setArchiveOpen(path);
    return true;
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

void backupDatabase()
{
    QSqlDatabase& database = detail::mainConnection();
    if (database.isOpen()) {
        // Fold the write-ahead log into the file so that the copy is the whole archive.
        QSqlQuery checkpoint(database);
        if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !checkpoint.next() ||
            checkpoint.value(0).toInt() != 0)
            qWarning() << "The archive log could not be folded in before the backup";
    }
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(archiveConnectionName));
    detail::setArchiveClosed();

    const QDir backups = backupDir();
    QFile::copy(databasePath(), backups.filePath(detail::fileTimeStamp() + QLatin1String("_ovt5.db")));
    thinBackups(backups, QDateTime::currentDateTime());
}

void resetDB()
{
    static const char* const statements[] = {"DELETE from studies", "delete from sqlite_sequence where name='studies'",
                                             "DELETE from tags", "delete from sqlite_sequence where name='tags'"};
    for (const char* statement : statements) {
        QSqlQuery query(*db());
        if (!query.exec(QLatin1String(statement))) {
            qDebug() << "errore esecuzione query: " << statement;
            qDebug() << "Error = " << query.lastError().text();
        }
    }
}

void fillDBWithSamples()
{
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("TAG_%1").arg(i);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QSqlQuery query(*db());
        query.prepare(QStringLiteral("INSERT INTO tags (id_ovt, name, description, creation_date, modification_date) "
                                     "VALUES (:id_ovt, :name, :description, :creation_date, :modification_date)"));
        query.bindValue(QStringLiteral(":id_ovt"), QStringLiteral("X%1").arg(i));
        query.bindValue(QStringLiteral(":name"), name);
        query.bindValue(QStringLiteral(":description"), QStringLiteral("%1 description sample").arg(name));
        query.bindValue(QStringLiteral(":creation_date"), now);
        query.bindValue(QStringLiteral(":modification_date"), now);
        if (!query.exec()) {
            qDebug() << "errore inserimento tag: " << name;
            qDebug() << "Error = " << query.lastError().text();
        }
    }
}

} // namespace storage
