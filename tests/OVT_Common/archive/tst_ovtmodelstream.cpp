/*
 * Pins down the exact bytes in which OVTModel objects are streamed, and what reading makes of
 * foreign, newer, older or cut data. The object stream of the << and >> operators holds magic,
 * version, object name and the class's own properties; the export record of exportObject() and
 * importObject() adds id, code and both dates before those properties. Expected bytes are put
 * together from hex fragments by join(), and written() captures what a call really writes. No
 * database is opened here, but the file test needs the data folder that initTestCase makes.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/ovtmodel.h"

#include <QBuffer>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

// Archive classes as far as the streams see them; no statements are run here.
class StreamModel : public OVTModel
{
    Q_OBJECT
public:
    explicit StreamModel(QObject* parent = nullptr) : OVTModel(parent, -1) {}
    QString getInsertQuery() const override { return QString(); }
    QString getUpdateQuery() const override { return QString(); }
    QString getSelectQuery() const override { return QString(); }
    QString getDeleteQuery() const override { return QString(); }
    void bindObjectValues(QSqlQuery&) const override {}
    void fillObjectValues(QSqlQuery&) override {}
};

// Shaped like the protocols: magic shared with institutes and tags, version 1.
class ProtocolItem : public StreamModel
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString description MEMBER m_description)
public:
    quint32 getClassMagic() const override { return 0xEFFBC850; }
    quint32 getClassVersion() const override { return 1; }
    // Properties go into the streams in the order of their declaration, after those of the base
    // class, so swapping the two declarations would change the expected bytes.
    QString m_name;
    QString m_description;
};

// Shaped like an analysis document: a selection flag beside its content.
class DocumentItem : public StreamModel
{
    Q_OBJECT
    Q_PROPERTY(bool selected MEMBER m_selected)
    Q_PROPERTY(double value MEMBER m_value)
public:
    quint32 getClassMagic() const override { return 0x0D0C0001; }
    quint32 getClassVersion() const override { return 1; }
    // Part of the export record but left out of the object stream, which selectionFlag checks.
    bool m_selected = false;
    double m_value = 0;
};

// A class at its second version.
class VersionedItem : public StreamModel
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int count MEMBER m_count)
public:
    quint32 getClassMagic() const override { return 0x7E570002; }
    quint32 getClassVersion() const override { return 2; }
    QString m_name;
    int m_count = 0;
};

QByteArray hex(const char* text)
{
    // fromHex skips characters that are not hex digits, so the blanks in the fragments just
    // separate fields.
    return QByteArray::fromHex(text);
}

// QVariant fields: type id, null flag, value.
const char* const unnamed = "0000000a 00 ffffffff"; // objectName of an unnamed object: a null string
// Type 0x0a is QString. The length counts bytes, so one UTF-16 character takes 2, and a length of
// ffffffff marks a null string.
const char* const stringN = "0000000a 00 00000002 004e";
const char* const stringD = "0000000a 00 00000002 0044";
// Type 2 is int, and ffffffff is -1 in two's complement, the id of an object without a row.
const char* const idMinusOne = "00000002 00 ffffffff";
const char* const noCode = "0000000a 00 ffffffff";
// QDateTime: Julian day (64 bits), milliseconds of the day (32 bits), Qt::TimeSpec (8 bits).
const char* const invalidDate = "00000010 00 8000000000000000 ffffffff 00";

QByteArray join(std::initializer_list<const char*> parts)
{
    QByteArray bytes;
    for (const char* part : parts)
        bytes += hex(part);
    return bytes;
}

QByteArray protocolStream()
{
    return join({"effbc850 00000001", unnamed, stringN, stringD});
}

QByteArray newProtocolRecord()
{
    // Starts and ends like the object stream, with id, code, creation date and modification date
    // between the object name and the class's own properties.
    return join({"effbc850 00000001", unnamed, idMinusOne, noCode, invalidDate, invalidDate, stringN, stringD});
}

// id 7, code "X1", created 2024-01-02 03:04:05.006 UTC, modified 2024-05-06 07:08:09.010 UTC.
QByteArray storedProtocolRecord()
{
    // In the creation date, 0x258a98 is Julian day 2460312, which is 2024-01-02, and 0xa8888e is
    // 11045006 ms, which is 3 h, 4 min, 5 s and 6 ms. The last byte, 01, is Qt::UTC. The code has
    // length 4 for its two characters, 0058 and 0031.
    return join({"effbc850 00000001", unnamed, "00000002 00 00000007", "0000000a 00 00000004 00580031",
                 "00000010 00 0000000000258a98 00a8888e 01", "00000010 00 0000000000258b15 0187fbb2 01", stringN,
                 stringD});
}

// These dates have to agree with the bytes in storedProtocolRecord(); a change to one calls for a
// change to the other.
const QDateTime created(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
const QDateTime modified(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);

void makeProtocol(ProtocolItem& item, bool stored)
{
    item.m_name = QStringLiteral("N");
    item.m_description = QStringLiteral("D");
    if (stored) {
        item.setId(7);
        item.setIdOvt(QStringLiteral("X1"));
        item.set_creation_date(created);
        item.set_modification_date(modified);
    }
}

QByteArray written(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

QString dataFile(const QString& name)
{
    return getDataLocationDirectory() + u'/' + name;
}

} // namespace

class TestOVTModelStream : public QObject
{
    Q_OBJECT
private slots:
    // exportFiles writes here, and opening a file for writing does not create its folder.
    void initTestCase() { QVERIFY(QDir().mkpath(getDataLocationDirectory())); }

    void objectStreamBytes()
    {
        ProtocolItem item;
        makeProtocol(item, true); // row identity and dates are not part of the object stream
        QCOMPARE(written([&](QDataStream& s) { s << item; }), protocolStream());

        ProtocolItem read;
        QByteArray bytes = protocolStream();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        stream >> read;
        QCOMPARE(stream.status(), QDataStream::Ok);
        // Reading has to end exactly after the last property, or whatever a caller keeps next in
        // the same stream would be read from the wrong byte.
        QVERIFY(stream.atEnd());
        QVERIFY(read.hasValidData());
        QCOMPARE(read.m_name, QStringLiteral("N"));
        QCOMPARE(read.m_description, QStringLiteral("D"));
        QCOMPARE(read.id(), -1);
    }

    void exportRecordBytes_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new") << false << newProtocolRecord();
        QTest::newRow("stored") << true << storedProtocolRecord();
    }

    void exportRecordBytes()
    {
        QFETCH(bool, stored);
        QFETCH(QByteArray, bytes);
        ProtocolItem item;
        makeProtocol(item, stored);
        // A failing QVERIFY in the lambda returns from the lambda alone; the outer QCOMPARE still
        // runs, on the bytes written so far.
        QCOMPARE(written([&](QDataStream& s) { QVERIFY(OVTModel::exportObject(s, &item)); }), bytes);

        ProtocolItem read;
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(stream, &read, magic, version));
        QCOMPARE(magic, 0xEFFBC850u);
        QCOMPARE(version, 1u);
        QVERIFY(stream.atEnd());
        QCOMPARE(read.id(), item.id());
        QCOMPARE(read.idOvt(), item.idOvt());
        QCOMPARE(read.creation_date(), item.creation_date());
        QCOMPARE(read.modification_date(), item.modification_date());
        QCOMPARE(read.m_name, QStringLiteral("N"));
        QCOMPARE(read.m_description, QStringLiteral("D"));
    }

    void selectionFlag()
    {
        DocumentItem item;
        item.m_selected = true;
        item.m_value = 1.5;
        // Type 6 is double, and 3ff8000000000000 is 1.5 in IEEE 754. In the export record the flag
        // comes before it as type 1, bool, with the single byte 01.
        const char* const value = "00000006 00 3ff8000000000000";
        QCOMPARE(written([&](QDataStream& s) { s << item; }), join({"0d0c0001 00000001", unnamed, value}));
        QCOMPARE(written([&](QDataStream& s) { OVTModel::exportObject(s, &item); }),
                 join({"0d0c0001 00000001", unnamed, idMinusOne, noCode, invalidDate, invalidDate,
                       "00000001 00 01", value}));
    }

    void refusedObjectStream_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Past the header, the first two inputs have the shape of a ProtocolItem, so magic or
        // version alone causes the refusal. Empty input has no magic to read and is reported like
        // a foreign class.
        QTest::newRow("other class") << join({"d0e687b0 00000001", unnamed, stringD, stringD})
                                     << "Invalid stream data for class ProtocolItem";
        QTest::newRow("newer version") << join({"effbc850 00000002", unnamed, stringD, stringD})
                                       << "Error: input data was generated with a more recent version of the software";
        QTest::newRow("empty") << QByteArray() << "Invalid stream data for class ProtocolItem";
    }

    void refusedObjectStream()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ProtocolItem item;
        item.m_name = QStringLiteral("kept");
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        MessageCatcher catcher;
        stream >> item;
        QCOMPARE(catcher.messages(), QStringList{message});
        // A refused header leaves the properties as they were. operator>> returns the stream and
        // not a result, so hasValidData() is where the caller sees the refusal.
        QVERIFY(!item.hasValidData());
        QCOMPARE(item.m_name, QStringLiteral("kept"));
        QVERIFY(item.m_description.isEmpty());

        // The next good read makes the data valid again.
        QByteArray good = protocolStream();
        QDataStream again(&good, QIODevice::ReadOnly);
        again >> item;
        QVERIFY(item.hasValidData());
        QCOMPARE(item.m_name, QStringLiteral("N"));
    }

    void olderVersionUsesQt512Stream()
    {
        // Version 1 data, then whatever the caller keeps in the same stream.
        QByteArray bytes = join({"7e570002 00000001", unnamed, stringN, "00000002 00 00000005", "0000002a"});
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.version(), int(QDataStream::Qt_6_0));
        VersionedItem item;
        stream >> item;
        QCOMPARE(stream.status(), QDataStream::Ok);
        QVERIFY(item.hasValidData());
        QCOMPARE(item.m_name, QStringLiteral("N"));
        QCOMPARE(item.m_count, 5);
        // 18 is QDataStream::Qt_5_12. Reading older data switches the stream to it and does not
        // switch back, so the caller's own values that follow, here 0000002a or 42, are read in
        // that version too.
        QCOMPARE(stream.version(), 18);
        quint32 next = 0;
        stream >> next;
        QCOMPARE(next, 42u);
        QCOMPARE(stream.version(), 18);

        // The current version leaves the stream's version alone.
        QByteArray current = join({"7e570002 00000002", unnamed, stringN, "00000002 00 00000005"});
        QDataStream same(&current, QIODevice::ReadOnly);
        same >> item;
        QCOMPARE(same.version(), int(QDataStream::Qt_6_0));
    }

    void truncatedObjectStream()
    {
        // The last string breaks off inside its length field. The name before it is taken over,
        // the description keeps its old value, and hasValidData() stays true because the header
        // was good. The cut shows in the stream's status, so a caller has to look at both.
        QByteArray bytes = join({"effbc850 00000001", unnamed, stringN, "0000000a 00 0000"});
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        ProtocolItem item;
        item.m_description = QStringLiteral("before");
        stream >> item;
        QVERIFY(stream.status() != QDataStream::Ok);
        QCOMPARE(item.m_name, QStringLiteral("N"));
        QCOMPARE(item.m_description, QStringLiteral("before"));
        QVERIFY(item.hasValidData());
    }

    void refusedRecords()
    {
        quint32 magic = 0;
        quint32 version = 0;
        {
            // A newer version is refused quietly: false, no message, and the object still counts
            // as valid. The version handed back lets the caller explain the refusal.
            QByteArray bytes = join({"effbc850 00000002", unnamed, idMinusOne});
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            ProtocolItem item;
            MessageCatcher catcher;
            QVERIFY(!OVTModel::importObject(stream, &item, magic, version));
            QCOMPARE(version, 2u);
            QVERIFY(catcher.messages().isEmpty());
            QVERIFY(item.hasValidData());
        }
        {
            // A foreign magic is logged and also marks the object invalid. Both blocks have their
            // own catcher, so the messages of one case do not reach the other.
            QByteArray bytes = join({"de5c57ff 00000001", unnamed, idMinusOne});
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            ProtocolItem item;
            MessageCatcher catcher;
            QVERIFY(!OVTModel::importObject(stream, &item, magic, version));
            QCOMPARE(magic, 0xDE5C57FFu);
            QCOMPARE(catcher.messages(), QStringList{"Invalid stream data for class ProtocolItem"});
            QVERIFY(!item.hasValidData());
        }
        QByteArray bytes = newProtocolRecord();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QVERIFY(!OVTModel::importObject(stream, nullptr, magic, version));
    }

    void olderRecord()
    {
        QByteArray bytes = join({"7e570002 00000001", unnamed, "00000002 00 00000003", noCode, invalidDate,
                                 invalidDate, stringN, "00000002 00 00000009"});
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        VersionedItem item;
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(stream, &item, magic, version));
        // The version handed back is the one found in the stream, not the class's own 2.
        QCOMPARE(version, 1u);
        QCOMPARE(item.id(), 3);
        QCOMPARE(item.m_name, QStringLiteral("N"));
        QCOMPARE(item.m_count, 9);

        // Cut short: the older reader says so.
        QByteArray cut = join({unnamed, "00000002 00 00000003", noCode});
        QDataStream cutStream(&cut, QIODevice::ReadOnly);
        QVERIFY(!item.importVersion(cutStream, 1));
    }

    void truncatedRecord()
    {
        QByteArray bytes = join({"effbc850 00000001", unnamed, "00000002 00 00000007"});
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        ProtocolItem item;
        quint32 magic = 0;
        quint32 version = 0;
        MessageCatcher catcher;
        // A record of the current version that ends early still counts as imported. What was read
        // is kept, here id 7, and the log lists the other properties in stream order, so the
        // return value alone does not show that a record was complete.
        QVERIFY(OVTModel::importObject(stream, &item, magic, version));
        QCOMPARE(item.id(), 7);
        QCOMPARE(catcher.messages(),
                 (QStringList{"missing properties in imported object:", "- id_ovt", "- creation_date",
                              "- modification_date", "- name", "- description"}));
    }

    void exportFiles()
    {
        const QString path = dataFile("protocol.ovt");
        ProtocolItem item;
        makeProtocol(item, true);
        QVERIFY(OVTModel::exportObject(path, &item));
        // The file holds the bare record, with nothing added before or after it.
        QCOMPARE(readFile(path), storedProtocolRecord());

        ProtocolItem read;
        QVERIFY(OVTModel::importObject(path, &read));
        QCOMPARE(read.idOvt(), QStringLiteral("X1"));
        QCOMPARE(read.creation_date(), created);

        MessageCatcher catcher;
        QVERIFY(!OVTModel::exportObject(dataFile("nowhere/protocol.ovt"), &item));
        QVERIFY(catcher.contains(QStringLiteral("exportObject: Error opening output file: ")));
        QVERIFY(!OVTModel::importObject(dataFile("absent.ovt"), &read));
        QVERIFY(catcher.contains(QStringLiteral("importObject: Error opening input file: ")));
        // The object held good data from the import above; failing to open the file marks it
        // invalid.
        QVERIFY(!read.hasValidData());
    }

    void scriptValues_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");

        // User type 65536, named "QJSValue" (9 bytes with its zero), a null-or-undefined flag.
        const char* const scriptHeader = "00010000 00 00000009 514a5356616c756500";
        QTest::newRow("no script value") << join({unnamed, stringN}) << join({unnamed, stringN});
        // The name sits at byte 0, leaving no room for the 9 bytes of type id, flag and length
        // that precede it in a real entry, so the input comes back unchanged.
        QTest::newRow("name too early") << join({"514a5356616c756500", stringN})
                                        << join({"514a5356616c756500", stringN});
        // The 18 header bytes and the 4 flag bytes go, and the variant they wrapped stays in their
        // place.
        QTest::newRow("script value unwrapped") << join({unnamed, scriptHeader, "00000000", stringN, stringD})
                                                << join({unnamed, stringN, stringD});
        QTest::newRow("two script values")
            << join({unnamed, scriptHeader, "00000000", stringN, scriptHeader, "00000000", stringD})
            << join({unnamed, stringN, stringD});
        // With the flag set no value follows, so header and flag vanish and the output goes on
        // with the next entry.
        QTest::newRow("undefined drops the entry") << join({unnamed, scriptHeader, "00000001", stringD})
                                                   << join({unnamed, stringD});
    }

    void scriptValues()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QCOMPARE(OVTModel::convertJSValueToQVariantMap(input), output);
    }

    void strictReader()
    {
        ProtocolItem item;
        QByteArray bytes = protocolStream();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QVERIFY(item.deserialize(stream));
        QCOMPARE(item.m_description, QStringLiteral("D"));

        QByteArray other = join({"effbc850 00000002", unnamed, stringN, stringD});
        QDataStream otherStream(&other, QIODevice::ReadOnly);
        MessageCatcher catcher;
        // A newer version gets the same message here as a foreign class, whereas operator>>
        // reports it as data from more recent software.
        QVERIFY(!item.deserialize(otherStream));
        QCOMPARE(catcher.messages(), QStringList{"Invalid stream data for class ProtocolItem"});

        QByteArray cut = join({"effbc850 00000001", unnamed, stringN});
        QDataStream cutStream(&cut, QIODevice::ReadOnly);
        // Where operator>> leaves a cut to the stream's status, deserialize() returns false for
        // it.
        QVERIFY(!item.deserialize(cutStream));
    }
};

OVT_TEST_MAIN(TestOVTModelStream)
#include "tst_ovtmodelstream.moc"
