#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class DicomManager;
class FakeRestServer;
class OrthancProcess;
class TlsFront;

namespace ovt::test {

class MemoryCredentialStore;
class MessageCatcher;

// The servers the DICOM server popup's tests talk to, published as `serverTest`: an Orthanc without
// users on plain http (`openPort`), an Orthanc with the user `user` behind an https front (`guardedPort`),
// and behind another https front a server that answers "/system" with `comebackStatus` (`comebackPort`).
// All on loopback, started at the first `startServers()`; `reason` says why they could not be.
class DicomPopupFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString reason READ reason CONSTANT)
    Q_PROPERTY(int openPort READ openPort CONSTANT)
    Q_PROPERTY(int guardedPort READ guardedPort CONSTANT)
    Q_PROPERTY(int comebackPort READ comebackPort CONSTANT)
    Q_PROPERTY(int closedPort READ closedPort CONSTANT)
    Q_PROPERTY(int comebackStatus MEMBER m_comebackStatus NOTIFY comebackStatusChanged)
    Q_PROPERTY(QString user READ user CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)

public:
    DicomPopupFixture(DicomManager* manager, std::shared_ptr<MemoryCredentialStore> secrets, QObject* parent = nullptr);
    ~DicomPopupFixture() override;

    QString reason() const { return m_reason; }
    int openPort() const;
    int guardedPort() const;
    int comebackPort() const;
    // A loopback port nothing listens on.
    int closedPort() const;
    static QString user();
    static QString password();

    // True once every server answers; false with `reason` (a missing namespace or Orthanc) otherwise.
    // Under CI a missing Orthanc is a failure, which the reason says.
    Q_INVOKABLE bool startServers();
    // No stored configuration, no password, a credential store that keeps passwords, no periodic check,
    // the server that comes back refusing.
    Q_INVOKABLE bool fresh();
    // Row 1 of the configuration table (address, port, username, whether the password column is NULL);
    // empty when there is none.
    Q_INVOKABLE QVariantMap storedRow() const;
    Q_INVOKABLE QString storedPassword() const;
    // With `refuse`, the credential store keeps no new password, as a keyring that refuses one does;
    // what it holds can still be read and removed. Off again with fresh().
    Q_INVOKABLE void refuseNewSecrets(bool refuse);
    // The application's font for the views made from now on (useApplicationFont).
    Q_INVOKABLE void useFont(const QString& family, int pixelSize = 14);
    Q_INVOKABLE void startLog();
    Q_INVOKABLE bool logged(const QString& text) const;
    Q_INVOKABLE QString loggedLines() const;

signals:
    void comebackStatusChanged();

private:
    DicomManager* m_manager;
    std::shared_ptr<MemoryCredentialStore> m_secrets;
    QTemporaryDir m_files;
    std::unique_ptr<OrthancProcess> m_open;
    std::unique_ptr<OrthancProcess> m_guarded;
    std::unique_ptr<TlsFront> m_guardedTls;
    std::unique_ptr<FakeRestServer> m_comeback;
    std::unique_ptr<TlsFront> m_comebackTls;
    std::unique_ptr<MessageCatcher> m_catcher;
    int m_comebackStatus = 401;
    bool m_tried = false;
    bool m_ready = false;
    QString m_reason;
};

} // namespace ovt::test
