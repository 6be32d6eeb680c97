/*
 * Splits a capture URL into input format, device and options, and builds such a URL from a format
 * and a device name. Text without the device scheme becomes a file path unchanged. Parsing cuts at
 * the separators first and decodes the pieces afterwards, so an escaped separator stays part of
 * its piece.
 */
#include "player/playback/medialocation.h"

#include <QUrl>

namespace ovt::playback {

namespace {

const QLatin1String kDeviceScheme("avdevice://");
const QLatin1String kOptionMarker("mdkopt");

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

MediaLocation parseMediaLocation(const QString& url)
{
    MediaLocation location;
    if (!url.startsWith(kDeviceScheme)) {
        location.path = url;
        return location;
    }
    location.kind = MediaLocation::Kind::Device;
    const QString rest = url.mid(kDeviceScheme.size());
    const qsizetype query = rest.indexOf(QLatin1Char('?'));
    const QString input = query < 0 ? rest : rest.left(query);
    // Only the first colon separates: "avfoundation:0:1" gives the format "avfoundation" and the
    // device "0:1".
    const qsizetype colon = input.indexOf(QLatin1Char(':'));
    location.inputFormat = colon < 0 ? input : input.left(colon);
    location.path = colon < 0 ? QString() : decoded(input.mid(colon + 1));
    if (query < 0)
        return location;
    const QStringList items = rest.mid(query + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = decoded(equals < 0 ? item : item.left(equals));
        const QString value = equals < 0 ? QString() : decoded(item.mid(equals + 1));
        // The marker says whose options follow; only the input format's exist.
        if (key == kOptionMarker || key.isEmpty())
            continue;
        location.options.append({key, value});
    }
    return location;
}

QString deviceUrl(const QString& inputFormat, const QString& device)
{
    QString escaped = device;
    // "%" has to go first. In the other order "a?b" would become "a%3Fb" and then "a%253Fb", which
    // decodes to "a%3Fb" instead of the name.
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('?'), QLatin1String("%3F"));
    return kDeviceScheme + inputFormat + QLatin1Char(':') + escaped;
}

} // namespace ovt::playback
