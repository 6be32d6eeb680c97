/*
 * Checks how measured values become text for the exchange file, the exports, the reports and the
 * preview lines. The families differ in two ways: whether they follow the default locale, and what
 * they write for a value that is absent. Tests of locale handling install German as the default,
 * because its decimal comma and group point would show up in any result that consulted the locale
 * by mistake. A small guard object holds that locale for one scope and puts the earlier one back
 * when the scope ends.
 */
#include "ovt_testmain.h"

#include "study/documentvalues.h"

#include "archive/ovt_nullvalue.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The archive's marker for a number that was not measured. The functions must recognise it and
// write their text for an absent value instead of the number.
constexpr double N = ovt::nullValue;
// NaN and infinity are not the null marker, yet the tests expect the same text for them as for an
// absent value.
const double notANumber = std::nan("");
const double infinity = std::numeric_limits<double>::infinity();

// The default locale for one test, restored afterwards.
class DefaultLocale
{
public:
    // m_saved is already built when this body runs, so it holds the default locale from before the
    // change.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Runs also when a failing QCOMPARE returns early from a test, so German cannot leak into the
    // next one.
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    // Needs no initialiser: a default-constructed QLocale is a copy of the current default locale.
    QLocale m_saved;
};

const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

class TestDocumentValues : public QObject
{
    Q_OBJECT

private slots:
    void placeholderHasTheShapeOfTheNumber_data()
    {
        // With no decimals the placeholder is three dashes, not one. Otherwise it is "-." followed
        // by one dash per decimal, so 3 decimals give "-.---".
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("whole") << 0 << "---";
        QTest::newRow("one") << 1 << "-.-";
        QTest::newRow("two") << 2 << "-.--";
        QTest::newRow("three") << 3 << "-.---";
    }
    void placeholderHasTheShapeOfTheNumber()
    {
        QFETCH(int, decimals);
        QFETCH(QString, placeholder);
        QCOMPARE(documentvalues::placeholder(decimals), placeholder);
    }

    // Whatever the user's locale, the exchange file writes "." and no group separator.
    void exchangeNumbersAreEnglishUnitedStates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 12.5 << 2 << "12.50";
        // Rounds to one decimal, 12345.678 to 12345.7. German formatting with groups would give
        // "12.345,7" instead.
        QTest::newRow("thousands") << 12345.678 << 1 << "12345.7";
        QTest::newRow("negative") << -0.25 << 3 << "-0.250";
        // A measured 0.0 is kept as a number here, whereas exchangeInteger takes 0 as absent.
        QTest::newRow("zero is a value") << 0.0 << 2 << "0.00";
        // Without decimals the value is rounded, not cut, and no decimal point is left: 398.93
        // gives 399.
        QTest::newRow("whole") << 398.93 << 0 << "399";
        QTest::newRow("null") << N << 2 << "";
        QTest::newRow("not a number") << notANumber << 2 << "";
        QTest::newRow("infinite") << infinity << 2 << "";
    }
    void exchangeNumbersAreEnglishUnitedStates()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        const DefaultLocale locale(german);
        QCOMPARE(documentvalues::exchangeFixed(value, decimals), text);
    }

    void exchangeGeneralFormHasSixSignificantDigits()
    {
        const DefaultLocale locale(german);
        QCOMPARE(documentvalues::exchangeGeneral(12.5), QStringLiteral("12.5"));
        QCOMPARE(documentvalues::exchangeGeneral(3.14159265), QStringLiteral("3.14159"));
        // All six significant digits lie before the decimal point, so 123456.7 is rounded to a
        // whole number.
        QCOMPARE(documentvalues::exchangeGeneral(123456.7), QStringLiteral("123457"));
        QCOMPARE(documentvalues::exchangeGeneral(N), QString());
    }

    void exchangeIntegerZeroIsMissing()
    {
        QCOMPARE(documentvalues::exchangeInteger(120), QStringLiteral("120"));
        // Only 0 means absent for integers; the negative number on the next line is written as it
        // is.
        QCOMPARE(documentvalues::exchangeInteger(0), QString());
        QCOMPARE(documentvalues::exchangeInteger(-5), QStringLiteral("-5"));
    }

    // The exports follow the default locale, still without group separators.
    void exportNumbersFollowTheDefaultLocale()
    {
        {
            // The inner block ends the German guard before the English one starts, so the two
            // changes of the default do not overlap.
            const DefaultLocale locale(german);
            QCOMPARE(documentvalues::exportFixed(12.5, 2), QStringLiteral("12,50"));
            QCOMPARE(documentvalues::exportFixed(12345.5, 1), QStringLiteral("12345,5"));
            QCOMPARE(documentvalues::exportInteger(1200), QStringLiteral("1200"));
        }
        const DefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(documentvalues::exportFixed(12.5, 2), QStringLiteral("12.50"));
        QCOMPARE(documentvalues::exportFixed(N, 3), QStringLiteral("-.---"));
        // A placeholder given by the caller replaces the one derived from the decimals: "-.-" is
        // written although 2 decimals would give "-.--".
        QCOMPARE(documentvalues::exportFixed(N, 2, QStringLiteral("-.-")), QStringLiteral("-.-"));
        QCOMPARE(documentvalues::exportFixed(notANumber, 1), QStringLiteral("-.-"));
        QCOMPARE(documentvalues::exportInteger(0), QStringLiteral("---"));
    }

    // The general form and counts of the exports: the locale's decimal mark, no group separator, a
    // lower-case exponent from a million on, 0 as a count.
    void exportGeneralFormAndCounts()
    {
        {
            const DefaultLocale locale(german);
            QCOMPARE(documentvalues::exportGeneral(2345.6), QStringLiteral("2345,6"));
            QCOMPARE(documentvalues::exportGeneral(1e6), QStringLiteral("1e+06"));
            // Seven digits do not fit into six significant ones, so the exponent form is used:
            // 3715500 is 3.7155 times 10 to the 6th, with the German comma.
            QCOMPARE(documentvalues::exportGeneral(3715500), QStringLiteral("3,7155e+06"));
            QCOMPARE(documentvalues::exportCount(1234567), QStringLiteral("1234567"));
        }
        const DefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(documentvalues::exportGeneral(12000), QStringLiteral("12000"));
        QCOMPARE(documentvalues::exportGeneral(1e6), QStringLiteral("1e+06"));
        // Very small numbers change to the exponent form too, here 1.2 times 10 to the minus 5th.
        QCOMPARE(documentvalues::exportGeneral(0.000012), QStringLiteral("1.2e-05"));
        // Unlike exportFixed, the general form has no placeholder of its own and gives empty text
        // unless the caller passes one.
        QCOMPARE(documentvalues::exportGeneral(N), QString());
        QCOMPARE(documentvalues::exportGeneral(infinity, QStringLiteral("-")), QStringLiteral("-"));
        // A count of 0 is a result, so it is written, while exportInteger turns 0 into "---".
        QCOMPARE(documentvalues::exportCount(0), QStringLiteral("0"));
        QCOMPARE(documentvalues::exportCount(-1), QStringLiteral("-1"));
    }

    // Reports and previews write "." whatever the locale.
    void reportNumbersIgnoreTheLocale()
    {
        const DefaultLocale locale(german);
        QCOMPARE(documentvalues::fixed(12.5, 2), QStringLiteral("12.50"));
        QCOMPARE(documentvalues::fixed(1234.5678, 3), QStringLiteral("1234.568"));
        QCOMPARE(documentvalues::fixed(0.0, 3), QStringLiteral("0.000"));
        QCOMPARE(documentvalues::fixed(N, 3), QStringLiteral("-.---"));
        QCOMPARE(documentvalues::fixed(N, 2, QStringLiteral("--.--")), QStringLiteral("--.--"));
        QCOMPARE(documentvalues::integer(80), QStringLiteral("80"));
        QCOMPARE(documentvalues::integer(0), QStringLiteral("---"));
    }

    void previewLines_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("line");
        QTest::newRow("value") << 0.6 << 3 << "" << "<b>IMT [mm]: </b>0.600<br>";
        QTest::newRow("with unit") << 7.25 << 2 << " %" << "<b>IMT [mm]: </b>7.25 %<br>";
        QTest::newRow("missing, three decimals") << N << 3 << "" << "<b>IMT [mm]: </b>-.--- <br>";
        // An absent value drops the unit and leaves a blank before the line break. A present value
        // gets the unit directly behind it, which is why the unit brings its own leading blank.
        QTest::newRow("missing, two decimals") << N << 2 << " %" << "<b>IMT [mm]: </b>-.-- <br>";
    }
    void previewLines()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, unit);
        QFETCH(QString, line);
        const DefaultLocale locale(german);
        QCOMPARE(documentvalues::previewLine(QStringLiteral("IMT [mm]"), value, decimals, unit), line);
    }

    // Endings of the documents' own: a last line without "<br>", a placeholder of another shape.
    void previewLinesWithOwnEndings_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("present") << 5.344 << "<b>Vasodilation: </b>5.34 %<br>";
        QTest::newRow("missing") << N << "<b>Vasodilation: </b>-.--- <br>";
        QTest::newRow("not a number") << notANumber << "<b>Vasodilation: </b>-.--- <br>";
    }
    void previewLinesWithOwnEndings()
    {
        QFETCH(double, value);
        QFETCH(QString, line);
        const DefaultLocale locale(german);
        // The last two arguments are complete endings, one for a present and one for an absent
        // value, and nothing is added to them. The absent text therefore shows three dashes after
        // the point although 2 decimals are asked for.
        QCOMPARE(documentvalues::previewLine(QStringLiteral("Vasodilation"), value, 2, QStringLiteral(" %<br>"),
                                             QStringLiteral("-.--- <br>")),
                 line);
        // An empty ending leaves the line without a break, and "x" must not appear because 3.0 is
        // present.
        QCOMPARE(documentvalues::previewLine(QStringLiteral("D"), 3.0, 3, QString(), QStringLiteral("x")),
                 QStringLiteral("<b>D: </b>3.000"));
    }
};

// The .moc file included below holds the meta-object code of the class above. It is needed because
// a class with Q_OBJECT is defined in a .cpp file here.
OVT_TEST_MAIN(TestDocumentValues)
#include "tst_documentvalues.moc"
