#include "plugin/carotidsettingsfile.h"

#include "archive/ovt_storage.h"
#include "settings/objectio.h"

#include <QDebug>
#include <QFile>

CarotidSettingsFile::CarotidSettingsFile(const QString& pluginCode) : m_pluginCode(pluginCode) {}

QString CarotidSettingsFile::path() const
{
    return getDataLocationDirectory() + u'/' + QStringLiteral("%1.cfg").arg(m_pluginCode);
}

QVariantMap CarotidSettingsFile::defaults() const
{
    return {
        {QStringLiteral("version"), QString::fromLatin1(currentVersion)},
        {QStringLiteral("plugin"), m_pluginCode},
        {QStringLiteral("grayLevelNormalization"), true},
        {QStringLiteral("bmodeRoiWidth"), 10},
        {QStringLiteral("bmodeRoiHeight"), 10},
        {QStringLiteral("recordingTime"), 10},
    };
}

QVariantMap CarotidSettingsFile::read() const
{
    QVariantMap stored;
    if (!storage::ObjectIO::importObject(stored, path()))
        return defaults();
    return merged(stored, defaults());
}

QVariantMap CarotidSettingsFile::merged(const QVariantMap& stored, const QVariantMap& defaults)
{
    QVariantMap settings = stored;
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (!settings.contains(it.key())) {
            settings.insert(it.key(), it.value());
            settings.insert(QStringLiteral("version"), QString::fromLatin1(currentVersion));
        }
    }
    return settings;
}

bool CarotidSettingsFile::write(const QVariantMap& settings) const
{
    return storage::ObjectIO::exportObject(settings, path());
}

void CarotidSettingsFile::remove() const
{
    QFile file(path());
    if (file.exists() && !file.remove())
        qDebug().noquote() << QStringLiteral("Cannot remove settings file %1: %2").arg(file.fileName(), file.errorString());
}
