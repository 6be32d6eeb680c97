#pragma once

#include "dialogs/nativefiledialog.h"
#include "ovt_common_global.h"

#include <QList>
#include <QUrl>

// Asks for one folder, proposed in the user's home folder. `selectMultiple` and `selectFolder` are
// kept for the views that set them; the dialog always asks for one folder.
class OVT_COMMON_EXPORT FolderSelectDialog : public NativeFileDialog
{
    Q_OBJECT
    Q_PROPERTY(QList<QUrl> fileUrls READ fileUrls NOTIFY fileUrlsChanged)
    Q_PROPERTY(bool selectMultiple READ selectMultiple WRITE setSelectMultiple NOTIFY selectMultipleChanged)
    Q_PROPERTY(bool selectFolder READ selectFolder WRITE setSelectFolder NOTIFY selectFolderChanged)

public:
    explicit FolderSelectDialog(QQuickItem* parent = nullptr);
    // With a helper of the caller's (null: no dialog).
    explicit FolderSelectDialog(std::unique_ptr<FileDialogHelper> helper, QQuickItem* parent = nullptr);

    QList<QUrl> fileUrls() const;
    bool selectMultiple() const;
    void setSelectMultiple(bool selectMultiple);
    bool selectFolder() const;
    void setSelectFolder(bool selectFolder);

signals:
    void fileUrlsChanged();
    void selectMultipleChanged();
    void selectFolderChanged();

protected:
    FileDialogHelper::Options kindOptions() const override;
    QString startFolder() const override;
    // `fileUrl` holds the only entry, or nothing when there are several; `fileUrls` holds them all.
    void storeSelection(const QList<QUrl>& files) override;

private:
    void setFileUrls(const QList<QUrl>& urls);

    QList<QUrl> m_fileUrls;
    bool m_selectMultiple = false;
    bool m_selectFolder = false;
};
