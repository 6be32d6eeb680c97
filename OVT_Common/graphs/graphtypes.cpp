/*
 * Registers the graph's QML types under one module and version; QML that imports them must load
 * after this call.
 */
#include "graphs/graphtypes.h"

#include "graphs/graphareacolumns.h"
#include "graphs/graphedithistory.h"
#include "graphs/ovtgraphitem.h"
#include "graphs/qwtgraphitem.h"

#include <QMetaType>
#include <QtQml/qqml.h>

void graphtypes::registerTypes()
{
    constexpr const char* module = "Nuvrel";
    qmlRegisterType<OVTGraphItem>(module, 1, 0, "GraphItem");
    // Also makes the item pointer known to Qt's metatype system by name.
    qRegisterMetaType<OVTGraphItem*>("OVTGraphItem*");
    qmlRegisterType<GraphEditHistory>(module, 1, 0, "GraphEditHistory");
    qmlRegisterType<GraphAreaColumns>(module, 1, 0, "GraphAreaColumns");
    qmlRegisterType<QwtGraphItem>(module, 1, 0, "QwtGraphItem");
}
