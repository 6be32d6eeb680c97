#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// The DICOM server's address as typed (a host name or IPv4 address, optionally after "http://" or
// "https://") and the URLs made from it. A host part with anything else in it (a path, a user, a port,
// a query, a blank) makes no URL, so what is sent always goes to the host that was typed.
namespace dicomserveraddress {

struct SchemeChoice
{
    QString scheme;        // "https" or "http"
    bool explicitScheme;   // written in front of the address
};

// The scheme written in front of the (trimmed) address, else "https".
OVT_COMMON_EXPORT SchemeChoice chooseScheme(const QString& address);
// The address without every "http://" and then every "https://", trimmed.
OVT_COMMON_EXPORT QString hostOf(const QString& address);
// Letters, digits, ".", "-" and "_" only, beginning with a letter or digit.
OVT_COMMON_EXPORT bool isUsableHost(const QString& host);
// scheme://host[:port]path; an invalid URL when the host or port is not usable. `port` <= 0: the scheme's own.
OVT_COMMON_EXPORT QUrl serverUrl(const QString& scheme, const QString& address, int port, const QString& encodedPath);
// "Basic " + Base64 of "user:password" (UTF-8).
OVT_COMMON_EXPORT QByteArray basicAuthorization(const QString& username, const QString& password);
// A server identifier as one path segment; empty for identifiers that a URL would resolve away
// (empty, "." and "..").
OVT_COMMON_EXPORT QString pathSegment(const QString& id);

} // namespace dicomserveraddress
