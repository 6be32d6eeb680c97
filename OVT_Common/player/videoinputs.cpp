#include "player/videoinputs.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

namespace videoinputs {

QString moduleFile()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&moduleFile), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QLatin1String("/libOVT_VideoInputs.so");
}

ListFunction load(const QString& file)
{
    // Kept loaded: Qt Multimedia keeps threads and objects of its own once asked.
    void* module = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qCritical().noquote() << "The video input module" << file << "could not be loaded:" << dlerror();
        return nullptr;
    }
    auto list = reinterpret_cast<ListFunction>(dlsym(module, "ovt_listVideoInputs"));
    if (!list)
        qCritical().noquote() << "The video input module" << file << "lists no video inputs:" << dlerror();
    return list;
}

QList<VideoInput> systemInputs()
{
    static std::once_flag once;
    static ListFunction list = nullptr;
    std::call_once(once, [] { list = load(moduleFile()); });
    QList<VideoInput> inputs;
    if (list)
        list(&inputs);
    return inputs;
}

} // namespace videoinputs
