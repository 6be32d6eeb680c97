#include "castkit.h"

#include "castwire.h"
#include "services/threadstart.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long the kit waits for a peer: the connection, its greeting, the answer of a request. A probe on
// a loaded Wi-Fi link answers within a second; 5 s leaves room for a busy machine.
constexpr int connectTimeoutMs = 5000;
constexpr auto answerTimeout = std::chrono::milliseconds(5000);

const char* const portClosed = "user function error: Port is closed";

struct Callbacks
{
    CusNewProcessedImageFn image = nullptr;
    CusNewSpectralImageFn spectrum = nullptr;
    CusFreezeFn freeze = nullptr;
    CusErrorFn error = nullptr;
};

// One connection: its socket, the thread that connects and then reads, and the requests waiting for
// their answers.
class Session
{
public:
    Session(std::string address, unsigned int port, CusConnectFn connectFn, Callbacks callbacks)
        : m_address(std::move(address)), m_port(port), m_connectFn(connectFn), m_callbacks(callbacks)
    {
        m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }

    ~Session()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_wake >= 0)
            ::close(m_wake);
    }

    // False when no thread could be started: the session then never connects.
    bool start(const std::shared_ptr<Session>& self)
    {
        return ovt::startThread(m_thread, "the Cast session", [self]() { self->run(); });
    }

    // Ends the thread; no callback runs once this has returned.
    void stop()
    {
        m_stopping = true;
        if (m_wake >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
        }
        if (m_thread.joinable()) {
            if (m_thread.get_id() == std::this_thread::get_id())
                m_thread.detach();
            else
                m_thread.join();
        }
        markClosed();
    }

    bool connected()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connected && !m_closed;
    }

    // Sends a request and waits for the answer with the same id. False when the link is closed or
    // does not answer in time.
    bool request(const std::vector<std::uint8_t>& message, std::uint32_t id, castwire::Message& answer)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_connected || m_closed)
                return false;
            m_waiting[id];
        }
        if (!send(message)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_waiting.erase(id);
            return false;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool answered = m_changed.wait_for(lock, answerTimeout, [&]() {
            return m_closed || !m_waiting[id].payload.empty();
        });
        answer = std::move(m_waiting[id]);
        m_waiting.erase(id);
        return answered && !answer.payload.empty();
    }

    std::uint32_t nextId() { return m_nextId++; }

private:
    void run()
    {
        const bool up = open();
        if (m_stopping)
            return;
        if (!up) {
            markClosed();
            if (m_connectFn)
                m_connectFn(-1, -1, 0);
            return;
        }
        castwire::Hello hello;
        if (!readHello(hello)) {
            if (m_stopping)
                return;
            markClosed();
            if (m_connectFn)
                m_connectFn(-1, -1, 0);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connected = true;
        }
        if (m_connectFn)
            m_connectFn(static_cast<int>(m_port), hello.imuPort, hello.swMatch);
        readLoop();
    }

    bool open()
    {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<std::uint16_t>(m_port));
        if (inet_pton(AF_INET, m_address.c_str(), &peer.sin_addr) != 1 || m_wake < 0)
            return false;
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0)
            return false;
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
            return true;
        if (errno != EINPROGRESS)
            return false;
        if (waitFor(POLLOUT, connectTimeoutMs) <= 0)
            return false;
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }

    // 1: the socket is ready; 0: timed out; -1: stopped or failed.
    int waitFor(short events, int timeoutMs)
    {
        pollfd fds[2] = {{m_fd, events, 0}, {m_wake, POLLIN, 0}};
        for (;;) {
            const int n = ::poll(fds, 2, timeoutMs);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || m_stopping || (fds[1].revents & POLLIN))
                return -1;
            if (n == 0)
                return 0;
            return 1;
        }
    }

    bool readHello(castwire::Hello& hello)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs);
        castwire::Message message;
        for (;;) {
            const auto result = m_reader.next(message);
            if (result == castwire::Reader::Result::Message)
                return castwire::decodeHello(message, hello);
            if (result == castwire::Reader::Result::Broken)
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || waitFor(POLLIN, static_cast<int>(left)) <= 0 || !receive())
                return false;
        }
    }

    // Reads one buffer's worth of what has arrived into the reader; false at the end of the stream or on
    // an error. Its caller takes the messages out before it reads again, so a probe that keeps the
    // socket full never makes the reader hold more than a message and a read.
    bool receive()
    {
        std::uint8_t buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_reader.feed(buffer, static_cast<std::size_t>(n));
                return true;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            return false;
        }
    }

    void readLoop()
    {
        castwire::Message message;
        for (;;) {
            castwire::Reader::Result result;
            while ((result = m_reader.next(message)) == castwire::Reader::Result::Message) {
                if (!dispatch(message)) {
                    result = castwire::Reader::Result::Broken;
                    break;
                }
            }
            if (result == castwire::Reader::Result::Broken) {
                lost("stream error: the probe sent a message the kit cannot read");
                return;
            }
            const int ready = waitFor(POLLIN, -1);
            if (ready < 0 && m_stopping)
                return;
            if (ready <= 0 || !receive()) {
                lost("stream error: the probe closed the connection");
                return;
            }
        }
    }

    void lost(const char* why)
    {
        if (m_stopping)
            return;
        markClosed();
        if (m_callbacks.error)
            m_callbacks.error(why);
    }

    // False for a message that is not of its type's form.
    bool dispatch(const castwire::Message& message)
    {
        switch (message.type) {
        case castwire::Type::Image: {
            castwire::Image image;
            if (!castwire::decodeImage(message, image))
                return false;
            if (m_callbacks.image) {
                CusProcessedImageInfo info{};
                info.width = image.width;
                info.height = image.height;
                info.bitsPerPixel = image.bitsPerPixel;
                info.imageSize = image.imageSize;
                info.micronsPerPixel = image.micronsPerPixel;
                info.originY = image.originY;
                info.fps = image.fps;
                info.tm = image.tm;
                m_callbacks.image(image.data, &info, 0, nullptr);
            }
            return true;
        }
        case castwire::Type::Spectrum: {
            castwire::Spectrum spectrum;
            if (!castwire::decodeSpectrum(message, spectrum))
                return false;
            if (m_callbacks.spectrum) {
                CusSpectralImageInfo info{};
                info.lines = spectrum.lines;
                info.samples = spectrum.samples;
                info.bitsPerSample = spectrum.bitsPerSample;
                info.pw = spectrum.pw;
                info.period = spectrum.period;
                info.tm = spectrum.tm;
                m_callbacks.spectrum(spectrum.data, &info);
            }
            return true;
        }
        case castwire::Type::Freeze: {
            bool frozen = false;
            if (!castwire::decodeFreeze(message, frozen))
                return false;
            if (m_callbacks.freeze)
                m_callbacks.freeze(frozen ? 1 : 0);
            return true;
        }
        case castwire::Type::Error: {
            std::string text;
            castwire::decodeError(message, text);
            if (m_callbacks.error)
                m_callbacks.error(text.c_str());
            return true;
        }
        case castwire::Type::UserFunctionReply:
        case castwire::Type::ProbeInfoReply: {
            if (message.payload.size() < 4)
                return false;
            const std::uint32_t id = static_cast<std::uint32_t>(message.payload[0])
                                     | static_cast<std::uint32_t>(message.payload[1]) << 8
                                     | static_cast<std::uint32_t>(message.payload[2]) << 16
                                     | static_cast<std::uint32_t>(message.payload[3]) << 24;
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto waiting = m_waiting.find(id);
            if (waiting != m_waiting.end()) {
                waiting->second = message;
                m_changed.notify_all();
            }
            return true;
        }
        default:
            // A probe never sends requests or a second greeting.
            return false;
        }
    }

    bool send(const std::vector<std::uint8_t>& bytes)
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd fd{m_fd, POLLOUT, 0};
                if (::poll(&fd, 1, static_cast<int>(answerTimeout.count())) > 0)
                    continue;
            }
            return false;
        }
        return true;
    }

    void markClosed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    const std::string m_address;
    const unsigned int m_port;
    const CusConnectFn m_connectFn;
    const Callbacks m_callbacks;
    int m_fd = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint32_t> m_nextId{1};
    std::thread m_thread;
    castwire::Reader m_reader;
    std::mutex m_writeMutex;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false;
    bool m_closed = false;
    std::map<std::uint32_t, castwire::Message> m_waiting;
};

struct Kit
{
    std::mutex mutex;
    bool running = false;
    Callbacks callbacks;
    std::shared_ptr<Session> session;
};

Kit& kit()
{
    static Kit instance;
    return instance;
}

// The session in use and the error callback, taken together.
std::shared_ptr<Session> currentSession(CusErrorFn* error)
{
    std::lock_guard<std::mutex> lock(kit().mutex);
    if (error)
        *error = kit().callbacks.error;
    return kit().session;
}

void closeSession()
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(kit().mutex);
        session.swap(kit().session);
    }
    if (session)
        session->stop();
}

} // namespace

extern "C" {

int cusCastDestroy(void)
{
    closeSession();
    std::lock_guard<std::mutex> lock(kit().mutex);
    kit().running = false;
    kit().callbacks = Callbacks();
    return 0;
}

int cusCastDefaultInitParams(CusInitParams* params)
{
    if (!params)
        return -1;
    std::memset(params, 0, sizeof *params);
    params->width = 640;
    params->height = 480;
    return 0;
}

int cusCastInit(const CusInitParams* params)
{
    if (!params || !params->storeDir || params->width <= 0 || params->height <= 0)
        return -1;
    struct stat info{};
    if (::stat(params->storeDir, &info) != 0 || !S_ISDIR(info.st_mode))
        return -1;
    std::lock_guard<std::mutex> lock(kit().mutex);
    if (kit().running)
        return -1;
    kit().callbacks.image = params->newProcessedImageFn;
    kit().callbacks.spectrum = params->newSpectralImageFn;
    kit().callbacks.freeze = params->freezeFn;
    kit().callbacks.error = params->errorFn;
    kit().running = true;
    return 0;
}

int cusCastConnect(const char* ipAddress, unsigned int port, const char* cert, CusConnectFn fn)
{
    (void)cert;
    in_addr address{};
    if (!ipAddress || inet_pton(AF_INET, ipAddress, &address) != 1 || port == 0 || port > 65535)
        return -1;
    closeSession();
    std::lock_guard<std::mutex> lock(kit().mutex);
    if (!kit().running)
        return -1;
    auto session = std::make_shared<Session>(ipAddress, port, fn, kit().callbacks);
    if (!session->start(session))
        return -1;
    kit().session = session;
    return 0;
}

int cusCastDisconnect(void)
{
    closeSession();
    return 0;
}

int cusCastUserFunction(int code, double value, CusReturnFn fn)
{
    CusErrorFn error = nullptr;
    const auto session = currentSession(&error);
    if (!session || !session->connected()) {
        if (error)
            error(portClosed);
        return -1;
    }
    castwire::Request request;
    request.id = session->nextId();
    request.code = code;
    request.value = value;
    castwire::Message answer;
    castwire::Reply reply;
    if (!session->request(castwire::encodeUserFunction(request), request.id, answer)
        || !castwire::decodeReply(answer, reply)) {
        if (error)
            error(session->connected() ? "user function error: no answer from the probe" : portClosed);
        return -1;
    }
    if (fn)
        fn(reply.result, code, value);
    return reply.result;
}

int cusCastProbeInfo(CusProbeInfo* info)
{
    if (!info)
        return -1;
    const auto session = currentSession(nullptr);
    if (!session || !session->connected())
        return -1;
    const std::uint32_t id = session->nextId();
    castwire::Message answer;
    castwire::ProbeInfoReply reply;
    if (!session->request(castwire::encodeProbeInfoRequest(id), id, answer)
        || !castwire::decodeProbeInfoReply(answer, reply))
        return -1;
    info->version = reply.version;
    info->elements = reply.elements;
    info->pitch = reply.pitch;
    info->radius = reply.radius;
    return 0;
}

} // extern "C"
