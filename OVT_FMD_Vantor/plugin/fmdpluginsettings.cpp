#include "plugin/fmdpluginsettings.h"

#include "archive/ovt_storage.h"
#include "settings/objectio.h"

#include <QDebug>
#include <QFile>

const QString FMDPluginSettings::pluginCode = QStringLiteral("FMD_Vantor_5");
const QString FMDPluginSettings::version = QStringLiteral("5.0");

QString FMDPluginSettings::fileName()
{
    return QStringLiteral("%1.cfg").arg(pluginCode);
}

QString FMDPluginSettings::defaultPath()
{
    return getDataLocationDirectory() + QLatin1Char('/') + fileName();
}

QVariantMap FMDPluginSettings::defaults()
{
    return {
        {QStringLiteral("version"), version},
        {QStringLiteral("plugin"), pluginCode},
        {QStringLiteral("bmodeRoiWidth"), 10},
        {QStringLiteral("bmodeRoiHeight"), 8},
    };
}

FMDPluginSettings::FMDPluginSettings(const QString& path)
    : m_path(path)
{
}

QVariantMap FMDPluginSettings::read() const
{
    QVariantMap settings;
    if (!storage::ObjectIO::importObject(settings, m_path))
        return defaults();
    const QVariantMap base = defaults();
    bool completed = false;
    for (auto it = base.cbegin(); it != base.cend(); ++it) {
        if (!settings.contains(it.key())) {
            settings.insert(it.key(), it.value());
            completed = true;
        }
    }
    if (completed)
        settings.insert(QStringLiteral("version"), version);
    return settings;
}

bool FMDPluginSettings::write(const QVariantMap& settings) const
{
    const QVariant plugin = settings.value(QStringLiteral("plugin"));
    if (plugin.metaType() != QMetaType::fromType<QString>() || plugin.toString() != pluginCode) {
        qDebug().noquote() << QStringLiteral("FMD settings not written: the map is not of the plug-in %1").arg(pluginCode);
        return false;
    }
    return storage::ObjectIO::exportObject(settings, m_path);
}

bool FMDPluginSettings::remove() const
{
    QFile file(m_path);
    if (!file.exists() || file.remove())
        return true;
    qDebug().noquote() << QStringLiteral("Cannot remove the FMD settings file %1: %2").arg(m_path, file.errorString());
    return false;
}
