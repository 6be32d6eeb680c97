#include "ovt_testmain.h"

#include "syntheticwall.h"

#include "algorithms/walledgesearch.h"

#include <QtTest>

using namespace ovt::test;

// One full near and far wall search over a 120 x 120 px region, as every analysed frame runs it.
// Goals on one core: under 0.5 ms at 20 px/mm, under 3 ms at 55 px/mm (the 33 x 33 kernel).
class BenchWallEdgeSearch : public QObject
{
    Q_OBJECT

private slots:
    void nearAndFarWalls_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<double>("rotation");
        QTest::newRow("10 px/mm") << 10.0f << 0.0;
        QTest::newRow("20 px/mm") << 20.0f << 0.0;
        QTest::newRow("20 px/mm, rotated 6") << 20.0f << 6.0;
        QTest::newRow("55 px/mm") << 55.0f << 0.0;
        QTest::newRow("55 px/mm, rotated 6") << 55.0f << 6.0;
    }

    void nearAndFarWalls()
    {
        QFETCH(float, calibration);
        QFETCH(double, rotation);
        // The region's halves: near MA 35 % and far LI 30 % down their sub-regions, IMT 0.5 mm.
        const int x = 200;
        const int y = 150;
        const double imt = 0.5 * calibration;
        WallScene scene;
        scene.width = 640;
        scene.height = 480;
        scene.pivotX = x;
        scene.nearMA = {y + 21.0, rotation};
        scene.nearLI = {y + 21.0 + imt, rotation};
        scene.farLI = {y + 78.0, rotation};
        scene.farMA = {y + 78.0 + imt, rotation};
        scene.noiseSigma = 3;
        SyntheticFrame frame = drawWallScene(scene);

        WallEdgeSearch search;
        search.calibration = calibration;
        search.setWallPar(search.nearWall, calibration);
        search.setWallPar(search.farWall, calibration);
        search.rotation = rotation;
        for (IMTWallParams* wall : {&search.nearWall, &search.farWall}) {
            wall->roiX = x;
            wall->roiWidth = 120;
            wall->roiHalfHeight = 60;
            wall->columnStep = 4;
        }
        search.nearWall.roiY = y;
        search.farWall.roiY = y + 60;

        IMTOutParams nearOut;
        IMTOutParams farOut;
        // The first frame sizes the buffers.
        QCOMPARE(search.processFarWall(frame.view(), farOut), int(WallFound));
        search.farImt = farOut.imt;
        QVERIFY(search.processNearWall(frame.view(), nearOut) != int(WallNotFound));
        QBENCHMARK {
            search.processFarWall(frame.view(), farOut);
            search.processNearWall(frame.view(), nearOut);
        }
    }
};

OVT_TEST_MAIN(BenchWallEdgeSearch)
#include "bench_walledgesearch.moc"
