#include "archiveqmlsetup.h"
#include "ovt_framewalltimes.h"
#include "ovt_testsupport.h"

#include "documents/ovtfmddocumentfmd.h"
#include "media/mediatypes.h"
#include "player/playertypes.h"
#include "plugin/ovtfmdvantor.h"
#include "probe/probetypes.h"
#include "series/ovtgraphvalues.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantList>
#include <QtTest>

#include <cmath>
#include <memory>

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

// A test of `frames` frames at 25 per second: baseline 60 s, ischemia 300 s, the rest vasodilation;
// a mean diameter rising by 5 % after the cuff, shear and velocity with a step at the release.
void fill(OVTFMDDocumentFMD& doc, int frames)
{
    for (OVTGraphValues* series : {doc.meanDiameterPtr(), doc.instantDiameterPtr(), doc.shearPositivePtr(),
                                   doc.velocityPositivePtr()})
        series->setFps(fps);
    for (int i = 0; i < frames; ++i) {
        const double t = i / fps;
        const double diameter = 4.0 + (t > 360 ? 0.2 * std::exp(-(t - 420) * (t - 420) / 5000) : 0)
                                + 0.002 * (i % 13);
        doc.meanDiameterPtr()->append(diameter);
        doc.instantDiameterPtr()->append(diameter);
        doc.shearPositivePtr()->append(t > 360 ? 300 : 100 + i % 17);
        doc.velocityPositivePtr()->append(t > 360 ? 60 : 20 + i % 5);
    }
    const double seconds = frames / fps;
    doc.setBaselineDuration(60);
    doc.setIschemiaDuration(300);
    doc.setVasodilationDuration(seconds - 360);
    doc.setOriginalBaselineDuration(60);
    doc.setOriginalIschemiaDuration(300);
    doc.setOriginalVasodilationDuration(seconds - 360);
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
    explicit BenchFMDReview(ArchiveQmlSetup* setup) : m_setup(setup) {}

private slots:
    void initTestCase()
    {
        QVERIFY(pinToOneCore());
        m_shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        m_frames = m_shortMode ? 5400 : 54000;
        fill(m_document, m_frames);
        m_engine = std::make_unique<QQmlEngine>();
        m_setup->qmlEngineAvailable(m_engine.get());
        QQmlComponent host(m_engine.get());
        host.setData(reviewHost, QUrl(QStringLiteral("qrc:/bench/reviewhost.qml")));
        m_host.reset(host.create());
        QVERIFY2(m_host, qPrintable(host.errorString()));
        QVERIFY(m_host->setProperty("document", QVariant::fromValue<QObject*>(&m_document)));
        QVariant made;
        QVERIFY(QMetaObject::invokeMethod(m_host.get(), "open", Q_RETURN_ARG(QVariant, made)));
        m_view = made.value<QObject*>();
        QVERIFY(m_view);
        m_graph = m_view->property("meanDiameterGraph").value<QObject*>();
        QVERIFY(m_graph);
    }

    void cleanupTestCase()
    {
        m_host.reset();
        m_engine.reset();
        m_setup->cleanupTestCase();
    }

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
    ArchiveQmlSetup* m_setup;
    bool m_shortMode = false;
    int m_frames = 0;
    OVTFMDDocumentFMD m_document;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_host;
    QObject* m_view = nullptr;
    QObject* m_graph = nullptr;
};

int main(int argc, char** argv)
{
    isolateUserFolders();
    QGuiApplication app(argc, argv);
    ArchiveQmlSetup setup({[]() -> OVTPluginInterface* { return new OVTFMDVantor; }});
    setup.applicationAvailable();
    mediatypes::registerTypes(nullptr);
    probetypes::registerTypes();
    playertypes::registerTypes(nullptr);
    BenchFMDReview bench(&setup);
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_fmdreview.moc"
