#include "ovt_testmain.h"

#include "archive/archivekeying.h"
#include "archive/cipherpages.h"
#include "archive/ovt_storage.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

// The archive file of OVT_BENCH_ARCHIVE (copied; its key from ORVANTA_ARCHIVE_KEY), else one made
// here: 20,000 tags (2,000 in the short mode of the test runs), a table with two indexes.
int tagCount()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") == 1 ? 2000 : 20000;
}

bool fillTags(const QString& path, int count)
{
    OVTSqlCipherDriver::registerDriver();
    bool ok = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("bench-fill"));
        database.setDatabaseName(path);
        QString key = storage::archiveKey();
        key.replace(u'\'', QLatin1String("''"));
        QSqlQuery query(database);
        ok = database.open() && query.exec(QStringLiteral("PRAGMA key = '%1'").arg(key)) &&
             query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.exec(QStringLiteral("BEGIN"));
        for (int i = 0; ok && i < count; ++i)
            ok = query.exec(QStringLiteral("INSERT INTO tags (id_ovt, name, description, creation_date, "
                                           "modification_date) VALUES ('T%1', 'tag %1', 'tag number %1', "
                                           "'2024-01-01T10:00:00', '2024-01-01T10:00:00')")
                                .arg(i));
        ok = ok && query.exec(QStringLiteral("COMMIT"));
        query = QSqlQuery();
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

} // namespace

// The integrity check of the early start-up on one archive file: through the page reader, the file
// decoded whole ahead or page by page, and on an SQLCipher connection as the archive connection runs
// it (the peer: how the check ran before the page reader).
class BenchEarlyCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
        m_path = getDataLocationDirectory() + QLatin1String("/bench.db");
        const QString given = qEnvironmentVariable("OVT_BENCH_ARCHIVE");
        if (!given.isEmpty())
            QVERIFY(QFile::copy(given, m_path));
        else
            QVERIFY(writeArchive(m_path, storage::schemaVersion) && fillTags(m_path, tagCount()));
        m_pageKey = storage::detail::pageKey(storage::archiveKey(), m_path);
        QVERIFY(!m_pageKey.isEmpty());
        qInfo().noquote() << QStringLiteral("archive of %1 KB").arg(QFileInfo(m_path).size() / 1024);
    }

    void check_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::newRow("page reader, decoded ahead") << "ahead";
        QTest::newRow("page reader, page by page") << "pages";
        QTest::newRow("SQLCipher connection") << "sqlcipher";
    }

    void check()
    {
        QFETCH(QString, reading);
        bool sound = false;
        QBENCHMARK {
            if (reading == QLatin1String("sqlcipher"))
                sound = storage::isDBConsistent(QFile(m_path));
            else
                sound = storage::detail::integrityOfPages(m_path, m_pageKey,
                                                          reading == QLatin1String("ahead")
                                                              ? storage::detail::decodeAheadLimit
                                                              : 0) == QLatin1String("ok");
        }
        QVERIFY(sound);
    }

private:
    QString m_path;
    QByteArray m_pageKey;
};

OVT_TEST_MAIN(BenchEarlyCheck)
#include "bench_earlycheck.moc"
