#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QStringList>

#include <memory>

class ToolRunner;

// The operating system's side of the probe's Wi-Fi network: its interface, the current network, a scan,
// saved passwords and joining. One backend per platform, chosen in one place (forThisPlatform).
class OVT_COMMON_EXPORT WifiBackend
{
public:
    virtual ~WifiBackend();

    // The device name of the Wi-Fi interface; empty when there is none.
    virtual QString interfaceName() = 0;
    // The network the interface is on; empty when none.
    virtual QString currentNetwork(const QString& interfaceName) = 0;
    // Every network name the scan found, in its order, duplicates kept. Events keep being processed
    // while the scan runs.
    virtual QStringList scan() = 0;
    // The password saved for the network. False when there is none; `error` tells why when the store
    // itself failed (empty otherwise).
    virtual bool savedPassword(const QString& network, QString& password, QString& error) = 0;
    // Joins the network; `typed` tells whether the password came from the user (and may be kept) or from
    // the store. `failure` gets the tool's message.
    virtual bool join(const QString& interfaceName, const QString& network, const QString& password, bool typed,
                      QString& failure) = 0;

    // Linux: NetworkManager and the secret service; macOS: its own tools.
    static std::unique_ptr<WifiBackend> forThisPlatform(std::shared_ptr<ToolRunner> runner);
};
