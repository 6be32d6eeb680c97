#pragma once

// While it lives, this process cannot start a thread, for real: its address space may grow by only a
// little more (too little for a new thread's stack), and threads parked here hold the stacks the C
// library keeps for reuse. Assert only after it has ended: a failing check may need more memory than
// it leaves. Under AddressSanitizer or ThreadSanitizer (which reserve huge address ranges) it does
// nothing and is not active.

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace ovt::test {

class NoNewThreads
{
public:
    // `room`: what the call under test may allocate; well under a thread's stack (8 MB).
    explicit NoNewThreads(long long room = 2 * 1024 * 1024)
    {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        const long long size = addressSpaceSize();
        if (size <= 0 || getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        m_parked.reserve(maxParked);
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(size + room);
        if (lowered.rlim_cur >= m_saved.rlim_cur || setrlimit(RLIMIT_AS, &lowered) != 0)
            return;
        m_lowered = true;
        for (int n = 0; n < maxParked; ++n) {
            try {
                m_parked.emplace_back([this] { park(); });
            } catch (const std::system_error&) {
                m_active = true;
                break;
            } catch (const std::bad_alloc&) {
                // The thread's own state did not fit under the limit either: no start either way.
                m_active = true;
                break;
            }
        }
#endif
    }

    ~NoNewThreads()
    {
        if (m_lowered)
            setrlimit(RLIMIT_AS, &m_saved);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_parked)
            thread.join();
    }

    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

    // True when a std::thread failed to start under it.
    bool active() const { return m_active; }

    // Why it is not active, for a test's skip.
    static constexpr const char* inactiveReason()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return "A sanitizer build reserves address space: thread starts cannot be made to fail";
#else
        return "Threads still start under a lowered address space limit here";
#endif
    }

private:
    static constexpr int maxParked = 64;

    static long long addressSpaceSize()
    {
        std::FILE* file = std::fopen("/proc/self/statm", "r");
        if (!file)
            return -1;
        long long pages = -1;
        if (std::fscanf(file, "%lld", &pages) != 1)
            pages = -1;
        std::fclose(file);
        return pages > 0 ? pages * sysconf(_SC_PAGESIZE) : -1;
    }

    void park()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_released; });
    }

    rlimit m_saved{};
    bool m_lowered = false;
    bool m_active = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::vector<std::thread> m_parked;
};

} // namespace ovt::test
