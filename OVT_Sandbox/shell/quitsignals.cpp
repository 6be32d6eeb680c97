#include "quitsignals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct HandledSignal
{
    int number;
    const char* name;
};

constexpr HandledSignal handledSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
constexpr size_t handledCount = sizeof(handledSignals) / sizeof(handledSignals[0]);

// What the handler reaches: the socket's write end while an instance is installed, else -1. The
// actions it replaced, one instance at a time.
std::atomic<int> s_writeFd{-1};
struct sigaction s_previous[handledCount];
bool s_replaced[handledCount] = {};

void onSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    const int fd = s_writeFd.load();
    if (fd >= 0) {
        // A full socket already holds a request to quit; nothing else may be done here.
        const ssize_t written = ::write(fd, &byte, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

const char* signalName(int number)
{
    for (const HandledSignal& handled : handledSignals) {
        if (handled.number == number)
            return handled.name;
    }
    return "a signal";
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit)
    : m_quit(quit ? std::move(quit) : std::function<void()>([] { QCoreApplication::quit(); }))
{
    if (s_writeFd.load() >= 0) {
        qWarning() << "The quit signals are handed over already; this hand-over is not installed";
        return;
    }
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        qWarning() << "No socket for the quit signals, they end the program without its quit:"
                   << std::strerror(errno);
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    s_writeFd.store(m_writeFd);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < handledCount; ++i) {
        struct sigaction current = {};
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (::sigaction(handledSignals[i].number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        s_replaced[i] = ::sigaction(handledSignals[i].number, &action, &s_previous[i]) == 0;
        if (!s_replaced[i])
            qWarning() << "No handler for" << handledSignals[i].name << std::strerror(errno);
    }
    m_installed = true;
}

QuitSignals::~QuitSignals()
{
    m_notifier.reset();
    if (m_installed) {
        for (size_t i = 0; i < handledCount; ++i) {
            if (s_replaced[i])
                ::sigaction(handledSignals[i].number, &s_previous[i], nullptr);
            s_replaced[i] = false;
        }
        s_writeFd.store(-1);
    }
    if (m_readFd >= 0)
        ::close(m_readFd);
    if (m_writeFd >= 0)
        ::close(m_writeFd);
}

bool QuitSignals::installed() const
{
    return m_installed;
}

void QuitSignals::arm()
{
    if (!m_installed || m_notifier)
        return;
    // Made here, not earlier: a notifier is served by whichever loop runs, a start-up dialog's too.
    m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readSignals(); });
}

void QuitSignals::readSignals()
{
    QStringList received;
    unsigned char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(m_readFd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            received << QLatin1String(signalName(bytes[i]));
    }
    if (received.isEmpty())
        return;
    // A second signal while the quit runs asks for the same quit; it never cuts the quit short.
    qDebug().noquote() << received.join(QStringLiteral(", ")) + QStringLiteral(" received: quitting as the Quit action does");
    m_quit();
}
