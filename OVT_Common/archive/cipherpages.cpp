/*
 * Runs SQLite's integrity check over an encrypted archive, decrypting the pages itself.
 * integrityOfPages() registers a temporary file layer that carries the page key and opens the
 * archive through it; openArchiveFile() reads the salt from the start of the file, derives the
 * keys and, for a file within the size limit, decodes it whole on up to four threads. SQLite then
 * gets plain pages from pagesRead(), either copied from that decoded image or decoded one at a
 * time, and a page that fails its MAC becomes a read error. The layer has to stay registered until
 * the connection is closed.
 */
#include "archive/cipherpages.h"

#include "archive/archivekeying.h"
#include "archive/hmacsha1.h"
#include "services/threadstart.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <sqlcipher/sqlite3.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

using storage::detail::CipherPages;

// SQLCipher's page layout: the initialisation vector, then the MAC, in the reserved end of each page.
constexpr int reserveLength = 48;
constexpr int ivLength = 16;
constexpr int macLength = SHA_DIGEST_LENGTH;
// The IV and the MAC take 36 of the 48 reserved bytes. The rounding up to 48 keeps the encrypted
// part a whole number of 16-byte AES blocks, which decryption without padding requires.
constexpr int usableLength = CipherPages::pageSize - reserveLength;
// The MAC key: the page key derived again over the salt with each byte masked, in a few rounds.
constexpr unsigned char macSaltMask = 0x3a;
constexpr int macKeyRounds = 2;
constexpr char plainHeader[CipherPages::saltLength] = "SQLite format 3";
constexpr int checkCacheKib = 8192;
// With the file decoded ahead, a page read again costs a copy: the cache only needs to hold what the
// check works on.
constexpr int decodedCacheKib = 2048;

bool allZero(const unsigned char* bytes, int length)
{
    return std::all_of(bytes, bytes + length, [](unsigned char byte) { return byte == 0; });
}

} // namespace

namespace storage::detail {

// The cipher context with the page key set, and the MAC key as prepared SHA-1 states. decode()
// changes the context with each page, so one instance must not be used by two threads at once.
struct CipherPages::Keys
{
    EVP_CIPHER_CTX* cipher = nullptr;
    HmacSha1Key mac = {};

    ~Keys()
    {
        EVP_CIPHER_CTX_free(cipher);
        OPENSSL_cleanse(&mac, sizeof mac);
    }
};

// Leaves m_keys unset when a length is wrong or the cipher cannot be set up; isValid() is then
// false and decode() refuses each page. The MAC key depends on the salt as well as the page key,
// so an object fits one file.
CipherPages::CipherPages(const QByteArray& pageKey, const QByteArray& salt)
{
    if (pageKey.size() != cipherKeyLength || salt.size() != saltLength)
        return;
    auto keys = std::make_unique<Keys>();
    QByteArray macSalt = salt;
    for (char& byte : macSalt)
        byte = char(byte ^ macSaltMask);
    QByteArray macKey = pbkdf2HmacSha1(pageKey, macSalt, macKeyRounds, cipherKeyLength);
    keys->mac = hmacSha1Key(macKey);
    OPENSSL_cleanse(macKey.data(), size_t(macKey.size()));
    keys->cipher = EVP_CIPHER_CTX_new();
    if (!keys->cipher ||
        EVP_DecryptInit_ex(keys->cipher, EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(pageKey.constData()), nullptr) != 1)
        return;
    m_keys = std::move(keys);
}

CipherPages::~CipherPages() = default;

bool CipherPages::isValid() const
{
    return m_keys != nullptr;
}

// Checks the MAC before decrypting, so a damaged page is not turned into arbitrary plain text.
// Page numbers start at 1. Both buffers hold a full page and may be the same one: the IV and the
// MAC lie behind the decrypted part and are not overwritten.
bool CipherPages::decode(quint32 number, const unsigned char* in, unsigned char* out)
{
    if (!m_keys || number == 0)
        return false;
    // The first page keeps the salt in place of the header's first bytes.
    const int start = number == 1 ? saltLength : 0;
    const unsigned char* iv = in + usableLength;
    // The page number enters the MAC lowest byte first, whatever the machine's byte order: page
    // 258 gives 2, 1, 0, 0. A valid page copied to another position therefore fails.
    const unsigned char counter[4] = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                                      static_cast<unsigned char>(number >> 16),
                                      static_cast<unsigned char>(number >> 24)};
    unsigned char mac[macLength];
    // HMAC in two passes, each from a copy of a prepared state, so that the key need not be hashed
    // again for each page.
    SHA_CTX state = m_keys->mac.inner;
    SHA1_Update(&state, in + start, size_t(usableLength + ivLength - start));
    SHA1_Update(&state, counter, sizeof counter);
    SHA1_Final(mac, &state);
    state = m_keys->mac.outer;
    SHA1_Update(&state, mac, sizeof mac);
    SHA1_Final(mac, &state);
    // A page that is zero throughout has no MAC to match; it is passed on as zeros and not
    // reported as damage.
    if (CRYPTO_memcmp(mac, iv + ivLength, macLength) != 0) {
        if (!allZero(in, pageSize))
            return false;
        std::memset(out, 0, pageSize);
        return true;
    }
    int written = 0;
    int last = 0;
    // Null for cipher and key keeps those set in the constructor and changes just the IV. Padding
    // is off because a page has none; otherwise the final step would try to read the last bytes as
    // padding.
    if (EVP_DecryptInit_ex(m_keys->cipher, nullptr, nullptr, nullptr, iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(m_keys->cipher, 0) != 1 ||
        EVP_DecryptUpdate(m_keys->cipher, out + start, &written, in + start, usableLength - start) != 1 ||
        EVP_DecryptFinal_ex(m_keys->cipher, out + start + written, &last) != 1 ||
        written + last != usableLength - start)
        return false;
    if (out != in)
        std::memcpy(out + usableLength, in + usableLength, reserveLength);
    // Puts back SQLite's header text where the file has the salt. When decoding in place this
    // overwrites the salt, so it must have been read before.
    if (number == 1)
        std::memcpy(out, plainHeader, saltLength);
    return true;
}

} // namespace storage::detail

namespace {

// A file layer over SQLite's own: the archive file (the connection's main database) reads through
// CipherPages and is never written; every other file (the log and its index) is SQLite's own. A log
// with frames is refused: they would be encrypted.
struct PagesLayer
{
    sqlite3_vfs vfs = {};
    sqlite3_vfs* base = nullptr;
    QByteArray pageKey;
    QByteArray name;
    bool decodeAhead = false;
};

// The whole archive file read at once and decoded on a few threads before the check starts; the
// pages that did not authenticate are marked.
struct DecodedFile
{
    std::vector<unsigned char> bytes;
    // One char per page and not a vector of bool, whose packed bits would have threads that mark
    // neighbouring pages writing to the same byte.
    std::vector<char> failed;
};

struct PagesFile
{
    sqlite3_file file; // first: SQLite hands the layer this
    sqlite3_file* real;
    CipherPages* pages;
    DecodedFile* decoded;
};

// Each page once, on a few threads: the check would otherwise decrypt on its own thread, and again
// for every page it reads a second time.
DecodedFile* decodeWholeFile(sqlite3_file* real, const QByteArray& pageKey, const QByteArray& salt)
{
    constexpr int pageSize = CipherPages::pageSize;
    sqlite3_int64 size = 0;
    // A null result sends pagesRead() back to decoding page by page, so a file refused here can
    // still be checked. The upper limit exists because xRead takes its length as an int.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || size <= 0 || size % pageSize != 0 ||
        size > std::numeric_limits<int>::max())
        return nullptr;
    auto decoded = std::make_unique<DecodedFile>();
    decoded->bytes.resize(size_t(size));
    if (real->pMethods->xRead(real, decoded->bytes.data(), int(size), 0) != SQLITE_OK)
        return nullptr;
    const qint64 pageCount = size / pageSize;
    decoded->failed.assign(size_t(pageCount), 0);
    // hardware_concurrency() may return 0 when the number is unknown; the lower bound then gives
    // one thread.
    const qint64 threads = qBound(qint64(1), qint64(std::thread::hardware_concurrency()), qint64(4));
    const auto decodeRange = [&decoded, &pageKey, &salt](qint64 first, qint64 end) {
        // Each range has its own cipher context and touches only its own pages and marks, so no
        // lock is needed.
        CipherPages pages(pageKey, salt);
        for (qint64 page = first; page < end; ++page) {
            unsigned char* bytes = decoded->bytes.data() + page * pageSize;
            if (!pages.decode(quint32(page + 1), bytes, bytes))
                decoded->failed[size_t(page)] = 1;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads));
    // Rounded up so that no page is left over: 10 pages on 4 threads give shares of 3, that is
    // pages 0-2, 3-5, 6-8 and 9. The calling thread takes the first share itself.
    const qint64 share = (pageCount + threads - 1) / threads;
    for (qint64 first = share; first < pageCount; first += share) {
        const qint64 end = std::min(pageCount, first + share);
        std::thread helper;
        if (ovt::startThread(helper, "page decoding", decodeRange, first, end))
            helpers.push_back(std::move(helper));
        else
            decodeRange(first, end); // no thread to be had: here, then
    }
    decodeRange(0, std::min(pageCount, share));
    // The helpers use locals of this function by reference, so they must all have ended before it
    // returns.
    for (std::thread& helper : helpers)
        helper.join();
    return decoded.release();
}

PagesLayer* layerOf(sqlite3_vfs* vfs)
{
    return static_cast<PagesLayer*>(vfs->pAppData);
}

PagesFile* pagesFile(sqlite3_file* file)
{
    return reinterpret_cast<PagesFile*>(file);
}

// Also clears up after a failed open, when real has no methods if the base layer did not open it.
// The PagesFile memory itself belongs to SQLite and is not freed here.
int pagesClose(sqlite3_file* file)
{
    PagesFile* f = pagesFile(file);
    const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    sqlite3_free(f->real);
    delete f->pages;
    delete f->decoded;
    f->decoded = nullptr;
    f->real = nullptr;
    f->pages = nullptr;
    return rc;
}

// SQLite may ask for part of a page, but a page can only be authenticated whole. A request for 16
// bytes at offset 24 gives page 0, within 24 and length 16: the full page is decoded into plain
// and those bytes are copied out. A longer request is served page by page.
int pagesRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    PagesFile* f = pagesFile(file);
    constexpr int pageSize = CipherPages::pageSize;
    unsigned char raw[pageSize];
    unsigned char plain[pageSize];
    auto* to = static_cast<unsigned char*>(buffer);
    bool cutShort = false;
    while (amount > 0) {
        const sqlite3_int64 page = offset / pageSize;
        const int within = int(offset % pageSize);
        const int length = std::min(amount, pageSize - within);
        if (f->decoded && page < sqlite3_int64(f->decoded->failed.size())) {
            if (f->decoded->failed[size_t(page)])
                return SQLITE_IOERR_READ;
            std::memcpy(to, f->decoded->bytes.data() + page * pageSize + within, size_t(length));
            to += length;
            offset += length;
            amount -= length;
            continue;
        }
        const int rc = f->real->pMethods->xRead(f->real, raw, pageSize, page * pageSize);
        // The base layer fills the missing part of a short read with zeros, so an all-zero buffer
        // is taken as nothing stored here. A page cut off in the middle has other bytes and is
        // reported as a read error.
        if (rc == SQLITE_IOERR_SHORT_READ && allZero(raw, pageSize)) {
            // Past the end: zeros, as SQLite expects of a short read.
            std::memset(to, 0, size_t(length));
            cutShort = true;
        } else if (rc != SQLITE_OK) {
            return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
        } else {
            // A full page is decoded straight into SQLite's buffer; a part goes through plain, as
            // decode() writes a whole page and would run past the end.
            unsigned char* target = length == pageSize ? to : plain;
            if (!f->pages->decode(quint32(page + 1), raw, target))
                return SQLITE_IOERR_READ;
            if (target == plain)
                std::memcpy(to, plain + within, size_t(length));
        }
        to += length;
        offset += length;
        amount -= length;
    }
    return cutShort ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

// The connection is opened for writing, so the refusal has to come from here and from
// pagesTruncate().
int pagesWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_IOERR_WRITE;
}

int pagesTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_IOERR_TRUNCATE;
}

sqlite3_file* realOf(sqlite3_file* file)
{
    return pagesFile(file)->real;
}

// This and the calls after it go to the real file. Its size needs no conversion, as a decoded page
// is as long as an encrypted one, and its locks are those that other connections to the archive
// see.
int pagesSync(sqlite3_file* file, int flags)
{
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int pagesFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int pagesLock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int pagesUnlock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int pagesCheckReservedLock(sqlite3_file* file, int* out)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}

int pagesFileControl(sqlite3_file* file, int op, void* argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int pagesSectorSize(sqlite3_file* file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int pagesDeviceCharacteristics(sqlite3_file* file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

int pagesShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** map)
{
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, map);
}

int pagesShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}

void pagesShmBarrier(sqlite3_file* file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int pagesShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

// Version 2: no memory-mapped reads, which would hand SQLite the encrypted bytes.
const sqlite3_io_methods pagesMethods = {
    2, pagesClose, pagesRead, pagesWrite, pagesTruncate, pagesSync, pagesFileSize, pagesLock, pagesUnlock,
    pagesCheckReservedLock, pagesFileControl, pagesSectorSize, pagesDeviceCharacteristics, pagesShmMap, pagesShmLock,
    pagesShmBarrier, pagesShmUnmap, nullptr, nullptr};

// SQLite calls xClose only when pMethods is set, so a failed open has to release everything here
// and leave it null. It is set last, once the file can be read.
int openArchiveFile(PagesLayer* layer, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    PagesFile* f = pagesFile(file);
    f->file.pMethods = nullptr;
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(layer->base->szOsFile));
    f->pages = nullptr;
    f->decoded = nullptr;
    if (!f->real)
        return SQLITE_NOMEM;
    // Zeroed so that pagesClose() finds null methods if the base open fails before setting them.
    std::memset(f->real, 0, size_t(layer->base->szOsFile));
    int rc = layer->base->xOpen(layer->base, name, f->real, flags, outFlags);
    unsigned char salt[CipherPages::saltLength];
    if (rc == SQLITE_OK && f->real->pMethods->xRead(f->real, salt, sizeof salt, 0) != SQLITE_OK)
        rc = SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) {
        const QByteArray fileSalt(reinterpret_cast<const char*>(salt), sizeof salt);
        f->pages = new CipherPages(layer->pageKey, fileSalt);
        if (!f->pages->isValid())
            rc = SQLITE_CANTOPEN;
        else if (layer->decodeAhead)
            f->decoded = decodeWholeFile(f->real, layer->pageKey, fileSalt);
    }
    if (rc != SQLITE_OK) {
        pagesClose(file);
        return rc;
    }
    f->file.pMethods = &pagesMethods;
    return SQLITE_OK;
}

// Only the main database gets a PagesFile. Other files are opened by the base layer directly in
// SQLite's memory, and later calls on them bypass this layer.
int layerOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    PagesLayer* layer = layerOf(vfs);
    if (flags & SQLITE_OPEN_MAIN_DB)
        return openArchiveFile(layer, name, file, flags, outFlags);
    const int rc = layer->base->xOpen(layer->base, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_WAL))
        return rc;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) == SQLITE_OK && size == 0)
        return SQLITE_OK;
    // SQLite does not close a file whose open failed, so the log is closed here, before its
    // methods are cleared.
    file->pMethods->xClose(file);
    file->pMethods = nullptr;
    return SQLITE_CANTOPEN;
}

// This and the functions after it pass on base in place of vfs, because the base layer expects its
// own structure.
int layerDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xDelete(base, name, syncDir);
}

int layerAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xAccess(base, name, flags, out);
}

int layerFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xFullPathname(base, name, size, out);
}

void* layerDlOpen(sqlite3_vfs* vfs, const char* name)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xDlOpen(base, name);
}

void layerDlError(sqlite3_vfs* vfs, int size, char* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    base->xDlError(base, size, out);
}

void (*layerDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xDlSym(base, handle, symbol);
}

void layerDlClose(sqlite3_vfs* vfs, void* handle)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    base->xDlClose(base, handle);
}

int layerRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xRandomness(base, size, out);
}

int layerSleep(sqlite3_vfs* vfs, int microseconds)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xSleep(base, microseconds);
}

int layerCurrentTime(sqlite3_vfs* vfs, double* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xCurrentTime(base, out);
}

int layerGetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}

// Part of the VFS structure from version 2 on, which is why registerLayer() refuses an older base.
int layerCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    sqlite3_vfs* base = layerOf(vfs)->base;
    return base->xCurrentTimeInt64(base, out);
}

// A layer of its own for each check, under a name of its own: it carries that check's key.
bool registerLayer(PagesLayer& layer, const QByteArray& pageKey)
{
    // Atomic, so that checks running at the same time get different names; the first is
    // ovt-pages-1.
    static std::atomic<int> counter{0};
    layer.base = sqlite3_vfs_find(nullptr);
    if (!layer.base || layer.base->iVersion < 2)
        return false;
    layer.pageKey = pageKey;
    layer.name = "ovt-pages-" + QByteArray::number(++counter);
    sqlite3_vfs& vfs = layer.vfs;
    vfs.iVersion = 2;
    // SQLite allocates this much for a file of the layer, and the memory holds either a PagesFile
    // or the base layer's own structure, so the larger size counts.
    vfs.szOsFile = std::max(int(sizeof(PagesFile)), layer.base->szOsFile);
    vfs.mxPathname = layer.base->mxPathname;
    // SQLite keeps the pointer to vfs, which in turn points to the name and the layer, so the
    // layer must neither move nor end while registered.
    vfs.zName = layer.name.constData();
    vfs.pAppData = &layer;
    vfs.xOpen = layerOpen;
    vfs.xDelete = layerDelete;
    vfs.xAccess = layerAccess;
    vfs.xFullPathname = layerFullPathname;
    vfs.xDlOpen = layerDlOpen;
    vfs.xDlError = layerDlError;
    vfs.xDlSym = layerDlSym;
    vfs.xDlClose = layerDlClose;
    vfs.xRandomness = layerRandomness;
    vfs.xSleep = layerSleep;
    vfs.xCurrentTime = layerCurrentTime;
    vfs.xGetLastError = layerGetLastError;
    vfs.xCurrentTimeInt64 = layerCurrentTimeInt64;
    // The 0 leaves the default layer in place; a connection uses this one only by naming it.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
}

} // namespace

namespace storage::detail {

// Returns the first row of the check, which is "ok" for a sound archive and otherwise describes a
// problem. An empty string means that the check gave no row, for instance because the key is wrong
// or the log has frames.
QString integrityOfPages(const QString& path, const QByteArray& pageKey, qint64 wholeFileLimit)
{
    PagesLayer layer;
    layer.decodeAhead = QFileInfo(path).size() <= wholeFileLimit;
    if (!registerLayer(layer, pageKey)) {
        qWarning() << "The archive's page reader could not be set up";
        return QString();
    }
    QString verdict;
    sqlite3* db = nullptr;
    // Opened for writing although nothing is written: only so does SQLite remove the log and its index
    // again when it closes.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, layer.name.constData()) ==
        SQLITE_OK) {
        // A page read again costs a read and its decryption here, not SQLCipher's set-up: a cache of
        // a few megabytes checks as fast as one of the whole file, which may be hundreds.
        const QByteArray cacheSetting =
            "PRAGMA cache_size = -" + QByteArray::number(layer.decodeAhead ? decodedCacheKib : checkCacheKib);
        sqlite3_stmt* check = nullptr;
        if (sqlite3_exec(db, cacheSetting.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        }
        // The order matters: sqlite3_close() refuses while a statement is open, and closing still
        // uses the layer, which is therefore unregistered last. Finalizing and closing accept
        // null, so these steps also run after a failure above.
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    sqlite3_vfs_unregister(&layer.vfs);
    return verdict;
}

} // namespace storage::detail
