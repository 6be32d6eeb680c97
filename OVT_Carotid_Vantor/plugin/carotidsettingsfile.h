#pragma once

#include "settings/pluginsettingsfile.h"

#include <QString>
#include <QVariantMap>

// The plug-in's settings file, "<plug-in code>.cfg" in the versioned data folder, with the carotid
// defaults (a `PluginSettingsFile`: reading never writes, missing keys come back at their defaults).
class CarotidSettingsFile
{
public:
    static constexpr const char* currentVersion = "5.0";

    explicit CarotidSettingsFile(const QString& pluginCode);

    QString path() const { return m_file.path(); }
    QVariantMap defaults() const { return m_file.defaults(); }
    // The defaults when the file does not open.
    QVariantMap read() const { return m_file.read(); }
    // The whole file; false (with a log line) when it cannot be written, the old file kept.
    bool write(const QVariantMap& settings) const { return m_file.write(settings); }
    // Removes the file; the next read gives the defaults.
    void remove() const { m_file.remove(); }

private:
    PluginSettingsFile m_file;
};
