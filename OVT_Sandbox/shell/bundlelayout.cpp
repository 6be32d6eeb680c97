/*
 * Builds absolute paths from the running program's own folder, so the current working directory
 * does not matter.
 */
#include "shell/bundlelayout.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Needs the application object, which applicationDirPath relies on.
QString besideProgram(const char* relative)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QLatin1String(relative)));
}

} // namespace

QString BundleLayout::pluginFolder()
{
    return besideProgram("plugins");
}

QString BundleLayout::pluginFilePattern()
{
    return QStringLiteral("libOVT_*.so");
}

QString BundleLayout::resourcesFolder()
{
    return besideProgram("../Resources");
}
