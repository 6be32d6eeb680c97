/*
 * Keeps display names in one ordered map inside the process-wide instance: init() installs the
 * instance, later calls insert entries or look them up, and uninit() clears the map before
 * removing it.
 */
#include "services/stringsmanager.h"

#include "services/ovt_processwide.h"

using Instance = ovt::ProcessWide<StringsManager>;

StringsManager::StringsManager(QObject* parent) : QObject(parent) {}

void StringsManager::init(QObject* parent, QQmlContext* context)
{
    Instance::install(parent, context, "stringsManager");
}

void StringsManager::uninit()
{
    if (StringsManager* manager = Instance::get())
        manager->m_names.clear();
    Instance::remove();
}

void StringsManager::addConversionEntry(const QString& name0, const QString& name1)
{
    m_names.insert(name0, name1);
}

QString StringsManager::getFriendlyName(const QString& name) const
{
    // A name stored with an empty display name is answered like a missing one.
    const QString friendly = m_names.value(name);
    return friendly.isEmpty() ? QStringLiteral("--UNDEFINED--") : friendly;
}

StringsManager* stringsManager()
{
    return Instance::get();
}
