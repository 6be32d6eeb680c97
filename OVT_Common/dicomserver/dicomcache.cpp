/*
 * Maps instances to file URLs under a cache folder and checks and writes their bytes;
 * instanceFileUrl puts both UIDs through isPlainUid before either becomes part of a path.
 */
#include "dicomserver/dicomcache.h"

#include "services/savefile.h"

#include <QDir>
#include <QUrl>

namespace dicomcache {

bool isPlainUid(const QString& uid)
{
    if (uid.isEmpty() || uid.size() > 64 || uid == QLatin1String(".") || uid == QLatin1String(".."))
        return false;
    // Only ASCII ranges are compared, so separators, colons, spaces and accented letters all fail.
    for (const QChar c : uid) {
        const bool allowed = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                             || c == u'.' || c == u'-' || c == u'_';
        if (!allowed)
            return false;
    }
    return true;
}

QString instanceFileUrl(const QString& folder, const QString& studyInstanceUID, const QString& sopInstanceUID)
{
    if (!isPlainUid(studyInstanceUID) || !isPlainUid(sopInstanceUID))
        return QString();
    const QString path = QDir(folder).filePath(studyInstanceUID) + u'/' + sopInstanceUID + QLatin1String(".dcm");
    return QUrl::fromLocalFile(path).toString();
}

bool isDicomFile(const QByteArray& bytes)
{
    // 132 is the 128-byte preamble plus the four bytes compared; nothing after them is looked at.
    return bytes.size() >= 132 && bytes.mid(128, 4) == "DICM";
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    return ovt::writeWholeFile(path, bytes, error);
}

} // namespace dicomcache
