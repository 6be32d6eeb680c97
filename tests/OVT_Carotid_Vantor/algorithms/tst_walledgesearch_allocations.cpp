/*
 * Counts calls to the replaced global operator new while one WallEdgeSearch processes frames, and
 * requires that count to stand still after a first far and near search. Both frames are drawn
 * before the first counter reading, so only the searches and their frame views lie between the two
 * readings.
 */
#include "ovt_testmain.h"

#include "syntheticwall.h"
#include "walltestsetup.h"

#include "algorithms/walledgesearch.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of this program passes here, so that the search can be shown to allocate nothing.
namespace {
// Constant initialisation makes the counter usable by allocations in static constructors, and
// atomic increments keep allocations on other threads countable.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace ovt::test;

class TestWallEdgeSearchAllocations : public QObject
{
    Q_OBJECT
private slots:
    void nothingIsAllocatedAfterTheFirstFrame_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<double>("rotation");
        QTest::newRow("10 px/mm") << 10.0f << 0.0;
        QTest::newRow("55 px/mm, rotated") << 55.0f << 5.0;
    }

    void nothingIsAllocatedAfterTheFirstFrame()
    {
        QFETCH(float, calibration);
        QFETCH(double, rotation);
        WallScene scene;
        scene.width = 300;
        scene.height = 300;
        scene.pivotX = 150;
        scene.tilt(rotation);
        scene.nearMA = {70, rotation};
        scene.nearLI = {70 + 0.6 * calibration, rotation};
        scene.farLI = {170, rotation};
        scene.farMA = {170 + 0.6 * calibration, rotation};
        scene.noiseSigma = 3;
        SyntheticFrame first = drawWallScene(scene);
        scene.seed = 2;
        // Both far edges drop 3 rows, so the wall moves but keeps its thickness.
        scene.farLI.row += 3;
        scene.farMA.row += 3;
        SyntheticFrame second = drawWallScene(scene);

        WallEdgeSearch search;
        calibrate(search, calibration);
        search.rotation = rotation;
        place(search.nearWall, 90, 40, 120, 60);
        place(search.farWall, 90, 150, 120, 60);
        IMTOutParams nearOut;
        IMTOutParams farOut;
        const int farResult = search.processFarWall(first.view(), farOut);
        search.farImt = farOut.imt;
        const int nearResult = search.processNearWall(first.view(), nearOut);
        // Without walls found here, a search that gave up early could pass the allocation check.
        QCOMPARE(farResult, int(WallFound));
        QVERIFY(nearResult == int(WallFound) || nearResult == int(WallOnlyMA));

        const long before = allocations.load();
        for (int i = 0; i < 3; ++i) {
            // The order is second, first, second, so each pass sees a different frame from the one
            // before.
            SyntheticFrame& frame = i % 2 ? first : second;
            search.processFarWall(frame.view(), farOut);
            search.processNearWall(frame.view(), nearOut);
        }
        QCOMPARE(allocations.load() - before, 0L);
    }
};

OVT_TEST_MAIN(TestWallEdgeSearchAllocations)
#include "tst_walledgesearch_allocations.moc"
