/*
 * Starts loopback servers once for a whole run of popup tests and puts the state between tests
 * back to a known start. startServers() builds them in order of need, each plain server before the
 * https front that takes its port, and remembers the outcome. fresh() resets the manager, the
 * credential store and the configuration table but leaves the servers running. storedRow() and
 * storedPassword() go round the manager to the table and the store, so a test sees what was really
 * saved.
 */
#include "dicompopupfixture.h"

#include "archive/ovt_storage.h"
#include "dicomserver/dicommanager.h"
#include "dicomserver/dicomserverconfig.h"
#include "fakerestserver.h"
#include "ovt_memorycredentialstore.h"
#include "orthancprocess.h"
#include "ovt_testsupport.h"
#include "servertestsupport.h"
#include "tlsfront.h"

#include <QSqlQuery>
#include <QTcpServer>

namespace ovt::test {

DicomPopupFixture::DicomPopupFixture(DicomManager* manager, std::shared_ptr<MemoryCredentialStore> secrets,
                                     QObject* parent)
    : QObject(parent), m_manager(manager), m_secrets(std::move(secrets))
{
}

// Defined here, where the server types are complete: the header only declares them, and unique_ptr
// needs the full type to delete its object.
DicomPopupFixture::~DicomPopupFixture() = default;

int DicomPopupFixture::openPort() const
{
    return m_open ? m_open->port() : 0;
}

int DicomPopupFixture::guardedPort() const
{
    return m_guardedTls ? m_guardedTls->port() : 0;
}

int DicomPopupFixture::comebackPort() const
{
    return m_comebackTls ? m_comebackTls->port() : 0;
}

// Port 0 lets the system choose a free port; the listener closes when the function returns, so the
// number is that of a port just given up. The result is 0 if the listener could not be opened.
int DicomPopupFixture::closedPort() const
{
    QTcpServer closed;
    return closed.listen(QHostAddress::LocalHost, 0) ? closed.serverPort() : 0;
}

void DicomPopupFixture::useFont(const QString& family, int pixelSize)
{
    dicomserver_test::useApplicationFont(family, pixelSize);
}

QString DicomPopupFixture::user()
{
    return QStringLiteral("alice");
}

QString DicomPopupFixture::password()
{
    return QStringLiteral("Secret1!");
}

bool DicomPopupFixture::startServers()
{
    // One attempt per fixture: a failure is kept too, so later calls return false at once and the
    // first reason stays.
    if (m_tried)
        return m_ready;
    m_tried = true;
    if (qEnvironmentVariableIsSet("OVT_NO_NETNS")) {
        m_reason = QStringLiteral("No network namespace of the test's own: ") + qEnvironmentVariable("OVT_NO_NETNS");
        return false;
    }
    if (!OrthancProcess::isInstalled()) {
        m_reason = QStringLiteral("Orthanc is not installed");
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            qWarning("Orthanc is not installed (tools/debian-packages.txt lists it)");
        return false;
    }
    QString error;
    m_open = std::make_unique<OrthancProcess>();
    m_guarded = std::make_unique<OrthancProcess>(QMap<QString, QString>{{user(), password()}});
    if (!m_open->start(&error) || !m_guarded->start(&error)) {
        m_reason = error;
        qWarning("%s", qPrintable(error));
        return false;
    }
    const QSslConfiguration certificate = dicomserver_test::makeServerCertificate(m_files.path(), QStringLiteral("front"));
    if (certificate.isNull()) {
        m_reason = QStringLiteral("openssl could not make the test certificate");
        qWarning("%s", qPrintable(m_reason));
        return false;
    }
    dicomserver_test::trustCertificate(certificate);
    m_guardedTls = std::make_unique<TlsFront>(certificate, m_guarded->port());
    m_comeback = std::make_unique<FakeRestServer>();
    // The status is read at each request, so a test can turn the server from refusing to accepting
    // while it runs: 401 gives an empty body, 200 the JSON.
    m_comeback->setHandler([this](const HttpRequest&, const FakeRestServer::Respond& respond) {
        HttpResponse answer;
        answer.status = m_comebackStatus;
        answer.body = m_comebackStatus == 200 ? QByteArrayLiteral("{\"Name\":\"Back\"}") : QByteArray();
        respond(answer);
    });
    if (!m_guardedTls->listen() || !m_comeback->listen()) {
        m_reason = QStringLiteral("a loopback server could not listen");
        qWarning("%s", qPrintable(m_reason));
        return false;
    }
    m_comebackTls = std::make_unique<TlsFront>(certificate, m_comeback->port());
    if (!m_comebackTls->listen()) {
        m_reason = QStringLiteral("a loopback server could not listen");
        qWarning("%s", qPrintable(m_reason));
        return false;
    }
    m_ready = true;
    return true;
}

bool DicomPopupFixture::fresh()
{
    m_catcher.reset();
    m_manager->setCheckConnection(false);
    m_manager->setConnected(false);
    m_secrets->clear();
    m_secrets->refusesKeeping = false;
    m_comebackStatus = 401;
    // Setting the member from C++ does not notify by itself, as a write through the property does.
    emit comebackStatusChanged();
    // The result is kept rather than returned at once, so that the manager is refreshed even when
    // the delete fails.
    const bool removed = execSql(QStringLiteral("DELETE FROM dicom_server"));
    m_manager->refresh();
    return removed && !m_manager->hasConfiguration();
}

QVariantMap DicomPopupFixture::storedRow() const
{
    QSqlQuery query(*storage::db());
    QVariantMap row;
    if (!query.exec(QStringLiteral("SELECT address, port, username, password FROM dicom_server WHERE id = 1"))
        || !query.next())
        return row;
    row.insert(QStringLiteral("address"), query.value(0));
    row.insert(QStringLiteral("port"), query.value(1));
    row.insert(QStringLiteral("username"), query.value(2));
    row.insert(QStringLiteral("passwordIsNull"), query.value(3).isNull());
    return row;
}

QString DicomPopupFixture::storedPassword() const
{
    QString secret;
    m_secrets->readNow(DicomServerConfig::passwordKey(), secret);
    return secret;
}

void DicomPopupFixture::refuseNewSecrets(bool refuse)
{
    m_secrets->refusesKeeping = refuse;
}

void DicomPopupFixture::startLog()
{
    // Without this the new catcher would be built while the old one still exists, as the
    // assignment deletes the old one only afterwards.
    m_catcher.reset();
    m_catcher = std::make_unique<MessageCatcher>();
}

bool DicomPopupFixture::logged(const QString& text) const
{
    return m_catcher && m_catcher->contains(text);
}

QString DicomPopupFixture::loggedLines() const
{
    return m_catcher ? m_catcher->messages().join(u'\n') : QString();
}

} // namespace ovt::test
