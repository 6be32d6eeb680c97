#pragma once

#include "dialogs/nativefiledialog.h"
#include "ovt_common_global.h"

// Asks for a file to save (it need not exist yet), proposed in the user's download folder.
class OVT_COMMON_EXPORT FileSaveDialog : public NativeFileDialog
{
    Q_OBJECT

public:
    explicit FileSaveDialog(QQuickItem* parent = nullptr);
    // With a helper of the caller's (null: no dialog).
    explicit FileSaveDialog(std::unique_ptr<FileDialogHelper> helper, QQuickItem* parent = nullptr);

protected:
    FileDialogHelper::Options kindOptions() const override;
    QString startFolder() const override;
    void storeSelection(const QList<QUrl>& files) override;
};
