// The report preview on Qt PDF, in a module of its own that the common library loads on the first
// preview (report/pdfpreview.cpp): Qt PDF stays out of every run that previews no report.

#include <QPdfDocument>
#include <QPdfView>
#include <QString>

// The document at `path`, loaded; null when it does not load.
extern "C" __attribute__((visibility("default"))) QPdfDocument* ovt_loadPdf(const QString& path)
{
    auto* document = new QPdfDocument(nullptr);
    if (document->load(path) == QPdfDocument::Error::None)
        return document;
    delete document;
    return nullptr;
}

// Shows `document` in a window of its own, which takes it over and goes when closed.
extern "C" __attribute__((visibility("default"))) void ovt_showPdf(QPdfDocument* document)
{
    auto* view = new QPdfView(nullptr);
    view->setAttribute(Qt::WA_DeleteOnClose);
    document->setParent(view);
    view->setDocument(document);
    view->setZoomMode(QPdfView::ZoomMode::Custom);
    view->resize(800, 600);
    view->show();
}
