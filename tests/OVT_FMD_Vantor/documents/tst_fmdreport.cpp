/*
 * Checks what the FMD and vasodilation documents hand to a printed report: the text values, the
 * chart pictures, the resource locations and the preview text. The report tests create a document,
 * usually give it results with setTest(), call fillReport() with a value map and a folder, then
 * read back the map and the PNG files. The folder and the global ConfigFlags are the state they
 * share, and init() renews both before every data row, so no row depends on an earlier one. The
 * dot positions and the marked chart are also tested by direct calls, without a document. The
 * charts are judged by single pixels, so the expected columns and rows follow from the axis scales
 * worked out beside them.
 */
#include "fmdexporttestdata.h"
#include "fmdreporttestdata.h"
#include "ovt_testmain.h"

#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"
#include "documents/partnerpictures.h"

#include "settings/configflags.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>

using namespace ovt::test;

// QTest columns travel as QVariant, and this makes the optional dot usable there. The macro has to
// stand at global scope, which is why it comes before the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// The eight texts that a test filled by setTest() adds when it has Doppler. The decimals are part
// of the expectation: two for baselines and maxima, one for areas, so 120.5 must arrive as
// "120.50" and an area as "1234.6".
QVariantMap dopplerKeys()
{
    return {{QStringLiteral("baselineShear"), QStringLiteral("120.50")},
            {QStringLiteral("maximumShear"), QStringLiteral("300.00")},
            {QStringLiteral("areaShear"), QStringLiteral("1234.6")},
            {QStringLiteral("areaToMaxShear"), QStringLiteral("456.8")},
            {QStringLiteral("baselineVelocity"), QStringLiteral("20.10")},
            {QStringLiteral("maximumVelocity"), QStringLiteral("55.50")},
            {QStringLiteral("areaVelocity"), QStringLiteral("789.1")},
            {QStringLiteral("areaToMaxVelocity"), QStringLiteral("123.4")}};
}

// Exact match on purpose: a pixel of the dark outline, or one blended with the background at the
// edge, does not count as red. partnerCharts() relies on this to measure the extent of the dot.
bool isRed(QRgb pixel)
{
    return qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

} // namespace

// The report values, chart pictures and previews of the FMD and vasodilation documents.
class TestFMDReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    // Valid only after init() has created the folder for the current row.
    QDir folder() const { return QDir(m_folder->path()); }
    // A missing or unreadable file gives a null image rather than an error, so callers compare the
    // size before they read pixels.
    QImage picture(const QString& name) const { return QImage(m_folder->filePath(name)); }

private slots:
    // Qt Test calls this before each data row, not just once per test function.
    void init()
    {
        // A row that turned the partner layout on would otherwise pass it on to the rows after it.
        // Replacing the folder matters as much: the old QTemporaryDir deletes its directory when
        // it is destroyed, so the checks that a picture does not exist cannot meet one left by an
        // earlier row.
        ConfigFlags::reset();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // The value keys with and without Doppler: the eight Doppler keys only when the test has it.
    void reportKeys_data()
    {
        // QFETCH looks the column up by this name and type, so a change here has to be made in the
        // test function too.
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("doppler");
        QTest::newRow("FMD with Doppler") << true << true;
        QTest::newRow("FMD without Doppler") << true << false;
        QTest::newRow("Vasodilation with Doppler") << false << true;
        QTest::newRow("Vasodilation without Doppler") << false << false;
    }
    // Compares the complete map, so a surplus key fails just like a missing one. The age put in
    // beforehand must still be there afterwards: fillReport() adds to the caller's map and does
    // not replace it.
    void reportKeys()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, doppler);
        const auto document = newDocument(flowMediated);
        setTest(*document, doppler);
        QVariantMap values{{QStringLiteral("patient_age"), QStringLiteral("48")}};
        QVERIFY(document->fillReport(values, folder()));

        QVariantMap expected{{QStringLiteral("patient_age"), QStringLiteral("48")},
                             {QStringLiteral("diastolicPressure"), QStringLiteral("80")},
                             {QStringLiteral("systolicPressure"), QStringLiteral("120")},
                             {QStringLiteral("baselineDiameter"), QStringLiteral("3.800")},
                             {QStringLiteral("maximumDiameter"), QStringLiteral("4.070")},
                             {QStringLiteral("maximumTimeDiameter"), QStringLiteral("95.5")},
                             {QStringLiteral("fmd"), QStringLiteral("7.12")},
                             {QStringLiteral("dopplerEnabled"), doppler ? QStringLiteral("true") : QStringLiteral("false")}};
        // Where the phases end, as the legends give them: 60, 300 and 240 s or 60 and 300 s.
        expected.insert(QStringLiteral("baselineEnd"), QStringLiteral("60"));
        // The ends are running sums of the phase lengths: 60 + 300 + 240 = 600 s for the FMD test,
        // 60 + 300 = 360 s for the vasodilation test. The 360 expected below for the end of the
        // ischemia is 60 + 300 within the longer test.
        expected.insert(QStringLiteral("testEnd"), flowMediated ? QStringLiteral("600") : QStringLiteral("360"));
        if (flowMediated) {
            expected.insert(QStringLiteral("recoveryDiameter"), QStringLiteral("3.850"));
            expected.insert(QStringLiteral("fmdr"), QStringLiteral("1.12"));
            expected.insert(QStringLiteral("ischemiaEnd"), QStringLiteral("360"));
        }
        // Inserting a map merges its entries into the expected ones. The Doppler names do not
        // occur above, so nothing is overwritten.
        if (doppler)
            expected.insert(dopplerKeys());
        QCOMPARE(values, expected);
        // The type is checked by itself, so that a value delivered as a number or a bool,
        // dopplerEnabled for instance, fails here however the map comparison treats it.
        for (const QVariant& value : std::as_const(values))
            QCOMPARE(value.metaType(), QMetaType::fromType<QString>());
    }

    // Missing values: "-.--" whatever the decimals, "--.-" for the time of the maximum, "---" for a
    // pressure of 0 or less; the ratio is tested before it becomes a percentage.
    void missingReportValues_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::newRow("FMD") << true;
        QTest::newRow("Vasodilation") << false;
    }
    // The document is left as created, without setTest(), which is the case of a test with no
    // results yet.
    void missingReportValues()
    {
        QFETCH(bool, flowMediated);
        const auto document = newDocument(flowMediated);
        // Without this the Doppler keys would not be written at all, and their placeholders could
        // not be checked.
        document->setProperty("dopplerEnabled", true);
        // A negative systolic pressure and a diastolic one that was never set cover two ways to
        // reach the same "---".
        document->setProperty("systolicPressure", -5);
        QVariantMap values;
        QVERIFY(document->fillReport(values, folder()));
        QCOMPARE(values.value(QStringLiteral("systolicPressure")).toString(), QStringLiteral("---"));
        QCOMPARE(values.value(QStringLiteral("diastolicPressure")).toString(), QStringLiteral("---"));
        QCOMPARE(values.value(QStringLiteral("maximumTimeDiameter")).toString(), QStringLiteral("--.-"));
        for (const char* key : {"baselineDiameter", "maximumDiameter", "fmd", "baselineShear", "areaShear",
                                "areaToMaxShear", "baselineVelocity", "maximumVelocity", "areaVelocity",
                                "areaToMaxVelocity"})
            QCOMPARE(values.value(QLatin1String(key)).toString(), QStringLiteral("-.--"));
        // These two keys belong to the FMD document alone. For the other one the lookup would
        // return an empty value and the comparison would fail.
        if (flowMediated) {
            QCOMPARE(values.value(QStringLiteral("fmdr")).toString(), QStringLiteral("-.--"));
            QCOMPARE(values.value(QStringLiteral("recoveryDiameter")).toString(), QStringLiteral("-.--"));
        }
    }

    // The charts of the normal layout: 1800 x 400, the phases as bands (white, light grey, white for
    // the FMD test; white then grey for the vasodilation test), the mean diameter as a level line; the
    // shear-rate chart only with Doppler.
    void chartPictures_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("doppler");
        // bandColumns and bandGreys are read in parallel: entry i is an x position and the grey
        // expected there, so both lists need the same length. The positions follow from the scale.
        // At 600 s the chart has 3 px per second, so the ischemia ends at 360 x 3 = 1080, and 1060
        // and 1100 lie on either side of that edge. At 360 s it has 5 px per second, so the
        // baseline ends at 60 x 5 = 300, between 280 and 320.
        QTest::addColumn<QList<int>>("bandColumns");
        QTest::addColumn<QList<int>>("bandGreys");
        // 600 s over 1800 px: baseline to x = 180, ischemia to 1080, vasodilation to 1800.
        QTest::newRow("FMD") << true << true << QList<int>{150, 600, 1060, 1100, 1500}
                             << QList<int>{255, 230, 230, 255, 255};
        QTest::newRow("FMD without Doppler") << true << false << QList<int>{150, 600, 1500}
                                             << QList<int>{255, 230, 255};
        // 360 s over 1800 px: baseline to x = 300, vasodilation to 1800.
        QTest::newRow("Vasodilation") << false << true << QList<int>{150, 280, 320, 1500}
                                      << QList<int>{255, 255, 230, 230};
    }
    // Reads the saved PNG files back, so drawing and saving are tested together.
    void chartPictures()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, doppler);
        QFETCH(QList<int>, bandColumns);
        QFETCH(QList<int>, bandGreys);
        const auto document = newDocument(flowMediated);
        setTest(*document, doppler);
        QVariantMap values;
        QVERIFY(document->fillReport(values, folder()));

        const QImage diameter = picture(QStringLiteral("graph0.png"));
        QCOMPARE(diameter.size(), QSize(1800, 400));
        QVERIFY(diameter.hasAlphaChannel());
        // Row 100 is far from the level line on row 200 and shows the band alone. All three
        // channels are compared, because a tinted band could have the right red value. The picture
        // has an alpha channel, yet the bands must be fully opaque.
        for (int i = 0; i < bandColumns.size(); ++i) {
            const QRgb pixel = diameter.pixel(bandColumns.at(i), 100);
            QCOMPARE(qAlpha(pixel), 255);
            QCOMPARE(qRed(pixel), bandGreys.at(i));
            QCOMPARE(qGreen(pixel), bandGreys.at(i));
            QCOMPARE(qBlue(pixel), bandGreys.at(i));
            // 3.5 mm on the range 3 to 4 mm: the middle row.
            QVERIFY(qGray(diameter.pixel(bandColumns.at(i), 200)) < 100);
        }
        // No label at the foot of a band: a phase's length there reads as a time mark.
        for (const QImage& chart : {diameter, doppler ? picture(QStringLiteral("graph1.png")) : diameter}) {
            // Scans every pixel of the last 35 rows, 365 to 399. The limit of 200 lets both band
            // colours, 230 and 255, pass and catches dark text. Without Doppler the second entry
            // of the list is the diameter chart again, which only repeats the scan.
            for (int y = 365; y < chart.height(); ++y) {
                for (int x = 0; x < chart.width(); ++x)
                    QVERIFY2(qGray(chart.pixel(x, y)) > 200, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
            }
        }
        QCOMPARE(QFile::exists(m_folder->filePath(QStringLiteral("graph1.png"))), doppler);
        if (doppler) {
            // One column is enough here, since the bands were checked in detail on the first
            // chart. Entry 1 is x = 600 with grey 230 for the FMD rows and x = 280 with grey 255
            // for the vasodilation row.
            const QImage shear = picture(QStringLiteral("graph1.png"));
            QCOMPARE(shear.size(), QSize(1800, 400));
            QCOMPARE(qRed(shear.pixel(bandColumns.at(1), 100)), bandGreys.at(1));
        }
        // The flag is off after init(), so the partner picture must not appear beside the normal
        // ones.
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("fmd_graph.png"))));
    }

    // The diameter chart shows the review's cuts, the document keeps its series whole.
    void chartOfTheEditedDiameter()
    {
        OVTFMDDocumentFMD document;
        setTest(document, false);
        // One cut, given as its start and end in seconds. The explicit QVariant keeps the pair
        // together as a single entry of the outer list; a bare list in the braces could be taken
        // for the outer list itself.
        document.setMeanDiameterEditing({QVariant(QVariantList{400, 500})});
        QVariantMap values;
        QVERIFY(document.fillReport(values, folder()));
        const QImage diameter = picture(QStringLiteral("graph0.png"));
        // 400 to 500 s: x = 1200 to 1500.
        QCOMPARE(diameter.pixel(1350, 200), qRgb(255, 255, 255));
        // At 3 px per second the probes are at about 367 s and 533 s, outside the cut, where the
        // line must still be drawn. The probe at x = 1350 is 450 s, the middle of the cut, and
        // shows only the white of the band.
        QVERIFY(qGray(diameter.pixel(1100, 200)) < 100);
        QVERIFY(qGray(diameter.pixel(1600, 200)) < 100);
        // 600 s with a value every 40 ms gives 600 x 25 + 1 = 15001 values, counting both ends. A
        // smaller count would mean that drawing the chart had removed the cut values from the
        // document itself.
        QCOMPARE(document.meanDiameter().countValidData(0, 600), 15001);
    }

    // A chart picture that cannot be saved fails the report, which then says "Error filling in report"
    // rather than printing a report without its charts.
    void unsavablePictureFailsTheReport_data()
    {
        // The partner layout saves other pictures than the normal one, so its failure needs a row
        // of its own.
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("partner");
        QTest::newRow("FMD") << true << false;
        QTest::newRow("FMD partner layout") << true << true;
        QTest::newRow("Vasodilation") << false << false;
    }
    void unsavablePictureFailsTheReport()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, partner);
        ConfigFlags::set(QStringLiteral("KORUMI_FMD_REPORT"), partner);
        const auto document = newDocument(flowMediated);
        setTest(*document, true);
        QVariantMap values;
        MessageCatcher log;
        // The subfolder "gone" is never created, so writing the picture there fails. The test
        // therefore also requires that fillReport() does not create the folder it is given.
        QVERIFY(!document->fillReport(values, QDir(m_folder->filePath(QStringLiteral("gone")))));
        QVERIFY(log.contains(QStringLiteral("FMD report: cannot save the chart picture")));
    }

    // Calls the function directly, because the background is not something a caller of
    // fillReport() can choose. A valid dot is passed, so the background is the only reason to
    // fail, and no file holding just a dot may be left behind.
    void missingBackgroundFailsThePicture()
    {
        MessageCatcher log;
        QVERIFY(!ovt::fmd::partner::saveMarkedChart(QStringLiteral(":/no/such/background.png"), QPoint(100, 100),
                                                    m_folder->filePath(QStringLiteral("fmd_graph.png"))));
        QVERIFY(log.contains(QStringLiteral("FMD report: cannot load the chart background")));
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("fmd_graph.png"))));
    }

    // The partner layout's template, style sheet and pictures; the vasodilation document has no
    // partner layout.
    void reportLocations_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QString>("templateLocation");
        QTest::addColumn<QString>("styleLocation");
        QTest::addColumn<QString>("imageLocation");
        QTest::newRow("FMD") << true << false << ":/OVT_FMD_Vantor/fmdReport.html" << ":/OVT_FMD_Vantor/report.css"
                             << "";
        QTest::newRow("FMD partner layout") << true << true
                                            << ":/OVT_FMD_Vantor_report/report_korumi/fmdNoDopplerReport.html"
                                            << ":/OVT_FMD_Vantor_report/report_korumi/report.css"
                                            << ":/OVT_FMD_Vantor_report/report_korumi/img";
        QTest::newRow("Vasodilation") << false << false << ":/OVT_FMD_Vantor/vasodilationReport.html"
                                      << ":/OVT_FMD_Vantor/report.css" << "";
        // With the flag on, the vasodilation document must still give its normal locations and,
        // further down, its normal pictures.
        QTest::newRow("Vasodilation, partner flag on") << false << true << ":/OVT_FMD_Vantor/vasodilationReport.html"
                                                       << ":/OVT_FMD_Vantor/report.css" << "";
    }
    void reportLocations()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, partner);
        QFETCH(QString, templateLocation);
        QFETCH(QString, styleLocation);
        QFETCH(QString, imageLocation);
        ConfigFlags::set(QStringLiteral("KORUMI_FMD_REPORT"), partner);
        const auto document = newDocument(flowMediated);
        QCOMPARE(document->getReportTemplateLocation(), templateLocation);
        QCOMPARE(document->getReportStyleLocation(), styleLocation);
        QCOMPARE(document->getReportImgLocation(), imageLocation);
        // The locations are paths into the Qt resources, so these checks catch a path that is
        // spelled as expected but has no resource behind it.
        QVERIFY(QFile::exists(templateLocation));
        QVERIFY(QFile::exists(styleLocation));
        if (!imageLocation.isEmpty())
            QVERIFY(!QDir(imageLocation).isEmpty());

        // Doppler is on so that the normal layout owes both graph0.png and graph1.png. The partner
        // layout writes its two pictures in place of these, not in addition.
        setTest(*document, true);
        QVariantMap values{{QStringLiteral("patient_age"), QStringLiteral("40")}};
        QVERIFY(document->fillReport(values, folder()));
        const bool partnerPictures = flowMediated && partner;
        QCOMPARE(QFile::exists(m_folder->filePath(QStringLiteral("graph0.png"))), !partnerPictures);
        QCOMPARE(QFile::exists(m_folder->filePath(QStringLiteral("graph1.png"))), !partnerPictures);
        QCOMPARE(QFile::exists(m_folder->filePath(QStringLiteral("fmd_graph.png"))), partnerPictures);
        QCOMPARE(QFile::exists(m_folder->filePath(QStringLiteral("pressure_graph.png"))), partnerPictures);
        // The value keys are the same in both layouts.
        QCOMPARE(values.value(QStringLiteral("fmd")).toString(), QStringLiteral("7.12"));
    }

    // Where the dots of the partner charts go: on the charts' axes, only inside their reference.
    void partnerDots_data()
    {
        // The age is a QVariant because it comes from the report's value map, where it is text,
        // possibly "---", or may be absent.
        QTest::addColumn<QVariant>("age");
        QTest::addColumn<double>("fmd");
        QTest::addColumn<std::optional<QPoint>>("dot");
        // The scale is 10 px per year from x = 80 at age 20, and 20 px per percent upwards from y
        // = 335 at 0 %. Age 49 gives 80 + 290 = 370; 7.12 % gives 335 - 142.4 = 192.6, expected as
        // 192, so the fraction is dropped and not rounded.
        QTest::newRow("age 49") << QVariant(QStringLiteral("49")) << 0.0712 << std::optional<QPoint>(QPoint(370, 192));
        QTest::newRow("age 20, FMD 0") << QVariant(QStringLiteral("20")) << 0.0 << std::optional<QPoint>(QPoint(80, 335));
        // The upper end still counts as inside: 335 - 16.5 x 20 = 5. The ages 20 and 49 are
        // inclusive in the same way, while 19, 50, 16.6 % and anything below 0 give no dot.
        QTest::newRow("FMD 16.5 %") << QVariant(QStringLiteral("30")) << 0.165 << std::optional<QPoint>(QPoint(180, 5));
        QTest::newRow("age 50") << QVariant(QStringLiteral("50")) << 0.0712 << std::optional<QPoint>();
        QTest::newRow("age 19") << QVariant(QStringLiteral("19")) << 0.0712 << std::optional<QPoint>();
        QTest::newRow("no age") << QVariant(QStringLiteral("---")) << 0.0712 << std::optional<QPoint>();
        QTest::newRow("age not given") << QVariant() << 0.0712 << std::optional<QPoint>();
        QTest::newRow("FMD 16.6 %") << QVariant(QStringLiteral("30")) << 0.166 << std::optional<QPoint>();
        QTest::newRow("FMD below 0") << QVariant(QStringLiteral("30")) << -0.001 << std::optional<QPoint>();
        QTest::newRow("FMD missing") << QVariant(QStringLiteral("30")) << N << std::optional<QPoint>();
    }
    void partnerDots()
    {
        QFETCH(QVariant, age);
        QFETCH(double, fmd);
        QFETCH(std::optional<QPoint>, dot);
        QCOMPARE(ovt::fmd::partner::fmdDot(age, fmd), dot);
    }

    void pressureDots_data()
    {
        QTest::addColumn<int>("systolic");
        QTest::addColumn<int>("diastolic");
        QTest::addColumn<std::optional<QPoint>>("dot");
        // Diastolic pressure runs across and systolic pressure upwards. Across, 60 to 120 mmHg
        // span x = 80 to 505, so 80 gives 80 + 20 x 425 / 60 = 221.7, expected as 221. Upwards,
        // 110 to 200 mmHg span y = 330 to 15, which is 3.5 px per mmHg, so 120 gives 330 - 35 =
        // 295.
        QTest::newRow("120 / 80") << 120 << 80 << std::optional<QPoint>(QPoint(221, 295));
        QTest::newRow("corner 110 / 60") << 110 << 60 << std::optional<QPoint>(QPoint(80, 330));
        QTest::newRow("corner 200 / 120") << 200 << 120 << std::optional<QPoint>(QPoint(505, 15));
        // The rows from here on are one step beyond each of the four limits. With the two corners
        // above, they fix the ranges as inclusive at both ends.
        QTest::newRow("systolic 109") << 109 << 80 << std::optional<QPoint>();
        QTest::newRow("systolic 201") << 201 << 80 << std::optional<QPoint>();
        QTest::newRow("diastolic 121") << 120 << 121 << std::optional<QPoint>();
        QTest::newRow("diastolic 59") << 120 << 59 << std::optional<QPoint>();
        QTest::newRow("not entered") << 0 << 0 << std::optional<QPoint>();
    }
    void pressureDots()
    {
        QFETCH(int, systolic);
        QFETCH(int, diastolic);
        QFETCH(std::optional<QPoint>, dot);
        QCOMPARE(ovt::fmd::partner::pressureDot(systolic, diastolic), dot);
    }

    // The partner charts as saved: the background with a 20 x 20 red dot on the result, or without
    // one, and the picture written either way.
    void partnerCharts_data()
    {
        QTest::addColumn<QString>("age");
        QTest::addColumn<int>("systolic");
        QTest::addColumn<bool>("fmdDot");
        // Also given when no dot is expected: it is then the place where a dot must not be found.
        QTest::addColumn<QPoint>("fmdCentre");
        QTest::addColumn<bool>("pressureDot");
        // FMD 7.12 % at age 49: (370, 192); at age 30: (180, 192). 120 / 80 mmHg: (221, 295).
        QTest::newRow("both dots") << "49" << 120 << true << QPoint(370, 192) << true;
        // Each of the last two rows removes one dot and keeps the other, which shows that the two
        // charts are marked independently.
        QTest::newRow("no age") << "---" << 120 << false << QPoint(370, 192) << true;
        QTest::newRow("pressure off the chart") << "30" << 109 << true << QPoint(180, 192) << false;
    }
    void partnerCharts()
    {
        QFETCH(QString, age);
        QFETCH(int, systolic);
        QFETCH(bool, fmdDot);
        QFETCH(QPoint, fmdCentre);
        QFETCH(bool, pressureDot);
        ConfigFlags::set(QStringLiteral("KORUMI_FMD_REPORT"), true);
        OVTFMDDocumentFMD document;
        setTest(document, true);
        // Has to follow setTest(), which sets the pressures to 120 / 80 itself. The diastolic
        // value stays at 80.
        document.setSystolicPressure(systolic);
        // fillReport() takes the age from the map it is given, so the age must be in there before
        // the call.
        QVariantMap values{{QStringLiteral("patient_age"), age}};
        QVERIFY(document.fillReport(values, folder()));

        const QImage fmd = picture(QStringLiteral("fmd_graph.png"));
        QCOMPARE(fmd.size(), QSize(640, 361));
        QCOMPARE(isRed(fmd.pixel(fmdCentre)), fmdDot);
        const QImage pressure = picture(QStringLiteral("pressure_graph.png"));
        QCOMPARE(pressure.size(), QSize(640, 380));
        // The same pixel in every row, as the pressure dot is expected either at 120 / 80 or not
        // at all.
        QCOMPARE(isRed(pressure.pixel(221, 295)), pressureDot);
        if (fmdDot) {
            // The ellipse in (centre - 10) to (centre + 9): red inside, the outline and background beyond.
            for (const QPoint inside : {QPoint(-8, 0), QPoint(7, 0), QPoint(0, -8), QPoint(0, 7)})
                QVERIFY(isRed(fmd.pixel(fmdCentre + inside)));
            // The dot covers offsets -10 to 9, so -11 and 10 are the first pixels beyond it. The
            // probes above stop at -8 and 7, leaving two pixels on each side for the outline. The
            // numbers are uneven because an even width of 20 has no middle pixel.
            for (const QPoint outside : {QPoint(-11, 0), QPoint(10, 0), QPoint(0, -11), QPoint(0, 10)})
                QVERIFY(!isRed(fmd.pixel(fmdCentre + outside)));
        }
    }

    // The previews: the ratios in percent, the baseline diameter last without its "<br>".
    void previews_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<double>("fmd");
        QTest::addColumn<double>("baselineDiameter");
        QTest::addColumn<QString>("preview");
        QTest::newRow("FMD") << true << 0.0712 << 3.8
                             << "<b>FMD: </b>7.12 %<br><b>FMDr: </b>1.12 %<br><b>Baseline Diameter [mm]: </b>3.800";
        // A missing value loses its percent sign as well as its digits, but the space before the
        // line break stays. The present FMDr beside it must keep its normal form.
        QTest::newRow("FMD missing") << true << N << N
                                     << "<b>FMD: </b>-.-- <br><b>FMDr: </b>1.12 %<br>"
                                        "<b>Baseline Diameter [mm]: </b>-.--- <br>";
        QTest::newRow("Vasodilation") << false << 0.0534 << 3.8
                                      << "<b>Vasodilation: </b>5.34 %<br><b>Baseline Diameter [mm]: </b>3.800";
        // The placeholder here has three dashes after the point, where the FMD document shows two
        // for its ratio. The comparison is to the letter, so both forms are fixed by these rows.
        QTest::newRow("Vasodilation missing") << false << N << N
                                              << "<b>Vasodilation: </b>-.--- <br>"
                                                 "<b>Baseline Diameter [mm]: </b>-.--- <br>";
    }
    void previews()
    {
        QFETCH(bool, flowMediated);
        QFETCH(double, fmd);
        QFETCH(double, baselineDiameter);
        QFETCH(QString, preview);
        // A number formatted by the default locale would come out as "7,12". The expected texts
        // keep the point, so the preview must not depend on the user's language.
        const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        const auto document = newDocument(flowMediated);
        // Setting by name lets both kinds of document share these lines. If a class does not
        // declare the property, QObject merely stores a dynamic one under that name.
        document->setProperty("fmdr", 0.0112);
        document->setProperty("fmd", fmd);
        document->setProperty("baselineDiameter", baselineDiameter);
        QCOMPARE(document->getPreview(), preview);
    }
};

// The moc file has to be included because the Q_OBJECT class is defined in a source file. Its
// meta-object is also how Qt Test finds the private slots and pairs each one with its _data slot.
OVT_TEST_MAIN(TestFMDReport)
#include "tst_fmdreport.moc"
