/*
 * Fills the configuration from the keys of one JSON object. A key that is absent or of the wrong
 * type takes the default of its Qt conversion, so a test names just the faults it wants; only the
 * port has to be given. That check comes last, so the other members are already set when it fails.
 */
#include "standinconfig.h"

#include <QFile>
#include <QJsonDocument>

bool StandInConfig::read(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + path;
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Catches a parse error as well as valid JSON of another kind, such as an array.
    if (!document.isObject()) {
        error = path + QStringLiteral(" is not a JSON object: ") + parseError.errorString();
        return false;
    }
    const QJsonObject o = document.object();
    port = quint16(o.value(QLatin1String("port")).toInt());
    certificate = o.value(QLatin1String("certificate")).toString();
    key = o.value(QLatin1String("key")).toString();
    clientAuthority = o.value(QLatin1String("clientAuthority")).toString();
    recordFolder = o.value(QLatin1String("recordFolder")).toString();
    crashAtStart = o.value(QLatin1String("crashAtStart")).toBool();
    // The default has to be -1, because 0 is a valid exit code: with 0, a file without this key
    // would end the process at once.
    exitAtStart = o.value(QLatin1String("exitAtStart")).toInt(-1);
    neverListen = o.value(QLatin1String("neverListen")).toBool();
    listenAfterMs = o.value(QLatin1String("listenAfterMs")).toInt();
    ignoreTerminate = o.value(QLatin1String("ignoreTerminate")).toBool();
    exitAfterMs = o.value(QLatin1String("exitAfterMs")).toInt();
    crashAfterMs = o.value(QLatin1String("crashAfterMs")).toInt();
    plain = o.value(QLatin1String("plain")).toBool();
    tlsDelayMs = o.value(QLatin1String("tlsDelayMs")).toInt();
    silentHandshake = o.value(QLatin1String("silentHandshake")).toBool();
    handshakeAnswer = o.value(QLatin1String("handshakeAnswer")).toInt();
    handshakeDelayMs = o.value(QLatin1String("handshakeDelayMs")).toInt();
    silentRequests = o.value(QLatin1String("silentRequests")).toBool();
    crashOnRequest = o.value(QLatin1String("crashOnRequest")).toBool();
    const QJsonObject scripted = o.value(QLatin1String("replies")).toObject();
    // The keys are request codes in decimal and the values hex text: "3": "03ff" stores the bytes
    // 03 FF for code 3, an echo of 3 with status -1.
    for (auto it = scripted.begin(); it != scripted.end(); ++it)
        replies.insert(it.key().toInt(), QByteArray::fromHex(it.value().toString().toLatin1()));
    replyTrickleMs = o.value(QLatin1String("replyTrickleMs")).toInt();
    version = o.value(QLatin1String("version")).toObject();
    if (port == 0) {
        error = QStringLiteral("no port in ") + path;
        return false;
    }
    return true;
}
