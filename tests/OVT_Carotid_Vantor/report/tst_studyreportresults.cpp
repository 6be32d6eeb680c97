/*
 * Feeds made-up measurement documents into StudyReportResults and checks the numbers and texts it
 * produces for the report. Documents enter through add with a type, a label and a value map;
 * summary then works out means, maxima, percentiles and arterial age for a given sex and age, and
 * fill turns that summary into named report values. The small builders below create the value
 * maps, and filled runs the last two steps in one go. Each test makes its own results objects, so
 * nothing carries over from one to the next.
 */
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "report/studyreportresults.h"

#include <cmath>

using carotidreference::Sex;
using Kind = StudyReportResults::Kind;

Q_DECLARE_METATYPE(carotidreference::Sex)

namespace {

// The CSV text starts and ends with a semicolon because the label is put directly in front of it
// and the next document directly behind: "Anterior Left" and ";0.600;0.700;" give "Anterior
// Left;0.600;0.700;".
QVariantMap imt(double meanImt, const QString& csv = QStringLiteral(";0.650;0.700;"))
{
    return {{QStringLiteral("meanIMT"), meanImt}, {QStringLiteral("CSV_VALUES"), csv}};
}

// A stiffness document carries its thickness under "imt", where an IMT document uses "meanIMT";
// both feed the same cIMT mean.
QVariantMap stiffness(double meanImt, double distensibility, const QString& csv = QStringLiteral(";0.612;0.800;0.800;31.42;"))
{
    return {{QStringLiteral("imt"), meanImt},
            {QStringLiteral("distensibility"), distensibility},
            {QStringLiteral("CSV_VALUES"), csv}};
}

// The number and the CSV text are independent: plaque(30) yields a maximum of 30.0 while its
// listed text still says 45.3.
QVariantMap plaque(double stenosis, const QString& csv = QStringLiteral(";45.3;1;12.5;20.1;"))
{
    return {{QStringLiteral("linearStenosis"), stenosis}, {QStringLiteral("CSV_VALUES"), csv}};
}

QVariantMap filled(const StudyReportResults& results, Sex sex, int age)
{
    // The map starts empty, so its keys are exactly those that fill writes. The summary has to be
    // made first, since fill takes it as input.
    QVariantMap values;
    results.fill(values, results.summary(sex, age));
    return values;
}

} // namespace

class TestStudyReportResults : public QObject
{
    Q_OBJECT

private slots:
    // Without a tagged document: zeros in every result, both percentiles the lowest band once the age is
    // known, and none without it.
    void noDocumentsGiveEmptyResults_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("percentile");
        // With no document the cIMT is 0, which lies below the lowest curve and so gives 2.0. Age
        // 0 means unknown; there is no curve to compare with then, and the percentile stays 0.0.
        QTest::newRow("known age") << 40 << "2.0";
        QTest::newRow("no age") << 0 << "0.0";
    }
    void noDocumentsGiveEmptyResults()
    {
        QFETCH(int, age);
        QFETCH(QString, percentile);
        const StudyReportResults results;
        const QVariantMap values = filled(results, Sex::Male, age);
        const QVariantMap expected = {{"cImt", "0.000"},
                                      {"arterial_age", "< 15"},
                                      {"distensibility", "0.00"},
                                      {"left_max_linear_stenosis", "0.0"},
                                      {"right_max_linear_stenosis", "0.0"},
                                      {"percentile_imt_value", percentile},
                                      {"percentile_dist_value", percentile},
                                      {"imt_docs", 0},
                                      {"stiffness_docs", 0},
                                      {"plaque_docs", 0},
                                      {"imt_values", ""},
                                      {"stiffness_values", ""},
                                      {"plaque_values", ""}};
        // QVariantMap sorts its keys, so both lists have the same order however the expected map
        // is written. Comparing them first catches an additional key, which the loop over the
        // expected entries would not notice.
        QCOMPARE(values.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(values.value(it.key()) == it.value(), qPrintable(it.key() + ": " + values.value(it.key()).toString()));
        // The counts are numbers, the rest text.
        QCOMPARE(values.value("imt_docs").typeId(), QMetaType::Int);
        QCOMPARE(values.value("cImt").typeId(), QMetaType::QString);
    }

    // cIMT 0.401 mm for a man of 15 lies on his 50th curve, and his arterial age is 14.9, shown as 15.
    void manOfFifteenOnTheMedian()
    {
        StudyReportResults results;
        QCOMPARE(results.add("IMT", "Anterior Left", imt(0.401)), 0);
        const QVariantMap values = filled(results, Sex::Male, 15);
        QCOMPARE(values.value("cImt").toString(), QStringLiteral("0.401"));
        QCOMPARE(values.value("percentile_imt_value").toString(), QStringLiteral("50.0"));
        // In thousandths of a millimetre the men's line gives (401 - 323.5) / 5.201 = 14.90. The
        // age is rounded before the limit of 15 is applied; cut to 14 it would read "< 15".
        QCOMPARE(values.value("arterial_age").toString(), QStringLiteral("15"));
        QCOMPARE(results.summary(Sex::Male, 15).arterialAge, 15);
    }

    // The documents' types, in any mix: picture numbers count within each type, texts follow in order.
    void documentsCountWithinTheirType()
    {
        StudyReportResults results;
        QCOMPARE(results.add("IMT", "Anterior Left", imt(0.6, ";0.600;0.700;")), 0);
        QCOMPARE(results.add("Plaque", "Lateral Right", plaque(30)), 0);
        // The third document added, but the second of its type, hence 1.
        QCOMPARE(results.add("IMT", "Posterior Right", imt(0.8, ";0.800;0.900;")), 1);
        QCOMPARE(results.add("StiffnessAndIMT", "Lateral Left", stiffness(0.7, 20)), 0);
        // A type the report does not use gives -1 and leaves no trace. Its thickness of 5 would
        // otherwise lift the cIMT mean below from (0.6 + 0.8 + 0.7) / 3 = 0.7 to 1.775.
        QCOMPARE(results.add("FMD", "Anterior Left", imt(5)), -1);
        QCOMPARE(results.count(Kind::Imt), 2);
        QCOMPARE(results.count(Kind::Stiffness), 1);
        QCOMPARE(results.count(Kind::Plaque), 1);
        QCOMPARE(results.count(Kind::Other), 0);

        const QVariantMap values = filled(results, Sex::Female, 60);
        QCOMPARE(values.value("imt_values").toString(), QStringLiteral("Anterior Left;0.600;0.700;Posterior Right;0.800;0.900;"));
        QCOMPARE(values.value("stiffness_values").toString(), QStringLiteral("Lateral Left;0.612;0.800;0.800;31.42;"));
        QCOMPARE(values.value("plaque_values").toString(), QStringLiteral("Lateral Right;45.3;1;12.5;20.1;"));
        QCOMPARE(values.value("imt_docs").toInt(), 2);
        // The mean over the IMT and the stiffness documents' cIMT.
        QCOMPARE(values.value("cImt").toString(), QStringLiteral("0.700"));
        QCOMPARE(values.value("distensibility").toString(), QStringLiteral("20.00"));
        QCOMPARE(values.value("right_max_linear_stenosis").toString(), QStringLiteral("30.0"));
        QCOMPARE(values.value("left_max_linear_stenosis").toString(), QStringLiteral("0.0"));
    }

    // The null value, a value that is not finite and a value the document did not give count nowhere;
    // the document is still listed.
    void missingValuesCountNowhere_data()
    {
        // The column holds a QVariant so that one row can be invalid, which stands for a document
        // without the key.
        QTest::addColumn<QVariant>("distensibility");
        QTest::newRow("null value") << QVariant(ovt::nullValue);
        // NAN and INFINITY are float constants; the cast makes the variant hold a double like the
        // regular values.
        QTest::newRow("not a number") << QVariant(double(NAN));
        QTest::newRow("infinity") << QVariant(double(INFINITY));
        QTest::newRow("no value") << QVariant();
    }
    void missingValuesCountNowhere()
    {
        QFETCH(QVariant, distensibility);
        StudyReportResults results;
        QVariantMap document = stiffness(0.6, 0);
        // The 0 given to the builder is a real value that would count, so it has to be replaced or
        // the key removed.
        if (distensibility.isValid())
            document.insert("distensibility", distensibility);
        else
            document.remove("distensibility");
        results.add("StiffnessAndIMT", "Anterior Left", document);
        results.add("StiffnessAndIMT", "Anterior Right", stiffness(0.8, 30));
        const StudyReportResults::Summary summary = results.summary(Sex::Male, 50);
        // Just the second document takes part in this mean. Counting the first one as 0 would give
        // 15.
        QCOMPARE(summary.distensibility, 30.0);
        // The first document's thickness still counts, (0.6 + 0.8) / 2, so a missing value drops
        // out alone and not with its whole document. The tolerance leaves room for
        // single-precision rounding.
        QVERIFY(std::abs(summary.cImt - 0.7) < 1e-6);
        QCOMPARE(results.count(Kind::Stiffness), 2);

        // When no document gives a distensibility, the mean falls back to 0 as it does without
        // documents.
        StudyReportResults none;
        none.add("StiffnessAndIMT", "Anterior Left", document);
        QVariantMap values = filled(none, Sex::Male, 50);
        QCOMPARE(values.value("distensibility").toString(), QStringLiteral("0.00"));
        QCOMPARE(values.value("cImt").toString(), QStringLiteral("0.600"));
    }

    void stenosisSidesByLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::newRow("Anterior Left") << "Anterior Left" << 45.0 << 0.0;
        QTest::newRow("posterior RIGHT") << "posterior RIGHT" << 0.0 << 45.0;
        // The side is found by looking for the words in the label, whatever their case. A label
        // with both words counts for both sides, one with neither for none.
        QTest::newRow("both words") << "left and right" << 45.0 << 45.0;
        QTest::newRow("neither") << "Bulb" << 0.0 << 0.0;
    }
    void stenosisSidesByLabel()
    {
        QFETCH(QString, label);
        QFETCH(double, left);
        QFETCH(double, right);
        StudyReportResults results;
        // The largest value comes first, so a result that merely kept the last one would show 20
        // instead of 45. The null value in between must not win either, yet its document is still
        // counted.
        results.add("Plaque", label, plaque(45));
        results.add("Plaque", label, plaque(ovt::nullValue));
        results.add("Plaque", label, plaque(20));
        const StudyReportResults::Summary summary = results.summary(Sex::Female, 40);
        QCOMPARE(summary.leftStenosis, left);
        QCOMPARE(summary.rightStenosis, right);
        QCOMPARE(results.count(Kind::Plaque), 3);
    }

    void arterialAgeText_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("text");
        // The men's line gives -62 for a cIMT of 0: (0 - 323.5) / 5.201 = -62.2. Negative ages
        // therefore do occur and read like any other age below 15.
        QTest::newRow("-62") << -62 << "< 15";
        QTest::newRow("14") << 14 << "< 15";
        QTest::newRow("15") << 15 << "15";
        QTest::newRow("85") << 85 << "85";
        // Both limits, 15 and 85, are still shown as numbers; the signs begin one year beyond.
        QTest::newRow("86") << 86 << "> 85";
    }
    void arterialAgeText()
    {
        QFETCH(int, age);
        QFETCH(QString, text);
        QCOMPARE(StudyReportResults::arterialAgeText(age), text);
    }

    void sexOfThePatient_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<Sex>("expected");
        QTest::newRow("M") << "M" << Sex::Male;
        QTest::newRow("F") << "F" << Sex::Female;
        // The match is exact and case-sensitive. Whatever is not "M" or "F" becomes Unknown, which
        // leads to the averaged curves instead of an error.
        QTest::newRow("m") << "m" << Sex::Unknown;
        QTest::newRow("empty") << "" << Sex::Unknown;
        QTest::newRow("Male") << "Male" << Sex::Unknown;
    }
    void sexOfThePatient()
    {
        QFETCH(QString, sex);
        QFETCH(Sex, expected);
        QCOMPARE(StudyReportResults::sexOf(sex), expected);
    }

    // Neither sex: the curves are the mean of men's and women's, the arterial age the mean of both ages.
    void averagedSex()
    {
        StudyReportResults results;
        // (0.401 + 0.396) / 2 at 15 years: on the averaged 50th curve.
        results.add("IMT", "Anterior Left", imt(double((0.401f + 0.396f) / 2.0f)));
        const StudyReportResults::Summary summary = results.summary(Sex::Unknown, 15);
        QVERIFY2(std::abs(summary.imtPercentile - 50) < 1e-3, qPrintable(QString::number(summary.imtPercentile)));
        // Men (398.5 - 323.5) / 5.201 = 14.42, women (398.5 - 321.7) / 4.971 = 15.45: 14.94 gives 15.
        QCOMPARE(summary.arterialAge, 15);
        // The sex is an argument of summary and not part of the collected results, so one object
        // can be evaluated for each sex in turn: 14.42 rounds to 14 for men and 15.45 to 15 for
        // women.
        QCOMPARE(results.summary(Sex::Male, 15).arterialAge, 14);
        QCOMPARE(results.summary(Sex::Female, 15).arterialAge, 15);
    }

    // Above the highest curve 98, below the lowest 2; the distensibility percentile on its own curves.
    void percentileBands()
    {
        StudyReportResults high;
        // Results beyond the curves are held at 98 and 2, not at 100 and 0. The thickness of 1.1
        // mm also gives an arterial age of (1100 - 323.5) / 5.201 = 149.3, which the text shows as
        // "> 85".
        high.add("StiffnessAndIMT", "Anterior Left", stiffness(1.1, 79));
        QVariantMap values = filled(high, Sex::Male, 40);
        QCOMPARE(values.value("percentile_imt_value").toString(), QStringLiteral("98.0"));
        QCOMPARE(values.value("percentile_dist_value").toString(), QStringLiteral("98.0"));
        QCOMPARE(values.value("arterial_age").toString(), QStringLiteral("> 85"));

        StudyReportResults low;
        low.add("StiffnessAndIMT", "Anterior Left", stiffness(0.2, 1));
        values = filled(low, Sex::Female, 40);
        QCOMPARE(values.value("percentile_imt_value").toString(), QStringLiteral("2.0"));
        QCOMPARE(values.value("percentile_dist_value").toString(), QStringLiteral("2.0"));
        // Men of 40: 22.575 + 0.67 × 6.3675 = 26.84 is the 75th.
        StudyReportResults median;
        // The sum is rounded to float and widened again, so the document holds a single-precision
        // value close to the curve; the one decimal of the text absorbs the difference that is
        // left.
        median.add("StiffnessAndIMT", "Anterior Left", stiffness(0.6, double(float(22.575 + 0.67f * 6.3675))));
        QCOMPARE(filled(median, Sex::Male, 40).value("percentile_dist_value").toString(), QStringLiteral("75.0"));
    }
};

OVT_TEST_MAIN(TestStudyReportResults)
#include "tst_studyreportresults.moc"
