#pragma once

#include "ovt_common_global.h"

#include <QMap>
#include <QObject>
#include <QString>

class QQmlContext;

// The process-wide table from internal names (system tags, study and document types) to the
// names the views show. Filled at start-up and while the plug-ins load; GUI thread only.
class OVT_COMMON_EXPORT StringsManager : public QObject
{
    Q_OBJECT
public:
    explicit StringsManager(QObject* parent = nullptr);

    // Creates the process-wide instance as a child of `parent` and publishes it on `context`
    // (when given) as "stringsManager". A previous instance is replaced.
    static void init(QObject* parent, QQmlContext* context);
    // Empties the table and deletes the instance.
    static void uninit();

    // Maps `name0` to the display name `name1`, replacing an earlier display name.
    Q_INVOKABLE void addConversionEntry(const QString& name0, const QString& name1);
    // The display name of `name` (case-sensitive); "--UNDEFINED--" when it has none.
    Q_INVOKABLE QString getFriendlyName(const QString& name) const;

private:
    QMap<QString, QString> m_names;
};

// The process-wide instance; null before StringsManager::init and after it is gone.
OVT_COMMON_EXPORT StringsManager* stringsManager();
