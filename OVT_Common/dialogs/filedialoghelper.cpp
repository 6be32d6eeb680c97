#include "dialogs/filedialoghelper.h"

#include "dialogs/widgetfiledialoghelper.h"

#include <QApplication>

FileDialogHelper::FileDialogHelper(QObject* parent) : QObject(parent) {}

FileDialogHelper::~FileDialogHelper() = default;

std::unique_ptr<FileDialogHelper> FileDialogHelper::createPlatformHelper()
{
    // File dialogs are widgets: a process without a widget application object has none (the types
    // say so when they are asked to open).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<WidgetFileDialogHelper>();
}
