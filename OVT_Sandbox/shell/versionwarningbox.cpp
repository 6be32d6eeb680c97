/*
 * Puts the version question in a modal box and turns the answer into a bool, holding up the caller
 * until the box is closed.
 */
#include "shell/versionwarningbox.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QObject>

bool VersionWarningBox::ask(int archiveVersion, int programVersion)
{
    // The cast gives null for a missing application object as well as for a plain
    // QCoreApplication; a QMessageBox needs a QApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning() << "Archive version warning without a window system; going on";
        return true;
    }
    QMessageBox box;
    box.setText(QObject::tr("<b>ARCHIVE VERSION WARNING</b>"));
    box.setInformativeText(QObject::tr("Your archive has been modified by a more recent version of Orvanta") +
                           QLatin1String("<br><br>") + QObject::tr("Your archive version is:") +
                           QStringLiteral(" %1<br>").arg(archiveVersion) +
                           QObject::tr("Current software version is:") +
                           QStringLiteral(" %1<br><br>").arg(programVersion) +
                           QObject::tr("This can cause software malfunction and data loss") +
                           QLatin1String("<br>"));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Closing the box from its title bar counts as Cancel too, so Ok alone returns true.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
