#include "ovt_testsupport.h"
#include "qmlharness.h"
#include "solverqmlsetup.h"
#include "viewfixtures.h"

#include "dialogs/dialogtypes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace ovt::test {

// The harness with the file dialog types, the test views' file fixtures and the central-pressure link to
// the stand-in service.
class SolverQmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_harness.applicationAvailable();
        dialogtypes::registerTypes();
        m_solver.applicationAvailable();
        m_fixtures = std::make_unique<ViewFixtures>();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_harness.qmlEngineAvailable(engine);
        m_solver.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("viewFixtures"), m_fixtures.get());
    }
    void cleanupTestCase()
    {
        m_fixtures.reset();
        m_solver.cleanupTestCase();
        m_harness.cleanupTestCase();
    }

private:
    QmlHarnessSetup m_harness;
    std::unique_ptr<ViewFixtures> m_fixtures;
    solvertest::SolverQmlSetup m_solver;
};

} // namespace ovt::test

// The solver popups' QML against the stand-in service over TLS, the user's folders in a temporary
// folder of their own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::SolverQmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "solverqmlmain.moc"
