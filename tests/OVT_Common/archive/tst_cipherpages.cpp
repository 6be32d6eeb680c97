#include "ovt_nonewthreads.h"
#include "ovt_testmain.h"

#include "archive/archivekeying.h"
#include "archive/cipherpages.h"
#include "archive/ovt_storage.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

constexpr int pageSize = storage::detail::CipherPages::pageSize;

// A keyed connection of the archive file at `path` through the program's driver, in write-ahead-log
// mode as archives in use are; closed and removed with the object.
class ArchiveConnection
{
public:
    explicit ArchiveConnection(const QString& path)
    {
        OVTSqlCipherDriver::registerDriver();
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("pages-fixture"));
        m_db.setDatabaseName(path);
        m_ok = m_db.open() && exec(QStringLiteral("PRAGMA key = '%1'").arg(storage::archiveKey().replace(u'\'', QLatin1String("''")))) &&
               exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    ~ArchiveConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pages-fixture"));
    }
    bool ok() const { return m_ok; }
    bool exec(const QString& sql)
    {
        QSqlQuery query(m_db);
        return query.exec(sql);
    }

private:
    QSqlDatabase m_db;
    bool m_ok = false;
};

// An archive of this program with enough tags for trees of several levels in the table and its
// indexes: a few hundred pages.
bool writeTaggedArchive(const QString& path)
{
    if (!writeArchive(path, storage::schemaVersion))
        return false;
    ArchiveConnection connection(path);
    if (!connection.ok() || !connection.exec(QStringLiteral("BEGIN")))
        return false;
    for (int i = 0; i < 3000; ++i) {
        if (!connection.exec(QStringLiteral("INSERT INTO tags (id_ovt, name, description, creation_date, "
                                            "modification_date) VALUES ('T%1', 'tag %1', 'tag number %1 of the "
                                            "fixture', '2024-01-01T10:00:00', '2024-01-01T10:00:00')")
                                 .arg(i)))
            return false;
    }
    return connection.exec(QStringLiteral("COMMIT"));
}

// The check with the file decoded whole ahead, or page by page as it reads them.
QString verdictOf(const QString& path, bool ahead = true)
{
    return storage::detail::integrityOfPages(path, storage::detail::pageKey(storage::archiveKey(), path),
                                             ahead ? storage::detail::decodeAheadLimit : 0);
}

bool leavesNoLog(const QString& path)
{
    return !QFile::exists(path + QLatin1String("-wal")) && !QFile::exists(path + QLatin1String("-shm")) &&
           !QFile::exists(path + QLatin1String("-journal"));
}

// Replaces the bytes at `offset` with `bytes`.
bool overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

bool flipByte(const QString& path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset))
        return false;
    QByteArray byte = file.read(1);
    if (byte.size() != 1 || !file.seek(offset))
        return false;
    byte[0] = char(byte[0] ^ 0x01);
    return file.write(byte) == 1;
}

bool swapPages(const QString& path, int first, int second)
{
    const QByteArray bytes = readFile(path);
    return overwrite(path, qint64(first) * pageSize, bytes.mid(qint64(second) * pageSize, pageSize)) &&
           overwrite(path, qint64(second) * pageSize, bytes.mid(qint64(first) * pageSize, pageSize));
}

} // namespace

class TestCipherPages : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
        m_path = getDataLocationDirectory() + QLatin1String("/pages.db");
        QVERIFY(writeTaggedArchive(m_path));
        QVERIFY(leavesNoLog(m_path));
        QVERIFY(QFileInfo(m_path).size() > 200 * pageSize);
    }

    // The pages decrypt to the archive SQLCipher reads: the whole check passes, and the file is left
    // exactly as it was, with no log beside it.
    // With no thread to be had, the file is decoded ahead on the calling thread alone.
    void soundArchiveChecksOk_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<bool>("threads");
        QTest::newRow("decoded ahead") << true << true;
        QTest::newRow("page by page") << false << true;
        QTest::newRow("decoded ahead, no thread to be had") << true << false;
    }

    void soundArchiveChecksOk()
    {
        QFETCH(bool, ahead);
        QFETCH(bool, threads);
        const QByteArray before = readFile(m_path);
        QString verdict;
        if (threads) {
            verdict = verdictOf(m_path, ahead);
        } else {
            bool active = false;
            {
                NoNewThreads noThreads(6 * 1024 * 1024);
                active = noThreads.active();
                if (active)
                    verdict = verdictOf(m_path, ahead);
            }
            if (!active)
                QSKIP(NoNewThreads::inactiveReason());
        }
        QCOMPARE(verdict, QStringLiteral("ok"));
        QCOMPARE(readFile(m_path), before);
        QVERIFY(leavesNoLog(m_path));
    }

    // Every damage SQLCipher's own check finds is found here too: a page that does not authenticate
    // (its content, vector or code changed, or moved to another page's place) fails the read, and a
    // page of zeros reads as zeros, which the check then finds out of place.
    void damageFailsTheCheck_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("ahead");
        for (const bool ahead : {true, false}) {
            const char* reading = ahead ? "decoded ahead" : "page by page";
            QTest::addRow("a content byte of a page, %s", reading) << "content" << ahead;
            QTest::addRow("a content byte of the first page, %s", reading) << "first" << ahead;
            QTest::addRow("a byte of a page's vector, %s", reading) << "vector" << ahead;
            QTest::addRow("a byte of a page's code, %s", reading) << "code" << ahead;
            QTest::addRow("two pages swapped, %s", reading) << "swapped" << ahead;
            QTest::addRow("a page of zeros, %s", reading) << "zeros" << ahead;
        }
    }

    void damageFailsTheCheck()
    {
        QFETCH(QString, damage);
        QFETCH(bool, ahead);
        constexpr int page = 40;
        const qint64 start = qint64(page) * pageSize;
        if (damage == QLatin1String("content"))
            QVERIFY(flipByte(m_path, start + 500));
        else if (damage == QLatin1String("first"))
            QVERIFY(flipByte(m_path, 200));
        else if (damage == QLatin1String("vector"))
            QVERIFY(flipByte(m_path, start + pageSize - 48 + 3));
        else if (damage == QLatin1String("code"))
            QVERIFY(flipByte(m_path, start + pageSize - 32 + 5));
        else if (damage == QLatin1String("swapped"))
            QVERIFY(swapPages(m_path, page, page + 7));
        else
            QVERIFY(overwrite(m_path, start, QByteArray(pageSize, '\0')));
        const QByteArray damaged = readFile(m_path);
        QVERIFY(verdictOf(m_path, ahead) != QLatin1String("ok"));
        QCOMPARE(readFile(m_path), damaged);
        QVERIFY(leavesNoLog(m_path));
        QVERIFY(!storage::isDBConsistent(QFile(m_path)));
    }

    void otherKeyReadsNothing()
    {
        const QByteArray salt = readFile(m_path).left(storage::detail::CipherPages::saltLength);
        const QByteArray otherKey = storage::detail::pbkdf2HmacSha1("not the archive key", salt,
                                                                    storage::detail::cipherKdfRounds,
                                                                    storage::detail::cipherKeyLength);
        QCOMPARE(storage::detail::integrityOfPages(m_path, otherKey), QString());
        QCOMPARE(storage::detail::integrityOfPages(m_path, QByteArray(5, 'k')), QString());
        QVERIFY(leavesNoLog(m_path));
    }

    // Frames in the log are encrypted pages that would read as if plain: such a file is not checked
    // here (the archive connection takes it in and checks it).
    void logWithFramesIsNotChecked()
    {
        ArchiveConnection writer(m_path);
        QVERIFY(writer.ok());
        QVERIFY(writer.exec(QStringLiteral("UPDATE tags SET description = 'changed' WHERE id_ovt = 'T7'")));
        QVERIFY(QFileInfo(m_path + QLatin1String("-wal")).size() > 0);
        QCOMPARE(verdictOf(m_path), QString());
    }

    void decodedPageKeepsReserveAndHeader()
    {
        const QByteArray bytes = readFile(m_path);
        const QByteArray pageKey = storage::detail::pageKey(storage::archiveKey(), m_path);
        storage::detail::CipherPages pages(pageKey, bytes.left(storage::detail::CipherPages::saltLength));
        QVERIFY(pages.isValid());
        QByteArray out(pageSize, '\x77');
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
        QVERIFY(pages.decode(1, in, reinterpret_cast<unsigned char*>(out.data())));
        QCOMPARE(out.left(16), QByteArray("SQLite format 3\0", 16));
        // The page size (big-endian) and the 48 bytes kept at the end of each page.
        QCOMPARE(quint8(out.at(16)) * 256 + quint8(out.at(17)), pageSize);
        QCOMPARE(int(out.at(20)), 48);
        QCOMPARE(out.right(48), bytes.mid(pageSize - 48, 48));
        // A page read in the place of another does not authenticate.
        QVERIFY(!pages.decode(2, in, reinterpret_cast<unsigned char*>(out.data())));
        QVERIFY(!pages.decode(0, in, reinterpret_cast<unsigned char*>(out.data())));
    }

private:
    QString m_path;
};

OVT_TEST_MAIN(TestCipherPages)
#include "tst_cipherpages.moc"
