#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A DICOM server of the test's own: Debian's Orthanc on a free loopback port, with a storage folder and
// configuration in a temporary folder, its DICOM network port off, and the given users (none: no
// authentication). Never the system's service. Stopped when destroyed.
class OrthancProcess
{
public:
    explicit OrthancProcess(QMap<QString, QString> users = {});
    ~OrthancProcess();
    OrthancProcess(const OrthancProcess&) = delete;
    OrthancProcess& operator=(const OrthancProcess&) = delete;

    static bool isInstalled();

    // Starts it and waits until its REST interface answers; false (with the reason) otherwise.
    bool start(QString* error);
    void stop();
    quint16 port() const { return m_port; }
    QString log() const;

    // REST calls as a user the server knows (the first one), for the fixtures: the status, 0 when the
    // call got no answer.
    int call(const QByteArray& method, const QString& path, const QByteArray& body = QByteArray(),
             QByteArray* answer = nullptr) const;
    // Stores a DICOM file; its server ID, empty when refused.
    QString upload(const QString& path) const;

private:
    QMap<QString, QString> m_users;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

// Runs the event loop until the HTTP call to 127.0.0.1:`port` is answered: the status (0 when there was
// no answer) and the body.
int httpCall(quint16 port, const QByteArray& method, const QString& path, const QByteArray& body,
             const QByteArray& authorization, QByteArray* answer, int timeoutMs = 20000);
