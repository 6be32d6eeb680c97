// Claims a loopback port as the solver tests do: port_claim_probe [PORT] (that port, else any). Prints
// the port and ends with 0 when it got one, 1 otherwise. The tests run it as another account.

#include "solverfixture.h"

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::optional<solvertest::PortClaim> claim;
    if (argc > 1)
        claim.emplace(quint16(QByteArray(argv[1]).toUShort()));
    else
        claim.emplace();
    std::printf("PORT %u\n", unsigned(claim->port()));
    return claim->port() != 0 ? 0 : 1;
}
