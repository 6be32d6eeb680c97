#pragma once

// Starting a std::thread without the exception its constructor throws when the system gives no thread
// (thread limit, no memory for its stack):
//
//     std::thread helper;
//     if (!ovt::startThread(helper, "page decoding", decodeRange, first, end))
//         decodeRange(first, end); // no thread to be had: here, then
//
// Each caller decides what it does without the thread; the failure is logged here, once.

#include <QtGlobal>

#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace ovt {

// Starts `function(args...)` on a new thread held by `out` (which must hold none). False, with `out`
// left empty and one warning naming `what`, when no thread could be started or the callable could not
// be copied for it.
template <typename Function, typename... Args>
bool startThread(std::thread& out, const char* what, Function&& function, Args&&... args) noexcept
{
    try {
        out = std::thread(std::forward<Function>(function), std::forward<Args>(args)...);
        return true;
    } catch (const std::system_error& error) {
        qWarning("No thread could be started for %s: %s", what, error.what());
    } catch (const std::bad_alloc&) {
        qWarning("No thread could be started for %s: out of memory", what);
    }
    return false;
}

} // namespace ovt
