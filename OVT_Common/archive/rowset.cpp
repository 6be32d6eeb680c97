/*
 * Holds a set of row ids and makes it usable inside SQLite statements. Ids from 0 up to but not
 * including denseLimit are single bits in m_words, the others go to m_other, and m_count has to
 * follow each change in either. In SQL, collectRow and finishSet form an aggregate that returns
 * the set as a blob, and containsRow tests an id against such a blob; toBytes and fromBytes define
 * the format between them. prepare has to succeed on a connection before its statements can rely
 * on these functions.
 */
#include "archive/rowset.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <cstring>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

void RowSet::insert(qint64 id)
{
    if (id < 0 || id >= denseLimit) {
        const qsizetype before = m_other.size();
        m_other.insert(id);
        // The count grows by the difference in size, so an id that is already present changes
        // nothing.
        m_count += m_other.size() - before;
        return;
    }
    // Id 130 is bit 2 of word 2, as 130 = 2 * 64 + 2.
    const std::size_t word = std::size_t(id / 64);
    // Doubling keeps ascending ids from causing a resize for each new word, word + 1 covers a jump
    // to a distant id, and the cap stops the growth at the dense range.
    if (word >= m_words.size())
        m_words.resize(std::min(std::max(word + 1, m_words.size() * 2), std::size_t(denseLimit / 64)));
    const quint64 bit = quint64(1) << (id % 64);
    if (!(m_words[word] & bit)) {
        m_words[word] |= bit;
        ++m_count;
    }
}

void RowSet::remove(qint64 id)
{
    if (id < 0 || id >= denseLimit) {
        m_count -= m_other.remove(id) ? 1 : 0;
        return;
    }
    const std::size_t word = std::size_t(id / 64);
    const quint64 bit = quint64(1) << (id % 64);
    // A word beyond the end of the vector means that the id is not in the set. The vector is not
    // shortened here; toBytes leaves out the empty end.
    if (word < m_words.size() && (m_words[word] & bit)) {
        m_words[word] &= ~bit;
        --m_count;
    }
}

bool RowSet::contains(qint64 id) const
{
    if (id < 0 || id >= denseLimit)
        return m_other.contains(id);
    const std::size_t word = std::size_t(id / 64);
    return word < m_words.size() && (m_words[word] >> (id % 64)) & 1;
}

QList<qint64> RowSet::ids() const
{
    QList<qint64> all;
    all.reserve(m_count);
    QList<qint64> other = m_other.values();
    // Sorting lets three stretches follow each other in ascending order: the negative ids, the
    // bits, then the ids from denseLimit upward.
    std::sort(other.begin(), other.end());
    auto next = other.cbegin();
    while (next != other.cend() && *next < 0)
        all.append(*next++);
    for (std::size_t word = 0; word < m_words.size(); ++word) {
        // bits & (bits - 1) clears the lowest set bit, so the loop runs once per id: 0b1010 in
        // word 1 gives 65 and 67.
        for (quint64 bits = m_words[word]; bits; bits &= bits - 1)
            all.append(qint64(word) * 64 + __builtin_ctzll(bits));
    }
    while (next != other.cend())
        all.append(*next++);
    return all;
}

// The words (without those that end the vector empty), then the other ids, each count first.
QByteArray RowSet::toBytes() const
{
    if (m_count == 0)
        return QByteArray("", 0);
    std::size_t words = m_words.size();
    while (words > 0 && m_words[words - 1] == 0)
        --words;
    const qint64 wordCount = qint64(words);
    const qint64 otherCount = m_other.size();
    // The set {1, 65, -5} takes five cells of 8 bytes: the count 2, the words 2 and 2, the count 1
    // and the id -5.
    QByteArray bytes(qsizetype(sizeof(qint64) * (2 + words + m_other.size())), Qt::Uninitialized);
    char* at = bytes.data();
    std::memcpy(at, &wordCount, sizeof wordCount);
    at += sizeof wordCount;
    if (words > 0)
        std::memcpy(at, m_words.data(), words * sizeof(quint64));
    at += words * sizeof(quint64);
    std::memcpy(at, &otherCount, sizeof otherCount);
    at += sizeof otherCount;
    for (const qint64 id : m_other) {
        std::memcpy(at, &id, sizeof id);
        at += sizeof id;
    }
    return bytes;
}

std::optional<RowSet> RowSet::fromBytes(const QByteArray& bytes)
{
    RowSet set;
    if (bytes.isEmpty())
        return set;
    // Copied with memcpy, because the bytes need not be aligned for a qint64.
    const auto read = [&bytes](qsizetype at) {
        qint64 value = 0;
        std::memcpy(&value, bytes.constData() + at, sizeof value);
        return value;
    };
    constexpr qsizetype cell = sizeof(qint64);
    if (bytes.size() % cell != 0 || bytes.size() < 2 * cell)
        return std::nullopt;
    const qint64 cells = bytes.size() / cell;
    const qint64 words = read(0);
    // The word count has to be checked against the cells present before the next read, which could
    // otherwise reach past the end of the bytes.
    if (words < 0 || words > cells - 2 || words > denseLimit / 64)
        return std::nullopt;
    const qint64 others = read((1 + words) * cell);
    if (others != cells - 2 - words)
        return std::nullopt;
    set.m_words.resize(std::size_t(words));
    if (words > 0)
        std::memcpy(set.m_words.data(), bytes.constData() + cell, std::size_t(words) * sizeof(quint64));
    for (const quint64 word : set.m_words)
        set.m_count += __builtin_popcountll(word);
    for (qint64 i = 0; i < others; ++i) {
        const qint64 id = read((2 + words + i) * cell);
        // An id of the dense range is refused here, because contains would look for it only in
        // m_words and not find it.
        if (id >= 0 && id < denseLimit)
            return std::nullopt;
        set.m_other.insert(id);
    }
    // Taken after the inserts, so an id that is repeated in the bytes counts once.
    set.m_count += set.m_other.size();
    return set;
}

namespace {

RowSet** collected(sqlite3_context* context, bool create)
{
    // SQLite hands out zeroed memory on the first creating call and frees it by itself without
    // running a destructor, so it holds just a pointer to the set. With create false the result is
    // null if no row has asked for the memory.
    return static_cast<RowSet**>(sqlite3_aggregate_context(context, create ? int(sizeof(RowSet*)) : 0));
}

void collectRow(sqlite3_context* context, int, sqlite3_value** values)
{
    RowSet** set = collected(context, true);
    if (!set) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (sqlite3_value_type(values[0]) == SQLITE_NULL)
        return;
    if (!*set)
        *set = new RowSet;
    (*set)->insert(sqlite3_value_int64(values[0]));
}

// SQLite calls this once for every aggregate it began, also when the statement ends early.
void finishSet(sqlite3_context* context)
{
    RowSet** set = collected(context, false);
    // No row at all and nothing but NULL ids both end here; fromBytes reads the zero-length blob
    // as the empty set.
    if (!set || !*set) {
        sqlite3_result_blob(context, "", 0, SQLITE_STATIC);
        return;
    }
    const QByteArray bytes = (*set)->toBytes();
    delete *set;
    *set = nullptr;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone once this function returns.
    sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void dropSet(void* set)
{
    delete static_cast<RowSet*>(set);
}

void containsRow(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* set = static_cast<RowSet*>(sqlite3_get_auxdata(context, 1));
    if (!set) {
        // The argument is wrapped without a copy. fromBytes copies what it keeps, so the set can
        // outlive the argument.
        const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(sqlite3_value_blob(values[1])),
                                                         sqlite3_value_bytes(values[1]));
        std::optional<RowSet> read = RowSet::fromBytes(bytes);
        if (!read) {
            sqlite3_result_error(context, "not a set of rows", -1);
            return;
        }
        set = new RowSet(std::move(*read));
        // SQLite keeps it while the argument stays the same, or drops it at once (through dropSet).
        sqlite3_set_auxdata(context, 1, set, dropSet);
        // The old pointer may be dangling by now, hence the second fetch; null means that SQLite
        // did not keep the set.
        set = static_cast<RowSet*>(sqlite3_get_auxdata(context, 1));
        if (!set) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    // A NULL id gives 0, not NULL.
    sqlite3_result_int(context, sqlite3_value_type(values[0]) != SQLITE_NULL &&
                                    set->contains(sqlite3_value_int64(values[0])));
}

} // namespace

bool RowSet::prepare(QSqlDatabase& database)
{
    void* handle = database.isOpen() ? database.driver()->handle().value<void*>() : nullptr;
    if (!handle)
        return false;
    auto* connection = static_cast<sqlite3*>(handle);
    const QByteArray probe = QByteArray("SELECT ") + function + "(NULL), " + containsFunction + "(NULL, NULL)";
    sqlite3_stmt* statement = nullptr;
    // SQLite resolves function names while it prepares a statement, so compiling the probe without
    // running it shows whether this connection already has both functions.
    const bool known = sqlite3_prepare_v2(connection, probe.constData(), -1, &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
    return known || (sqlite3_create_function_v2(connection, function, 1, SQLITE_UTF8, nullptr, nullptr, collectRow,
                                                finishSet, nullptr) == SQLITE_OK &&
                     sqlite3_create_function_v2(connection, containsFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                nullptr, containsRow, nullptr, nullptr, nullptr) == SQLITE_OK);
}
