#pragma once

// Atomic access to a caller's plain bool flag, which another thread may set at any time (a cancel
// request that a long job polls). The flag stays a plain bool so that it can sit in any object and be
// handed on by pointer.
namespace ovt {

inline bool loadFlag(const bool* flag)
{
    return __atomic_load_n(flag, __ATOMIC_ACQUIRE);
}

inline void storeFlag(bool* flag, bool value)
{
    __atomic_store_n(flag, value, __ATOMIC_RELEASE);
}

} // namespace ovt
