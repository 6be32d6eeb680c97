#include "report/pdfpreview.h"

#include "services/librarymodules.h"

namespace pdfpreview {

namespace {

struct Module
{
    QPdfDocument* (*load)(const QString&) = nullptr;
    void (*show)(QPdfDocument*) = nullptr;
};

// The functions of a module, looked up together: a module that lacks one gives neither, so a document
// that loaded can always be shown.
Module functions(const QString& file)
{
    Module module;
    module.load = reinterpret_cast<decltype(module.load)>(ovt::moduleFunction(file, "ovt_loadPdf"));
    module.show = module.load ? reinterpret_cast<decltype(module.show)>(ovt::moduleFunction(file, "ovt_showPdf")) : nullptr;
    if (!module.show)
        module = Module();
    return module;
}

} // namespace

QString moduleFile()
{
    return ovt::moduleBesideLibrary(QStringLiteral("libOVT_PdfPreview.so"));
}

QPdfDocument* load(const QString& path, const QString& module)
{
    const Module found = functions(module);
    return found.load ? found.load(path) : nullptr;
}

void show(QPdfDocument* document, const QString& module)
{
    const Module found = functions(module);
    if (found.show && document)
        found.show(document);
}

} // namespace pdfpreview
