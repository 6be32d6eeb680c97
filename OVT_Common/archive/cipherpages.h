#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The archive's pages read as SQLCipher writes them (its default layout: pages of 1024 bytes, each
// encrypted with AES-256-CBC and authenticated with HMAC-SHA1 over its page number, in the 48 bytes
// kept at its end), for the integrity check made while the program starts.
//
// SQLCipher decrypts each page with a cipher context set up anew for every page; the check reads
// every page of the file, so this is a good part of its time. Here the page key and the MAC key are
// set up once per file, and the check runs on a plain SQLite connection whose file layer hands it the
// decrypted pages. A page that does not authenticate fails the read, as it does in SQLCipher.
namespace storage::detail {

class OVT_COMMON_EXPORT CipherPages
{
public:
    static constexpr int pageSize = 1024;
    static constexpr int saltLength = 16;

    // `pageKey`: the 32-byte key SQLCipher derives from the archive key and `salt` (the file's first
    // 16 bytes).
    CipherPages(const QByteArray& pageKey, const QByteArray& salt);
    ~CipherPages();
    CipherPages(const CipherPages&) = delete;
    CipherPages& operator=(const CipherPages&) = delete;

    bool isValid() const;
    // Page `number` (from 1) of the file, `in`, decrypted into `out` (both pageSize bytes). False when
    // it does not authenticate; a page of zeros (read past the end) gives zeros, as in SQLCipher.
    bool decode(quint32 number, const unsigned char* in, unsigned char* out);

private:
    struct Keys;
    std::unique_ptr<Keys> m_keys;
};

// Archive files up to this size are read whole and decoded on a few threads before the check
// (memory for the file and a small cache); larger ones page by page as the check reads them, with a
// cache of a few megabytes.
constexpr qint64 decodeAheadLimit = 64 * 1024 * 1024;

// The first line of "PRAGMA integrity_check" on the archive file at `path`, read through CipherPages
// with `pageKey`; empty when the file cannot be opened or read so. The file is only read.
OVT_COMMON_EXPORT QString integrityOfPages(const QString& path, const QByteArray& pageKey,
                                           qint64 wholeFileLimit = decodeAheadLimit);

} // namespace storage::detail
