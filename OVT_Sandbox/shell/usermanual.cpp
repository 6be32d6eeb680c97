/*
 * Opens the manual through the desktop's opener; both failures go through fail(), whose false
 * becomes the result of open().
 */
#include "shell/usermanual.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

UserManual::UserManual(const QUrl& url, QObject* parent)
    : QObject(parent)
    , m_url(url)
{
}

bool UserManual::open()
{
    const QString path = m_url.toLocalFile();
    // toLocalFile() gives an empty path for a URL that is not a local file, so such a URL ends
    // here too.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(tr("The user manual is not installed.\nIt was looked for in %1").arg(QDir::toNativeSeparators(path)));
    if (!QDesktopServices::openUrl(m_url))
        return fail(tr("The user manual could not be opened: no program on this computer shows %1").arg(path));
    qInfo().noquote() << "User manual opened:" << m_url.toString();
    return true;
}

bool UserManual::fail(const QString& message)
{
    qWarning().noquote() << "User manual:" << message;
    emit openFailed(message);
    return false;
}
