#include "dicompopupfixture.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "ovt_memorycredentialstore.h"
#include "ovt_testsupport.h"
#include "qmlharness.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

namespace {

// The harness with the DICOM server link over an archive of the test's own (its password kept in memory)
// and the servers' fixture `serverTest`.
class DicomPopupSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_harness.applicationAvailable();
        QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
        if (!ovt::test::openFreshArchive())
            qFatal("The test archive could not be made");
        m_secrets = std::make_shared<ovt::test::MemoryCredentialStore>(DicomServerConfig::passwordService());
        m_manager = new DicomManager(nullptr, m_secrets);
        m_fixture = new ovt::test::DicomPopupFixture(m_manager, m_secrets);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_harness.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("dicomManager"), m_manager);
        engine->rootContext()->setContextProperty(QStringLiteral("serverTest"), m_fixture);
    }

    void cleanupTestCase()
    {
        delete m_fixture;
        delete m_manager;
        m_fixture = nullptr;
        m_manager = nullptr;
        ovt::test::closeArchive();
        m_harness.cleanupTestCase();
    }

private:
    ovt::test::QmlHarnessSetup m_harness;
    std::shared_ptr<ovt::test::MemoryCredentialStore> m_secrets;
    DicomManager* m_manager = nullptr;
    ovt::test::DicomPopupFixture* m_fixture = nullptr;
};

} // namespace

// The DICOM server popup's QML tests, with the user's folders in a temporary folder of the test's own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    DicomPopupSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "dicompopupmain.moc"
