#include "plugin/carotidsettingsfile.h"

#include "archive/ovt_storage.h"

namespace {

QVariantMap carotidDefaults(const QString& pluginCode)
{
    return {
        {QStringLiteral("version"), QString::fromLatin1(CarotidSettingsFile::currentVersion)},
        {QStringLiteral("plugin"), pluginCode},
        {QStringLiteral("grayLevelNormalization"), true},
        {QStringLiteral("bmodeRoiWidth"), 10},
        {QStringLiteral("bmodeRoiHeight"), 10},
        {QStringLiteral("recordingTime"), 10},
    };
}

} // namespace

CarotidSettingsFile::CarotidSettingsFile(const QString& pluginCode)
    : m_file(getDataLocationDirectory() + u'/' + QStringLiteral("%1.cfg").arg(pluginCode), carotidDefaults(pluginCode))
{
}
