#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlContext>
#include <QString>

namespace ovt {

// The one instance of a process-wide service. Guarded, because the instance normally goes with its
// parent (the application object) and not through remove().
template <typename Service>
class ProcessWide
{
public:
    static Service* get() { return slot().data(); }

    // Replaces any earlier instance and publishes the new one on `context` when given.
    static void install(QObject* parent, QQmlContext* context, const char* propertyName)
    {
        remove();
        slot() = new Service(parent);
        if (context)
            context->setContextProperty(QLatin1String(propertyName), slot().data());
    }

    static void remove()
    {
        Service* service = slot().data();
        slot().clear();
        delete service;
    }

private:
    static QPointer<Service>& slot()
    {
        static QPointer<Service> instance;
        return instance;
    }
};

} // namespace ovt
