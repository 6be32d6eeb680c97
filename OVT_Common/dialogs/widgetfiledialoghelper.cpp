#include "dialogs/widgetfiledialoghelper.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

WidgetFileDialogHelper::WidgetFileDialogHelper() : m_dialog(std::make_unique<QFileDialog>())
{
    connect(m_dialog.get(), &QDialog::accepted, this, &FileDialogHelper::accept);
    connect(m_dialog.get(), &QDialog::rejected, this, &FileDialogHelper::reject);
}

WidgetFileDialogHelper::~WidgetFileDialogHelper() = default;

void WidgetFileDialogHelper::setOptions(const Options& options)
{
    const bool folder = options.fileMode == FileMode::Directory;
    m_dialog->setFileMode(folder ? QFileDialog::Directory : QFileDialog::AnyFile);
    m_dialog->setOption(QFileDialog::ShowDirsOnly, folder);
    m_dialog->setAcceptMode(options.acceptMode == AcceptMode::Save ? QFileDialog::AcceptSave
                                                                   : QFileDialog::AcceptOpen);
    m_dialog->setWindowTitle(options.windowTitle);
    m_dialog->setNameFilters(options.nameFilters);
    if (options.initiallySelectedFiles.isEmpty())
        return;
    // A folder is opened; a file is proposed in its folder. A folder that does not exist (a user
    // without a download folder) opens its nearest existing parent, not the program's folder.
    const QFileInfo start(options.initiallySelectedFiles.first().toLocalFile());
    if (start.isDir()) {
        m_dialog->setDirectory(start.absoluteFilePath());
        return;
    }
    QString existing = start.absolutePath();
    while (!QFileInfo(existing).isDir() && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    m_dialog->setDirectory(existing);
    m_dialog->selectFile(start.fileName());
}

void WidgetFileDialogHelper::show(Qt::WindowFlags flags, Qt::WindowModality modality, QWindow* parent)
{
    m_dialog->setWindowFlags(flags);
    m_dialog->setWindowModality(modality);
    // The native dialog, too, takes its parent window from the dialog's own window.
    m_dialog->createWinId();
    if (QWindow* handle = m_dialog->windowHandle())
        handle->setTransientParent(parent);
    m_dialog->show();
}

void WidgetFileDialogHelper::hide()
{
    m_dialog->hide();
}

QList<QUrl> WidgetFileDialogHelper::selectedFiles() const
{
    return m_dialog->selectedUrls();
}
