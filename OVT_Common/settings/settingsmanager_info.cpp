// The settings service's statics: id codes, file patterns and the version information of the build.

#include "settings/settingsmanager.h"

#include "services/buildversion.h"

#include <QDir>

namespace {

constexpr const char* releaseDate = "2026-04-24";

QStringList buildVersionParts()
{
    // Parts are found by position: 0 to 2 are major, minor and patch, and 3 is the build number.
    return QString::fromLatin1(ovt::buildVersion).split(u'.');
}

} // namespace

QString SettingsManager::generateId_data(const QDateTime& dateTime, const QString& prefix)
{
    // Fifteen digits follow the prefix: two each for year, month, day, hour, minute and second,
    // three for milliseconds. An invalid time adds nothing, leaving the prefix alone.
    return prefix + dateTime.toUTC().toString(QStringLiteral("yyMMddhhmmsszzz"));
}

QStringList SettingsManager::getFilesList(const QUrl& filePath, const QStringList& extensions)
{
    // A URL that is not a local file gives an empty path, which QDir takes as the working folder.
    const QDir folder(filePath.toLocalFile());
    return folder.entryList(extensions, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString SettingsManager::getSupportedVideoFileExts()
{
    return QStringLiteral("*.webm *.mkv *.avi *.mov *.qt *.wmv *.mp4 *.m4p *.m4v *.mpg *.mp2 *.mpeg *.mpe *.m2v "
                          "*.3gp *.3g2 *.ogg *.ogv *.ogm *.ts");
}

QString SettingsManager::getSupportedImageFileExts()
{
    return QStringLiteral("*.jpg *.jpeg *.tif *.gif *.bmp *.png");
}

QString SettingsManager::getDicomFileExts()
{
    return QStringLiteral("*.dcm");
}

QString SettingsManager::getStartingFile()
{
    return QStringLiteral("/Path/file.mp4");
}

QString SettingsManager::softwareVersion()
{
    const QStringList parts = buildVersionParts();
    // mid() and value() accept a version with too few parts, so a short one shortens the text and
    // does not fail.
    return QStringLiteral("%1 (build %2)").arg(parts.mid(0, 3).join(u'.'), parts.value(3));
}

QDate SettingsManager::softwareReleaseDate()
{
    return QDate::fromString(QLatin1String(releaseDate), Qt::ISODate);
}

QString SettingsManager::fabricationDateUDI()
{
    // Drops the day of the release date, so a new release within the same month keeps this text.
    return softwareReleaseDate().toString(QStringLiteral("yyyy-MM"));
}

QString SettingsManager::copyrightStatement()
{
    return QStringLiteral("Copyright \u00A9 2026 the Orvanta developers. All rights reserved.");
}

// Two digits for each of major, minor and patch: 5.0.1 gives 050001.
QString SettingsManager::softwareVersionUDI()
{
    const QStringList parts = buildVersionParts();
    QString digits;
    // Each part is padded on its own, so 5.12.3 gives 051203; a part that is not a number counts
    // as 0.
    for (int i = 0; i < 3; ++i)
        digits += QStringLiteral("%1").arg(parts.value(i).toInt(), 2, 10, QLatin1Char('0'));
    return digits;
}
