#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QVariantMap>

// An analysis plug-in's settings file: a settings map file completed with the plug-in's defaults.
// Reading never writes: a file that does not open gives the defaults, a file that lacks a default key
// comes back with that key added and "version" set to the defaults' one; keys the defaults do not know
// are kept as stored. Says nothing about who may change the file: the plug-in checks that.
class OVT_COMMON_EXPORT PluginSettingsFile
{
public:
    PluginSettingsFile(QString path, QVariantMap defaults);

    const QString& path() const { return m_path; }
    const QVariantMap& defaults() const { return m_defaults; }

    QVariantMap read() const;
    // The whole map as given; false (with a log line) when it cannot be written, the old file kept.
    bool write(const QVariantMap& settings) const;
    // Deletes the file; the next read gives the defaults. False, with a log line, when a file stays.
    bool remove() const;

    // What a read returns for the map a file held.
    static QVariantMap completed(const QVariantMap& stored, const QVariantMap& defaults);

private:
    QString m_path;
    QVariantMap m_defaults;
};
