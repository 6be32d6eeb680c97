#include "player/videoinputs.h"

#include "services/librarymodules.h"

#include <mutex>

namespace videoinputs {

QString moduleFile()
{
    return ovt::moduleBesideLibrary(QStringLiteral("libOVT_VideoInputs.so"));
}

ListFunction load(const QString& file)
{
    return reinterpret_cast<ListFunction>(ovt::moduleFunction(file, "ovt_listVideoInputs"));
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
