/*
 * Lists the system's video inputs through a function looked up by name in a separate module; when
 * the lookup gives null, the list stays empty.
 */
#include "player/videoinputs.h"

#include "services/librarymodules.h"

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
    const ListFunction list = load(moduleFile());
    QList<VideoInput> inputs;
    if (list)
        list(&inputs);
    return inputs;
}

} // namespace videoinputs
