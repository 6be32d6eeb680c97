#pragma once

#include "ovt_common_global.h"
#include "probe/wifi/wifibackend.h"

// macOS: networksetup for the interface, the current network and joining, the system airport tool for
// scans (its 32-character name column), security for passwords saved in the user's keychain.
class OVT_COMMON_EXPORT MacWifiBackend : public WifiBackend
{
public:
    explicit MacWifiBackend(std::shared_ptr<ToolRunner> runner);

    QString interfaceName() override;
    QString currentNetwork(const QString& interfaceName) override;
    QStringList scan() override;
    bool savedPassword(const QString& network, QString& password, QString& error) override;
    // networksetup takes a password only on its command line, where every user can read it: a typed
    // password is refused, and a saved one is left for the system to take from the keychain.
    bool join(const QString& interfaceName, const QString& network, const QString& password, bool typed,
              QString& failure) override;

    // The network names of airport's scan output: after the header line, each line's first 32
    // characters, trimmed; empty names skipped.
    static QStringList scanNames(const QByteArray& output);

private:
    std::shared_ptr<ToolRunner> m_runner;
};
