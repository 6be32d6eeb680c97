#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QQmlContext;

// The process-wide keeper of the configuration: the flags (built-in defaults, overridden by
// config.json at start-up), the general settings (general.cfg) and the advanced settings
// (advanced.cfg). Every read of a settings file reads it anew.
class OVT_COMMON_EXPORT SettingsManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString pluginUuid READ pluginUuid WRITE setPluginUuid NOTIFY pluginUuidChanged)

public:
    // Creates the instance under `parent`, applies config.json and publishes it on `context` (when
    // given) as "settingsManager".
    static void init(QObject* parent, QQmlContext* context);
    static void uninit();

    static QVariantMap defaultGeneralSettings();
    static QVariantMap defaultAdvancedSettings();
    static QString generalSettingsPath();
    static QString advancedSettingsPath();
    static QString configFilePath();

    Q_INVOKABLE QVariant getConfigSettingValue(const QString& key) const;

    Q_INVOKABLE QVariantMap getGeneralSettings() const;
    Q_INVOKABLE bool setGeneralSettings(const QVariantMap& settings);
    Q_INVOKABLE void resetGeneralSettings();
    Q_INVOKABLE QVariant getGeneralSettingValue(const QString& key) const;

    Q_INVOKABLE QVariantMap getAdvancedSettings() const;
    Q_INVOKABLE bool setAdvancedSettings(const QVariantMap& settings);
    Q_INVOKABLE void resetAdvancedSettings();
    Q_INVOKABLE QVariant getAdvancedSettingValue(const QString& key) const;

    QString pluginUuid() const { return m_pluginUuid; }
    // Emits on every write: the main window opens the plug-in's settings each time it is asked.
    void setPluginUuid(const QString& uuid);

signals:
    void pluginUuidChanged();

private:
    explicit SettingsManager(QObject* parent);
    ~SettingsManager() override;

    static void loadSettingsFromJson();

    QString m_pluginUuid;
};

// The process-wide instance; null before init and after uninit.
OVT_COMMON_EXPORT SettingsManager* settingsManager();
