#pragma once

#include "ovt_memorycredentialstore.h"

#include "services/credentialstore.h"
#include "solver/solversetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>

namespace solvertest {

using ovt::test::MemoryCredentialStore;

// A loopback port of this test's own while it lives. Tests of other builds run side by side on one
// machine, so the port is claimed with a lock file that every claimer shares (outside the test's own
// temporary folder) and checked free; the claims lie below the range the system hands out itself.
// Every account that runs tests here shares the claims (CI as the superuser, then a user): the folder
// is open to all as /tmp is, and a lock file is locked through a descriptor that only reads it.
class PortClaim
{
public:
    PortClaim()
    {
        openFolder();
        const int first = int(QRandomGenerator::global()->bounded(rangeSize));
        for (int i = 0; i < rangeSize && m_port == 0; ++i)
            take(quint16(rangeStart + (first + i) % rangeSize));
    }
    // That port, or none when it is claimed or taken.
    explicit PortClaim(quint16 port)
    {
        openFolder();
        take(port);
    }
    ~PortClaim()
    {
        if (m_fd >= 0)
            ::close(m_fd); // the lock goes with the descriptor, also when the test dies
    }
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;

    quint16 port() const { return m_port; }

private:
    static constexpr int rangeStart = 21000;
    static constexpr int rangeSize = 8000;

    static QString lockFolder() { return QStringLiteral("/tmp/ovt-test-ports"); }

    static bool isFree(quint16 port)
    {
        QTcpServer server;
        return server.listen(QHostAddress(QHostAddress::LocalHost), port);
    }

    // Its owner opens the folder to all, also one an older run left closed to other accounts; never
    // through a link, nor one of another account.
    static void openFolder()
    {
        const QByteArray folder = QFile::encodeName(lockFolder());
        ::mkdir(folder.constData(), 01777);
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status;
        if (::fstat(fd, &status) == 0 && status.st_uid == ::geteuid())
            ::fchmod(fd, 01777);
        ::close(fd);
    }

    void take(quint16 port)
    {
        const QByteArray path = QFile::encodeName(lockFolder() + QStringLiteral("/%1.lock").arg(port));
        int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0444);
            if (fd >= 0)
                ::fchmod(fd, 0444);
        }
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !isFree(port)) {
            ::close(fd);
            return;
        }
        m_fd = fd;
        m_port = port;
    }

    int m_fd = -1;
    quint16 m_port = 0;
};

// The certificates and keys of tools/make-solver-test-certs.sh, made once per test program.
class Certificates
{
public:
    // 14 characters of letters, digits and underscores, as the installation's pass phrase.
    static QString passphrase() { return QStringLiteral("Orvanta_test_1"); }

    bool make()
    {
        if (!m_dir.isValid())
            return false;
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"), {QStringLiteral(OVT_SOURCE_DIR "/tools/make-solver-test-certs.sh"),
                                              m_dir.path(), passphrase()});
        return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString path(const char* name) const { return m_dir.path() + u'/' + QLatin1String(name); }

    // A certificate folder as an installation has it: the service's certificate, the client's and
    // its key, each taken from the made files by name (an empty name leaves that file out).
    bool install(const QString& folder, const char* service = "service.crt", const char* client = "client.crt",
                 const char* key = "client.key") const
    {
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            return false;
        const auto copy = [&](const char* from, const char* to) {
            return !*from || QFile::copy(path(from), folder + u'/' + QLatin1String(to));
        };
        return copy(service, SolverSetup::serviceCertificateFile) && copy(client, SolverSetup::clientCertificateFile) &&
               copy(key, SolverSetup::clientKeyFile);
    }

private:
    QTemporaryDir m_dir;
};

// The stand-in service's program, built beside the tests.
inline QString standInProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ovt_vozididez_standin");
}

// What the stand-in is asked to do, written where OVT_VOZIDIDEZ_STANDIN points (the service is started
// without arguments and inherits the environment), and what it recorded.
class StandIn
{
public:
    StandIn(const Certificates& certificates, quint16 port)
    {
        m_config = QJsonObject{
            {QStringLiteral("port"), int(port)},
            {QStringLiteral("certificate"), certificates.path("service.crt")},
            {QStringLiteral("key"), certificates.path("service.key")},
            {QStringLiteral("clientAuthority"), certificates.path("client.crt")},
            {QStringLiteral("recordFolder"), m_dir.path() + QStringLiteral("/record")},
        };
    }

    void set(const char* key, const QJsonValue& value) { m_config.insert(QLatin1String(key), value); }
    // The raw bytes (hex) the stand-in sends for a request code instead of its own reply.
    void script(int code, const char* hex)
    {
        QJsonObject replies = m_config.value(QLatin1String("replies")).toObject();
        replies.insert(QString::number(code), QLatin1String(hex));
        m_config.insert(QStringLiteral("replies"), replies);
    }

    // Writes the configuration and points the environment at it.
    bool apply() const
    {
        const QString path = m_dir.path() + QStringLiteral("/standin.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(QJsonDocument(m_config).toJson());
        file.close();
        qputenv("OVT_VOZIDIDEZ_STANDIN", QFile::encodeName(path));
        return true;
    }

    QStringList events() const
    {
        QFile file(m_dir.path() + QStringLiteral("/record/events.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : events())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // Ends the service's last started process as a crash would (SIGKILL); false when none was noted.
    bool killService() const
    {
        const QStringList lines = events();
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (it->startsWith(QLatin1String("started "))) {
                const qint64 pid = it->mid(8).toLongLong();
                return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
            }
        }
        return false;
    }

    // Waits, with events running, until an event line starts with `prefix`.
    bool waitFor(const QString& prefix, int timeoutMs = 20000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (count(prefix) == 0) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // Every byte TLS session `n` (from 1) received.
    QByteArray session(int n) const
    {
        QFile file(m_dir.path() + QStringLiteral("/record/session-%1.bin").arg(n));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QJsonObject m_config;
};

// The link of a test: the stand-in on the claimed port, the certificates of `folder`, the pass phrase
// in memory, the time fixed when `clock` is given.
inline SolverSetup setupFor(quint16 port, const QString& folder, std::shared_ptr<const CredentialStore> store)
{
    SolverSetup setup;
    setup.program = standInProgram();
    setup.port = port;
    setup.certificateFolders = {folder};
    setup.passphrases = std::move(store);
    setup.clock = []() { return QDateTime::currentDateTime(); };
    return setup;
}

} // namespace solvertest
