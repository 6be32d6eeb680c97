/*
 * Compares the separated text a stiffness and IMT document exports with exact expected strings:
 * the title line, the results row and the data section. Tests build a fresh document, fill it
 * through its setters and series pointers, then call the export methods. The data section is
 * mostly read by table position: 0 is the analysis interval, 1 the heart cycles and 2 the frames,
 * with the Doppler envelope after them when its flag is on. Configuration flags and the default
 * locale outlive a single document, so they have to be set before an export and put back between
 * tests.
 */
#include "ovt_testmain.h"

#include "documenttestsupport.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "archive/ovt_nullvalue.h"
#include "settings/configflags.h"
#include "study/studydocument.h"
#include "study/studytypes.h"

using namespace ovt::test;
using Document = OVTCarotidDocumentStiffnessAndIMT;

namespace {

// Stands for a value that was not measured. The exports are expected to show it as dashes in the
// results row and as an empty line in the Doppler envelope, not as a number.
constexpr double N = ovt::nullValue;

// Sixteen titles, in the order of the result fields; counted from zero, Mean Velocity is field 15,
// which meanVelocityNeedsBothDirections() reads by index.
const QString resultTitles = QStringLiteral(
    "Calibration Value [px/mm],Mean IMT [mm],Minimum IMT [mm],Maximum IMT [mm],Std Dev IMT [mm],Mean Diameter [mm],"
    "Systolic Diameter [mm],Diastolic Diameter [mm],Systolic Pressure [mmHg],Diastolic Pressure [mmHg],"
    "Distension [mm],Distensibility [10-3*kPa-1],Compliance [10-6*m2*kPa-1],Stiffness [m/s],Young's Modulus [kPa],"
    "Mean Velocity [cm/sec]");
// Starts with a comma because it is appended directly to resultTitles; together they make the 19
// fields that localeRule() counts.
const QString peakTitles =
    QStringLiteral(",Maximum Velocity [cm/sec],Minimum Velocity [cm/sec],Minimum Positive Velocity [cm/sec]");

// One heart cycle as the document stores it. The order of the four entries matters, since they
// carry no names. Times are in seconds: the start gives the diastolic diameter and the peak the
// systolic one.
QVariantList record(double start, double peak, double end, bool valid)
{
    return {start, peak, end, valid};
}

// Appends and does not clear, so a series has to be empty beforehand for index i to be frame i.
// With the default step the series is constant.
void fillSeries(OVTGraphValues& series, int frames, double first, double step = 0)
{
    for (int i = 0; i < frames; ++i)
        series.append(first + i * step);
}

// 12 s at 25 frames per second, analysed over its last 10 s ([2, 12]). The diameter rises by 0.001 mm a
// frame from 6.0 mm, so each cell names its frame.
void fillRecording(Document& document)
{
    // 301 values, not 300, because both ends count: frame 300 lies at 300 / 25 = 12.0 s, exactly
    // the end time. Only this series rises; the others are flat, so their cells show whether a
    // value is present but not which frame it came from.
    fillSeries(*document.instantDiameterPtr(), 301, 6.0, 0.001);
    fillSeries(*document.unfilteredDiameterPtr(), 301, 5.0);
    fillSeries(*document.imtPtr(), 301, 0.6);
    fillSeries(*document.velocityPositivePtr(), 301, 40.0);
    fillSeries(*document.velocityNegativePtr(), 301, -5.0);
    fillSeries(*document.velocityMaxPtr(), 301, 50.0);
    fillSeries(*document.velocityMinPtr(), 301, -10.0);
    fillSeries(*document.velocityEdPtr(), 301, 8.0);
    document.setEndTime(12.0);
    document.setMaxDuration(10.0);
    // Each cycle is wrapped in its own QVariant so that the outer list holds five cycles and not
    // their loose numbers. Several times fall on half frames on purpose: 0.5 s is frame 12.5 and
    // is expected to read frame 13.
    document.setPulses({
        QVariant(record(0.5, 0.8, 1.5, true)),    // before the window
        QVariant(record(3.0, 3.3, 4.0, false)),   // excluded in review
        QVariant(record(4.0, 4.3, 5.0, true)),    // inside
        QVariant(record(11.5, 11.8, 12.5, true)), // its peak inside, its end after the window
        QVariant(record(11.9, 12.2, 12.2, true)), // the last, incomplete cycle: its peak after the window
    });
    // One cut, from 2.0 s to 2.5 s. It starts on frame 50, the first of the window, and 2.5 * 25 =
    // 62.5 rounds to 63, the last frame whose IMT cell is blank.
    document.setImtEditing({QVariant(QVariantList{2.0, 2.5})});
}

void fillResults(Document& document)
{
    document.setCalibrationValue(12.5);
    document.setMeanImt(0.6124);
    document.setMinImt(0.5);
    document.setMaxImt(0.8);
    document.setStdImt(0.0456);
    document.setMeanDiameter(6.25);
    document.setMeanSystolicDiameter(6.9);
    document.setMeanDiastolicDiameter(6.1);
    // A pressure of zero counts as not measured and is expected as "---", whereas the zero
    // stiffness below is a real result and prints as 0.000.
    document.setSystolicPressure(0);
    document.setDiastolicPressure(80);
    document.setDistension(0.8);
    document.setDistensibility(31.4159);
    document.setCompliance(1.25);
    document.setStiffness(0.0);
    document.setYoungsModulus(512.34);
    // The exported mean velocity is the sum of the two directions: 40.5 + (-3.25) = 37.25.
    document.setMeanPosVel(40.5);
    document.setMeanNegVel(-3.25);
    document.setMaxVel(60);
    // A single null among measured values shows that a placeholder fills only its own field:
    // 60.00,-.-,8.13.
    document.setMinVel(N);
    document.setEdVel(8.126);
}

// The lines of a data section between the blank lines that part its tables.
QList<QStringList> tablesOf(const QString& section)
{
    // Trimming removes the newline that ends the last table, which would otherwise add an empty
    // last row. A table containing a blank line of its own would be split in two here, so this
    // helper does not suit a Doppler envelope with null samples.
    QList<QStringList> tables;
    for (const QString& block : section.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QString trimmed = block.trimmed();
        if (!trimmed.isEmpty())
            tables.append(trimmed.split(u'\n'));
    }
    return tables;
}

} // namespace

class TestStiffnessAndImtExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, before the first document is created. The US default locale gives the point
        // and the comma that the expected strings use; localeRule() switches it for its own rows.
        studytypes::registerTypes();
        QLocale::setDefault(usLocale());
    }

    // Qt Test calls this before each data row as well as each plain test, so a flag set for one
    // row cannot leak into the next. Tests that set no flag rely on the defaults: localeRule()
    // expects the peak columns present and the unfiltered diameter absent.
    void init() { ConfigFlags::reset(); }
    void cleanupTestCase() { ConfigFlags::reset(); }

    void resultsRow_data()
    {
        QTest::addColumn<bool>("peaks");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("results");
        // Placeholders have a fixed shape for each field. The velocities use "-.-" although their
        // measured values print with two decimals, so the dashes can't be derived from the number
        // format.
        QTest::newRow("new document") << true << false << resultTitles + peakTitles
                                      << "-.--,-.---,-.---,-.---,-.---,-.--,-.--,-.--,---,---,-.---,-.--,-.---,-.---,"
                                         "-.-,-.-,-.-,-.-,-.-";
        QTest::newRow("measured") << true << true << resultTitles + peakTitles
                                  << "12.50,0.612,0.500,0.800,0.046,6.25,6.90,6.10,---,80,0.800,31.42,1.250,0.000,"
                                     "512.3,37.25,60.00,-.-,8.13";
        // With the flag off, the titles and the values must both lose their last three fields, or
        // the columns would no longer line up.
        QTest::newRow("measured, no Doppler peaks")
            << false << true << resultTitles
            << "12.50,0.612,0.500,0.800,0.046,6.25,6.90,6.10,---,80,0.800,31.42,1.250,0.000,512.3,37.25";
    }
    void resultsRow()
    {
        QFETCH(bool, peaks);
        QFETCH(bool, measured);
        QFETCH(QString, titles);
        QFETCH(QString, results);
        ConfigFlags::set(QStringLiteral("DOPPLER_PEAKS"), peaks);
        Document document;
        if (measured)
            fillResults(document);
        QCOMPARE(document.exportGetHeaderDocument(','), titles + u'\n');
        QCOMPARE(document.exportGetResultsDocument(','), results + u'\n');
    }

    void meanVelocityNeedsBothDirections()
    {
        Document document;
        fillResults(document);
        // Only the positive mean of 40.5 is left. The field must then be a placeholder, because
        // the sum of one direction alone would pass for a real mean.
        document.setMeanNegVel(N);
        QCOMPARE(document.exportGetResultsDocument(',').split(u',').at(15), QStringLiteral("-.-"));
    }

    // The locale's decimal mark in every number, its separator between fields; under a US locale the point
    // and the comma.
    void localeRule_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("calibration");
        QTest::addColumn<QString>("intervalLine");
        // The semicolon goes with the decimal comma: with a comma as separator, 12,50 would read
        // as two fields.
        QTest::newRow("German") << germanLocale() << ";" << "12,50" << "2345,6;12345,6";
        QTest::newRow("US") << usLocale() << "," << "12.50" << "2345.6,12345.6";
    }
    void localeRule()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        QFETCH(QString, calibration);
        QFETCH(QString, intervalLine);
        // Has to come before csvSeparator() and the exports, since the expected separator and
        // decimal mark both follow the default locale.
        DefaultLocale scope(locale);
        const char sep = StudyDocument::csvSeparator();
        QCOMPARE(QString(QLatin1Char(sep)), separator);

        Document document;
        fillRecording(document);
        fillResults(document);
        // Replaces the 12.0 set by fillRecording() so that the interval has a fraction to print:
        // 12.3456 s less 10 s starts at 2345.6 ms.
        document.setEndTime(12.3456);
        // The row ends in a newline; dropping it keeps it out of the last field.
        const QStringList results = document.exportGetResultsDocument(sep).chopped(1).split(QLatin1Char(sep));
        QCOMPARE(results.size(), 19);
        QCOMPARE(results.at(0), calibration);
        const QList<QStringList> tables = tablesOf(document.exportGetDataDocument(sep));
        QCOMPARE(tables.at(0).at(1), intervalLine);
        const QString row = QStringList{"0", "6.000000", "0.600000", "35.00000", "50.00000", "-10.00000", "8.00000", "0"}
                                .join(QLatin1Char(sep));
        // The row is written with points. Under the semicolon it holds no other commas, so
        // replacing each point changes decimal marks only.
        QCOMPARE(tables.at(2).at(1), sep == ';' ? QString(row).replace(u'.', u',') : row);
    }

    void analysisInterval_data()
    {
        QTest::addColumn<double>("endTime");
        QTest::addColumn<QString>("line");
        QTest::newRow("window inside the recording") << 12.0 << "2000,12000";
        // 6 s less the 10 s window would start at -4 s; the start is held at 0.
        QTest::newRow("window reaching before the start") << 6.0 << "0,6000";
        // Interval times carry six significant digits, so from a million milliseconds on they turn
        // to exponent form: 3725.5 s is 3.7255e+06, while 990000 in the next row still fits as it
        // stands.
        QTest::newRow("an hour and more") << 3725.5 << "3.7155e+06,3.7255e+06";
        QTest::newRow("a thousand seconds") << 1000.0 << "990000,1e+06";
    }
    void analysisInterval()
    {
        QFETCH(double, endTime);
        QFETCH(QString, line);
        Document document;
        document.setEndTime(endTime);
        document.setMaxDuration(10.0);
        const QList<QStringList> tables = tablesOf(document.exportGetDataDocument(','));
        QCOMPARE(tables.at(0), (QStringList{"Start Analysis Time [ms],End Analysis Time [ms]", line}));
    }

    // Valid cycles only, in stored order; "Interval of analysis" says which ones the means were taken over.
    void heartCycleTable()
    {
        Document document;
        fillRecording(document);
        document.computeImplicitValues();
        const QList<QStringList> tables = tablesOf(document.exportGetDataDocument(','));
        // Diameters are looked up at the frame nearest to the time, halves going up: 4.3 s is
        // frame 107.5, read as 108, hence 6.108. The last peak at 12.2 s would be frame 305, past
        // the end of the series, so its diameter is empty though its time is still printed. The
        // cycle from 3.0 s has no row because it is marked invalid.
        const QStringList expected = {
            "Diastolic Diameter [mm],Systolic Diameter [mm],Diastolic Diameter Time [ms],Systolic Diameter Time [ms],"
            "Interval of analysis",
            "6.013000,6.020000,500,800,0",
            "6.100000,6.108000,4000,4300,1",
            "6.288000,6.295000,11500,11800,0",
            "6.298000,,11900,12200,0",
        };
        QCOMPARE(tables.at(1), expected);
        // The flags name the cycles the means used.
        QCOMPARE(document.getValidPulses().size(), 1);
        // Only the cycle from 4.0 s to 5.0 s lies wholly within the window, so the mean is that
        // one cycle's systolic diameter. Averaging in the cycle that ends at 12.5 s would move it
        // away from 6.108.
        QCOMPARE(document.meanSystolicDiameter(), 6.108);
    }

    void frameTable_data()
    {
        QTest::addColumn<bool>("peaks");
        QTest::addColumn<bool>("unfiltered");
        QTest::addColumn<QString>("titles");
        // The picked frames sit on either side of each boundary. The window includes both its
        // ends, 2000 ms and 12000 ms. The excluded cycle blanks frames 75 to 99 but not 100, where
        // the next cycle starts, and its rows still carry interval flag 1, which depends on the
        // window alone.
        QTest::addColumn<QStringList>("rows");
        // Frames 0, 49 and 50 (the window's start, in the IMT cut [2.0, 2.5]), 63 (the cut's last frame),
        // 64, 75 and 99 (the excluded cycle [3, 4)), 100, 300 (the end time).
        QTest::newRow("Doppler peaks")
            << true << false
            << "Time [ms],Diameter [mm],Mean IMT [mm],Mean Velocity [cm/sec],Maximum Velocity [cm/sec],"
               "Minimum Velocity [cm/sec],Minimum Positive Velocity [cm/sec],Interval of analysis"
            << QStringList{"0,6.000000,0.600000,35.00000,50.00000,-10.00000,8.00000,0",
                           "1960,6.049000,0.600000,35.00000,50.00000,-10.00000,8.00000,0",
                           "2000,6.050000,,35.00000,50.00000,-10.00000,8.00000,1",
                           "2520,6.063000,,35.00000,50.00000,-10.00000,8.00000,1",
                           "2560,6.064000,0.600000,35.00000,50.00000,-10.00000,8.00000,1",
                           "3000,,0.600000,35.00000,50.00000,-10.00000,8.00000,1",
                           "3960,,0.600000,35.00000,50.00000,-10.00000,8.00000,1",
                           "4000,6.100000,0.600000,35.00000,50.00000,-10.00000,8.00000,1",
                           "12000,6.300000,0.600000,35.00000,50.00000,-10.00000,8.00000,1"};
        // The unfiltered diameter keeps its value inside the excluded cycle; only the filtered
        // diameter is blanked there.
        QTest::newRow("unfiltered diameter, no Doppler peaks")
            << false << true
            << "Time [ms],Diameter [mm],Unfiltered Diameter [mm],Mean IMT [mm],Mean Velocity [cm/sec],"
               "Interval of analysis"
            << QStringList{"0,6.000000,5.000000,0.600000,35.00000,0",
                           "1960,6.049000,5.000000,0.600000,35.00000,0",
                           "2000,6.050000,5.000000,,35.00000,1",
                           "2520,6.063000,5.000000,,35.00000,1",
                           "2560,6.064000,5.000000,0.600000,35.00000,1",
                           "3000,,5.000000,0.600000,35.00000,1",
                           "3960,,5.000000,0.600000,35.00000,1",
                           "4000,6.100000,5.000000,0.600000,35.00000,1",
                           "12000,6.300000,5.000000,0.600000,35.00000,1"};
    }
    void frameTable()
    {
        QFETCH(bool, peaks);
        QFETCH(bool, unfiltered);
        QFETCH(QString, titles);
        QFETCH(QStringList, rows);
        ConfigFlags::set(QStringLiteral("DOPPLER_PEAKS"), peaks);
        ConfigFlags::set(QStringLiteral("EXPORT_CAR_UNF_DIAM"), unfiltered);
        Document document;
        fillRecording(document);
        const QList<QStringList> tables = tablesOf(document.exportGetDataDocument(','));
        QCOMPARE(tables.size(), 3);
        const QStringList table = tables.at(2);
        // One title line plus a row for each of frames 0 to 300, which is why frame f is read at
        // index 1 + f below.
        QCOMPARE(table.size(), 1 + 301);
        QCOMPARE(table.at(0), titles);
        const QList<int> frames = {0, 49, 50, 63, 64, 75, 99, 100, 300};
        for (int k = 0; k < frames.size(); ++k)
            QCOMPARE(table.at(1 + frames.at(k)), rows.at(k));
        // The edits were made on copies.
        QCOMPARE(document.instantDiameterPtr()->valueAtPosition(75), 6.075);
        // Frame 50 lies in the IMT cut and frame 75, checked above, in the excluded cycle: both
        // are blank in the table, yet the stored series must keep their values.
        QCOMPARE(document.imtPtr()->valueAtPosition(50), 0.6);
    }

    // Rows run to the frame of the end time, past the end of a shorter series with empty cells.
    void frameRowsFollowTheEndTime()
    {
        ConfigFlags::set(QStringLiteral("DOPPLER_PEAKS"), false);
        Document document;
        fillSeries(*document.instantDiameterPtr(), 3, 6.0);
        fillSeries(*document.velocityPositivePtr(), 3, 40.0);
        // 0.16 s is frame 4, so five rows are due although the series stop after frame 2. The
        // velocity cell is empty even in the first three rows, because only the positive direction
        // was filled.
        document.setEndTime(0.16);
        QStringList table = tablesOf(document.exportGetDataDocument(',')).at(2);
        QCOMPARE(table.mid(1), (QStringList{"0,6.000000,,,1", "40,6.000000,,,1", "80,6.000000,,,1", "120,,,,1",
                                            "160,,,,1"}));

        // An empty diameter series gives the title line only.
        Document empty;
        empty.setEndTime(12.0);
        // The frame table is still found at index 2 in a document without cycles, so the heart
        // cycle table must write its title line even when it has no rows.
        table = tablesOf(empty.exportGetDataDocument(',')).at(2);
        QCOMPARE(table.size(), 1);
        QVERIFY(table.at(0).startsWith(QLatin1String("Time [ms],")));
    }

    void dopplerEnvelope_data()
    {
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QStringList>("lines");
        // The start time goes on the first line and the end time on the last; samples between them
        // get no times. 1.2345 s is expected as 1234 ms, not 1235, and hours appear only once they
        // are needed: 3725.5 s is 01:02:05.500. The null sample leaves a wholly empty line,
        // without separators.
        QTest::newRow("first and last lines timed")
            << QList<double>{10.5, N, 12.25} << 1.2345 << 3725.5
            << QStringList{"10.50000,1234,00:01.234", "", "12.25000,3725500,01:02:05.500"};
        // When the first line is also the last, the start time wins and the 9.0 s end time is not
        // shown.
        QTest::newRow("one sample") << QList<double>{7.0} << 0.5 << 9.0 << QStringList{"7.00000,500,00:00.500"};
        // Times the recording never had stay empty.
        QTest::newRow("times missing") << QList<double>{1.0, 2.0} << N << -1.0
                                       << QStringList{"1.00000,,", "2.00000,,"};
        QTest::newRow("no samples") << QList<double>{} << 1.0 << 2.0 << QStringList{};
    }
    void dopplerEnvelope()
    {
        QFETCH(QList<double>, samples);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QStringList, lines);
        ConfigFlags::set(QStringLiteral("EXPORT_DOPPLER_ENVELOPE"), true);
        Document document;
        fillRecording(document);
        for (double sample : samples)
            document.pwVelBufferPtr()->append(sample);
        document.setPwVelStartTime(start);
        document.setPwVelEndTime(end);
        const QString section = document.exportGetDataDocument(',');
        const QString title = QStringLiteral("\n\nDoppler Velocity,Time [ms],Time [mm:ss]\n");
        // The envelope is located by its title and not through tablesOf(), because the empty line
        // of a null sample would look like the gap between two tables.
        const qsizetype at = section.lastIndexOf(title);
        QVERIFY(at > 0);
        QString expected;
        for (const QString& line : lines)
            expected += line + u'\n';
        // Compares everything up to the end of the section, so any text after the last sample
        // fails the test as well.
        QCOMPARE(section.mid(at + title.size()), expected);
    }

    void envelopeOnlyWhenAskedFor()
    {
        Document document;
        fillRecording(document);
        // A sample is present, so the table is absent because of the flag's default and not for
        // want of data.
        document.pwVelBufferPtr()->append(1.0);
        QVERIFY(!document.exportGetDataDocument(',').contains(QLatin1String("Doppler Velocity")));
    }
};

// Because the Q_OBJECT class is defined in this source file and not in a header, its generated moc
// code has to be included after the class; without it the test would not link.
OVT_TEST_MAIN(TestStiffnessAndImtExports)
#include "tst_stiffnessandimtexports.moc"
