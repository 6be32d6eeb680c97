// A library that claims the plug-in interface id but whose root object does not implement it.

#include "plugin/ovtplugininterface.h"

#include <QObject>

class NotAPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVTPluginInterface_iid)
};

#include "notaplugin.moc"
