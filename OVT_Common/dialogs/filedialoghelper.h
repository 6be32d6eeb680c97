#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWindow;

// The platform's file dialog as the file dialog types drive it: options, show and hide, the files the
// user confirmed, and the user's answer as `accept` or `reject`. Lives on the GUI thread.
class OVT_COMMON_EXPORT FileDialogHelper : public QObject
{
    Q_OBJECT

public:
    enum class FileMode { AnyFile, Directory };
    enum class AcceptMode { Save, Open };

    struct Options
    {
        FileMode fileMode = FileMode::AnyFile;
        AcceptMode acceptMode = AcceptMode::Save;
        QString windowTitle;
        QStringList nameFilters;
        QList<QUrl> initiallySelectedFiles;
    };

    // The helper of the running application: the platform's native dialog where it has one, the
    // toolkit's own otherwise. Null without a widget application object.
    static std::unique_ptr<FileDialogHelper> createPlatformHelper();

    ~FileDialogHelper() override;

    // Takes effect at the next show().
    virtual void setOptions(const Options& options) = 0;
    // Returns at once; the answer comes later as accept() or reject().
    virtual void show(Qt::WindowFlags flags, Qt::WindowModality modality, QWindow* parent) = 0;
    virtual void hide() = 0;
    virtual QList<QUrl> selectedFiles() const = 0;

signals:
    void accept();
    void reject();

protected:
    explicit FileDialogHelper(QObject* parent = nullptr);
};
