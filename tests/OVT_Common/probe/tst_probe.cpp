/*
 * Checks the answers of the Probe base class and of DummyProbe, mostly through tables. The data
 * slots add rows that pair a function taking a Probe with the QVariant it should return; the
 * matching test slot builds a new probe for each row, calls the function and compares. Helpers
 * pack a result flag together with output arguments or a getter's value into one list, so a single
 * comparison covers a whole operation. The remaining slots test what a table shows poorly: fresh
 * state, the image signal, scan state, a partly filled struct and a log message.
 */
#include "ovt_testmain.h"

#include "probe/dummyprobe.h"
#include "probe/probe.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace ovt::test;

namespace {

// A kind that supplies only what every kind must; everything else answers as the base does.
class BareProbe : public Probe
{
public:
    QString getProbeName() const override { return QStringLiteral("BARE"); }
    QString getVersion() const override { return {}; }
    QString getProbeInfos() const override { return {}; }
    bool initialize() override { return true; }
    bool scan() override { return true; }
    bool freeze() override { return true; }
    bool isScanOn() const override { return false; }
    void connectProbe(QString, QString) override {}
    void toPixel(double& outX, double& outY, double, double) const override { outX = outY = 0; }
    void toMM(double& outX, double& outY, double, double) const override { outX = outY = 0; }
    // The four range fillers return false and leave their arguments alone. That differs from
    // DummyProbe, whose rows expect false as well but with 0, 100 and 1 written.
    bool getPowerRange(int&, int&, int&) const override { return false; }
    bool getGainRange(int&, int&, int&) const override { return false; }
    bool getDepthRange(int&, int&, int&) const override { return false; }
    bool getAngleRange(int&, int&, int&) const override { return false; }
    std::vector<int> getDepthValues() const override { return {}; }
    std::vector<int> getPowerValues() const override { return {}; }
    std::vector<int> getGainValues() const override { return {}; }
    std::vector<int> getDynamicValues() const override { return {}; }
    std::vector<int> getFrequencyValues() const override { return {}; }
    std::vector<int> getFrameAveragingValues() const override { return {}; }
    QStringList getFocusValues() const override { return {}; }
    QStringList getImageResolutions() const override { return {}; }
    int getPowerValue() const override { return 0; }
    int getGainValue() const override { return 0; }
    int getDepthValue() const override { return 0; }
    int getDynamicValue() const override { return 0; }
    int getFrequencyValue() const override { return 0; }
    int getFocusPointIndex() const override { return 0; }
    int getFrameAveragingValue() const override { return 0; }
    int getAngleValue() const override { return 0; }
    int getImageResolutionIdx() const override { return 0; }
    double getRealDepthValue() const override { return 0; }
    double getRealCalibrationValue() const override { return 0; }
    int getNumFocusPoints() const override { return 0; }
    // Leaves the struct exactly as the caller filled it.
    void getFocalZoneInfo(int, FocalZoneInfo&) const override {}
    bool setPowerValue(int) override { return false; }
    bool setGainValue(int) override { return false; }
    bool setDepthValue(int) override { return false; }
    bool setDynamicValue(int) override { return false; }
    bool setFrequencyValue(int) override { return false; }
    bool setFocusPointIndex(int) override { return false; }
    bool setFrameAveragingValue(int) override { return false; }
    bool setAngleValue(int) override { return false; }
    bool setImageResolution(int) override { return false; }
    bool hasCFM() const override { return false; }
};

using Answer = std::function<QVariant(Probe&)>;

// Arguments the caller sets before asking, so that "untouched" shows.
constexpr int unset = -7;

// A range operation's answer: {result, min, max, step}.
QVariant range(bool (Probe::*operation)(int&, int&, int&) const, const Probe& probe)
{
    // All three start at -7, a value no row expects from a working range, so an operation that
    // writes nothing gives {false, -7, -7, -7} and cannot be confused with one that writes zeros.
    int min = unset;
    int max = unset;
    int step = unset;
    // A call through a pointer to a virtual member still dispatches on the object, so
    // &Probe::getPowerRange runs DummyProbe's override when the row is given a DummyProbe.
    const bool ok = (probe.*operation)(min, max, step);
    return QVariantList{ok, min, max, step};
}

// Builds the expected side in the same order and with the same element types as range(), so the
// two lists compare element by element. For example, rangeOf(true, 0, 100, 1) matches an operation
// that returned true and wrote 0, 100 and 1.
QVariantList rangeOf(bool ok, int min, int max, int step)
{
    return {ok, min, max, step};
}

// What range() yields when the operation returns false and writes none of its arguments: {false,
// -7, -7, -7}.
const QVariantList untouched = rangeOf(false, unset, unset, unset);

// Turns a vector into a QVariantList so that it fits the "expected" column: {0, 1, 2} becomes a
// list of three variants, and an empty vector becomes an empty list, which the base rows compare
// with QVariantList(). T is deduced from the getter, so the helper serves any element type that
// QVariant can hold.
template <typename T>
QVariant list(const std::vector<T>& values)
{
    QVariantList out;
    for (const T& v : values)
        out.append(QVariant::fromValue(v));
    return out;
}

// A setter followed by its getter: the base accepts nothing and stores nothing.
template <typename Set, typename Get, typename V>
QVariant setThenGet(Probe& probe, Set set, Get get, V value)
{
    // The setter runs in its own statement, before the getter, so the value read back is the one
    // left after the attempt. Callers pass a value that differs from the expected reading: 5
    // against 0 gives {false, 0}, whereas a setter that stored its argument would give 5 as the
    // second element.
    const bool accepted = (probe.*set)(value);
    return QVariantList{accepted, QVariant::fromValue((probe.*get)())};
}

} // namespace

// Lets QtTest keep an Answer in a table column. The macro specialises a Qt template, so it must
// stand outside the unnamed namespace and ahead of the first addColumn<Answer>().
Q_DECLARE_METATYPE(Answer)

class TestProbe : public QObject
{
    Q_OBJECT

    static void addRow(const char* name, Answer answer, const QVariant& expected)
    {
        // The order of the two values must follow columns(): the function first, then the expected
        // QVariant. Since the parameter is a QVariant, rows can pass plain values such as 0u,
        // false or a QString and have them converted on the way in.
        QTest::newRow(name) << answer << expected;
    }
    // Has to run before the first addRow() of a data slot, because QtTest needs the columns before
    // it takes rows. The column names must equal the variable names given to QFETCH in
    // baseAnswers() and dummyAnswers(), which look them up by that text.
    static void columns()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QVariant>("expected");
    }

private slots:
    // QtTest runs private slots as tests. A slot whose name ends in _data is not a test itself: it
    // fills the table for the slot of the same name without the suffix, so the two names have to
    // be changed together.
    void freshProbe();
    void baseAnswers_data();
    void baseAnswers();
    void dummyAnswers_data();
    void dummyAnswers();
    void dummyInitializeShowsItsPicture();
    void dummyScanAndFreeze();
    void dummyFocalZoneLeavesTheZoneLimits();
    void dummyLogsWhenUnloaded();
};

// Looks at a probe on which nothing has been called yet: id 0, no picture, and a frame rate of 0.
void TestProbe::freshProbe()
{
    BareProbe probe;
    // QCOMPARE wants both sides to have the same type, hence the cast to qint16.
    QCOMPARE(probe.getProbeId(), qint16(0));
    QVERIFY(probe.getCurrentImage().isNull());
    // Reads the value by name through Qt's property system, while the videoFps row below calls the
    // C++ getter.
    QCOMPARE(probe.property("videoFps").toUInt(), 0u);
}

// One row for each operation the base class answers itself. BareProbe overrides none of the
// operations asked here, so a changed result points at Probe. The row name appears in the failure
// message, which is why each one names the operation.
void TestProbe::baseAnswers_data()
{
    columns();
    addRow("videoFps", [](Probe& p) { return QVariant(p.videoFps()); }, 0u);
    addRow("getProbeModel", [](Probe& p) { return QVariant(p.getProbeModel()); }, QString());
    addRow("getMaxActiveFocusPoints", [](Probe& p) { return QVariant(p.getMaxActiveFocusPoints()); }, 1);
    addRow("getNumActiveFocusPoints", [](Probe& p) { return QVariant(p.getNumActiveFocusPoints()); }, 1);
    // These four rows walk the edges of the accepted range. With a maximum of 1, the values tried
    // are -1 (refused), 0 (accepted), 1 (accepted) and 2 (refused).
    addRow("setNumActiveFocusPoints -1", [](Probe& p) { return QVariant(p.setNumActiveFocusPoints(-1)); }, false);
    addRow("setNumActiveFocusPoints 0", [](Probe& p) { return QVariant(p.setNumActiveFocusPoints(0)); }, true);
    // The limit is read from the probe instead of being written as 1, so this row and the next
    // follow the maximum if it changes.
    addRow("setNumActiveFocusPoints max",
           [](Probe& p) { return QVariant(p.setNumActiveFocusPoints(p.getMaxActiveFocusPoints())); }, true);
    addRow("setNumActiveFocusPoints max + 1",
           [](Probe& p) { return QVariant(p.setNumActiveFocusPoints(p.getMaxActiveFocusPoints() + 1)); }, false);
    addRow("getNumTgcPoints", [](Probe& p) { return QVariant(p.getNumTgcPoints()); }, 1);
    // The base describes a single TGC point with value 1 at depth 1, and the setter row below
    // expects any change to be refused.
    addRow("getTgcValue", [](Probe& p) { return QVariant(p.getTgcValue(0)); }, 1);
    addRow("getTgcPointDepth", [](Probe& p) { return QVariant(p.getTgcPointDepth(0)); }, 1);
    addRow("setTgcValue", [](Probe& p) { return QVariant(p.setTgcValue(0, 50)); }, false);
    // The one range in this table that is expected to succeed: the base returns true and writes 0
    // to 100 in steps of 1, although setTgcValue(0, 50) is refused.
    addRow("getTgcRange", [](Probe& p) { return range(&Probe::getTgcRange, p); }, rangeOf(true, 0, 100, 1));
    addRow("getZeroOfYScale", [](Probe& p) { return QVariant(p.getZeroOfYScale()); }, 0);
    addRow("isCFMEnabled", [](Probe& p) { return QVariant(p.isCFMEnabled()); }, false);
    addRow("enableCFM", [](Probe& p) { return QVariant(p.enableCFM(true)); }, false);
    addRow("getCfmPowerRange", [](Probe& p) { return range(&Probe::getCfmPowerRange, p); }, untouched);
    // Expects {false, 0}: the 5 is neither accepted nor returned by the getter afterwards. The
    // other setter rows of this table follow the same pattern with their own types.
    addRow("setCfmPowerValue",
           [](Probe& p) { return setThenGet(p, &Probe::setCfmPowerValue, &Probe::getCfmPowerValue, 5); },
           QVariantList{false, 0});
    addRow("getCfmGainRange", [](Probe& p) { return range(&Probe::getCfmGainRange, p); }, untouched);
    addRow("setCfmGainValue",
           [](Probe& p) { return setThenGet(p, &Probe::setCfmGainValue, &Probe::getCfmGainValue, 5); },
           QVariantList{false, 0});
    // The mode switch is judged by its effect alone: after asking for pulsed wave, isPWMode() must
    // still say false, because the base has no such mode to enter.
    addRow("setBPWDMode",
           [](Probe& p) {
               p.setBPWDMode();
               return QVariant(p.isPWMode());
           },
           false);
    addRow("setBMode",
           [](Probe& p) {
               p.setBMode();
               return QVariant(p.isPWMode());
           },
           false);
    addRow("changePwLinePosition", [](Probe& p) { return QVariant(p.changePwLinePosition(1)); }, false);
    addRow("changeSamleVolumePosition", [](Probe& p) { return QVariant(p.changeSamleVolumePosition(1)); }, false);
    addRow("changeSampleVolumeSize", [](Probe& p) { return QVariant(p.changeSampleVolumeSize(1)); }, false);
    // This operation is judged by its output arguments alone, so the marker value is the whole
    // test: three times -7 means that nothing was written, while a base that cleared them would
    // give zeros and fail the row.
    addRow("getLineSelectorPosition",
           [](Probe& p) {
               int x = unset;
               int y = unset;
               int size = unset;
               p.getLineSelectorPosition(x, y, size);
               return QVariant(QVariantList{x, y, size});
           },
           QVariantList{unset, unset, unset});
    addRow("presetLineSelectorPosition", [](Probe& p) { return QVariant(p.presetLineSelectorPosition(1, 2, 3)); },
           false);
    addRow("setPwGain", [](Probe& p) { return setThenGet(p, &Probe::setPwGain, &Probe::getPwGain, 5); },
           QVariantList{false, 0});
    addRow("getPwGainRange", [](Probe& p) { return range(&Probe::getPwGainRange, p); }, untouched);
    // The frequency setter and getter work with doubles, so 4000.0 goes in and 0.0 is expected
    // back, whereas its range in the next row but one is still read as ints.
    addRow("setPwPrf", [](Probe& p) { return setThenGet(p, &Probe::setPwPrf, &Probe::getPwPrf, 4000.0); },
           QVariantList{false, 0.0});
    addRow("getPwPrfRange", [](Probe& p) { return range(&Probe::getPwPrfRange, p); }, untouched);
    addRow("setPwDynamicValue",
           [](Probe& p) { return setThenGet(p, &Probe::setPwDynamicValue, &Probe::getPwDynamicValue, 5); },
           QVariantList{false, 0});
    addRow("getPwDynamicRange", [](Probe& p) { return range(&Probe::getPwDynamicRange, p); }, untouched);
    addRow("setBaseline", [](Probe& p) { return setThenGet(p, &Probe::setBaseline, &Probe::getBaseline, 5); },
           QVariantList{false, 0});
    addRow("getBaselineRange", [](Probe& p) { return range(&Probe::getBaselineRange, p); }, untouched);
    addRow("setSweepSpeed", [](Probe& p) { return setThenGet(p, &Probe::setSweepSpeed, &Probe::getSweepSpeed, 5); },
           QVariantList{false, 0});
    addRow("getSweepSpeedValues", [](Probe& p) { return list(p.getSweepSpeedValues()); }, QVariantList());
    addRow("setPwAngle", [](Probe& p) { return setThenGet(p, &Probe::setPwAngle, &Probe::getPwAngle, 5); },
           QVariantList{false, 0});
    addRow("getPwAngleValues", [](Probe& p) { return list(p.getPwAngleValues()); }, QVariantList());
    addRow("setCorrectionAngle",
           [](Probe& p) { return setThenGet(p, &Probe::setCorrectionAngle, &Probe::getCorrectionAngle, 5); },
           QVariantList{false, 0});
    addRow("getCorrectionAngleRange", [](Probe& p) { return range(&Probe::getCorrectionAngleRange, p); }, untouched);
    // Passes true because the getter is expected to say false. Passing false could not tell a
    // stored value from an ignored one. The two "Enabled" rows further down rely on the same
    // choice.
    addRow("setInvertState",
           [](Probe& p) { return setThenGet(p, &Probe::setInvertState, &Probe::getInvertState, true); },
           QVariantList{false, false});
    // For text settings the unset answer is an empty QString, so any non-empty argument shows
    // whether it was kept.
    addRow("setLinesDensity",
           [](Probe& p) {
               return setThenGet(p, &Probe::setLinesDensity, &Probe::getLinesDensity, QStringLiteral("high"));
           },
           QVariantList{false, QString()});
    addRow("getLinesDensityValues", [](Probe& p) { return list(p.getLinesDensityValues()); }, QVariantList());
    addRow("setViewArea", [](Probe& p) { return setThenGet(p, &Probe::setViewArea, &Probe::getViewArea, 5); },
           QVariantList{false, 0});
    addRow("getViewAreaValues", [](Probe& p) { return list(p.getViewAreaValues()); }, QVariantList());
    addRow("setImageEnhancement",
           [](Probe& p) { return setThenGet(p, &Probe::setImageEnhancement, &Probe::getImageEnhancement, 5); },
           QVariantList{false, 0});
    addRow("getImageEnhancementValues", [](Probe& p) { return list(p.getImageEnhancementValues()); },
           QVariantList());
    addRow("setImageEnhancementEnabled",
           [](Probe& p) {
               return setThenGet(p, &Probe::setImageEnhancementEnabled, &Probe::getImageEnhancementEnabled, true);
           },
           QVariantList{false, false});
    addRow("setSpeckleReduction",
           [](Probe& p) {
               return setThenGet(p, &Probe::setSpeckleReduction, &Probe::getSpeckleReduction, QStringLiteral("on"));
           },
           QVariantList{false, QString()});
    addRow("getSpeckleReductionValues", [](Probe& p) { return list(p.getSpeckleReductionValues()); },
           QVariantList());
    addRow("setSpeckleReductionEnabled",
           [](Probe& p) {
               return setThenGet(p, &Probe::setSpeckleReductionEnabled, &Probe::getSpeckleReductionEnabled, true);
           },
           QVariantList{false, false});
    addRow("setRejection", [](Probe& p) { return setThenGet(p, &Probe::setRejection, &Probe::getRejection, 5); },
           QVariantList{false, 0});
    addRow("getRejectionRange", [](Probe& p) { return range(&Probe::getRejectionRange, p); }, untouched);
    addRow("setWallFilter", [](Probe& p) { return setThenGet(p, &Probe::setWallFilter, &Probe::getWallFilter, 5); },
           QVariantList{false, 0});
    addRow("getWallFilterRange", [](Probe& p) { return range(&Probe::getWallFilterRange, p); }, untouched);
    addRow("setScaleValue", [](Probe& p) { return setThenGet(p, &Probe::setScaleValue, &Probe::getScaleValue, 5); },
           QVariantList{false, 0});
    addRow("getScaleValues", [](Probe& p) { return list(p.getScaleValues()); }, QVariantList());
    addRow("setSoundVolume",
           [](Probe& p) { return setThenGet(p, &Probe::setSoundVolume, &Probe::getSoundVolume, 5); },
           QVariantList{false, 0});
    addRow("getSoundVolumeRange", [](Probe& p) { return range(&Probe::getSoundVolumeRange, p); }, untouched);
}

// Runs once for each row of baseAnswers_data().
void TestProbe::baseAnswers()
{
    // QFETCH declares a local variable and fills it from the column of the same name in the
    // current row.
    QFETCH(Answer, answer);
    QFETCH(QVariant, expected);
    // Made anew for each row, so a setter called in one row cannot influence another, and rows can
    // be added or moved freely.
    BareProbe probe;
    // Comparing two QVariants that hold lists compares their elements too, so a wrong flag,
    // minimum or step each fails the row.
    QCOMPARE(answer(probe), expected);
}

// The same scheme for DummyProbe. Most rows pin the fixed answers it gives in place of the base's;
// the last ones check that the pulsed-wave part and a few others are inherited unchanged.
void TestProbe::dummyAnswers_data()
{
    columns();
    const QVariantList zeroOneTwo{0, 1, 2};
    // The dummy writes the limits 0, 100 and 1 but returns false, so its ranges count as unknown
    // even though the arguments hold numbers. Compare "untouched", where the flag is also false
    // but the arguments keep -7.
    const QVariantList fixedRange = rangeOf(false, 0, 100, 1);
    addRow("getProbeName", [](Probe& p) { return QVariant(p.getProbeName()); }, QStringLiteral("DUMMY"));
    addRow("getVersion", [](Probe& p) { return QVariant(p.getVersion()); }, QStringLiteral("1.0"));
    // The name is missing from the information text until initialize() has run, although
    // getProbeName() already answers DUMMY on a fresh probe. The next row starts the probe first
    // and expects the full text.
    addRow("getProbeInfos before initialize", [](Probe& p) { return QVariant(p.getProbeInfos()); },
           QStringLiteral("Probe name: "));
    addRow("getProbeInfos",
           [](Probe& p) {
               p.initialize();
               return QVariant(p.getProbeInfos());
           },
           QStringLiteral("Probe name: DUMMY"));
    addRow("getProbeModel", [](Probe& p) { return QVariant(p.getProbeModel()); }, QString());
    // The dummy's conversion hands the coordinates through unchanged. The two inputs differ in
    // size and sign, so swapped axes would show, and both outputs start at 0, so an output left
    // unwritten would show as well.
    addRow("toPixel",
           [](Probe& p) {
               double x = 0;
               double y = 0;
               p.toPixel(x, y, 12.5, -3.25);
               return QVariant(QVariantList{x, y});
           },
           QVariantList{12.5, -3.25});
    // The way back is also one to one: 7.0 and 400.0 come out as they went in.
    addRow("toMM",
           [](Probe& p) {
               double x = 0;
               double y = 0;
               p.toMM(x, y, 7.0, 400.0);
               return QVariant(QVariantList{x, y});
           },
           QVariantList{7.0, 400.0});
    addRow("getPowerRange", [](Probe& p) { return range(&Probe::getPowerRange, p); }, fixedRange);
    addRow("getGainRange", [](Probe& p) { return range(&Probe::getGainRange, p); }, fixedRange);
    addRow("getDepthRange", [](Probe& p) { return range(&Probe::getDepthRange, p); }, fixedRange);
    addRow("getAngleRange", [](Probe& p) { return range(&Probe::getAngleRange, p); }, fixedRange);
    addRow("getTgcRange", [](Probe& p) { return range(&Probe::getTgcRange, p); }, fixedRange);
    addRow("getCfmPowerRange", [](Probe& p) { return range(&Probe::getCfmPowerRange, p); }, fixedRange);
    addRow("getCfmGainRange", [](Probe& p) { return range(&Probe::getCfmGainRange, p); }, fixedRange);
    addRow("getDepthValues", [](Probe& p) { return list(p.getDepthValues()); }, zeroOneTwo);
    addRow("getPowerValues", [](Probe& p) { return list(p.getPowerValues()); }, zeroOneTwo);
    addRow("getGainValues", [](Probe& p) { return list(p.getGainValues()); }, zeroOneTwo);
    addRow("getDynamicValues", [](Probe& p) { return list(p.getDynamicValues()); }, zeroOneTwo);
    addRow("getFrequencyValues", [](Probe& p) { return list(p.getFrequencyValues()); }, zeroOneTwo);
    addRow("getFrameAveragingValues", [](Probe& p) { return list(p.getFrameAveragingValues()); }, zeroOneTwo);
    addRow("getFocusValues", [](Probe& p) { return QVariant(p.getFocusValues()); },
           QStringList{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("20")});
    addRow("getImageResolutions", [](Probe& p) { return QVariant(p.getImageResolutions()); }, QStringList());
    // The seventh value, frame averaging, is 1; the other eight are 0. The expected list follows
    // the order of the calls, so a getter added in the middle needs its value at the same place.
    addRow("current B-mode values",
           [](Probe& p) {
               return QVariant(QVariantList{p.getPowerValue(), p.getGainValue(), p.getDepthValue(),
                                            p.getDynamicValue(), p.getFrequencyValue(), p.getFocusPointIndex(),
                                            p.getFrameAveragingValue(), p.getAngleValue(),
                                            p.getImageResolutionIdx()});
           },
           QVariantList{0, 0, 0, 0, 0, 0, 1, 0, 0});
    addRow("real depth and calibration",
           [](Probe& p) { return QVariant(QVariantList{p.getRealDepthValue(), p.getRealCalibrationValue()}); },
           QVariantList{0.0, 0.0});
    // Thirteen setters are called, and QVariantList(13, true) is a list of thirteen times true.
    // The round brackets matter: with braces it would be a list of the two elements 13 and true.
    // Adding a setter means raising the count.
    addRow("setters accept",
           [](Probe& p) {
               return QVariant(QVariantList{p.setPowerValue(3), p.setGainValue(3), p.setDepthValue(3),
                                            p.setDynamicValue(3), p.setFrequencyValue(3), p.setFocusPointIndex(3),
                                            p.setFrameAveragingValue(3), p.setAngleValue(3),
                                            p.setImageResolution(3), p.setTgcValue(0, 3), p.enableCFM(true),
                                            p.setCfmPowerValue(3), p.setCfmGainValue(3)});
           },
           QVariantList(13, true));
    // Acceptance does not mean storage. After setting 3 everywhere and enabling colour flow, the
    // getters still give 0, 1, 0, false and 0, so code run against the dummy cannot read its own
    // settings back.
    addRow("setters store nothing",
           [](Probe& p) {
               p.setPowerValue(3);
               p.setFrameAveragingValue(3);
               p.setTgcValue(0, 3);
               p.enableCFM(true);
               p.setCfmGainValue(3);
               return QVariant(QVariantList{p.getPowerValue(), p.getFrameAveragingValue(), p.getTgcValue(0),
                                            p.isCFMEnabled(), p.getCfmGainValue()});
           },
           QVariantList{0, 1, 0, false, 0});
    addRow("getNumFocusPoints", [](Probe& p) { return QVariant(p.getNumFocusPoints()); }, 1);
    // Value and depth are 0 here, where the base answers 1 for both, so these getters are the
    // dummy's own.
    addRow("TGC points", [](Probe& p) { return QVariant(QVariantList{p.getNumTgcPoints(), p.getTgcValue(0), p.getTgcPointDepth(0)}); },
           QVariantList{1, 0, 0});
    addRow("getZeroOfYScale", [](Probe& p) { return QVariant(p.getZeroOfYScale()); }, 0);
    // The dummy claims to have colour flow but reports it as switched off, with power and gain at
    // 0.
    addRow("colour flow",
           [](Probe& p) {
               return QVariant(
                   QVariantList{p.hasCFM(), p.isCFMEnabled(), p.getCfmPowerValue(), p.getCfmGainValue()});
           },
           QVariantList{true, false, 0, 0});
    // What the dummy does not override keeps the base answer.
    addRow("getMaxActiveFocusPoints", [](Probe& p) { return QVariant(p.getMaxActiveFocusPoints()); }, 1);
    addRow("setPwGain", [](Probe& p) { return setThenGet(p, &Probe::setPwGain, &Probe::getPwGain, 5); },
           QVariantList{false, 0});
    addRow("getPwGainRange", [](Probe& p) { return range(&Probe::getPwGainRange, p); }, untouched);
    addRow("isPWMode", [](Probe& p) { return QVariant(p.isPWMode()); }, false);
    addRow("videoFps", [](Probe& p) { return QVariant(p.videoFps()); }, 0u);
}

void TestProbe::dummyAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(QVariant, expected);
    DummyProbe probe;
    QCOMPARE(answer(probe), expected);
}

// The picture is in place before imageChanged, so a receiver reads the new frame in its handler.
void TestProbe::dummyInitializeShowsItsPicture()
{
    DummyProbe probe;
    // Scanning is started first so that the isScanOn() check at the end proves that initialize()
    // stops it; on a fresh probe that check would pass anyway.
    probe.scan();
    QList<QImage> seen;
    // The handler takes the picture at the moment of the signal. Reading getCurrentImage() after
    // initialize() returned could not show whether the image was set before or after the signal.
    connect(&probe, &Probe::imageChanged, this, [&]() { seen.append(probe.getCurrentImage()); });
    QVERIFY(probe.initialize());
    QCOMPARE(seen.size(), 1);
    // Must come before the comparison below: if the resource could not be loaded, both images
    // would be null and compare as equal.
    QVERIFY(!seen.first().isNull());
    QCOMPARE(seen.first(), QImage(QStringLiteral(":/OVT_Common/images/sourceProbe.png")));
    QVERIFY(!probe.isScanOn());
    // Starting the dummy assigns no id, so it keeps the 0 of a fresh probe.
    QCOMPARE(probe.getProbeId(), qint16(0));
}

// Checks the scan flag before, between and after the two calls, so both scan() and freeze() must
// really change it as well as return true.
void TestProbe::dummyScanAndFreeze()
{
    DummyProbe probe;
    QVERIFY(!probe.isScanOn());
    QVERIFY(probe.scan());
    QVERIFY(probe.isScanOn());
    QVERIFY(probe.freeze());
    QVERIFY(!probe.isScanOn());
}

void TestProbe::dummyFocalZoneLeavesTheZoneLimits()
{
    DummyProbe probe;
    // Three different non-zero values, so each field shows on its own whether it was written.
    Probe::FocalZoneInfo info{5.0f, 2.0f, 9.0f};
    probe.getFocalZoneInfo(0, info);
    // Only the focus point is overwritten, from 5 to 0. The start and end keep the caller's 2 and
    // 9, so callers have to give those two a value beforehand.
    QCOMPARE(info.focusPoint, 0.0f);
    QCOMPARE(info.start, 2.0f);
    QCOMPARE(info.end, 9.0f);
}

void TestProbe::dummyLogsWhenUnloaded()
{
    // Created before the probe, so that it is already listening when the probe is destroyed.
    MessageCatcher log;
    { DummyProbe probe; }
    // The braces above end the probe's life before this line; without them the message would come
    // only at the end of the function, after the check.
    QVERIFY(log.messages().contains(QStringLiteral("Probe unloaded")));
}

// The moc file is included at the end because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
OVT_TEST_MAIN(TestProbe)
#include "tst_probe.moc"
