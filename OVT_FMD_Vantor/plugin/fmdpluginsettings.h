#pragma once

#include "settings/pluginsettingsfile.h"

#include <QString>
#include <QVariantMap>

// The FMD plug-in's settings file: a settings map file named after the plug-in code, directly in the
// data folder (a `PluginSettingsFile` with the FMD defaults); only a map that names this plug-in is
// written. Says nothing about who may change it: the plug-in checks that.
class FMDPluginSettings
{
public:
    static const QString pluginCode;  // "FMD_Vantor_5"
    static const QString version;     // "5.0"

    // "FMD_Vantor_5.cfg".
    static QString fileName();
    // The file in the data folder of the running installation.
    static QString defaultPath();

    // "version", "plugin", and the new diameter region's size in mm ("bmodeRoiWidth" 10,
    // "bmodeRoiHeight" 8).
    static QVariantMap defaults();

    explicit FMDPluginSettings(const QString& path = defaultPath());

    const QString& path() const { return m_file.path(); }

    // The defaults when the file cannot be read. Otherwise the file's map with every missing key
    // added at its default, and "version" set to the current one when a key was missing; nothing is
    // written back.
    QVariantMap read() const { return m_file.read(); }
    // Replaces the file with `settings` unchanged; false, writing nothing, unless its "plugin" is the
    // plug-in code, or when the file cannot be written.
    bool write(const QVariantMap& settings) const;
    // Deletes the file; the next read gives the defaults. False when a file stays.
    bool remove() const { return m_file.remove(); }

private:
    PluginSettingsFile m_file;
};
