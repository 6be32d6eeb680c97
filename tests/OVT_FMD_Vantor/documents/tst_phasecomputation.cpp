#include "fmddocumenttestdata.h"
#include "ovt_testmain.h"

#include <cmath>
#include <functional>

using namespace ovt::test;

namespace {

const double null = OVTGraphValues::nullValue();

// The hand-made test, one sample a second (fps 1, so an area is a plain sum of its frames' terms).
// FMD: B = 20, I = 5, V = 120: S = 25, T = 145, maximum window [25, 145], recovery [115, 145].
//
// Mean diameter (mm): 4.0 over the baseline (0..20), 3.9 in the cuff (21..24), 4.1 from 25, rising
// 0.01 a second from 40 to 4.4 at 70 and falling back to 4.1 at 100; 4.4 again at 90, a second
// equal maximum; 4.1 to the end.
//   baseline 4.0, maximum 4.4 first at 70 s, recovery 4.1;
//   FMD = (4.4 - 4.0) / 4.0 = 0.1, recovery ratio = 0.3 / 4.1.
// Positive shear (1/s): 100 over the baseline, missing in the cuff, 400 at 25 falling 10 a second
// to 100 at 55 with frame 30 missing, then 110 to the end. Above the baseline 100:
//   frames 25..55 give 300, 290, ..., 0, summing to 4650; frame 30 repeats frame 29's 260 instead
//   of 250: 4660; frames 56..145 add 90 x 10 = 900: whole area 5560;
//   up to the maximum at 70: 4660 + 15 x 10 = 4810. Maximum shear 400.
// Positive velocity (cm/s): 20 over the baseline, missing in the cuff, 60 at 25 falling 2 a second
// to 20 at 45, then 22. Above the baseline 20:
//   frames 25..45 give 40, 38, ..., 0, summing to 420; frames 46..145 add 100 x 2 = 200: 620;
//   up to 70: 420 + 25 x 2 = 470. Maximum velocity 60.
// Negative shear: -30 over the baseline, -20 after: its baseline -30.
OVTGraphValues handDiameter()
{
    OVTGraphValues series;
    series.setFps(1);
    for (int t = 0; t <= 145; ++t) {
        double d = 4.1;
        if (t <= 20)
            d = 4.0;
        else if (t <= 24)
            d = 3.9;
        else if (t >= 40 && t <= 100)
            d = 4.4 - 0.01 * std::abs(t - 70);
        if (t == 90)
            d = 4.4;
        series.append(d);
    }
    return series;
}

OVTGraphValues handShear()
{
    OVTGraphValues series;
    series.setFps(1);
    for (int t = 0; t <= 145; ++t) {
        if (t <= 20)
            series.append(100);
        else if (t <= 24 || t == 30)
            series.append(null);
        else if (t <= 55)
            series.append(400 - 10 * (t - 25));
        else
            series.append(110);
    }
    return series;
}

OVTGraphValues handVelocity()
{
    OVTGraphValues series;
    series.setFps(1);
    for (int t = 0; t <= 145; ++t) {
        if (t <= 20)
            series.append(20);
        else if (t <= 24)
            series.append(null);
        else if (t <= 45)
            series.append(60 - 2 * (t - 25));
        else
            series.append(22);
    }
    return series;
}

OVTGraphValues handNegativeShear()
{
    OVTGraphValues series;
    series.setFps(1);
    for (int t = 0; t <= 145; ++t)
        series.append(t <= 20 ? -30 : -20);
    return series;
}

template <typename Document>
void fillHandTest(Document& document)
{
    document.setMeanDiameter(handDiameter());
    document.setShearPositive(handShear());
    document.setShearNegative(handNegativeShear());
    document.setVelocityPositive(handVelocity());
    document.setDopplerEnabled(true);
}

void computeAll(QObject& document)
{
    QMetaObject::invokeMethod(&document, "computeAlerts");
    QMetaObject::invokeMethod(&document, "computeImplicitValues");
    QMetaObject::invokeMethod(&document, "computeResults");
}

const QByteArrayList fmdOutputs = {"baselineDiameter", "maximumDiameter", "recoveryDiameter", "maximumTimeDiameter",
                                   "baselineShear", "maximumShear", "baselineShearNeg", "baselineVelocity",
                                   "maximumVelocity", "fmd", "fmdr", "areaVasodilationShear",
                                   "areaVasodilationToMaxShear", "areaVasodilationVelocity",
                                   "areaVasodilationToMaxVelocity"};

// A value of either the null value or close to the expected one.
bool matches(double actual, double expected)
{
    if (expected == null || actual == null)
        return actual == expected;
    return qFuzzyCompare(actual, expected);
}

using Setup = std::function<void(OVTFMDDocumentFMD&)>;

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestPhaseComputation : public QObject
{
    Q_OBJECT

private slots:
    void handTestFMD()
    {
        OVTFMDDocumentFMD document;
        document.setBaselineDuration(20);
        document.setIschemiaDuration(5);
        document.setVasodilationDuration(120);
        fillHandTest(document);
        computeAll(document);
        QVERIFY(!document.baselineAlert() && !document.baselineFault() && !document.maximumFault());
        QVERIFY(!document.recoveryAlert() && !document.recoveryFault() && !document.videoDurationFault());
        QCOMPARE(document.baselineDiameter(), 4.0);
        QCOMPARE(document.maximumDiameter(), 4.4);
        QCOMPARE(document.maximumTimeDiameter(), 70.0);
        QCOMPARE(document.recoveryDiameter(), 4.1);
        QCOMPARE(document.fmd(), 0.1);
        QCOMPARE(document.fmd() * 100, 10.0);
        QCOMPARE(document.fmdr(), 0.3 / 4.1);
        QCOMPARE(document.baselineShear(), 100.0);
        QCOMPARE(document.maximumShear(), 400.0);
        QCOMPARE(document.baselineShearNeg(), -30.0);
        QCOMPARE(document.baselineVelocity(), 20.0);
        QCOMPARE(document.maximumVelocity(), 60.0);
        QCOMPARE(document.areaVasodilationShear(), 5560.0);
        QCOMPARE(document.areaVasodilationToMaxShear(), 4810.0);
        QCOMPARE(document.areaVasodilationVelocity(), 620.0);
        QCOMPARE(document.areaVasodilationToMaxVelocity(), 470.0);
    }

    // The same recording as a vasodilation test with B = 20 and V = 125: S = 20, T = 145. The cuff
    // seconds now lie in the vasodilation, where the missing shear repeats frame 20's term of 0, so
    // the areas stay as they were.
    void handTestVasodilation()
    {
        OVTFMDDocumentGTN document;
        document.setBaselineDuration(20);
        document.setVasodilationDuration(125);
        fillHandTest(document);
        computeAll(document);
        QCOMPARE(document.baselineDiameter(), 4.0);
        QCOMPARE(document.maximumDiameter(), 4.4);
        QCOMPARE(document.maximumTimeDiameter(), 70.0);
        QCOMPARE(document.fmd(), 0.1);
        QCOMPARE(document.areaVasodilationShear(), 5560.0);
        QCOMPARE(document.areaVasodilationToMaxShear(), 4810.0);
        QCOMPARE(document.areaVasodilationVelocity(), 620.0);
        QCOMPARE(document.areaVasodilationToMaxVelocity(), 470.0);
    }

    // The windows in frames at 25 fps, read off a diameter equal to its time: the maximum of a
    // window is its last second, a mean its middle.
    void windowsOfARecording_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("recovery");
        QTest::newRow("FMD 60/300/240: maximum in [360, 480], recovery [570, 600]")
            << true << 60.0 << 300.0 << 240.0 << 480.0 << 585.0;
        QTest::newRow("FMD 60/0/240: capped at 180") << true << 60.0 << 0.0 << 240.0 << 180.0 << 285.0;
        QTest::newRow("vasodilation 60/240: no cap") << false << 60.0 << 0.0 << 240.0 << 300.0 << null;
    }
    void windowsOfARecording()
    {
        QFETCH(bool, flowMediated);
        QFETCH(double, b);
        QFETCH(double, i);
        QFETCH(double, v);
        QFETCH(double, maximum);
        QFETCH(double, recovery);
        OVTGraphValues time;
        for (int frame = 0; frame <= 15000; ++frame)
            time.append(frame / 25.0);
        std::unique_ptr<StudyDocument> document(newDocument(flowMediated));
        document->setProperty("baselineDuration", b);
        if (flowMediated)
            document->setProperty("ischemiaDuration", i);
        document->setProperty("vasodilationDuration", v);
        document->setProperty("meanDiameter", QVariant::fromValue(time));
        computeAll(*document);
        QVERIFY(qFuzzyCompare(document->property("baselineDiameter").toDouble(), 30.0));
        QCOMPARE(document->property("maximumDiameter").toDouble(), maximum);
        QCOMPARE(document->property("maximumTimeDiameter").toDouble(), maximum);
        if (flowMediated)
            QVERIFY(matches(document->property("recoveryDiameter").toDouble(), recovery));
    }

    // Changes to the hand test, and the outputs they must give; every other output keeps its hand
    // value. Nothing comes out as NaN or infinite.
    void missingData_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QVariantMap>("expected");
        const auto nulls = [](const QByteArrayList& names) {
            QVariantMap map;
            for (const QByteArray& name : names)
                map.insert(QString::fromLatin1(name), null);
            return map;
        };
        QTest::newRow("recording of 9.9 s")
            << Setup([](OVTFMDDocumentFMD& d) {
                   d.setBaselineDuration(3);
                   d.setIschemiaDuration(3);
                   d.setVasodilationDuration(3.9);
               })
            << nulls(fmdOutputs);
        QTest::newRow("baseline of 4.9 s")
            << Setup([](OVTFMDDocumentFMD& d) { d.setMeanDiameterEditing({QVariant(QVariantList{0, 16})}); })
            << nulls({"baselineDiameter", "fmd"});
        QTest::newRow("baseline cut whole")
            << Setup([](OVTFMDDocumentFMD& d) { d.setMeanDiameterEditing({QVariant(QVariantList{0, 20})}); })
            << nulls({"baselineDiameter", "fmd"});
        QTest::newRow("no vasodilation")
            << Setup([](OVTFMDDocumentFMD& d) { d.setVasodilationDuration(0); })
            << nulls({"maximumDiameter", "maximumTimeDiameter", "recoveryDiameter", "maximumShear", "maximumVelocity",
                      "fmd", "fmdr", "areaVasodilationShear", "areaVasodilationToMaxShear", "areaVasodilationVelocity",
                      "areaVasodilationToMaxVelocity"});
        QTest::newRow("vasodilation of 119 s")
            << Setup([](OVTFMDDocumentFMD& d) { d.setVasodilationDuration(119); })
            << QVariantMap{{"recoveryDiameter", null}, {"fmdr", null}, {"areaVasodilationShear", 5550.0},
                           {"areaVasodilationVelocity", 618.0}};
        QTest::newRow("no Doppler")
            << Setup([](OVTFMDDocumentFMD& d) { d.setDopplerEnabled(false); })
            << nulls({"baselineShear", "maximumShear", "baselineShearNeg", "baselineVelocity", "maximumVelocity",
                      "areaVasodilationShear", "areaVasodilationToMaxShear", "areaVasodilationVelocity",
                      "areaVasodilationToMaxVelocity"});
        // 4 s of positive shear in the baseline: its baseline and the velocity's are gone, though the
        // velocity series is whole; the maxima stay.
        QTest::newRow("shear baseline of 4 s")
            << Setup([](OVTFMDDocumentFMD& d) {
                   for (int t = 4; t <= 20; ++t)
                       d.shearPositivePtr()->insert(null, t);
               })
            << nulls({"baselineShear", "baselineVelocity", "areaVasodilationShear", "areaVasodilationToMaxShear",
                      "areaVasodilationVelocity", "areaVasodilationToMaxVelocity"});
        // No shear up to the maximum: the area sums nothing there, 0.
        QTest::newRow("no shear before the maximum")
            << Setup([](OVTFMDDocumentFMD& d) {
                   for (int t = 25; t <= 70; ++t)
                       d.shearPositivePtr()->insert(null, t);
               })
            << QVariantMap{{"maximumShear", 110.0}, {"areaVasodilationShear", 750.0},
                           {"areaVasodilationToMaxShear", 0.0}};
        QTest::newRow("no shear after the baseline")
            << Setup([](OVTFMDDocumentFMD& d) {
                   for (int t = 21; t <= 145; ++t)
                       d.shearPositivePtr()->insert(null, t);
               })
            << [&] {
                   QVariantMap expected = nulls({"maximumShear", "maximumVelocity", "areaVasodilationShear",
                                                 "areaVasodilationVelocity"});
                   expected.insert(QStringLiteral("areaVasodilationToMaxShear"), 0.0);
                   return expected;
               }();
        // A sample that is not a number counts as valid, but no result is NaN.
        QTest::newRow("not a number in the baseline")
            << Setup([](OVTFMDDocumentFMD& d) { d.meanDiameterPtr()->insert(qQNaN(), 3); })
            << nulls({"baselineDiameter", "fmd"});
        QTest::newRow("not a number over the vasodilation")
            << Setup([](OVTFMDDocumentFMD& d) {
                   for (int t = 25; t <= 145; ++t)
                       d.meanDiameterPtr()->insert(qQNaN(), t);
               })
            << nulls({"maximumDiameter", "maximumTimeDiameter", "recoveryDiameter", "fmd", "fmdr",
                      "areaVasodilationToMaxShear", "areaVasodilationToMaxVelocity"});
        QTest::newRow("baseline diameter of 0")
            << Setup([](OVTFMDDocumentFMD& d) {
                   for (int t = 0; t <= 20; ++t)
                       d.meanDiameterPtr()->insert(0.0, t);
               })
            << QVariantMap{{"baselineDiameter", 0.0}, {"fmd", null}};
        // A damaged series without a frame rate holds no valid seconds.
        QTest::newRow("diameter without a frame rate")
            << Setup([](OVTFMDDocumentFMD& d) { d.meanDiameterPtr()->setFps(0); })
            << nulls({"baselineDiameter", "maximumDiameter", "recoveryDiameter", "maximumTimeDiameter", "fmd", "fmdr",
                      "areaVasodilationToMaxShear", "areaVasodilationToMaxVelocity"});
    }
    void missingData()
    {
        QFETCH(Setup, setup);
        QFETCH(QVariantMap, expected);
        OVTFMDDocumentFMD reference;
        reference.setBaselineDuration(20);
        reference.setIschemiaDuration(5);
        reference.setVasodilationDuration(120);
        fillHandTest(reference);
        computeAll(reference);

        OVTFMDDocumentFMD document;
        document.setBaselineDuration(20);
        document.setIschemiaDuration(5);
        document.setVasodilationDuration(120);
        fillHandTest(document);
        setup(document);
        computeAll(document);
        for (const QByteArray& name : fmdOutputs) {
            const double actual = document.property(name.constData()).toDouble();
            QVERIFY2(std::isfinite(actual), name.constData());
            const double want = expected.contains(QString::fromLatin1(name))
                                    ? expected.value(QString::fromLatin1(name)).toDouble()
                                    : reference.property(name.constData()).toDouble();
            QVERIFY2(matches(actual, want), qPrintable(QStringLiteral("%1: %2, expected %3")
                                                           .arg(QLatin1String(name))
                                                           .arg(actual)
                                                           .arg(want)));
        }
    }

    // The review writes the values it shows; the results follow from them alone.
    void resultsFromWrittenValues()
    {
        OVTFMDDocumentFMD document;
        document.setBaselineDuration(20);
        document.setIschemiaDuration(5);
        document.setVasodilationDuration(120);
        fillHandTest(document);
        document.setBaselineDiameter(4.0);
        document.setMaximumDiameter(4.2);
        document.setRecoveryDiameter(4.0);
        document.setMaximumTimeDiameter(null);
        document.setBaselineShear(100);
        document.setMaximumShear(400);
        document.computeResults();
        QCOMPARE(document.fmd(), (4.2 - 4.0) / 4.0);
        QCOMPARE(document.fmdr(), (4.2 - 4.0) / 4.0);
        QCOMPARE(document.areaVasodilationShear(), 5560.0);
        // Without a time of the maximum there is no window to it.
        QCOMPARE(document.areaVasodilationToMaxShear(), null);
    }

    // Alerts, values and results run again after the review's cuts: the stored series stays whole.
    void reviewCutsRecomputeFromACopy()
    {
        OVTFMDDocumentFMD document;
        document.setBaselineDuration(20);
        document.setIschemiaDuration(5);
        document.setVasodilationDuration(120);
        fillHandTest(document);
        // Cut the first maximum: the second, equal one at 90 s takes its place.
        document.setMeanDiameterEditing({QVariant(QVariantList{69, 71})});
        computeAll(document);
        QCOMPARE(document.maximumDiameter(), 4.4);
        QCOMPARE(document.maximumTimeDiameter(), 90.0);
        QCOMPARE(document.meanDiameter().valueAt(70), 4.4);
        // Up to 90 s: 4810 + 20 x 10 for 71..90.
        QCOMPARE(document.areaVasodilationToMaxShear(), 5010.0);
    }
};

OVT_TEST_MAIN(TestPhaseComputation)
#include "tst_phasecomputation.moc"
