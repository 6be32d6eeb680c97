#include "archive/scriptvalueunwrapper.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

// A script value in a QVariant: type id (4), null flag (1), name length (4), "QJSValue\0" (9), a
// null-or-undefined flag (4), then the plain QVariant it holds.
constexpr QByteArrayView name("QJSValue");
constexpr qsizetype headerBeforeName = 9;
constexpr qsizetype nameZeroAndFlag = 8 + 1 + 4;
// What a wrapper can take back of what was written before it: its own header, and room for wrappers
// that follow each other.
constexpr qsizetype heldBack = 64 * headerBeforeName;

} // namespace

ScriptValueUnwrapper::ScriptValueUnwrapper(QIODevice& source, qint64 chunkSize)
    : m_source(source), m_chunkSize(std::max<qint64>(chunkSize, 1))
{
    setOpenMode(QIODevice::ReadOnly);
}

qint64 ScriptValueUnwrapper::readable() const
{
    const qint64 unread = m_out.size() - m_outStart;
    return m_ended ? unread : std::max<qint64>(0, unread - heldBack);
}

qint64 ScriptValueUnwrapper::bytesAvailable() const
{
    return readable() + QIODevice::bytesAvailable();
}

bool ScriptValueUnwrapper::atEnd() const
{
    return m_ended && readable() == 0 && QIODevice::bytesAvailable() == 0;
}

bool ScriptValueUnwrapper::fill()
{
    if (m_ended)
        return false;
    const QByteArray chunk = m_source.read(m_chunkSize);
    if (chunk.isEmpty()) {
        unwrap(true);
        m_ended = true;
        return false;
    }
    m_in += chunk;
    unwrap(false);
    return true;
}

void ScriptValueUnwrapper::unwrap(bool sourceEnded)
{
    qsizetype i = std::min<qsizetype>(m_skip, m_in.size());
    m_skip -= i;
    while (m_skip == 0 && i < m_in.size()) {
        const qsizetype found = QByteArrayView(m_in).indexOf(name, i);
        if (found < 0) {
            // The last bytes may begin a name that the next chunk completes.
            const qsizetype safe = sourceEnded ? m_in.size() : std::max(i, m_in.size() - (name.size() - 1));
            m_out.append(m_in.constData() + i, safe - i);
            i = safe;
            break;
        }
        m_out.append(m_in.constData() + i, found - i);
        i = found;
        if (m_inPosition + found < headerBeforeName) {
            m_out.append(m_in.at(i));
            ++i;
            continue;
        }
        m_out.chop(std::min<qsizetype>(headerBeforeName, m_out.size() - m_outStart));
        const qsizetype dropped = std::min<qsizetype>(nameZeroAndFlag, m_in.size() - i);
        i += dropped;
        m_skip = nameZeroAndFlag - dropped;
    }
    m_inPosition += i;
    m_in.remove(0, i);
    // What was read goes now and then, not at every read.
    if (m_outStart > m_out.size() / 2) {
        m_out.remove(0, m_outStart);
        m_outStart = 0;
    }
}

qint64 ScriptValueUnwrapper::readData(char* data, qint64 maxSize)
{
    // As much as asked for, unless the source ends first: a data stream takes a short read for the
    // end of its data.
    qint64 copied = 0;
    while (copied < maxSize) {
        const qint64 count = std::min(maxSize - copied, readable());
        std::copy_n(m_out.constData() + m_outStart, count, data + copied);
        m_outStart += count;
        copied += count;
        if (copied < maxSize && !fill() && readable() == 0)
            break;
    }
    return copied == 0 && m_ended ? -1 : copied;
}

qint64 ScriptValueUnwrapper::writeData(const char*, qint64)
{
    return -1;
}
