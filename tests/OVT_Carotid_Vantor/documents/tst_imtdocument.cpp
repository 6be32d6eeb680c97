/*
 * Builds IMT documents in memory and checks their defaults, change signals, stored form and the
 * texts they give to exports, summary, report and preview. fill sets a measured document with
 * known numbers; a plain new one stands for the case without results, where numbers hold the null
 * value and texts show dashes. Stored form is tested both as a full round trip in the current
 * version and as a version 1 record written by hand, value after value. The custom types must be
 * registered before any of this, which initTestCase does once for all tests.
 */
#include "ovt_testmain.h"

#include "documenttestsupport.h"

#include "documents/ovtcarotiddocumentimt.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/drawingregistration.h"
#include "study/studytypes.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ovt::test;
using Document = OVTCarotidDocumentIMT;

namespace {

// What a double holds while nothing is measured. The tests compare against it with ==, which works
// because it is an ordinary number; a not-a-number would never match.
constexpr double N = ovt::nullValue;

// The document's own part of its data file, as other installations write and read it.
const QStringList ownLayout = {
    "meanDiameter", "meanIMT", "maxIMT", "minIMT", "stdDevIMT", "meanPosVel", "meanNegVel", "maxVel", "minVel",
    "edVel", "pwVelBuffer", "pwVelStartTime", "pwVelEndTime", "dopplerEnabled", "roiDiameter", "roiDoppler",
    "diameter_CalibrationLine", "diameter_CalibrationLogicalLength", "diameter_CalibrationValue",
    "dopplerX_CalibrationLineP0", "dopplerX_CalibrationLineP1", "dopplerX_CalibrationLogicalLength",
    "dopplerX_CalibrationValue", "dopplerY_CalibrationLineP0", "dopplerY_CalibrationLineP1",
    "dopplerY_CalibrationLogicalLength", "dopplerY_CalibrationValue", "centerPoint0", "centerPoint1",
    "pointsDiameterLI", "pointsDiameterMA", "pointsDoppler", "posPeakPointsDoppler", "negPeakPointsDoppler",
    "edPeakPointsDoppler", "zeroline", "updateline",
};

// A version 1 object record, in order: no selection flag, no Doppler analysis.
const QStringList version1Layout = {
    "objectName", "id", "id_ovt", "creation_date", "modification_date", "study_id", "creator_id",
    "last_modifier_id", "picture", "notes", "meanDiameter", "meanIMT", "maxIMT", "minIMT", "stdDevIMT",
    "roiDiameter", "diameter_CalibrationLine", "diameter_CalibrationLogicalLength", "diameter_CalibrationValue",
    "centerPoint0", "centerPoint1", "pointsDiameterLI", "pointsDiameterMA",
};

// All four coordinates are exact in binary, so they can be compared for equality after being
// written and read.
const QVariantList points = {QPointF(1.5, 2), QPointF(3, 4.25)};

// A document as the analysis view fills it, Doppler on.
void fill(Document& document)
{
    document.setProperty("meanDiameter", 6.25);
    document.setProperty("meanIMT", 0.612);
    document.setProperty("maxIMT", 0.8);
    document.setProperty("minIMT", 0.5);
    // Four decimals tell rounded from raw output: the exports and the report show 0.046, while
    // getDocValues must hand on 0.0456.
    document.setProperty("stdDevIMT", 0.0456);
    document.setProperty("meanPosVel", 40.5);
    document.setProperty("meanNegVel", -3.25);
    // Doppler is on so that the version 1 import has something to switch off.
    document.setProperty("dopplerEnabled", true);
    document.setRoiDiameter(RectExt(100, 120, 80, 60, 5));
    document.setRoiDoppler(RectExt(300, 320, 90, 50, 0));
    document.setDiameterCalibrationLine(QPointF(10, 20), QPointF(10, 220));
    document.setProperty("diameter_CalibrationLogicalLength", 10.0);
    document.setProperty("diameter_CalibrationValue", 12.5);
    document.setProperty("dopplerX_CalibrationLineP0", QPointF(5, 6));
    document.setProperty("dopplerX_CalibrationValue", 150.0);
    document.setProperty("centerPoint0", QPointF(140, 180));
    document.setProperty("centerPoint1", QPointF(140, 100));
    document.setProperty("pointsDiameterLI", points);
    document.setProperty("pointsDiameterMA", points);
    document.setProperty("pointsDoppler", points);
    document.setProperty("zeroline", points);
    // The series belongs to the document and is filled in place through its pointer, without a
    // property write.
    document.pwVelBufferPtr()->append(12.0);
    document.pwVelBufferPtr()->append(14.5);
}

// Gives a value of the type the property holds at present, so a hand-written record carries the
// types the import expects. The seed is the position in the layout, which keeps neighbours of one
// type apart: meanDiameter, at position 10, becomes 10.5. Two values swapped by the import would
// then show up.
QVariant valueFor(const Document& document, const QString& name, int seed)
{
    const QVariant current = document.property(name.toLatin1().constData());
    switch (current.metaType().id()) {
    case QMetaType::Double:
        return seed + 0.5;
    case QMetaType::Int:
        return seed;
    case QMetaType::QString:
        return QStringLiteral("v%1").arg(seed);
    case QMetaType::QDateTime:
        // The remainder keeps the day between 1 and 28 for any seed that is not negative: seed 3
        // gives 4 May, seed 30 gives 3 May.
        return QDateTime(QDate(2019, 5, 1 + seed % 28), QTime(8, 0), Qt::UTC);
    case QMetaType::QPointF:
        return QPointF(seed, seed + 1);
    case QMetaType::QLineF:
        return QLineF(seed, 0, seed, 10);
    case QMetaType::QVariantList:
        return QVariantList{QPointF(seed, 2)};
    default:
        // RectExt gets its type id at run time, so it cannot be a case label and is matched by its
        // meta type here.
        if (current.metaType() == QMetaType::fromType<RectExt>())
            return QVariant::fromValue(RectExt(seed, seed, 20, 10, 0));
        // Any other type goes out with the value the document already holds.
        return current;
    }
}

// Compares two regions field by field. The loops over the property names skip the regions and
// leave them to this function.
bool sameRegion(const RectExt& a, const RectExt& b)
{
    return a.type == b.type && a.pos == b.pos && a.size == b.size && a.rotation == b.rotation && a.polygon == b.polygon;
}

} // namespace

// Each test builds its own documents, so the tests can run alone or in any order; what they share
// is the setup of initTestCase.
class TestImtDocument : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. A QVariant holding a custom type can be read
    // from a stream only if that type is registered, so the data file tests rest on these calls.
    // The fixed default locale makes the expected texts independent of the machine's settings.
    void initTestCase()
    {
        studytypes::registerTypes();
        drawing::registerTypes();
        QLocale::setDefault(usLocale());
    }

    void identity()
    {
        Document document;
        // The magic number and the version are the first two words of every data file, as
        // dataFileRoundTrip reads them. Changing the magic number would cut the document off from
        // files already written.
        QCOMPARE(document.getClassMagic(), 0x1502BA36u);
        QCOMPARE(document.getClassVersion(), 2u);
        QCOMPARE(document.getDocumentType(), QStringLiteral("IMT"));
        QCOMPARE(document.getDocumentFriendlyType(), QStringLiteral("IMT"));
        QCOMPARE(Document::m_supportedFiles, (QStringList{"PNG", "JPG", "JPEG", "BMP", "TIF", "TIFF"}));
        QCOMPARE(document.getReportTemplateLocation(), QStringLiteral(":/OVT_Carotid_Vantor/imtReport.html"));
        QCOMPARE(document.getReportStyleLocation(), QStringLiteral(":/OVT_Carotid_Vantor/report.css"));
        // A path starting with ":/" is looked up in the Qt resources, so this also fails when the
        // template is not built into the test program.
        QVERIFY(QFile::exists(document.getReportTemplateLocation()));
        QVERIFY(QFile::exists(document.getReportStyleLocation()));
        QVERIFY(qobject_cast<StudyDocument*>(&document));
    }

    void newDocumentDefaults()
    {
        Document document;
        QCOMPARE(document.id(), -1);
        QCOMPARE(document.study_id(), -1);
        QCOMPARE(document.creator_id(), -1);
        QVERIFY(!document.selected());
        // The property name is the failure message, since the line number is the same for the
        // whole list.
        for (const char* name : {"meanDiameter", "meanIMT", "maxIMT", "minIMT", "stdDevIMT", "meanPosVel", "edVel",
                                 "pwVelStartTime", "diameter_CalibrationValue", "dopplerY_CalibrationValue"})
            QVERIFY2(document.property(name).toDouble() == N, name);
        // An unset centre is (-10, -10), not the (0, 0) of a default QPointF, which is a valid
        // position in a picture.
        QCOMPARE(document.property("centerPoint0").toPointF(), QPointF(-10, -10));
        QCOMPARE(document.property("centerPoint1").toPointF(), QPointF(-10, -10));
        QCOMPARE(document.property("diameter_CalibrationLine").toLineF(), QLineF());
        QVERIFY(!document.property("dopplerEnabled").toBool());
        QVERIFY(document.pwVelBufferPtr()->values().isEmpty());
        QCOMPARE(document.pwVelBufferPtr()->fps(), 25.0);
    }

    // Comparing whole lists checks the order as well as the names: a stored property that is
    // added, dropped, renamed or moved fails here.
    void storedPropertiesInTheirOrder() { QCOMPARE(ownDataFileNames(Document()), ownLayout); }

    void writesSignalOnlyChanges()
    {
        Document document;
        // Three spies on different signals also show which write raises which: meanDiameter has a
        // signal of its own and must not add to the count of imtChanged.
        QSignalSpy imt(&document, &Document::imtChanged);
        QSignalSpy diameter(&document, &Document::instantDiameterChanged);
        QSignalSpy contour(&document, &Document::pointsLIDiameterChanged);
        QSignalSpy region(&document, &Document::roiDiameterChanged);
        document.setProperty("meanIMT", 0.6);
        document.setProperty("meanIMT", 0.6);
        document.setProperty("meanDiameter", 6.0);
        document.setProperty("pointsDiameterLI", points);
        document.setProperty("pointsDiameterLI", points);
        // Two writes of 0.6 give one signal, because the setter compares before it stores.
        QCOMPARE(imt.size(), 1);
        QCOMPARE(diameter.size(), 1);
        QCOMPARE(contour.size(), 1);
        // A not-a-number always differs.
        document.setProperty("meanIMT", qQNaN());
        document.setProperty("meanIMT", qQNaN());
        // One signal from the first 0.6 and one from each of the two not-a-number writes. A
        // not-a-number is unequal even to itself, so the second write counts as a change too.
        QCOMPARE(imt.size(), 3);
        // The regions signal every write.
        document.setRoiDiameter(RectExt(1, 2, 3, 4, 0));
        document.setRoiDiameter(RectExt(1, 2, 3, 4, 0));
        QCOMPARE(region.size(), 2);
        // A reset empties the list once.
        QVERIFY(document.metaObject()->property(document.metaObject()->indexOfProperty("pointsDiameterLI")).reset(&document));
        // The list is already empty after the reset through the meta-object, so this direct call
        // stays silent: one write and one effective reset make 2.
        document.resetPointsDiameterLI();
        QCOMPARE(contour.size(), 2);
        QVERIFY(document.property("pointsDiameterLI").toList().isEmpty());
    }

    void pointerTwinCopiesIn()
    {
        Document document;
        OVTGraphValues series;
        series.setFps(30);
        series.append(5.0);
        // The document copies samples and frame rate into its own series and does not keep the
        // pointer. The caller still owns the series, here a local variable, and may change or
        // destroy it afterwards.
        document.setPwVelBufferPtr(&series);
        QCOMPARE(document.pwVelBufferPtr()->values(), QList<double>{5.0});
        QCOMPARE(document.pwVelBufferPtr()->fps(), 30.0);
        // A null pointer is ignored: the sample stored before must still be there.
        document.setPwVelBufferPtr(nullptr);
        QCOMPARE(document.pwVelBufferPtr()->values(), QList<double>{5.0});
        // Appending to the source after the copy must not reach the document, which still holds
        // one sample.
        series.append(6.0);
        QCOMPARE(document.pwVelBufferPtr()->values().size(), 1);
    }

    void dataFileRoundTrip()
    {
        Document written;
        fill(written);
        const QByteArray bytes = dataFileOf(written);
        {
            // A separate stream reads just the head, so that the full read below starts again from
            // the first byte.
            QDataStream in(bytes);
            quint32 magic = 0;
            quint32 version = 0;
            in >> magic >> version;
            QCOMPARE(magic, 0x1502BA36u);
            QCOMPARE(version, 2u);
        }
        Document read;
        QDataStream in(bytes);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Bytes left over would mean that writing and reading disagree about the layout, even with
        // a good stream status.
        QVERIFY(in.atEnd());
        for (const QString& name : ownLayout) {
            const QByteArray property = name.toLatin1();
            // The series and the regions are compared after the loop by means that look into them.
            if (name == QLatin1String("pwVelBuffer") || name.startsWith(QLatin1String("roi")))
                continue;
            // Comparing with the written document and not with literals covers unfilled properties
            // too: those must come back with their defaults.
            QVERIFY2(read.property(property.constData()) == written.property(property.constData()), property.constData());
        }
        QVERIFY(!(*read.pwVelBufferPtr() != *written.pwVelBufferPtr()));
        QVERIFY(sameRegion(read.roiDiameter(), written.roiDiameter()));
        QVERIFY(sameRegion(read.roiDoppler(), written.roiDoppler()));
        // The line was set from its two ends; they must come back in the same order, not swapped.
        QCOMPARE(read.getDiameterCalibrationLineP1(), QPointF(10, 20));
        QCOMPARE(read.getDiameterCalibrationLineP2(), QPointF(10, 220));
    }

    void version1RecordImports()
    {
        // Never filled or read into: it only tells valueFor which type each property has.
        Document layout;
        QByteArray bytes;
        QVariantMap values;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The way Qt writes some types depends on the stream version, so the record is written
            // with the one that version 1 files use. The reading stream below is left at its
            // default, and importObject has to switch it.
            out.setVersion(QDataStream::Qt_5_12);
            out << quint32(0x1502BA36) << quint32(1);
            // The values follow one another without names, so position alone decides which
            // property receives a value.
            for (int i = 0; i < version1Layout.size(); ++i) {
                const QVariant value = valueFor(layout, version1Layout.at(i), i);
                values.insert(version1Layout.at(i), value);
                out << value;
            }
        }
        Document read;
        // Filling the target first separates what the import overwrites from what it leaves alone:
        // meanPosVel is not in the record and must still be 40.5 afterwards.
        fill(read);
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &read, magic, version));
        QCOMPARE(version, 1u);
        QVERIFY(in.atEnd());
        // Shows that importObject set the version on the caller's stream, and that the setting
        // stays after the call.
        QCOMPARE(in.version(), int(QDataStream::Qt_5_12));
        for (const QString& name : version1Layout) {
            // study_id is left out of the comparison, and the region is checked below with
            // sameRegion.
            if (name == QLatin1String("study_id") || name == QLatin1String("roiDiameter"))
                continue;
            QVERIFY2(read.property(name.toLatin1().constData()) == values.value(name), qPrintable(name));
        }
        QVERIFY(sameRegion(read.roiDiameter(), values.value("roiDiameter").value<RectExt>()));
        // What version 1 lacked keeps what the document held, the Doppler switch goes off.
        QVERIFY(!read.property("dopplerEnabled").toBool());
        QCOMPARE(read.property("meanPosVel").toDouble(), 40.5);
    }

    // The record ends after the first two values. The import reports failure but does not roll
    // back: name and id are already taken over. The Doppler switch, turned off by a complete
    // import, keeps its state, so that step must come after the last value has been read.
    void shortVersion1RecordFails()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_12);
            out << quint32(0x1502BA36) << quint32(1) << QVariant(QStringLiteral("name")) << QVariant(7);
        }
        Document read;
        read.setProperty("dopplerEnabled", true);
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(!OVTModel::importObject(in, &read, magic, version));
        QCOMPARE(read.objectName(), QStringLiteral("name"));
        QCOMPARE(read.id(), 7);
        QVERIFY(read.property("dopplerEnabled").toBool());
    }

    void otherVersionsReadNothing()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << QVariant(QStringLiteral("name"));
        }
        // importVersion knows version 1 alone. The current version 2 is refused as well, since it
        // is not read by this path.
        for (int version : {0, 2, 3}) {
            Document read;
            QDataStream in(bytes);
            QVERIFY(!read.importVersion(in, version));
            // The refusal must come before the first read, so that the stream still stands where
            // the caller left it.
            QCOMPARE(in.device()->pos(), 0);
        }
    }

    void resultsColumns_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QString>("results");
        // The dashes follow the decimals of each column: two for calibration value and diameter,
        // three for the thickness values.
        QTest::newRow("new document") << false << "-.--;-.---;-.---;-.---;-.---;-.--\n";
        // The minimum comes before the maximum here, and 0.0456 is rounded to 0.046.
        QTest::newRow("measured") << true << "12.50;0.612;0.500;0.800;0.046;6.25\n";
    }
    void resultsColumns()
    {
        QFETCH(bool, measured);
        QFETCH(QString, results);
        Document document;
        if (measured)
            fill(document);
        // Six titles with five separators: none follows the last column, unlike in the plaque
        // document's export.
        QCOMPARE(document.exportGetHeaderDocument(';'),
                 QStringLiteral("Calibration Value [px/mm];Mean IMT [mm];Minimum IMT [mm];Maximum IMT [mm];"
                                "Std Dev IMT [mm];Mean Diameter [mm]\n"));
        QCOMPARE(document.exportGetResultsDocument(';'), results);
        // The data export adds an empty data block.
        QCOMPARE(document.exportGetDataDocument(';'), QStringLiteral("\n"));
    }

    void summaryValues()
    {
        Document empty;
        // getDocValues adds to the map it is given; an entry put there by someone else has to
        // survive.
        QVariantMap values{{QStringLiteral("other"), 1}};
        empty.getDocValues(values);
        // The summary text holds mean and maximum thickness, with a separator at both ends as
        // well.
        QCOMPARE(values.value("CSV_VALUES").toString(), QStringLiteral(";-.---;-.---;"));
        // The number stays the null value while the text shows dashes, so users of the number must
        // test for it themselves.
        QCOMPARE(values.value("meanIMT").toDouble(), N);
        QCOMPARE(values.value("other").toInt(), 1);

        Document measured;
        fill(measured);
        // The map is used again, so the measured values must replace those of the empty document.
        measured.getDocValues(values);
        QCOMPARE(values.value("CSV_VALUES").toString(), QStringLiteral(";0.612;0.800;"));
        QCOMPARE(values.value("meanDiameter").toDouble(), 6.25);
        QCOMPARE(values.value("minIMT").toDouble(), 0.5);
        QCOMPARE(values.value("maxIMT").toDouble(), 0.8);
        QCOMPARE(values.value("stdDevIMT").toDouble(), 0.0456);
    }

    // Report values are text with a decimal point under any locale; the report folder stays untouched.
    void reportValues()
    {
        // German writes a decimal comma, so the points expected below show that the report does
        // not follow the default locale.
        DefaultLocale german(germanLocale());
        QTemporaryDir folder;
        Document document;
        fill(document);
        QVariantMap values;
        QVERIFY(document.fillReport(values, QDir(folder.path())));
        const QVariantMap expected = {{"meanDiameter", "6.25"}, {"meanIMT", "0.612"}, {"minIMT", "0.500"},
                                      {"maxIMT", "0.800"},      {"stdDevIMT", "0.046"}};
        // Comparing the whole map also fails on an entry too many, such as a Doppler value.
        QCOMPARE(values, expected);
        QVERIFY(QDir(folder.path()).isEmpty());

        // A null diameter is a measurement without a diameter, not a document still to load.
        Document empty;
        // The map still holds the first report, so the dashes must overwrite its numbers and not
        // merely be absent.
        QVERIFY(empty.fillReport(values, QDir(folder.path())));
        QCOMPARE(values.value("meanDiameter").toString(), QStringLiteral("-.--"));
        QCOMPARE(values.value("stdDevIMT").toString(), QStringLiteral("-.---"));
    }

    void preview()
    {
        Document document;
        fill(document);
        QCOMPARE(document.getPreview(), QStringLiteral("<b>Mean Diameter [mm]: </b>6.25<br><b>Mean IMT [mm]: </b>0.612<br>"));
        Document empty;
        // The text without values differs in more than the dashes: a space stands before the line
        // break, and no break follows the last value. The strings are therefore compared whole.
        QCOMPARE(empty.getPreview(), QStringLiteral("<b>Mean Diameter [mm]: </b>-.-- <br><b>Mean IMT [mm]: </b>-.---"));
    }

    void savesTheAnalysedPicture()
    {
        QTemporaryDir folder;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        Document document;
        const QString path = folder.filePath(QStringLiteral("grab1.jpg"));
        QVERIFY(document.saveImage(picture, path));
        // JPEG is lossy, so the size is compared and not the pixels.
        QCOMPARE(QImage(path).size(), QSize(40, 30));
        // saveImage does not create folders: a path into one that does not exist gives false.
        QVERIFY(!document.saveImage(picture, folder.filePath(QStringLiteral("missing/grab2.jpg"))));
        // The suffix decides the picture format; one that Qt has no writer for gives false as
        // well.
        QVERIFY(!document.saveImage(picture, folder.filePath(QStringLiteral("grab3.unknown"))));
    }
};

OVT_TEST_MAIN(TestImtDocument)
#include "tst_imtdocument.moc"
