/*
 * Opens stored carotid documents in the real program and, for a changed pressure, checks what it
 * saved. The tests share one order: the RoadRun comes first, because its folders take the video or
 * picture; then the document is built and storeStudy() puts both into an archive; its id goes to
 * the road through the environment; then alice walks the road. The pressure test afterwards opens
 * the archive the program left and compares the stored document with a fresh computation.
 */
#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"
#include "exams/analysedstiffness.h"
#include "syntheticwall.h"

#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "drawing/plaquedata.h"
#include "drawing/rectext.h"
#include "study/studyentity.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTest>

#include <cmath>

using namespace ovt::test;

namespace {

const QString carotidType = QStringLiteral("Carotid_Vantor");

// 12 s at 25 fps, as the analysis records a recording of that length.
constexpr int kFrames = analysedFrames;

// Alice logs in and walks the road to its end; its picture `name` is kept in the build folder. False,
// with the reason, otherwise.
bool walkAsAlice(RoadRun& road, const QString& name, QString* why)
{
    logInAsAlice(road);
    return walkRoad(road, QStringLiteral(OVT_REVIEW_PICTURES), {name}, why);
}

// A still picture of a vessel, 400 x 240, the lumen between y = 100 and y = 140.
bool writeVesselPicture(const QString& path)
{
    QImage picture(400, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x40, 0x40, 0x40));
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 100, 400, 40), QColor(0x10, 0x10, 0x10));
    // Painting is ended before the save, so that the picture is complete and no painter is still
    // open on it.
    painter.end();
    return picture.save(path);
}

// A document with its results set by hand, not measured from the picture: the lumen of 40 px at 10
// px per unit would give 4, not 6.5. The caller gets it without a parent.
OVTCarotidDocumentIMT* measuredImtDocument()
{
    auto* document = new OVTCarotidDocumentIMT;
    document->setProperty("meanDiameter", 6.5);
    document->setProperty("meanIMT", 0.6);
    document->setProperty("maxIMT", 0.72);
    document->setProperty("minIMT", 0.51);
    document->setProperty("stdDevIMT", 0.04);
    document->setProperty("dopplerEnabled", false);
    // RectExt takes the centre and the size: this region spans x 120 to 280 and y 70 to 170, so
    // the lumen from 100 to 140 lies inside it.
    document->setRoiDiameter(RectExt(200, 120, 160, 100, 0));
    // The line is 100 px long; with a logical length of 10 that gives the calibration value 100 /
    // 10 = 10. The three settings have to be changed together.
    document->setDiameterCalibrationLine(QPointF(380, 20), QPointF(380, 120));
    document->setProperty("diameter_CalibrationLogicalLength", 10.0);
    document->setProperty("diameter_CalibrationValue", 10.0);
    return document;
}

// A triangular plaque on one wall, its tip 10 px into the lumen: down from y = 100 for "border_0",
// up from 140 for any other name. From 80 to 140 on "border_0" the corners are (80, 100), (110,
// 110) and (140, 100). Area and perimeter are stored as given, not worked out from the polygon.
QVariant plaqueOn(const QString& border, double x0, double x1, double area, double perimeter)
{
    const double y = border == QLatin1String("border_0") ? 100 : 140;
    const double depth = border == QLatin1String("border_0") ? 110 : 130;
    PlaqueData data;
    data.border = border;
    // The range counts from the wall's first point at x = 50, so 80 to 140 becomes 30 to 90. The
    // plain difference is enough because the walls are straight and level; a change to their start
    // in measuredPlaqueDocument() has to be made here too.
    data.t0 = float(x0 - 50);
    data.t1 = float(x1 - 50);
    data.polygon = QPolygonF({QPointF(x0, y), QPointF((x0 + x1) / 2, depth), QPointF(x1, y)});
    data.area = area;
    data.perimeter = perimeter;
    data.mean = 101.25;
    data.stddev = 7.75;
    data.skewness = 0.125;
    data.kurtosis = 2.5;
    return QVariant::fromValue(data);
}

OVTCarotidDocumentPlaque* measuredPlaqueDocument()
{
    auto* document = new OVTCarotidDocumentPlaque;
    document->setCalibrationLine(QPointF(20, 20), QPointF(20, 120));
    document->setProperty("calibrationLogicalLength", 10.0);
    document->setProperty("calibrationValue", 10.0);
    // The walls lie on the edges of the lumen that writeVesselPicture() draws, at 100 and 140,
    // with the centre line halfway at 120. A plaque has to stay within their x range of 50 to 350.
    const auto wall = [](double y) { return QPolygonF({QPointF(50, y), QPointF(200, y), QPointF(350, y)}); };
    document->setProperty("border0", QVariant::fromValue(wall(100)));
    document->setProperty("border1", QVariant::fromValue(wall(140)));
    document->setProperty("centerLine", QVariant::fromValue(wall(120)));
    document->setProperty("plaques", QVariantList{plaqueOn(QStringLiteral("border_0"), 80, 140, 1.25, 13.5),
                                                  plaqueOn(QStringLiteral("border_1"), 220, 300, 2.5, 17.25)});
    document->setProperty("minDiam", 3.456);
    document->setProperty("maxDiam", 4.004);
    document->setProperty("stenosi", 12.34);
    document->setProperty("stenosiCirc", 23.45);
    return document;
}

// Alice (an administrator) and Ada's carotid study on `media`, holding `document`; the document's id.
int storeStudy(const QString& media, StudyDocument* document)
{
    // Every failure gives -1, which the tests catch by asking for an id above 0.
    ArchiveBuilder archive;
    if (archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) <= 0)
        return -1;
    const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Vance"), QStringLiteral("P-0003"),
                                       QDate(1960, 5, 1), QStringLiteral("F"));
    // `owner` is destroyed on return, together with whatever is parented to it. So the id is read
    // in here, and the tests take what they need from `document` before they call this function.
    QObject owner;
    StudyEntity* study = archive.addStudy(carotidPluginUuid, carotidType, ada, {media}, &owner);
    // The study is made with exactly one medium, so the first file in its list is the one the
    // document is linked to.
    if (!study || !archive.addDocument(study, document, study->fileList().first()))
        return -1;
    return document->id();
}

} // namespace

// The carotid reviews in the real program, opened as an operator opens them: the archive's Studies
// tab, the study's documents, a double click on the document's row.
class TestCarotidReviews : public QObject
{
    Q_OBJECT

private slots:
    void opensAStoredStiffnessReview()
    {
        RoadRun road(QStringLiteral("carotidreview.road"));
        const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/carotid.mp4");
        QVERIFY(videos::writeCarotid(video, WallSequence(), kFrames));
        OVTCarotidDocumentStiffnessAndIMT* document = analysedStiffnessDocument();
        // Taken before storeStudy() and handed to the road as text with three decimals: 0.5126
        // would become "0.513".
        const QString minImt = QString::number(document->minImt(), 'f', 3);
        const QString maxImt = QString::number(document->maxImt(), 'f', 3);
        const int id = storeStudy(video, document);
        QVERIFY(id > 0);
        road.setEnvironment(QStringLiteral("OVT_ROAD_DOCUMENT"), QString::number(id));
        road.setEnvironment(QStringLiteral("OVT_ROAD_MIN_IMT"), minImt);
        road.setEnvironment(QStringLiteral("OVT_ROAD_MAX_IMT"), maxImt);
        QString why;
        QVERIFY2(walkAsAlice(road, QStringLiteral("carotid-review.png"), &why), qPrintable(why));
    }

    void savesAPressureChangedInTheReview()
    {
        RoadRun road(QStringLiteral("carotidpressure.road"));
        const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/carotid.mp4");
        QVERIFY(videos::writeCarotid(video, WallSequence(), kFrames));
        OVTCarotidDocumentStiffnessAndIMT* document = analysedStiffnessDocument();
        // The stiffness under the old pressures, kept for the last check; without it, a review
        // that saved nothing new could not be told from one that recomputed.
        const double stiffnessBefore = document->stiffness();
        const int id = storeStudy(video, document);
        QVERIFY(id > 0);
        road.setEnvironment(QStringLiteral("OVT_ROAD_DOCUMENT"), QString::number(id));
        QString why;
        QVERIFY2(walkAsAlice(road, QStringLiteral("carotid-pressure-saved.png"), &why), qPrintable(why));

        // The archive holds the new pressures and the stiffness computed from them.
        QVERIFY(road.openLeftArchive());
        {
            // The block ends this scope and destroys both documents before closeArchive() runs.
            const PermissionScope reading(true, false);
            OVTCarotidDocumentStiffnessAndIMT stored;
            QVERIFY(stored.load(id));
            QCOMPARE(stored.systolicPressure(), 135);
            QCOMPARE(stored.diastolicPressure(), 85);
            // Loaded from the same row, but computed anew: `stored` keeps the stiffness the
            // program saved, `expected` gets the one that follows from the saved pressures. If the
            // program had saved the pressures and left the old result, the two would differ.
            OVTCarotidDocumentStiffnessAndIMT expected;
            QVERIFY(expected.load(id));
            expected.computeResults();
            // Checked first, since two null values would compare as equal and pass the next line.
            QVERIFY(stored.stiffness() != OVTModel::nullValue());
            QCOMPARE(stored.stiffness(), expected.stiffness());
            QVERIFY(stored.stiffness() != stiffnessBefore);
        }
        closeArchive();
    }

    void opensStoredImtAndPlaqueReviews_data()
    {
        QTest::addColumn<QString>("roadFile");
        QTest::addColumn<QString>("pictureName");
        QTest::newRow("IMT") << QStringLiteral("carotidimtreview.road") << QStringLiteral("carotid-imt-review.png");
        QTest::newRow("plaque") << QStringLiteral("carotidplaquereview.road")
                                << QStringLiteral("carotid-plaque-review.png");
    }

    void opensStoredImtAndPlaqueReviews()
    {
        QFETCH(QString, roadFile);
        QFETCH(QString, pictureName);
        RoadRun road(roadFile);
        const QString picture = road.folders().folder(QStringLiteral("pictures")) + QStringLiteral("/vessel.png");
        QVERIFY(writeVesselPicture(picture));
        // The road's file name picks the document, and any name but this one gets the plaque
        // document; renaming the IMT road means changing it here and in the data row. The casts
        // are needed because the two pointer types do not convert to each other, and the
        // conditional needs one common type.
        StudyDocument* document = roadFile == QLatin1String("carotidimtreview.road")
                                      ? static_cast<StudyDocument*>(measuredImtDocument())
                                      : static_cast<StudyDocument*>(measuredPlaqueDocument());
        const int id = storeStudy(picture, document);
        QVERIFY(id > 0);
        road.setEnvironment(QStringLiteral("OVT_ROAD_DOCUMENT"), QString::number(id));
        QString why;
        QVERIFY2(walkAsAlice(road, pictureName, &why), qPrintable(why));
    }
};

OVT_TEST_MAIN(TestCarotidReviews)

#include "tst_carotidreviews.moc"
