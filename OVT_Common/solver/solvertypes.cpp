/*
 * Registers the client's state type on every call, and publishes a new client to QML when given a
 * context.
 */
#include "solver/solvertypes.h"

#include "solver/vozididezclient.h"

#include <QMetaType>
#include <QQmlContext>

void solvertypes::registerTypes(QQmlContext* context)
{
    qRegisterMetaType<VOZIdidezClient::ServerState>("VOZIdidezClient::ServerState");
    if (!context)
        return;
    context->setContextProperty(QStringLiteral("vozIdidez"), new VOZIdidezClient(context));
}
