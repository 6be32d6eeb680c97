#include "fmdexporttestdata.h"
#include "ovt_testmain.h"

#include "study/documentvalues.h"

#include <cmath>
#include <limits>

using namespace ovt::test;

// The data section of the FMD and vasodilation exports, built from series of known content.
class TestFMDDataSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The notes, one empty line, then the per-second titles, an empty column and the per-frame
    // titles; a note holding the separator is one quoted field.
    void notesAndTitleRow_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("peaks");
        QTest::addColumn<QString>("head");
        const QString notes = QStringLiteral("NOTES:\nShear Rate and Velocity values are always Time Averaged values.\n");
        const QString note2 = QStringLiteral("Two datasets are provided: one containing values sampled at one-second "
                                             "intervals, and another containing values computed on a per-image basis.");
        const QString measurements = QStringLiteral("Mean Diameter [mm],Mean Positive Shear Rate [sec-1],"
                                                    "Mean Negative Shear Rate [sec-1],Mean Positive Velocity [cm/sec],"
                                                    "Mean Negative Velocity [cm/sec],Mean Velocity [cm/sec]");
        const QString peakTitles = QStringLiteral(",Maximum Velocity [cm/sec],Minimum Velocity [cm/sec],"
                                                  "Minimum Positive Velocity [cm/sec]");
        QTest::newRow("csv") << ',' << false
                             << notes + u'"' + note2 + u'"' + QStringLiteral("\n\nTime [min:sec],") + measurements
                                    + QStringLiteral(",,Time [ms],Instant Diameter [mm],") + measurements + u'\n';
        QTest::newRow("csv with peaks")
            << ',' << true
            << notes + u'"' + note2 + u'"' + QStringLiteral("\n\nTime [min:sec],") + measurements + peakTitles
                   + QStringLiteral(",,Time [ms],Instant Diameter [mm],") + measurements + peakTitles + u'\n';
        QString tabbed = notes + note2 + QStringLiteral("\n\nTime [min:sec],") + measurements
                         + QStringLiteral(",,Time [ms],Instant Diameter [mm],") + measurements + u'\n';
        tabbed.replace(QStringLiteral(",Mean"), QStringLiteral("\tMean"));
        tabbed.replace(QStringLiteral(",,Time"), QStringLiteral("\t\tTime"));
        tabbed.replace(QStringLiteral(",Instant"), QStringLiteral("\tInstant"));
        QTest::newRow("tsv") << '\t' << false << tabbed;
    }
    void notesAndTitleRow()
    {
        QFETCH(char, separator);
        QFETCH(bool, peaks);
        QFETCH(QString, head);
        DataSeries series;
        QCOMPARE(series.text(separator, peaks), head);
        // 7 + 1 + 8 columns, or 10 + 1 + 11 with the peaks.
        const QStringList titles = linesOf(head).at(4).split(QLatin1Char(separator));
        QCOMPARE(titles.size(), peaks ? 22 : 16);
        QCOMPARE(titles.at(peaks ? 10 : 7), QString());
    }

    // One row per instant-diameter sample; the per-second part covers the whole seconds of the mean
    // diameter and is then left as separators, so that the per-frame fields stay under their titles.
    void rowsAndTheirColumns_data()
    {
        QTest::addColumn<bool>("peaks");
        QTest::newRow("without peaks") << false;
        QTest::newRow("with peaks") << true;
    }
    void rowsAndTheirColumns()
    {
        QFETCH(bool, peaks);
        DataSeries series;
        ramp(series.instantDiameter, 25, 1600, 3.0, 0.0001);
        ramp(series.meanDiameter, 25, 1501, 3.5, 0.0001);
        const QStringList rows = dataRows(series.text(',', peaks));
        QCOMPARE(rows.size(), 1600);
        const int perSecond = peaks ? 10 : 7;
        const int perFrame = peaks ? 11 : 9; // without peaks the row ends with a separator
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList fields = rows.at(i).split(u',');
            QCOMPARE(fields.size(), perSecond + 1 + perFrame);
            QCOMPARE(fields.at(perSecond), QString());
            QCOMPARE(fields.at(0).isEmpty(), i > 60);
        }
        const QStringList second60 = rows.at(60).split(u',');
        QCOMPARE(second60.at(0), QStringLiteral("01:00"));
        QCOMPARE(second60.at(1), QStringLiteral("3.650000")); // frame 1500
        QVERIFY(rows.at(61).startsWith(QString(perSecond + 1, u',') + QStringLiteral("2440,3.006100,")));
    }

    void noSamplesNoRows()
    {
        DataSeries series;
        ramp(series.meanDiameter, 25, 100, 3.0, 0);
        QCOMPARE(dataRows(series.text()).size(), 0);
    }

    // A missing sample of the per-second dataset is filled from the frames beside it: the one before
    // from frame 2 on, the one after below the last row; the per-frame dataset is never filled.
    void neighbourFill_data()
    {
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("field");
        QTest::newRow("present") << QList<double>{1, 2, 3, 4} << 4 << 2 << "3.000000";
        QTest::newRow("both neighbours") << QList<double>{1, 3.0, N, 3.2} << 4 << 2 << "3.100000";
        QTest::newRow("only the one after") << QList<double>{1, N, N, 3.2} << 4 << 2 << "3.200000";
        QTest::newRow("only the one before") << QList<double>{1, 3.0, N, N} << 4 << 2 << "3.000000";
        QTest::newRow("neither") << QList<double>{1, N, N, N} << 4 << 2 << "";
        QTest::newRow("second 1 skips frame 0") << QList<double>{5, N, N, N} << 4 << 1 << "";
        QTest::newRow("second 1 takes frame 2") << QList<double>{5, N, 4, N} << 4 << 1 << "4.000000";
        QTest::newRow("second 0 takes frame 1") << QList<double>{N, 2, 4, N} << 4 << 0 << "2.000000";
        // Frame 3 is the last row: the sample after it is not consulted even where the series has one.
        QTest::newRow("last row") << QList<double>{1, 2, 3.0, N, 7} << 4 << 3 << "3.000000";
        QTest::newRow("below the last row") << QList<double>{1, 2, 3.0, N, 7} << 5 << 3 << "5.000000";
        QTest::newRow("not a number") << QList<double>{1, 3.0, std::nan(""), 3.2} << 4 << 2 << "3.100000";
    }
    void neighbourFill()
    {
        QFETCH(QList<double>, samples);
        QFETCH(int, rows);
        QFETCH(int, second);
        QFETCH(QString, field);
        DataSeries series;
        ramp(series.instantDiameter, 1, rows, 1, 0);
        fill(series.meanDiameter, 1, samples);
        const QStringList lines = dataRows(series.text());
        QCOMPARE(lines.at(second).split(u',').at(1), field);
        // The same frame in the per-frame dataset stays as recorded.
        const double sample = samples.at(second);
        const QString recorded = documentvalues::isWritable(sample) ? QString::number(sample, 'f', 6) : QString();
        QCOMPARE(lines.at(second).split(u',').at(10), recorded);
    }

    // Every per-second column is filled the same way; the mean velocity is the sum of the filled
    // positive and negative velocities, written only when both are there.
    void everySeriesAndTheirDecimals()
    {
        DataSeries series;
        ramp(series.instantDiameter, 1, 4, 3.25, 0);
        fill(series.meanDiameter, 1, {3, 3, N, 3.5});
        fill(series.shearPositive, 1, {0, 10, N, 30});
        fill(series.shearNegative, 1, {0, -1, N, -3});
        fill(series.velocityPositive, 1, {0, 40, N, 60});
        fill(series.velocityNegative, 1, {0, -4, N, N});
        fill(series.velocityMax, 1, {0, 50, N, 70});
        fill(series.velocityMin, 1, {0, -5, N, -7});
        fill(series.velocityEd, 1, {0, 6, N, 8});
        const QStringList rows = dataRows(series.text(',', true));
        QCOMPARE(rows.at(2), QStringLiteral("00:02,3.250000,20.0000,-2.0000,50.00000,-4.00000,46.00000,60.00000,"
                                            "-6.00000,7.00000,,2000,3.250000,,,,,,,,,"));
        QCOMPARE(rows.at(3), QStringLiteral("00:03,3.500000,30.0000,-3.0000,60.00000,,,70.00000,-7.00000,8.00000,"
                                            ",3000,3.250000,3.500000,30.0000,-3.0000,60.00000,,,70.00000,-7.00000,"
                                            "8.00000"));
    }

    // Frame times are whole milliseconds of i x 1000 / fps: frame 37 at 25 frames per second is 1480,
    // which (37 / 25) x 1000 cut off would write 1479.
    void frameTimes_data()
    {
        QTest::addColumn<double>("fps");
        QTest::newRow("25 fps") << 25.0;
        QTest::newRow("30 fps") << 30.0;
        QTest::newRow("50 fps") << 50.0;
    }
    void frameTimes()
    {
        QFETCH(double, fps);
        DataSeries series;
        ramp(series.instantDiameter, fps, 2000, 3, 0);
        const QStringList rows = dataRows(series.text());
        for (int i = 0; i < rows.size(); ++i) {
            const qint64 expected = qint64(i) * 1000 / qint64(fps);
            QCOMPARE(rows.at(i).split(u',').at(8), QString::number(expected));
        }
        if (fps == 25)
            QCOMPARE(rows.at(37).split(u',').at(8), QStringLiteral("1480"));
    }

    // A frame rate that cannot be: no times and no per-second dataset, the samples still written.
    void damagedFrameRate_data()
    {
        QTest::addColumn<double>("fps");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -25.0;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void damagedFrameRate()
    {
        QFETCH(double, fps);
        DataSeries series;
        ramp(series.instantDiameter, fps, 3, 3, 0);
        ramp(series.meanDiameter, fps, 3, 4, 0);
        const QStringList rows = dataRows(series.text());
        QCOMPARE(rows.size(), 3);
        for (const QString& row : rows)
            QVERIFY2(row.startsWith(QStringLiteral(",,,,,,,,,3.000000,4.000000,")), qPrintable(row));
    }

    void clockTexts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "00:00";
        QTest::newRow("75 s") << qint64(75) << "01:15";
        QTest::newRow("last before an hour") << qint64(3599) << "59:59";
        QTest::newRow("an hour") << qint64(3600) << "01:00:00";
        QTest::newRow("3725 s") << qint64(3725) << "01:02:05";
    }
    void clockTexts()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ovt::fmd::clockText(seconds), text);
        QCOMPARE(ovt::fmd::clockTextWithMilliseconds(seconds * 1000 + 7), text + QStringLiteral(".007"));
    }

    // Seconds of the per-second dataset go past an hour as hh:mm:ss.
    void longRecordingClock()
    {
        DataSeries series;
        ramp(series.instantDiameter, 1, 3726, 3, 0);
        ramp(series.meanDiameter, 1, 3726, 3, 0);
        const QStringList rows = dataRows(series.text());
        QVERIFY(rows.at(75).startsWith(QStringLiteral("01:15,")));
        QVERIFY(rows.at(3725).startsWith(QStringLiteral("01:02:05,")));
    }

    // The Doppler envelope: every sample, the sweep's start time on the first line and its end time on
    // the last, each in milliseconds and as a clock.
    void envelope_data()
    {
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("section");
        const QString head = QStringLiteral("\n\nDoppler Velocity,Time [ms],Time [mm:ss]\n");
        QTest::newRow("empty") << QList<double>{} << 75.25 << 80.0 << head;
        QTest::newRow("one sample") << QList<double>{12.5} << 75.25 << 80.0
                                    << head + QStringLiteral("12.50000,75250,01:15.250\n");
        QTest::newRow("three samples") << QList<double>{12.5, -3.125, 7} << 75.25 << 3725.001
                                       << head + QStringLiteral("12.50000,75250,01:15.250\n-3.12500\n"
                                                                "7.00000,3725001,01:02:05.001\n");
        QTest::newRow("missing sample") << QList<double>{1, N, 2} << 0.0 << 0.04
                                        << head + QStringLiteral("1.00000,0,00:00.000\n\n2.00000,40,00:00.040\n");
        // -1: no Doppler data arrived; a missing or damaged time reads as none either.
        QTest::newRow("no sweep times") << QList<double>{1, 2} << -1.0 << N
                                        << head + QStringLiteral("1.00000,,\n2.00000,,\n");
        QTest::newRow("damaged times") << QList<double>{1, 2} << std::nan("") << 1e300
                                       << head + QStringLiteral("1.00000,,\n2.00000,,\n");
    }
    void envelope()
    {
        QFETCH(QList<double>, samples);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, section);
        DataSeries series;
        ramp(series.instantDiameter, 25, 2, 3, 0);
        fill(series.pwVelBuffer, 25, samples);
        series.pwVelStartTime = start;
        series.pwVelEndTime = end;
        const QString withoutEnvelope = series.text();
        QVERIFY(!withoutEnvelope.contains(QStringLiteral("Doppler Velocity")));
        QCOMPARE(series.text(',', false, true), withoutEnvelope + section);
    }

    // Numbers follow the default locale: a decimal comma, with the semicolon the export frame then
    // chooses.
    void decimalComma()
    {
        const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        DataSeries series;
        ramp(series.instantDiameter, 1, 4, 1234.5, 0);
        fill(series.meanDiameter, 1, {3, 3.0, N, 3.2});
        const QString text = series.text(';');
        // The note holds no semicolon: it stays unquoted.
        QVERIFY(text.contains(QStringLiteral("\nTwo datasets are provided: one containing")));
        QVERIFY(dataRows(text).at(2).startsWith(QStringLiteral("00:02;3,100000;")));
        QVERIFY(dataRows(text).at(2).contains(QStringLiteral(";2000;1234,500000;;")));
    }

    void wholeMilliseconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("known");
        QTest::addColumn<qint64>("milliseconds");
        QTest::newRow("75.25 s") << 75.25 << true << qint64(75250);
        QTest::newRow("fraction cut off") << 0.0019 << true << qint64(1);
        QTest::newRow("zero") << 0.0 << true << qint64(0);
        QTest::newRow("none yet") << -1.0 << false << qint64(0);
        QTest::newRow("null value") << N << false << qint64(0);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << qint64(0);
    }
    void wholeMilliseconds()
    {
        QFETCH(double, seconds);
        QFETCH(bool, known);
        QFETCH(qint64, milliseconds);
        qint64 result = 0;
        QCOMPARE(ovt::fmd::wholeMilliseconds(seconds, result), known);
        QCOMPARE(result, milliseconds);
    }
};

OVT_TEST_MAIN(TestFMDDataSection)
#include "tst_fmddatasection.moc"
