/*
 * Builds the set-up of the installed program; QCoreApplication must exist first, since the paths
 * start from its folder. Port and waits keep their defaults.
 */
#include "solver/solversetup.h"

#include "archive/ovt_storage.h"
#include "services/credentialstore.h"

#include <QCoreApplication>

SolverSetup SolverSetup::installed()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    SolverSetup setup;
    setup.program = programFolder + QStringLiteral("/VOZIdidez/vozididez");
    // Order matters: certificates in the data folder take precedence over those beside the
    // program.
    setup.certificateFolders = {getDataLocationDirectory() + QStringLiteral("/certs"),
                                programFolder + QStringLiteral("/certs")};
    setup.passphrases = std::make_shared<CredentialStore>(QLatin1String(passphraseService));
    setup.clock = []() { return QDateTime::currentDateTime(); };
    return setup;
}
