#pragma once

#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"

#include "plugin/ovtfmdvantor.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace ovt::test {

// Where a benchmark runs its view: a QML engine of its own, set up by the archive harness, and the host
// object made there from QML text. Made in initTestCase; release() in cleanupTestCase.
class FmdViewHost
{
public:
    explicit FmdViewHost(ArchiveQmlSetup* setup) : m_setup(setup) {}

    // The engine and the host made from `qml`; false with the component's errors in `error`.
    bool create(const char* qml, QString* error)
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_setup->qmlEngineAvailable(m_engine.get());
        QQmlComponent component(m_engine.get());
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench/host.qml")));
        m_host.reset(component.create());
        if (!m_host)
            *error = component.errorString();
        return m_host != nullptr;
    }
    QQmlEngine* engine() const { return m_engine.get(); }
    QObject* host() const { return m_host.get(); }
    // The host and the engine gone, then the harness's own clean-up.
    void release()
    {
        m_host.reset();
        m_engine.reset();
        m_setup->cleanupTestCase();
    }

private:
    ArchiveQmlSetup* m_setup;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_host;
};

// The main of a benchmark of the FMD views: user folders of its own, the archive harness with the FMD
// plug-in published as "FMD", the library's source types; `Bench` is made with the harness and run.
template <typename Bench>
int runFmdViewBenchmark(int argc, char** argv)
{
    isolateUserFolders();
    QGuiApplication app(argc, argv);
    ArchiveQmlSetup setup({[]() -> OVTPluginInterface* { return new OVTFMDVantor; }});
    setup.applicationAvailable();
    registerSourceTypes();
    Bench bench(&setup);
    return QTest::qExec(&bench, argc, argv);
}

} // namespace ovt::test
