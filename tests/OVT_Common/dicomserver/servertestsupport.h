#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

// Shared pieces of the DICOM server link's tests.
namespace dicomserver_test {

// A key and a self-signed certificate for 127.0.0.1 and localhost, made with the openssl program in
// `folder`; a null configuration when openssl failed.
QSslConfiguration makeServerCertificate(const QString& folder, const QString& name);
// Lets the process's TLS clients trust that certificate (as a system would trust its CA).
void trustCertificate(const QSslConfiguration& server);

// The application's font from now on: `family` at `pixelSize` (the program starts with 14 px), so that
// a view made afterwards is laid out in it (a view holds only when it holds with other fonts).
void useApplicationFont(const QString& family, int pixelSize = 14);

// Why the tests' Orthanc cannot run here: no network namespace of the test's own, or no Orthanc
// installed (under CI a failure the caller reports). Empty when it can.
QString orthancUnavailable();

// A DICOM file written by the toolkit's dump2dcm from attributes given as "(gggg,eeee) VR value" lines;
// the pixels (8-bit MONOCHROME2, `frames` of width x height) come from a file of their own. False when
// dump2dcm failed.
struct DicomAttributes
{
    QString patientName;
    QString patientId;
    QString studyDate;
    QString studyTime;
    QString studyDescription;
    QString studyInstanceUID;
    QString seriesInstanceUID;
    QString sopInstanceUID;
    QString modality = QStringLiteral("US");
    QString referringPhysician;
    int width = 32;
    int height = 24;
    int frames = 1;
    // The frames' grey levels, width x height bytes each, in place of the built-in pattern.
    QByteArray pixels;
};
bool writeDicom(const QString& path, const DicomAttributes& attributes);

// Every signal of `source` in the order it came (names only).
class SignalLog : public QObject
{
    Q_OBJECT
public:
    explicit SignalLog(QObject* source);
    QStringList names() const { return m_names; }
    void clear() { m_names.clear(); }
    // Names without the given ones.
    QStringList without(const QStringList& left) const;

private:
    QStringList m_names;
    friend class SignalRecorder;
};

class SignalRecorder : public QObject
{
    Q_OBJECT
public:
    SignalRecorder(QByteArray name, SignalLog* log) : QObject(log), m_name(std::move(name)), m_log(log) {}
public slots:
    void record() { m_log->m_names << QString::fromLatin1(m_name); }

private:
    QByteArray m_name;
    SignalLog* m_log;
};

} // namespace dicomserver_test
