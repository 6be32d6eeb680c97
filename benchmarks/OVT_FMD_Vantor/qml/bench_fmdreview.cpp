#include "fmdviewbenchmain.h"
#include "ovt_framewalltimes.h"

#include "documents/ovtfmddocumentfmd.h"
#include "plugin/ovtfmdvantor.h"
#include "series/ovtgraphvalues.h"

#include <QVariantList>
#include <QtTest>

#include <cmath>

using namespace ovt::test;

namespace {

constexpr double fps = 25;

const char* reviewHost = R"(
import QtQuick
import OVTTest 1.0

TestMainWindow {
    id: reviewPopup
    property var document: null
    function close() {}
    readonly property Component reviewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Review_FMD.qml")
    function open() { return reviewComponent.createObject(reviewPopup, { currentDocument: document }) }
}
)";

// A test of `frames` frames at 25 per second, its phases in the proportions of 60 s of baseline and
// 300 s of ischemia in 36 minutes, the rest vasodilation; a mean diameter rising by 5 % after the cuff,
// shear and velocity with a step at the release.
void fill(OVTFMDDocumentFMD& doc, int frames)
{
    const double seconds = frames / fps;
    const double scale = seconds / 2160;
    const double baseline = 60 * scale;
    const double release = 360 * scale;
    const double peak = release + 60 * scale;
    for (OVTGraphValues* series : {doc.meanDiameterPtr(), doc.instantDiameterPtr(), doc.shearPositivePtr(),
                                   doc.velocityPositivePtr()})
        series->setFps(fps);
    for (int i = 0; i < frames; ++i) {
        const double t = i / fps;
        const double rise = (t - peak) / (50 * scale);
        const double diameter = 4.0 + (t > release ? 0.2 * std::exp(-rise * rise) : 0) + 0.002 * (i % 13);
        doc.meanDiameterPtr()->append(diameter);
        doc.instantDiameterPtr()->append(diameter);
        doc.shearPositivePtr()->append(t > release ? 300 : 100 + i % 17);
        doc.velocityPositivePtr()->append(t > release ? 60 : 20 + i % 5);
    }
    doc.setBaselineDuration(baseline);
    doc.setIschemiaDuration(release - baseline);
    doc.setVasodilationDuration(seconds - release);
    doc.setOriginalBaselineDuration(baseline);
    doc.setOriginalIschemiaDuration(release - baseline);
    doc.setOriginalVasodilationDuration(seconds - release);
    doc.setDopplerEnabled(true);
    doc.setCalibrationValue(10);
    doc.computeAlerts();
    doc.computeImplicitValues();
    doc.computeResults();
}

bool call(QObject* object, const char* method)
{
    return QMetaObject::invokeMethod(object, method);
}

} // namespace

// The FMD review's recomputation and the undo of its cut history on a document of 54,000 samples
// (36 minutes at 25 frames a second; 5,400 in the short mode ctest runs), on the review view itself.
// Goals: a recomputation (alerts, the document's values, the view's results) under 50 ms, an undo
// over 50 cuts followed by its recomputation under 100 ms. Reported: median and 90th percentile.
class BenchFMDReview : public QObject
{
    Q_OBJECT

public:
    explicit BenchFMDReview(ArchiveQmlSetup* setup) : m_qml(setup) {}

private slots:
    void initTestCase()
    {
        QVERIFY(pinToOneCore());
        m_shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        m_frames = m_shortMode ? 5400 : 54000;
        fill(m_document, m_frames);
        QString error;
        QVERIFY2(m_qml.create(reviewHost, &error), qPrintable(error));
        QVERIFY(m_qml.host()->setProperty("document", QVariant::fromValue<QObject*>(&m_document)));
        QVariant made;
        QVERIFY(QMetaObject::invokeMethod(m_qml.host(), "open", Q_RETURN_ARG(QVariant, made)));
        m_view = made.value<QObject*>();
        QVERIFY(m_view);
        m_graph = m_view->property("meanDiameterGraph").value<QObject*>();
        QVERIFY(m_graph);
    }

    void cleanupTestCase() { m_qml.release(); }

    void recomputeValues()
    {
        const int timed = m_shortMode ? 5 : 30;
        FrameWallTimes times;
        for (int i = 0; i < timed; ++i) {
            // A manual adjustment that the recomputation replaces.
            QVERIFY(m_view->setProperty("baselineDiameter", 3.9));
            times.start();
            QVERIFY(call(m_view, "recomputeValues"));
            const double fmd = m_view->property("fmd").toDouble();
            times.stop();
            QVERIFY(OVTGraphValues::isValid(fmd));
        }
        QCOMPARE(m_view->property("baselineDiameter").toDouble(), m_document.baselineDiameter());
        times.report("recompute");
        if (!m_shortMode)
            QVERIFY2(times.medianMs() < 50, "a recomputation takes 50 ms or more");
    }

    void undoOverFiftyCuts()
    {
        const double seconds = m_frames / fps;
        for (int i = 0; i < 50; ++i) {
            const double from = seconds * (i + 0.2) / 50;
            const QVariant cut = QVariantList{from, from + seconds / 500};
            QVERIFY(QMetaObject::invokeMethod(m_graph, "deleteInterval", Q_ARG(QVariant, cut)));
        }
        QCOMPARE(m_graph->property("history").toList().size(), 50);
        const int timed = m_shortMode ? 5 : 30;
        FrameWallTimes times;
        for (int i = 0; i < timed; ++i) {
            times.start();
            QVERIFY(call(m_graph, "undo"));
            QVERIFY(call(m_view, "recomputeValues"));
            times.stop();
            QVERIFY(call(m_graph, "redo"));
        }
        QCOMPARE(m_document.meanDiameterEditing().size(), 49);
        times.report("undo over 50 cuts");
        if (!m_shortMode)
            QVERIFY2(times.medianMs() < 100, "an undo over 50 cuts takes 100 ms or more");
    }

private:
    FmdViewHost m_qml;
    bool m_shortMode = false;
    int m_frames = 0;
    OVTFMDDocumentFMD m_document;
    QObject* m_view = nullptr;
    QObject* m_graph = nullptr;
};

int main(int argc, char** argv)
{
    return runFmdViewBenchmark<BenchFMDReview>(argc, argv);
}

#include "bench_fmdreview.moc"
