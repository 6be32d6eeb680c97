#pragma once

#include "ovt_common_global.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Named parameter sets of the probes and the analysis plug-ins, one settings map file per preset
// under the presets folder (owner in lower case / preset name "." modality), and the preset used
// last per modality in "last_used_preset.json". The store only reads "modalityType" and
// "preset_name"; every other key belongs to the owner. GUI thread only.
class OVT_COMMON_EXPORT PresetManager : public QObject
{
    Q_OBJECT
public:
    explicit PresetManager(QObject* parent = nullptr);

    // The data folder's sub-folder "presets".
    static QString presetsFolder();

    Q_INVOKABLE void refresh();
    // Reloads every preset: owner folders, then their files, each sorted by name without regard
    // to case. Only this changes the loaded list.
    Q_INVOKABLE void loadPresets();
    // One preset file; an empty map when it cannot be read.
    QVariantMap loadPreset(const QFileInfo& file) const;

    // Writes `preset` as presetName "." its "modalityType" in the owner's folder, replacing an
    // existing file; does not reload. Names that could reach outside that folder are refused.
    Q_INVOKABLE bool savePreset(const QVariantMap& preset, const QString& presetName, const QString& plugin);
    // Removes that preset's file; false when there is none. Does not reload.
    Q_INVOKABLE bool deletePreset(const QString& plugin, const QString& modality, const QString& presetName);

    // A copy of the first loaded preset of that modality and name; empty when there is none.
    Q_INVOKABLE QVariantMap getModalityPreset(const QString& modality, const QString& presetName) const;
    // The names of the loaded presets of that modality in load order, "default" left out.
    Q_INVOKABLE QVariant getModalityPresets(const QString& modality) const;
    Q_INVOKABLE bool isPresetPresent(const QString& modality, const QString& presetName) const;

    // The remembered preset of that modality when it is loaded; empty otherwise.
    Q_INVOKABLE QString getLastUsedPreset(const QString& modality);
    Q_INVOKABLE void updateLastUsedPreset(const QString& modality, const QString& presetName);

private:
    QList<QVariantMap> m_presets;
};
