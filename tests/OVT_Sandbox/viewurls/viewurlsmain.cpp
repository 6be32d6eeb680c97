#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"
#include "plugin/ovtcarotidvantor.h"
#include "plugin/ovtfmdvantor.h"

#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

namespace {

// The archive harness with both shipped plug-ins, and the QML types the program's screens use beyond
// it: the media, probe and DICOM server types.
class ViewUrlsSetup : public QObject
{
    Q_OBJECT

public:
    ViewUrlsSetup()
        : m_archive({[]() -> OVTPluginInterface* { return new OVTCarotidVantor; },
                     []() -> OVTPluginInterface* { return new OVTFMDVantor; }})
    {
    }

public slots:
    void applicationAvailable()
    {
        m_archive.applicationAvailable();
        ovt::test::registerSourceTypes();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_archive.qmlEngineAvailable(engine);
    }

    void cleanupTestCase()
    {
        m_archive.cleanupTestCase();
    }

private:
    ovt::test::ArchiveQmlSetup m_archive;
};

} // namespace

int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ViewUrlsSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}

#include "viewurlsmain.moc"
