#pragma once

#include "dialogs/filedialoghelper.h"

#include <memory>

class QFileDialog;

// The toolkit's file dialog: it shows the platform's native dialog where the platform theme offers
// one (as on macOS) and the toolkit's own dialog otherwise. The dialog is made when it is first asked
// for: a view holds several file dialogs, and a widget dialog costs its view tens of milliseconds.
class WidgetFileDialogHelper : public FileDialogHelper
{
    Q_OBJECT

public:
    WidgetFileDialogHelper();
    ~WidgetFileDialogHelper() override;

    void setOptions(const Options& options) override;
    void show(Qt::WindowFlags flags, Qt::WindowModality modality, QWindow* parent) override;
    void hide() override;
    QList<QUrl> selectedFiles() const override;

private:
    QFileDialog* dialog();

    std::unique_ptr<QFileDialog> m_dialog;
};
