/*
 * Times how long the carotid review view takes to redraw its overlays as the playback position
 * moves through a synthetic recording. The document is filled completely first, then handed to a
 * small QML host, whose change handler loads the review page with it. The timed loop calls the
 * page's overlay function directly, so no video is decoded and no player runs. The median over all
 * the calls decides whether the benchmark passes.
 */
#include "carotidviewbenchmain.h"
#include "ovt_framewalltimes.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include <QPointF>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRectF>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace ovt::test;

namespace {

// A double, so that i / fps keeps its fraction: frame 30 is at 1.2 s, where whole-number division
// would give 1.
constexpr double fps = 25;
constexpr int frames = 300; // 12 s

QVariantMap calibration(double x0, double y0, double x1, double y1, double value)
{
    return {{QStringLiteral("p0"), QPointF(x0, y0)},
            {QStringLiteral("p1"), QPointF(x1, y1)},
            {QStringLiteral("logicalLength"), 10},
            {QStringLiteral("value"), value}};
}

// A 12 s document with Doppler: every series and overlay list filled frame by frame, a cycle a second.
void fill(OVTCarotidDocumentStiffnessAndIMT& doc)
{
    // The order matters: the loop below fills entries 2 to 6, the velocity series, by index, while
    // the diameter and IMT at 0 and 1 get waveforms of their own.
    OVTGraphValues* series[] = {doc.instantDiameterPtr(), doc.imtPtr(), doc.velocityPositivePtr(),
                                doc.velocityNegativePtr(), doc.velocityMaxPtr(), doc.velocityMinPtr(),
                                doc.velocityEdPtr()};
    for (OVTGraphValues* s : series)
        s->setFps(fps);
    TimedList* lists[] = {doc.roisDiameterPtr(), doc.roisDopplerPtr(), doc.calibrationLinesPtr(),
                          doc.dopplerX_CalibrationLinesPtr(), doc.dopplerY_CalibrationLinesPtr()};
    for (TimedList* l : lists)
        l->setFps(fps);
    for (int i = 0; i < frames; ++i) {
        const double t = i / fps;
        doc.instantDiameterPtr()->append(6 + 0.4 * std::sin(2 * M_PI * t));
        // A ramp from 0.500 to 0.549 that starts again every 50 frames, or 2 s.
        doc.imtPtr()->append(0.5 + 0.001 * (i % 50));
        // Each velocity series gets a constant of its own, from 20 for the first to 60 for the
        // last.
        for (int s = 2; s < 7; ++s)
            series[s]->append(10 * s);
        doc.roisDiameterPtr()->append(QRectF(200, 150, 300, 200));
        doc.roisDopplerPtr()->append(QRectF(560, 600, 800, 300));
        doc.calibrationLinesPtr()->append(calibration(900, 100, 900, 400, 10));
        doc.dopplerX_CalibrationLinesPtr()->append(calibration(560, 950, 760, 950, 100));
        doc.dopplerY_CalibrationLinesPtr()->append(calibration(1400, 600, 1400, 900, 2));
    }
    QVariantList pulses;
    for (int c = 0; c < 12; ++c) {
        const double t0 = 0.2 + c;
        // Each cycle's third time is the next one's first: 0.2, 0.5, 1.2, then 1.2, 1.5, 2.2. The
        // last starts at 11.2 and would reach 12.2, beyond the final frame at 11.96 s, so its
        // third time repeats the second, 11.5. The QVariant wrapper keeps each cycle a nested
        // list; appending a bare QVariantList would splice its four values into the outer one.
        pulses.append(QVariant(QVariantList{t0, t0 + 0.3, c == 11 ? t0 + 0.3 : t0 + 1, true}));
    }
    doc.setPulses(pulses);
    // The end is the time of the last frame, 299 / 25 = 11.96 s, while the duration counts all 300
    // frames, 12 s.
    doc.setEndTime((frames - 1) / fps);
    doc.setMaxDuration(frames / fps);
    doc.setDopplerEnabled(true);
    doc.setSystolicPressure(120);
    doc.setDiastolicPressure(80);
}

// Setting the document property loads the review page. The Loader creates it in this component's
// context, so the page can reach the ids declared here by name.
const char* viewHost = R"(
import QtQuick
import OVTTest 1.0

TestMainWindow {
    width: 1400
    height: 900
    property var document: null
    readonly property var view: reviewPopup.view

    Item {
        id: reviewPopup
        anchors.fill: parent
        property int currentDocumentIdx: 0
        property int totalDocuments: 1
        property bool bFromArchive: true
        readonly property var view: reviewLoader.item
        signal docDeleted(var docId)
        signal previousPressed()
        signal nextPressed()
        function close() {}
        Loader {
            id: reviewLoader
            anchors.fill: parent
        }
        function load(doc) {
            reviewLoader.setSource("qrc:/OVT_Carotid_Vantor/qml/CAR_Review_StiffnessAndIMT.qml",
                                   { currentDocument: doc, currentStudy: null })
        }
    }
    QtObject { id: confirmDocumentDeletionFromReview; property var document; property var study }
    QtObject {
        id: confirmDocumentReAnalize
        property var plugin; property var document; property var study; property real time; property bool videoFile
    }
    onDocumentChanged: reviewPopup.load(document)
}
)";

} // namespace

// The review of a 12 s, 25 fps stiffness document with Doppler on: what the view does on each position
// its player reports (the stored regions and the three calibration lines looked up and placed), for
// every frame of the clip back and forth. Goal: under 16 ms a position. Reported: the median and the
// 90th percentile of the wall time, on one core.
class BenchCarReviewScrub : public QObject
{
    Q_OBJECT

public:
    explicit BenchCarReviewScrub(ArchiveQmlSetup* setup) : m_setup(setup) {}

private slots:
    void initTestCase()
    {
        QVERIFY(pinToOneCore());
        m_engine = std::make_unique<QQmlEngine>();
        m_setup->qmlEngineAvailable(m_engine.get());
        // Filled before the host sees it, so the page is created on a complete document.
        fill(m_document);
        QQmlComponent host(m_engine.get());
        host.setData(viewHost, QUrl(QStringLiteral("qrc:/bench/host.qml")));
        m_host.reset(host.create());
        QVERIFY2(m_host, qPrintable(host.errorString()));
        QVERIFY(m_host->setProperty("document", QVariant::fromValue(static_cast<QObject*>(&m_document))));
        // The Loader is not asynchronous and its source is a local resource, so the page exists as
        // soon as the property is set; null here means that it failed to load.
        m_view = m_host->property("view").value<QObject*>();
        QVERIFY(m_view);
    }

    void cleanupTestCase()
    {
        // The QML objects go before the engine that runs them, and the harness is cleaned up last.
        m_host.reset();
        m_engine.reset();
        m_setup->cleanupTestCase();
    }

    void positionsOfTheClip()
    {
        QVERIFY(m_view->property("guiDiameterRoi").value<QObject*>());
        const int rounds = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 1 : 10;
        FrameWallTimes times;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 2 * frames; ++i) {
                // Runs forward, then back: i = 299 and i = 300 both give frame 299, and i = 599
                // gives frame 0. A round is 600 positions, a full run 6,000.
                const int frame = i < frames ? i : 2 * frames - 1 - i;
                times.start();
                // An untyped QML function parameter is a QVariant to the meta-object system, so
                // the argument has to be passed as one for the call to match.
                QVERIFY(QMetaObject::invokeMethod(m_view, "drawOverlay", Q_ARG(QVariant, frame / fps)));
                times.stop();
            }
        }
        // Confirms that the overlay calls leave the region shown, so the times are not those of a
        // view that draws nothing.
        auto* roi = m_view->property("guiDiameterRoi").value<QObject*>();
        QVERIFY(roi->property("visible").toBool());
        times.report("review position");
        QVERIFY2(times.medianMs() < 16, "a position takes 16 ms or more");
    }

private:
    ArchiveQmlSetup* m_setup;
    // Declared before the engine and the host, so it is destroyed after them and outlives the page
    // that refers to it.
    OVTCarotidDocumentStiffnessAndIMT m_document;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_host;
    // Owned by the host's Loader, so it is valid only while m_host lives.
    QObject* m_view = nullptr;
};

int main(int argc, char** argv)
{
    return runCarotidViewBenchmark<BenchCarReviewScrub>(argc, argv);
}

#include "bench_carreviewscrub.moc"
