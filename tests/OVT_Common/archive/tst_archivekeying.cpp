#include "ovt_nonewthreads.h"
#include "ovt_testmain.h"

#include "archive/archivekeying.h"
#include "archive/ovt_storage.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

// The tag rows of the archive at `path` read on a connection keyed with `statement`; -1 when it does
// not read.
int tagRows(const QString& path, const QString& statement)
{
    OVTSqlCipherDriver::registerDriver();
    int rows = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("keying"));
        database.setDatabaseName(path);
        QSqlQuery query(database);
        if (database.open() && query.exec(statement) && query.exec(QStringLiteral("SELECT count(*) FROM tags")) &&
            query.next())
            rows = query.value(0).toInt();
        query = QSqlQuery();
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("keying"));
    return rows;
}

QString passphraseStatement(QString key)
{
    key.replace(u'\'', QLatin1String("''"));
    return QStringLiteral("PRAGMA key = '%1';").arg(key);
}

} // namespace

class TestArchiveKeying : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        closeArchive();
        storage::setArchiveKey(QString());
    }

    // The published test vectors of PBKDF2-HMAC-SHA1.
    void derivationVectors_data()
    {
        QTest::addColumn<QByteArray>("passphrase");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("1 round") << QByteArray("password") << QByteArray("salt") << 1
                                 << QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6");
        QTest::newRow("2 rounds") << QByteArray("password") << QByteArray("salt") << 2
                                  << QByteArray("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
        QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096
                                     << QByteArray("4b007901b765489abead49d926f721d065a429c1");
        QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                    << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                    << QByteArray("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
        QTest::newRow("zero byte") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                   << QByteArray("56fa6aa75548099dcc37d7f03425e0c3");
        // Longer than the hash's block: hashed first, as HMAC does.
        QTest::newRow("long passphrase") << QByteArray(100, 'k') << QByteArray("salt") << 2
                                         << QByteArray("9737723484816c710b3d724c8e8f391e0f8c4306");
    }

    void derivationVectors()
    {
        QFETCH(QByteArray, passphrase);
        QFETCH(QByteArray, salt);
        QFETCH(int, rounds);
        QFETCH(QByteArray, expected);
        QCOMPARE(storage::detail::pbkdf2HmacSha1(passphrase, salt, rounds, int(expected.size() / 2)).toHex(),
                 expected);
    }

    // The blocks of a key whose threads do not start are derived on the calling thread, to the same
    // bytes; an early derivation without a thread leaves the key to be derived when it is needed.
    void keyWithoutThreadsIsTheSame()
    {
        const QByteArray passphrase("passwordPASSWORDpassword");
        const QByteArray salt("saltSALTsaltSALTsaltSALTsaltSALTsalt");
        const QByteArray fiveBlocks = storage::detail::pbkdf2HmacSha1(passphrase, salt, 4096, 100);
        QVERIFY(openFreshArchive());
        closeArchive();
        bool active = false;
        QByteArray twoBlocksAlone;
        QByteArray fiveBlocksAlone;
        QStringList warnings;
        {
            MessageCatcher log;
            NoNewThreads noThreads;
            active = noThreads.active();
            if (active) {
                twoBlocksAlone = storage::detail::pbkdf2HmacSha1(passphrase, salt, 4096, 25);
                fiveBlocksAlone = storage::detail::pbkdf2HmacSha1(passphrase, salt, 4096, 100);
                storage::detail::prepareKey(storage::archiveKey(), storage::databasePath());
            }
            warnings = log.messages();
        }
        if (!active)
            QSKIP(NoNewThreads::inactiveReason());
        QCOMPARE(twoBlocksAlone.toHex(), QByteArray("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"));
        QCOMPARE(fiveBlocksAlone, fiveBlocks);
        // One for the helper of the two blocks, four for the five.
        QVERIFY2(warnings.filter(QStringLiteral("No thread could be started for a key block")).size() == 5,
                 qPrintable(warnings.join(u'\n')));
        QVERIFY2(warnings.filter(QStringLiteral("No thread could be started for the early key derivation")).size() == 1,
                 qPrintable(warnings.join(u'\n')));
        const QString path = storage::databasePath();
        QCOMPARE(tagRows(path, storage::detail::keyStatement(storage::archiveKey(), path)), 6);
    }

    // A key of few rounds (the page reader's MAC key takes two) is derived whole on the calling thread:
    // no thread is asked for, so none is missed.
    void fewRoundsAskForNoThread()
    {
        const QByteArray passphrase("passwordPASSWORDpassword");
        const QByteArray salt("saltSALTsaltSALTsaltSALTsaltSALTsalt");
        const QByteArray withThreads = storage::detail::pbkdf2HmacSha1(passphrase, salt, 2, 100);
        bool active = false;
        QByteArray alone;
        QStringList warnings;
        {
            MessageCatcher log;
            NoNewThreads noThreads;
            active = noThreads.active();
            if (active)
                alone = storage::detail::pbkdf2HmacSha1(passphrase, salt, 2, 100);
            warnings = log.messages();
        }
        if (!active)
            QSKIP(NoNewThreads::inactiveReason());
        QCOMPARE(alone, withThreads);
        QVERIFY2(warnings.filter(QStringLiteral("No thread could be started")).isEmpty(),
                 qPrintable(warnings.join(u'\n')));
    }

    // An archive made with the derived key opens with the key itself, and one made with the key opens
    // with the derived one: quotes and letters beyond ASCII reach both as the same bytes.
    void derivedKeyOpensWhatTheKeyOpens_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("installed default") << QString();
        QTest::newRow("quote and accents") << QStringLiteral("it's ünïcödé, 'quoted'");
    }

    void derivedKeyOpensWhatTheKeyOpens()
    {
        QFETCH(QString, key);
        storage::setArchiveKey(key);
        const QString path = storage::databasePath();
        QVERIFY(openFreshArchive());
        closeArchive();
        QCOMPARE(tagRows(path, passphraseStatement(storage::archiveKey())), 6);
        QCOMPARE(tagRows(path, passphraseStatement(storage::archiveKey() + u'x')), -1);

        QVERIFY(writeArchive(path, storage::schemaVersion));
        QCOMPARE(tagRows(path, storage::detail::keyStatement(storage::archiveKey(), path)), 6);
        QCOMPARE(tagRows(path, storage::detail::keyStatement(storage::archiveKey() + u'x', path)), -1);
        QVERIFY(storage::initDatabase());
    }

    // A key that SQLCipher takes as a raw key already is handed on as it is.
    void rawKeyIsTakenAsItIs()
    {
        const QString raw = QLatin1String("x'") + QString(64, u'a') + u'\'';
        QCOMPARE(storage::detail::keyStatement(raw, storage::databasePath()),
                 QLatin1String("PRAGMA key = 'x''") + QString(64, u'a') + QLatin1String("''';"));
    }
};

OVT_TEST_MAIN(TestArchiveKeying)
#include "tst_archivekeying.moc"
