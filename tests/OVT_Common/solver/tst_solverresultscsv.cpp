/*
 * Checks the CSV text that SolverResultsCsv makes from a result, the document's general values and
 * the service's version. One test compares a whole export exactly, with fixed time and locale;
 * others take headerData(), document(), documentData() and exportTime() apart to test decimal
 * signs, zones, the number of wave rows and values of the wrong type. Some tests change the
 * process-wide default locale, which cleanup() puts back after each test.
 */
#include "ovt_testmain.h"

#include "solver/solverresultscsv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

namespace {

// Ends a line of the export: on its own a blank line, after a wave row its filling. It holds a
// single line end, which waveRows() relies on.
const QString pad = QStringLiteral(";;;;;;;;;;;;;;;;;;;;;\n");

const QString titleRow = QStringLiteral(
    "Document ID;Document Type;Document Date;Document Time;Document Tags;Patient ID;Patient First Name;"
    "Patient Middle Name;Patient Last Name;Patient Birth Date;Patient Sex;Study ID;Study Type;Study Date;"
    "Study Time;Study Protocols;Central systolic BP [mmHg];Central diastolic BP [mmHg];Stroke Volume [ml];"
    "Heart Rate [1/min];PWV [m/s];Aix [%];Aix@75 [%];Reflection Magnitude [%];Ampl Forward Prop Wave [mmHg];"
    "Ampl Backward Prop Wave [mmHg];Inflection Point BP [mmHg];Peripheral Resistance [s*mmHg/ml];\n");

const QString waveTitleRow =
    QStringLiteral("Time [ms];Central Mean Wave [mmHg];Central Forward Wave [mmHg];Central Backward Wave [mmHg];");

// The general values of a document as the popup hands them over: 16 fields, each followed by ";".
const QString documentData = QStringLiteral(
    "D240305143000123;StiffnessAndIMT;2024/03/05;14:30:00;;P240305120000000;Anna;;Berg;1960/01/02;F;"
    "S240305142000000;Carotid;2024/03/05;14:20:00;;");

QJsonDocument fixtureResult()
{
    return QJsonDocument(QJsonObject{
        {"cSBP", 118.4},
        {"cDBP", 79.26},
        {"sv", 72.36},
        {"hr", 75.4},
        {"pwv", 7.1234},
        {"aix", 0.254},
        {"refMag", 0.5126},
        {"pf_amp", 24.456},
        {"pb_amp", 12.3},
        {"iBP", 110},
        {"rp", 1.2345},
        {"cCurve", QJsonArray{80, 90.5, 100.25}},
        {"cForwardWave", QJsonArray{80, 85, 90.123}},
        {"quality", 90},
        {"unread", "passed back, written nowhere"},
    });
}

QDateTime berlin(int year, int month, int day, int h, int m, int s)
{
    return QDateTime(QDate(year, month, day), QTime(h, m, s), QTimeZone("Europe/Berlin"));
}

// Mean samples rise from 100 by 1 and forward samples stay at 90, so the first row's backward
// value is 10. A forwardSamples of -1 leaves the key out, unlike 0, which gives an empty array; an
// undefined hr is left out likewise.
QJsonDocument waves(const QJsonValue& hr, int meanSamples, int forwardSamples)
{
    QJsonArray mean;
    QJsonArray forward;
    for (int i = 0; i < meanSamples; ++i)
        mean.append(100.0 + i);
    for (int i = 0; i < forwardSamples; ++i)
        forward.append(90.0);
    QJsonObject object{{"cCurve", mean}};
    if (forwardSamples >= 0)
        object.insert("cForwardWave", forward);
    if (!hr.isUndefined())
        object.insert("hr", hr);
    return QJsonDocument(object);
}

int waveRows(const QString& text)
{
    // A longer run of separators still matches once, because the pad's line end fixes where a
    // match stops.
    return int(text.count(pad));
}

} // namespace

class TestSolverResultsCsv : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fileIsExactForAFixture()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(QTimeZone("Europe/Berlin").isValid());
        const SolverResultsCsv csv(fixtureResult(), documentData, QStringLiteral("SI-0001"), QStringLiteral("7"));
        // Aix@75 has no value in the fixture and shows 0.000. The backward wave is mean minus
        // forward: 100.25 - 90.123 = 10.127, written as 10.13. Three samples at 10 ms give the
        // times 0, 10 and 20.
        const QString expected =
            titleRow + documentData + QStringLiteral("118.4;79.3;72.4;75;7.123;0.254;0.000;0.513;24.46;12.30;110.00;1.23;\n") +
            pad + pad + pad + waveTitleRow + pad +
            QStringLiteral("0;80.00;80.00;0.00;") + pad +
            QStringLiteral("10;90.50;85.00;5.50;") + pad +
            QStringLiteral("20;100.25;90.12;10.13;") + pad +
            pad + pad + QStringLiteral("VOZIdidez version SI-0001 Revision 7") + pad +
            QStringLiteral("Exported on 5 March 2024 14:31:02 CET") + pad;
        QCOMPARE(csv.text(berlin(2024, 3, 5, 14, 31, 2)), expected);
    }

    void decimalCommaLeavesTheSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const SolverResultsCsv csv(fixtureResult(), documentData, QString(), QString());
        // The fields stay apart by ";" where the locale writes 118,4; a comma as separator would
        // split that number.
        const QString row = csv.headerData(SolverResultsCsv::padLine(), ';');
        QVERIFY(row.startsWith(documentData + QStringLiteral("118,4;79,3;72,4;75;7,123;0,254;0,000;0,513;24,46;12,30;110,00;1,23;\n")));
        // No group separators for large numbers.
        const SolverResultsCsv large(QJsonDocument(QJsonObject{{"cSBP", 12345.6}}), QString(), QString(), QString());
        QVERIFY(large.headerData(pad, ';').startsWith(QStringLiteral("12345,6;")));
    }

    void exportTimeIsTheTimesOwnZone_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("Berlin, summer") << berlin(2024, 7, 14, 9, 5, 7) << "14 July 2024 9:05:07 CEST";
        QTest::newRow("Berlin, winter") << berlin(2024, 12, 1, 23, 59, 59) << "1 December 2024 23:59:59 CET";
        // The hour has no leading zero, while minutes and seconds do: midnight is 0:00:00.
        QTest::newRow("UTC") << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0), QTimeZone::utc()) << "5 March 2024 0:00:00 UTC";
    }

    void exportTimeIsTheTimesOwnZone()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        // English month names whatever the locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(SolverResultsCsv::exportTime(time), text);
    }

    void exportTimeOfTheMachine()
    {
        // The clock's value is not known beforehand, so just the zone at the end is compared.
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(SolverResultsCsv::exportTime(now).endsWith(u' ' + now.timeZoneAbbreviation()));
    }

    void waveRowsAreOneHeartCycle_data()
    {
        QTest::addColumn<QJsonDocument>("result");
        QTest::addColumn<int>("rows");
        // At 10 ms a row, 75 beats a minute make 60000 / 75 = 800 ms, or 80 rows.
        QTest::newRow("75/min") << waves(75, 100, 100) << 80;
        // 60000 / 72 is 833.3 ms; 83 rows would cut the cycle short, so 84 are expected.
        QTest::newRow("72/min: the cycle is rounded up") << waves(72, 100, 100) << 84;
        QTest::newRow("fewer samples than a cycle") << waves(72, 50, 60) << 50;
        // A cycle at 60/min would take 100 rows, but a row needs a sample of both waves.
        QTest::newRow("the shorter wave counts") << waves(60, 70, 40) << 40;
        // Without a usable rate the limit is 6000 rows, one minute of samples. Zero, a negative
        // rate and a text are treated alike.
        QTest::newRow("no heart rate") << waves(QJsonValue::Undefined, 7000, 7000) << 6000;
        QTest::newRow("heart rate 0") << waves(0, 7000, 7000) << 6000;
        QTest::newRow("negative heart rate") << waves(-10, 7000, 7000) << 6000;
        QTest::newRow("heart rate as text") << waves("75", 7000, 7000) << 6000;
        // The cycle's row count is far beyond an int here; the 300 samples must still be the
        // limit.
        QTest::newRow("vanishing heart rate") << waves(1e-300, 300, 300) << 300;
        QTest::newRow("no forward wave") << waves(75, 100, -1) << 0;
        QTest::newRow("empty waves") << waves(75, 0, 0) << 0;
    }

    void waveRowsAreOneHeartCycle()
    {
        QFETCH(QJsonDocument, result);
        QFETCH(int, rows);
        const SolverResultsCsv csv(result, documentData, QString(), QString());
        const QString text = csv.documentData(pad, ';');
        QCOMPARE(waveRows(text), rows);
        if (rows > 0) {
            QVERIFY(text.startsWith(QStringLiteral("0;100.00;90.00;10.00;") + pad));
            // Row times start at 0, so 80 rows end at 790.
            const QString last = QString::number(10 * (rows - 1)) + u';';
            QVERIFY(text.section(u'\n', rows - 1, rows - 1).startsWith(last));
        }
        // The wave title row is there however many rows follow.
        QCOMPARE(csv.document(pad, ';'), waveTitleRow + pad);
    }

    void valuesThatAreNotNumbersAreZero()
    {
        const QJsonDocument result(QJsonObject{
            {"cSBP", "118.4"},
            {"hr", QJsonValue::Null},
            {"cCurve", QJsonArray{"a", 10}},
            {"cForwardWave", QJsonArray{5, QJsonArray{}}},
        });
        const SolverResultsCsv csv(result, QString(), QString(), QString());
        // The text "118.4" counts as 0, not as 118.4. In the waves the bad entries become 0 too,
        // which gives 0 - 5 = -5 and 10 - 0 = 10.
        QCOMPARE(csv.headerData(pad, ';'),
                 QStringLiteral("0.0;0.0;0.0;0;0.000;0.000;0.000;0.000;0.00;0.00;0.00;0.00;\n") + pad + pad + pad);
        QCOMPARE(csv.documentData(pad, ';'),
                 QStringLiteral("0;0.00;5.00;-5.00;") + pad + QStringLiteral("10;10.00;0.00;10.00;") + pad);
    }

    void withoutAResultTheDocumentDataRunsIntoTheWaveTitles_data()
    {
        QTest::addColumn<QJsonDocument>("result");
        // A null document and an array both count as no result, since the values are looked up by
        // name in an object.
        QTest::newRow("none yet") << QJsonDocument();
        QTest::newRow("an array") << QJsonDocument(QJsonArray{1, 2});
    }

    void withoutAResultTheDocumentDataRunsIntoTheWaveTitles()
    {
        QFETCH(QJsonDocument, result);
        const SolverResultsCsv csv(result, documentData, QStringLiteral("SI-0001"), QStringLiteral("7"));
        // The format other programs read: no line end after the general values when there is no result.
        QCOMPARE(csv.text(berlin(2024, 3, 5, 14, 31, 2)),
                 titleRow + documentData + waveTitleRow + pad + pad + pad +
                     QStringLiteral("VOZIdidez version SI-0001 Revision 7") + pad +
                     QStringLiteral("Exported on 5 March 2024 14:31:02 CET") + pad);
    }
};

OVT_TEST_MAIN(TestSolverResultsCsv)
#include "tst_solverresultscsv.moc"
