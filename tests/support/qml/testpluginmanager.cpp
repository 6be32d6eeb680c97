/*
 * Keeps the plug-ins a test adds, without owning them, and finds them again for the views. The
 * lookups all go through pluginList(), which leaves out plug-ins destroyed since they were added,
 * so the guarded pointers matter to each of them.
 */
#include "testpluginmanager.h"

#include "plugin/ovtplugininterface.h"
#include "study/exportfolderplugin.h"

#include <QUuid>

namespace ovt::test {

TestPluginManager::TestPluginManager(QObject* parent) : QObject(parent) {}

void TestPluginManager::addPlugin(OVTPluginInterface* plugin)
{
    if (plugin)
        m_plugins << plugin;
}

QList<OVTPluginInterface*> TestPluginManager::pluginList() const
{
    QList<OVTPluginInterface*> list;
    for (const QPointer<OVTPluginInterface>& plugin : m_plugins) {
        if (plugin)
            list << plugin;
    }
    return list;
}

QVariantList TestPluginManager::plugins() const
{
    QVariantList list;
    for (OVTPluginInterface* plugin : pluginList())
        list << QVariant::fromValue(plugin);
    return list;
}

OVTPluginInterface* TestPluginManager::getPlugin(const QString& uuid) const
{
    // Text that is no UUID parses to the null one; returning early keeps it from matching a
    // plug-in whose own UUID is null.
    const QUuid wanted(uuid);
    if (wanted.isNull())
        return nullptr;
    for (OVTPluginInterface* plugin : pluginList()) {
        if (plugin->getPluginUUID() == wanted)
            return plugin;
    }
    return nullptr;
}

OVTPluginInterface* TestPluginManager::getPluginByType(const QString& type) const
{
    // With two plug-ins of one type, the one added first wins.
    for (OVTPluginInterface* plugin : pluginList()) {
        if (plugin->getPluginType() == type)
            return plugin;
    }
    return nullptr;
}

QVariant TestPluginManager::pluginForStudyImport(const QUrl& studyUrl) const
{
    return QVariant::fromValue(getPlugin(studyrecords::exportFolderPluginUuid(studyUrl)));
}

} // namespace ovt::test
