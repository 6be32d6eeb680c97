#pragma once

#include "archiveqmlsetup.h"
#include "solverqmlsetup.h"

#include <QObject>

class QQmlEngine;

namespace ovt::test {

class CarotidDocumentFixture;
class TestGrabberManager;
class ViewFixtures;

// The carotid views' QML tests: the harness over an archive of the test's own with the real carotid
// plug-in published as "CAR", the library's media, probe and player types, the test views' fixtures
// (`viewFixtures`, `GrabberManager`, viewfixtures.h), the carotid documents' value types
// (`carotidFixture`), the frame feeder of "OVTCarotidTest" 1.0 and the central-pressure link to the
// stand-in service (`vozIdidez`, `solverStandIn`, solverqmlsetup.h).
class CarotidViewSetup : public QObject
{
    Q_OBJECT

public:
    CarotidViewSetup();
    ~CarotidViewSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    ArchiveQmlSetup m_archive;
    solvertest::SolverQmlSetup m_solver;
    TestGrabberManager* m_grabbers = nullptr;
    ViewFixtures* m_fixtures = nullptr;
    CarotidDocumentFixture* m_documents = nullptr;
};

} // namespace ovt::test
