#pragma once

#include "dialogs/filedialoghelper.h"
#include "ovt_common_global.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWindow;

// What the two file dialog types share: a view declares one inside a visual item, sets `title`,
// `filename` and `nameFilters`, calls open() (which returns at once) and reads `fileUrl` in its
// onAccepted handler. Nothing is drawn: the type drives the platform's file dialog, window-modal over
// the window of its parent item. Without a dialog helper `valid` is false and every operation does
// nothing, so no signal ever comes. Setters emit their change signal only on a change.
class OVT_COMMON_EXPORT NativeFileDialog : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY fileUrlChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)

public:
    ~NativeFileDialog() override;

    bool isValid() const;
    QUrl fileUrl() const;
    QString filename() const;
    void setFilename(const QString& filename);
    QString title() const;
    void setTitle(const QString& title);
    QStringList nameFilters() const;
    void setNameFilters(const QStringList& nameFilters);

    // Rebuilds the options from the properties and shows the dialog.
    Q_INVOKABLE void open();
    // Hides the dialog; no signal.
    Q_INVOKABLE void close();

signals:
    void fileUrlChanged();
    void filenameChanged();
    void titleChanged();
    void nameFiltersChanged();
    void accepted();
    void rejected();
    void validChanged();

protected:
    NativeFileDialog(std::unique_ptr<FileDialogHelper> helper, QQuickItem* parent);

    void setFileUrl(const QUrl& url);

    // The dialog's kind: its file and accept modes, the folder a relative `filename` starts in, and
    // what a confirmation with at least one entry stores.
    virtual FileDialogHelper::Options kindOptions() const = 0;
    virtual QString startFolder() const = 0;
    virtual void storeSelection(const QList<QUrl>& files) = 0;

protected slots:
    virtual void accept();
    virtual void reject();

private:
    QString startLocation() const;

    std::unique_ptr<FileDialogHelper> m_helper;
    QPointer<QWindow> m_parentWindow;
    const Qt::WindowModality m_modality = Qt::WindowModal;
    FileDialogHelper::Options m_options;
    QUrl m_fileUrl;
    QString m_filename;
    QString m_title;
    QStringList m_nameFilters;
};
