#include "ovt_testmain.h"

#include "archive/scriptvalueunwrapper.h"

#include <QBuffer>
#include <QDataStream>
#include <QRandomGenerator>
#include <QVariant>

namespace {

// A QVariant holding a script value as a view stored it: user type 65536 named "QJSValue", the
// null-or-undefined flag, then the plain variant.
QByteArray wrapped(const QVariant& value, bool undefined = false)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(65536) << quint8(0);
    stream.writeBytes("QJSValue", 9);
    stream << quint32(undefined ? 1 : 0);
    if (!undefined)
        stream << value;
    return bytes;
}

QByteArray plain(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// `input` through the unwrapper, its source read `chunk` bytes at a time and the result `step` bytes
// at a time.
QByteArray unwrap(QByteArray input, qint64 chunk, qint64 step)
{
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    ScriptValueUnwrapper unwrapper(source, chunk);
    QByteArray read;
    while (!unwrapper.atEnd()) {
        const QByteArray part = unwrapper.read(step);
        if (part.isEmpty())
            break;
        read += part;
    }
    return read;
}

} // namespace

class TestScriptValueUnwrapper : public QObject
{
    Q_OBJECT

private slots:
    void unwrapsWhereverTheChunksEnd_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        const QVariant name(QStringLiteral("Rossi"));
        const QVariant count(42);
        QTest::newRow("nothing wrapped") << plain(name) + plain(count) << plain(name) + plain(count);
        QTest::newRow("one value") << plain(count) + wrapped(name) + plain(count)
                                   << plain(count) + plain(name) + plain(count);
        QTest::newRow("at the start") << wrapped(name) << plain(name);
        QTest::newRow("two in a row") << wrapped(name) + wrapped(count) << plain(name) + plain(count);
        QTest::newRow("undefined drops the value") << plain(count) + wrapped(name, true) + plain(count)
                                                   << plain(count) + plain(count);
        QTest::newRow("name too early") << QByteArray("QJSValue") + plain(count) << QByteArray("QJSValue") + plain(count);
        QTest::newRow("ends inside a name") << plain(count) + QByteArray("QJSVal") << plain(count) + QByteArray("QJSVal");
        QTest::newRow("ends before the flag") << plain(count) + wrapped(name).left(20) << plain(count);
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    // The source in chunks of every size, read a few bytes at a time as a data stream reads.
    void unwrapsWhereverTheChunksEnd()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        for (const qint64 chunk : {1, 2, 3, 5, 8, 9, 13, 21, 1 << 20}) {
            for (const qint64 step : {1, 4, 1 << 16})
                QCOMPARE(unwrap(input, chunk, step), output);
        }
    }

    // Records of wrapped and plain values at random: the same record however it is cut into chunks,
    // and a data stream reads each value back.
    void randomRecordsReadBack()
    {
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            QByteArray input;
            QVariantList values;
            const int count = random.bounded(1, 40);
            for (int i = 0; i < count; ++i) {
                const QVariant value = random.bounded(2) ? QVariant(QString(random.bounded(1, 30), u'x'))
                                                         : QVariant(random.bounded(1000));
                values << value;
                input += random.bounded(2) ? wrapped(value) : plain(value);
            }
            const qint64 chunk = random.bounded(1, 64);
            QBuffer source(&input);
            QVERIFY(source.open(QIODevice::ReadOnly));
            ScriptValueUnwrapper unwrapper(source, chunk);
            QDataStream stream(&unwrapper);
            for (const QVariant& expected : std::as_const(values)) {
                QVariant read;
                stream >> read;
                QCOMPARE(read, expected);
            }
            QCOMPARE(stream.status(), QDataStream::Ok);
            QVERIFY(unwrapper.atEnd());
        }
    }

    void refusesWriting()
    {
        QByteArray input("abc");
        QBuffer source(&input);
        QVERIFY(source.open(QIODevice::ReadOnly));
        ScriptValueUnwrapper unwrapper(source);
        QVERIFY(unwrapper.isSequential());
        QCOMPARE(unwrapper.write("x"), qint64(-1));
        QCOMPARE(unwrapper.readAll(), input);
    }
};

OVT_TEST_MAIN(TestScriptValueUnwrapper)
#include "tst_scriptvalueunwrapper.moc"
