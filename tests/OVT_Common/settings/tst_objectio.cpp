/*
 * Pins down the file format of settings maps byte by byte, and what reading and writing do when
 * something goes wrong. Maps go through exportObject() to a file in the data folder and come back
 * through importObject(), with the bytes checked in between against hex written by hand. Damaged
 * files are written directly, past exportObject(). A change that breaks the expected bytes also
 * breaks the reading of files already stored.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "settings/objectio.h"

#include <QDir>
#include <QFile>

using namespace ovt::test;

namespace {

// Hex with blanks between fields, as laid out in the settings map format.
QByteArray hex(const char* text)
{
    // fromHex() skips characters that are not hex digits, so the blanks serve the reader only.
    return QByteArray::fromHex(text);
}

QString dataFile(const QString& name)
{
    return getDataLocationDirectory() + u'/' + name;
}

} // namespace

class TestObjectIO : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        removeDataFolder();
        // exportObject() does not create folders, as failedWrites() shows, so the data folder must
        // exist before a test writes.
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
    }

    void bytes_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty") << QVariantMap() << hex("00000000");
        // An entry is the key's length in bytes, the key in UTF-16, the value's type, a null flag
        // and the value. Here "a" takes 2 bytes, and true is stored as type 1, flag 00 and the
        // byte 01.
        QTest::newRow("bool") << QVariantMap{{"a", true}}
                              << hex("00000001  00000002 0061  00000001 00 01");
        QTest::newRow("double") << QVariantMap{{"n", 2.5}}
                                << hex("00000001  00000002 006e  00000006 00 4004000000000000");
        // Keys sorted by UTF-16 code unit: capitals first.
        QTest::newRow("key order") << QVariantMap{{"b", 3}, {"A", 1}, {"a", 2}}
                                   << hex("00000003"
                                          "  00000002 0041  00000002 00 00000001"
                                          "  00000002 0061  00000002 00 00000002"
                                          "  00000002 0062  00000002 00 00000003");
        // The inner map is written like the outer one, with a count and sorted keys of its own: y
        // is given first here, but x comes first in the file.
        QTest::newRow("nested map") << QVariantMap{{"p", QVariantMap{{"y", 2}, {"x", 1}}}}
                                    << hex("00000001  00000002 0070  00000008 00"
                                           "    00000002"
                                           "    00000002 0078  00000002 00 00000001"
                                           "    00000002 0079  00000002 00 00000002");
        // Items of a string list are bare strings, while each item of a variant list carries its
        // own type and null flag. Lengths count bytes, so "hi" has length 4.
        QTest::newRow("string and list")
            << QVariantMap{{"s", QStringLiteral("hi")}, {"t", QStringList{QStringLiteral("x")}},
                           {"u", QVariantList{true, 7u}}}
            << hex("00000003"
                   "  00000002 0073  0000000a 00 00000004 00680069"
                   "  00000002 0074  0000000b 00 00000001 00000002 0078"
                   "  00000002 0075  00000009 00 00000002  00000001 00 01  00000003 00 00000007");
        // An invalid value is a type of 0 and a null flag of 01, with no value after it.
        QTest::newRow("64-bit and invalid") << QVariantMap{{"i", qint64(-2)}, {"v", QVariant()}}
                                            << hex("00000002"
                                                   "  00000002 0069  00000004 00 fffffffffffffffe"
                                                   "  00000002 0076  00000000 01");
    }

    void bytes()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QByteArray, bytes);
        const QString path = dataFile("map.cfg");

        QVERIFY(storage::ObjectIO::exportObject(map, path));
        QCOMPARE(readFile(path), bytes);

        // The stale entry must vanish: importObject() replaces the contents of the map and does
        // not merge into them.
        QVariantMap read{{"stale", 1}};
        QVERIFY(storage::ObjectIO::importObject(read, path));
        QCOMPARE(read, map);

        // Any reader of the format: a plain stream of version 20, big-endian.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream stream(&file);
        // The default version of a QDataStream follows the Qt in use, so it is set explicitly,
        // before the first read.
        stream.setVersion(20);
        stream.setByteOrder(QDataStream::BigEndian);
        QVariantMap plain;
        stream >> plain;
        QCOMPARE(stream.status(), QDataStream::Ok);
        QCOMPARE(plain, map);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariantMap>("expected");

        QTest::newRow("zero length") << QByteArray() << QVariantMap();
        QTest::newRow("count cut short") << hex("0000") << QVariantMap();
        // The first entry is whole, yet it is dropped too: a file that ends early yields an empty
        // map, not the part that could be read.
        QTest::newRow("three announced, two present")
            << hex("00000003  00000002 0061  00000001 00 01  00000002 0062  00000001 00 00") << QVariantMap();
        QTest::newRow("value cut short") << hex("00000001  00000002 006e  00000006 00 40040000") << QVariantMap();
        // The key announces 16 bytes, but only 2 follow.
        QTest::newRow("key longer than the file") << hex("00000001  00000010 0061") << QVariantMap();
        QTest::newRow("repeated key keeps the last")
            << hex("00000002  00000002 0061  00000002 00 00000001  00000002 0061  00000002 00 00000002")
            << QVariantMap{{"a", 2}};
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariantMap, expected);
        const QString path = dataFile("damaged.cfg");
        QVERIFY(writeFile(path, bytes));

        QVariantMap map{{"stale", 1}};
        // Damage is not reported: the result is true even when nothing could be read, so a caller
        // cannot tell a damaged file from an empty map by it.
        QVERIFY(storage::ObjectIO::importObject(map, path));
        QCOMPARE(map, expected);
    }

    void missingFile()
    {
        QVariantMap map{{"stale", 1}};
        QVERIFY(!storage::ObjectIO::importObject(map, dataFile("absent.cfg")));
        // The map is cleared even though the call fails, so old values cannot pass for loaded
        // ones.
        QVERIFY(map.isEmpty());
    }

    void replacesWholeFile()
    {
        const QString path = dataFile("replace.cfg");
        // Longer than the 16 bytes that replace it, so any rest of the old content would show.
        QVERIFY(writeFile(path, QByteArray(64, 'x')));
        QVERIFY(storage::ObjectIO::exportObject({{"a", true}}, path));
        QCOMPARE(readFile(path), hex("00000001  00000002 0061  00000001 00 01"));
    }

    void failedWrites()
    {
        const QVariantMap map{{"a", true}};

        // No folder: nothing written, and false.
        const QString missing = dataFile("nowhere/map.cfg");
        QVERIFY(!storage::ObjectIO::exportObject(map, missing));
        QVERIFY(!QFile::exists(missing));

        // A target that cannot be replaced stays as it was, with no partial file beside it.
        const QString blocked = dataFile("blocked.cfg");
        // A folder that is not empty stands where the file should go, so no file can take its
        // place.
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(QDir().mkpath(blocked + QLatin1String("/inside")));
        QVERIFY(!storage::ObjectIO::exportObject(map, blocked));
        QVERIFY(QFileInfo(blocked + QLatin1String("/inside")).isDir());
        QCOMPARE(QDir(getDataLocationDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"blocked.cfg"});

        // A value the stream cannot write, however deep, fails the write before the old file is touched.
        const QString kept = dataFile("kept.cfg");
        QVERIFY(storage::ObjectIO::exportObject(map, kept));
        // A QObject pointer has no stream operator, so QDataStream cannot write a variant that
        // holds one.
        const QVariant object = QVariant::fromValue(static_cast<QObject*>(this));
        // The value stands alone, in a nested map, and in a list behind an item that can be
        // written. The key "a" sorts before "b" and is now false, so a half-written new file would
        // differ from the kept one, where it is true.
        for (const QVariant& value : {object, QVariant(QVariantMap{{"x", object}}), QVariant(QVariantList{1, object})}) {
            QVERIFY(!storage::ObjectIO::exportObject({{"a", false}, {"b", value}}, kept));
            QCOMPARE(readFile(kept), hex("00000001  00000002 0061  00000001 00 01"));
        }
    }
};

OVT_TEST_MAIN(TestObjectIO)
#include "tst_objectio.moc"
