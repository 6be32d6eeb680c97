#include "probe/wifi/nmcliwifibackend.h"

#include "probe/wifi/toolrunner.h"
#include "services/credentialstore.h"

#include <QDebug>

namespace {

const QString nmcli = QStringLiteral("nmcli");
// nmcli's exit code for a connection, device or access point it does not know.
constexpr int notFound = 10;

QStringList lines(const QByteArray& output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

NmcliWifiBackend::NmcliWifiBackend(std::shared_ptr<ToolRunner> runner, std::shared_ptr<CredentialStore> store)
    : m_runner(std::move(runner)), m_store(std::move(store))
{
}

QStringList NmcliWifiBackend::terseFields(const QString& line)
{
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            field.append(line.at(++i));
        } else if (c == QLatin1Char(':')) {
            fields.append(field);
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field.append(c);
        }
    }
    fields.append(field);
    return fields;
}

QString NmcliWifiBackend::interfaceName()
{
    const ToolResult result = m_runner->run(
        {nmcli, {QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("DEVICE,TYPE"), QStringLiteral("device"),
                 QStringLiteral("status")},
         {}, 30000, false});
    for (const QString& line : lines(result.output)) {
        const QStringList fields = terseFields(line);
        if (fields.size() == 2 && fields.at(1) == QLatin1String("wifi"))
            return fields.at(0).trimmed();
    }
    return {};
}

QString NmcliWifiBackend::currentNetwork(const QString& interfaceName)
{
    const ToolResult result = m_runner->run(
        {nmcli, {QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("ACTIVE,SSID"), QStringLiteral("device"),
                 QStringLiteral("wifi"), QStringLiteral("list"), QStringLiteral("ifname"), interfaceName,
                 QStringLiteral("--rescan"), QStringLiteral("no")},
         {}, 30000, false});
    for (const QString& line : lines(result.output)) {
        const QStringList fields = terseFields(line);
        if (fields.size() == 2 && fields.at(0) == QLatin1String("yes"))
            return fields.at(1);
    }
    return {};
}

QStringList NmcliWifiBackend::scan()
{
    const QString device = interfaceName();
    if (device.isEmpty())
        return {};
    const ToolResult result = m_runner->run(
        {nmcli, {QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("SSID"), QStringLiteral("device"),
                 QStringLiteral("wifi"), QStringLiteral("list"), QStringLiteral("ifname"), device,
                 QStringLiteral("--rescan"), QStringLiteral("yes")},
         {}, -1, true});
    QStringList names;
    for (const QString& line : lines(result.output)) {
        const QStringList fields = terseFields(line);
        const QString name = fields.value(0).trimmed();
        if (fields.size() == 1 && !name.isEmpty())
            names.append(name);
    }
    return names;
}

bool NmcliWifiBackend::savedPassword(const QString& network, QString& password, QString& error)
{
    error.clear();
    QString secret;
    switch (m_store->readNow(network, secret, &error)) {
    case CredentialStore::Status::Ok:
        password = secret;
        error.clear();
        return !secret.isEmpty();
    case CredentialStore::Status::NotFound:
        error.clear();
        return false;
    case CredentialStore::Status::Failed:
        if (error.isEmpty())
            error = QStringLiteral("the secret service failed");
        return false;
    }
    return false;
}

bool NmcliWifiBackend::join(const QString& interfaceName, const QString& network, const QString& password, bool typed,
                            QString& failure)
{
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r'))) {
        failure = QStringLiteral("a Wi-Fi password holds no line break");
        return false;
    }
    QStringList up{QStringLiteral("--wait"), QStringLiteral("30"), QStringLiteral("connection"), QStringLiteral("up"),
                   QStringLiteral("id"), network, QStringLiteral("ifname"), interfaceName};
    QByteArray secrets;
    if (!password.isEmpty()) {
        up << QStringLiteral("passwd-file") << QStringLiteral("/dev/stdin");
        secrets = "802-11-wireless-security.psk:" + password.toUtf8() + '\n';
    }
    ToolResult result = m_runner->run({nmcli, up, secrets, 40000, false});
    if (result.started && result.exitCode == notFound) {
        // A network joined for the first time: a profile that asks for its password at every join.
        QStringList add{QStringLiteral("connection"), QStringLiteral("add"), QStringLiteral("type"),
                        QStringLiteral("wifi"), QStringLiteral("ifname"), interfaceName, QStringLiteral("con-name"),
                        network, QStringLiteral("ssid"), network};
        if (!password.isEmpty())
            add << QStringLiteral("wifi-sec.key-mgmt") << QStringLiteral("wpa-psk") << QStringLiteral("wifi-sec.psk-flags")
                << QStringLiteral("2");
        const ToolResult added = m_runner->run({nmcli, add, {}, 30000, false});
        if (added.started && added.exitCode == 0)
            result = m_runner->run({nmcli, up, secrets, 40000, false});
        else
            result = added;
    }
    const bool joined = result.started && !result.timedOut && result.exitCode == 0;
    failure = joined ? QString() : QString::fromUtf8(result.errorOutput + result.output).trimmed();
    if (joined && typed && !password.isEmpty()) {
        QString error;
        if (m_store->writeNow(network, password, &error) != CredentialStore::Status::Ok)
            qDebug() << "The probe network's password could not be kept:" << error;
    }
    return joined;
}
