/*
 * Checks how RectExt is written to and read from a QDataStream, how it prints through QDebug and
 * how its copies behave. The helpers turn a value into bytes or text, and the tests compare that
 * with literal expectations or read the bytes back into a second value. Reading from a QVariant
 * also depends on the type registration that initTestCase() does before the other tests run.
 */
#include "ovt_testmain.h"

#include "drawing/rectext.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QMetaType>

using namespace ovt::test;

namespace {

// The precision is set on the writer before the value goes out, because RectExt's floating-point
// fields take the width that the stream dictates.
QByteArray streamed(const RectExt& rect, QDataStream::FloatingPointPrecision precision = QDataStream::DoublePrecision)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(precision);
    out << rect;
    return bytes;
}

QString debugLine(const RectExt& rect)
{
    QString text;
    // The temporary QDebug ends with this statement, so the text is complete on the next line.
    // Trimming removes the space that QDebug's automatic spacing can leave at the end.
    QDebug(&text) << rect;
    return text.trimmed();
}

// No number set here is zero, so a field that the reader skips shows up against a default-built
// target.
RectExt polygonValue()
{
    RectExt rect(120.5, 80.25, 60, 40, -12.5);
    rect.type = 2;
    rect.polygon = {QVariant(QPointF(-0.5, -0.5)), QVariant(QPointF(0.5, -0.1)), QVariant(QPointF(0.1, 0.5))};
    return rect;
}

} // namespace

class TestRectExt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A QVariant of a user type is read back by looking up its type name, so the name must be
        // registered before travelsInVariantsByName() runs.
        qRegisterMetaType<RectExt>("RectExt");
    }

    void defaultValueStreamsFiftySixBytes()
    {
        const QByteArray bytes = streamed(RectExt());
        // Three 4-byte integers, five 8-byte doubles and a 4-byte vertex count: 12 + 40 + 4 = 56.
        QCOMPARE(bytes.size(), 56);
        QByteArray expected;
        QDataStream out(&expected, QIODevice::WriteOnly);
        out << qint32(123456789) << qint32(1) << qint32(0) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << quint32(0);
        QCOMPARE(bytes, expected);
        // QDataStream writes big-endian by default: 123456789 is 0x075bcd15, highest byte first.
        QCOMPARE(bytes.left(4), QByteArray::fromHex("075bcd15"));
    }

    void singlePrecisionStreamsFloats()
    {
        // Five floats instead of five doubles.
        QCOMPARE(streamed(RectExt(), QDataStream::SinglePrecision).size(), 56 - 5 * 4);
    }

    void badMagicIsRefused()
    {
        QByteArray bytes = streamed(polygonValue());
        // Byte 3 is the lowest byte of the leading number, so 0x15 becomes 0x16 and the number is
        // off by one.
        bytes[3] = char(bytes[3] + 1);
        // Starts with values of its own, so that a refused read can be seen to leave the target as
        // it was.
        RectExt target(1, 2, 3, 4, 5);
        QDataStream in(bytes);
        in >> target;
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QCOMPARE(target.pos, QPointF(1, 2));
        QCOMPARE(target.size, QPointF(3, 4));
        QCOMPARE(target.rotation, 5.0);
        QVERIFY(target.polygon.isEmpty());
        // The next read sees the corrupt status.
        qint32 next = 7;
        in >> next;
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
    }

    void laterVersionReadsAsFirst()
    {
        QByteArray bytes = streamed(polygonValue());
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        // The version follows the 4-byte leading number, so it sits at offset 4.
        patch.device()->seek(4);
        patch << qint32(2);
        RectExt target;
        QDataStream in(bytes);
        in >> target;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(target.type, 2);
        QCOMPARE(target.pos, QPointF(120.5, 80.25));
    }

    void polygonComesBackInOrder()
    {
        const RectExt original = polygonValue();
        RectExt target;
        QDataStream in(streamed(original));
        in >> target;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(target.type, original.type);
        QCOMPARE(target.pos, original.pos);
        QCOMPARE(target.size, original.size);
        QCOMPARE(target.rotation, original.rotation);
        QCOMPARE(target.polygon.size(), 3);
        for (int k = 0; k < 3; ++k) {
            // toPointF() would also convert a QPoint, so the stored type is checked separately
            // from the coordinates.
            QCOMPARE(target.polygon[k].metaType(), QMetaType::fromType<QPointF>());
            QCOMPARE(target.polygon[k].toPointF(), original.polygon[k].toPointF());
        }
        // The reader must consume exactly what was written, or values that follow in the same
        // stream would be misread.
        QVERIFY(in.atEnd());
    }

    void copiesOwnTheirVertices()
    {
        const RectExt original = polygonValue();
        RectExt copy = original;
        // Writing to the copy must detach it from the original's vertex list.
        copy.polygon[0] = QVariant(QPointF(9, 9));
        copy.polygon.removeLast();
        QCOMPARE(original.polygon.size(), 3);
        QCOMPARE(original.polygon[0].toPointF(), QPointF(-0.5, -0.5));
        RectExt& same = copy;
        // Assigning a value to itself through a reference must keep the two remaining vertices.
        copy = same;
        QCOMPARE(copy.polygon.size(), 2);
    }

    void debugLines_data()
    {
        QTest::addColumn<RectExt>("rect");
        QTest::addColumn<QString>("line");
        QTest::newRow("default") << RectExt()
                                 << "RectExt - pos:[QPointF(0,0)] size:[QPointF(0,0)] rot:[0]polygon pointsQList()";
        RectExt turned(10.5, 20, 100, 50, 30);
        turned.polygon = {QVariant(QPointF(1, 2))};
        QTest::newRow("turned polygon")
            << turned
            << "RectExt - pos:[QPointF(10.5,20)] size:[QPointF(100,50)] rot:[30]polygon "
               "pointsQList(QVariant(QPointF, QPointF(1,2)))";
    }

    void debugLines()
    {
        QFETCH(RectExt, rect);
        QFETCH(QString, line);
        QCOMPARE(debugLine(rect), line);
    }

    // As a stored document property: in a QVariant, named by its type.
    void travelsInVariantsByName()
    {
        const QVariant value = QVariant::fromValue(polygonValue());
        QCOMPARE(QByteArray(value.metaType().name()), QByteArray("RectExt"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << value;
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        QVariant back;
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(QByteArray(back.metaType().name()), QByteArray("RectExt"));
        QCOMPARE(back.value<RectExt>().polygon.size(), 3);
        // The value part is the form above, behind Qt's own variant header.
        QVERIFY(bytes.endsWith(streamed(polygonValue())));

        QString text;
        QDebug(&text) << value;
        // QVariant puts its own text around the value, so the line is searched for and not
        // compared as a whole.
        QVERIFY2(text.contains(QLatin1String("RectExt - pos:[QPointF(120.5,80.25)]")), qPrintable(text));
    }
};

// The test class is declared in this source file, so the moc output has to be included here as
// well.
OVT_TEST_MAIN(TestRectExt)
#include "tst_rectext.moc"
