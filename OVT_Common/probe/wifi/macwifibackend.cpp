#include "probe/wifi/macwifibackend.h"

#include "probe/wifi/toolrunner.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

const QString networksetup = QStringLiteral("networksetup");
const QString airport =
    QStringLiteral("/System/Library/PrivateFrameworks/Apple80211.framework/Versions/Current/Resources/airport");

QString firstCapture(const QByteArray& output, const QRegularExpression& pattern)
{
    const auto match = pattern.match(QString::fromUtf8(output));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

MacWifiBackend::MacWifiBackend(std::shared_ptr<ToolRunner> runner) : m_runner(std::move(runner)) {}

QString MacWifiBackend::interfaceName()
{
    static const QRegularExpression pattern(QStringLiteral("Hardware Port: Wi-Fi\nDevice: (.+)"));
    const ToolResult result = m_runner->run({networksetup, {QStringLiteral("-listallhardwareports")}, {}, 30000, false});
    return firstCapture(result.output, pattern);
}

QString MacWifiBackend::currentNetwork(const QString& interfaceName)
{
    static const QRegularExpression pattern(QStringLiteral("Current Wi-Fi Network: (.+)"));
    const ToolResult result =
        m_runner->run({networksetup, {QStringLiteral("-getairportnetwork"), interfaceName}, {}, 30000, false});
    return firstCapture(result.output, pattern);
}

QStringList MacWifiBackend::scanNames(const QByteArray& output)
{
    static const QRegularExpression column(QStringLiteral("^(.{1,32})"));
    QStringList names;
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto match = column.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList MacWifiBackend::scan()
{
    const ToolResult result = m_runner->run({airport, {QStringLiteral("-s")}, {}, -1, true});
    return scanNames(result.output);
}

bool MacWifiBackend::savedPassword(const QString& network, QString& password, QString& error)
{
    const ToolResult result = m_runner->run(
        {QStringLiteral("security"), {QStringLiteral("find-generic-password"), QStringLiteral("-wga"), network}, {}, -1,
         false});
    error = QString::fromUtf8(result.errorOutput).trimmed();
    const QString output = QString::fromUtf8(result.output).trimmed();
    if (!error.isEmpty())
        return false;
    password = output;
    return !output.isEmpty();
}

bool MacWifiBackend::join(const QString& interfaceName, const QString& network, const QString& password, bool typed,
                          QString& failure)
{
    if (typed && !password.isEmpty()) {
        qDebug() << "A typed Wi-Fi password is not passed to networksetup, which would show it in the process list;"
                    " join the probe's network once from the system's Wi-Fi menu";
        failure = QStringLiteral("typed password refused");
        return false;
    }
    const ToolResult result = m_runner->run(
        {networksetup, {QStringLiteral("-setairportnetwork"), interfaceName, network}, {}, 30000, false});
    failure = (QString::fromUtf8(result.output) + QString::fromUtf8(result.errorOutput)).trimmed();
    return result.started && failure.isEmpty();
}
