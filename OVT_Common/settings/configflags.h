#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The process-wide configuration flags: named switches with built-in defaults, readable from the
// moment the library is loaded. Changed only while the settings service starts (config.json);
// read-only, and so safe to read from any thread, afterwards.
class OVT_COMMON_EXPORT ConfigFlags
{
public:
    // The built-in defaults.
    static const QVariantMap& defaults();

    // The flag's value; an invalid QVariant for an unknown name.
    static QVariant value(const QString& name);
    // True when the value equals a QVariant holding true, as most readers compare it.
    static bool isOn(const QString& name);
    static bool contains(const QString& name);
    static QStringList names();

    // Start-up only: overrides a flag or adds a new one.
    static void set(const QString& name, const QVariant& value);
    // Back to the defaults (tests).
    static void reset();
};
