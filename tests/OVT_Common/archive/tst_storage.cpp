/*
 * Puts the archive through its life: creation, opening, upgrade, damage and recovery, the backup
 * at exit and the thinning of backups. A test usually lays prepared files into the data folder,
 * calls initDirectories and then initDatabase, and judges by SQL results, log messages and the
 * bytes left on disk. Starts that abort, get killed, show a box or need another key or account run
 * in a separate probe program, whose output and exit status are examined. The data folder and the
 * connection behind storage::db() are shared state: init() empties the folder before each test and
 * cleanup() closes the connection after it.
 */
#include "ovt_nonewthreads.h"
#include "ovt_testmain.h"
#include "ovt_unprivilegedprogram.h"

#include "archive/ovt_secretvalue.h"
#include "archive/ovt_storage.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"
#include "settings/configflags.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtConcurrent>


using namespace ovt::test;

namespace {

// The outcome of one probe run. An aborted or killed run shows as CrashExit; a refusal that ends
// in order shows as NormalExit, so tests look at status before code.
struct ProbeRun
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString out;
    QString err;
};

// What a run may differ in. The defaults describe a plain run under the present account with no
// further variables set.
struct ProbeOptions
{
    // Passed on as OVT_PROBE_ANSWER when not empty, for runs that have to answer a message box.
    QString answer;
    QString key;              // ORVANTA_ARCHIVE_KEY of the run, when not empty
    bool unprivileged = false; // as a user that owns nothing here (the tests may run as root)
    // Inserted last, so an entry here wins over the two variables above and over the inherited
    // environment.
    QList<QPair<QString, QString>> environment; // further variables of the run
    QString program = QStringLiteral(STORAGE_PROBE);
};

// Runs the probe with a single command and waits up to 60 seconds for it. The variables go into a
// copy of the environment, so this process and later runs are not affected.
ProbeRun runProbe(const QString& command, const ProbeOptions& options)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.answer.isEmpty())
        env.insert(QStringLiteral("OVT_PROBE_ANSWER"), options.answer);
    if (!options.key.isEmpty())
        env.insert(QStringLiteral("ORVANTA_ARCHIVE_KEY"), options.key);
    for (const auto& [name, value] : options.environment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    if (options.unprivileged) {
        const UnprivilegedProgram probe(options.program);
        // A failed preparation is reported like a crash with its reason in err, so a test that
        // expects a normal end fails and prints why.
        if (!probe.error().isEmpty())
            return {QProcess::CrashExit, -1, QString(), probe.error()};
        probe.start(process, {command});
        process.waitForFinished(60000);
    } else {
        process.start(options.program, {command});
        process.waitForFinished(60000);
    }
    return {process.exitStatus(), process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A start killed (SIGKILL) at the first statement whose text holds `statement`: when it begins, or
// with `after` once it has run.
ProbeRun runKilledAt(const QString& statement, bool after)
{
    // The probe gets the text and the moment through its environment. Callers check for CrashExit
    // and for the absence of "NOT KILLED", so a statement text that no longer matches makes the
    // test fail instead of passing unnoticed.
    ProbeOptions options;
    options.environment = {{QStringLiteral("OVT_PROBE_KILL_AT"), statement},
                           {QStringLiteral("OVT_PROBE_KILL_WHEN"), after ? QStringLiteral("after") : QString()}};
    return runProbe(QStringLiteral("killedcreation"), options);
}

// Short form for runs that need no more than an answer to a box; it fills the options and calls
// the overload above.
ProbeRun runProbe(const QString& command, const QString& answer = QString())
{
    ProbeOptions options;
    options.answer = answer;
    return runProbe(command, options);
}

QString dataFile(const QString& name)
{
    return getDataLocationDirectory() + u'/' + name;
}

QByteArray garbage()
{
    // Fixed content, so a test can recognise the same bytes after the file was moved. It has
    // neither the header of a plain SQLite file nor a page the key could open.
    return QByteArray(8192, '\x5a');
}

// First column of the first row, read on the archive connection of the calling thread. A failing
// statement or an empty result gives an invalid QVariant, which toInt() turns into 0.
QVariant scalar(const QString& sql)
{
    QSqlQuery query(*storage::db());
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// The time down to the second, so 4 March 2025, 10:20:30 gives 20250304102030_ovt5.db.
// Milliseconds are dropped: two times within one second give the same name. As the digits have a
// fixed width, sorting by name sorts by time.
QString backupName(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmss")) + QLatin1String("_ovt5.db");
}

// Every file under the data folder with its content, to show that nothing was moved or changed.
QMap<QString, QByteArray> dataFolderFiles()
{
    // Relative path to content, in sorted order, so two snapshots compare directly. Folders
    // themselves are not recorded.
    QMap<QString, QByteArray> files;
    const QDir root(getDataLocationDirectory());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The log folder is left out, because a start writes to it even when it leaves the archive
        // alone.
        if (!path.contains(QLatin1String("/log/")))
            files.insert(root.relativeFilePath(path), readFile(path));
    }
    return files;
}

// A sound archive of this program with one row of its own, written with the installed key.
bool writeArchiveWithRow(const QString& path)
{
    // The row has the uuid 'kept', by which tests recognise that the archive they see came from
    // this file.
    if (!writeArchive(path, 501))
        return false;
    OVTSqlCipherDriver::registerDriver();
    bool ok = false;
    {
        // The inner block ends the QSqlDatabase before removeDatabase, which would otherwise warn
        // about a connection in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("row-fixture"));
        database.setDatabaseName(path);
        QString key = storage::archiveKey();
        // A quote in the key is doubled so that it stays inside the SQL string: a'b becomes
        // 'a''b'.
        key.replace(u'\'', QLatin1String("''"));
        // Archives in use are in write-ahead-log mode.
        ok = database.open() && QSqlQuery(database).exec(QStringLiteral("PRAGMA key = '%1'").arg(key)) &&
             QSqlQuery(database).exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
             QSqlQuery(database).exec(QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('kept', 'n', 'v')"));
        // Closing the last connection brings the write-ahead log into the main file. Tests that
        // damage, copy or compare the file afterwards rely on finding the row in it.
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("row-fixture"));
    return ok;
}

// The tables of an archive of this program once a start has opened it.
const QStringList& archiveTables()
{
    // Written in alphabetical order, since it is compared with the sorted list of sortedTables().
    // A table added to the schema has to be entered here at its place.
    static const QStringList tables{"dicom_server", "documents", "documents_files", "documents_previews",
                                    "documents_tags", "files", "institutes", "lastimport", "lastinstitute",
                                    "lastlog", "lastprotocols", "laststudydata", "list_changes",
                                    "list_missing_patients", "list_missing_studies", "list_search_document_grams",
                                    "list_search_patients", "list_search_positions", "list_search_study_grams",
                                    "list_type_patients", "list_type_studies", "operators", "patients",
                                    "plugins", "protocols", "storage_journal", "studies",
                                    "studies_protocols", "systemtags_doctypes", "tags"};
    return tables;
}

QStringList sortedTables()
{
    // The driver's order is not relied on; sorting makes the comparison with archiveTables()
    // depend on the names alone.
    QStringList tables = storage::db()->tables();
    tables.sort();
    return tables;
}

// Runs `statements` on a keyed connection of the file at `path` (made when missing).
bool writeKeyed(const QString& path, const QStringList& statements)
{
    // Builds odd layouts step by step. The first failing statement is logged and the rest are
    // skipped, so true means that the whole list ran.
    OVTSqlCipherDriver::registerDriver();
    bool ok = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("keyed-fixture"));
        database.setDatabaseName(path);
        QString key = storage::archiveKey();
        key.replace(u'\'', QLatin1String("''"));
        ok = database.open() && QSqlQuery(database).exec(QStringLiteral("PRAGMA key = '%1'").arg(key));
        for (const QString& statement : statements) {
            // A query per statement, so none is still active when the next one changes the schema.
            QSqlQuery query(database);
            if (ok && !query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                ok = false;
            }
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("keyed-fixture"));
    return ok;
}

// Overwrites one page of an archive file (pages of 1024 bytes) with bytes that never authenticate.
bool damagePage(const QString& path, int page)
{
    // Pages count from 0 here, so page 3 covers bytes 3072 to 4095. ReadWrite keeps the remaining
    // content, and the size check makes sure the page lies wholly inside the file, which therefore
    // keeps its length.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < (page + 1) * 1024 || !file.seek(qint64(page) * 1024))
        return false;
    return file.write(QByteArray(1024, '\x33')) == 1024;
}

// An unencrypted SQLite file.
bool writePlainDatabase(const QString& path)
{
    bool ok = false;
    {
        // No key is set on this connection, so SQLCipher writes an ordinary SQLite file.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("plain-fixture"));
        database.setDatabaseName(path);
        ok = database.open() && QSqlQuery(database).exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain-fixture"));
    return ok;
}

} // namespace

// For tests with a data table init() and cleanup() run around each row, so every row begins with
// an empty data folder.
class TestStorage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The folder must go first: a file left by an earlier test would be opened as the archive
        // of this one.
        removeDataFolder();
        QDir().mkpath(getDataLocationDirectory());
        ConfigFlags::reset();
        // Tests install handlers that refer to their own local variables, which are gone when the
        // test ends, so none may stay installed for the next test.
        storage::setVersionWarningHandler(nullptr);
    }

    void cleanup()
    {
        // This is the exit step of the archive, which also closes the connection. The next init()
        // can then delete the folder without a file in it being open. Tests that closed the
        // archive themselves skip this.
        if (storage::db()->isOpen())
            storage::backupDatabase();
    }

    void firstStartCreatesFoldersAndSchema()
    {
        const QString base = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).first();
        // The data folder lies beside the standard location with a 5 appended to its name, not
        // inside it.
        QCOMPARE(getDataLocationDirectory(), base + u'5');
        QVERIFY(!QFile::exists(storage::databasePath()));
        QVERIFY(storage::initDirectories());
        QVERIFY(storage::initDatabase());
        for (const char* folder : {"storage", "backup", "faulty", "dicom"})
            QVERIFY2(QFileInfo(dataFile(QLatin1String(folder))).isDir(), folder);
        // 501 is the schema version that this program writes; an archive with a lower number is
        // upgraded and one with a higher number leads to a question.
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
        QCOMPARE(sortedTables(), archiveTables());
    }

    void initialRows()
    {
        QVERIFY(openFreshArchive());
        QSqlQuery tags(*storage::db());
        // The built-in tags have negative ids, so descending order gives -1 first and -6 last, in
        // the order of the names below.
        QVERIFY(tags.exec("SELECT id, id_ovt, name, description, creation_date, modification_date FROM tags ORDER BY id DESC"));
        const QStringList names{"Anterior Left", "Anterior Right", "Posterior Left", "Posterior Right",
                                "Lateral Left", "Lateral Right"};
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(tags.next());
            QCOMPARE(tags.value(0).toInt(), -(i + 1));
            // Gives the codes X501 to X506; the first pass expects id -1, X501 and "Anterior
            // Left".
            QCOMPARE(tags.value(1).toString(), QStringLiteral("X50%1").arg(i + 1));
            QCOMPARE(tags.value(2).toString(), names.at(i));
            QCOMPARE(tags.value(3).toString(), QStringLiteral("description"));
            QCOMPARE(tags.value(4).toString(), QStringLiteral("2010-01-01"));
            QCOMPARE(tags.value(5).toString(), QStringLiteral("2010-01-01"));
        }
        QVERIFY(!tags.next());

        QSqlQuery doctypes(*storage::db());
        QVERIFY(doctypes.exec("SELECT id, systag_id, doctype FROM systemtags_doctypes ORDER BY id"));
        const QStringList types{"IMT", "Plaque", "StiffnessAndIMT"};
        // Three document types times six tags make 18 rows, grouped by type. For i = 7 the row has
        // id 8, tag -2 and the type "Plaque".
        for (int i = 0; i < 18; ++i) {
            QVERIFY(doctypes.next());
            QCOMPARE(doctypes.value(0).toInt(), i + 1);
            QCOMPARE(doctypes.value(1).toInt(), -(i % 6 + 1));
            QCOMPARE(doctypes.value(2).toString(), types.at(i / 6));
        }
        QVERIFY(!doctypes.next());

        // Tables that start without rows. Only the tags and their document types are filled when
        // the archive is made, as far as these lists go.
        const QStringList empty{"documents", "documents_files", "documents_previews", "documents_tags", "files",
                                "institutes", "lastinstitute", "laststudydata", "lastlog", "lastprotocols",
                                "lastimport", "operators", "patients", "plugins", "protocols", "studies",
                                "studies_protocols", "dicom_server"};
        for (const QString& table : empty)
            QVERIFY2(scalar("SELECT count(*) FROM " + table).toInt() == 0, qPrintable(table));
    }

    void foreignKeysAndCascades_data()
    {
        // One row per reference: the table and column that hold it, the table it points to, and
        // what happens when the target row is deleted.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("onDelete");
        QTest::newRow("documents.study_id") << "documents" << "study_id" << "studies" << "CASCADE";
        QTest::newRow("documents.creator_id") << "documents" << "creator_id" << "operators" << "NO ACTION";
        QTest::newRow("documents.last_modifier_id") << "documents" << "last_modifier_id" << "operators" << "NO ACTION";
        QTest::newRow("documents_files.document_id") << "documents_files" << "document_id" << "documents" << "CASCADE";
        QTest::newRow("documents_files.file_id") << "documents_files" << "file_id" << "files" << "CASCADE";
        QTest::newRow("documents_previews.document_id") << "documents_previews" << "document_id" << "documents" << "CASCADE";
        QTest::newRow("documents_tags.document_id") << "documents_tags" << "document_id" << "documents" << "CASCADE";
        QTest::newRow("documents_tags.tag_id") << "documents_tags" << "tag_id" << "tags" << "CASCADE";
        QTest::newRow("files.study_id") << "files" << "study_id" << "studies" << "CASCADE";
        QTest::newRow("lastinstitute.inst_id") << "lastinstitute" << "inst_id" << "institutes" << "CASCADE";
        QTest::newRow("lastprotocols.protocol_id") << "lastprotocols" << "protocol_id" << "protocols" << "CASCADE";
        QTest::newRow("lastimport.study_id") << "lastimport" << "study_id" << "studies" << "CASCADE";
        QTest::newRow("studies.plugin_uuid") << "studies" << "plugin_uuid" << "plugins" << "NO ACTION";
        QTest::newRow("studies.patient_id") << "studies" << "patient_id" << "patients" << "NO ACTION";
        QTest::newRow("studies.institute_id") << "studies" << "institute_id" << "institutes" << "NO ACTION";
        QTest::newRow("studies.creator_id") << "studies" << "creator_id" << "operators" << "NO ACTION";
        QTest::newRow("studies_protocols.study_id") << "studies_protocols" << "study_id" << "studies" << "CASCADE";
        QTest::newRow("studies_protocols.protocol_id") << "studies_protocols" << "protocol_id" << "protocols" << "CASCADE";
        QTest::newRow("systemtags_doctypes.systag_id") << "systemtags_doctypes" << "systag_id" << "tags" << "CASCADE";
    }

    void foreignKeysAndCascades()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, target);
        QFETCH(QString, onDelete);
        QVERIFY(openFreshArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table)));
        // Without this flag a reference missing from the schema would pass, since the loop would
        // compare nothing.
        bool found = false;
        while (query.next()) {
            if (query.value(3).toString() != column)
                continue;
            found = true;
            QCOMPARE(query.value(2).toString(), target);
            QCOMPARE(query.value(6).toString(), onDelete);
        }
        QVERIFY(found);
    }

    void uniquenessRules()
    {
        QVERIFY(openFreshArchive());
        QSqlQuery q(*storage::db());
        // No connection enforces references; the rows below name rows that do not exist.
        QVERIFY(q.exec("PRAGMA foreign_keys = OFF"));
        // The "last used" tables replace a row whose key is present already.
        QVERIFY(q.exec("INSERT INTO lastlog (username) VALUES ('anna')"));
        // The same name again succeeds and still leaves one row, where a plain unique column would
        // refuse it.
        QVERIFY(q.exec("INSERT INTO lastlog (username) VALUES ('anna')"));
        QCOMPARE(scalar("SELECT count(*) FROM lastlog").toInt(), 1);
        QVERIFY(q.exec("INSERT INTO institutes (id_ovt, name, creation_date, modification_date) VALUES ('X1', 'I', 'd', 'd')"));
        QVERIFY(q.exec("INSERT INTO lastinstitute (inst_id) VALUES (1)"));
        QVERIFY(q.exec("INSERT INTO lastinstitute (inst_id) VALUES (1)"));
        QCOMPARE(scalar("SELECT count(*) FROM lastinstitute").toInt(), 1);
        // The second insert took the place of the first as a new row, so the id has gone from 1 to
        // 2. The highest id is thus the one used last.
        QCOMPARE(scalar("SELECT id FROM lastinstitute").toInt(), 2);
        QVERIFY(q.exec("INSERT INTO lastprotocols (protocol_id) VALUES (7)"));
        QVERIFY(q.exec("INSERT INTO lastprotocols (protocol_id) VALUES (7)"));
        QVERIFY(q.exec("INSERT INTO lastimport (study_id) VALUES (3)"));
        QVERIFY(q.exec("INSERT INTO lastimport (study_id) VALUES (3)"));
        // One row is left in each of the two tables, 1 + 1 = 2, although two were inserted into
        // each.
        QCOMPARE(scalar("SELECT count(*) FROM lastprotocols").toInt() + scalar("SELECT count(*) FROM lastimport").toInt(), 2);

        // At most one DICOM server row, with id 1.
        QVERIFY(!q.exec("INSERT INTO dicom_server (id, address) VALUES (2, 'h')"));
        QVERIFY(q.exec("INSERT INTO dicom_server (id, address) VALUES (1, 'h')"));
        // Unlike the tables above this one refuses the second row instead of replacing the first.
        QVERIFY(!q.exec("INSERT INTO dicom_server (id, address) VALUES (1, 'h')"));

        // Names and id codes that must be unique.
        QVERIFY(!q.exec("INSERT INTO institutes (id_ovt, name, creation_date, modification_date) VALUES ('X2', 'I', 'd', 'd')"));
        QVERIFY(q.lastError().databaseText().contains("UNIQUE"));
        // "Lateral Left" and, in the next insert, X501 belong to built-in tags, so the name and
        // the code are each shown to be unique on their own.
        QVERIFY(!q.exec("INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES ('X9', 'Lateral Left', 'd', 'd')"));
        QVERIFY(!q.exec("INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES ('X501', 'new', 'd', 'd')"));
        QVERIFY(q.exec("INSERT INTO protocols (id_ovt, name, creation_date, modification_date) VALUES ('X1', 'P', 'd', 'd')"));
        // The same code with another name, then another code with the same name: each has to be
        // refused for itself.
        QVERIFY(!q.exec("INSERT INTO protocols (id_ovt, name, creation_date, modification_date) VALUES ('X1', 'Q', 'd', 'd')"));
        QVERIFY(!q.exec("INSERT INTO protocols (id_ovt, name, creation_date, modification_date) VALUES ('X2', 'P', 'd', 'd')"));
        QVERIFY(q.exec("INSERT INTO patients (id_ovt, creation_date, modification_date) VALUES ('P1', 'd', 'd')"));
        QVERIFY(!q.exec("INSERT INTO patients (id_ovt, creation_date, modification_date) VALUES ('P1', 'd', 'd')"));
    }

    void archiveIsEncrypted()
    {
        QVERIFY(openFreshArchive());
        // The file is read from outside the program next, so the connection has to be closed and
        // the log written back first.
        closeArchive();
        const QString path = storage::databasePath();
        // A plain SQLite file begins with these 15 characters and a zero byte; the length of 16
        // includes that zero.
        QVERIFY(!readFile(path).startsWith(QByteArray("SQLite format 3", 16)));

        QProcess plain;
        // The ordinary command line tool has no key and must fail to read the file as a database.
        plain.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT count(*) FROM tags;")});
        QVERIFY2(plain.waitForFinished(30000), "sqlite3 (Debian package sqlite3) must be installed");
        QVERIFY(plain.exitCode() != 0);
        QVERIFY(QString::fromLocal8Bit(plain.readAllStandardError()).contains("not a database"));

        QProcess keyed;
        keyed.start(QStringLiteral("sqlcipher"), {path});
        QVERIFY2(keyed.waitForStarted(30000), "sqlcipher (Debian package sqlcipher) must be installed");
        keyed.write("PRAGMA key = 'lamber_tessoring';\nSELECT count(*) FROM tags;\n");
        // The end of its input makes the tool finish; otherwise the wait below would run into its
        // limit.
        keyed.closeWriteChannel();
        QVERIFY(keyed.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(keyed.readAllStandardOutput()).trimmed().split('\n').last(), QStringLiteral("6"));
    }

    void emptyFileIsNewArchive()
    {
        // A file of zero bytes holds nothing to rescue, so the start fills it as a new archive.
        QVERIFY(writeFile(storage::databasePath(), QByteArray()));
        QVERIFY(storage::initDirectories());
        QVERIFY(storage::initDatabase());
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
        QCOMPARE(scalar("SELECT count(*) FROM systemtags_doctypes").toInt(), 18);
    }

    // A start cut while it created the archive, or a log lost beside a new archive, leaves a file that
    // holds no complete schema and no rows: the next start takes it for no archive, keeps it in the
    // faulty folder and creates the archive. Complete archives, older ones too, stay as they are.
    void fileWithoutCompleteSchemaIsNoArchive_data()
    {
        // The layout names how the file is built; created tells whether the start has to set it
        // aside and make a new archive.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("created");
        QTest::newRow("version stamped, no tables") << "stamped" << true;
        QTest::newRow("no version, no tables") << "bare" << true;
        QTest::newRow("only the tables later starts added") << "upgraded" << true;
        QTest::newRow("half the tables, no rows") << "half" << true;
        QTest::newRow("current archive with a row") << "current" << false;
        QTest::newRow("older layout with a row") << "older" << false;
    }

    void fileWithoutCompleteSchemaIsNoArchive()
    {
        QFETCH(QString, layout);
        QFETCH(bool, created);
        QVERIFY(storage::initDirectories());
        const QString path = storage::databasePath();
        const QString row = QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('kept', 'n', 'v')");
        if (layout == QLatin1String("stamped")) {
            // The file consists of the version number without a single table.
            QVERIFY(writeKeyed(path, {"PRAGMA user_version = 501"}));
        } else if (layout == QLatin1String("bare")) {
            QVERIFY(writeKeyed(path, {"PRAGMA user_version = 7", "PRAGMA user_version = 0"}));
        } else if (layout == QLatin1String("upgraded")) {
            QVERIFY(writeKeyed(path, {"CREATE TABLE dicom_server (id INTEGER PRIMARY KEY CHECK (id = 1), address TEXT NOT NULL)",
                                      "CREATE TABLE storage_journal (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT)",
                                      "PRAGMA user_version = 501"}));
        } else if (layout == QLatin1String("half")) {
            QVERIFY(writeArchive(path, 501));
            // Starts from a whole archive, drops ten tables and empties the two that hold built-in
            // rows, so what remains is an incomplete schema without a row.
            QVERIFY(writeKeyed(path, {"DROP TABLE documents", "DROP TABLE documents_files", "DROP TABLE files",
                                      "DROP TABLE operators", "DROP TABLE patients", "DROP TABLE studies",
                                      "DROP TABLE studies_protocols", "DROP TABLE institutes", "DROP TABLE protocols",
                                      "DROP TABLE plugins", "DELETE FROM tags", "DELETE FROM systemtags_doctypes"}));
        } else {
            // The third argument tells whether the dicom_server table is made. Version 500 does
            // without it, and the upgrade adds it.
            QVERIFY(writeArchive(path, layout == QLatin1String("current") ? 501 : 500, layout == QLatin1String("current")));
            QVERIFY(writeKeyed(path, {row}));
        }
        // An empty file takes another path through the start, so the layouts here must have
        // content.
        QVERIFY(QFileInfo(path).size() > 0);
        // Kept to show that the file arrives in the faulty folder byte for byte.
        const QByteArray before = readFile(path);

        bool moved = false;
        {
            // The catcher lives for this start alone, so the messages of the second start below
            // are judged separately.
            MessageCatcher log;
            QVERIFY(storage::initDatabase());
            moved = log.contains("holds no complete schema");
        }
        QCOMPARE(sortedTables(), archiveTables());
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
        QCOMPARE(scalar("SELECT count(*) FROM tags").toInt(), 6);
        QCOMPARE(scalar("SELECT count(*) FROM systemtags_doctypes").toInt(), 18);
        // The row survives where the file was opened. Where a new archive took its place there is
        // no such row.
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), created ? 0 : 1);
        QCOMPARE(moved, created);
        // One file in the faulty folder when the archive was made anew, none when the file was
        // accepted.
        const QFileInfoList faulty = storage::faultyDir().entryInfoList({"*_ovt5.db"}, QDir::Files);
        QCOMPARE(faulty.size(), created ? 1 : 0);
        if (created)
            QCOMPARE(readFile(faulty.first().absoluteFilePath()), before);

        // The next start opens what this one left, unchanged.
        closeArchive();
        // Setting the file aside or upgrading it again would mean that the first start left
        // something unfinished.
        MessageCatcher next;
        QVERIFY(storage::initDatabase());
        QVERIFY(!next.contains("holds no complete schema"));
        QVERIFY(!next.contains("Database updated"));
        QCOMPARE(sortedTables(), archiveTables());
        QCOMPARE(storage::faultyDir().entryList({"*_ovt5.db"}, QDir::Files).size(), created ? 1 : 0);
    }

    // A file that lacks tables of its schema but holds rows is no unfinished creation: it is damaged,
    // replaced by a sound backup when there is one, and left where it is when there is none.
    void incompleteArchiveWithRowsIsDamaged_data()
    {
        QTest::addColumn<bool>("soundBackup");
        QTest::newRow("with a sound backup") << true;
        QTest::newRow("without a backup") << false;
    }

    void incompleteArchiveWithRowsIsDamaged()
    {
        QFETCH(bool, soundBackup);
        QVERIFY(storage::initDirectories());
        const QString path = storage::databasePath();
        QVERIFY(writeArchive(path, 501));
        // A single table is missing and a row is present. The row is what separates this case from
        // an unfinished creation, which could be replaced without loss.
        QVERIFY(writeKeyed(path, {"DROP TABLE documents_tags",
                                  "INSERT INTO plugins (uuid, name, version) VALUES ('only-here', 'n', 'v')"}));
        if (soundBackup)
            QVERIFY(writeArchiveWithRow(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1)))));
        const QByteArray damaged = readFile(path);
        const QMap<QString, QByteArray> before = dataFolderFiles();

        // Runs in the probe, because without a backup the start ends the whole process.
        const ProbeRun run = runProbe(QStringLiteral("init"));
        QVERIFY2(run.err.contains("lacks the tables documents_tags"), qPrintable(run.out + run.err));
        QVERIFY(run.err.contains("Database file is NOT consistent!"));
        if (!soundBackup) {
            // A fatal message aborts the process, which shows as a crash. The comparison of the
            // folder proves that the file was neither moved nor changed before that.
            QCOMPARE(run.status, QProcess::CrashExit);
            QVERIFY2(run.err.contains("F-> DB was corrupted and no valid backup could be found"), qPrintable(run.err));
            QCOMPARE(dataFolderFiles(), before);
            return;
        }
        QCOMPARE(run.status, QProcess::NormalExit);
        QVERIFY2(run.out.contains("OPENED 1"), qPrintable(run.out + run.err));
        const QFileInfoList faulty = storage::faultyDir().entryInfoList({"*_ovt5.db"}, QDir::Files);
        QCOMPARE(faulty.size(), 1);
        QCOMPARE(readFile(faulty.first().absoluteFilePath()), damaged);
        // The probe has already put the backup in place; this start in the test's own process
        // opens the result so that it can be queried.
        QVERIFY(storage::initDatabase());
        QCOMPARE(sortedTables(), archiveTables());
        // The row of the backup is there and the row of the damaged file is not: the archive was
        // replaced, not merged. The damaged row stays available in the faulty folder.
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'only-here'").toInt(), 0);
    }

    // A backup of a file whose creation did not finish restores nothing: the walk goes on to an older one.
    void backupWithoutCompleteSchemaIsPassedOver()
    {
        QVERIFY(storage::initDirectories());
        // The archive itself is unreadable, so the start has to turn to the backups.
        QVERIFY(writeFile(storage::databasePath(), garbage()));
        const QDateTime now = QDateTime::currentDateTime();
        const QString newest = storage::backupDir().filePath(backupName(now.addDays(-1)));
        const QString older = storage::backupDir().filePath(backupName(now.addDays(-2)));
        // This backup opens with the key and has the right version but no tables, so neither of
        // those two alone may count as sound.
        QVERIFY(writeKeyed(newest, {"PRAGMA user_version = 501"}));
        QVERIFY(writeArchiveWithRow(older));
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(log.contains(QFileInfo(newest).absoluteFilePath() + " is inconsitent"));
        QVERIFY(log.contains(QFileInfo(older).absoluteFilePath() + " is consistent, recovering"));
        QCOMPARE(sortedTables(), archiveTables());
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), 1);
    }

    // The first start killed (SIGKILL) at a moment of the archive's creation, the log beside the new
    // file lost in one case: the next start opens or creates a whole archive, and so does the one after.
    void firstStartKilledWhileCreating_data()
    {
        // The statement at which the probe is killed, whether before or after it runs, and whether
        // the write-ahead log disappears as well.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("logLost");
        QTest::newRow("log mode set") << "PRAGMA journal_mode=WAL" << true << false;
        QTest::newRow("version stamped") << "PRAGMA user_version = 501" << true << false;
        // Killed inside the transaction, so the tables made up to then were not committed and must
        // not count.
        QTest::newRow("while the tables are made") << "CREATE TABLE plugins" << false << false;
        QTest::newRow("at the commit") << "COMMIT" << false << false;
        QTest::newRow("after the commit") << "COMMIT" << true << false;
        // In this mode committed pages first stand in the log beside the file. Without the log the
        // main file can be left without the schema although the commit went through.
        QTest::newRow("after the commit, the log lost") << "COMMIT" << true << true;
    }

    void firstStartKilledWhileCreating()
    {
        QFETCH(QString, statement);
        QFETCH(bool, after);
        QFETCH(bool, logLost);
        const ProbeRun run = runKilledAt(statement, after);
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(!run.out.contains("NOT KILLED"), qPrintable(run.out + run.err));
        const QString path = storage::databasePath();
        if (logLost) {
            // The removal must succeed, which proves that the kill left a log behind. The -shm
            // file is an index of the log that SQLite rebuilds, so its absence is accepted.
            QVERIFY(QFile::remove(path + "-wal"));
            QFile::remove(path + "-shm");
        }

        // The first pass repairs or creates, the second opens the result. Closing at the end of
        // each pass makes the second a start of its own.
        for (int start = 0; start < 2; ++start) {
            QVERIFY(storage::initDirectories());
            QVERIFY(storage::initDatabase());
            QCOMPARE(sortedTables(), archiveTables());
            QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
            QCOMPARE(scalar("SELECT count(*) FROM tags").toInt(), 6);
            QCOMPARE(scalar("SELECT count(*) FROM systemtags_doctypes").toInt(), 18);
            closeArchive();
        }
    }

    // A start that makes the search counts of an archive without them, killed (SIGKILL) while it makes
    // or fills them: the file is as before, and the next start makes them from the rows.
    void searchCountsKilledWhileMade_data()
    {
        // The points lie from the first tables made to the last fill, before or after the
        // statement runs. Whatever the point, the file must not keep a part of the search counts.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("after");
        QTest::newRow("tables made") << "CREATE TABLE IF NOT EXISTS list_search_study_grams" << true;
        QTest::newRow("patients counted") << "INSERT INTO list_search_patients" << false;
        QTest::newRow("codes cut into grams") << "INSERT OR IGNORE INTO list_search_document_grams (gram, id) SELECT gram"
                                              << false;
        QTest::newRow("everything filled") << "INSERT OR IGNORE INTO list_search_study_grams (gram, id) SELECT gram"
                                           << true;
    }

    void searchCountsKilledWhileMade()
    {
        QFETCH(QString, statement);
        QFETCH(bool, after);
        const QString path = storage::databasePath();
        QVERIFY(writeArchive(path, 501));
        // Two patients, 300 studies and 900 documents. The study i belongs to patient 1 + i % 2,
        // so patient 1 has the 150 even ones, and the document i to study 1 + i % 300, which gives
        // three per study. Patient 1 thus has 150 studies and 450 documents.
        const QStringList rows{
            "INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')",
            "INSERT INTO patients (id, id_ovt, first_name, last_name, creation_date, modification_date) VALUES "
            "(1, 'P1', 'Ann', 'Kill', '2024-01-01', '2024-01-01'), (2, 'P2', 'Bob', 'Other', '2024-01-01', "
            "'2024-01-01')",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) INSERT INTO studies (id, "
            "id_ovt, plugin_uuid, study_type, patient_id, creation_date, modification_date) SELECT i, 'Skill' || i, "
            "'car', 'T', 1 + i % 2, '2024-01-01', '2024-01-01' FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 900) INSERT INTO documents (id, "
            "id_ovt, study_id, document_type, creation_date, modification_date) SELECT i, 'Dkill' || i, 1 + i % 300, "
            "'IMT', '2024-01-01', '2024-01-01' FROM n"};
        QVERIFY(writeKeyed(path, rows));
        const QStringList before = readTables(path);
        // Makes sure that the archive starts without the search counts; otherwise the probe would
        // have nothing to make and the kill would not come.
        QVERIFY(!before.contains("list_search_patients"));
        const ProbeRun run = runKilledAt(statement, after);
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(!run.out.contains("NOT KILLED"), qPrintable(run.out + run.err));
        // Read after the kill. Work that was under way is rolled back when the file is next
        // opened, so the list has to equal the one from before.
        QStringList left = readTables(path);
        // The start's earlier steps (the lists' log and missing links) stay made.
        for (const char* made : {"list_changes", "list_missing_patients", "list_missing_studies"})
            left.removeAll(QLatin1String(made));
        QCOMPARE(left, before);

        QVERIFY(storage::initDirectories());
        QVERIFY(storage::initDatabase());
        QCOMPARE(sortedTables(), archiveTables());
        QCOMPARE(scalar("SELECT COUNT(*) FROM documents").toInt(), 900);
        // The counts come from the rows themselves, so they show that the second start did the
        // whole work again and not just the rest.
        QCOMPARE(scalar("SELECT studies || '/' || documents FROM list_search_patients WHERE patient_id = 1").toString(),
                 QStringLiteral("150/450"));
        // The codes run from Dkill1 to Dkill900 and from Skill1 to Skill300. Each contains the
        // three letters "kil", so the gram has to point to every document and every study once.
        QCOMPARE(scalar("SELECT COUNT(*) FROM list_search_document_grams WHERE gram = 'kil'").toInt(), 900);
        QCOMPARE(scalar("SELECT COUNT(*) FROM list_search_study_grams WHERE gram = 'kil'").toInt(), 300);
        // The next start finds them made.
        closeArchive();
        QVERIFY(storage::initDirectories());
        MessageCatcher again;
        QVERIFY(storage::initDatabase());
        // Silence in the log shows that the counts are recognised as present and not made anew at
        // each start.
        QVERIFY(!again.contains("search counts"));
    }

    void currentArchiveOpensUnchanged()
    {
        QVERIFY(writeArchive(storage::databasePath(), 501));
        bool asked = false;
        // The handler notes that it was called. For an archive of the program's own version there
        // is nothing to ask.
        storage::setVersionWarningHandler([&](int, int) { return asked = true; });
        QVERIFY(storage::initDirectories());
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(!asked);
        QVERIFY(!log.contains("Database updated"));
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
    }

    void olderArchiveIsUpgraded_data()
    {
        QTest::addColumn<int>("version");
        // Three versions below 501, with 0 for a file whose version was not set; the same upgrade
        // has to cover them.
        QTest::newRow("500") << 500;
        QTest::newRow("402") << 402;
        QTest::newRow("0") << 0;
    }

    // Brought up to date once, the version, the lists' indexes and their log and missing links, each
    // with the time it took in the log; the next start finds nothing to do.
    void olderArchiveIsUpgraded()
    {
        QFETCH(int, version);
        // Without dicom_server, as the older layout was; the next line checks it, so that the
        // table found after the start must come from the upgrade.
        QVERIFY(writeArchive(storage::databasePath(), version, false));
        QVERIFY(!readTables(storage::databasePath()).contains("dicom_server"));
        QVERIFY(storage::initDirectories());
        {
            MessageCatcher log;
            QVERIFY(storage::initDatabase());
            QVERIFY(log.contains("Database updated to version 501"));
            // The pattern is anchored at both ends and must match one message: the step ran once,
            // names the version it started from and gives a duration in milliseconds.
            const QStringList upgraded = log.messages().filter(QRegularExpression(
                QStringLiteral("^Archive upgraded from version %1 to 501 in \\d+ ms$").arg(version)));
            QCOMPARE(upgraded.size(), 1);
            // The expected number is taken from the list of index statements, so adding an index
            // there needs no change here.
            const QStringList indexed = log.messages().filter(QRegularExpression(
                QStringLiteral("^Archive layout upgraded: %1 indexes of the lists created in \\d+ ms$")
                    .arg(storage::indexStatements().size())));
            QVERIFY2(indexed.size() == 1, qPrintable(log.messages().join(u'\n')));
            const QStringList followed = log.messages().filter(QRegularExpression(
                QStringLiteral("^Archive layout upgraded: the lists' log and missing links made in \\d+ ms$")));
            QVERIFY2(followed.size() == 1, qPrintable(log.messages().join(u'\n')));
            const QStringList counted = log.messages().filter(
                QRegularExpression(QStringLiteral("^Archive layout upgraded: the lists' search counts made in \\d+ ms$")));
            QVERIFY2(counted.size() == 1, qPrintable(log.messages().join(u'\n')));
        }
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
        QVERIFY(storage::db()->tables().contains("dicom_server"));
        QCOMPARE(scalar("SELECT count(*) FROM tags").toInt(), 6);

        // Closes the archive, so that the next call is a full start on the upgraded file.
        storage::backupDatabase();
        MessageCatcher again;
        QVERIFY(storage::initDatabase());
        QVERIFY(!again.contains("Database updated"));
        QVERIFY(!again.contains("upgraded"));
    }

    void failingUpgradeLeavesFileUnchanged()
    {
        // dicom_server exists already, so the upgrade statement fails.
        QVERIFY(writeArchive(storage::databasePath(), 500, true));
        // Taken before the run, since the point is that a failed upgrade is undone to the last
        // byte.
        const QByteArray before = readFile(storage::databasePath());
        const ProbeRun run = runProbe(QStringLiteral("init"));
        QCOMPARE(run.status, QProcess::CrashExit);
        // The failure is fatal, which is why this start runs in the probe. The version must remain
        // 500, so that a later start tries the upgrade again.
        QVERIFY2(run.err.contains("F-> Updating DB Failed"), qPrintable(run.err));
        QVERIFY(run.err.contains("DB Update"));
        QCOMPARE(readFile(storage::databasePath()), before);
        QCOMPARE(readUserVersion(storage::databasePath()), 500);
    }

    void newerArchiveAsks_data()
    {
        // The flag CHECK_DATABASE_VERSION decides whether a newer archive leads to a question at
        // all.
        QTest::addColumn<bool>("flag");
        QTest::newRow("flag on") << true;
        QTest::newRow("flag off") << false;
    }

    void newerArchiveAsks()
    {
        QFETCH(bool, flag);
        ConfigFlags::set("CHECK_DATABASE_VERSION", flag);
        QVERIFY(writeArchive(storage::databasePath(), 502));
        QList<QPair<int, int>> asked;
        // The handler receives the archive's version first and the program's second. Returning
        // true lets the start go on.
        storage::setVersionWarningHandler([&](int archive, int program) {
            asked.append({archive, program});
            return true;
        });
        QVERIFY(storage::initDirectories());
        QVERIFY(storage::initDatabase());
        QCOMPARE(asked.size(), flag ? 1 : 0);
        if (flag)
            QCOMPARE(asked.first(), qMakePair(502, 501));
        // The newer version number must stay, since writing 501 would make the archive look like
        // one of this program.
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 502);
        QVERIFY(storage::db()->tables().contains("dicom_server"));
    }

    void newerArchiveBox_data()
    {
        // Both answers end the probe with exit code 0: declining is an orderly end and not an
        // error. The difference is whether the archive was opened.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("opened");
        QTest::newRow("cancel quits") << "cancel" << 0 << false;
        QTest::newRow("ok opens") << "ok" << 0 << true;
    }

    void newerArchiveBox()
    {
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        QFETCH(bool, opened);
        QVERIFY(writeArchive(storage::databasePath(), 502));
        const ProbeRun run = runProbe(QStringLiteral("init"), answer);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.code, exitCode);
        // The text is compared as a whole, with line breaks and both numbers, so a changed wording
        // has to be changed here too.
        QVERIFY2(run.out.contains("BOX Your archive has been modified by a more recent version of Orvanta<br><br>"
                                  "Your archive version is: 502<br>Current software version is: 501<br><br>"
                                  "This can cause software malfunction and data loss<br>"),
                 qPrintable(run.out));
        QCOMPARE(run.out.contains("OPENED 1"), opened);
        // Read from the file after the run: whichever answer was given, the version on disk is
        // still 502.
        QCOMPARE(readUserVersion(storage::databasePath()), 502);
    }

    void newerArchiveWithoutHandlerGoesOn()
    {
        // The archive shows no box of its own: with nothing installed the start logs and goes on.
        ConfigFlags::set("CHECK_DATABASE_VERSION", true);
        QVERIFY(writeArchive(storage::databasePath(), 502));
        QVERIFY(storage::initDirectories());
        // Has to be set up before the call. The test also fails when the announced warning does
        // not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("comes from a newer program.*502.*501"));
        QVERIFY(storage::initDatabase());
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 502);
    }

    void damagedArchiveRecoversFromNewestSoundBackup()
    {
        QVERIFY(storage::initDirectories());
        QVERIFY(writeFile(storage::databasePath(), garbage()));
        const QDateTime now = QDateTime::currentDateTime();
        // Three backups, one, two and three days old. The newest is unreadable, the second is
        // sound but of version 500, and the third is sound and current. The walk goes from new to
        // old and has to stop at the second: being sound counts, not being current.
        const QString newest = storage::backupDir().filePath(backupName(now.addDays(-1)));
        const QString second = storage::backupDir().filePath(backupName(now.addDays(-2)));
        const QString third = storage::backupDir().filePath(backupName(now.addDays(-3)));
        QVERIFY(writeFile(newest, garbage()));
        QVERIFY(writeArchive(second, 500, false));
        QVERIFY(writeArchive(third, 501));
        // Kept to show that the recovery works on a copy: the upgrade changes the archive and must
        // leave the backup as it was.
        const QByteArray secondBytes = readFile(second);

        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(log.contains("Database file is NOT consistent!"));
        QVERIFY(log.contains(QFileInfo(newest).absoluteFilePath() + " is inconsitent"));
        QVERIFY(log.contains(QFileInfo(second).absoluteFilePath() + " is consistent, recovering"));
        // The recovered copy went through the version step.
        QVERIFY(log.contains("Database updated to version 501"));
        QCOMPARE(scalar("PRAGMA user_version").toInt(), 501);
        QCOMPARE(storage::faultyDir().entryList({"*_ovt5.db"}, QDir::Files).size(), 1);
        // The file in the faulty folder is the unreadable archive itself, so nothing was lost by
        // the replacement.
        QCOMPARE(readFile(storage::faultyDir().entryInfoList({"*_ovt5.db"}).first().absoluteFilePath()), garbage());
        for (const QString& backup : {newest, second, third})
            QVERIFY(QFile::exists(backup));
        QCOMPARE(readFile(second), secondBytes);
    }

    void emptyBackupIsNotSound()
    {
        QVERIFY(storage::initDirectories());
        QVERIFY(writeFile(storage::databasePath(), garbage()));
        const QDateTime now = QDateTime::currentDateTime();
        // SQLite opens a file of zero bytes as a valid database without tables. Such a backup must
        // be passed over, or the recovery would end with an empty archive.
        QVERIFY(writeFile(storage::backupDir().filePath(backupName(now.addDays(-1))), QByteArray()));
        QVERIFY(writeArchive(storage::backupDir().filePath(backupName(now.addDays(-2))), 501));
        QVERIFY(storage::initDatabase());
        QCOMPARE(scalar("SELECT count(*) FROM tags").toInt(), 6);
    }

    void damagedArchiveWithoutBackupEnds()
    {
        // The first page reads, a later one is damaged: the key is right and the file damaged.
        QVERIFY(storage::initDirectories());
        // The row makes it an archive worth keeping, and page 3 is damaged while the first page
        // still opens with the key. That leads to the verdict "damaged" and not to doubts about
        // the key.
        QVERIFY(writeArchiveWithRow(storage::databasePath()));
        QVERIFY(damagePage(storage::databasePath(), 3));
        // A backup exists but is unreadable, so the search for a sound one runs and finds none.
        QVERIFY(writeFile(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1))), garbage()));
        const QMap<QString, QByteArray> before = dataFolderFiles();
        const ProbeRun run = runProbe(QStringLiteral("init"));
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(run.err.contains("Database file is NOT consistent!"), qPrintable(run.err));
        QVERIFY2(run.err.contains("F-> DB was corrupted and no valid backup could be found"), qPrintable(run.err));
        // Nothing takes its place, so the damaged archive stays where it is.
        QCOMPARE(dataFolderFiles(), before);
        QVERIFY(storage::faultyDir().entryList(QDir::Files).isEmpty());
    }

    void damagedInsideRecoversFromSoundBackup()
    {
        QVERIFY(storage::initDirectories());
        QVERIFY(writeArchiveWithRow(storage::databasePath()));
        QVERIFY(damagePage(storage::databasePath(), 3));
        // Taken after the damage, because the faulty folder has to receive the file in this very
        // state.
        const QByteArray damaged = readFile(storage::databasePath());
        const QString backup = storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1)));
        QVERIFY(writeArchiveWithRow(backup));
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(log.contains("Database file is NOT consistent!"));
        // The row was in the archive and in the backup, so it must be present whatever the damage
        // hit.
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), 1);
        const QFileInfoList faulty = storage::faultyDir().entryInfoList({"*_ovt5.db"}, QDir::Files);
        QCOMPARE(faulty.size(), 1);
        QCOMPARE(readFile(faulty.first().absoluteFilePath()), damaged);
        // The copy is prepared under a name of its own beside the archive; no such file may remain
        // once the recovery is done.
        QCOMPARE(QDir(getDataLocationDirectory()).entryList({"ovt5.db.recovered*"}, QDir::Files), QStringList());
    }

    // The check made while the program starts stands only for the file as it was checked: a file
    // changed afterwards is checked again on the archive connection.
    void earlyCheckStandsForTheCheckedFileOnly_data()
    {
        QTest::addColumn<bool>("damagedAfterCheck");
        QTest::newRow("unchanged") << false;
        QTest::newRow("damaged after the check") << true;
    }

    void earlyCheckStandsForTheCheckedFileOnly()
    {
        QFETCH(bool, damagedAfterCheck);
        QVERIFY(storage::initDirectories());
        const QString path = storage::databasePath();
        QVERIFY(writeArchiveWithRow(path));
        // A sound backup is laid down in both cases, so the damaged case can recover and end with
        // the same row as the unchanged one.
        QVERIFY(writeArchiveWithRow(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1)))));
        // Begins the early check; initDatabase below takes its verdict or checks for itself.
        storage::prepareArchive();
        if (damagedAfterCheck) {
            // The damage keeps the size of the file, and a quick write can fall into the same time
            // stamp. Setting the time two seconds later makes the change visible without waiting.
            const QDateTime checked = QFileInfo(path).lastModified();
            QVERIFY(damagePage(path, 3));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(checked.addSecs(2), QFileDevice::FileModificationTime));
        }
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        // The early verdict is used for the unchanged file alone; for the changed one the check is
        // made again and finds the damage.
        QCOMPARE(log.contains("Database file checked while the program started"), !damagedAfterCheck);
        QCOMPARE(log.contains("Database file is NOT consistent!"), damagedAfterCheck);
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), 1);
    }

    // A start without an archive makes it beside the first start-up steps, the archive the archive
    // connection makes itself: the same schema, rows, indexes and log mode; that connection only opens
    // it. Without a thread for it the archive connection makes it, as always.
    void earlyCreationMakesTheArchiveConnectionsArchive_data()
    {
        QTest::addColumn<bool>("threads");
        QTest::newRow("made early") << true;
        QTest::newRow("no thread for it") << false;
    }

    void earlyCreationMakesTheArchiveConnectionsArchive()
    {
        QFETCH(bool, threads);
        // Collects the schema text, the version, the log mode and the built-in rows as one list of
        // strings. Two archives made in different ways are equal when their lists are. On a
        // failing statement the error text is the whole list.
        const auto contents = [] {
            QStringList rows;
            QSqlQuery query(*storage::db());
            const QStringList statements{
                "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || coalesce(sql, '') FROM sqlite_master ORDER BY "
                "type, name",
                "PRAGMA user_version", "PRAGMA journal_mode", "SELECT id || ' ' || id_ovt || ' ' || name FROM tags ORDER BY id",
                "SELECT systag_id || ' ' || doctype FROM systemtags_doctypes ORDER BY systag_id, doctype"};
            for (const QString& statement : statements) {
                if (!query.exec(statement))
                    return QStringList{query.lastError().text()};
                while (query.next())
                    rows.append(query.value(0).toString());
            }
            return rows;
        };
        QVERIFY(storage::initDirectories());
        QVERIFY(storage::initDatabase());
        // The reference: an archive made without the early step, by the archive connection itself.
        const QStringList made = contents();
        // A list with just an error text would equal another such list, so the size is checked
        // first.
        QVERIFY(made.size() > 30);
        storage::backupDatabase();
        // The connection was closed by the line above, so the folder can go and the second
        // creation begins from nothing.
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));

        QStringList early;
        {
            MessageCatcher log;
            if (threads) {
                storage::prepareArchive();
            } else {
                // Blocks new threads for the length of this block. Where the system does not allow
                // that, the test is skipped, as it would prove nothing.
                NoNewThreads noThreads;
                if (!noThreads.active())
                    QSKIP(NoNewThreads::inactiveReason());
                storage::prepareArchive();
            }
            early = log.messages();
        }
        // The failed start of the thread is logged once, and the start goes on without it.
        QCOMPARE(early.filter(QStringLiteral("No thread could be started for the early creation of the archive")).size(),
                 threads ? 0 : 1);
        QVERIFY(storage::initDirectories());
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        // With a thread the archive connection finds the finished file; without one it makes the
        // archive, and this message must be missing.
        QCOMPARE(log.contains("New archive created while the program started"), threads);
        // The file must not be met half made, nor be checked or upgraded like an old one, since it
        // was just created whole.
        QVERIFY(!log.contains("Archive file is empty"));
        QVERIFY(!log.contains("consistent"));
        QVERIFY(!log.contains("upgraded"));
        QCOMPARE(contents(), made);
        // Built beside the archive, then put in its place; every commit of the connection waits for
        // the disk again.
        QVERIFY(!QFile::exists(storage::databasePath() + ".creating"));
        // 2 is SQLite's FULL setting. A creation may relax it for speed, but the connection in use
        // must have it back.
        QCOMPARE(scalar("PRAGMA synchronous").toInt(), 2);
    }

    // An early creation cut short (a kill, a power cut) leaves the empty file that claims the archive's
    // name and the part it was building beside it: the next start makes a new archive in its place and
    // drops the part. A start on an existing archive leaves its commits waiting for the disk too.
    void earlyCreationCutShortLeavesANewArchive()
    {
        const QString path = storage::databasePath();
        // The two files that an interrupted creation leaves: an empty one under the archive's name
        // and an unfinished one beside it.
        QVERIFY(writeFile(path, QByteArray()));
        QVERIFY(writeFile(path + ".creating", QByteArray(4096, 'x')));
        storage::prepareArchive();
        QVERIFY(storage::initDirectories());
        {
            MessageCatcher log;
            QVERIFY(storage::initDatabase());
            // The empty file is taken over by the archive connection, with the same message as in
            // emptyFileIsNotMadeEarly.
            QVERIFY(log.contains("Archive file is empty: a new archive is created"));
        }
        QVERIFY(!QFile::exists(path + ".creating"));
        QCOMPARE(scalar("SELECT count(*) FROM systemtags_doctypes").toInt(), 18);
        storage::backupDatabase();

        // The second half starts on the archive just made, where the early step has a file to
        // check and nothing to create.
        storage::prepareArchive();
        QVERIFY(storage::initDirectories());
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(log.contains("Database file is consistent"));
        QCOMPARE(scalar("PRAGMA synchronous").toInt(), 2);
        QCOMPARE(scalar("SELECT count(*) FROM systemtags_doctypes").toInt(), 18);
    }

    // An empty file in the archive's place is the archive connection's to make into a new archive.
    void emptyFileIsNotMadeEarly()
    {
        // Differs from a missing file: the name is taken already, so the early creation has to
        // keep its hands off.
        QVERIFY(writeFile(storage::databasePath(), QByteArray()));
        storage::prepareArchive();
        QVERIFY(storage::initDirectories());
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(log.contains("Archive file is empty: a new archive is created"));
        QVERIFY(!log.contains("New archive created while the program started"));
        QCOMPARE(scalar("SELECT count(*) FROM systemtags_doctypes").toInt(), 18);
    }

    // With no thread for the early check there is no early verdict: the archive connection checks the
    // file itself and finds a damage in it.
    void earlyCheckWithoutThreadLeavesTheCheckToTheArchive_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << false;
        QTest::newRow("damaged") << true;
    }

    void earlyCheckWithoutThreadLeavesTheCheckToTheArchive()
    {
        QFETCH(bool, damaged);
        QVERIFY(storage::initDirectories());
        const QString path = storage::databasePath();
        QVERIFY(writeArchiveWithRow(path));
        QVERIFY(writeArchiveWithRow(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1)))));
        if (damaged)
            QVERIFY(damagePage(path, 3));
        // The results are carried out of the block, because the skip and the checks should come
        // after threads are allowed again and the catcher has ended.
        bool active = false;
        QStringList early;
        {
            MessageCatcher log;
            NoNewThreads noThreads;
            active = noThreads.active();
            if (active)
                storage::prepareArchive();
            early = log.messages();
        }
        if (!active)
            QSKIP(NoNewThreads::inactiveReason());
        // The log has to say why there was no early verdict; the messages are printed when it does
        // not.
        QVERIFY2(!early.filter(QStringLiteral("No thread could be started for the early integrity check")).isEmpty(),
                 qPrintable(early.join(u'\n')));
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(!log.contains("Database file checked while the program started"));
        // One of the two verdicts must appear, made on the archive connection. In the damaged case
        // the row read at the end comes from the backup.
        QCOMPARE(log.contains("Database file is NOT consistent!"), damaged);
        QCOMPARE(log.contains("Database file is consistent"), !damaged);
        QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), 1);
    }

    // Start-ups that cannot tell the key is right: nothing is moved or changed, the log says why, and
    // the next start with the right key finds the archive as it was.
    void refusedArchiveIsLeftAsItIs_data()
    {
        // How the archive is built, how many sound backups lie beside it, the key given to the
        // run, where an empty one leaves the program's own in use, and the reason expected in the
        // log.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("soundBackups");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        const QString keyMessage = QStringLiteral("The archive key opens neither");
        const QString shapeMessage = QStringLiteral("is no archive of this program");
        // With a wrong key the sound backups look as unreadable as the archive. Nothing then tells
        // a wrong key from damage, so replacing or moving files would be a guess.
        QTest::newRow("wrong key, sound backups") << "sound" << 2 << "not the key" << keyMessage;
        QTest::newRow("wrong key, no backup") << "sound" << 0 << "not the key" << keyMessage;
        QTest::newRow("first page damaged, no backup") << "garbage" << 0 << "" << keyMessage;
        QTest::newRow("cut short, no backup") << "truncated" << 0 << "" << shapeMessage;
        QTest::newRow("not encrypted, no backup") << "plain" << 0 << "" << shapeMessage;
    }

    void refusedArchiveIsLeftAsItIs()
    {
        QFETCH(QString, archive);
        QFETCH(int, soundBackups);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QVERIFY(storage::initDirectories());
        const QString path = storage::databasePath();
        if (archive == QLatin1String("sound")) {
            QVERIFY(writeArchiveWithRow(path));
        } else if (archive == QLatin1String("garbage")) {
            QVERIFY(writeFile(path, garbage()));
        } else if (archive == QLatin1String("truncated")) {
            QVERIFY(writeArchiveWithRow(path));
            // 1000 bytes are less than one page of 1024, so not even the first page is whole.
            QVERIFY(QFile::resize(path, 1000));
        } else {
            QVERIFY(writePlainDatabase(path));
        }
        // Backups of one and two days ago when two are asked for, and none when the number is 0.
        for (int i = 0; i < soundBackups; ++i)
            QVERIFY(writeArchiveWithRow(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1 - i)))));
        // An unreadable backup is there in every case and must not change the verdict.
        QVERIFY(writeFile(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-9))), garbage()));
        const QMap<QString, QByteArray> before = dataFolderFiles();

        ProbeOptions options;
        options.key = key;
        const ProbeRun run = runProbe(QStringLiteral("init"), options);
        // The run ends normally with the archive not opened: the start refuses instead of
        // aborting.
        QCOMPARE(run.status, QProcess::NormalExit);
        QVERIFY2(run.out.contains("OPENED 0"), qPrintable(run.out + run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(run.err.contains("Nothing was moved or changed"), qPrintable(run.err));
        QVERIFY(!run.err.contains("NOT consistent"));
        QCOMPARE(dataFolderFiles(), before);

        // This process uses the right key, so the same file now opens with its row, which proves
        // that the refusal cost nothing.
        if (archive == QLatin1String("sound")) {
            QVERIFY(storage::initDatabase());
            QCOMPARE(scalar("SELECT count(*) FROM plugins WHERE uuid = 'kept'").toInt(), 1);
        }
    }

    // Wherever the build lies: the probe runs as another account when the tests run as the superuser,
    // and a build under /root is closed to other accounts.
    void readOnlyDataFolderIsLeftAsItIs_data()
    {
        QTest::addColumn<bool>("closedBuild");
        QTest::newRow("build where it was made") << false;
        QTest::newRow("build in a folder only its owner enters") << true;
    }

    void readOnlyDataFolderIsLeftAsItIs()
    {
        QFETCH(bool, closedBuild);
        ProbeOptions options;
        options.unprivileged = true;
        // Made in both cases and used for the closed build alone. It is removed with its content
        // when the test ends.
        QTemporaryDir closed(userFoldersRoot() + QLatin1String("/closed-build-XXXXXX"));
        if (closedBuild) {
            QVERIFY(closed.isValid());
            // The copy reports its problem as text, so an empty string means success. The run then
            // uses the copied program.
            QCOMPARE(copyWithLibraries(options.program, closed.path()), QString());
            options.program = closed.filePath(QFileInfo(options.program).fileName());
        }
        QVERIFY(storage::initDirectories());
        QVERIFY(writeArchiveWithRow(storage::databasePath()));
        QVERIFY(writeArchiveWithRow(storage::backupDir().filePath(backupName(QDateTime::currentDateTime().addDays(-1)))));
        const QMap<QString, QByteArray> before = dataFolderFiles();
        // The probe runs as a user that may read but not write here.
        const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // Only the folders inside the test's own root: the system's temporary folder keeps its mode.
        QDir walk(getDataLocationDirectory());
        // cdUp() comes first, so the walk begins at the parent of the data folder, opens each
        // folder above it to other accounts and ends where the test's own root ends.
        while (walk.cdUp() && walk.path().startsWith(userFoldersRoot()))
            QFile::setPermissions(walk.path(), readable);
        const QString folder = getDataLocationDirectory();
        // The owner loses the right to write as well, so the folder is read-only even when the
        // probe runs under the present account.
        QVERIFY(QFile::setPermissions(folder, readable & ~QFile::WriteOwner));
        // A temporary folder can be entered by its owner alone. This confirms that the walk above
        // has not opened it, or the case would test nothing special.
        if (closedBuild)
            QCOMPARE(QFile::permissions(closed.path()) & (QFile::ExeGroup | QFile::ExeOther), QFile::Permissions());

        const ProbeRun run = runProbe(QStringLiteral("init"), options);
        // Given back before the first check, because a failing check leaves the test at once and
        // the folder could then not be emptied for the next one.
        QFile::setPermissions(folder, readable);
        QVERIFY2(run.status == QProcess::NormalExit, qPrintable(run.err));
        QVERIFY2(run.err.contains("No write access to the data folder"), qPrintable(run.out + run.err));
        QVERIFY(run.err.contains("Nothing was moved or changed"));
        QCOMPARE(dataFolderFiles(), before);
    }

    void soundArchiveIsKeyedOnce()
    {
        // An older archive is used so that the check, the upgrade and the opening take place in
        // one start, all of which have to share a single keyed connection.
        QVERIFY(writeArchive(storage::databasePath(), 500, false));
        QVERIFY(storage::initDirectories());
        MessageCatcher log;
        QVERIFY(storage::initDatabase());
        QVERIFY(log.contains("Database updated to version 501"));
        // Counts the log lines that begin with "Archive connection" and end with "keyed". Deriving
        // the key is the slow part of opening, so a second line would mean a slower start.
        int keyed = 0;
        for (const QString& line : log.messages())
            keyed += line.startsWith(QLatin1String("Archive connection")) && line.endsWith(QLatin1String("keyed"));
        QCOMPARE(keyed, 1);
    }

    // Foreign keys are enforced on no connection of any run, so behaviour never depends on the run.
    void foreignKeysOffOnEveryConnection_data()
    {
        // Whether the archive was made in this run or opened again, and whether the GUI thread or
        // a worker asks.
        QTest::addColumn<bool>("laterRun");
        QTest::addColumn<bool>("worker");
        QTest::newRow("creating run, GUI thread") << false << false;
        QTest::newRow("creating run, worker thread") << false << true;
        QTest::newRow("later run, GUI thread") << true << false;
        QTest::newRow("later run, worker thread") << true << true;
    }

    void foreignKeysOffOnEveryConnection()
    {
        QFETCH(bool, laterRun);
        QFETCH(bool, worker);
        QVERIFY(openFreshArchive());
        if (laterRun) {
            closeArchive();
            QVERIFY(storage::initDatabase());
        }
        // Returns an empty string when things are as expected and otherwise the reason, because
        // the QVERIFY macros are not meant for a lambda that returns a value or runs on a worker.
        const auto check = [] {
            QSqlQuery query(*storage::db());
            if (!query.exec(QStringLiteral("PRAGMA foreign_keys")) || !query.next())
                return QStringLiteral("no answer");
            if (query.value(0).toInt() != 0)
                return QStringLiteral("enforced");
            // A reference to no row is stored as in every other run.
            if (!query.exec(QStringLiteral("INSERT INTO documents_tags (document_id, tag_id) VALUES (999999, 999999)")))
                return query.lastError().text();
            return QString();
        };
        // storage::db() is called inside the lambda, as Qt allows a connection to be used only in
        // the thread that opened it.
        const QString problem = worker ? QtConcurrent::run(check).result() : check();
        QCOMPARE(problem, QString());
        // Waits for the pool, so no worker is still busy when cleanup() closes the archive.
        QThreadPool::globalInstance()->waitForDone();
    }

    // A worker that used the archive and ends after the exit's static destructors touches nothing of
    // the SQL module: the archive's close ended its connection already.
    void workerEndingAfterTheExitIsHarmless()
    {
        // Has to be a process of its own, since the matter is what happens while a process ends.
        const ProbeRun run = runProbe(QStringLiteral("lateworker"));
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.code, 0);
        // The first text shows that the worker did use the archive, the second that it outlived
        // the exit. Without both, the clean exit code would say little.
        QVERIFY2(run.out.contains("WORKER RAN 1"), qPrintable(run.out + run.err));
        QVERIFY(run.out.contains("LATE WORKER ENDED"));
    }

    void exitWritesBackup()
    {
        QVERIFY(openFreshArchive());
        QSqlQuery(*storage::db()).exec("INSERT INTO plugins (uuid, name, version) VALUES ('u', 'n', 'v')");
        // Taken before the exit, so the name of the backup must be equal or later. The digits have
        // a fixed width, which lets the two be compared as text.
        const QString stamp = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
        storage::backupDatabase();
        const QStringList backups = storage::backupDir().entryList({"*.db"}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY(QRegularExpression("^\\d{14}_ovt5\\.db$").match(backups.first()).hasMatch());
        QVERIFY(backups.first().left(14) >= stamp);
        // The copy holds what was written through the log before the exit.
        const QString copy = storage::backupDir().filePath(backups.first());
        QVERIFY(storage::isDBConsistent(QFile(copy)));
        QVERIFY(!storage::db()->isOpen());
        // A query made after the exit must fail in an ordinary way, with false and no crash.
        QSqlQuery after(*storage::db());
        QVERIFY(!after.exec("SELECT 1"));

        // Looks into a copy of the backup, so that reading the tables cannot alter the backup
        // itself.
        QFile::copy(copy, storage::databasePath() + ".check");
        QVERIFY(readTables(storage::databasePath() + ".check").contains("plugins"));
    }

    // The index on the documents' study alone that earlier builds made stays through the start (its
    // drop is no work of the start) and is gone from the archive and its backup after the exit.
    void retiredIndexGoesAtTheExit()
    {
        // The sqlite_master table lists the indexes by name, so one row means that the index
        // exists.
        const auto hasIndex = [] {
            QSqlQuery query(*storage::db());
            return query.exec("SELECT name FROM sqlite_master WHERE name = 'documents_study_id_index'") && query.next();
        };
        QVERIFY(openFreshArchive());
        QVERIFY(QSqlQuery(*storage::db()).exec("CREATE INDEX documents_study_id_index ON documents (study_id)"));
        // Stands for the step of the start that makes missing indexes; it must not drop the old
        // one.
        QVERIFY(storage::ensureIndexes(*storage::db()));
        QVERIFY(hasIndex());
        // The exit drops the index and then writes the backup, so the backup is checked for
        // soundness below.
        storage::backupDatabase();
        QVERIFY(storage::initDatabase());
        QVERIFY(!hasIndex());
        const QStringList backups = storage::backupDir().entryList({"*.db"}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY(storage::isDBConsistent(QFile(storage::backupDir().filePath(backups.first()))));
    }

    void libraryRunLeavesBackupAndClosedLog()
    {
        // Runs the library from its init to its end in the probe, so that the log file is closed
        // and can be read as a whole.
        const ProbeRun run = runProbe(QStringLiteral("common"));
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.code, 0);
        for (const char* folder : {"storage", "backup", "faulty", "dicom", "log"})
            QVERIFY2(QFileInfo(dataFile(QLatin1String(folder))).isDir(), folder);
        QCOMPARE(storage::backupDir().entryList({"*_ovt5.db"}, QDir::Files).size(), 1);
        const QStringList logs = QDir(dataFile("log")).entryList({"*log.txt"}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        const QStringList lines =
            QString::fromLocal8Bit(readFile(dataFile("log/" + logs.first()))).split('\n', Qt::SkipEmptyParts);
        // The second line of the log; the last one has to be the closing message, so nothing was
        // written to the file after it.
        QVERIFY(lines.at(1).contains("D-> OVTCommon::init()"));
        QVERIFY2(lines.last().contains("D-> Closing log file"), qPrintable(lines.last()));
        // Messages after the end of the library still reach the error output, though the log file
        // is closed.
        QVERIFY(run.err.contains("D-> after uninit"));
    }

    void twoExitsInOneSecondKeepOneBackup()
    {
        QVERIFY(openFreshArchive());
        // The time is passed in, so the test does not depend on the clock: .100 and .500 of the
        // same second give one name, 20250304102030, and a second later gives another.
        const QDateTime exit(QDate(2025, 3, 4), QTime(10, 20, 30, 100));
        storage::backupDatabase(exit);
        QVERIFY(storage::initDatabase());
        storage::backupDatabase(exit.addMSecs(400));
        QCOMPARE(storage::backupDir().entryList({"*.db"}, QDir::Files).size(), 1);
        // A second later is a second backup.
        QVERIFY(storage::initDatabase());
        // The archive has to be open for an exit to write a backup, hence the start before each of
        // them.
        storage::backupDatabase(exit.addSecs(1));
        QCOMPARE(storage::backupDir().entryList({"*.db"}, QDir::Files).size(), 2);
    }

    void thinning_data()
    {
        // Backups are made one per day, so a count of 40 means ages 0 to 39 days.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("kept"); // ages in days that stay
        QList<int> all30, workedExample;
        for (int age = 0; age < 30; ++age)
            all30 << age;
        // The 30 newest stay in any case. Of the ten older ones those of 30 to 35 days stay and
        // those of 36 to 39 days go.
        workedExample = all30;
        workedExample << 30 << 31 << 32 << 33 << 34 << 35;
        QTest::newRow("30 backups: nothing deleted") << 30 << all30;
        QTest::newRow("40 daily backups") << 40 << workedExample;
    }

    void thinning()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, kept);
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        for (int age = 0; age < count; ++age) {
            // Empty files are enough, as the thinning goes by the time in the name.
            QFile file(dir.filePath(backupName(now.addDays(-age))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MessageCatcher log;
        storage::thinBackups(QDir(dir.path()), now);
        QList<int> ages;
        // Names in reverse order give the newest first, so the ages come out rising like the
        // expected list.
        for (const QFileInfo& info : QDir(dir.path()).entryInfoList({"*.db"}, QDir::Files, QDir::Name | QDir::Reversed))
            ages << int(QDateTime::fromString(info.fileName().left(14), "yyyyMMddhhmmss").date().daysTo(now.date()));
        QCOMPARE(ages, kept);
        if (count == 40) {
            // The numbering of the older backups starts at 0 with the age of 30 days, so 35 days
            // is number 5, the last one kept, and 36 days is number 6, the first one deleted.
            QVERIFY(log.contains("Mainteined Database " + now.addDays(-35).toString("yyyyMMddhhmmss") +
                                 "  daysOld: 35  oldBackupNumber: 5"));
            QVERIFY(log.contains("Deleted Database    " + now.addDays(-36).toString("yyyyMMddhhmmss") +
                                 "  daysOld: 36  oldBackupNumber: 6"));
        }
    }

    void thinningKeepsAtMostTenOlder()
    {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        // 30 recent ones, then one a month for four years.
        for (int i = 0; i < 30; ++i)
            QFile(dir.filePath(backupName(now.addSecs(-i)))).open(QIODevice::WriteOnly);
        // 48 older backups, far enough apart that their spacing alone would let more than ten
        // stay.
        for (int month = 1; month <= 48; ++month)
            QFile(dir.filePath(backupName(now.addMonths(-month)))).open(QIODevice::WriteOnly);
        storage::thinBackups(QDir(dir.path()), now);
        // 30 recent ones and ten older ones make 40.
        QCOMPARE(QDir(dir.path()).entryList({"*.db"}, QDir::Files).size(), 40);
    }

    void studyFolders()
    {
        QVERIFY(storage::initDirectories());
        // Without a folder for the study the call returns false, and the next line shows that it
        // does not create one on the way.
        QVERIFY(!moveAsideStudyDir(7));
        QVERIFY(storage::storageDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // Asking for the folder creates it, so from here on there is something to move.
        const QDir study = getStudyDir(7);
        QVERIFY(study.exists());
        QCOMPARE(study.path(), storage::storageDir().filePath("7"));
        QVERIFY(moveAsideStudyDir(7));
        QVERIFY(!QFileInfo::exists(storage::storageDir().filePath("7")));
        const QStringList moved = storage::storageDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(moved.size(), 1);
        // The old folder keeps its content under its number with the time appended, which leaves
        // the name 7 free for a new one.
        QVERIFY(QRegularExpression("^7_\\d{14}$").match(moved.first()).hasMatch());
        QCOMPARE(storage::getCustomizationsDirPath(), QStringLiteral("../Resources/customizations"));
    }

    void scriptRunnerSkipsBlankPartsAndKeepsComments()
    {
        QVERIFY(openFreshArchive());
        QVERIFY(storage::runScript(*storage::db(), ":/fixtures/comments.sql", "test", "test"));
        // The sum is 3 only when the script's inserts ran, with its comments and blank parts not
        // taken for errors.
        QCOMPARE(scalar("SELECT sum(a) FROM t1").toInt(), 3);
    }

    void queryFailedReport()
    {
        QVERIFY(openFreshArchive());
        // The query has to stay alive after its failure, because the report reads the statement,
        // the error and the bound values from it.
        QSqlQuery bound(*storage::db());
        bound.prepare("INSERT INTO operators (id_ovt, username, password, creation_date) VALUES (:i, :u, :p, :d)");
        bound.bindValue(":i", "X1");
        bound.bindValue(":u", "anna");
        bound.bindValue(":p", storage::secret("5f933566e6a228758725650790720349"));
        bound.bindValue(":d", QVariant()); // NOT NULL: the insert fails
        QVERIFY(!bound.exec());
        MessageCatcher log;
        storage::queryFailed("User::insert()", bound);
        const QStringList lines = log.messages();
        // One line for the statement, one for the error and one for each of the four bound values.
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.at(0).startsWith("Error executing query:  \"INSERT INTO operators"));
        // 1299 is SQLite's extended code for a NOT NULL constraint, 19 + 5 * 256, so the extended
        // code and not the plain 19 has to arrive.
        QVERIFY(lines.at(1).startsWith("Error details:  \"User::insert()\"  -  QSqlError(\"1299\""));
        QVERIFY(lines.at(1).contains("NOT NULL"));
        QCOMPARE(lines.at(2), QStringLiteral("Bound value:  \"X1\""));
        QCOMPARE(lines.at(3), QStringLiteral("Bound value:  \"anna\""));
        // The secret is logged as asterisks without quotes, at its own place in the order, so the
        // other values remain assignable.
        QCOMPARE(lines.at(4), QStringLiteral("Bound value:  ********"));
        QVERIFY(!lines.join('\n').contains("5f4dcc3b"));
    }

    void secretValuesAreStoredAsThemselves()
    {
        QVERIFY(openFreshArchive());
        QSqlQuery insert(*storage::db());
        QVERIFY(insert.prepare("INSERT INTO operators (id_ovt, username, password, creation_date, modification_date) "
                               "VALUES ('X1', 'anna', :p, 'd', 'd')"));
        // Masking concerns the log alone: the driver has to bind the text inside the secret, not
        // the asterisks.
        insert.bindValue(":p", storage::secret("digest"));
        QVERIFY(insert.exec());
        QCOMPARE(scalar("SELECT password FROM operators").toString(), QStringLiteral("digest"));
    }
};

OVT_TEST_MAIN(TestStorage)
#include "tst_storage.moc"
