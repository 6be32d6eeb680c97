#include "probe/probetypes.h"

#include "probe/clariuswifimanager.h"
#include "probe/depthscale.h"
#include "probe/probecontainer.h"
#include "probe/probemanager.h"
#include "probe/probeprocessor.h"

#include <QtQml/qqml.h>

void probetypes::registerTypes()
{
    qmlRegisterType<ProbeProcessor>("Nuvrel", 1, 0, "ProbeProcessor");
    qmlRegisterType<DepthScale>("Nuvrel", 1, 0, "DepthScale");
    qmlRegisterType<ProbeManager>("Nuvrel", 1, 0, "ProbeManager");
    qmlRegisterType<ProbeContainer>("Nuvrel", 1, 0, "ProbeContainer");
    qmlRegisterType<ClariusWifiManager>("Nuvrel", 1, 0, "WifiManager");
}
