#pragma once

#include "ovt_common_global.h"

#include <QByteArray>

// SHA-1's states and block function are deprecated as an interface, not as code: they are what the
// digest functions run on (with the processor's SHA instructions where there are some), and they let
// an HMAC key be hashed once and reused.
#ifndef OPENSSL_SUPPRESS_DEPRECATED
#define OPENSSL_SUPPRESS_DEPRECATED
#endif
#include <openssl/sha.h>

namespace storage::detail {

// HMAC-SHA1 keyed once: the SHA-1 states that have hashed the key's inner and outer block, from which
// every MAC under the key starts.
struct HmacSha1Key
{
    SHA_CTX inner;
    SHA_CTX outer;
};

// The states for `key` (a key longer than a block is hashed first, as HMAC does).
OVT_COMMON_EXPORT HmacSha1Key hmacSha1Key(const QByteArray& key);

} // namespace storage::detail
