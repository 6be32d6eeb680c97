/*
 * Checks how a PlaqueData value is streamed, printed and put in order. sample() supplies a filled
 * value, and same() compares two values field by field after a round trip through a byte array.
 * The stream tests cover the exact layout, both floating-point precisions, a foreign magic number
 * and plaques nested in a variant list. The last test checks that normalised() runs the plaque
 * from its smaller border position without changing the measures.
 */
#include "ovt_testmain.h"

#include "drawing/drawingregistration.h"
#include "drawing/plaquedata.h"

#include <QDataStream>
#include <QPolygonF>

using namespace ovt::test;

namespace {

// The eight measures all differ, so two fields swapped between writing and reading would show. The
// fractions used, such as 12.5 and 80.25, are exact in single precision, which lets the same value
// pass both precision rows.
PlaqueData sample()
{
    PlaqueData plaque;
    plaque.t0 = 12.5f;
    plaque.t1 = 80.25f;
    plaque.polygon = {{10, 20}, {30.5, 40}, {50, 21}};
    plaque.border = QStringLiteral("border_1");
    plaque.area = 1;
    plaque.perimeter = 2;
    plaque.mean = 3;
    plaque.stddev = 4;
    plaque.skewness = 5;
    plaque.kurtosis = 6;
    plaque.stenosi = 7;
    plaque.stenosi_circ = 8;
    return plaque;
}

QList<double> measures(const PlaqueData& p)
{
    return {p.area, p.perimeter, p.mean, p.stddev, p.skewness, p.kurtosis, p.stenosi, p.stenosi_circ};
}

// Compares t0, t1 and the measures without a tolerance, so it suits only values that survive the
// stream exactly. A new field has to be added here or in measures(), or the round trips will not
// notice its loss.
bool same(const PlaqueData& a, const PlaqueData& b)
{
    return a.t0 == b.t0 && a.t1 == b.t1 && a.polygon == b.polygon && a.border == b.border
           && measures(a) == measures(b);
}

} // namespace

class TestPlaqueData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs initTestCase() once before the other tests, so the types are registered
        // before one of them looks up PlaqueData by name.
        drawing::registerTypes();
    }

    void defaultValueStreamsNinetySixBytes()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << PlaqueData();
        }
        // Magic and version take 4 bytes each, t0 and t1 8 each, the point count 4, the length of
        // the empty border 4, and the eight measures 64: 8 + 16 + 4 + 4 + 64 = 96.
        QCOMPARE(bytes.size(), 96);

        QDataStream in(bytes);
        qint32 magic = 0;
        qint32 version = 0;
        // The variables start with values other than the expected ones, so a read that delivers
        // nothing cannot pass.
        double t0 = -1;
        double t1 = -1;
        quint32 count = 1;
        QString border = QStringLiteral("x");
        in >> magic >> version >> t0 >> t1 >> count >> border;
        QCOMPARE(magic, 123457089);
        QCOMPARE(version, 1);
        QCOMPARE(t0, 0.0);
        QCOMPARE(t1, 0.0);
        QCOMPARE(count, 0u);
        QVERIFY(border.isEmpty());
        for (int k = 0; k < 8; ++k) {
            double measure = -1;
            in >> measure;
            QCOMPARE(measure, 0.0);
        }
        // Together with the status this shows that the layout is complete: no byte is left over
        // and none was missing.
        QVERIFY(in.atEnd());
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    void valueReadsBackWhole_data()
    {
        QTest::addColumn<int>("precision");
        QTest::newRow("double precision") << int(QDataStream::DoublePrecision);
        QTest::newRow("single precision") << int(QDataStream::SinglePrecision);
    }

    void valueReadsBackWhole()
    {
        QFETCH(int, precision);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The precision is a setting of the stream and is not stored in the bytes. The reader
            // has to choose the same one, or it would take the wrong number of bytes for each
            // value.
            out.setFloatingPointPrecision(QDataStream::FloatingPointPrecision(precision));
            out << sample();
        }
        QDataStream in(bytes);
        in.setFloatingPointPrecision(QDataStream::FloatingPointPrecision(precision));
        PlaqueData read;
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QVERIFY(same(read, sample()));
    }

    void wrongMagicLeavesTheValueAndMarksTheStream()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Only the magic number is wrong; the version and the two positions after it look
            // plausible, so the refusal must come from the magic.
            out << qint32(123456789) << qint32(1) << 1.0 << 2.0;
        }
        QDataStream in(bytes);
        // Starting from a filled value reveals a partial read: a t0 of 1.0 taken from the stream
        // would replace 12.5.
        PlaqueData read = sample();
        in >> read;
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QVERIFY(same(read, sample()));
    }

    // The plaque documents keep a list of plaques inside a variant; a fresh reader finds the type by name.
    void listOfPlaquesTravelsInsideAVariant()
    {
        QVERIFY(QMetaType::fromName("PlaqueData").isValid());
        PlaqueData second = sample();
        // A different border tells the two plaques apart, so a swapped or doubled entry would be
        // noticed.
        second.border = QStringLiteral("border_0");
        const QVariantList plaques = {QVariant::fromValue(sample()), QVariant::fromValue(second)};
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The list is wrapped in a variant of its own, so the bytes describe their type and
            // can be read into an empty QVariant.
            out << QVariant(plaques);
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        QDataStream in(bytes);
        QVariant read;
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        const QVariantList list = read.toList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].metaType().name(), "PlaqueData");
        QVERIFY(same(list[0].value<PlaqueData>(), sample()));
        QVERIFY(same(list[1].value<PlaqueData>(), second));
    }

    void debugLineNamesTheRangeBorderAndPoints()
    {
        // The catcher has to exist before the debug line is written, since it is asked about that
        // output afterwards.
        MessageCatcher catcher;
        PlaqueData plaque;
        plaque.t0 = 1.5f;
        plaque.t1 = 4;
        plaque.border = QStringLiteral("border_0");
        plaque.polygon = {{1, 2}};
        qDebug() << plaque;
        // The spacing is part of the expected text: no blank stands before "polygon" or after
        // "points".
        QVERIFY(catcher.contains(
            QStringLiteral("PlaqueData - t0:[1.5] t1:[4] border:[\"border_0\"]polygon pointsQPolygonF(QPointF(1,2))")));
    }

    void normalisedRunsFromTheSmallerEnd_data()
    {
        QTest::addColumn<float>("t0");
        QTest::addColumn<float>("t1");
        QTest::addColumn<float>("first");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("in order") << 10.0f << 90.0f << 10.0f << false;
        QTest::newRow("reversed") << 90.0f << 10.0f << 10.0f << true;
        // Equal ends count as in order, so the polygon is not turned round.
        QTest::newRow("one point of the border") << 40.0f << 40.0f << 40.0f << false;
    }

    void normalisedRunsFromTheSmallerEnd()
    {
        QFETCH(float, t0);
        QFETCH(float, t1);
        QFETCH(float, first);
        QFETCH(bool, reversed);
        PlaqueData plaque = sample();
        plaque.t0 = t0;
        plaque.t1 = t1;
        const PlaqueData normal = plaque.normalised();
        QCOMPARE(normal.t0, first);
        QCOMPARE(normal.t1, std::max(t0, t1));
        // When the ends are swapped the points must turn with them: for 90 to 10 the polygon
        // starts at (50, 21), formerly its last point. The comparison relies on normalised()
        // leaving the original plaque as it was.
        QCOMPARE(normal.polygon.first(), reversed ? plaque.polygon.last() : plaque.polygon.first());
        QCOMPARE(normal.polygon.size(), plaque.polygon.size());
        QCOMPARE(measures(normal), measures(plaque));
    }
};

OVT_TEST_MAIN(TestPlaqueData)
#include "tst_plaquedata.moc"
