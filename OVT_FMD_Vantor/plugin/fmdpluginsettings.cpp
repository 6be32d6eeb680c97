/*
 * Ties a general settings map file to one plug-in: the code string names the file, stands in its
 * defaults and is the mark a map must carry before it may replace the file.
 */
#include "plugin/fmdpluginsettings.h"

#include "archive/ovt_storage.h"

#include <QDebug>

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
    : m_file(path, defaults())
{
}

bool FMDPluginSettings::write(const QVariantMap& settings) const
{
    const QVariant plugin = settings.value(QStringLiteral("plugin"));
    // The stored type must be QString itself: a byte array that would merely convert to the code
    // is refused, and so is a map without the key.
    if (plugin.metaType() != QMetaType::fromType<QString>() || plugin.toString() != pluginCode) {
        qDebug().noquote() << QStringLiteral("FMD settings not written: the map is not of the plug-in %1").arg(pluginCode);
        return false;
    }
    return m_file.write(settings);
}
