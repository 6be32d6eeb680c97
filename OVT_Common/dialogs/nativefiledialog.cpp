/*
 * Drives a dialog helper on behalf of a QML item. open() turns the current properties and the
 * subclass's kind into options and shows the helper. The helper's later answer arrives in accept()
 * or reject(), which hide it and then signal the view, a confirmation storing its files in
 * between. Properties changed while the dialog is showing count from the next open().
 */
#include "dialogs/nativefiledialog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>

NativeFileDialog::NativeFileDialog(std::unique_ptr<FileDialogHelper> helper, QQuickItem* parent)
    : QQuickItem(parent)
    , m_helper(std::move(helper))
{
    if (!m_helper)
        return;
    // The slots are virtual, so an override in a subclass receives the helper's answer.
    connect(m_helper.get(), &FileDialogHelper::accept, this, &NativeFileDialog::accept);
    connect(m_helper.get(), &FileDialogHelper::reject, this, &NativeFileDialog::reject);
}

NativeFileDialog::~NativeFileDialog()
{
    if (m_helper)
        m_helper->hide();
}

bool NativeFileDialog::isValid() const
{
    return m_helper != nullptr;
}

QUrl NativeFileDialog::fileUrl() const
{
    return m_fileUrl;
}

void NativeFileDialog::setFileUrl(const QUrl& url)
{
    if (url == m_fileUrl)
        return;
    m_fileUrl = url;
    emit fileUrlChanged();
}

QString NativeFileDialog::filename() const
{
    return m_filename;
}

void NativeFileDialog::setFilename(const QString& filename)
{
    if (filename == m_filename)
        return;
    m_filename = filename;
    emit filenameChanged();
}

QString NativeFileDialog::title() const
{
    return m_title;
}

void NativeFileDialog::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

QStringList NativeFileDialog::nameFilters() const
{
    return m_nameFilters;
}

void NativeFileDialog::setNameFilters(const QStringList& nameFilters)
{
    if (nameFilters == m_nameFilters)
        return;
    m_nameFilters = nameFilters;
    emit nameFiltersChanged();
}

// `filename` resolved against the kind's folder; an absolute name is used as it is, an empty one gives
// the folder itself.
QString NativeFileDialog::startLocation() const
{
    const QString folder = startFolder();
    if (m_filename.isEmpty())
        return QFileInfo(folder).absoluteFilePath();
    // With the folder /home/u/Downloads, "scan.txt" becomes /home/u/Downloads/scan.txt, while
    // "/tmp/scan.txt" stays unchanged because QDir::filePath() returns absolute names as they are.
    return QFileInfo(QDir(folder).filePath(m_filename)).absoluteFilePath();
}

void NativeFileDialog::open()
{
    if (!m_helper) {
        qWarning() << metaObject()->className() << "has no file dialog to show";
        return;
    }
    // Without a parent item, the window the item itself is in, if any.
    QQuickItem* holder = parentItem();
    m_parentWindow = holder ? holder->window() : window();
    // This assignment replaces the whole struct, so it must come before the shared fields are
    // filled in.
    m_options = kindOptions();
    m_options.windowTitle = m_title;
    m_options.nameFilters = m_nameFilters;
    m_options.initiallySelectedFiles = { QUrl::fromLocalFile(startLocation()) };
    m_helper->setOptions(m_options);
    Qt::WindowFlags flags = Qt::Dialog;
    if (!m_title.isEmpty())
        flags |= Qt::WindowTitleHint;
    m_helper->show(flags, m_modality, m_parentWindow);
}

void NativeFileDialog::close()
{
    if (m_helper)
        m_helper->hide();
}

void NativeFileDialog::accept()
{
    if (!m_helper)
        return;
    m_helper->hide();
    const QList<QUrl> files = m_helper->selectedFiles();
    // Subclasses may rely on at least one entry; an empty selection leaves the stored URLs as they
    // were.
    if (!files.isEmpty())
        storeSelection(files);
    // Emitted after the selection is stored, so that a handler reads the new URL.
    emit accepted();
}

void NativeFileDialog::reject()
{
    if (!m_helper)
        return;
    // Nothing stored is touched: after a cancelled dialog the file URL is still that of the last
    // confirmation.
    m_helper->hide();
    emit rejected();
}
