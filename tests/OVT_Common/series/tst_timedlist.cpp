/*
 * Qt Test cases for TimedList, a list of QVariant entries with one entry per frame and a frame
 * rate that maps seconds to frames. They check the mapping itself, then how the list is read,
 * edited, cut, copied, compared and streamed, with an OVTGraphValues series as the reference for
 * sizing by duration and as a second object in a stream. Each test builds its own lists, so the
 * tests share no state and can run in any order. A slot ending in _data fills a table, and the
 * slot of the same name runs once for each row of it.
 */
#include "ovt_testmain.h"
#include "drawing/rectext.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QDataStream>
#include <QJSEngine>
#include <QJSValue>
#include <QPointF>
#include <QSignalSpy>

#include <cmath>

using Entries = QList<QVariant>;

namespace {

// A default-constructed QVariant is invalid; the tests use it as the entry of a frame that holds
// no value.
const QVariant null;

// Appends to whatever the list already holds, so a list that is reused has to be empty first. The
// tests that count in 25ths of a second rely on the default rate.
void fill(TimedList& list, const Entries& entries, double fps = 25)
{
    list.setFps(fps);
    for (const QVariant& v : entries)
        list.append(v);
}

// Entry i holds the number i, so after a cut each value still tells which buffer frame it came
// from, and expected results can be written as slices of this list.
Entries numbered(int count)
{
    Entries entries;
    for (int i = 0; i < count; ++i)
        entries.append(i);
    return entries;
}

} // namespace

class TestTimedList : public QObject
{
    Q_OBJECT
private slots:
    void frameRule_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("secs");
        QTest::addColumn<int>("frame");
        // 0.02 * 25 is 0.5 and goes to frame 1; the next row's -0.5 goes to -1. Halves are
        // therefore rounded away from zero, not towards the higher number.
        QTest::newRow("half rounds up") << 25.0 << 0.02 << 1;
        QTest::newRow("negative half") << 25.0 << -0.02 << -1;
        // In double precision 0.58 * 25 falls just below 14.5 and would round to 14. As a float
        // the product is 14.5, which gives the expected 15.
        QTest::newRow("single precision") << 25.0 << 0.58 << 15;
        // With a rate of 0 every time maps to frame 0, here 3 s.
        QTest::newRow("still image") << 0.0 << 3.0 << 0;
    }

    void frameRule()
    {
        QFETCH(double, fps);
        QFETCH(double, secs);
        QFETCH(int, frame);
        TimedList list;
        list.setFps(fps);
        QCOMPARE(list.frameFromTime(secs), frame);
    }

    void readsAndLengths()
    {
        TimedList list;
        QCOMPARE(list.fps(), 25.0);
        QCOMPARE(list.actual_length(), 0.0);
        fill(list, {QPointF(1, 2), null, QStringLiteral("x")});
        QCOMPARE(list.listSize(), 3);
        // The null entry takes up a frame like the others, so three entries at 25 fps last 3/25 s.
        QCOMPARE(list.length(), 3 / 25.0);
        QCOMPARE(list.actual_length(), 2 / 25.0);
        QCOMPARE(list.timeFromFrame(50), 2.0);
        QCOMPARE(list.at(0), QVariant(QPointF(1, 2)));
        QVERIFY(!list.at(1).isValid());

        // Outside the list: an integer 0, which counts as a value.
        for (const int i : {-1, 3}) {
            const QVariant outside = list.at(i);
            QCOMPARE(outside.metaType(), QMetaType::fromType<int>());
            QCOMPARE(outside.toInt(), 0);
            QVERIFY(TimedList::isValid(outside));
        }
        QVERIFY(!TimedList::isValid(TimedList::nullValue()));
        QVERIFY(!TimedList::nullValue().isValid());
    }

    void insert()
    {
        TimedList list;
        // The type of the position picks the overload: an int is a frame index, a double is a time
        // in seconds. Frame 5 in an empty list first needs frames 0 to 4, which are filled with
        // nulls.
        list.insert(QVariant(7), 5);
        QCOMPARE(list.entries(), (Entries{null, null, null, null, null, 7}));
        list.insert(QVariant(8), 6); // at the size: appended
        list.insert(QVariant(1), 2); // inside: replaced
        QCOMPARE(list.entries(), (Entries{null, null, 1, null, null, 7, 8}));
        // The list holds 7 entries here, so landing on frame 15 adds nulls for frames 7 to 14 and
        // leaves 16 entries.
        list.insert(QVariant(3), 0.58); // frame 15
        QCOMPARE(list.listSize(), 16);
        QCOMPARE(list.at(15), QVariant(3));

        // The catcher has to exist before the refused calls, as it collects what they report.
        // Index 16 is one past the last entry. Three messages are expected for the three calls,
        // and the size must not change.
        ovt::test::MessageCatcher catcher;
        list.insert(QVariant(1), -1);
        list.resize(-1);
        list.removeAt(16);
        QCOMPARE(list.listSize(), 16);
        QCOMPARE(catcher.messages().size(), 3);
    }

    void scriptValuesAreConvertedOnInsertByTime()
    {
        // Declared before the list, so it is destroyed after it: the appended entry still holds a
        // QJSValue that belongs to this engine.
        QJSEngine engine;
        const QJSValue object = engine.evaluate(QStringLiteral("({x: 1, name: 'a'})"));
        const QJSValue array = engine.evaluate(QStringLiteral("[1, 2, 3]"));
        TimedList list;
        list.insert(QVariant::fromValue(object), 0.0);
        // 0.04 s at 25 fps is frame 1, right behind the object at frame 0, so neither insert
        // leaves a gap.
        list.insert(QVariant::fromValue(array), 0.04);
        list.append(QVariant::fromValue(object));

        QCOMPARE(list.at(0).metaType(), QMetaType::fromType<QVariantMap>());
        const QVariantMap map = list.at(0).toMap();
        QCOMPARE(map.value("x").toInt(), 1);
        QCOMPARE(map.value("name").toString(), QStringLiteral("a"));
        QCOMPARE(list.at(1).metaType(), QMetaType::fromType<QVariantList>());
        QCOMPARE(list.at(1).toList().size(), 3);
        QCOMPARE(list.at(2).metaType(), QMetaType::fromType<QJSValue>()); // append keeps it as given
    }

    // A long recording keeps one region, calibration record or contour per frame: an entry equal to
    // the frame before shares that one's payload, and a list is kept without the room it was grown in.
    void keptEntriesCostWhatTheyHold()
    {
        TimedList list;
        const QVariantMap record{{QStringLiteral("p0"), QPointF(1, 2)}, {QStringLiteral("value"), 10.0}};
        list.insert(QVariant(record), 0);
        // Made anew, as a script's object is at every frame.
        list.insert(QVariant(QVariantMap{{QStringLiteral("p0"), QPointF(1, 2)}, {QStringLiteral("value"), 10.0}}), 1);
        QVariantMap later = record;
        // The smallest change in a record has to survive: 10.001 against 10.0 must count as
        // different, or the frame would silently take over the earlier value.
        later.insert(QStringLiteral("value"), 10.001);
        list.insert(QVariant(later), 2);
        // Reads the map through constData() because toMap() could hide the question asked here.
        // The returned copy still points to the same shared data, so isSharedWith() compares what
        // the entries themselves hold.
        const auto mapAt = [&list](int i) { return *static_cast<const QVariantMap*>(list.entries().at(i).constData()); };
        QVERIFY(mapAt(1).isSharedWith(mapAt(0)));
        QVERIFY(!mapAt(2).isSharedWith(mapAt(1)));
        QCOMPARE(mapAt(2), later);

        TimedList regions;
        regions.append(QVariant::fromValue(RectExt(10, 20, 30, 40, 0)));
        regions.append(QVariant::fromValue(RectExt(10, 20, 30, 40, 0)));
        // Differs from the frame before only in the last argument, the rotation. A comparison that
        // looked at position and size alone would share the payload and lose the 5.
        regions.insert(QVariant::fromValue(RectExt(10, 20, 30, 40, 5)), 2);
        QCOMPARE(regions.entries().at(1).constData(), regions.entries().at(0).constData());
        QVERIFY(regions.entries().at(2).constData() != regions.entries().at(1).constData());
        QCOMPARE(regions.at(2).value<RectExt>().rotation, 5.0);

        QVariantList grown;
        for (int i = 0; i < 33; ++i)
            grown.append(QPointF(i, 2 * i));
        // Guards the premise: without spare room in the source, the capacity checks below would
        // pass even if nothing were trimmed.
        QVERIFY(grown.capacity() > grown.size());
        TimedList contours;
        contours.insert(QVariant(grown), 0.0);
        // Leaves out the first point so that this contour differs from the one before and can't
        // simply share its payload. It also covers append, while the first contour goes in by
        // time.
        contours.append(QVariant(grown.mid(1)));
        for (int i = 0; i < 2; ++i) {
            const auto* kept = static_cast<const QVariantList*>(contours.entries().at(i).constData());
            QCOMPARE(kept->capacity(), kept->size());
        }
        QCOMPARE(contours.at(0).toList(), grown);
        QCOMPARE(contours.at(1).toList(), grown.mid(1));
    }

    void deleteInterval_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("result");
        QTest::addColumn<Entries>("after");
        const Entries e{1, 2, 3, 4};
        // An interval whose ends fall together deletes nothing and returns false, although frame 2
        // holds a value.
        QTest::newRow("single frame refused") << e << 2.0 << 2.0 << false << e;
        // Both ends belong to the interval: frames 1 and 2 become null. Deleting never shortens
        // the list, so later entries keep their frames.
        QTest::newRow("closed range") << e << 1.0 << 2.0 << true << Entries{1, null, null, 4};
        QTest::newRow("to beyond the end takes the last") << e << 0.0 << 9.0 << true << Entries{null, null, null, null};
        QTest::newRow("start raised") << e << -2.0 << 1.0 << true << Entries{null, null, 3, 4};
        // The result tells whether a value was really removed, so an interval that holds only
        // nulls gives false.
        QTest::newRow("already null") << Entries{null, null, null} << 0.0 << 9.0 << false << Entries{null, null, null};
        QTest::newRow("empty") << Entries{} << 0.0 << 9.0 << false << Entries{};
    }

    void deleteInterval()
    {
        QFETCH(Entries, entries);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, result);
        QFETCH(Entries, after);
        TimedList list;
        // At 1 fps seconds and frame indices are the same number, so the table's from and to can
        // be read as indices.
        fill(list, entries, 1);
        QCOMPARE(list.deleteInterval(from, to), result);
        QCOMPARE(list.entries(), after);
    }

    void resizeAndRemove()
    {
        TimedList list;
        fill(list, {1, 2, 3});
        list.resize(5);
        QCOMPARE(list.entries(), (Entries{1, 2, 3, null, null}));
        list.resize(2);
        QCOMPARE(list.entries(), (Entries{1, 2}));
        list.resizeWithDuration(2.0); // frame 50 + 1
        QCOMPARE(list.listSize(), 51);
        // Unlike deleteInterval, this closes the gap: each later entry moves down one frame, so
        // the 2 from frame 1 is now at frame 0.
        list.removeAt(0);
        QCOMPARE(list.at(0), QVariant(2));
        QCOMPARE(list.listSize(), 50);
        list.clear();
        QCOMPARE(list.listSize(), 0);
        QCOMPARE(list.fps(), 25.0);
    }

    void removeInvalidEnds()
    {
        TimedList list;
        // The null between 1 and 2 must survive both calls; only the runs at the ends go.
        fill(list, {null, null, 1, null, 2, null});
        list.removeInvalidValuesFromTheBeggining();
        QCOMPARE(list.entries(), (Entries{1, null, 2, null}));
        list.removeInvalidValuesFromTheEnd();
        QCOMPARE(list.entries(), (Entries{1, null, 2}));

        TimedList nulls;
        fill(nulls, {null, null});
        nulls.removeInvalidValuesFromTheBeggining();
        QCOMPARE(nulls.listSize(), 0);
        // The list is empty after the first call, so it is filled again to give the other
        // direction two nulls of its own.
        fill(nulls, {null, null});
        nulls.removeInvalidValuesFromTheEnd();
        QCOMPARE(nulls.listSize(), 0);
    }

    void copyFromIntervalIncludesItsEnd_data()
    {
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<double>("toSecs");
        QTest::addColumn<double>("duration");
        QTest::addColumn<Entries>("expected");
        QTest::newRow("inside the buffer") << 51 << 2.0 << 2.0 << numbered(51);
        // The interval covers frames 0 to 50 but the buffer ends at 49, so one null stands in for
        // the end frame.
        QTest::newRow("end at the buffer's size") << 50 << 2.0 << 2.0 << (numbered(50) << null);
        // 1.0 - 0.2 = 0.8 s is frame 20 and 1.0 s is frame 25. Both are included, which gives the
        // six entries 20 to 25.
        QTest::newRow("stretch in the middle") << 100 << 1.0 << 0.2 << numbered(26).mid(20);
        QTest::newRow("start raised") << 100 << 0.2 << 1.0 << numbered(6);
        // Runs from frame 5 (0.2 s) to frame 50, with the buffer ending at 9. The result is 5 to 9
        // and a single null, not one null for each frame up to 50.
        QTest::newRow("end beyond the buffer") << 10 << 2.0 << 1.8 << (numbered(10).mid(5) << null);
        QTest::newRow("start beyond the buffer") << 10 << 3.0 << 1.0 << Entries{};
    }

    void copyFromIntervalIncludesItsEnd()
    {
        QFETCH(int, bufferSize);
        QFETCH(double, toSecs);
        QFETCH(double, duration);
        QFETCH(Entries, expected);
        TimedList buffer;
        fill(buffer, numbered(bufferSize));
        TimedList part;
        // The target starts with another rate and an entry of its own, to show that both are
        // replaced. The spy is set up after setFps(10), so it can only count signals from the
        // copy, which has to take over the rate without emitting fpsChanged.
        part.setFps(10);
        part.append(99);
        QSignalSpy fpsChanged(&part, &TimedList::fpsChanged);
        part.copyFromInterval(&buffer, toSecs, duration);
        QCOMPARE(part.entries(), expected);
        QCOMPARE(part.fps(), 25.0);
        QCOMPARE(fpsChanged.count(), 0);
    }

    void copyFromIntervalMatchesResizeWithDuration()
    {
        // The stretch a view copies out has the size of a series sized for the same duration.
        TimedList buffer;
        fill(buffer, numbered(200));
        OVTGraphValues series;
        // At 25 fps these durations give 11, 51 and 81 entries, one more than duration times rate
        // because both ends count. The buffer's 200 frames reach past 5 s, so no copy is cut
        // short.
        for (const double duration : {0.4, 2.0, 3.2}) {
            TimedList part;
            part.copyFromInterval(&buffer, 5.0, duration);
            series.clear();
            series.resizeWithDuration(duration);
            QCOMPARE(double(part.listSize()), series.datasize());
        }
    }

    // A window cut out of a buffer, put back at its start, lies on the buffer's frames again.
    void copyFromAtPutsAWindowBackOnItsFrames_data()
    {
        QTest::addColumn<double>("fromSecs");
        QTest::addColumn<int>("first");
        QTest::newRow("a window from 2 s") << 2.0 << 60;
        QTest::newRow("a window from the start") << 0.0 << 0;
        QTest::newRow("a start before 0 raised") << -1.0 << 0;
    }

    void copyFromAtPutsAWindowBackOnItsFrames()
    {
        QFETCH(double, fromSecs);
        QFETCH(int, first);
        TimedList buffer;
        fill(buffer, numbered(200), 30);
        TimedList window;
        // The window ends at frame 150. From 2 s it starts at frame 60 and holds 91 entries. The
        // duration is limited here so that a start of -1 s asks for the window from 0.
        window.copyFromInterval(&buffer, 5.0, 5.0 - qMax(0.0, fromSecs));
        QCOMPARE(window.at(0), QVariant(first));
        TimedList placed;
        placed.append(99);
        QSignalSpy fpsChanged(&placed, &TimedList::fpsChanged);
        placed.copyFromAt(&window, fromSecs);
        QCOMPARE(placed.fps(), 30.0);
        QCOMPARE(fpsChanged.count(), 0);
        // Entries(first) is a run of that many nulls in front of the window. For 2 s that makes 60
        // nulls and the values 60 to 150, so every value is back at the index it had in the
        // buffer.
        QCOMPARE(placed.entries(), Entries(first) + numbered(151).mid(first));
        // With nothing to put in front, the window's storage is shared instead of copied, which
        // the equal data pointers show.
        if (first == 0)
            QCOMPARE(placed.entries().constData(), window.entries().constData());
        // A null source and the list itself are both ignored; the list keeps its 151 entries.
        placed.copyFromAt(nullptr, 1.0);
        placed.copyFromAt(&placed, 1.0);
        QCOMPARE(placed.listSize(), 151);
    }

    void copiesAndInequality()
    {
        TimedList source;
        // NaN is not equal to itself, so comparing entry by entry would make even a faithful copy
        // differ from its source.
        fill(source, {1, QStringLiteral("a"), std::nan("")}, 30);
        TimedList copy;
        QSignalSpy fpsChanged(&copy, &TimedList::fpsChanged);
        copy.copyFrom(&source);
        QCOMPARE(copy.fps(), 30.0);
        QCOMPARE(fpsChanged.count(), 0);
        QCOMPARE(copy.entries().constData(), source.entries().constData());
        QVERIFY(!(copy != source)); // shared storage: equal even with a NaN entry

        TimedList assigned;
        assigned = source;
        assigned.insert(QVariant(2), 0); // detaches
        QVERIFY(assigned != source);
        QCOMPARE(source.at(0), QVariant(1));

        // Copying from null or from itself must leave the entries alone; clearing the target
        // before reading the source would empty it here.
        copy.copyFrom(nullptr);
        copy.copyFrom(&copy);
        copy = copy;
        QCOMPARE(copy.listSize(), 3);

        TimedList a;
        TimedList b;
        QVERIFY(!(a != b));
        fill(a, {1, 2});
        fill(b, {1, 2});
        QVERIFY(!(a != b));
        b.insert(QVariant(3), 1);
        QVERIFY(a != b);
        // Puts the entry back first, so that the frame rate is the only difference left for the
        // next check.
        b.insert(QVariant(2), 1);
        b.setFps(24);
        QVERIFY(a != b);
        a.setFps(std::nan(""));
        b.setFps(std::nan(""));
        QVERIFY(a != b);
        a.setFps(25);
        b.setFps(25);
        // The extra entry is null, yet it makes the lists differ: the size counts, not just the
        // values.
        b.append(null);
        QVERIFY(a != b);
    }

    // A copy made by value (as a QVariant holds one) belongs to no object, whatever the source's parent.
    void copyConstructionKeepsNoParent()
    {
        // The owner is declared before the source, so the source is destroyed first and leaves its
        // parent's child list. The other way round, the owner would try to delete an object on the
        // stack.
        QObject owner;
        TimedList source(&owner);
        fill(source, {1, QStringLiteral("a")}, 30);
        const TimedList copy(source);
        QCOMPARE(copy.parent(), nullptr);
        QCOMPARE(copy.fps(), 30.0);
        QCOMPARE(copy.entries(), source.entries());
    }

    void streamLayout()
    {
        TimedList list;
        fill(list, {42, null, QStringLiteral("ab")});
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << list;

        // Pins the stored format byte for byte, in QDataStream's default big-endian order: two
        // header words, the rate as a double, the entry count, then each QVariant as type, null
        // flag and data. The string's length is in bytes, so two UTF-16 characters give 4.
        const QByteArray expected = QByteArray::fromHex("43BFE8FC" "00000001"
                                                        "4039000000000000" // fps 25
                                                        "00000003"
                                                        "00000002" "00" "0000002A" // int 42
                                                        "00000000" "01"            // null entry
                                                        "0000000A" "00" "00000004" "00610062"); // "ab"
        QCOMPARE(bytes.toHex(), expected.toHex());

        TimedList read;
        // An entry from before the read must not survive it.
        read.append(5);
        QDataStream in(expected);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(read.fps(), 25.0);
        QCOMPARE(read.entries(), (Entries{42, null, QStringLiteral("ab")}));
        QVERIFY(!(read != list));
    }

    void streamRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // Hex text, not bytes: each row joins it to a header and converts the whole. Used
        // unchanged, it describes a list at 25 fps with one int, so the first two rows can only be
        // refused for their header.
        const QByteArray body = "4039000000000000" "00000001" "00000002" "00" "00000007";
        QTest::newRow("value series magic")
            << QByteArray::fromHex("79B10A0D" "00000001" + body) << int(QDataStream::ReadCorruptData);
        QTest::newRow("other version")
            << QByteArray::fromHex("43BFE8FC" "00000000" + body) << int(QDataStream::ReadCorruptData);
        // Two hex digits are one byte, so the last int has three of its four bytes.
        QTest::newRow("cut short")
            << QByteArray::fromHex("43BFE8FC" "00000001" + body.left(body.size() - 2))
            << int(QDataStream::ReadPastEnd);
        // The count announces 2147483647 entries while the data holds one. Reading has to stop at
        // the end of the data with an error.
        QTest::newRow("count beyond the data")
            << QByteArray::fromHex("43BFE8FC" "00000001" "4039000000000000" "7FFFFFFF" "00000002" "00" "00000007")
            << int(QDataStream::ReadPastEnd);
    }

    void streamRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        TimedList list;
        // Contents and rate differ from those in the streams, so a partial load would show. A
        // refused read must leave both as they were, which means the list may only change once
        // everything has been read.
        fill(list, {1, 2}, 30);
        QDataStream in(bytes);
        in >> list;
        QCOMPARE(int(in.status()), status);
        QCOMPARE(list.entries(), (Entries{1, 2}));
        QCOMPARE(list.fps(), 30.0);
    }

    void streamRoundTripOfValues()
    {
        OVTGraphValues series;
        series.append(1.25);
        TimedList list;
        fill(list, {QPointF(1.5, -2), QVariantMap{{"k", 3}}, null, QVariantList{1, "s"}}, 60);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Two objects go into one stream: the series can only be read back if the list
            // consumes exactly the bytes it wrote.
            out << list << series;
        }
        TimedList read;
        OVTGraphValues readSeries;
        QDataStream in(bytes);
        in >> read >> readSeries;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(!(read != list));
        QVERIFY(!(readSeries != series));
    }
};

// The test class declares Q_OBJECT in a .cpp file, so the code moc generates for it has to be
// included below, after the class is complete.
OVT_TEST_MAIN(TestTimedList)
#include "tst_timedlist.moc"
