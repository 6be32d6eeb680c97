/*
 * Checks the plaque document through its whole life: defaults, storing and importing, and the
 * texts for exports, summary, report and preview. fill sets the measures and a chosen number of
 * plaques from a fixed list, and the output tests then compare complete strings, since the number
 * of columns and report entries grows with the plaques. Missing values take several forms, the
 * null value, −1 and, for diameters, 0, and the tests pin how each is shown. initTestCase has to
 * register the custom types first, because the plaques travel as QVariants.
 */
#include "ovt_testmain.h"

#include "documenttestsupport.h"

#include "documents/ovtcarotiddocumentplaque.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/drawingregistration.h"
#include "drawing/plaquedata.h"
#include "study/studytypes.h"

#include <QTemporaryDir>

using namespace ovt::test;
using Document = OVTCarotidDocumentPlaque;

namespace {

constexpr double N = ovt::nullValue;

const QStringList ownLayout = {"calibrationLine", "calibrationLogicalLength", "calibrationValue", "minDiam",
                               "maxDiam", "stenosi", "stenosiCirc", "border0", "border1", "centerLine",
                               "plaques", "blackValue", "whiteValue"};

// Eight titles, each closed by its separator, so the groups of the single plaques can be appended
// as they are. The line end is added by the test.
const QString plainTitles = QStringLiteral("Calibration Value [px/mm];Minimum Diameter [mm];Maximum Diameter [mm];"
                                           "Linear Stenosis [%];Area Stenosis [%];Number of Plaques;Black value;"
                                           "White value;");

// The parameters are the six measures that the exports and the report show for a plaque. The other
// fields get fixed values, which dataFileRoundTrip uses to see that they are stored too.
PlaqueData plaque(double area, double perimeter, double mean, double stddev, double skewness, double kurtosis)
{
    PlaqueData data;
    data.t0 = 10;
    data.t1 = 40;
    data.polygon = {QPointF(1, 2), QPointF(3, 4), QPointF(5, 2)};
    data.border = QStringLiteral("border0");
    data.area = area;
    data.perimeter = perimeter;
    data.mean = mean;
    data.stddev = stddev;
    data.skewness = skewness;
    data.kurtosis = kurtosis;
    data.stenosi = 30;
    return data;
}

// Returns the first plaques of a fixed list. The count must lie between 0 and 4, as it indexes the
// array without a check.
QVariantList plaques(int count)
{
    QVariantList list;
    // The first plaque is made of values that need rounding: 88.04 shows as 88.0, 12.36 as 12.4,
    // 0.456 as 0.46 and −1.234 as −1.23. The second has a mean of 0, a real result that must show
    // as 0.0 and not as dashes.
    const PlaqueData samples[] = {plaque(12.5, 20.1, 88.04, 12.36, 0.456, -1.234), plaque(3.04, 8.0, 0, 4.5, 1.0, 2.0),
                                  plaque(1, 2, 3, 4, 5, 6), plaque(7, 8, 9, 10, 11, 12.346)};
    for (int i = 0; i < count; ++i)
        list.append(QVariant::fromValue(samples[i]));
    return list;
}

// Sets up a measured document; plaqueCount goes to plaques and has the same limits of 0 to 4.
void fill(Document& document, int plaqueCount)
{
    document.setCalibrationLine(QPointF(0, 0), QPointF(0, 100));
    document.setProperty("calibrationLogicalLength", 10.0);
    document.setProperty("calibrationValue", 10.0);
    // More decimals than the texts show: 3.214 appears as 3.21 and the stenosis of 45.27 as 45.3,
    // whereas getDocValues gives both unrounded.
    document.setProperty("minDiam", 3.214);
    document.setProperty("maxDiam", 7.5);
    document.setProperty("stenosi", 45.27);
    document.setProperty("stenosiCirc", 70.04);
    document.setProperty("border0", QVariant::fromValue(QPolygonF({QPointF(0, 10), QPointF(100, 12)})));
    document.setProperty("border1", QVariant::fromValue(QPolygonF({QPointF(0, 90), QPointF(100, 88)})));
    document.setProperty("centerLine", QVariant::fromValue(QPolygonF({QPointF(0, 50), QPointF(50, 50), QPointF(100, 50)})));
    document.setProperty("plaques", plaques(plaqueCount));
    // Zero is a real gray level; a level not set is −1. The exports must show 0 here and dashes
    // only for −1.
    document.setProperty("blackValue", 0);
    document.setProperty("whiteValue", 212);
}

} // namespace

// Each test makes its own documents and temporary folder, so no test relies on what another left
// behind.
class TestPlaqueDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        studytypes::registerTypes();
        drawing::registerTypes();
        QLocale::setDefault(usLocale());
    }

    void identity()
    {
        Document document;
        // Differs from the magic number of the IMT document, so the first word of a data file
        // tells the two kinds apart.
        QCOMPARE(document.getClassMagic(), 0x1502BA40u);
        QCOMPARE(document.getClassVersion(), 2u);
        QCOMPARE(document.getDocumentType(), QStringLiteral("Plaque"));
        QCOMPARE(document.getDocumentFriendlyType(), QStringLiteral("Plaque"));
        QCOMPARE(Document::m_supportedFiles, (QStringList{"PNG", "JPG", "JPEG", "BMP", "TIF", "TIFF"}));
        QCOMPARE(document.getReportTemplateLocation(), QStringLiteral(":/OVT_Carotid_Vantor/plaqueReport.html"));
        QCOMPARE(document.getReportStyleLocation(), QStringLiteral(":/OVT_Carotid_Vantor/report.css"));
        QVERIFY(QFile::exists(document.getReportTemplateLocation()));
    }

    void newDocumentDefaults()
    {
        Document document;
        QCOMPARE(document.id(), -1);
        for (const char* name : {"calibrationLogicalLength", "calibrationValue", "minDiam", "maxDiam", "stenosi",
                                 "stenosiCirc"})
            QVERIFY2(document.property(name).toDouble() == N, name);
        // The gray levels are integers and use −1 for "not set", where the doubles use the null
        // value.
        QCOMPARE(document.property("blackValue").toInt(), -1);
        QCOMPARE(document.property("whiteValue").toInt(), -1);
        QCOMPARE(document.getBorder0Size(), 0);
        QCOMPARE(document.getBorder1Size(), 0);
        QCOMPARE(document.getCenterLineSize(), 0);
        QCOMPARE(document.property("calibrationLine").toLineF(), QLineF());
    }

    void storedPropertiesInTheirOrder() { QCOMPARE(ownDataFileNames(Document()), ownLayout); }

    // The plaques travel whole, the fields the document does not read included.
    void dataFileRoundTrip()
    {
        Document written;
        fill(written, 2);
        const QByteArray bytes = dataFileOf(written);
        Document read;
        QDataStream in(bytes);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        for (const QString& name : ownLayout) {
            // The list is checked below on single fields of an unpacked plaque.
            if (name == QLatin1String("plaques"))
                continue;
            QVERIFY2(read.property(name.toLatin1().constData()) == written.property(name.toLatin1().constData()),
                     qPrintable(name));
        }
        const QVariantList readPlaques = read.property("plaques").toList();
        QCOMPARE(readPlaques.size(), 2);
        // The stream gives back a QVariant, and value returns a default PlaqueData if the type
        // does not match; the checks on area and border would then fail.
        const PlaqueData first = readPlaques.at(0).value<PlaqueData>();
        QCOMPARE(first.area, 12.5);
        QCOMPARE(first.border, QStringLiteral("border0"));
        QCOMPARE(first.polygon.size(), 3);
        QCOMPARE(first.stenosi, 30.0);
        QCOMPARE(read.getCenterLineSize(), 3);
        QCOMPARE(read.getCalibrationLineP2(), QPointF(0, 100));
    }

    // A version 1 record holds what version 2 holds, written with the older stream version.
    void version1RecordImports()
    {
        Document written;
        fill(written, 1);
        written.setIdOvt(QStringLiteral("D190501080000000"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_12);
            out << quint32(0x1502BA40) << quint32(1);
            // The meta-object lists the properties in the order of declaration, inherited ones
            // first. Writing them in this order gives the sequence the import reads, so the test
            // follows the class without a list of its own.
            const QMetaObject* meta = written.metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                // The selection flag is skipped because a version 1 record has none; writing it
                // would shift every later value by one place.
                if (property.isStored() && QLatin1String(property.name()) != QLatin1String("selected"))
                    out << property.read(&written);
            }
        }
        Document read;
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &read, magic, version));
        // The whole record must be used up: a value too few or too many in the import would show
        // here.
        QVERIFY(in.atEnd());
        QCOMPARE(read.idOvt(), QStringLiteral("D190501080000000"));
        QCOMPARE(read.property("stenosi").toDouble(), 45.27);
        QCOMPARE(read.property("whiteValue").toInt(), 212);
        QCOMPARE(read.property("plaques").toList().size(), 1);

        Document shortRead;
        // Six bytes fewer cut into whiteValue, the last value: a QVariant with an int takes nine
        // bytes, four for the type, one for the null flag and four for the number.
        QDataStream cut(bytes.left(bytes.size() - 6));
        QVERIFY(!OVTModel::importObject(cut, &shortRead, magic, version));
        // Values read before the break stay in the document although the import failed, so a
        // caller must not take a failed import to have changed nothing.
        QCOMPARE(shortRead.idOvt(), QStringLiteral("D190501080000000"));

        QDataStream other(bytes);
        // An unknown version is refused without moving the stream.
        QVERIFY(!read.importVersion(other, 0));
        QCOMPARE(other.device()->pos(), 0);
    }

    void resultsColumns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("results");
        // A count of −1 tells the test to leave the document unfilled, which is not the same as
        // filled with 0 plaques.
        QTest::newRow("new document") << -1 << plainTitles << "-.--;-.--;-.--;-.-;-.-;0;---;---;\n";
        // The three numbers after the stenoses are the plaque count 0, the black value 0 and the
        // white value 212.
        QTest::newRow("no plaques") << 0 << plainTitles << "10.00;3.21;7.50;45.3;70.0;0;0;212;\n";
        // QString::arg replaces every %1 in the text at once, so one call numbers all six titles
        // of a plaque. It is applied to the group alone, away from the percent signs in the plain
        // titles.
        const QString group = QStringLiteral("Area Plaque [mm2] - #%1;Perimeter Plaque [mm] - #%1;Mean Plaque [] - #%1;"
                                             "Std Dev Plaque [] - #%1;Skewness Plaque [] - #%1;Kurtosis Plaque [] - #%1;");
        QTest::newRow("two plaques") << 2 << plainTitles + group.arg(1) + group.arg(2)
                                     << "10.00;3.21;7.50;45.3;70.0;2;0;212;12.5;20.1;88.0;12.4;0.46;-1.23;"
                                        "3.0;8.0;0.0;4.5;1.00;2.00;\n";
    }
    void resultsColumns()
    {
        QFETCH(int, count);
        QFETCH(QString, titles);
        QFETCH(QString, results);
        Document document;
        if (count >= 0)
            fill(document, count);
        QCOMPARE(document.exportGetHeaderDocument(';'), titles + u'\n');
        QCOMPARE(document.exportGetResultsDocument(';'), results);
        // Titles and values are built separately; equal separator counts show that each value has
        // its title. Two plaques give 8 + 2 · 6 = 20 on both sides.
        QCOMPARE(document.exportGetHeaderDocument(';').count(u';'), document.exportGetResultsDocument(';').count(u';'));
    }

    void missingPlaqueMeasuresArePlaceholders()
    {
        Document document;
        // A plaque without measures still counts: the number column shows 1 and its six columns
        // are present, filled with dashes.
        document.setProperty("plaques", QVariantList{QVariant::fromValue(plaque(N, N, N, N, N, N))});
        QVERIFY(document.exportGetResultsDocument(',').endsWith(QLatin1String(",1,---,---,-.-,-.-,-.-,-.-,-.--,-.--,\n")));
    }

    // What the plaque measurement gives when it has nothing to measure: -1 for the stenoses, 0 for the
    // diameters. They are stored as given and shown as missing.
    void measurementWithoutResults()
    {
        Document document;
        document.setProperty("minDiam", 0.0);
        document.setProperty("maxDiam", 0.0);
        document.setProperty("stenosi", -1.0);
        document.setProperty("stenosiCirc", -1.0);
        // A diameter of 0 is shown as missing, unlike the mean of a plaque, where 0 is a result.
        QCOMPARE(document.exportGetResultsDocument(';'), QStringLiteral("-.--;-.--;-.--;-.-;-.-;0;---;---;\n"));
        QVariantMap values;
        document.getDocValues(values);
        QCOMPARE(values.value("CSV_VALUES").toString(), QStringLiteral(";--.-;0;"));
        // getDocValues turns both the −1 and the 0 into the null value, so users of the map have
        // one case to test for.
        QCOMPARE(values.value("linearStenosis").toDouble(), N);
        QCOMPARE(values.value("minDiameter").toDouble(), N);
        QVERIFY(document.getPreview().endsWith(QLatin1String("<b>Area Stenosis [%]: </b>-.- <br>")));
        // The replacement happens on output only; the property keeps what the measurement gave.
        QCOMPARE(document.property("stenosi").toDouble(), -1.0);
    }

    void summaryValues_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("csv");
        QTest::newRow("new document") << -1 << ";--.-;0;";
        // After the linear stenosis and the count come area and perimeter of each plaque, so the
        // length of this text depends on the number of plaques.
        QTest::newRow("two plaques") << 2 << ";45.3;2;12.5;20.1;3.0;8.0;";
    }
    void summaryValues()
    {
        QFETCH(int, count);
        QFETCH(QString, csv);
        Document document;
        if (count >= 0)
            fill(document, count);
        QVariantMap values;
        document.getDocValues(values);
        QCOMPARE(values.value("CSV_VALUES").toString(), csv);
        // toLongLong would convert an int as well, so the stored type is checked separately.
        QCOMPARE(values.value("plaquesNumber").metaType(), QMetaType::fromType<qint64>());
        // qMax turns the −1 of the unfilled document into the expected 0 plaques.
        QCOMPARE(values.value("plaquesNumber").toLongLong(), qint64(qMax(count, 0)));
        QCOMPARE(values.value("linearStenosis").toDouble(), count < 0 ? N : 45.27);
        QCOMPARE(values.value("minDiameter").toDouble(), count < 0 ? N : 3.214);
        QCOMPARE(values.value("maxDiameter").toDouble(), count < 0 ? N : 7.5);
    }

    void reportValues()
    {
        // With a decimal comma as the default, the points in the expected texts prove that the
        // report formats its numbers on its own.
        DefaultLocale german(germanLocale());
        QTemporaryDir folder;
        Document document;
        fill(document, 4);
        QVariantMap values;
        QVERIFY(document.fillReport(values, QDir(folder.path())));
        QCOMPARE(values.value("minDiameter").toString(), QStringLiteral("3.21"));
        QCOMPARE(values.value("maxDiameter").toString(), QStringLiteral("7.50"));
        QCOMPARE(values.value("linearStenosis").toString(), QStringLiteral("45.3"));
        QCOMPARE(values.value("areaStenosis").toString(), QStringLiteral("70.0"));
        QCOMPARE(values.value("plaquesNumber").toString(), QStringLiteral("4"));
        QCOMPARE(values.value("blackValue").toString(), QStringLiteral("0"));
        QCOMPARE(values.value("whiteValue").toString(), QStringLiteral("212"));
        QCOMPARE(values.value("plaque1Area").toString(), QStringLiteral("12.5"));
        QCOMPARE(values.value("plaque1Mean").toString(), QStringLiteral("88.0"));
        QCOMPARE(values.value("plaque1Skewness").toString(), QStringLiteral("0.46"));
        QCOMPARE(values.value("plaque2Mean").toString(), QStringLiteral("0.0"));
        QCOMPARE(values.value("plaque4Kurtosis").toString(), QStringLiteral("12.35"));
        // Seven entries for the document and six for each of the four plaques, 31 in all; an entry
        // too many or too few fails here.
        QCOMPARE(values.size(), 7 + 4 * 6);
        QVERIFY(QDir(folder.path()).isEmpty());

        Document empty;
        // The empty document writes seven entries only. Without this the plaque entries of the
        // first report would stay in the map and spoil the comparison below.
        values.clear();
        QVERIFY(empty.fillReport(values, QDir(folder.path())));
        // Both stenoses show two decimals' worth of dashes here, where the results export shows
        // one.
        const QVariantMap expected = {{"minDiameter", "-.--"}, {"maxDiameter", "-.--"},   {"linearStenosis", "-.--"},
                                      {"areaStenosis", "-.--"}, {"plaquesNumber", "0"}, {"blackValue", "---"},
                                      {"whiteValue", "---"}};
        QCOMPARE(values, expected);
    }

    void preview()
    {
        Document document;
        fill(document, 1);
        QCOMPARE(document.getPreview(),
                 QStringLiteral("<b>Minimum Diameter [mm]: </b>3.21<br><b>Maximum Diameter [mm]: </b>7.50<br>"
                                "<b>Linear Stenosis [%]: </b>45.3<br><b>Area Stenosis [%]: </b>70.0<br>"));
        Document empty;
        // As in the IMT preview, a missing value is followed by a space before the line break;
        // here the last line ends with a break too.
        QCOMPARE(empty.getPreview(),
                 QStringLiteral("<b>Minimum Diameter [mm]: </b>-.-- <br><b>Maximum Diameter [mm]: </b>-.-- <br>"
                                "<b>Linear Stenosis [%]: </b>-.-- <br><b>Area Stenosis [%]: </b>-.- <br>"));
    }

    void savesTheAnalysedPicture()
    {
        QTemporaryDir folder;
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::white);
        Document document;
        QVERIFY(document.saveImage(picture, folder.filePath(QStringLiteral("grab1.jpg"))));
        // The folder does not exist and is not created, so saving reports failure.
        QVERIFY(!document.saveImage(picture, folder.filePath(QStringLiteral("none/grab1.jpg"))));
    }
};

OVT_TEST_MAIN(TestPlaqueDocument)
#include "tst_plaquedocument.moc"
