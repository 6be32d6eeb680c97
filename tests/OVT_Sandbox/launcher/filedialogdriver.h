#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;
class QLineEdit;
class QObject;
class QQuickItem;
class QQuickWindow;

// Chooses a file or folder in the file dialog the program has open, the way a user does: the path is
// typed into the dialog's own field and taken with Return. Two dialogs are met: the toolkit's widget
// dialog of the library's FileSaveDialog and FolderSelectDialog (its file name field), and the dialog
// of Qt Quick Dialogs that the views' FileDialog shows in the window (Ctrl+L opens its path field).
// On a display without native dialogs (xvfb) both are the toolkit's own.
class FileDialogDriver
{
public:
    enum class Progress { Waiting, Done, Failed };

    FileDialogDriver(QQuickWindow* window, const QString& path);

    // One step further when the dialog lets it; Done once the dialog took the path and closed.
    Progress poll(QString* why);
    // What it waits for now, for a time-out's message.
    QString waitingFor() const;

private:
    enum class Phase { FindDialog, OpenPathField, TypePath, WaitClosed };

    Progress pollWidget(QString* why);
    Progress pollQuick(QString* why);
    QObject* openQuickDialog() const;
    static QFileDialog* openWidgetDialog();
    QLineEdit* widgetField() const;
    QQuickItem* quickPathField() const;

    QQuickWindow* m_window;
    QString m_path;
    Phase m_phase = Phase::FindDialog;
    // The dialog met is the widget one.
    bool m_widget = false;
    QPointer<QFileDialog> m_widgetDialog;
    QPointer<QObject> m_quickDialog;
};
