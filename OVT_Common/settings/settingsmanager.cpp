/*
 * Serves the settings kept in the data folder, in two ways. The flags in config.json are read
 * once, when init() installs the instance, and merged into ConfigFlags, which answers later
 * queries. General and advanced settings are not held in memory: each getter reads its map file
 * again and adds missing defaults, and each setter replaces the whole file. A saved change
 * therefore shows at the next get, while an edited config.json is not picked up by a running
 * instance.
 */
#include "settings/settingsmanager.h"

#include "services/buildversion.h"
#include "services/datafolders.h"
#include "services/ovt_processwide.h"
#include "services/regularfile.h"
#include "settings/configflags.h"
#include "settings/objectio.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>

namespace {

using Instance = ovt::ProcessWide<SettingsManager>;

QString dataFile(const char* name)
{
    return getDataLocationDirectory() + u'/' + QLatin1String(name);
}

// The file's map with every missing default added; `stampVersion` records the build that completed it.
QVariantMap completedSettings(const QString& path, const QVariantMap& defaults, bool stampVersion)
{
    QVariantMap settings;
    if (!storage::ObjectIO::importObject(settings, path))
        return defaults;
    bool completed = false;
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        // Only the absence of a key counts: a stored value is kept whatever its type or content.
        if (!settings.contains(it.key())) {
            settings.insert(it.key(), it.value());
            completed = true;
        }
    }
    // The stamp goes into the returned map only. The file keeps its old version, and is completed
    // again at each read, until a setter writes the map back.
    if (completed && stampVersion)
        settings.insert(QStringLiteral("version"), QLatin1String(ovt::buildVersion));
    return settings;
}

} // namespace

SettingsManager* settingsManager()
{
    return Instance::get();
}

SettingsManager::SettingsManager(QObject* parent) : QObject(parent) {}

SettingsManager::~SettingsManager() = default;

void SettingsManager::init(QObject* parent, QQmlContext* context)
{
    // A repeated call keeps the running instance and does not load config.json again.
    if (Instance::get()) {
        qWarning() << "SettingsManager::init: already initialised";
        return;
    }
    Instance::install(parent, context, "settingsManager");
    // Code that reads ConfigFlags before this point sees the built-in defaults.
    loadSettingsFromJson();
}

void SettingsManager::uninit()
{
    // Flags taken from config.json outlive the instance, since ConfigFlags holds them.
    Instance::remove();
}

QString SettingsManager::configFilePath()
{
    return dataFile("config.json");
}

QString SettingsManager::generalSettingsPath()
{
    return dataFile("general.cfg");
}

QString SettingsManager::advancedSettingsPath()
{
    return dataFile("advanced.cfg");
}

QVariantMap SettingsManager::defaultGeneralSettings()
{
    // A key added here also reaches installations with an older general.cfg: the next read finds
    // it missing, fills it in and stamps the version.
    return {
        {QStringLiteral("version"), QLatin1String(ovt::buildVersion)},
        {QStringLiteral("video_transcode_checked"), true},
        {QStringLiteral("remember_last_used_protocol"), false},
        {QStringLiteral("use_dicom_patient_data"), true},
        {QStringLiteral("use_dicom_bmode_calibration"), true},
        {QStringLiteral("use_dicom_doppler_calibration"), true},
        {QStringLiteral("enable_accessibility"), false},
        {QStringLiteral("enable_keyboard_navigation"), false},
    };
}

QVariantMap SettingsManager::defaultAdvancedSettings()
{
    // The reset-code suffix is the installation's own; whoever issues reset codes uses the same.
    return {{QStringLiteral("require_login_password"), true}, {QStringLiteral("reset_code_suffix"), QStringLiteral("7")}};
}

void SettingsManager::loadSettingsFromJson()
{
    const QString path = configFilePath();
    QFile file(path);
    if (!file.exists()) {
        qDebug() << "Config file not found:" << path;
        return;
    }
    QByteArray content;
    if (!ovt::readWholeFile(file, ovt::sizelimit::text, content, QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Failed to open config file";
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(content);
    // Malformed JSON parses to a null document, so this one test turns away syntax errors as well
    // as a top-level array. No flag has been touched by then.
    if (!document.isObject()) {
        qDebug() << "Invalid JSON format in" << "config.json";
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString name = it.key();
        // The JSON type is kept: true arrives as a bool, "true" as a string, which
        // ConfigFlags::isOn() does not count as on.
        const QVariant value = it.value().toVariant();
        if (!ConfigFlags::contains(name)) {
            qDebug() << "Adding new config setting:" << name << "->" << value;
            ConfigFlags::set(name, value);
        } else if (ConfigFlags::value(name) != value) {
            qDebug() << "Updating config setting:" << name << "->" << value;
            ConfigFlags::set(name, value);
        }
    }
}

QVariant SettingsManager::getConfigSettingValue(const QString& key) const
{
    return ConfigFlags::value(key);
}

QVariantMap SettingsManager::getGeneralSettings() const
{
    return completedSettings(generalSettingsPath(), defaultGeneralSettings(), true);
}

bool SettingsManager::setGeneralSettings(const QVariantMap& settings)
{
    // The map replaces the file's content, so a key left out is lost and comes back as its
    // default. To change one value, edit the map from getGeneralSettings() and pass it whole.
    return storage::ObjectIO::exportObject(settings, generalSettingsPath());
}

void SettingsManager::resetGeneralSettings()
{
    // Removing the file is the whole reset: the next getter cannot open it and returns the
    // defaults.
    QFile::remove(generalSettingsPath());
}

QVariant SettingsManager::getGeneralSettingValue(const QString& key) const
{
    // Each call reads and decodes the whole file; a caller that needs several values does better
    // to fetch the map once. An unknown key gives an invalid QVariant.
    return getGeneralSettings().value(key);
}

QVariantMap SettingsManager::getAdvancedSettings() const
{
    // The advanced defaults have no "version" key, and false keeps one from being added during
    // completion.
    return completedSettings(advancedSettingsPath(), defaultAdvancedSettings(), false);
}

bool SettingsManager::setAdvancedSettings(const QVariantMap& settings)
{
    return storage::ObjectIO::exportObject(settings, advancedSettingsPath());
}

void SettingsManager::resetAdvancedSettings()
{
    QFile::remove(advancedSettingsPath());
}

QVariant SettingsManager::getAdvancedSettingValue(const QString& key) const
{
    return getAdvancedSettings().value(key);
}

void SettingsManager::setPluginUuid(const QString& uuid)
{
    m_pluginUuid = uuid;
    // Emitted after the store, so a handler finds the new value, and also when the same uuid is
    // set again.
    emit pluginUuidChanged();
}
