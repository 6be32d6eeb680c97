/*
 * Checks the walk over a class's stored properties and the stream format built on it. A small
 * class with a non-stored property among stored ones is walked, written to bytes and read back
 * into a second object, and then read from records that are too short or hold a refused value. The
 * reader reports where it stopped as a property index, or -1 when it took everything.
 */
#include "ovt_testmain.h"

#include "archive/storedproperties.h"

#include <QDataStream>
#include <QMetaProperty>

namespace {

// Stored and non-stored properties interleaved, as the archive classes have them.
class Sample : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int first MEMBER m_first)
    Q_PROPERTY(QString shown MEMBER m_shown STORED false)
    Q_PROPERTY(QString second MEMBER m_second)
    Q_PROPERTY(double third MEMBER m_third)

public:
    // The round trip writes 7, "seven" and -0.25, all different from these defaults, so a value
    // that was not carried over shows in the target.
    int m_first = 1;
    QString m_shown = QStringLiteral("view only");
    QString m_second = QStringLiteral("two");
    double m_third = 3.5;
};

// Lists property names from index "from" on, inherited ones included. readStops() uses it to turn
// a returned index into a name.
QStringList names(const QMetaObject& meta, int from = 0)
{
    QStringList list;
    for (int i = from; i < meta.propertyCount(); ++i)
        list << QLatin1String(meta.property(i).name());
    return list;
}

} // namespace

class TestStoredProperties : public QObject
{
    Q_OBJECT

private slots:
    void walksStoredPropertiesInOrder()
    {
        QStringList visited;
        // Returning true lets the walk go on. "shown" is declared STORED false and must not be
        // visited.
        QVERIFY(archive::forEachStoredProperty(Sample::staticMetaObject, [&](const QMetaProperty& property) {
            visited << QLatin1String(property.name());
            return true;
        }));
        // objectName is QObject's own stored property.
        QCOMPARE(visited, QStringList({"objectName", "first", "second", "third"}));
    }

    void writtenValuesReadBackIntoAnotherObject()
    {
        Sample source;
        source.m_first = 7;
        source.m_second = QStringLiteral("seven");
        source.m_third = -0.25;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            archive::writeStoredProperties(out, source, archive::anyStored);
        }
        Sample target;
        QDataStream in(bytes);
        // The callback does the storing and its false would stop the reading, so -1 also says that
        // each write() succeeded.
        QCOMPARE(archive::readStoredProperties(in, Sample::staticMetaObject, archive::anyStored,
                                               [&target](const QMetaProperty& property, const QVariant& value) {
                                                   return property.write(&target, value);
                                               }),
                 -1);
        QCOMPARE(target.m_first, 7);
        QCOMPARE(target.m_second, QStringLiteral("seven"));
        QCOMPARE(target.m_third, -0.25);
        QCOMPARE(target.m_shown, QStringLiteral("view only"));
    }

    // "stoppedAt" names the property that got no value, and is empty for a full read. With two
    // values, "first" and "second" are taken and "third" finds the stream at its end.
    void readStops_data()
    {
        QTest::addColumn<int>("valuesInStream");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("stoppedAt");
        QTest::newRow("short record") << 2 << QString() << "third";
        QTest::newRow("empty record") << 0 << QString() << "first";
        // All three values are there, but the callback turns down "second", so the reading must
        // end there and not go on to "third".
        QTest::newRow("refused value") << 3 << "second" << "second";
        QTest::newRow("complete") << 3 << QString() << QString();
    }

    void readStops()
    {
        QFETCH(int, valuesInStream);
        QFETCH(QString, refused);
        QFETCH(QString, stoppedAt);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The values carry no names, so the reader matches them to properties by order alone.
            // That is why the filter below leaves out objectName: it comes first and would
            // otherwise take the 1 meant for "first".
            const QVariantList values{1, QStringLiteral("two"), 3.0};
            for (int i = 0; i < valuesInStream; ++i)
                out << values.at(i);
        }
        QDataStream in(bytes);
        QStringList taken;
        const auto notObjectName = [](const QMetaProperty& p) { return qstrcmp(p.name(), "objectName") != 0; };
        const int at = archive::readStoredProperties(in, Sample::staticMetaObject, notObjectName,
                                                     [&](const QMetaProperty& property, const QVariant&) {
                                                         if (refused == QLatin1String(property.name()))
                                                             return false;
                                                         taken << QLatin1String(property.name());
                                                         return true;
                                                     });
        if (stoppedAt.isEmpty()) {
            QCOMPARE(at, -1);
        } else {
            QVERIFY(at >= 0);
            // The index counts all properties, not just the stored ones: objectName 0, first 1,
            // shown 2, second 3, third 4. A stop at 4 therefore gives "third" as the first name.
            QCOMPARE(names(Sample::staticMetaObject, at).value(0), stoppedAt);
        }
        QVERIFY(!taken.contains(stoppedAt) || stoppedAt.isEmpty());
        QVERIFY(!taken.contains(QStringLiteral("shown")));
    }
};

OVT_TEST_MAIN(TestStoredProperties)
#include "tst_storedproperties.moc"
