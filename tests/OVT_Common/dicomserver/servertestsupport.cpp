/*
 * Sets up what the DICOM server link's tests need around them: a certificate from the openssl
 * program, DICOM files from dump2dcm, a log of signals, and the reason why Orthanc cannot run.
 * Both programs block the caller until they end or time out. The configuration from
 * makeServerCertificate serves the listening side, and trustCertificate then adds its certificate
 * to the process-wide default for clients. SignalLog reads a source's signals from its meta-object
 * and gives each a recorder, which writes into the log's list.
 */
#include "servertestsupport.h"

#include "orthancprocess.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

namespace dicomserver_test {

QSslConfiguration makeServerCertificate(const QString& folder, const QString& name)
{
    const QString key = QDir(folder).filePath(name + QStringLiteral(".key"));
    const QString certificate = QDir(folder).filePath(name + QStringLiteral(".pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate, "-days", "2",
                   "-subj", "/CN=" + name, "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    // waitForFinished is also false when the program could not be started, so a missing openssl
    // ends here too.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QSslConfiguration();
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return QSslConfiguration();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // A file that does not parse as PEM leaves a null certificate, which is reported like a failed
    // openssl run.
    return configuration.localCertificate().isNull() ? QSslConfiguration() : configuration;
}

void useApplicationFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    QGuiApplication::setFont(font);
}

void trustCertificate(const QSslConfiguration& server)
{
    // Starts from the current default, so certificates trusted earlier stay. TLS connections
    // already made are not affected, so this has to come before the client connects.
    QSslConfiguration clients = QSslConfiguration::defaultConfiguration();
    clients.addCaCertificate(server.localCertificate());
    QSslConfiguration::setDefaultConfiguration(clients);
}

bool writeDicom(const QString& path, const DicomAttributes& a)
{
    const QString pixels = path + QStringLiteral(".pixels");
    const QString dump = path + QStringLiteral(".dump");
    QByteArray frames = a.pixels;
    // Given pixels must fill the frames exactly: 32 x 24 x 1 needs 768 bytes. Widening to
    // qsizetype first keeps a large product from overflowing int.
    if (!frames.isEmpty() && frames.size() != qsizetype(a.width) * a.height * a.frames)
        return false;
    // Runs only without given pixels, and adds one whole frame per pass. Grey levels lie in 20 to
    // 219, and f shifts them by 17 so that neighbouring frames differ: x 10, y 4, f 1 gives 20 +
    // 67 = 87.
    for (int f = 0; frames.size() < qsizetype(a.width) * a.height * a.frames; ++f) {
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x)
                frames.append(char(20 + (x * 3 + y * 5 + f * 17) % 200));
        }
    }
    QFile pixelFile(pixels);
    if (!pixelFile.open(QIODevice::WriteOnly) || pixelFile.write(frames) != frames.size())
        return false;
    pixelFile.close();

    const bool multiFrame = a.frames > 1;
    // These are DICOM's ultrasound storage classes; the choice follows the frame count alone,
    // whatever the modality says.
    const QString sopClass = multiFrame ? QStringLiteral("1.2.840.10008.5.1.4.1.1.3.1")
                                        : QStringLiteral("1.2.840.10008.5.1.4.1.1.6.1");
    QStringList lines;
    lines << "(0008,0016) UI " + sopClass << "(0008,0018) UI " + a.sopInstanceUID;
    const QList<QPair<const char*, QString>> texts = {
        {"(0008,0020) DA ", a.studyDate},        {"(0008,0030) TM ", a.studyTime},
        {"(0008,0060) CS ", a.modality},         {"(0008,0090) PN ", a.referringPhysician},
        {"(0008,1030) LO ", a.studyDescription}, {"(0010,0010) PN ", a.patientName},
        {"(0010,0020) LO ", a.patientId},        {"(0020,000d) UI ", a.studyInstanceUID},
        {"(0020,000e) UI ", a.seriesInstanceUID}};
    for (const auto& text : texts) {
        // An empty attribute is left out of the file altogether.
        if (!text.second.isEmpty())
            lines << QLatin1String(text.first) + text.second;
    }
    lines << QStringLiteral("(0028,0002) US 1") << QStringLiteral("(0028,0004) CS MONOCHROME2");
    if (multiFrame)
        lines << QStringLiteral("(0028,0008) IS %1").arg(a.frames) << QStringLiteral("(0018,1063) DS 40");
    // Rows come from the height and columns from the width; the "=" makes dump2dcm load the pixel
    // bytes from the named file.
    lines << QStringLiteral("(0028,0010) US %1").arg(a.height) << QStringLiteral("(0028,0011) US %1").arg(a.width)
          << QStringLiteral("(0028,0100) US 8") << QStringLiteral("(0028,0101) US 8") << QStringLiteral("(0028,0102) US 7")
          << QStringLiteral("(0028,0103) US 0") << "(7fe0,0010) OB =" + pixels;
    QFile dumpFile(dump);
    if (!dumpFile.open(QIODevice::WriteOnly) || dumpFile.write(lines.join(u'\n').toUtf8() + '\n') < 0)
        return false;
    dumpFile.close();

    QProcess dump2dcm;
    dump2dcm.start(QStringLiteral("dump2dcm"), {dump, path});
    const bool ok = dump2dcm.waitForFinished(30000) && dump2dcm.exitStatus() == QProcess::NormalExit
                    && dump2dcm.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << "dump2dcm:" << dump2dcm.readAllStandardError();
    QFile::remove(pixels);
    QFile::remove(dump);
    return ok && QFile::exists(path);
}

SignalLog::SignalLog(QObject* source) : QObject(source)
{
    const QMetaObject* meta = source->metaObject();
    // Starting at methodOffset skips inherited signals, such as QObject's destroyed.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // A slot without arguments fits a signal of any signature but is not told which one came,
        // so each recorder carries one name.
        auto* recorder = new SignalRecorder(method.name(), this);
        connect(source, method, recorder, recorder->metaObject()->method(recorder->metaObject()->indexOfSlot("record()")));
    }
}

QStringList SignalLog::without(const QStringList& left) const
{
    QStringList names;
    for (const QString& name : m_names) {
        if (!left.contains(name))
            names << name;
    }
    return names;
}

QString orthancUnavailable()
{
    if (qEnvironmentVariableIsSet("OVT_NO_NETNS"))
        return QStringLiteral("No network namespace of the test's own: ") + qEnvironmentVariable("OVT_NO_NETNS");
    if (!OrthancProcess::isInstalled())
        return QStringLiteral("Orthanc is not installed");
    return QString();
}

} // namespace dicomserver_test
