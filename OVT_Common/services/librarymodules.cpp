#include "services/librarymodules.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace ovt {

QString moduleBesideLibrary(const QString& fileName)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&moduleBesideLibrary), &info) || !info.dli_fname)
        return fileName;
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + u'/' + fileName;
}

void* moduleFunction(const QString& path, const char* name)
{
    // Each function found is kept for the process; a module that failed is tried (and logged) again.
    static QMutex mutex;
    static QHash<QString, void*> found;
    const QString key = path + u'\n' + QLatin1String(name);
    const QMutexLocker lock(&mutex);
    if (void* function = found.value(key))
        return function;
    // Never closed: what a module hands out (objects, threads of its toolkit) may outlive any caller.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qCritical().noquote() << "The module" << path << "could not be loaded:" << dlerror();
        return nullptr;
    }
    void* function = dlsym(module, name);
    if (!function)
        qCritical().noquote() << "The module" << path << "lacks" << name << "-" << dlerror();
    else
        found.insert(key, function);
    return function;
}

} // namespace ovt
