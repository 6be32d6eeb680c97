/*
 * Keeps the preset maps read by loadPresets in one list and answers lookups from that list alone.
 * Saving and deleting touch just the files, so a caller has to reload before a lookup shows the
 * change. Lookups match the "modalityType" and "preset_name" inside each map, while deleting goes
 * by the file name. The last-used names live in a JSON file that is read anew on each request.
 */
#include "media/presetmanager.h"

#include "archive/ovt_storage.h"
#include "services/regularfile.h"
#include "services/savefile.h"
#include "settings/objectio.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QLatin1String modalityKey("modalityType");
const QLatin1String nameKey("preset_name");
const QLatin1String defaultName("default");
const QLatin1String lastUsedFile("last_used_preset.json");

// Owner, preset name and modality become a folder and a file name. A name that could leave the
// presets folder, or that the file system (or the Finder) cannot show as one name, is refused; so is
// a leading point, since hidden files are never loaded back.
bool isSafeName(const QString& what, const QString& name, bool mayBeEmpty)
{
    // Two points in a row are refused anywhere, so "a..b" fails while "a.b" passes.
    bool safe = (mayBeEmpty || !name.isEmpty()) && !name.contains(QLatin1String("..")) && !name.startsWith(u'.');
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            safe = false;
    }
    if (!safe)
        qDebug() << "Preset refused: the" << what << name
                 << "must not be empty, start with a point, or hold \"..\", \"/\", \"\\\", \":\" or control characters";
    return safe;
}

// A map without a modality takes part in no lookup, not even for the empty one: an unreadable file
// loads as an empty map.
bool isOfModality(const QVariantMap& preset, const QString& modality)
{
    return preset.contains(modalityKey) && preset.value(modalityKey).toString() == modality;
}

// The first match in load order wins: if two owners hold the same modality and name, the folder
// sorted first is found. The pointer goes into the list and dies with the next reload, so callers
// use it at once.
const QVariantMap* findPreset(const QList<QVariantMap>& presets, const QString& modality, const QString& name)
{
    for (const QVariantMap& preset : presets) {
        if (isOfModality(preset, modality) && preset.value(nameKey).toString() == name)
            return &preset;
    }
    return nullptr;
}

QString lastUsedPath()
{
    return PresetManager::presetsFolder() + u'/' + lastUsedFile;
}

bool writeJson(const QString& path, const QJsonObject& object)
{
    // QSaveFile writes to a temporary file, so the old content stays in place until the commit
    // succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Cannot write" << path << file.errorString();
        return false;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!ovt::commitSaveFile(file)) {
        qDebug() << "Cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

// Creates the file with an empty object when it is missing; false when it cannot be opened then.
bool readLastUsed(QJsonObject& object)
{
    const QString path = lastUsedPath();
    if (!QFileInfo::exists(path)) {
        // mkdir creates one level, so the data folder itself must exist. A failure here shows up
        // as the failed read below.
        QDir().mkdir(PresetManager::presetsFolder());
        writeJson(path, QJsonObject());
    }
    QFile file(path);
    QByteArray content;
    if (!ovt::readWholeFile(file, ovt::sizelimit::text, content))
        return false;
    // Text that does not parse as a JSON object gives an empty object and still counts as read.
    object = QJsonDocument::fromJson(content).object();
    return true;
}

} // namespace

PresetManager::PresetManager(QObject* parent) : QObject(parent) {}

QString PresetManager::presetsFolder()
{
    return getDataLocationDirectory() + QLatin1String("/presets");
}

void PresetManager::refresh()
{
    loadPresets();
}

void PresetManager::loadPresets()
{
    // Cleared before the folder is checked, so a missing presets folder leaves an empty list and
    // not the previous presets.
    m_presets.clear();
    const QDir presets(presetsFolder());
    if (!presets.exists())
        return;
    const QFileInfoList owners =
        presets.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& owner : owners) {
        qDebug() << "plugin name = " << owner.fileName();
        const QFileInfoList files =
            QDir(owner.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files)
            m_presets.append(loadPreset(file));
    }
}

QVariantMap PresetManager::loadPreset(const QFileInfo& file) const
{
    QVariantMap preset;
    if (!storage::ObjectIO::importObject(preset, file.absoluteFilePath())) {
        qDebug() << "preset NOT loaded";
        return QVariantMap();
    }
    return preset;
}

bool PresetManager::savePreset(const QVariantMap& preset, const QString& presetName, const QString& plugin)
{
    // A map without a modality is saved as "name." with nothing after the point; once reloaded, no
    // lookup finds it.
    const QString modality = preset.value(modalityKey).toString();
    if (!isSafeName(QStringLiteral("owner"), plugin, false) || !isSafeName(QStringLiteral("name"), presetName, false)
        || !isSafeName(QStringLiteral("modality"), modality, true))
        return false;
    QDir dir(getDataLocationDirectory());
    if (!dir.exists())
        return false;
    // Lower case makes "Probe" and "probe" share one folder; deletePreset folds the name the same
    // way.
    const QString owner = plugin.toLower();
    // Each pass creates the level if needed and steps into it: first "presets", then the owner's
    // folder inside it.
    for (const QString& sub : {QStringLiteral("presets"), owner}) {
        if (!dir.exists(sub))
            dir.mkdir(sub);
        if (!dir.cd(sub))
            return false;
    }
    // Written beside the old file and renamed over it, so that a failed write keeps the old preset.
    return storage::ObjectIO::exportObject(preset, dir.absoluteFilePath(presetName + u'.' + modality));
}

bool PresetManager::deletePreset(const QString& plugin, const QString& modality, const QString& presetName)
{
    if (!isSafeName(QStringLiteral("owner"), plugin, false) || !isSafeName(QStringLiteral("name"), presetName, false)
        || !isSafeName(QStringLiteral("modality"), modality, true))
        return false;
    QDir dir(presetsFolder());
    if (!dir.exists() || !dir.cd(plugin.toLower()))
        return false;
    const QFileInfo file(dir.absoluteFilePath(presetName + u'.' + modality));
    if (!file.isFile())
        return false;
    return QFile::remove(file.absoluteFilePath());
}

QVariantMap PresetManager::getModalityPreset(const QString& modality, const QString& presetName) const
{
    const QVariantMap* preset = findPreset(m_presets, modality, presetName);
    return preset ? *preset : QVariantMap();
}

QVariant PresetManager::getModalityPresets(const QString& modality) const
{
    QStringList names;
    for (const QVariantMap& preset : m_presets) {
        const QString name = preset.value(nameKey).toString();
        if (isOfModality(preset, modality) && name != defaultName)
            names.append(name);
    }
    return names;
}

bool PresetManager::isPresetPresent(const QString& modality, const QString& presetName) const
{
    return findPreset(m_presets, modality, presetName) != nullptr;
}

QString PresetManager::getLastUsedPreset(const QString& modality)
{
    QJsonObject lastUsed;
    // The result can be ignored: after a failed read the object is still empty, and the modality
    // counts as not remembered.
    readLastUsed(lastUsed);
    if (!lastUsed.contains(modality))
        return QString();
    const QString name = lastUsed.value(modality).toString();
    // A remembered preset may have been deleted since, so the name is returned only if the loaded
    // list still holds it.
    return isPresetPresent(modality, name) ? name : QString();
}

void PresetManager::updateLastUsedPreset(const QString& modality, const QString& presetName)
{
    QJsonObject lastUsed;
    // Stops here on a failed read, since writing the nearly empty object would drop the entries of
    // the other modalities.
    if (!readLastUsed(lastUsed))
        return;
    // Saves a write when nothing changes. A modality without an entry yields an undefined value,
    // which differs even from an empty name, so its first entry is stored.
    if (lastUsed.value(modality) == QJsonValue(presetName))
        return;
    lastUsed.insert(modality, presetName);
    writeJson(lastUsedPath(), lastUsed);
}
