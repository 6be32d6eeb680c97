// The data folder and the folders in it.

#include "services/datafolders.h"

#include "services/buildversion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString subFolder(const char* name)
{
    return getDataLocationDirectory() + u'/' + QLatin1String(name);
}

} // namespace

QString getDataLocationDirectory()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    const QString base = locations.isEmpty() ? QString() : locations.first();
    // The digit follows the location without a separator: a location ending in "App" and version
    // "3.1" give "App3".
    return base + QLatin1Char(ovt::buildVersion[0]);
}

QDir getStudyDir(int studyId)
{
    QDir dir(storage::storageDir().filePath(QString::number(studyId)));
    // mkdir creates one level only, so the storage folder itself must exist by now;
    // initDirectories creates it.
    if (!dir.exists())
        storage::storageDir().mkdir(QString::number(studyId));
    return dir;
}

bool moveAsideStudyDir(int studyId)
{
    QDir storage = storage::storageDir();
    const QString name = QString::number(studyId);
    const QFileInfo info(storage.filePath(name));
    if (!info.exists() || !info.isDir())
        return false;
    // The folder stays inside the storage folder under a stamped name: study 12 moved on 5 March
    // 2024 at 14:07:09 becomes "12_20240305140709".
    return storage.rename(name, name + u'_' + storage::fileTimeStamp());
}

namespace storage {

QString fileTimeStamp(const QDateTime& when)
{
    // Fixed-width fields from year down to second make the order of names the order of time, which
    // thinLogs relies on to remove the oldest logs.
    return when.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QDir storageDir()
{
    return QDir(subFolder("storage"));
}

QDir backupDir()
{
    return QDir(subFolder("backup"));
}

QDir faultyDir()
{
    return QDir(subFolder("faulty"));
}

QDir dicomDir()
{
    return QDir(subFolder("dicom"));
}

QString getCustomizationsDirPath()
{
    return QStringLiteral("../Resources/customizations");
}

bool initDirectories()
{
    // mkpath also creates missing parents, the data folder among them. The first failure ends the
    // loop, leaving later folders untried.
    for (const QDir& dir : {storageDir(), backupDir(), faultyDir(), dicomDir()}) {
        if (!dir.exists() && !QDir().mkpath(dir.path()))
            return false;
    }
    return true;
}

} // namespace storage
