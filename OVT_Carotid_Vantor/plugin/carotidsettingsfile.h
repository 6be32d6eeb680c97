#pragma once

#include <QString>
#include <QVariantMap>

// The plug-in's settings file, "<plug-in code>.cfg" in the versioned data folder: a settings map
// file. Reading never writes: a file that lacks a default key comes back with that key added and
// "version" set to the current one; keys the defaults do not know are kept as stored.
class CarotidSettingsFile
{
public:
    static constexpr const char* currentVersion = "5.0";

    explicit CarotidSettingsFile(const QString& pluginCode);

    QString path() const;
    QVariantMap defaults() const;
    // The defaults when the file does not open.
    QVariantMap read() const;
    // The whole file; false (with a log line) when it cannot be written, the old file kept.
    bool write(const QVariantMap& settings) const;
    // Removes the file; the next read gives the defaults.
    void remove() const;

    // What a read returns for the map a file held.
    static QVariantMap merged(const QVariantMap& stored, const QVariantMap& defaults);

private:
    QString m_pluginCode;
};
