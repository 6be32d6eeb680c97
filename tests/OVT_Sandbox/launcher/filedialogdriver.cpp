/*
 * Drives an open file dialog one step per call of poll(), which keeps its place in m_phase, so the
 * caller must go on calling until it gets Done or Failed. The call that finds a dialog fixes its
 * kind in m_widget, and pollWidget() or pollQuick() takes over. Both send the path and Return
 * within one step and then wait for the dialog to go. The dialogs are held in QPointers: one
 * deleted between two calls reads as null and counts as closed.
 */
#include "filedialogdriver.h"

#include "itemfinder.h"
#include "userinput.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

bool isQuickFileDialog(QObject* object)
{
    // Compares class names as text, so the private classes of Qt Quick Dialogs are recognised
    // without their headers.
    return object->inherits("QQuickFileDialogImpl") || object->inherits("QQuickFolderDialogImpl");
}

} // namespace

FileDialogDriver::FileDialogDriver(QQuickWindow* window, const QString& path) : m_window(window), m_path(path) {}

QFileDialog* FileDialogDriver::openWidgetDialog()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        // A widget has no windowHandle() before its native window is made, so that is tested
        // before isExposed() is asked of it.
        if (dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed())
            return dialog;
    }
    return nullptr;
}

QLineEdit* FileDialogDriver::widgetField() const
{
    return m_widgetDialog ? m_widgetDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

QObject* FileDialogDriver::openQuickDialog() const
{
    const QList<QObject*> dialogs = ItemFinder(m_window).collect(isQuickFileDialog);
    for (QObject* dialog : dialogs) {
        // A closed dialog stays in the object tree, so finding one is not enough. A popup's
        // `opened` is true only once its enter transition is over.
        if (dialog->property("opened").toBool())
            return dialog;
    }
    return nullptr;
}

// The path field of the dialog's folder bar, which Ctrl+L shows in place of the folder buttons.
QQuickItem* FileDialogDriver::quickPathField() const
{
    if (!m_quickDialog)
        return nullptr;
    QObject* bar = nullptr;
    // The walk runs for its side effect: the test turns every object down, so the collected list
    // stays empty and the bar comes out through the capture.
    ItemFinder(m_window).collect([&bar, this](QObject* object) {
        if (bar || !object->inherits("QQuickFolderBreadcrumbBar"))
            return false;
        if (object->property("dialog").value<QObject*>() == m_quickDialog)
            bar = object;
        return false;
    });
    return bar ? bar->property("textField").value<QQuickItem*>() : nullptr;
}

FileDialogDriver::Progress FileDialogDriver::poll(QString* why)
{
    if (m_phase == Phase::FindDialog) {
        m_widgetDialog = openWidgetDialog();
        if (!m_widgetDialog)
            m_quickDialog = openQuickDialog();
        if (!m_widgetDialog && !m_quickDialog)
            return Progress::Waiting;
        // Kept apart from the pointer, which turns null when the dialog is deleted; waitingFor()
        // still has to know the kind then.
        m_widget = m_widgetDialog != nullptr;
        m_phase = m_widget ? Phase::TypePath : Phase::OpenPathField;
    }
    return m_widget ? pollWidget(why) : pollQuick(why);
}

FileDialogDriver::Progress FileDialogDriver::pollWidget(QString* why)
{
    if (!m_widgetDialog) {
        // Deleted while it was up: it took the path and went.
        return Progress::Done;
    }
    if (m_phase == Phase::TypePath) {
        QLineEdit* field = widgetField();
        if (!field || !field->isVisible() || !field->isEnabled()) {
            *why = QStringLiteral("the file dialog has no file name field to type into");
            return Progress::Failed;
        }
        // A user types into the dialog in front: the dialog takes what it selects itself for what was
        // typed while its field has no keyboard focus.
        if (QApplication::activeWindow() != m_widgetDialog) {
            m_widgetDialog->activateWindow();
            return Progress::Waiting;
        }
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
        if (!field->hasFocus())
            return Progress::Waiting;
        // Return takes the path as the dialog's default button does.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // The old text is selected by now, so typing replaces it: "old.txt" becomes
        // "/tmp/new.txt", not both joined.
        QTest::keyClicks(field, m_path);
        userinput::markInput();
        QTest::keyClick(field, Qt::Key_Return);
        // Return may close the dialog and take the field with it, so neither is touched after it;
        // the next poll tests the QPointer first.
        m_phase = Phase::WaitClosed;
        return Progress::Waiting;
    }
    // A dialog that refuses the path stays visible and gives Waiting for good, so the time limit
    // has to be the caller's.
    return m_widgetDialog->isVisible() ? Progress::Waiting : Progress::Done;
}

FileDialogDriver::Progress FileDialogDriver::pollQuick(QString* why)
{
    if (!m_quickDialog)
        return Progress::Done;
    switch (m_phase) {
    case Phase::OpenPathField: {
        // openQuickDialog() accepts folder dialogs too, so that one ends here with its own message
        // and not as "no file dialog opened".
        if (!m_quickDialog->inherits("QQuickFileDialogImpl")) {
            *why = QStringLiteral("the open dialog is a folder dialog of Qt Quick Dialogs, which roads do not drive");
            return Progress::Failed;
        }
        // The dialog's shortcut works in the active window only.
        if (QGuiApplication::focusWindow() != m_window) {
            m_window->requestActivate();
            return Progress::Waiting;
        }
        userinput::pressKeys(m_window, QKeyCombination(Qt::ControlModifier, Qt::Key_L));
        m_phase = Phase::TypePath;
        return Progress::Waiting;
    }
    case Phase::TypePath: {
        QQuickItem* field = quickPathField();
        // The keys below are sent to the window, which hands them to the item with active focus.
        // Ctrl+L is not pressed again while this waits.
        if (!field || !field->isVisible() || !field->hasActiveFocus())
            return Progress::Waiting;
        userinput::pressKeys(m_window, QKeyCombination(Qt::ControlModifier, Qt::Key_A));
        userinput::typeText(m_window, m_path);
        userinput::pressKeys(m_window, QKeyCombination(Qt::Key_Return));
        m_phase = Phase::WaitClosed;
        return Progress::Waiting;
    }
    case Phase::WaitClosed:
        // `visible` stays true through a popup's exit transition, so Done comes when the dialog
        // has left the scene, not when it starts to close.
        return m_quickDialog->property("visible").toBool() ? Progress::Waiting : Progress::Done;
    case Phase::FindDialog:
        break;
    }
    return Progress::Waiting;
}

QString FileDialogDriver::waitingFor() const
{
    if (m_phase == Phase::FindDialog)
        return QStringLiteral("no file dialog opened");
    if (m_widget) {
        if (m_phase == Phase::TypePath)
            return QStringLiteral("the file dialog did not get the keyboard");
        const QLineEdit* field = widgetField();
        QString message = QStringLiteral("the file dialog stayed open with \"%1\" in its file name field")
                              .arg(field ? field->text() : QString());
        // A refused path can bring up a message box, whose text tells the reason better than the
        // field does.
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget* widget : widgets) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible())
                message += QStringLiteral("; it says \"%1\"").arg(box->text());
        }
        return message;
    }
    if (m_phase == Phase::OpenPathField)
        return QStringLiteral("the window with the file dialog did not get the keyboard");
    if (m_phase == Phase::TypePath)
        return QStringLiteral("the file dialog's path field (Ctrl+L) did not get the keyboard");
    const QQuickItem* field = quickPathField();
    return QStringLiteral("the file dialog stayed open with \"%1\" in its path field")
        .arg(field ? field->property("text").toString() : QString());
}
