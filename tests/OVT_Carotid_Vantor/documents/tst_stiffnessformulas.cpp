#include "ovt_testmain.h"

#include "documents/stiffnessformulas.h"

#include "archive/ovt_nullvalue.h"

#include <cmath>
#include <limits>

namespace {

constexpr double N = ovt::nullValue;

bool isNull(double value)
{
    return value == N;
}

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-12 * std::abs(expected);
}

QString fixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

class TestStiffnessFormulas : public QObject
{
    Q_OBJECT

private slots:
    // Ds 7.0, Dd 6.5, 120/80 mmHg, IMT 0.6: every figure of the worked example, to the digits it gives.
    void workedExample()
    {
        const StiffnessResults r = stiffnessformulas::compute({7.0, 6.5, 0.6, 120, 80});
        QCOMPARE(fixedText(r.distension, 1), QStringLiteral("0.5"));
        QCOMPARE(fixedText(r.pressureVariation, 8), QStringLiteral("5.33289472"));
        QCOMPARE(fixedText(r.lumenAreaVariation, 4), QStringLiteral("5.3014"));
        QCOMPARE(fixedText(r.compliance, 4), QStringLiteral("0.9941"));
        QCOMPARE(fixedText(r.diastolicLumenArea, 4), QStringLiteral("33.1831"));
        QCOMPARE(fixedText(r.distensibility, 3), QStringLiteral("29.958"));
        QCOMPARE(fixedText(r.stiffness, 3), QStringLiteral("5.612"));
        QCOMPARE(fixedText(r.diastolicWallArea, 4), QStringLiteral("11.1212"));
        QCOMPARE(fixedText(r.youngsModulus, 2), QStringLiteral("398.93"));
    }

    // Ds 8, Dd 6, IMT 0.5, 130/80 mmHg, worked by hand:
    //   PV = 50 × 0.133322368 = 6.6661184 kPa
    //   LAV = (64 − 36) π/4 = 7π;  Ad = 36 π/4 = 9π;  Aw = (36 − 5²) π/4 = 11π/4
    //   C = 7π / PV;  D = 1000 C / Ad = 7000 / (9 PV)   (π cancels)
    //   PWV = 1 / √(1.06 D / 1000) = √(9 PV / 7.42)
    //   E = (3000 / D)(1 + Ad/Aw) = (27 PV / 7)(1 + 36/11) = 1269 PV / 77
    void handWorkedFixture()
    {
        const double pv = 6.6661184;
        const double pi = 3.14159265358979323846;
        const StiffnessResults r = stiffnessformulas::compute({8.0, 6.0, 0.5, 130, 80});
        QCOMPARE(r.distension, 2.0);
        QVERIFY(near(r.pressureVariation, pv));
        QVERIFY(near(r.lumenAreaVariation, 7 * pi));
        QVERIFY(near(r.diastolicLumenArea, 9 * pi));
        QVERIFY(near(r.diastolicWallArea, 11 * pi / 4));
        QVERIFY(near(r.compliance, 7 * pi / pv));
        QVERIFY(near(r.distensibility, 7000 / (9 * pv)));
        QVERIFY(near(r.stiffness, std::sqrt(9 * pv / 7.42)));
        QVERIFY(near(r.youngsModulus, 1269 * pv / 77));
    }

    // A pulse pressure of 0 or less: no pressure variation and nothing that divides by it; distension
    // and lumen area variation still stand.
    void nonPositivePressureDifferenceNullsItsDependants_data()
    {
        QTest::addColumn<int>("systolic");
        QTest::addColumn<int>("diastolic");
        QTest::newRow("both 0 (not entered)") << 0 << 0;
        QTest::newRow("equal") << 90 << 90;
        QTest::newRow("inverted") << 80 << 120;
        QTest::newRow("diastolic only") << 0 << 80;
    }
    void nonPositivePressureDifferenceNullsItsDependants()
    {
        QFETCH(int, systolic);
        QFETCH(int, diastolic);
        const StiffnessResults r = stiffnessformulas::compute({7.0, 6.5, 0.6, systolic, diastolic});
        QCOMPARE(r.distension, 0.5);
        QCOMPARE(fixedText(r.lumenAreaVariation, 4), QStringLiteral("5.3014"));
        QVERIFY(isNull(r.pressureVariation));
        QVERIFY(isNull(r.compliance));
        QVERIFY(isNull(r.distensibility));
        QVERIFY(isNull(r.stiffness));
        QVERIFY(isNull(r.youngsModulus));
    }

    // A difference of 1 mmHg is the smallest that counts.
    void oneMillimetreOfMercuryIsAPressureVariation()
    {
        const StiffnessResults r = stiffnessformulas::compute({7.0, 6.5, 0.6, 81, 80});
        QCOMPARE(r.pressureVariation, 0.133322368);
        QVERIFY(!isNull(r.youngsModulus));
    }

    void missingInputsNullWhatDependsOnThem_data()
    {
        QTest::addColumn<double>("ds");
        QTest::addColumn<double>("dd");
        QTest::addColumn<double>("imt");
        QTest::addColumn<bool>("diameterResults");
        QTest::addColumn<bool>("youngsModulus");
        QTest::newRow("no diameters") << N << N << 0.6 << false << false;
        QTest::newRow("no systolic diameter") << N << 6.5 << 0.6 << false << false;
        QTest::newRow("no diastolic diameter") << 7.0 << N << 0.6 << false << false;
        QTest::newRow("no IMT") << 7.0 << 6.5 << N << true << false;
        QTest::newRow("IMT 0: no wall area") << 7.0 << 6.5 << 0.0 << true << false;
        QTest::newRow("not-a-number diameter") << std::nan("") << 6.5 << 0.6 << false << false;
        QTest::newRow("infinite IMT") << 7.0 << 6.5 << std::numeric_limits<double>::infinity() << true << false;
    }
    void missingInputsNullWhatDependsOnThem()
    {
        QFETCH(double, ds);
        QFETCH(double, dd);
        QFETCH(double, imt);
        QFETCH(bool, diameterResults);
        QFETCH(bool, youngsModulus);
        const StiffnessResults r = stiffnessformulas::compute({ds, dd, imt, 120, 80});
        QCOMPARE(r.pressureVariation, 5.33289472);
        for (double value : {r.distension, r.lumenAreaVariation, r.compliance, r.distensibility, r.stiffness})
            QCOMPARE(!isNull(value), diameterResults);
        QCOMPARE(!isNull(r.youngsModulus), youngsModulus);
        if (diameterResults)
            QCOMPARE(fixedText(r.stiffness, 3), QStringLiteral("5.612"));
    }

    // Systole below diastole: the differences show it, the elastic results are not computed. A negative
    // compliance or distensibility is no measurement (an artery does not narrow as the pressure rises),
    // and the stiffness from it would not be a number.
    void narrowerSystoleGivesNoElasticResults()
    {
        const StiffnessResults r = stiffnessformulas::compute({6.5, 7.0, 0.6, 120, 80});
        QCOMPARE(r.distension, -0.5);
        QCOMPARE(fixedText(r.lumenAreaVariation, 4), QStringLiteral("-5.3014"));
        QVERIFY(isNull(r.compliance));
        QVERIFY(isNull(r.distensibility));
        QVERIFY(isNull(r.stiffness));
        QVERIFY(isNull(r.youngsModulus));
    }

    // Equal diameters: a distensibility of 0 would make stiffness and Young's modulus infinite.
    void noDistensionGivesNoStiffness()
    {
        const StiffnessResults r = stiffnessformulas::compute({6.5, 6.5, 0.6, 120, 80});
        QCOMPARE(r.distension, 0.0);
        QCOMPARE(r.compliance, 0.0);
        QCOMPARE(r.distensibility, 0.0);
        QVERIFY(isNull(r.stiffness));
        QVERIFY(isNull(r.youngsModulus));
    }

    // A zero diastolic lumen area would divide the compliance by 0.
    void zeroLumenAreaGivesNoDistensibility()
    {
        const StiffnessResults r = stiffnessformulas::compute({1.0, 0.0, 0.0, 120, 80});
        QCOMPARE(r.diastolicLumenArea, 0.0);
        QVERIFY(!isNull(r.compliance));
        QVERIFY(isNull(r.distensibility));
        QVERIFY(isNull(r.stiffness));
        QVERIFY(isNull(r.youngsModulus));
    }
};

OVT_TEST_MAIN(TestStiffnessFormulas)
#include "tst_stiffnessformulas.moc"
