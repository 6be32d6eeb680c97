/*
 * Sorts a source by its local path, then by its suffix. A string without a local path stays
 * Grabber, and video patterns are tried first, so a suffix in both lists is a video.
 */
#include "player/playersource.h"

#include "settings/settingsmanager.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

bool listed(const QString& patterns, const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    // Only the suffix is lowered, so patterns match in lower case only.
    const QString pattern = QStringLiteral("*.") + suffix.toLower();
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(pattern);
}

} // namespace

PlayerSource PlayerSource::classify(const QString& source)
{
    PlayerSource result;
    result.localPath = QUrl(source).toLocalFile();
    if (result.localPath.isEmpty())
        return result;
    const QString suffix = QFileInfo(result.localPath).suffix();
    if (listed(SettingsManager::getSupportedVideoFileExts(), suffix))
        result.kind = Kind::Video;
    else if (listed(SettingsManager::getSupportedImageFileExts(), suffix))
        result.kind = Kind::Image;
    else
        result.kind = Kind::Unrecognised;
    return result;
}
