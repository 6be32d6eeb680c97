#include "ovt_testmain.h"
#include "dicomroadarchive.h"
#include "roaddata.h"
#include "roadrun.h"
#include "syntheticwall.h"

#include "archive/ovt_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <QTest>

using namespace ovt::test;

namespace {

// 4 s of a pulsating artery at the instance's 25 frames a second.
constexpr int kFrames = 100;

// The frames of the artery as 8-bit grey levels, one after the other.
QByteArray arteryPixels(const WallSequence& pulse, int frames)
{
    QByteArray pixels;
    for (int k = 0; k < frames; ++k) {
        const SyntheticFrame frame = pulse.frame(k);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x)
                pixels.append(char(frame.red(x, y)));
        }
    }
    return pixels;
}

} // namespace

// The real program on an X server, in a network namespace of its own with Debian's Orthanc as its DICOM
// server ("exam_dicom.road"): a carotid study made through the wizard from an instance of a pulsating
// artery the browser downloads, analysed in the carotid view and its Stiffness and IMT document saved.
// The road's pictures are kept in build/exams.
class TestExamDicom : public QObject
{
    Q_OBJECT

private slots:
    void analysesAndSavesAServerInstance()
    {
        OVT_SKIP_WITHOUT_ORTHANC();
        const WallSequence pulse;
        dicomserver_test::DicomAttributes loop;
        loop.patientName = QStringLiteral("Doe^Jane");
        loop.patientId = QStringLiteral("PID-92");
        loop.studyDate = QStringLiteral("20240312");
        loop.studyTime = QStringLiteral("93015");
        loop.studyDescription = QStringLiteral("Carotid right");
        loop.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7392.1");
        loop.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7392.1.1");
        loop.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7392.1.1.1");
        loop.width = pulse.diastole.width;
        loop.height = pulse.diastole.height;
        loop.frames = kFrames;
        loop.pixels = arteryPixels(pulse, kFrames);
        DicomRoadServer server;
        QString error;
        QVERIFY2(server.start(loop, &error), qPrintable(error));

        RoadRun road(QStringLiteral("exam_dicom.road"));
        QVERIFY(dicomRoadArchive(road, server.port()));

        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QVERIFY(QDir().mkpath(QStringLiteral(OVT_EXAM_PICTURES)));
        for (const QString& name : {QStringLiteral("exam-dicom-browser.png"), QStringLiteral("exam-dicom-wizard.png"),
                                    QStringLiteral("exam-dicom-saved.png")}) {
            const QImage picture = road.picture(name);
            QCOMPARE(picture.size(), QSize(1366, 768));
            QVERIFY(picture.save(QStringLiteral(OVT_EXAM_PICTURES "/") + name));
        }

        // The study is the server patient's, and holds the saved document on its downloaded recording.
        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT s.id, s.study_type, p.id_ovt FROM studies s JOIN patients p ON p.id = s.patient_id")));
        QVERIFY(query.next());
        const int studyId = query.value(0).toInt();
        QCOMPARE(query.value(1).toString(), QStringLiteral("Carotid_Vantor"));
        QCOMPARE(query.value(2).toString(), QStringLiteral("PID-92"));
        QVERIFY(!query.next());
        QVERIFY(query.exec(QStringLiteral("SELECT d.id FROM documents d JOIN documents_files df ON df.document_id = d.id "
                                          "JOIN files f ON f.id = df.file_id WHERE d.document_type = 'StiffnessAndIMT' "
                                          "AND d.study_id = %1 AND f.study_id = %1")
                               .arg(studyId)));
        QVERIFY(query.next());
        const int documentId = query.value(0).toInt();
        QVERIFY(!query.next());
        query.finish();
        const QString dataFile = storage::storageDir().filePath(QStringLiteral("%1/%2").arg(studyId).arg(documentId));
        QVERIFY2(QFileInfo(dataFile).size() > 0, qPrintable(dataFile));
        closeArchive();
    }
};

OVT_TEST_MAIN(TestExamDicom)

#include "tst_exam_dicom.moc"
