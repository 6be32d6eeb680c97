/*
 * Checks the text that the FMD and vasodilation documents add to an export: a title row, a results
 * row and a data section, each built with the separator the caller passes. Expected rows are
 * spelled out in full, so column order, decimals and placeholders are all fixed by them.
 * newDocument picks the class, and setResults and setSeries fill either one with the same content.
 * The output also depends on two things shared by the whole process, the default locale and the
 * ConfigFlags, so a test has to set these before it exports.
 */
#include "fmdexporttestdata.h"
#include "ovt_testmain.h"

#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"

#include "settings/configflags.h"

#include <memory>

using namespace ovt::test;

namespace {

// The order is the column order, and other tests count on it: field 3 is the baseline duration and
// field 6 the total. No title contains a comma, which lets the tab-separated row be made by plain
// replacement.
const QString fmdTitles = QStringLiteral(
    "B-mode Calibration Value [px/mm],Doppler X Calibration Value [px/sec],Doppler Y Calibration Value [px/cm/sec],"
    "Baseline Duration [sec],Ischemia Duration [sec],Vasodilation Duration [sec],Total Duration [sec],FMD [%],"
    "FMDr [%],Baseline Diameter [mm],Maximum Diameter [mm],Recovery Diameter [mm],Maximum Diameter Time [sec],"
    "Positive Shear Rate Baseline [sec-1],Positive Shear Rate Maximum [sec-1],Positive Shear Rate Area [],"
    "Positive Shear Rate Area to Maximum [],Negative Shear Rate Baseline [sec-1],"
    "Positive Velocity Baseline [cm/sec],Positive Velocity Maximum [cm/sec],Positive Velocity Area [cm],"
    "Positive Velocity Area to Maximum [cm]");
// The FMD titles without ischemia, FMDr, recovery diameter and the two areas to maximum, which
// makes 22 - 5 = 17. From field 4 on, the positions therefore differ between the two documents.
const QString gtnTitles = QStringLiteral(
    "B-mode Calibration Value [px/mm],Doppler X Calibration Value [px/sec],Doppler Y Calibration Value [px/cm/sec],"
    "Baseline Duration [sec],Vasodilation Duration [sec],Total Duration [sec],Vasodilation [%],"
    "Baseline Diameter [mm],Maximum Diameter [mm],Maximum Diameter Time [sec],"
    "Positive Shear Rate Baseline [sec-1],Positive Shear Rate Maximum [sec-1],Positive Shear Rate Area [],"
    "Negative Shear Rate Baseline [sec-1],Positive Velocity Baseline [cm/sec],Positive Velocity Maximum [cm/sec],"
    "Positive Velocity Area [cm]");
// Starts with the separator because it is appended to either list of titles.
const QString pressureTitles = QStringLiteral(",Systolic Pressure [mmHg],Diastolic Pressure [mmHg]");

std::unique_ptr<StudyDocument> newDocument(bool flowMediated)
{
    if (flowMediated)
        return std::make_unique<OVTFMDDocumentFMD>();
    return std::make_unique<OVTFMDDocumentGTN>();
}

// Results of a computed test, each with a value that shows its decimals.
void setResults(StudyDocument& document)
{
    // Ratios are stored as fractions and exported in percent: 0.0523 becomes 5.23. The total
    // duration is not set, since the export adds it up.
    const QList<QPair<const char*, QVariant>> values = {
        {"calibrationValue", 10.5},          {"calibrationValueDopplerX", 200.25},
        {"calibrationValueDopplerY", 3.1416}, {"baselineDuration", 60.0},
        {"ischemiaDuration", 300.0},         {"vasodilationDuration", 240.0},
        {"fmd", 0.0523},                     {"fmdr", 0.0112},
        {"baselineDiameter", 3.8},           {"maximumDiameter", 4.0},
        {"recoveryDiameter", 3.85},          {"maximumTimeDiameter", 95.48},
        {"baselineShear", 120.5},            {"maximumShear", 300.0},
        {"areaVasodilationShear", 1234.56},  {"areaVasodilationToMaxShear", 456.78},
        {"baselineShearNeg", -10.25},        {"baselineVelocity", 20.1},
        {"maximumVelocity", 55.5},           {"areaVasodilationVelocity", 789.12},
        {"areaVasodilationToMaxVelocity", 123.44}, {"systolicPressure", 120},
        {"diastolicPressure", 80}};
    for (const auto& [name, value] : values) {
        // One list serves both documents, so names a class does not have are skipped. Without the
        // test, setProperty would create a dynamic property and return false. A failing QVERIFY2
        // leaves this function only; the calling test goes on but is still reported as failed.
        if (document.metaObject()->indexOfProperty(name) >= 0)
            QVERIFY2(document.setProperty(name, value), name);
    }
}

// The same series in both documents.
template <typename Document>
void setSeries(Document& document, const DataSeries& series)
{
    // These setters are called on the concrete class, so a test that holds a StudyDocument has to
    // cast it down first.
    document.setInstantDiameter(series.instantDiameter);
    document.setMeanDiameter(series.meanDiameter);
    document.setShearPositive(series.shearPositive);
    document.setShearNegative(series.shearNegative);
    document.setVelocityPositive(series.velocityPositive);
    document.setVelocityNegative(series.velocityNegative);
    document.setVelocityMax(series.velocityMax);
    document.setVelocityMin(series.velocityMin);
    document.setVelocityEd(series.velocityEd);
    document.setPwVelBuffer(series.pwVelBuffer);
    document.setPwVelStartTime(series.pwVelStartTime);
    document.setPwVelEndTime(series.pwVelEndTime);
}

// The series run for 40 seconds: 1000 values at 25 per second. Value i is the start plus i times
// the step, so the mean diameter at frame 249 is 3.5 + 0.249 = 3.749 and a cell of the export can
// be traced back to its frame.
DataSeries recordedSeries()
{
    DataSeries series;
    ramp(series.instantDiameter, 25, 1000, 3.0, 0.001);
    ramp(series.meanDiameter, 25, 1000, 3.5, 0.001);
    ramp(series.shearPositive, 25, 1000, 100, 0.25);
    ramp(series.shearNegative, 25, 1000, -5, -0.01);
    ramp(series.velocityPositive, 25, 1000, 20, 0.03);
    ramp(series.velocityNegative, 25, 1000, -2, -0.001);
    ramp(series.velocityMax, 25, 1000, 40, 0.01);
    ramp(series.velocityMin, 25, 1000, -8, 0.01);
    ramp(series.velocityEd, 25, 1000, 6, 0.001);
    // 50 values at 25 per second last two seconds, which fits the start at 12.5 and the end at
    // 14.5 below.
    ramp(series.pwVelBuffer, 25, 50, -1, 0.125);
    series.pwVelStartTime = 12.5;
    series.pwVelEndTime = 14.5;
    return series;
}

} // namespace

// The FMD and vasodilation documents' parts of the CSV and TSV exports.
class TestFMDExports : public QObject
{
    Q_OBJECT

    void addKinds()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::newRow("FMD") << true;
        QTest::newRow("Vasodilation") << false;
    }

private slots:
    // The exports format numbers by the default locale. Fixing it gives a decimal point wherever
    // the tests run; a decimal comma would also split the fields of a comma-separated row.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs before each test and each data row, so a flag set by one of them does not reach the
    // next.
    void init() { ConfigFlags::reset(); }

    // 22 result columns in the FMD document and 17 in the vasodilation document, then the two
    // pressures while the flag is on; the title and results rows have one field per column.
    void resultColumns_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("pressures");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<int>("columns");
        QTest::newRow("FMD") << true << false << fmdTitles << 22;
        QTest::newRow("FMD with pressures") << true << true << fmdTitles + pressureTitles << 24;
        QTest::newRow("Vasodilation") << false << false << gtnTitles << 17;
        QTest::newRow("Vasodilation with pressures") << false << true << gtnTitles + pressureTitles << 19;
    }
    void resultColumns()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, pressures);
        QFETCH(QString, titles);
        QFETCH(int, columns);
        ConfigFlags::set(QStringLiteral("FMDVANTOR_PRESSURE_IN_FMD"), pressures);
        const auto document = newDocument(flowMediated);
        QCOMPARE(document->exportGetHeaderDocument(','), titles + u'\n');
        const QString results = document->exportGetResultsDocument(',');
        // Exactly one line: it ends with a newline and has no other.
        QVERIFY(results.endsWith(u'\n') && !results.chopped(1).contains(u'\n'));
        // The newline is cut off first, then the fields are counted. The pressures add two, giving
        // 24 for FMD and 19 for vasodilation.
        QCOMPARE(results.chopped(1).split(u',').size(), columns);
        QString tabbed = titles;
        QCOMPARE(document->exportGetHeaderDocument('\t'), tabbed.replace(u',', u'\t') + u'\n');
    }

    // A document whose results were never computed: each column's own placeholder, the durations as
    // numbers.
    void placeholdersOfAnUncomputedDocument_data()
    {
        // The placeholders are not the same in both documents. Diameters are -.--- in the FMD row
        // and -.-- in the vasodilation row, and the first three shear columns are -.- in one and
        // -.-- in the other. Sharing one format between the classes would change the exported
        // text.
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<QString>("results");
        QTest::newRow("FMD") << true
                             << "-.--,-.--,-.--,0.00,0.00,0.00,0.00,-.--,-.--,-.---,-.---,-.---,---,"
                                "-.-,-.-,-.-,-.-,-.-,-.-,-.-,-.-,-.-,---,---\n";
        QTest::newRow("Vasodilation") << false
                                      << "-.--,-.--,-.--,0.00,0.00,0.00,-.--,-.--,-.--,---,-.--,-.--,-.--,"
                                         "-.-,-.-,-.-,-.-,---,---\n";
    }
    void placeholdersOfAnUncomputedDocument()
    {
        QFETCH(bool, flowMediated);
        QFETCH(QString, results);
        // With the flag on, the row ends in the two pressures. They start at 0, which is exported
        // as --- and not as a reading of 0.
        ConfigFlags::set(QStringLiteral("FMDVANTOR_PRESSURE_IN_FMD"), true);
        QCOMPARE(newDocument(flowMediated)->exportGetResultsDocument(','), results);
    }

    // The ratios in percent, every column with its decimals.
    void resultsOfAComputedDocument_data()
    {
        // The totals are sums: 60 + 300 + 240 = 600 for FMD, and 60 + 240 = 300 for vasodilation,
        // which has no ischemia phase. 1234.56 is rounded to 1234.6 and gets no thousands
        // separator, since a comma there would add a field to the row.
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<QString>("results");
        QTest::newRow("FMD") << true
                             << "10.50,200.25,3.142,60.00,300.00,240.00,600.00,5.23,1.12,3.800,4.000,3.850,95.48,"
                                "120.50,300.00,1234.6,456.8,-10.25,20.10,55.50,789.1,123.4,120,80\n";
        QTest::newRow("Vasodilation") << false
                                      << "10.50,200.25,3.142,60.00,240.00,300.00,5.23,3.800,4.000,95.48,120.50,"
                                         "300.00,1234.6,-10.25,20.10,55.50,789.1,120,80\n";
    }
    void resultsOfAComputedDocument()
    {
        QFETCH(bool, flowMediated);
        QFETCH(QString, results);
        ConfigFlags::set(QStringLiteral("FMDVANTOR_PRESSURE_IN_FMD"), true);
        const auto document = newDocument(flowMediated);
        setResults(*document);
        QCOMPARE(document->exportGetResultsDocument(','), results);
    }

    void vasodilationRatioInPercent()
    {
        OVTFMDDocumentGTN document;
        document.setFmd(0.081);
        // Field 6 follows three calibration values and three durations; 0.081 becomes 8.10.
        QCOMPARE(document.exportGetResultsDocument(',').split(u',').at(6), QStringLiteral("8.10"));
    }

    // A duration that is missing (a damaged record) is a placeholder, and so is the total: never the
    // sentinel's 39 digits.
    void missingDuration_data() { addKinds(); }
    void missingDuration()
    {
        QFETCH(bool, flowMediated);
        const auto document = newDocument(flowMediated);
        setResults(*document);
        document->setProperty("vasodilationDuration", N);
        const QStringList fields = document->exportGetResultsDocument(',').split(u',');
        // The FMD row has the ischemia duration at field 4, which moves the vasodilation duration
        // to 5 and the total to 6. In the other row they are at 4 and 5.
        const int vasodilation = flowMediated ? 5 : 4;
        QCOMPARE(fields.at(vasodilation), QStringLiteral("-.--"));
        QCOMPARE(fields.at(vasodilation + 1), QStringLiteral("-.--"));
        // The gap spreads to the total but not to the durations that are known.
        QCOMPARE(fields.at(3), QStringLiteral("60.00"));
    }

    // Under a locale with a decimal comma the numbers have one, and the frame's semicolon separates.
    void decimalComma_data() { addKinds(); }
    void decimalComma()
    {
        QFETCH(bool, flowMediated);
        // The US locale is set once for the whole run, so the German one must not outlast this
        // object, or the tests that follow would see decimal commas.
        const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        const auto document = newDocument(flowMediated);
        setResults(*document);
        const QString results = document->exportGetResultsDocument(';');
        QVERIFY2(results.startsWith(QStringLiteral("10,50;200,25;3,142;60,00;")), qPrintable(results));
        QVERIFY2(results.contains(QStringLiteral(";1234,6;")), qPrintable(results));
        // One separator fewer than there are columns: 21 for 22 and 16 for 17. The pressure
        // columns are off because init has reset the flags.
        QCOMPARE(results.count(u';'), flowMediated ? 21 : 16);
    }

    // The review's cuts are applied to a copy: frames 250 to 500 of an edit [10, 20] are empty in the
    // per-frame dataset, seconds 11 to 19 in the per-second one, and seconds 10 and 20 take the frames
    // beside the cut; the document keeps its series whole.
    void meanDiameterEdits_data() { addKinds(); }
    void meanDiameterEdits()
    {
        QFETCH(bool, flowMediated);
        ConfigFlags::set(QStringLiteral("DOPPLER_PEAKS"), false);
        const DataSeries series = recordedSeries();
        const auto document = newDocument(flowMediated);
        if (flowMediated)
            setSeries(static_cast<OVTFMDDocumentFMD&>(*document), series);
        else
            setSeries(static_cast<OVTFMDDocumentGTN&>(*document), series);
        // An edit is a pair of seconds, from and to. The QVariant around it keeps the pair as one
        // element of the outer list, where two plain numbers would otherwise be at risk of
        // standing side by side.
        document->setProperty("meanDiameterEditing", QVariantList{QVariant(QVariantList{10, 20})});

        const QStringList rows = dataRows(document->exportGetDataDocument(','));
        // One row per frame. The per-second dataset shares these rows and has values in the first
        // 40 of them, 1000 / 25.
        QCOMPARE(rows.size(), 1000);
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList fields = rows.at(i).split(u',');
            QCOMPARE(fields.at(9), QString::number(3.0 + i * 0.001, 'f', 6)); // instant diameter as recorded
            // Second 10 is frame 10 * 25 = 250 and second 20 is frame 500. Both ends belong to the
            // cut, so 249 and 501 are the nearest frames with a value.
            QCOMPARE(fields.at(10).isEmpty(), i >= 250 && i <= 500);
            if (i <= 39)
                QCOMPARE(fields.at(1).isEmpty(), i >= 11 && i <= 19);
        }
        // Second 10 would fall on frame 250, which is cut, so it shows frame 249 with 3.749.
        // Second 20 falls on frame 500 and shows frame 501 with 4.001.
        QCOMPARE(rows.at(10).split(u',').at(1), QString::number(3.5 + 249 * 0.001, 'f', 6));
        QCOMPARE(rows.at(20).split(u',').at(1), QString::number(3.5 + 501 * 0.001, 'f', 6));
        // The series is read back after the export, since cutting the document's own series would
        // lose recorded values for good.
        const auto kept = document->property("meanDiameter").value<OVTGraphValues>();
        QVERIFY(!(kept != series.meanDiameter));
    }

    // The flags are read when the export runs; both documents give the same data section for the same
    // series.
    void sameDataSectionInBothDocuments_data()
    {
        QTest::addColumn<bool>("peaks");
        QTest::addColumn<bool>("envelope");
        QTest::newRow("defaults") << true << false;
        QTest::newRow("without peaks") << false << false;
        QTest::newRow("with envelope") << true << true;
    }
    void sameDataSectionInBothDocuments()
    {
        QFETCH(bool, peaks);
        QFETCH(bool, envelope);
        // Set before the first export and left alone until the second, so both documents see the
        // same flags.
        ConfigFlags::set(QStringLiteral("DOPPLER_PEAKS"), peaks);
        ConfigFlags::set(QStringLiteral("EXPORT_DOPPLER_ENVELOPE"), envelope);
        const DataSeries series = recordedSeries();
        OVTFMDDocumentFMD fmd;
        OVTFMDDocumentGTN gtn;
        setSeries(fmd, series);
        setSeries(gtn, series);
        // The end at 6.5 seconds lies between two frames, 6.5 * 25 = 162.5, while 5 seconds is
        // exactly frame 125. Both documents have to resolve the half frame in the same way to give
        // equal text.
        const QVariantList cuts{QVariant(QVariantList{5, 6.5})};
        fmd.setMeanDiameterEditing(cuts);
        gtn.setMeanDiameterEditing(cuts);

        const QString section = fmd.exportGetDataDocument('\t');
        QCOMPARE(gtn.exportGetDataDocument('\t'), section);
        // The fifth line of the section is used to count columns. The peaks account for six of
        // them, 22 against 16.
        QCOMPARE(linesOf(section).at(4).split(u'\t').size(), peaks ? 22 : 16);
        // The envelope is a block of its own after an empty line, with its own titles, so it does
        // not change the column count above.
        QCOMPARE(section.contains(QStringLiteral("\n\nDoppler Velocity\tTime [ms]\tTime [mm:ss]\n")), envelope);
        // The first value of the buffer, -1, belongs to the start time of 12.5 seconds, written as
        // 12500 ms and as 00:12.500.
        if (envelope)
            QVERIFY(section.contains(QStringLiteral("\n-1.00000\t12500\t00:12.500\n")));
    }
};

OVT_TEST_MAIN(TestFMDExports)
#include "tst_fmdexports.moc"
