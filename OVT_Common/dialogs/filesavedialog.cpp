/*
 * Supplies the save variant of the shared dialog: any file name in save mode, starting in the
 * download folder, with the confirmed entry kept as the file URL.
 */
#include "dialogs/filesavedialog.h"

#include <QStandardPaths>

FileSaveDialog::FileSaveDialog(QQuickItem* parent) : FileSaveDialog(FileDialogHelper::createPlatformHelper(), parent)
{
}

FileSaveDialog::FileSaveDialog(std::unique_ptr<FileDialogHelper> helper, QQuickItem* parent)
    : NativeFileDialog(std::move(helper), parent)
{
}

FileDialogHelper::Options FileSaveDialog::kindOptions() const
{
    FileDialogHelper::Options options;
    options.fileMode = FileDialogHelper::FileMode::AnyFile;
    options.acceptMode = FileDialogHelper::AcceptMode::Save;
    return options;
}

QString FileSaveDialog::startFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void FileSaveDialog::storeSelection(const QList<QUrl>& files)
{
    // first() needs a non-empty list; the base's accept() calls this only with one.
    setFileUrl(files.first());
}
