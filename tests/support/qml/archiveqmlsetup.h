#pragma once

#include "qmlharness.h"

#include <QObject>

class QQmlEngine;

namespace ovt::test {

class ArchiveFixture;

// The QML harness over an archive of the test's own: the archive's QML types of "Nuvrel", the archive
// lists (`tagsFilter`, `protocolsFilter`, `patientFilter` and the others the program publishes), the
// services `settingsManager`, `authenticationManager` and `stringsManager`, and the fixture
// `archiveTest` (tests/README.md). The archive is made fresh when the program starts; a test calls
// archiveTest.freshArchive() for a new one.
class ArchiveQmlSetup : public QObject
{
    Q_OBJECT

public:
    ArchiveQmlSetup();
    ~ArchiveQmlSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    QmlHarnessSetup m_harness;
    ArchiveFixture* m_fixture = nullptr;
};

} // namespace ovt::test
