#pragma once

#include "ovt_common_global.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CredentialStore;

// Where the central-pressure link finds its service and its TLS material, and how long it waits. The
// program uses installed(); tests give their own port, folders, pass-phrase store, clock and waits.
struct OVT_COMMON_EXPORT SolverSetup
{
    // The service's port on 127.0.0.1.
    static constexpr quint16 servicePort = 10255;
    // The pass phrase of the client key: one secret of the desktop's credential store.
    static constexpr const char* passphraseService = "Orvanta solver link";
    static constexpr const char* passphraseKey = "VOZIdidez client key";
    // The files of a certificate folder: the service's certificate (the only authority trusted), the
    // client's certificate and its encrypted key.
    static constexpr const char* serviceCertificateFile = "vozididez.crt";
    static constexpr const char* clientCertificateFile = "vozididezclient.crt";
    static constexpr const char* clientKeyFile = "vozididezclient.key";

    // The service's program.
    QString program;
    quint16 port = servicePort;
    // Searched in order: the first folder that holds the service's certificate gives all three files.
    QStringList certificateFolders;
    std::shared_ptr<const CredentialStore> passphrases;
    // Now, as the local time of the machine: the stamp of the exchange files and the export time.
    std::function<QDateTime()> clock;

    int encryptionWaitMs = 30000;
    int handshakeWaitMs = 1500;  // the handshake's answer, all of it
    int replyWaitMs = 30000;     // each silent stretch of a reply; a whole exchange gets three
    int disconnectWaitMs = 30000;

    // The installation: "VOZIdidez/vozididez" beside the program; the certificates in "certs" of the
    // versioned data folder, else in "certs" beside the program; the pass phrase in the credential store.
    static SolverSetup installed();
};
