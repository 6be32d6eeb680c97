/*
 * Lays a stored settings map over a plug-in's defaults: the file is imported, then absent keys are
 * filled in. Nothing is cached, so each read() goes back to the disk and sees the last write.
 */
#include "settings/pluginsettingsfile.h"

#include "settings/objectio.h"

#include <QDebug>
#include <QFile>

PluginSettingsFile::PluginSettingsFile(QString path, QVariantMap defaults)
    : m_path(std::move(path)), m_defaults(std::move(defaults))
{
}

QVariantMap PluginSettingsFile::read() const
{
    QVariantMap stored;
    // A file that opens but holds no complete map passes this test as an empty map and gets all
    // its values from completed().
    if (!storage::ObjectIO::importObject(stored, m_path))
        return m_defaults;
    return completed(stored, m_defaults);
}

QVariantMap PluginSettingsFile::completed(const QVariantMap& stored, const QVariantMap& defaults)
{
    QVariantMap settings = stored;
    bool added = false;
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (!settings.contains(it.key())) {
            settings.insert(it.key(), it.value());
            added = true;
        }
    }
    // Stored {version 1, a 5} with defaults {version 2, a 0, b 3} gives {version 2, a 5, b 3}; had
    // b been stored, version would stay 1.
    if (added && defaults.contains(QStringLiteral("version")))
        settings.insert(QStringLiteral("version"), defaults.value(QStringLiteral("version")));
    return settings;
}

bool PluginSettingsFile::write(const QVariantMap& settings) const
{
    return storage::ObjectIO::exportObject(settings, m_path);
}

bool PluginSettingsFile::remove() const
{
    QFile file(m_path);
    if (!file.exists() || file.remove())
        return true;
    qDebug().noquote() << QStringLiteral("Cannot remove settings file %1: %2").arg(m_path, file.errorString());
    return false;
}
