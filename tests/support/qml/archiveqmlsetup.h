#pragma once

#include "qmlharness.h"

#include <QList>
#include <QObject>

#include <functional>

class OVTPluginInterface;
class QQmlEngine;

namespace ovt::test {

class ArchiveFixture;

// The QML harness over an archive of the test's own: the archive's QML types of "Nuvrel", the archive
// lists (`tagsFilter`, `protocolsFilter`, `patientFilter` and the others the program publishes), the
// services `settingsManager`, `authenticationManager` and `stringsManager`, the record pictures' image
// provider "provider" and the fixture `archiveTest` (tests/README.md). The archive is made fresh when the program starts; a test calls
// archiveTest.freshArchive() for a new one. A test's main may give plug-ins, made once the application
// exists, which the fixture offers as `pluginManager`.
class ArchiveQmlSetup : public QObject
{
    Q_OBJECT

public:
    using PluginMaker = std::function<OVTPluginInterface*()>;

    explicit ArchiveQmlSetup(QList<PluginMaker> plugins = {});
    ~ArchiveQmlSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    QmlHarnessSetup m_harness;
    QList<PluginMaker> m_pluginMakers;
    ArchiveFixture* m_fixture = nullptr;
};

// The QML types of the study's sources beyond the archive's, as OVTCommon::init registers them: media
// files, the probe and the DICOM server. For the harness of tests whose screens take images.
void registerSourceTypes();

} // namespace ovt::test
