#pragma once

#include "ovt_common_global.h"

#include <QString>

class QPdfDocument;

// The report preview through the module "libOVT_PdfPreview.so" beside the common library (Qt PDF's,
// loaded on the first preview rather than with the library).
namespace pdfpreview {

// The module's file: beside the common library.
OVT_COMMON_EXPORT QString moduleFile();
// The PDF at `path` loaded by the module at `module`; null when it does not load, with a log line when
// the module does not.
OVT_COMMON_EXPORT QPdfDocument* load(const QString& path, const QString& module = moduleFile());
// Shows a document of load() in a window of its own that takes it over.
OVT_COMMON_EXPORT void show(QPdfDocument* document, const QString& module = moduleFile());

} // namespace pdfpreview
