#pragma once

#include "orthancprocess.h"
#include "ovt_memorycredentialstore.h"
#include "requestedtagsfrontthread.h"
#include "roadrun.h"
#include "servertestsupport.h"

#include "archive/institute.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "settings/settingsmanager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the DICOM server roads start from; for tests that also link the DICOM server's test support
// (tests/OVT_Common/dicomserver).

// Skips the test where the tests' Orthanc cannot run here; under CI a missing Orthanc fails it.
#define OVT_SKIP_WITHOUT_ORTHANC() \
    do { \
        const QString orthancUnavailable = dicomserver_test::orthancUnavailable(); \
        if (!orthancUnavailable.isEmpty()) { \
            if (!OrthancProcess::isInstalled() && qEnvironmentVariable("CI") == QLatin1String("true")) \
                QFAIL("Orthanc is not installed (tools/debian-packages.txt lists it)"); \
            QSKIP(qPrintable(orthancUnavailable)); \
        } \
    } while (false)

namespace ovt::test {

// The server a DICOM road's program talks to: the tests' Orthanc holding one instance, as Debian ships
// it (1.10, which ignores "RequestedTags") or behind the front that answers its instance queries as a
// newer Orthanc does (RequestedTagsFrontThread). Stopped when it goes.
class DicomRoadServer
{
public:
    explicit DicomRoadServer(bool front = true) : m_withFront(front) {}

    // Orthanc started, `instance` written as a DICOM file and stored in it, the front started; false with
    // the reason otherwise.
    bool start(const dicomserver_test::DicomAttributes& instance, QString* error)
    {
        if (!m_orthanc.start(error))
            return false;
        const QString path = m_files.filePath(QStringLiteral("instance.dcm"));
        if (!dicomserver_test::writeDicom(path, instance)) {
            *error = QStringLiteral("no DICOM file %1").arg(path);
            return false;
        }
        if (m_orthanc.upload(path).isEmpty()) {
            *error = QStringLiteral("Orthanc refused the instance: ") + m_orthanc.log().right(2000);
            return false;
        }
        if (m_withFront && !m_front.start(m_orthanc.port())) {
            *error = QStringLiteral("the front of Orthanc does not listen");
            return false;
        }
        return true;
    }
    // Where the program finds the server.
    quint16 port() const { return m_withFront ? m_front.port() : m_orthanc.port(); }

private:
    const bool m_withFront;
    QTemporaryDir m_files;
    OrthancProcess m_orthanc;
    RequestedTagsFrontThread m_front;
};

// The archive the DICOM server roads start from: Alice, an administrator the road logs in as
// (logInAsAlice), the institute "Clinica Nord", the server on 127.0.0.1 at `port` as the settings popup
// saves it (no password to keep), and the flag that shows the server. False when any of it could not be
// made.
inline bool dicomRoadArchive(RoadRun& road, quint16 port)
{
    {
        ArchiveBuilder archive;
        if (archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) <= 0)
            return false;
        Institute north;
        north.set_name(QStringLiteral("Clinica Nord"));
        if (!north.save())
            return false;
        DicomManager manager(nullptr, std::make_shared<MemoryCredentialStore>(DicomServerConfig::passwordService()));
        manager.setIpAddress(QStringLiteral("http://127.0.0.1"));
        manager.setPort(port);
        manager.save();
        if (!manager.hasConfiguration())
            return false;
    }
    logInAsAlice(road);
    QFile config(SettingsManager::configFilePath());
    return config.open(QIODevice::WriteOnly) && config.write(R"({"ENABLE_DICOMSERVER": true})") > 0;
}

} // namespace ovt::test
