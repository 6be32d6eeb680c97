/*
 * Registers the two dialog classes with the QML engine, which must happen before QML using them
 * loads.
 */
#include "dialogs/dialogtypes.h"

#include "dialogs/filesavedialog.h"
#include "dialogs/folderselectdialog.h"

#include <QtQml/qqml.h>

void dialogtypes::registerTypes()
{
    qmlRegisterType<FileSaveDialog>("Nuvrel", 1, 0, "FileSaveDialog");
    qmlRegisterType<FolderSelectDialog>("Nuvrel", 1, 0, "FolderSelectDialog");
}
