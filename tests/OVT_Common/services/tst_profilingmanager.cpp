/*
 * Checks ProfilingManager's measurements, time deltas and data properties, with a hand-driven
 * clock wherever times are compared. The manager takes the clock as a function pointer, so a test
 * sets s_now, calls the manager and can expect exact nanoseconds. Printed statistics are compared
 * as whole log lines, including the digit grouping. The global instance, with its init and uninit,
 * is tested apart from the local managers the other tests build.
 */
#include "ovt_testmain.h"
#include "services/profilingmanager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

namespace {

// The value carries over from one test to the next. A test whose numbers depend on it sets it
// before building the manager, because construction already reads the clock as the base for
// deltas.
qint64 s_now = 0;
qint64 fakeClock()
{
    return s_now;
}

using Setter = void (ProfilingManager::*)(double);

} // namespace

// Makes the member function pointer usable as a column type in the test table. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setter)

class TestProfilingManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Digit grouping shows in the lines; pin it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void initPublishesAndParentOwns()
    {
        // No instance may exist yet, so that the one found after init is surely the one init made.
        QVERIFY(!profilingManager());
        auto* parent = new QObject;
        QQmlEngine engine;
        ProfilingManager::init(parent, engine.rootContext());
        QVERIFY(profilingManager());
        QCOMPARE(profilingManager()->parent(), parent);
        QCOMPARE(engine.rootContext()->contextProperty("profilingManager").value<QObject*>(), profilingManager());
        // Deleting the parent deletes the manager as its child, and the global accessor must then
        // give null rather than a dangling pointer.
        delete parent;
        QVERIFY(!profilingManager());

        ProfilingManager::init(nullptr, nullptr);
        // QPointer turns null when its object is destroyed, so the check after uninit proves a
        // deletion and not just a cleared global.
        QPointer<ProfilingManager> manager = profilingManager();
        ProfilingManager::uninit();
        QVERIFY(!manager);
        QVERIFY(!profilingManager());
    }

    void beforeAnyMeasurement()
    {
        ProfilingManager manager(nullptr, &fakeClock);
        QCOMPARE(manager.getProfileTime(), 0);
        QCOMPARE(manager.getMeanProfileTime(), 0);
        // The minimum starts at the largest qint64, so any first measurement is lower and takes
        // its place.
        QCOMPARE(manager.getMinProfileTime(), Q_INT64_C(9223372036854775807));
        QCOMPARE(manager.getMaxProfileTime(), 0);

        ovt::test::MessageCatcher catcher;
        manager.consoleProfileTime();
        QCOMPARE(catcher.messages(),
                 QStringList{"time[ns]: 0  mean[ns]: 0  min[ns]: 9,223,372,036,854,775,807  max[ns]: 0  n: 0"});
    }

    void measurements_data()
    {
        QTest::addColumn<QList<qint64>>("durations");
        QTest::addColumn<qint64>("mean");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");

        // The sum is 70 and 70 / 3 is 23.33, so integer division gives 23.
        QTest::newRow("truncated mean") << QList<qint64>{10, 20, 40} << qint64(23) << qint64(10) << qint64(40);
        // The same durations in the opposite order: minimum and maximum must not depend on which
        // came first.
        QTest::newRow("falling") << QList<qint64>{40, 20, 10} << qint64(23) << qint64(10) << qint64(40);
        QTest::newRow("one") << QList<qint64>{7} << qint64(7) << qint64(7) << qint64(7);
        // A duration of 0 counts as a measurement: it becomes the minimum, and the mean is 3 / 2,
        // cut to 1.
        QTest::newRow("zero length") << QList<qint64>{0, 3} << qint64(1) << qint64(0) << qint64(3);
    }

    void measurements()
    {
        QFETCH(QList<qint64>, durations);
        QFETCH(qint64, mean);
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);

        // With the row 10, 20, 40 the first measurement runs from 1000 to 1010 and the next from
        // 1015 to 1035. Starting away from 0 would expose a time taken from the clock alone,
        // without subtracting the start.
        s_now = 1000;
        ProfilingManager manager(nullptr, &fakeClock);
        for (qint64 d : durations) {
            manager.setStartProfileTime();
            s_now += d;
            manager.setEndProfileTime();
            s_now += 5; // time between measurements does not count
        }
        QCOMPARE(manager.getProfileTime(), durations.last());
        QCOMPARE(manager.getMeanProfileTime(), mean);
        QCOMPARE(manager.getMinProfileTime(), minimum);
        QCOMPARE(manager.getMaxProfileTime(), maximum);

        // Clearing must bring back the values of a new manager, the minimum included: left at 0 it
        // could never be undercut by a later measurement.
        manager.clearProfileTime();
        QCOMPARE(manager.getProfileTime(), 0);
        QCOMPARE(manager.getMeanProfileTime(), 0);
        QCOMPARE(manager.getMinProfileTime(), Q_INT64_C(9223372036854775807));
        QCOMPARE(manager.getMaxProfileTime(), 0);
    }

    void statisticsLine()
    {
        s_now = 0;
        ProfilingManager manager(nullptr, &fakeClock);
        // The sum is 2501500 and half of it 1250750. The values are large enough for the grouping
        // to show in each printed time.
        for (qint64 d : {1500, 2500000}) {
            manager.setStartProfileTime();
            s_now += d;
            manager.setEndProfileTime();
        }
        ovt::test::MessageCatcher catcher;
        manager.consoleProfileTime();
        QCOMPARE(catcher.messages(),
                 QStringList{"time[ns]: 2,500,000  mean[ns]: 1,250,750  min[ns]: 1,500  max[ns]: 2,500,000  n: 2"});
    }

    void clearKeepsStartMark()
    {
        s_now = 100;
        ProfilingManager manager(nullptr, &fakeClock);
        manager.setStartProfileTime();
        // Clearing between start and end must leave the start at 100, so the end at 130 gives 30.
        // A start reset to 0 would give 130.
        manager.clearProfileTime();
        s_now = 130;
        manager.setEndProfileTime();
        QCOMPARE(manager.getProfileTime(), 30);
    }

    void deltaFromConstructionAndBetweenCalls()
    {
        s_now = 100;
        ProfilingManager manager(nullptr, &fakeClock);
        s_now = 130;
        // The first delta counts from construction, 130 - 100, and each later one from the call
        // before it, 1630 - 130.
        QCOMPARE(manager.getDeltaTime(), 30);
        s_now = 1630;
        QCOMPARE(manager.getDeltaTime(), 1500);
        s_now = 2000;
        // Moves the base to 2000, so the next delta is 1; without it the result would be 2001 -
        // 1630 = 371.
        manager.clearDeltaTime();
        s_now = 2001;
        QCOMPARE(manager.getDeltaTime(), 1);

        ovt::test::MessageCatcher catcher;
        // Printing repeats the last delta and does not measure anew: the clock still stands at
        // 2001, so a new delta would be 0.
        manager.consoleDeltaTime();
        manager.consoleDeltaTime(QStringLiteral("frame µs"));
        QCOMPARE(catcher.messages(), (QStringList{"delta[ns]: 1", "frame µs delta[ns]: 1"}));
    }

    void historyKeepsLastTen()
    {
        s_now = 0;
        ProfilingManager manager(nullptr, &fakeClock);
        // Eleven deltas of 1000 to 11000 go into a history of ten, so the first one drops out.
        for (qint64 d = 1; d <= 11; ++d) {
            s_now += d * 1000;
            manager.getDeltaTime();
        }
        ovt::test::MessageCatcher catcher;
        manager.consoleDeltaTimeHistory();
        // Lines run from oldest to newest: index 0 shows 2,000 and index 9 shows 11,000. The
        // ",000" is literal text after the second placeholder.
        QStringList expected;
        for (int i = 0; i < 10; ++i)
            expected << QStringLiteral("delta%1[ns]: %2,000").arg(i).arg(i + 2);
        QCOMPARE(catcher.messages(), expected);

        // The history is empty afterwards: nothing more to print.
        manager.consoleDeltaTimeHistory();
        // With an empty history the single-delta printing says nothing either, with or without a
        // label. The catcher still holds the ten earlier lines, so an unchanged list means nothing
        // was added.
        manager.consoleDeltaTime();
        manager.consoleDeltaTime(QStringLiteral("x"));
        QCOMPARE(catcher.messages(), expected);
    }

    void clearDeltaTimeHistory()
    {
        ProfilingManager manager(nullptr, &fakeClock);
        manager.getDeltaTime();
        manager.clearDeltaTimeHistory();
        ovt::test::MessageCatcher catcher;
        manager.consoleDeltaTime();
        manager.consoleDeltaTimeHistory();
        QVERIFY(catcher.messages().isEmpty());
    }

    void profileData_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Setter>("setter");
        QTest::newRow("0") << 0 << Setter(&ProfilingManager::setProfileData0);
        QTest::newRow("1") << 1 << Setter(&ProfilingManager::setProfileData1);
        QTest::newRow("2") << 2 << Setter(&ProfilingManager::setProfileData2);
        QTest::newRow("3") << 3 << Setter(&ProfilingManager::setProfileData3);
        QTest::newRow("4") << 4 << Setter(&ProfilingManager::setProfileData4);
    }

    void profileData()
    {
        QFETCH(int, index);
        QFETCH(Setter, setter);

        ProfilingManager manager;
        const QByteArray name = "profileData" + QByteArray::number(index);
        // A name without a property gives index -1 and an invalid QMetaProperty, which the check
        // below catches.
        const QMetaProperty property =
            manager.metaObject()->property(manager.metaObject()->indexOfProperty(name.constData()));
        QVERIFY(property.isValid());
        // Read-only as a property: values come in through the C++ setters alone, and QML can only
        // show them.
        QVERIFY(!property.isWritable());
        QCOMPARE(property.read(&manager).toDouble(), 0.0);

        QSignalSpy spy(&manager, property.notifySignal());
        (manager.*setter)(1.5);
        (manager.*setter)(1.5); // unchanged, and still announced
        QCOMPARE(spy.count(), 2);
        QCOMPARE(property.read(&manager).toDouble(), 1.5);
        // The other four must still be 0, which would expose a setter that writes to a neighbour's
        // value.
        for (int other = 0; other < 5; ++other) {
            if (other != index)
                QCOMPARE(manager.property(("profileData" + QByteArray::number(other)).constData()).toDouble(), 0.0);
        }
    }
};

OVT_TEST_MAIN(TestProfilingManager)
#include "tst_profilingmanager.moc"
