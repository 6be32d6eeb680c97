#pragma once

#include "qmlharness.h"

#include <QObject>

#include <memory>

class DicomManager;
class QQmlEngine;

namespace ovt::test {

class FakePluginManager;
class MemoryCredentialStore;
class ShellFixture;

// The QML harness with what the program's window needs besides: the settings and login services over
// an archive of the test's own, the archive's QML types, the filter models the window empties, the
// manual's address, a fake plug-in manager, the DICOM server link (its password kept in memory) and the
// fixture `shellTest`. Every address the views
// open goes to the fixture instead of the desktop.
class ShellQmlSetup : public QObject
{
    Q_OBJECT

public:
    ShellQmlSetup();
    ~ShellQmlSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    QmlHarnessSetup m_harness;
    FakePluginManager* m_plugins = nullptr;
    std::shared_ptr<MemoryCredentialStore> m_secrets;
    DicomManager* m_dicom = nullptr;
    ShellFixture* m_fixture = nullptr;
};

} // namespace ovt::test
