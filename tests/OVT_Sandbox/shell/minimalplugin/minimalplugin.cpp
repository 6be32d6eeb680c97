/*
 * Gives the test plug-in a fixed identity and a small plain grey icon drawn in code.
 */
#include "minimalplugin.h"

QUuid MinimalTestPlugin::getPluginUUID() const
{
    return QUuid(QStringLiteral("{0b7e2f4a-5c6d-4e8f-9a1b-2c3d4e5f6a7b}"));
}

QImage MinimalTestPlugin::getPluginDashboardIcon() const
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::gray);
    return icon;
}
