#include "ovt_testmain.h"
#include "dicomroadarchive.h"
#include "roaddata.h"
#include "roadrun.h"
#include "archive/ovt_storage.h"

#include <QImage>
#include <QSqlQuery>
#include <QTest>

using namespace ovt::test;

// The real program on an X server, in a network namespace of its own with Debian's Orthanc as its DICOM
// server: a carotid study made through the wizard from an instance the browser downloads (road
// dicomstudy.road); the browser's picture (of the 1.11 answer) copied to the build folder as
// "dicom-browser.png".
class TestDicomStudyRoad : public QObject
{
    Q_OBJECT

private slots:
    // Behind the 1.11 answer shape, and as Debian 12 ships Orthanc (1.10, without "RequestedTags"),
    // whose list the link completes itself.
    void makesACarotidStudyFromAServerInstance_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("picture");
        QTest::newRow("behind the 1.11 answer") << true << QStringLiteral(OVT_DICOM_BROWSER_SCREENSHOT);
        QTest::newRow("as Debian ships it") << false << QString();
    }
    void makesACarotidStudyFromAServerInstance()
    {
        QFETCH(bool, front);
        QFETCH(QString, picture);
        OVT_SKIP_WITHOUT_ORTHANC();
        dicomserver_test::DicomAttributes loop;
        loop.patientName = QStringLiteral("Doe^Jane");
        loop.patientId = QStringLiteral("PID-73");
        loop.studyDate = QStringLiteral("20240312");
        loop.studyTime = QStringLiteral("93015");
        loop.studyDescription = QStringLiteral("Carotid left");
        loop.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7302.1");
        loop.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7302.1.1");
        loop.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7302.1.1.1");
        loop.width = 160;
        loop.height = 120;
        loop.frames = 25;
        DicomRoadServer server(front);
        QString error;
        QVERIFY2(server.start(loop, &error), qPrintable(error));

        RoadRun road(QStringLiteral("dicomstudy.road"));
        QVERIFY(dicomRoadArchive(road, server.port()));

        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QImage browser = road.picture(QStringLiteral("dicom-browser.png"));
        QCOMPARE(browser.size(), QSize(1366, 768));
        if (!picture.isEmpty())
            QVERIFY(browser.save(picture));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT s.study_type, p.id_ovt FROM studies s JOIN patients p ON p.id = s.patient_id")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Carotid_Vantor"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("PID-73"));
        QVERIFY(!query.next());
        closeArchive();
    }
};

OVT_TEST_MAIN(TestDicomStudyRoad)
#include "tst_dicomstudyroad.moc"
