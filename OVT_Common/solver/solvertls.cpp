/*
 * Loads one certificate folder's files and a stored pass phrase, and turns them into a TLS
 * configuration. The inputs are taken in a fixed order, the service's certificate, the client's
 * certificate, the key text, the pass phrase and then the opened key, and the first that fails is
 * logged and ends the work. The configuration is written only after the last check, so a false
 * return leaves the caller's object as it was.
 */
#include "solver/solvertls.h"

#include "services/credentialstore.h"
#include "services/regularfile.h"
#include "solver/solversetup.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {

// The folder that holds the service's certificate; the first of the list when none does.
QString certificateFolder(const SolverSetup& setup)
{
    // Only the service's certificate decides the folder; the client's certificate and key are then
    // read from that same folder. With folders A and B and the certificate in B alone, all three
    // files come from B.
    for (const QString& folder : setup.certificateFolders) {
        if (QFileInfo::exists(folder + u'/' + QLatin1String(SolverSetup::serviceCertificateFile)))
            return folder;
    }
    // value(0) gives a null string for an empty list, where first() would assert.
    return setup.certificateFolders.value(0);
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    QByteArray content;
    ovt::readWholeFile(file, ovt::sizelimit::text, content);
    return content;
}

// Overwrites the text before it goes, so that no copy of the pass phrase lingers in freed memory.
void wipe(QString& text)
{
    text.fill(u'\0');
    text.clear();
}

void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

namespace solvertls {

bool configure(QSslConfiguration& config, const SolverSetup& setup)
{
    const QString folder = certificateFolder(setup);
    const QString caPath = folder + u'/' + QLatin1String(SolverSetup::serviceCertificateFile);
    const QList<QSslCertificate> authorities = QSslCertificate::fromData(readWhole(caPath), QSsl::Pem);
    if (authorities.isEmpty()) {
        qDebug().noquote() << "can't load the server ssl certificate" << QDir::toNativeSeparators(caPath);
        return false;
    }

    const QString certificatePath = folder + u'/' + QLatin1String(SolverSetup::clientCertificateFile);
    const QList<QSslCertificate> own = QSslCertificate::fromData(readWhole(certificatePath), QSsl::Pem);
    if (own.isEmpty() || own.first().isNull()) {
        qDebug().noquote() << "can't load the client ssl certificate" << QDir::toNativeSeparators(certificatePath);
        return false;
    }

    const QString keyPath = folder + u'/' + QLatin1String(SolverSetup::clientKeyFile);
    const QByteArray keyText = readWhole(keyPath);
    // Checked before the credential store is asked, so a missing key file costs no access to it.
    if (keyText.isEmpty()) {
        qDebug().noquote() << "can't load the client key" << QDir::toNativeSeparators(keyPath);
        return false;
    }

    QString passphrase;
    QString error;
    // A setup without a store counts as a failed read, so `passphrases` may be null.
    const CredentialStore::Status status =
        setup.passphrases ? setup.passphrases->readNow(QLatin1String(SolverSetup::passphraseKey), passphrase, &error)
                          : CredentialStore::Status::Failed;
    if (status != CredentialStore::Status::Ok) {
        qDebug().noquote() << (status == CredentialStore::Status::NotFound
                                   ? QStringLiteral("the pass phrase of the client key is not in the credential store")
                                   : QStringLiteral("the pass phrase of the client key could not be read:") + u' ' + error);
        wipe(passphrase);
        return false;
    }
    QByteArray phrase = passphrase.toUtf8();
    wipe(passphrase);
    // The algorithm is fixed: an elliptic-curve key gives a null key here, just as a wrong pass
    // phrase does.
    const QSslKey key(keyText, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, phrase);
    wipe(phrase);
    if (key.isNull()) {
        qDebug().noquote() << "can't open the client key (a wrong pass phrase, or not an RSA key)"
                           << QDir::toNativeSeparators(keyPath);
        return false;
    }

    // This replaces the list of authorities instead of adding to it, so the system's own do not
    // count.
    config.setCaCertificates(authorities);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setLocalCertificate(own.first());
    config.setPrivateKey(key);
    return true;
}

} // namespace solvertls
