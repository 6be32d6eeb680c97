#pragma once

#include "ovt_common_global.h"
#include "probe/wifi/wifibackend.h"

class CredentialStore;

// Linux: NetworkManager's nmcli (terse output) for the interface, the current network, scans and joining,
// and the desktop's secret service for the probe networks' passwords. A password goes to nmcli on its
// standard input, never on its command line; the connection profile made for a new network keeps no
// password of its own, and the secret service keeps it once a join with it succeeded.
class OVT_COMMON_EXPORT NmcliWifiBackend : public WifiBackend
{
public:
    NmcliWifiBackend(std::shared_ptr<ToolRunner> runner, std::shared_ptr<CredentialStore> store);

    // The secret service's name for the saved passwords; the network name is the key.
    static QString passwordService() { return QStringLiteral("Orvanta probe Wi-Fi"); }

    QString interfaceName() override;
    QString currentNetwork(const QString& interfaceName) override;
    QStringList scan() override;
    bool savedPassword(const QString& network, QString& password, QString& error) override;
    bool join(const QString& interfaceName, const QString& network, const QString& password, bool typed,
              QString& failure) override;

    // The fields of one terse line: split at ':' not preceded by '\', with "\:" and "\\" read back.
    static QStringList terseFields(const QString& line);

private:
    std::shared_ptr<ToolRunner> m_runner;
    std::shared_ptr<CredentialStore> m_store;
};
