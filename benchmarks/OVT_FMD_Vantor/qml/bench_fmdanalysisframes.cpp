/*
 * Measures how long the FMD analysis view takes to store and show the results of one frame. A
 * small QML window hosts the view, and the plug-in object is fetched from the engine's root
 * context. The test emits that object's result signals itself with made-up maps, so no image is
 * analysed. An untimed fill brings the series to their full length, then each signal is timed
 * separately and the stored series are checked.
 */
#include "fmdviewbenchmain.h"
#include "ovt_framewalltimes.h"

#include "plugin/ovtfmdvantor.h"
#include "series/ovtgraphvalues.h"

#include <QPointF>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantList>
#include <QtTest>


using namespace ovt::test;

namespace {

constexpr double fps = 25;

// The ordinate climbs through seven steps and falls back, so the line is never flat: pointRow(300,
// 200) runs from x 100 to 399 with y between 200 and 206.
QVariantList pointRow(int count, double y)
{
    QVariantList points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.append(QPointF(100 + i, y + (i % 7)));
    return points;
}

QVariantList velocities(int count, double base)
{
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(base + i % 11);
    return values;
}

// A frame's results as the plug-in gives them for a 300 px diameter region and an 800 px Doppler strip.
struct FrameMaps
{
    QVariantMap diameter;
    QVariantMap doppler;
};

// Everything follows from the index, so a frame can be rebuilt at will. Frame 250 has timestamp 10
// s and diameter 4.0 + 0.001 * 50 = 4.05; the diameter repeats every 100 frames while the time
// keeps rising.
FrameMaps frameMaps(int frameIndex)
{
    const double t = frameIndex / fps;
    FrameMaps maps;
    maps.diameter = {{QStringLiteral("timestamp"), t},
                     {QStringLiteral("currDiameter"), 4.0 + 0.001 * (frameIndex % 100)},
                     {QStringLiteral("meanDiameter"), 4.05},
                     {QStringLiteral("contour1"), pointRow(300, 200)},
                     {QStringLiteral("contour2"), pointRow(300, 280)},
                     {QStringLiteral("nwCentral"), 200},
                     {QStringLiteral("fwCentral"), 280}};
    maps.doppler = {{QStringLiteral("timestamp"), t},
                    {QStringLiteral("meanVelPos"), 25.0},
                    {QStringLiteral("meanVelNeg"), -8.0},
                    {QStringLiteral("maxVel"), 80.0},
                    {QStringLiteral("minVel"), -30.0},
                    {QStringLiteral("edVel"), 12.0},
                    {QStringLiteral("pwdBuffer"), velocities(32, 20)},
                    {QStringLiteral("pwdExtraBuffer"), velocities(100, 10)},
                    {QStringLiteral("pwdContour"), pointRow(800, 700)},
                    {QStringLiteral("peakPos"), pointRow(10, 690)},
                    {QStringLiteral("peakNeg"), pointRow(10, 760)},
                    {QStringLiteral("peakED"), pointRow(10, 720)},
                    {QStringLiteral("zeroLine"), QVariantList{QPointF(560, 730), QPointF(1360, 730)}},
                    {QStringLiteral("updateLine"), QVariantList{QPointF(900, 680), QPointF(900, 980)}}};
    return maps;
}

// The view is created by the binding of its property, with the window as parent. If the component
// fails to load, createObject gives null and the check of m_view in initTestCase stops the run.
const char* viewHost = R"(
import QtQuick
import OVTTest 1.0

TestMainWindow {
    function showDashboardScreen() {}
    function showArchiveScreenAndOpenStudy(studyId) {}
    property var addDocumentWindowComponent: null
    readonly property Component viewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml")
    property var view: viewComponent.createObject(this, { sourceOrigin: "VIDEOFILE", width: 1200, height: 700 })
}
)";

} // namespace

// The two per-frame handlers of the FMD analysis view, fed by the plug-in's own signals as a recorded
// video file's frames arrive, once the series hold 60,000 samples (40 minutes at 25 frames a second;
// 6,000 in the short mode ctest runs): every series, overlay list and buffer written, contours of
// 2 x 300 points and an envelope of 800. Goal: each handler under 2 ms a frame. Reported: the median
// and the 90th percentile of each handler's wall time, on one core.
class BenchFMDAnalysisFrames : public QObject
{
    Q_OBJECT

public:
    explicit BenchFMDAnalysisFrames(ArchiveQmlSetup* setup) : m_qml(setup) {}

private slots:
    void initTestCase()
    {
        QVERIFY(pinToOneCore());
        QString error;
        QVERIFY2(m_qml.create(viewHost, &error), qPrintable(error));
        // The signals must come from the very object the QML side knows as FMD; a plug-in made
        // here would have no view listening. The cast gives null if the property is missing or
        // holds another type.
        const QVariant published = m_qml.engine()->rootContext()->contextProperty(QStringLiteral("FMD"));
        m_plugin = qobject_cast<OVTFMDVantor*>(published.value<QObject*>());
        QVERIFY(m_plugin);
        m_view = m_qml.host()->property("view").value<QObject*>();
        QVERIFY(m_view);
        // setProperty returns false for a property the view does not declare, so a renamed switch
        // fails here. Both are set before the first signal, as the later counts expect every frame
        // to be stored.
        QVERIFY(m_view->setProperty("dopplerEnabled", true));
        QVERIFY(m_view->setProperty("dataCollecting", true));
    }

    void cleanupTestCase() { m_qml.release(); }

    void handlersAtSixtyThousandSamples()
    {
        const bool shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        const int filled = shortMode ? 6000 : 60000;
        const int timed = shortMode ? 50 : 500;
        // Filling goes through the same signals as the timed part, so the view's own handlers
        // build up all its state.
        for (int i = 0; i < filled; ++i) {
            const FrameMaps maps = frameMaps(i);
            emit m_plugin->diameterReady(maps.diameter);
            emit m_plugin->dopplerReady(maps.doppler);
        }
        // This pointer is read again after the timed loop, so the view has to keep the same series
        // object throughout.
        auto* diameters = m_view->property("instantDiameterData").value<OVTGraphValues*>();
        QVERIFY(diameters);
        QCOMPARE(int(diameters->datasize()), filled);

        FrameWallTimes diameterTimes;
        FrameWallTimes dopplerTimes;
        // The index carries on from the fill, so timestamps continue without a jump: after 60,000
        // frames the next one is at 2400 s.
        for (int i = filled; i < filled + timed; ++i) {
            // Building the maps allocates over a thousand points, so it is done before the clock
            // starts.
            const FrameMaps maps = frameMaps(i);
            diameterTimes.start();
            emit m_plugin->diameterReady(maps.diameter);
            diameterTimes.stop();
            dopplerTimes.start();
            emit m_plugin->dopplerReady(maps.doppler);
            dopplerTimes.stop();
        }
        QCOMPARE(int(diameters->datasize()), filled + timed);
        auto* display = m_view->property("instantDiameterVizData").value<OVTGraphValues*>();
        QCOMPARE(int(display->datasize()), filled + timed);
        // The series for display must hold the same values as the recorded one, not just as many.
        QCOMPARE(display->values(), diameters->values());
        diameterTimes.report("diameter handler");
        dopplerTimes.report("Doppler handler");
        // The short run checks the stored data only; its times are reported but not judged. The
        // median keeps a few slow frames from failing the goal.
        if (!shortMode) {
            QVERIFY2(diameterTimes.medianMs() < 2, "the diameter handler takes 2 ms or more");
            QVERIFY2(dopplerTimes.medianMs() < 2, "the Doppler handler takes 2 ms or more");
        }
    }

private:
    FmdViewHost m_qml;
    // Neither pointer owns its object: the view is a child of the hosted window. Both are null
    // until initTestCase has found them.
    QObject* m_view = nullptr;
    OVTFMDVantor* m_plugin = nullptr;
};

// The test class needs a setup object for its constructor, so it is passed as a type to the
// runner.
int main(int argc, char** argv)
{
    return runFmdViewBenchmark<BenchFMDAnalysisFrames>(argc, argv);
}

#include "bench_fmdanalysisframes.moc"
