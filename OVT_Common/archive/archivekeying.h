#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QString>

// The key statement of an archive connection.
//
// SQLCipher turns the archive key into the page key with PBKDF2-HMAC-SHA1 (64,000 rounds over the
// 16-byte salt at the start of the file); through OpenSSL's generic interface that costs tens of
// milliseconds, once for every connection. The same derivation is made here on the hash's block
// function, once per archive key and salt in the process, and given to SQLCipher as its raw key: the
// pages are encrypted and authenticated exactly as with the key itself, so either opens the file.
namespace storage::detail {

// SQLCipher's key derivation: its rounds and key length.
constexpr int cipherKdfRounds = 64000;
constexpr int cipherKeyLength = 32;
constexpr int cipherSaltLength = 16;

// PBKDF2 with HMAC-SHA1 of `passphrase` over `salt`: `length` bytes after `rounds` rounds.
OVT_COMMON_EXPORT QByteArray pbkdf2HmacSha1(const QByteArray& passphrase, const QByteArray& salt, int rounds,
                                            int length);

// "PRAGMA key = ..." for a connection of the archive file at `path` keyed with `key`: the derived raw
// key with the file's salt, or with a new random salt for a file that is missing or empty (SQLCipher
// writes it into the new file). A key that is a raw key already, or a file too short to hold a salt,
// gets the key statement with the key itself, as SQLCipher would take it.
OVT_COMMON_EXPORT QString keyStatement(const QString& key, const QString& path);

// The 32-byte page key SQLCipher derives from `key` for the existing archive file at `path` (derived
// once, as for keyStatement); empty for a raw key or a file without a salt.
OVT_COMMON_EXPORT QByteArray pageKey(const QString& key, const QString& path);

// Starts deriving the key that keyStatement will want for `path` on a thread of its own, so that the
// connection that opens the file later finds it ready (or waits for it rather than deriving again).
OVT_COMMON_EXPORT void prepareKey(const QString& key, const QString& path);

} // namespace storage::detail
