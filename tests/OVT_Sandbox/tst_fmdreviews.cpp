#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"

#include "documents/ovtfmddocumentfmd.h"
#include "study/studyentity.h"

#include <QImage>
#include <QTest>

using namespace ovt::test;

namespace {

const QString fmdUuid = QStringLiteral("28bce87a-3526-4d5a-8524-e7fa3f0a763e");
const QString fmdType = QStringLiteral("FMD_Vantor");

// 12 s at 25 fps.
constexpr int kFrames = 300;
constexpr double kFps = 25;

// A test as the analysis leaves it: a mean diameter per frame rising after the cuff, a region and a
// calibration line per frame, phases of 6, 1 and 5 s.
OVTFMDDocumentFMD* analysedFmdDocument()
{
    auto* document = new OVTFMDDocumentFMD;
    document->meanDiameterPtr()->setFps(kFps);
    document->instantDiameterPtr()->setFps(kFps);
    document->roisDiameterPtr()->setFps(kFps);
    document->calibrationLinesPtr()->setFps(kFps);
    for (int i = 0; i < kFrames; ++i) {
        const double t = i / kFps;
        const double diameter = t < 7 ? 4.0 : 4.2;
        document->meanDiameterPtr()->append(diameter);
        document->instantDiameterPtr()->append(diameter);
        document->roisDiameterPtr()->insert(QVariant(QRectF(60, 40, 120, 90)), t + 0.001);
        document->calibrationLinesPtr()->insert(
            QVariantMap{{QStringLiteral("p0"), QPointF(280, 20)}, {QStringLiteral("p1"), QPointF(280, 120)},
                        {QStringLiteral("logicalLength"), 10}, {QStringLiteral("value"), 10}},
            t + 0.001);
    }
    document->setBaselineDuration(6);
    document->setIschemiaDuration(1);
    document->setVasodilationDuration(5);
    document->setOriginalBaselineDuration(6);
    document->setOriginalIschemiaDuration(1);
    document->setOriginalVasodilationDuration(5);
    document->setDopplerEnabled(false);
    document->setCalibrationValue(10);
    document->computeAlerts();
    document->computeImplicitValues();
    document->computeResults();
    return document;
}

// Alice (an administrator) and Ada's FMD study on `media`, holding `document`; the document's id.
int storeStudy(const QString& media, StudyDocument* document)
{
    ArchiveBuilder archive;
    if (archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) <= 0)
        return -1;
    const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Vance"), QStringLiteral("P-0004"),
                                       QDate(1961, 3, 2), QStringLiteral("F"));
    QObject owner;
    StudyEntity* study = archive.addStudy(fmdUuid, fmdType, ada, {media}, &owner);
    if (!study || !archive.addDocument(study, document, study->fileList().first()))
        return -1;
    return document->id();
}

} // namespace

// The FMD review in the real program, opened as an operator opens it: the archive's Studies tab, the
// study's documents, a double click on the document's row.
class TestFmdReviews : public QObject
{
    Q_OBJECT

private slots:
    void opensAStoredFmdReview()
    {
        RoadRun road(QStringLiteral("fmdreview.road"));
        const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/fmd.mp4");
        QVERIFY(videos::writeLavfi(video, QStringLiteral("testsrc=size=320x240:rate=25"), 12));
        OVTFMDDocumentFMD* document = analysedFmdDocument();
        const QString fmd = QString::number(document->fmd() * 100, 'f', 2) + QStringLiteral(" %");
        const int id = storeStudy(video, document);
        QVERIFY(id > 0);
        road.setEnvironment(QStringLiteral("OVT_ROAD_DOCUMENT"), QString::number(id));
        road.setEnvironment(QStringLiteral("OVT_ROAD_FMD"), fmd);
        logInAsAlice(road);
        QVERIFY2(road.run(), "the launcher starts");
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QImage picture = road.picture(QStringLiteral("fmd-review.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QStringLiteral(OVT_REVIEW_PICTURES "/fmd-review.png")));
    }
};

OVT_TEST_MAIN(TestFmdReviews)

#include "tst_fmdreviews.moc"
