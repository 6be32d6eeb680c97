/*
 * Feeds documents of both examination kinds with phase durations and synthetic mean-diameter
 * series, then checks the flags that computeAlerts() raises. Each row of the main table gives the
 * durations, how many seconds of samples to keep and the flags expected; diameter() turns the
 * first two into a series, and the test body reaches the document by property name, so it serves
 * both types. The remaining tests cover the signals, the review's cuts and the stretch searched
 * for the maximum. Where flags are compared, the durations and the series go in first, because the
 * flags are read straight after the run.
 */
#include "fmddocumenttestdata.h"
#include "ovt_testmain.h"

#include <QSignalSpy>

using namespace ovt::test;

namespace {

constexpr double fps = 10; // valid seconds are whole frames / 10, so 4.9, 5, 19.9 and 20 s are exact

// Durations in seconds. start() is S and total() is T: 60/300/240 gives S = 360 and T = 600 when
// flow mediated; otherwise i does not count, and 60/0/240 gives 60 and 300.
struct Phases
{
    bool flowMediated;
    double b;
    double i;
    double v;
    double start() const { return flowMediated ? b + i : b; }
    double total() const { return start() + v; }
};

// Rounds instead of truncating: 600 - 4.9 = 595.1 s times 10 may land a hair below 5951 in
// floating point, and truncation would then shift the cut by one frame and falsify the rows at the
// thresholds.
int frameAt(double secs)
{
    return qRound(secs * fps);
}

// Both ends are included, so first = 200 and last = 600 blank 401 samples. With last below first
// nothing changes.
void nullFrames(OVTGraphValues& series, int first, int last)
{
    for (int frame = first; frame <= last; ++frame)
        series.insert(OVTGraphValues::nullValue(), frame);
}

// A mean diameter of 4 mm over the whole recording with gaps cut so that the baseline holds
// `baselineValid` seconds of samples (its first ones) and the recovery, the last 30 s but not before
// S, its last `recoveryValid` seconds; a negative figure leaves that phase whole.
OVTGraphValues diameter(const Phases& p, double baselineValid, double recoveryValid, bool maximumEmpty)
{
    OVTGraphValues series;
    series.setFps(fps);
    for (int frame = 0; frame <= frameAt(p.total()); ++frame)
        series.append(4.0);
    // Blanking starts at the frame of baselineValid itself, so 20 s keeps frames 0 to 199, which
    // is 200 samples at 10 per second. Zero blanks the whole baseline, which is why only a
    // negative figure can mean no gap.
    if (baselineValid >= 0)
        nullFrames(series, frameAt(baselineValid), frameAt(p.b));
    // The frame at T - recoveryValid is the last one blanked, so the count is exact at this end
    // too: with T = 600 and 4.9 s, frames 5700 to 5951 go and the 49 frames from 5952 to 6000
    // stay. The qMax keeps the gap from reaching back before S when V is under 30 s.
    if (recoveryValid >= 0)
        nullFrames(series, frameAt(qMax(p.total() - 30, p.start())), frameAt(p.total() - recoveryValid));
    if (maximumEmpty) // over the whole vasodilation, so that the cap does not matter
        nullFrames(series, frameAt(p.start()), frameAt(p.total()));
    return series;
}

// The flags expected of one run. The initialisers in the table are positional, so the order of
// these members must not change without them.
struct Flags
{
    bool baselineAlert;
    bool baselineFault;
    bool maximumFault;
    bool recoveryAlert;
    bool recoveryFault;
    bool videoDurationFault;
};

} // namespace

// Lets both structs serve as test columns. The macro specialises a Qt template, so it stands at
// global scope and after the complete types.
Q_DECLARE_METATYPE(Phases)
Q_DECLARE_METATYPE(Flags)

class TestPhaseFlags : public QObject
{
    Q_OBJECT

private slots:
    void alerts_data()
    {
        QTest::addColumn<Phases>("phases");
        QTest::addColumn<double>("baselineValid");
        QTest::addColumn<double>("recoveryValid");
        QTest::addColumn<bool>("maximumEmpty");
        QTest::addColumn<Flags>("expected");
        const Phases fmd{true, 60, 300, 240};
        const Phases gtn{false, 60, 0, 240};
        const Flags none{false, false, false, false, false, false};
        const Flags baselineAlert{true, false, false, false, false, false};
        const Flags baselineBoth{true, true, false, false, false, false};
        const Flags recoveryAlert{false, false, false, true, false, false};
        const Flags recoveryBoth{false, false, false, true, true, false};
        const Flags noMaximum{false, false, true, false, false, false};
        // The last 30 s lie inside the vasodilation, so blanking all of it empties the recovery
        // window too: in a flow-mediated document a missing maximum comes with both recovery
        // flags.
        const Flags noMaximumNoRecovery{false, false, true, true, true, false};
        QTest::newRow("FMD whole") << fmd << -1.0 << -1.0 << false << none;
        // The limits seen from both sides: 200 samples (20 s) raise nothing, 199 raise the alert,
        // 50 (5 s) still only the alert, and 49 add the fault. The recovery rows repeat the same
        // limits.
        QTest::newRow("FMD baseline 20 s") << fmd << 20.0 << -1.0 << false << none;
        QTest::newRow("FMD baseline 19.9 s") << fmd << 19.9 << -1.0 << false << baselineAlert;
        QTest::newRow("FMD baseline 5 s") << fmd << 5.0 << -1.0 << false << baselineAlert;
        QTest::newRow("FMD baseline 4.9 s") << fmd << 4.9 << -1.0 << false << baselineBoth;
        QTest::newRow("FMD baseline empty") << fmd << 0.0 << -1.0 << false << baselineBoth;
        QTest::newRow("FMD recovery 20 s") << fmd << -1.0 << 20.0 << false << none;
        QTest::newRow("FMD recovery 19.9 s") << fmd << -1.0 << 19.9 << false << recoveryAlert;
        QTest::newRow("FMD recovery 5 s") << fmd << -1.0 << 5.0 << false << recoveryAlert;
        QTest::newRow("FMD recovery 4.9 s") << fmd << -1.0 << 4.9 << false << recoveryBoth;
        QTest::newRow("FMD no maximum") << fmd << -1.0 << -1.0 << true << noMaximumNoRecovery;
        QTest::newRow("FMD V = 0") << Phases{true, 60, 300, 0} << -1.0 << -1.0 << false << noMaximumNoRecovery;
        // The recovery's samples are whole here, yet both of its flags are expected: a
        // vasodilation under 120 s raises them by its length alone, and exactly 120 s does not.
        QTest::newRow("FMD V = 119") << Phases{true, 60, 300, 119} << -1.0 << -1.0 << false << recoveryBoth;
        QTest::newRow("FMD V = 120") << Phases{true, 60, 300, 120} << -1.0 << -1.0 << false << none;
        // 3 + 3 + 3.9 = 9.9 s is under the 10 s a recording needs, and then every flag is
        // expected, even maximumFault, although the series has samples throughout the
        // vasodilation.
        QTest::newRow("FMD T = 9.9") << Phases{true, 3, 3, 3.9} << -1.0 << -1.0 << false
                                     << Flags{true, true, true, true, true, true};
        // Exactly 10 s is long enough: the flags come from the data (3 s of baseline, V below 120).
        QTest::newRow("FMD T = 10") << Phases{true, 3, 3, 4} << -1.0 << -1.0 << false
                                    << Flags{true, true, false, true, true, false};
        QTest::newRow("vasodilation whole") << gtn << -1.0 << -1.0 << false << none;
        QTest::newRow("vasodilation baseline 19.9 s") << gtn << 19.9 << -1.0 << false << baselineAlert;
        QTest::newRow("vasodilation baseline 4.9 s") << gtn << 4.9 << -1.0 << false << baselineBoth;
        QTest::newRow("vasodilation no maximum") << gtn << -1.0 << -1.0 << true << noMaximum;
        QTest::newRow("vasodilation V = 0") << Phases{false, 60, 0, 0} << -1.0 << -1.0 << false << noMaximum;
        // The 120 s rule belongs to the flow-mediated document; here 60 s of vasodilation raise
        // nothing.
        QTest::newRow("vasodilation V = 60, no recovery") << Phases{false, 60, 0, 60} << -1.0 << -1.0 << false
                                                          << none;
        // A whole baseline of 5 s would by its samples give the alert without the fault; the total
        // of 9.9 s brings the fault as well.
        QTest::newRow("vasodilation T = 9.9") << Phases{false, 5, 0, 4.9} << -1.0 << -1.0 << false
                                              << Flags{true, true, true, false, false, true};
    }
    void alerts()
    {
        QFETCH(Phases, phases);
        QFETCH(double, baselineValid);
        QFETCH(double, recoveryValid);
        QFETCH(bool, maximumEmpty);
        QFETCH(Flags, expected);
        const OVTGraphValues series = diameter(phases, baselineValid, recoveryValid, maximumEmpty);
        std::unique_ptr<StudyDocument> document(newDocument(phases.flowMediated));
        // Properties are looked up by name at run time, so the base pointer is enough and the body
        // need not know which type newDocument() made.
        document->setProperty("baselineDuration", phases.b);
        if (phases.flowMediated)
            document->setProperty("ischemiaDuration", phases.i);
        document->setProperty("vasodilationDuration", phases.v);
        document->setProperty("meanDiameter", QVariant::fromValue(series));
        // invokeMethod returns false when the method cannot be called through the meta-object, so
        // that case fails here and does not show up later as a wrong flag.
        QVERIFY(QMetaObject::invokeMethod(document.get(), "computeAlerts"));
        QCOMPARE(document->property("baselineAlert").toBool(), expected.baselineAlert);
        QCOMPARE(document->property("baselineFault").toBool(), expected.baselineFault);
        QCOMPARE(document->property("maximumFault").toBool(), expected.maximumFault);
        QCOMPARE(document->property("videoDurationFault").toBool(), expected.videoDurationFault);
        // The vasodilation rows hold false in both recovery columns, and these are not compared
        // for them.
        if (phases.flowMediated) {
            QCOMPARE(document->property("recoveryAlert").toBool(), expected.recoveryAlert);
            QCOMPARE(document->property("recoveryFault").toBool(), expected.recoveryFault);
        }
    }

    // Every run tells the views, in a fixed order, whether or not a flag changed.
    void everyRunEmitsEachFlagOnce()
    {
        // A recording of 9.9 s raises flags in the first run; the second run finds them already
        // raised and has to signal all the same, in the same order.
        OVTFMDDocumentFMD fmd;
        fmd.setBaselineDuration(3);
        fmd.setIschemiaDuration(3);
        fmd.setVasodilationDuration(3.9);
        QStringList order;
        // Makes one recorder per signal. The name is captured by value because the parameter is
        // gone by the time the signal comes; the list is shared by reference.
        const auto note = [&order](const char* name) { return [&order, name] { order << QLatin1String(name); }; };
        connect(&fmd, &OVTFMDDocumentFMD::baselineAlertChanged, this, note("baselineAlertChanged"));
        connect(&fmd, &OVTFMDDocumentFMD::baselineFaultChanged, this, note("baselineFaultChanged"));
        connect(&fmd, &OVTFMDDocumentFMD::maximumFaultChanged, this, note("maximumFaultChanged"));
        connect(&fmd, &OVTFMDDocumentFMD::recoveryAlertChanged, this, note("recoveryAlertChanged"));
        connect(&fmd, &OVTFMDDocumentFMD::recoveryFaultChanged, this, note("recoveryFaultChanged"));
        connect(&fmd, &OVTFMDDocumentFMD::videoDurationFaultChanged, this, note("videoDurationFaultChanged"));
        fmd.computeAlerts();
        fmd.computeAlerts();
        const QStringList once = {"baselineAlertChanged", "baselineFaultChanged", "maximumFaultChanged",
                                  "recoveryAlertChanged", "recoveryFaultChanged", "videoDurationFaultChanged"};
        QCOMPARE(order, once + once);

        OVTFMDDocumentGTN gtn;
        QSignalSpy baseline(&gtn, &OVTFMDDocumentGTN::baselineAlertChanged);
        QSignalSpy duration(&gtn, &OVTFMDDocumentGTN::videoDurationFaultChanged);
        gtn.computeAlerts();
        QCOMPARE(baseline.count(), 1);
        QCOMPARE(duration.count(), 1);
    }

    // The review's cuts apply to a copy: the stored mean diameter stays whole.
    void cutOverTheBaselineLeavesTheSeries()
    {
        OVTFMDDocumentFMD document;
        document.setBaselineDuration(60);
        document.setIschemiaDuration(300);
        document.setVasodilationDuration(240);
        document.setMeanDiameter(diameter({true, 60, 300, 240}, -1, -1, false));
        // An edit is a pair of times in seconds. 0 to 60 takes out the whole baseline, which
        // raises both of its flags, while the vasodilation from 360 s on keeps its maximum.
        document.setMeanDiameterEditing({QVariant(QVariantList{0, 60})});
        document.computeAlerts();
        QVERIFY(document.baselineAlert());
        QVERIFY(document.baselineFault());
        QVERIFY(!document.maximumFault());
        // Frames 0 to 600 with both ends counted make 601 valid samples, so the cut has not
        // reached the stored series.
        QCOMPARE(document.meanDiameter().countValidData(0, 60), 601);
    }

    // A cut that is not two numbers is skipped; the others still apply.
    void malformedCutIsSkipped()
    {
        OVTFMDDocumentFMD document;
        document.setBaselineDuration(60);
        document.setIschemiaDuration(300);
        document.setVasodilationDuration(240);
        document.setMeanDiameter(diameter({true, 60, 300, 240}, -1, -1, false));
        // A list of one number, a string and a proper interval. The good one comes last, so it
        // takes effect only if the run goes on after the bad entries.
        document.setMeanDiameterEditing(
            {QVariant(QVariantList{10}), QStringLiteral("x"), QVariant(QVariantList{0, 59})});
        MessageCatcher log;
        document.computeAlerts();
        QVERIFY(log.contains(QStringLiteral("Mean diameter edit skipped, not an interval of two numbers: "
                                            "QVariant(QVariantList, QList(QVariant(int, 10)))")));
        // Cut up to 59 s: the ten frames from 59.1 s to 60 s are left, 1 s of samples.
        QVERIFY(document.baselineFault());
    }

    // The FMD maximum is searched in the first 120 s of the vasodilation only; the vasodilation
    // document searches all of it.
    void peakBeyondTheCap_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("maximumFault");
        QTest::newRow("FMD") << true << true;
        QTest::newRow("vasodilation") << false << false;
    }
    void peakBeyondTheCap()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, maximumFault);
        const Phases phases{flowMediated, 60, flowMediated ? 300.0 : 0.0, 240};
        OVTGraphValues series = diameter(phases, -1, -1, true);
        // For FMD this is 360 + 150 = 510 s, past the end of the search at 480 s, so no maximum is
        // found. For vasodilation it is 60 + 150 = 210 s, inside the 60 to 300 s searched.
        series.insert(4.5, frameAt(phases.start() + 150)); // the only sample after S
        std::unique_ptr<StudyDocument> document(newDocument(flowMediated));
        document->setProperty("baselineDuration", phases.b);
        if (flowMediated)
            document->setProperty("ischemiaDuration", phases.i);
        document->setProperty("vasodilationDuration", phases.v);
        document->setProperty("meanDiameter", QVariant::fromValue(series));
        QMetaObject::invokeMethod(document.get(), "computeAlerts");
        QCOMPARE(document->property("maximumFault").toBool(), maximumFault);
    }
};

OVT_TEST_MAIN(TestPhaseFlags)
#include "tst_phaseflags.moc"
