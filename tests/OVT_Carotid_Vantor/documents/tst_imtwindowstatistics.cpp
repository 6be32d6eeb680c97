#include "ovt_testmain.h"

#include "documents/imtwindowstatistics.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <cmath>

namespace {

constexpr double N = ovt::nullValue;

// Frames 0-9 at 25 fps (0 to 0.36 s): 0.5, 0.6, ..., 1.4 mm.
void fillRamp(OVTGraphValues& imt)
{
    for (int frame = 0; frame < 10; ++frame)
        imt.append(0.5 + 0.1 * frame);
}

// A list of cuts, each [from, to].
QVariantList cutList(std::initializer_list<QVariantList> cuts)
{
    QVariantList list;
    for (const QVariantList& cut : cuts)
        list.append(QVariant(cut));
    return list;
}

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-12 * std::abs(expected);
}

} // namespace

class TestImtWindowStatistics : public QObject
{
    Q_OBJECT

private slots:
    // Cutting frames 2-7 (0.08 to 0.28 s) leaves 0.5, 0.6, 1.3, 1.4: mean 0.95, min 0.5, max 1.4, and
    // the population deviation √(((0.45² + 0.35²) · 2) / 4) = √0.1625.
    void cutsLeaveTheirSamplesOutOnACopy()
    {
        OVTGraphValues imt;
        fillRamp(imt);
        const QList<double> before = imt.values();
        const ImtWindowStatistics stats = imtwindowstatistics::compute(imt, cutList({{0.08, 0.28}}), 0, 0.36);
        QVERIFY(near(stats.mean, 0.95));
        QVERIFY(near(stats.min, 0.5));
        QVERIFY(near(stats.max, 1.4));
        QVERIFY(near(stats.std, std::sqrt(0.1625)));
        QCOMPARE(imt.values(), before);
    }

    // The statistics cover the window only: [0.2, 0.28] holds frames 5-7, 1.0 to 1.2.
    void statisticsCoverTheWindow()
    {
        OVTGraphValues imt;
        fillRamp(imt);
        const ImtWindowStatistics stats = imtwindowstatistics::compute(imt, {}, 0.2, 0.28);
        QVERIFY(near(stats.mean, 1.1));
        QVERIFY(near(stats.min, 1.0));
        QVERIFY(near(stats.max, 1.2));
    }

    // Two ends on one frame cut nothing; a short entry is passed over.
    void degenerateCutsCutNothing_data()
    {
        QTest::addColumn<QVariantList>("cuts");
        QTest::newRow("same frame") << cutList({{0.1, 0.11}});
        QTest::newRow("one number") << cutList({{0.1}});
        QTest::newRow("not a list") << QVariantList{QVariant(0.1)};
    }
    void degenerateCutsCutNothing()
    {
        QFETCH(QVariantList, cuts);
        OVTGraphValues imt;
        fillRamp(imt);
        QVERIFY(near(imtwindowstatistics::compute(imt, cuts, 0, 0.36).mean, 0.95));
    }

    void everythingCutGivesNull()
    {
        OVTGraphValues imt;
        fillRamp(imt);
        const ImtWindowStatistics stats = imtwindowstatistics::compute(imt, cutList({{0.0, 0.36}}), 0, 0.36);
        QCOMPARE(stats.mean, N);
        QCOMPARE(stats.min, N);
        QCOMPARE(stats.max, N);
        QCOMPARE(stats.std, N);
    }

    // Cuts apply in order; a later one over an earlier one changes nothing more.
    void overlappingCuts()
    {
        OVTGraphValues imt;
        fillRamp(imt);
        const QVariantList cuts = cutList({{0.0, 0.12}, {0.08, 0.2}});
        // Frames 0-5 cut: 1.1, 1.2, 1.3, 1.4 remain.
        QVERIFY(near(imtwindowstatistics::compute(imt, cuts, 0, 0.36).mean, 1.25));
    }
};

OVT_TEST_MAIN(TestImtWindowStatistics)
#include "tst_imtwindowstatistics.moc"
