#pragma once

#include "ovt_common_global.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class QQmlContext;
namespace ovt {
template <typename Service>
class ProcessWide;
}

// The process-wide keeper of the configuration: the flags (built-in defaults, overridden by
// config.json at start-up), the general settings (general.cfg) and the advanced settings
// (advanced.cfg). Every read of a settings file reads it anew. It also keeps the last-used choices of
// study creation in the archive and tells the version of the build.
class OVT_COMMON_EXPORT SettingsManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString pluginUuid READ pluginUuid WRITE setPluginUuid NOTIFY pluginUuidChanged)
    Q_PROPERTY(QString softwareVersion READ softwareVersion CONSTANT)
    Q_PROPERTY(QDate softwareReleaseDate READ softwareReleaseDate CONSTANT)
    Q_PROPERTY(QString fabricationDateUDI READ fabricationDateUDI CONSTANT)
    Q_PROPERTY(QString copyrightStatement READ copyrightStatement CONSTANT)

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

    // Last-used choices of study creation.
    Q_INVOKABLE void saveLastInstitute(const QString& id);
    // At most ten institute ids, most recently chosen first.
    Q_INVOKABLE QVariant retrieveLastInstitute() const;
    Q_INVOKABLE void deleteLastInstitute(const QString& id);
    // One map (id, name) per protocol of the last created study.
    Q_INVOKABLE QVariant retrieveLastProtocols() const;
    Q_INVOKABLE void clearLastProtocols();
    Q_INVOKABLE void insertLastProtocol(const QString& id);
    Q_INVOKABLE void saveLastImageCropInfos(QSize img_size, QRect crop_rect);
    // The newest crop: image_w, image_h, crop_x, crop_y, crop_w, crop_h as texts; empty when none.
    Q_INVOKABLE QVariantMap retrieveLastImageCropInfos() const;
    Q_INVOKABLE void deleteLastImageCropInfos();

    // Lookups of the review views.
    Q_INVOKABLE QVariant retrieveOperator(const QString& id) const;
    Q_INVOKABLE QVariant retrieveInstitute(const QString& id) const;
    Q_INVOKABLE QVariant retrieveStudyType(const QString& id) const;

    // `prefix` followed by the UTC time as "yyMMddhhmmsszzz", the shape of the archive's id codes.
    Q_INVOKABLE static QString generateId_data(const QDateTime& dateTime, const QString& prefix);
    // Names of the files and folders in the local folder `filePath` that match one of the patterns,
    // in the order of the file system.
    Q_INVOKABLE static QStringList getFilesList(const QUrl& filePath, const QStringList& extensions);
    Q_INVOKABLE static QString getSupportedVideoFileExts();
    Q_INVOKABLE static QString getSupportedImageFileExts();
    Q_INVOKABLE static QString getDicomFileExts();
    Q_INVOKABLE static QString getStartingFile();

    // Version information of the build.
    static QString softwareVersion();
    static QDate softwareReleaseDate();
    static QString fabricationDateUDI();
    static QString copyrightStatement();
    static QString softwareVersionUDI();

signals:
    void pluginUuidChanged();

private:
    friend class ovt::ProcessWide<SettingsManager>;
    explicit SettingsManager(QObject* parent);
    ~SettingsManager() override;

    static void loadSettingsFromJson();

    QString m_pluginUuid;
};

// The process-wide instance; null before init and after uninit.
OVT_COMMON_EXPORT SettingsManager* settingsManager();
