#include "services/stringsmanager.h"

#include <QPointer>
#include <QQmlContext>

namespace {

// Guarded: the instance normally goes with its parent, not through uninit().
QPointer<StringsManager>& instance()
{
    static QPointer<StringsManager> manager;
    return manager;
}

} // namespace

StringsManager::StringsManager(QObject* parent) : QObject(parent) {}

void StringsManager::init(QObject* parent, QQmlContext* context)
{
    uninit();
    instance() = new StringsManager(parent);
    if (context)
        context->setContextProperty(QStringLiteral("stringsManager"), instance().data());
}

void StringsManager::uninit()
{
    StringsManager* manager = instance().data();
    instance().clear();
    if (manager) {
        manager->m_names.clear();
        delete manager;
    }
}

void StringsManager::addConversionEntry(const QString& name0, const QString& name1)
{
    m_names.insert(name0, name1);
}

QString StringsManager::getFriendlyName(const QString& name) const
{
    const QString friendly = m_names.value(name);
    return friendly.isEmpty() ? QStringLiteral("--UNDEFINED--") : friendly;
}

StringsManager* stringsManager()
{
    return instance().data();
}
