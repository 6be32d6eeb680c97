#pragma once

#include "ovt_common_global.h"

class QSslConfiguration;
struct SolverSetup;

// The TLS side of the link, from the installation's files: the service's certificate is the only
// authority trusted and the peer is verified (its name must be 127.0.0.1, the host connected to); the
// client shows its own certificate with its key, opened with the pass phrase of the credential store.
// The pass phrase is read when the link is built and kept no longer; it is never logged.
namespace solvertls {

// Fills `config` (a copy of the socket's configuration) from the first certificate folder of `setup`
// that holds the service's certificate. False, with a log line saying which file or secret failed, when
// anything is missing or cannot be opened: the link is then not tried at all.
OVT_COMMON_EXPORT bool configure(QSslConfiguration& config, const SolverSetup& setup);

} // namespace solvertls
