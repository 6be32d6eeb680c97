#include "ovt_testmain.h"

#include "algorithms/imtwallparams.h"
#include "algorithms/wallregions.h"

#include <cmath>

namespace {

// The far sub-region of a level region: columns 100 ... 300 from row 200.
IMTWallParams farWall()
{
    IMTWallParams wall(WallSide::Far);
    wall.roiX = 100;
    wall.roiY = 200;
    wall.roiWidth = 200;
    wall.roiHalfHeight = 100;
    return wall;
}

} // namespace

class TestWallRegions : public QObject
{
    Q_OBJECT

private slots:
    // The far MA line y = 300 + x meets the side edges at (100, 400) and (300, 600): its middle is
    // (200, 500), and the perpendicular through it has the slope -1.
    void diameterEnds_data()
    {
        QTest::addColumn<bool>("nearLine");
        QTest::addColumn<float>("nearSlope");
        QTest::addColumn<bool>("nearFound");
        QTest::addColumn<QPointF>("nearEnd");
        const double nan = std::nan("");
        QTest::newRow("near line parallel to the perpendicular") << true << -1.0f << false << QPointF(nan, nan);
        QTest::newRow("within the tolerance") << true << -1.0009f << false << QPointF(nan, nan);
        QTest::newRow("beyond it") << true << -1.0011f << true << QPointF();
        QTest::newRow("no near line") << false << -1.0f << false << QPointF(0, 0);
    }

    void diameterEnds()
    {
        QFETCH(bool, nearLine);
        QFETCH(float, nearSlope);
        QFETCH(bool, nearFound);
        QFETCH(QPointF, nearEnd);
        const WallRegions::Diameter d = WallRegions::measure(farWall(), 0, 300, 1, nearLine, 100, nearSlope);
        QVERIFY(d.farFound);
        QCOMPARE(d.farEnd, QPointF(200, 500));
        QCOMPARE(d.nearFound, nearFound);
        if (nearFound) {
            // On the perpendicular through the far end, and on the near line.
            QVERIFY(std::abs(d.nearEnd.y() - (700 - d.nearEnd.x())) < 1e-6);
            QVERIFY(std::abs(d.nearEnd.y() - (100 + double(nearSlope) * d.nearEnd.x())) < 1e-3);
        } else if (std::isnan(nearEnd.x())) {
            QVERIFY(std::isnan(d.nearEnd.x()));
            QVERIFY(std::isnan(d.nearEnd.y()));
        } else {
            QCOMPARE(d.nearEnd, nearEnd);
        }
    }
};

OVT_TEST_MAIN(TestWallRegions)
#include "tst_wallregions.moc"
