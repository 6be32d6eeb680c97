#pragma once

#include "ovt_memorycredentialstore.h"
#include "roadrun.h"

#include "archive/institute.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "settings/settingsmanager.h"

#include <QFile>

#include <memory>

namespace ovt::test {

// The archive the DICOM server roads start from: Alice, an administrator the road logs in as
// (OVT_ROAD_USER, OVT_ROAD_PASSWORD), the institute "Clinica Nord", the server on 127.0.0.1 at `port`
// as the settings popup saves it (no password to keep), and the flag that shows the server. False when
// any of it could not be made.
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
    road.setEnvironment(QStringLiteral("OVT_ROAD_USER"), QStringLiteral("alice"));
    road.setEnvironment(QStringLiteral("OVT_ROAD_PASSWORD"), QStringLiteral("Secret1!"));
    QFile config(SettingsManager::configFilePath());
    return config.open(QIODevice::WriteOnly) && config.write(R"({"ENABLE_DICOMSERVER": true})") > 0;
}

} // namespace ovt::test
