#include "archive/archivekeying.h"
#include "archive/hmacsha1.h"
#include "services/threadstart.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include <openssl/crypto.h>

namespace {

constexpr int digestLength = SHA_DIGEST_LENGTH; // 20
constexpr int blockLength = SHA_CBLOCK;         // 64
// Fewer rounds than these derive a block faster than a thread starts.
constexpr int roundsWorthAThread = 1000;

// The state of a SHA-1 that has hashed one block: the HMAC's inner or outer key block.
SHA_CTX keyedState(const unsigned char* keyBlock, unsigned char pad)
{
    unsigned char block[blockLength];
    for (int i = 0; i < blockLength; ++i)
        block[i] = keyBlock[i] ^ pad;
    SHA_CTX state;
    SHA1_Init(&state);
    SHA1_Update(&state, block, blockLength);
    OPENSSL_cleanse(block, sizeof block);
    return state;
}

void storeBigEndian(unsigned int value, unsigned char* out)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// Runs of the block function on the 20-byte messages that follow a key block (64 + 20 bytes in all,
// padded as SHA-1 pads them): the inner and outer hashes of HMAC after its first round.
class DigestBlock
{
public:
    DigestBlock()
    {
        m_block[digestLength] = 0x80;
        storeBigEndian((blockLength + digestLength) * 8, m_block + blockLength - 4);
    }
    ~DigestBlock()
    {
        OPENSSL_cleanse(m_block, sizeof m_block);
        OPENSSL_cleanse(&m_state, sizeof m_state);
    }

    void hash(const SHA_CTX& keyed, unsigned char* digest)
    {
        std::memcpy(m_block, digest, digestLength);
        m_state.h0 = keyed.h0;
        m_state.h1 = keyed.h1;
        m_state.h2 = keyed.h2;
        m_state.h3 = keyed.h3;
        m_state.h4 = keyed.h4;
        SHA1_Transform(&m_state, m_block);
        storeBigEndian(m_state.h0, digest);
        storeBigEndian(m_state.h1, digest + 4);
        storeBigEndian(m_state.h2, digest + 8);
        storeBigEndian(m_state.h3, digest + 12);
        storeBigEndian(m_state.h4, digest + 16);
    }

private:
    unsigned char m_block[blockLength] = {};
    SHA_CTX m_state = {};
};

// Block `index` (from 1) of the derived key: T = U1 ^ U2 ^ ... with U1 = HMAC(P, S || INT(index)).
void deriveBlock(const SHA_CTX& inner, const SHA_CTX& outer, const QByteArray& salt, unsigned int index, int rounds,
                 unsigned char* t)
{
    unsigned char u[digestLength];
    unsigned char counter[4];
    storeBigEndian(index, counter);
    // The salt makes the first message of any length.
    SHA_CTX first = inner;
    SHA1_Update(&first, salt.constData(), size_t(salt.size()));
    SHA1_Update(&first, counter, sizeof counter);
    SHA1_Final(u, &first);
    DigestBlock block;
    block.hash(outer, u);
    std::memcpy(t, u, digestLength);
    for (int round = 1; round < rounds; ++round) {
        block.hash(inner, u);
        block.hash(outer, u);
        for (int j = 0; j < digestLength; ++j)
            t[j] ^= u[j];
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(&first, sizeof first);
}

// Derived keys by salt and archive key, each derived once: who asks while it is being derived waits
// for it. Salts chosen by an early derivation for archive files that do not exist yet, by path. Never
// destroyed: a derivation started early may still run when a start ends.
struct DerivedKeys
{
    QMutex mutex;
    QHash<QByteArray, std::shared_future<QByteArray>> bySaltAndKey;
    QHash<QString, QByteArray> newFileSalts;
};

DerivedKeys& derivedKeys()
{
    static auto* keys = new DerivedKeys;
    return *keys;
}

QByteArray derivedKey(const QByteArray& passphrase, const QByteArray& salt)
{
    DerivedKeys& keys = derivedKeys();
    const QByteArray lookup = salt + passphrase;
    std::promise<QByteArray> promise;
    {
        QMutexLocker lock(&keys.mutex);
        const auto found = keys.bySaltAndKey.constFind(lookup);
        if (found != keys.bySaltAndKey.cend()) {
            const std::shared_future<QByteArray> pending = found.value();
            lock.unlock();
            return pending.get();
        }
        keys.bySaltAndKey.insert(lookup, promise.get_future().share());
    }
    const QByteArray key = storage::detail::pbkdf2HmacSha1(passphrase, salt, storage::detail::cipherKdfRounds,
                                                           storage::detail::cipherKeyLength);
    promise.set_value(key);
    return key;
}

// From the operating system's random source: the cipher library's own generator would first be set up on
// the GUI thread, a few milliseconds of every start with a new archive.
QByteArray randomSalt()
{
    static_assert(storage::detail::cipherSaltLength % sizeof(quint32) == 0, "the salt is whole words");
    quint32 words[storage::detail::cipherSaltLength / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

// The salt of the archive file at `path`; empty when the file cannot hold one. A missing or empty file
// (`isNew`) gets a new salt: the one chosen for it by an early derivation when `take`, else a fresh one
// kept for it (`take` false, the early derivation itself).
QByteArray fileSalt(const QString& path, bool take, bool* isNew)
{
    QFile file(path);
    *isNew = !file.exists() || file.size() == 0;
    DerivedKeys& keys = derivedKeys();
    if (*isNew) {
        QMutexLocker lock(&keys.mutex);
        if (take)
            return keys.newFileSalts.contains(path) ? keys.newFileSalts.take(path) : randomSalt();
        QByteArray& salt = keys.newFileSalts[path];
        if (salt.isEmpty())
            salt = randomSalt();
        return salt;
    }
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray salt = file.read(storage::detail::cipherSaltLength);
    return salt.size() == storage::detail::cipherSaltLength ? salt : QByteArray();
}

QString passphraseStatement(const QString& key)
{
    QString quoted = key;
    quoted.replace(u'\'', QLatin1String("''"));
    return QStringLiteral("PRAGMA key = '%1';").arg(quoted);
}

QString rawKeyStatement(const QByteArray& key, const QByteArray& salt)
{
    // x'...' inside the string literal, its quotes doubled.
    return QStringLiteral("PRAGMA key = 'x''%1''';").arg(QString::fromLatin1((key + salt).toHex()));
}

// SQLCipher takes x'<64 or 96 hex digits>' as a raw key (and salt) rather than a passphrase.
bool isRawKey(const QString& key)
{
    static const QRegularExpression raw(QStringLiteral("^x'([0-9A-Fa-f]{64}|[0-9A-Fa-f]{96})'$"));
    return raw.match(key).hasMatch();
}

} // namespace

namespace storage::detail {

HmacSha1Key hmacSha1Key(const QByteArray& key)
{
    unsigned char keyBlock[blockLength] = {};
    if (key.size() > blockLength)
        SHA1(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()), keyBlock);
    else
        std::memcpy(keyBlock, key.constData(), size_t(key.size()));
    const HmacSha1Key keyed{keyedState(keyBlock, 0x36), keyedState(keyBlock, 0x5c)};
    OPENSSL_cleanse(keyBlock, sizeof keyBlock);
    return keyed;
}

QByteArray pbkdf2HmacSha1(const QByteArray& passphrase, const QByteArray& salt, int rounds, int length)
{
    if (rounds < 1 || length < 1)
        return QByteArray();
    HmacSha1Key key = hmacSha1Key(passphrase);
    const SHA_CTX& inner = key.inner;
    const SHA_CTX& outer = key.outer;

    // The blocks of the key are independent: each gets a thread of its own but the last, when it takes
    // longer than starting the thread (the archive key's rounds do; the page reader's MAC key, of two
    // rounds, does not).
    const int blocks = (length + digestLength - 1) / digestLength;
    const bool onHelpers = rounds >= roundsWorthAThread;
    std::vector<unsigned char> derived(size_t(blocks) * digestLength);
    // A block whose thread does not start is derived here, after the last.
    const auto blockAt = [&derived](int index) { return derived.data() + size_t(index - 1) * digestLength; };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(blocks - 1));
    std::vector<int> here;
    for (int index = 1; index < blocks; ++index) {
        std::thread helper;
        if (onHelpers && ovt::startThread(helper, "a key block", deriveBlock, std::cref(inner), std::cref(outer),
                                          std::cref(salt), unsigned(index), rounds, blockAt(index)))
            helpers.push_back(std::move(helper));
        else
            here.push_back(index);
    }
    here.push_back(blocks);
    for (const int index : here)
        deriveBlock(inner, outer, salt, unsigned(index), rounds, blockAt(index));
    for (std::thread& helper : helpers)
        helper.join();
    const QByteArray result(reinterpret_cast<const char*>(derived.data()), length);
    OPENSSL_cleanse(derived.data(), derived.size());
    OPENSSL_cleanse(&key, sizeof key);
    return result;
}

QString keyStatement(const QString& key, const QString& path)
{
    if (isRawKey(key))
        return passphraseStatement(key);
    bool isNew = false;
    const QByteArray salt = fileSalt(path, true, &isNew);
    if (salt.isEmpty())
        return passphraseStatement(key);
    const QByteArray derived = derivedKey(key.toUtf8(), salt);
    // An existing file's salt is SQLCipher's to read; a new file takes the one given.
    return rawKeyStatement(derived, isNew ? salt : QByteArray());
}

QByteArray pageKey(const QString& key, const QString& path)
{
    // A new file's salt is chosen for its first connection: not taken here.
    const QFileInfo info(path);
    if (isRawKey(key) || !info.exists() || info.size() == 0)
        return QByteArray();
    bool isNew = false;
    const QByteArray salt = fileSalt(path, false, &isNew);
    if (salt.isEmpty() || isNew)
        return QByteArray();
    return derivedKey(key.toUtf8(), salt);
}

void prepareKey(const QString& key, const QString& path)
{
    if (isRawKey(key))
        return;
    bool isNew = false;
    const QByteArray salt = fileSalt(path, false, &isNew);
    if (salt.isEmpty())
        return;
    const QByteArray passphrase = key.toUtf8();
    // Without a thread the key is derived when it is needed.
    std::thread ahead;
    if (ovt::startThread(ahead, "the early key derivation", [passphrase, salt] { derivedKey(passphrase, salt); }))
        ahead.detach();
}

} // namespace storage::detail
