#include "dialogs/widgetfiledialoghelper.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

WidgetFileDialogHelper::WidgetFileDialogHelper() = default;

WidgetFileDialogHelper::~WidgetFileDialogHelper() = default;

QFileDialog* WidgetFileDialogHelper::dialog()
{
    if (!m_dialog) {
        m_dialog = std::make_unique<QFileDialog>();
        connect(m_dialog.get(), &QDialog::accepted, this, &FileDialogHelper::accept);
        connect(m_dialog.get(), &QDialog::rejected, this, &FileDialogHelper::reject);
    }
    return m_dialog.get();
}

void WidgetFileDialogHelper::setOptions(const Options& options)
{
    const bool folder = options.fileMode == FileMode::Directory;
    QFileDialog* box = dialog();
    box->setFileMode(folder ? QFileDialog::Directory : QFileDialog::AnyFile);
    box->setOption(QFileDialog::ShowDirsOnly, folder);
    box->setAcceptMode(options.acceptMode == AcceptMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box->setWindowTitle(options.windowTitle);
    box->setNameFilters(options.nameFilters);
    if (options.initiallySelectedFiles.isEmpty())
        return;
    // A folder is opened; a file is proposed in its folder. A folder that does not exist (a user
    // without a download folder) opens its nearest existing parent, not the program's folder.
    const QFileInfo start(options.initiallySelectedFiles.first().toLocalFile());
    if (start.isDir()) {
        box->setDirectory(start.absoluteFilePath());
        return;
    }
    QString existing = start.absolutePath();
    while (!QFileInfo(existing).isDir() && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    box->setDirectory(existing);
    box->selectFile(start.fileName());
}

void WidgetFileDialogHelper::show(Qt::WindowFlags flags, Qt::WindowModality modality, QWindow* parent)
{
    QFileDialog* box = dialog();
    box->setWindowFlags(flags);
    box->setWindowModality(modality);
    // The native dialog, too, takes its parent window from the dialog's own window.
    box->createWinId();
    if (QWindow* handle = box->windowHandle())
        handle->setTransientParent(parent);
    box->show();
}

void WidgetFileDialogHelper::hide()
{
    if (m_dialog)
        m_dialog->hide();
}

QList<QUrl> WidgetFileDialogHelper::selectedFiles() const
{
    return m_dialog ? m_dialog->selectedUrls() : QList<QUrl>();
}
