/*
 * Checks the undo history of intervals deleted from a graph series. Deletions go through the
 * history, which copies the series at the first attempt with a valid pair, passes the deletion on
 * and records it only if the series accepts it. An insert index separates the applied entries from
 * the undone ones, and undo and restore get deleted samples back from the copy. The tests fill a
 * series with a ramp, so that a wrong, shifted or missing frame shows up when the values are
 * compared.
 */
#include "ovt_testmain.h"
#include "graphs/graphedithistory.h"
#include "series/ovtgraphvalues.h"

#include <QSignalSpy>

#include <memory>

namespace {

const double N = OVTGraphValues::nullValue();

// Ten seconds at 25 fps of a ramp, so that every frame is told apart.
void fillRamp(OVTGraphValues& series, int count = 251)
{
    // Clearing comes first because it makes the samples count as new data, to which no earlier
    // history applies. The default of 251 samples covers frames 0 to 250, which is 0 to 10 seconds
    // with both ends included.
    series.clear();
    series.setFps(25);
    for (int i = 0; i < count; ++i)
        series.append(i);
}

// The ramp with frames from..to (inclusive, by frame) set to null.
QList<double> rampWithout(const QList<QPair<int, int>>& holes, int count = 251)
{
    // Holes are given in frames while deletions are given in seconds, so the callers multiply by
    // 25: the interval 5.0 to 6.0 is the hole 125 to 150.
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(i);
    for (const auto& hole : holes) {
        for (int i = hole.first; i <= hole.second; ++i)
            values[i] = N;
    }
    return values;
}

// An interval in seconds, in the form deleteInterval() takes and history() returns.
QVariantList pair(double from, double to)
{
    return QVariantList{from, to};
}

} // namespace

class TestGraphEditHistory : public QObject
{
    Q_OBJECT

    OVTGraphValues m_series;
    // Declared after the series it refers to, so it is destroyed first. The series is shared by
    // the tests and refilled in init(), while the history is new for each test and data row.
    std::unique_ptr<GraphEditHistory> m_history;

private slots:
    void init()
    {
        fillRamp(m_series);
        m_history = std::make_unique<GraphEditHistory>();
        m_history->setSeries(&m_series);
    }

    void cleanup() { m_history.reset(); }

    void deletionIsRecorded()
    {
        QSignalSpy edited(m_history.get(), &GraphEditHistory::edited);
        // Attaching a series does not copy it; the copy appears with the first deletion below.
        QVERIFY(!m_history->originalValues());
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.5)));
        // The explicit QVariant keeps the pair together as one entry: the history is a list of
        // pairs, not a flat list of numbers.
        QCOMPARE(m_history->history(), QVariantList{QVariant(pair(1.0, 2.5))});
        QCOMPARE(m_history->insertIndex(), 1);
        QVERIFY(m_history->canUndo());
        QVERIFY(!m_history->canRedo());
        QCOMPARE(edited.count(), 1);
        // 2.5 seconds is frame 62.5, which is rounded up to 63, and the frame at the end is
        // deleted too.
        QCOMPARE(m_series.values(), rampWithout({{25, 63}}));
        QVERIFY(m_history->originalValues());
        QCOMPARE(m_history->originalValues()->values(), rampWithout({}));
    }

    void refusedDeletionsAreNotRecorded_data()
    {
        QTest::addColumn<QVariantList>("interval");
        // An attempt the series refuses still takes the copy; one that is not an interval does not.
        QTest::addColumn<bool>("copied");
        QTest::newRow("empty range") << pair(2.0, 2.0) << true;
        // Lies within the gap that the test makes from 4.0 to 5.0, so there is nothing left to
        // delete.
        QTest::newRow("inside a gap") << pair(4.1, 4.5) << true;
        QTest::newRow("not a pair") << QVariantList{1.0} << false;
        // The strings could be converted to numbers, but the entries must already be numeric.
        QTest::newRow("not numbers") << QVariantList{QStringLiteral("1"), QStringLiteral("2")} << false;
    }

    void refusedDeletionsAreNotRecorded()
    {
        QFETCH(QVariantList, interval);
        QFETCH(bool, copied);
        // Deletes directly on the series, bypassing the history, so the gap exists while the
        // history is still empty and no copy has been taken.
        QVERIFY(m_series.deleteInterval(4.0, 5.0));
        const QList<double> before = m_series.values();
        QSignalSpy edited(m_history.get(), &GraphEditHistory::edited);
        QVERIFY(!m_history->deleteInterval(interval));
        QCOMPARE(m_history->history(), QVariantList());
        QCOMPARE(m_history->insertIndex(), 0);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(m_series.values(), before);
        QCOMPARE(m_history->originalValues() != nullptr, copied);
    }

    void undoRebuildsFromTheCopy()
    {
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.0)));
        QVERIFY(m_history->deleteInterval(pair(5.0, 6.0)));
        // Created after the two deletions, so it counts only the undo and the redo.
        QSignalSpy edited(m_history.get(), &GraphEditHistory::edited);
        QVERIFY(m_history->undo());
        // The series holds nulls in frames 125 to 150 by now, so their old values can only come
        // from the copy. The first hole must still be there afterwards.
        QCOMPARE(m_series.values(), rampWithout({{25, 50}}));
        QCOMPARE(m_history->insertIndex(), 1);
        QVERIFY(m_history->canRedo());
        QVERIFY(m_history->redo());
        QCOMPARE(m_series.values(), rampWithout({{25, 50}, {125, 150}}));
        QCOMPARE(edited.count(), 2);
        // With nothing left to redo the call returns false and sends no signal, so the count stays
        // at 2.
        QVERIFY(!m_history->redo());
        QCOMPARE(edited.count(), 2);
    }

    void newDeletionAfterUndoDropsTheUndone()
    {
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.0)));
        QVERIFY(m_history->deleteInterval(pair(5.0, 6.0)));
        QVERIFY(m_history->undo());
        QVERIFY(m_history->deleteInterval(pair(8.0, 9.0)));
        // The undone interval 5.0 to 6.0 is replaced, not kept behind the new one, and its frames
        // keep their values.
        QCOMPARE(m_history->history(), (QVariantList{QVariant(pair(1.0, 2.0)), QVariant(pair(8.0, 9.0))}));
        QVERIFY(!m_history->canRedo());
        QCOMPARE(m_series.values(), rampWithout({{25, 50}, {200, 225}}));
    }

    void restoreBringsBackTheUnedited()
    {
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.0)));
        QVERIFY(m_history->deleteInterval(pair(5.0, 6.0)));
        // Leaves one applied and one undone entry, so the test shows that restore() drops both
        // kinds.
        QVERIFY(m_history->undo());
        QList<QByteArray> order;
        connect(m_history.get(), &GraphEditHistory::edited, this, [&] { order.append("edited"); });
        connect(m_history.get(), &GraphEditHistory::restored, this, [&] { order.append("restored"); });
        QVERIFY(m_history->restore());
        // Listeners to restored() can rely on edited() having been sent before it.
        QCOMPARE(order, (QList<QByteArray>{"edited", "restored"}));
        QCOMPARE(m_series.values(), rampWithout({}));
        QVERIFY(!m_history->canUndo());
        QVERIFY(!m_history->canRedo());
        QCOMPARE(m_history->history(), QVariantList());
        // The copy stays for later deletions; an empty history has nothing to restore.
        QVERIFY(m_history->originalValues());
        QVERIFY(!m_history->restore());
        QCOMPARE(order.size(), 2);
    }

    void appliedHistoryReplaysTheSameState()
    {
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.0)));
        QVERIFY(m_history->deleteInterval(pair(3.0, 3.5)));
        QVERIFY(m_history->deleteInterval(pair(6.0, 7.0)));
        QVERIFY(m_history->undo());
        const QVariantList applied = m_history->getAppliedHistory();
        // Only entries before the insert index are returned; the undone 6.0 to 7.0 is left out.
        QCOMPARE(applied, (QVariantList{QVariant(pair(1.0, 2.0)), QVariant(pair(3.0, 3.5))}));

        OVTGraphValues reopened;
        fillRamp(reopened);
        GraphEditHistory replay;
        replay.setSeries(&reopened);
        // Replaying the entries in order on an unedited series with the same samples gives both
        // the same values and the same history, which is what makes the list sufficient for saving
        // the edits.
        for (const QVariant& entry : applied)
            QVERIFY(replay.deleteInterval(entry.toList()));
        QCOMPARE(reopened.values(), m_series.values());
        QCOMPARE(replay.getAppliedHistory(), applied);
    }

    // The copy belongs to the data shown: new data in the same series, or another series, start a
    // new history, so undo never brings back the previous recording.
    void newDataDropsCopyAndHistory_data()
    {
        QTest::addColumn<bool>("anotherSeries");
        QTest::newRow("new samples in the same series") << false;
        QTest::newRow("another series attached") << true;
    }

    void newDataDropsCopyAndHistory()
    {
        QFETCH(bool, anotherSeries);
        // Goes out of scope before cleanup() resets the history attached to it, so the history has
        // to cope with a series that disappears first.
        OVTGraphValues other;
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.0)));
        QSignalSpy historyChanged(m_history.get(), &GraphEditHistory::historyChanged);

        OVTGraphValues* shown = &m_series;
        if (anotherSeries) {
            shown = &other;
            m_history->setSeries(&other);
        }
        // 100 samples at 25 fps last just under 4 seconds. Values from 1000 upwards cannot be
        // confused with the ramp of 0 to 250.
        shown->clear();
        shown->setFps(25);
        for (int i = 0; i < 100; ++i)
            shown->append(1000 + i);

        // The exact number is left open, since attaching a series and clearing it may each be
        // reported.
        QVERIFY(historyChanged.count() >= 1);
        QVERIFY(!m_history->canUndo());
        QVERIFY(!m_history->originalValues());
        QVERIFY(!m_history->undo());
        QVERIFY(!m_history->restore());
        QCOMPARE(shown->values().first(), 1000.0);

        // A new deletion must take a new copy. Frame 30 lies in the deleted frames 25 to 50, so
        // finding 1030 there after the restore proves that the copy holds the new data.
        QVERIFY(m_history->deleteInterval(pair(1.0, 2.0)));
        QVERIFY(m_history->restore());
        QCOMPARE(shown->values().size(), 100);
        QCOMPARE(shown->values().first(), 1000.0);
        QCOMPARE(shown->values().at(30), 1030.0);
    }

    void seriesThatGoesAwayEndsTheHistory()
    {
        auto series = std::make_unique<OVTGraphValues>();
        fillRamp(*series);
        GraphEditHistory history;
        history.setSeries(series.get());
        QVERIFY(history.deleteInterval(pair(1.0, 2.0)));
        // The history does not own the series. Once the series is destroyed, its pointer must read
        // as null and the recorded deletion can no longer be undone.
        series.reset();
        QCOMPARE(history.series(), nullptr);
        QVERIFY(!history.canUndo());
        QVERIFY(!history.deleteInterval(pair(1.0, 2.0)));
    }

    // Each operation has to report failure when no series was ever attached, instead of using a
    // null pointer.
    void withoutSeriesNothingHappens()
    {
        GraphEditHistory history;
        QVERIFY(!history.deleteInterval(pair(1.0, 2.0)));
        QVERIFY(!history.originalValues());
        QVERIFY(!history.undo());
        QVERIFY(!history.redo());
        QVERIFY(!history.restore());
    }
};

OVT_TEST_MAIN(TestGraphEditHistory)
#include "tst_graphedithistory.moc"
