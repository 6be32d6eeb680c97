/*
 * Supplies the folder variant of the shared dialog: directory mode, starting in the home folder,
 * with the confirmed selection kept both as a list and as a single URL.
 */
#include "dialogs/folderselectdialog.h"

#include <QDir>

FolderSelectDialog::FolderSelectDialog(QQuickItem* parent)
    : FolderSelectDialog(FileDialogHelper::createPlatformHelper(), parent)
{
}

FolderSelectDialog::FolderSelectDialog(std::unique_ptr<FileDialogHelper> helper, QQuickItem* parent)
    : NativeFileDialog(std::move(helper), parent)
{
}

QList<QUrl> FolderSelectDialog::fileUrls() const
{
    return m_fileUrls;
}

void FolderSelectDialog::setFileUrls(const QList<QUrl>& urls)
{
    // Confirming the same folder again emits no change here; the view learns of it through
    // accepted().
    if (urls == m_fileUrls)
        return;
    m_fileUrls = urls;
    emit fileUrlsChanged();
}

bool FolderSelectDialog::selectMultiple() const
{
    return m_selectMultiple;
}

void FolderSelectDialog::setSelectMultiple(bool selectMultiple)
{
    if (selectMultiple == m_selectMultiple)
        return;
    m_selectMultiple = selectMultiple;
    emit selectMultipleChanged();
}

bool FolderSelectDialog::selectFolder() const
{
    return m_selectFolder;
}

void FolderSelectDialog::setSelectFolder(bool selectFolder)
{
    if (selectFolder == m_selectFolder)
        return;
    m_selectFolder = selectFolder;
    emit selectFolderChanged();
}

FileDialogHelper::Options FolderSelectDialog::kindOptions() const
{
    FileDialogHelper::Options options;
    options.fileMode = FileDialogHelper::FileMode::Directory;
    options.acceptMode = FileDialogHelper::AcceptMode::Open;
    return options;
}

QString FolderSelectDialog::startFolder() const
{
    return QDir::homePath();
}

void FolderSelectDialog::storeSelection(const QList<QUrl>& files)
{
    // Several entries give an empty URL, so a reader of the single value never takes the first of
    // them for the whole answer.
    setFileUrl(files.size() == 1 ? files.first() : QUrl());
    // Set second: a handler run directly by fileUrlChanged still sees the previous list, while at
    // fileUrlsChanged both values are current.
    setFileUrls(files);
}
