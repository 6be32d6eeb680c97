#include "dicomserver/dicomserveraddress.h"

namespace dicomserveraddress {

SchemeChoice chooseScheme(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {QUrl(trimmed).scheme(), true};
    return {QStringLiteral("https"), false};
}

QString hostOf(const QString& address)
{
    QString host = address;
    host.remove(QStringLiteral("http://"));
    host.remove(QStringLiteral("https://"));
    return host.trimmed();
}

bool isUsableHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (int i = 0; i < host.size(); ++i) {
        const QChar c = host.at(i);
        const bool alphanumeric = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!alphanumeric && (i == 0 || (c != u'.' && c != u'-' && c != u'_')))
            return false;
    }
    return true;
}

QUrl serverUrl(const QString& scheme, const QString& address, int port, const QString& encodedPath)
{
    const QString host = hostOf(address);
    if (!isUsableHost(host) || port > 65535)
        return QUrl();
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host, QUrl::StrictMode);
    if (port > 0)
        url.setPort(port);
    url.setPath(encodedPath, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QByteArray basicAuthorization(const QString& username, const QString& password)
{
    return QByteArrayLiteral("Basic ") + (username + u':' + password).toUtf8().toBase64();
}

QString pathSegment(const QString& id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return QString();
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace dicomserveraddress
