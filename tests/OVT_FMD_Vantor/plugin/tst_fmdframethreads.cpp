/*
 * Drives a plug-in object from two threads: a std::thread passes frames to onFrameReceived, while
 * the test function's own thread owns the items, the study and the event loop. Direct connections
 * run in the emitting thread and so show what happens there, whereas queued work arrives only once
 * the test's thread processes events. The first test runs both sides at once and balances counters
 * afterwards; the other two join the player before looking, which makes the moment of delivery
 * predictable. A test that sets a study takes it away again before its locals are destroyed.
 */
#include "fmdpluginfixture.h"
#include "ovt_testmain.h"

#include "algorithms/ovtalgodiameterbar.h"
#include "documents/ovtfmddocumentfmd.h"
#include "series/ovtgraphvalues.h"
#include "study/studyentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>
#include <vector>

using namespace ovt::test;

namespace {

// Twenty passes over the eight rendered frames, and the total that live and review frames must add
// up to.
constexpr int frameCount = 160;

} // namespace

// Frames arriving on a player's thread while the views work the plug-in from the GUI thread: every
// setter, property read, reset and review switch against a stream of frames. Nothing deadlocks, a
// receiver on the frame thread may call back in, each live frame still answers with one diameter
// and then one Doppler map, and the region item is only moved on the GUI thread. The same test runs
// under ThreadSanitizer (tst_fmdframethreads_tsan).
class TestFMDFrameThreads : public QObject
{
    Q_OBJECT

private slots:
    void framesOnAWorkerAgainstGuiSetters()
    {
        ExamFrames frames{ExamLayout()};
        // Rendered before the player starts, so that thread only copies finished images.
        std::vector<cv::Mat> rendered;
        for (int i = 0; i < 8; ++i)
            rendered.push_back(frames.frame(i));
        const ExamLayout& layout = frames.layout();
        const QSizeF area(layout.width, layout.height);
        const std::unique_ptr<ROI_Rectangle> diameterItem = roiItem(rectOf(frames.diameterRegion()), area);
        const std::unique_ptr<ROI_Rectangle> dopplerItem = roiItem(rectOf(layout.dopplerRegion), area);
        const std::unique_ptr<ROI_Rectangle> otherItem =
            roiItem(rectOf(frames.diameterRegion()).translated(0, 10), area);

        OVTFMDVantor plugin;
        startExamination(plugin, frames, *diameterItem, *dopplerItem);
        StudyEntity study;
        auto* document = new OVTFMDDocumentFMD;
        document->setId(12);
        TimedList wall;
        wall.append(QVariantList{QPointF(30, 30)});
        document->setPointsDiameterPtr(&wall);
        document->setDopplerEnabled(true);
        study.addDocument(document);
        plugin.setCurrentStudy(&study);

        // A receiver on the frame thread that calls back into the plug-in, as a direct connection may.
        const std::thread::id guiThread = std::this_thread::get_id();
        std::atomic<int> diameterMaps{0};
        std::atomic<int> dopplerMaps{0};
        std::atomic<int> outOfOrder{0};
        std::atomic<int> itemTouchedOffGui{0};
        // True between a diameter map and its Doppler map. Each receiver swaps in its own state
        // and looks at the old one: diameter, Doppler, diameter counts nothing, while two
        // diameters in a row find true already set and count one.
        std::atomic<bool> expectingDoppler{false};
        OVTGraphValues workerSeries;
        connect(&plugin, &OVTFMDVantor::diameterReady, &plugin, [&](const QVariantMap& map) {
            if (expectingDoppler.exchange(true))
                ++outOfOrder;
            ++diameterMaps;
            workerSeries.append(map.value("currDiameter").toDouble());
            // These calls run inside the emission, so a non-recursive lock still held while
            // emitting would hang here.
            plugin.currentMeanDiameter(&workerSeries, map.value("timestamp").toDouble());
            plugin.dopplerThreshold();
            plugin.enableDoppler();
        }, Qt::DirectConnection);
        connect(&plugin, &OVTFMDVantor::dopplerReady, &plugin, [&](const QVariantMap&) {
            if (!expectingDoppler.exchange(false))
                ++outOfOrder;
            ++dopplerMaps;
            plugin.dopplerZeroLine();
        }, Qt::DirectConnection);
        connect(&plugin, &OVTFMDVantor::dopplerZeroLineChanged, &plugin, [&] { plugin.dopplerZeroLine(); },
                Qt::DirectConnection);
        const auto watchItem = [&](AbstractROI* item) {
            // The direct connection is what makes the check work: the lambda runs in whichever
            // thread emits roiChanged. A queued one would run on the GUI thread and hide a wrong
            // caller.
            connect(item, &AbstractROI::roiChanged, item, [&] {
                if (std::this_thread::get_id() != guiThread)
                    ++itemTouchedOffGui;
            }, Qt::DirectConnection);
        };
        watchItem(diameterItem.get());
        watchItem(otherItem.get());
        // And the views' receivers on the GUI thread, queued.
        int queuedDiameterMaps = 0;
        QObject gui;
        // Without an explicit type, an emission from the player thread is queued to the thread of
        // gui. The counter therefore changes only on the GUI thread and can be a plain int.
        connect(&plugin, &OVTFMDVantor::diameterReady, &gui, [&] { ++queuedDiameterMaps; });

        std::atomic<bool> done{false};
        std::atomic<int> reviewFrames{0};
        std::thread player([&] {
            cv::Mat buffer;
            for (int i = 0; i < frameCount; ++i) {
                // onFrameReceived may draw into the image it gets, so it works on a copy and the
                // rendered frames stay unchanged for the next pass.
                rendered[size_t(i) % rendered.size()].copyTo(buffer);
                const int before = diameterMaps;
                // The last argument is false for frames 5, 22, 39 and so on up to 158, ten of the
                // 160.
                plugin.onFrameReceived(buffer, frames.timeOf(i), i % 17 != 5);
                // The diameter receiver is direct, so its count has already risen when the call
                // returns. An unchanged count means this frame gave no diameter and is booked as a
                // review frame.
                if (diameterMaps == before)
                    ++reviewFrames;
            }
            done = true;
        });

        int round = 0;
        while (!done) {
            // The increment comes after the value is taken, so expressions in the cases see a
            // number one higher: value 2 selects case 2, where round is 3 and 3 % 3 picks the
            // calibration 2.0f.
            switch (round++ % 16) {
            case 0: plugin.diameterSetRoi(diameterItem.get()); break;
            case 1: plugin.diameterAutoSetROI(round % 32 == 1 ? otherItem.get() : diameterItem.get()); break;
            case 2: plugin.diameterSetCalibration(round % 3 ? float(layout.pixelsPerMm) : 2.0f); break;
            case 3: plugin.dopplerSetRoi(dopplerItem.get()); break;
            case 4: plugin.dopplerSetCalibration(QPointF(layout.dopplerCx, layout.dopplerCy)); break;
            case 5: plugin.dopplerSetThreshold(40 + round % 20); break;
            case 6: plugin.dopplerSetZeroLine(float(layout.baselineRow + round % 3)); break;
            case 7: round % 2 ? plugin.dopplerMoveUpZeroLine() : plugin.dopplerMoveDownZeroLine(); break;
            case 8: plugin.setEnableDoppler(round % 3 != 0); break;
            case 9: plugin.diameterSetMeanBuffer({4.0, 4.1}); plugin.diameterGetMeanBufferLength(); break;
            case 10: plugin.dopplerReinit(); plugin.dopplerPwVelocityBufferRestart(); break;
            case 11: plugin.setProperty("dopplerThreshold", plugin.property("dopplerThreshold").toInt() + 1); break;
            // Review starts on every fifth visit, first with round at 45, and lasts until the next
            // visit sixteen rounds later sets -1.
            case 12: plugin.setCurrentReviewDocId(round % 5 == 0 ? 12 : -1); break;
            case 13:
                if (round % 7 == 0) {
                    // The examination is started again right after the reset, so later frames can
                    // be measured again.
                    plugin.resetProcessing();
                    startExamination(plugin, frames, *diameterItem, *dopplerItem);
                }
                break;
            case 14: plugin.diameterReinit(); plugin.dopplerAlgoClear(); break;
            default: QCoreApplication::processEvents(); break;
            }
        }
        player.join();
        plugin.setCurrentReviewDocId(-1);
        QElapsedTimer waited;
        waited.start();
        // Maps emitted by the player may still sit in the event queue after the join. The time
        // limit turns a lost one into a failed comparison instead of an endless wait.
        while (queuedDiameterMaps < diameterMaps && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        // The study and the wall list were declared after the plug-in and are destroyed before it,
        // so it must let go of them first.
        plugin.setCurrentStudy(nullptr);

        qInfo("%d rounds of setters, %d live frames, %d review frames", round, diameterMaps.load(), reviewFrames.load());
        // Each frame adds one to either count. A frame that emitted two diameter maps would bring
        // the sum to 161.
        QCOMPARE(diameterMaps + reviewFrames, frameCount);
        QCOMPARE(dopplerMaps.load(), diameterMaps.load());
        QCOMPARE(outOfOrder.load(), 0);
        QCOMPARE(queuedDiameterMaps, diameterMaps.load());
        QCOMPARE(itemTouchedOffGui.load(), 0);
        // If every frame had gone to review, the comparisons above could all hold with zero maps.
        QVERIFY(diameterMaps > 0);
    }

    // The automatic placement of a frame on a player's thread moves the item once the GUI thread
    // runs its events, and there only.
    void placementFromAPlayerThreadMovesTheItemOnTheGuiThread()
    {
        ExamFrames frames{ExamLayout()};
        const ExamLayout& layout = frames.layout();
        const QSizeF area(layout.width, layout.height);
        const std::unique_ptr<ROI_Rectangle> item = roiItem(rectOf(frames.diameterRegion()).translated(0, 12), area);
        const std::unique_ptr<ROI_Rectangle> dopplerItem = roiItem(rectOf(layout.dopplerRegion), area);
        OVTFMDVantor plugin;
        startExamination(plugin, frames, *item, *dopplerItem, false);
        plugin.diameterAutoSetROI(item.get());
        // Read after the automatic placement is requested, so only what the player's frame causes
        // counts as a move.
        const QPointF placed = item->roiPosition();
        const std::thread::id guiThread = std::this_thread::get_id();
        std::atomic<int> movesOffGui{0};
        connect(item.get(), &AbstractROI::roiChanged, item.get(), [&] {
            if (std::this_thread::get_id() != guiThread)
                ++movesOffGui;
        }, Qt::DirectConnection);

        cv::Mat frame = frames.frame(0);
        std::thread player([&] { plugin.onFrameReceived(frame, 0, true); });
        player.join();
        // The frame is finished, but this thread has not run its events yet, so the item must
        // still be in its old place.
        QCOMPARE(item->roiPosition(), placed);
        // QTRY_VERIFY keeps processing events until the condition holds or its timeout passes,
        // which lets the pending move through.
        QTRY_VERIFY(item->roiPosition() != placed);
        const ROI_int region = plugin.diameterResults()->getROI();
        // Placement is vertical only: x stays, and y becomes region.y plus half the region's
        // height.
        QCOMPARE(item->roiPosition(), QPointF(placed.x(), region.y + region.height / 2));
        QCOMPARE(movesOffGui.load(), 0);
    }

    // Review frames of a player's thread draw the document's overlays, copied on the GUI thread.
    void reviewFromAPlayerThreadDrawsTheStoredOverlays()
    {
        OVTFMDVantor plugin;
        StudyEntity study;
        auto* document = new OVTFMDDocumentFMD;
        document->setId(4);
        TimedList wall;
        wall.append(QVariantList{QPointF(10, 10)});
        wall.append(QVariantList{QPointF(20, 10)});
        document->setPointsDiameterPtr(&wall);
        study.addDocument(document);
        plugin.setCurrentStudy(&study);
        plugin.setCurrentReviewDocId(4);
        cv::Mat frame(30, 30, CV_8UC4, cv::Scalar(0, 0, 0, 255));
        std::thread player([&] { plugin.onFrameReceived(frame, 0.04, true); });
        player.join();
        // Time 0.04 selects the second entry, QPointF(20, 10). The matrix is addressed by row and
        // then column, so x 20 and y 10 are read as at(10, 20); the first entry's pixel must stay
        // black.
        QCOMPARE(frame.at<cv::Vec4b>(10, 20), cv::Vec4b(255, 255, 0, 255));
        QCOMPARE(frame.at<cv::Vec4b>(10, 10), cv::Vec4b(0, 0, 0, 255));

        // A list changed on the GUI thread reaches the frames once the GUI thread has run.
        wall.append(QVariantList{QPointF(5, 25)});
        document->setPointsDiameterPtr(&wall);
        frame.setTo(cv::Scalar(0, 0, 0, 255));
        // Nothing is checked after this frame, because the GUI thread has not run its events since
        // the list changed.
        std::thread later([&] { plugin.onFrameReceived(frame, 0.08, true); });
        later.join();
        QCoreApplication::processEvents();
        // Wipes whatever the previous frame drew, so the pixel checked below can only come from
        // the next one, whose time 0.08 selects the third entry.
        frame.setTo(cv::Scalar(0, 0, 0, 255));
        std::thread again([&] { plugin.onFrameReceived(frame, 0.08, true); });
        again.join();
        QCOMPARE(frame.at<cv::Vec4b>(25, 5), cv::Vec4b(255, 255, 0, 255));
        plugin.setCurrentReviewDocId(-1);
        plugin.setCurrentStudy(nullptr);
    }
};

// Q_OBJECT is used in a .cpp file here, so the generated moc code has to be included after the
// class.
OVT_TEST_MAIN(TestFMDFrameThreads)
#include "tst_fmdframethreads.moc"
