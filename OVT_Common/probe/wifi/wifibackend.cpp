/*
 * Chooses the Wi-Fi backend at compile time and gives it the runner for its tools; outside macOS
 * it also gets a credential store for passwords.
 */
#include "probe/wifi/wifibackend.h"

#include "probe/wifi/macwifibackend.h"
#include "probe/wifi/nmcliwifibackend.h"
#include "probe/wifi/toolrunner.h"
#include "services/credentialstore.h"

WifiBackend::~WifiBackend() = default;

std::unique_ptr<WifiBackend> WifiBackend::forThisPlatform(std::shared_ptr<ToolRunner> runner)
{
    // A null runner stands for the one that starts real programs.
    if (!runner)
        runner = std::make_shared<ProcessToolRunner>();
#ifdef Q_OS_MACOS
    return std::make_unique<MacWifiBackend>(std::move(runner));
#else
    return std::make_unique<NmcliWifiBackend>(std::move(runner),
                                              std::make_shared<CredentialStore>(NmcliWifiBackend::passwordService()));
#endif
}
