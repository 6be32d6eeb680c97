/*
 * Checks what the carotid stiffness document hands to its readers: report text, two report
 * pictures, a summary line and a short preview. fillResults() supplies figures and fillRecording()
 * supplies series, so a test can give a document either without the other. fillReport() then adds
 * text to a map and writes PNG files into a folder, while getDocValues() and getPreview() are
 * called without any series. A figure that was not set must come out as a placeholder in the text.
 */
#include "ovt_testmain.h"

#include "documenttestsupport.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "documents/reportpicture.h"

#include "archive/ovt_nullvalue.h"
#include "study/studytypes.h"

#include <QImage>
#include <QTemporaryDir>

using namespace ovt::test;
using Document = OVTCarotidDocumentStiffnessAndIMT;

namespace {

constexpr double N = ovt::nullValue;

// Each value is worked out from its index instead of summed up, so rounding errors do not build
// up: with first 6.0 and step 0.002, index 210 gives 6.42. Values are appended, so index and frame
// agree only if the series was empty.
void fillSeries(OVTGraphValues& series, int frames, double first, double step = 0)
{
    for (int i = 0; i < frames; ++i)
        series.append(first + i * step);
}

// Sets the figures directly, without computeResults(), so the tests that use them see formatting
// and nothing of the formulas. Several carry more decimals than are shown, such as 0.0456, which
// must round up to 0.046.
void fillResults(Document& document)
{
    document.setMeanImt(0.6124);
    document.setMinImt(0.5);
    document.setMaxImt(0.8);
    document.setStdImt(0.0456);
    document.setMeanDiameter(6.25);
    document.setMeanSystolicDiameter(6.9);
    document.setMeanDiastolicDiameter(6.1);
    document.setSystolicPressure(120);
    document.setDiastolicPressure(80);
    document.setDistension(0.8);
    document.setDistensibility(31.4159);
    document.setCompliance(1.25);
    document.setStiffness(5.4321);
    document.setYoungsModulus(512.34);
}

// 12 s at 25 frames per second, shown over its last 10 s: frames 50 to 300 across the 1800 pixels,
// frame i at x = (1 - (300 - i) / 250) * 1800. The cycle [8, 9) is excluded (frames 200 to 224, x 1080
// to 1253) and the IMT cut over [6, 7] (frames 150 to 175, x 720 to 900).
void fillRecording(Document& document)
{
    fillSeries(*document.instantDiameterPtr(), 301, 6.0, 0.002);
    fillSeries(*document.imtPtr(), 301, 0.6);
    document.setEndTime(12.0);
    document.setMaxDuration(10.0);
    // The first and third numbers bound a cycle in seconds, and the closing false is what excludes
    // the second cycle.
    document.setPulses({QVariant(QVariantList{7.0, 7.3, 8.0, true}), QVariant(QVariantList{8.0, 8.3, 9.0, false})});
    document.setImtEditing({QVariant(QVariantList{6.0, 7.0})});
}

// Whether any pixel of the columns [from, to] is drawn.
bool inked(const QImage& picture, int from, int to)
{
    // Both end columns count, and both must lie inside the picture, because QImage::pixel() gives
    // no defined colour outside it.
    for (int x = from; x <= to; ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (qAlpha(picture.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

class TestStiffnessAndImtReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        studytypes::registerTypes();
        QLocale::setDefault(usLocale());
    }

    void reportResources()
    {
        Document document;
        QCOMPARE(document.getReportTemplateLocation(),
                 QStringLiteral(":/OVT_Carotid_Vantor/stiffnessAndImtReport.html"));
        QCOMPARE(document.getReportStyleLocation(), QStringLiteral(":/OVT_Carotid_Vantor/report.css"));
        QCOMPARE(document.getReportImgLocation(), QString());
        QVERIFY(QFile::exists(document.getReportTemplateLocation()));
    }

    void reportValues_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("measured") << true
                                  << QVariantMap{{"meanDiameter", "6.25"},    {"diastolicDiameter", "6.10"},
                                                 {"systolicDiameter", "6.90"}, {"diastolicPressure", "80"},
                                                 {"systolicPressure", "120"},  {"distension", "0.800"},
                                                 {"compliance", "1.250"},      {"distensibility", "31.42"},
                                                 {"stiffness", "5.432"},       {"youngsModulus", "512.3"},
                                                 {"imt", "0.612"},             {"imtmax", "0.800"},
                                                 {"imtmin", "0.500"},          {"imtstd", "0.046"}};
        // Each placeholder keeps the decimals of the value it replaces, for example -.- where
        // 512.3 would stand.
        QTest::newRow("nothing computed") << false
                                          << QVariantMap{{"meanDiameter", "-.--"},     {"diastolicDiameter", "-.--"},
                                                         {"systolicDiameter", "-.--"}, {"diastolicPressure", "---"},
                                                         {"systolicPressure", "---"},  {"distension", "-.---"},
                                                         {"compliance", "-.---"},      {"distensibility", "-.--"},
                                                         {"stiffness", "-.---"},       {"youngsModulus", "-.-"},
                                                         {"imt", "-.---"},             {"imtmax", "-.---"},
                                                         {"imtmin", "-.---"},          {"imtstd", "-.---"}};
    }
    // Text with a decimal point whatever the locale, beside the values the report frame put in.
    void reportValues()
    {
        QFETCH(bool, measured);
        QFETCH(QVariantMap, expected);
        // German writes a decimal comma, so text that followed the default locale would read 6,25
        // and fail.
        DefaultLocale german(germanLocale());
        QTemporaryDir folder;
        Document document;
        fillRecording(document);
        if (measured)
            fillResults(document);
        // The imt entry is already taken, which shows that the document overwrites its own keys
        // and leaves a foreign one alone.
        QVariantMap values{{"patient_last_name", "Rossi"}, {"imt", "from the frame"}};
        QVERIFY(document.fillReport(values, QDir(folder.path())));
        // take() removes the name, so the comparison of whole maps below also fails on a key too
        // many.
        QCOMPARE(values.take("patient_last_name").toString(), QStringLiteral("Rossi"));
        QCOMPARE(values, expected);
    }

    void picturesOfTheSeries()
    {
        QTemporaryDir folder;
        Document document;
        fillRecording(document);
        QVariantMap values;
        QVERIFY(document.fillReport(values, QDir(folder.path())));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"graph0.png", "graph1.png"}));

        const QImage diameter(folder.filePath(QStringLiteral("graph0.png")));
        const QImage imt(folder.filePath(QStringLiteral("graph1.png")));
        for (const QImage& picture : {diameter, imt}) {
            QCOMPARE(picture.size(), QSize(reportpicture::width, reportpicture::height));
            QVERIFY(picture.hasAlphaChannel());
            // Transparent where nothing is drawn; the curve elsewhere.
            QCOMPARE(qAlpha(picture.pixel(1790, 5)), 0);
            // Columns 500 to 510 are about frames 119 to 121, ahead of both cuts: 50 + 250 * 500 /
            // 1800 = 119.4.
            QVERIFY(inked(picture, 500, 510));
        }
        // The excluded cycle is a gap in the diameter, the cut one in the IMT, and only there.
        QVERIFY(!inked(diameter, 1110, 1220));
        // Columns 750 to 870 are frames 154 to 171, inside the IMT cut, and 1110 to 1220 are
        // frames 204 to 219, inside the excluded cycle. The margin to the edges of a gap keeps the
        // line ends beside it from counting as ink.
        QVERIFY(inked(diameter, 750, 870));
        QVERIFY(!inked(imt, 750, 870));
        QVERIFY(inked(imt, 1110, 1220));
        // The stored series keep their values.
        QCOMPARE(document.instantDiameterPtr()->valueAtPosition(210), 6.42);
        // Frame 160 lies in the IMT cut and frame 210 in the excluded cycle, so the gaps belong to
        // the pictures and must not be written back into the document.
        QCOMPARE(document.imtPtr()->valueAtPosition(160), 0.6);
    }

    // A report whose pictures are missing would be printed as if it were complete.
    void pictureThatCannotBeSavedFailsTheReport()
    {
        QTemporaryDir folder;
        Document document;
        fillRecording(document);
        QVariantMap values;
        MessageCatcher catcher;
        // The folder named here is never created, so a picture cannot be saved into it.
        QVERIFY(!document.fillReport(values, QDir(folder.filePath(QStringLiteral("gone")))));
        QVERIFY(catcher.contains(QStringLiteral("Error saving the report picture")));
    }

    void summaryValues_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QString>("csv");
        QTest::newRow("measured") << true << ";0.612;0.800;0.800;31.42;";
        // A missing distensibility is --.-- in this line but -.-- in the report, so the two
        // outputs cannot share one placeholder.
        QTest::newRow("mean IMT only") << false << ";0.600;-.---;-.---;--.--;";
    }
    void summaryValues()
    {
        QFETCH(bool, measured);
        QFETCH(QString, csv);
        DefaultLocale german(germanLocale());
        Document document;
        if (measured)
            fillResults(document);
        else
            document.setMeanImt(0.6);
        QVariantMap values{{"other", 3}};
        document.getDocValues(values);
        QCOMPARE(values.value("CSV_VALUES").toString(), csv);
        QCOMPARE(values.value("other").toInt(), 3);
        QCOMPARE(values.size(), 16);
        QCOMPARE(values.value("systolicPressure").metaType(), QMetaType::fromType<int>());
        // A pressure that was not set reads 0, whereas the other unset figures checked here read
        // the null marker.
        QCOMPARE(values.value("systolicPressure").toInt(), measured ? 120 : 0);
        QCOMPARE(values.value("diastolicPressure").toInt(), measured ? 80 : 0);
        // The map holds the unrounded 31.4159; the text in CSV_VALUES has it as 31.42.
        QCOMPARE(values.value("distensibility").toDouble(), measured ? 31.4159 : N);
        QCOMPARE(values.value("imt").toDouble(), measured ? 0.6124 : 0.6);
        QCOMPARE(values.value("imtmax").toDouble(), measured ? 0.8 : N);
        QCOMPARE(values.value("youngsModulus").toDouble(), measured ? 512.34 : N);
    }

    void preview_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<double>("stiffness");
        QTest::addColumn<QString>("preview");
        QTest::newRow("measured") << true << 5.4321
                                  << "<b>IMT [mm]: </b>0.612<br><b>Mean Diameter [mm]: </b>6.25<br>"
                                     "<b>Distension [mm]: </b>0.800<br><b>Stiffness [m·s -1]: </b>5.432";
        // A stiffness of 0 is shown like a missing one, although 0 is not the null marker.
        QTest::newRow("a stiffness of 0") << true << 0.0
                                          << "<b>IMT [mm]: </b>0.612<br><b>Mean Diameter [mm]: </b>6.25<br>"
                                             "<b>Distension [mm]: </b>0.800<br><b>Stiffness [m·s -1]: </b>-.---";
        // A placeholder is followed by a space before the line break tag, which a number is not,
        // and the comparison is exact.
        QTest::newRow("nothing computed") << false << N
                                          << "<b>IMT [mm]: </b>-.--- <br><b>Mean Diameter [mm]: </b>-.-- <br>"
                                             "<b>Distension [mm]: </b>-.--- <br><b>Stiffness [m·s -1]: </b>-.---";
    }
    void preview()
    {
        QFETCH(bool, measured);
        QFETCH(double, stiffness);
        QFETCH(QString, preview);
        Document document;
        if (measured)
            fillResults(document);
        // Comes after fillResults(), which would otherwise put 5.4321 back.
        document.setStiffness(stiffness);
        QCOMPARE(document.getPreview(), preview);
    }
};

// The class has Q_OBJECT in a source file, so its generated moc code has to be included here,
// after the class.
OVT_TEST_MAIN(TestStiffnessAndImtReport)
#include "tst_stiffnessandimtreport.moc"
