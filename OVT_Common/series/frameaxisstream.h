#pragma once

#include <QDataStream>
#include <QList>

#include <utility>

// The framing shared by the streams of the frame-axis containers: a magic and a version, doubles as
// 8-byte values whatever the caller's stream is set to, and a list as a quint32 count and its items.
namespace ovt::frameaxis {

class DoublePrecisionScope
{
public:
    explicit DoublePrecisionScope(QDataStream& stream)
        : m_stream(stream), m_saved(stream.floatingPointPrecision())
    {
        m_stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    ~DoublePrecisionScope() { m_stream.setFloatingPointPrecision(m_saved); }
    DoublePrecisionScope(const DoublePrecisionScope&) = delete;
    DoublePrecisionScope& operator=(const DoublePrecisionScope&) = delete;

private:
    QDataStream& m_stream;
    QDataStream::FloatingPointPrecision m_saved;
};

// Reads the magic and the version; any other pair marks the stream ReadCorruptData.
inline bool readHeader(QDataStream& in, quint32 magic, quint32 version)
{
    quint32 readMagic = 0;
    quint32 readVersion = 0;
    in >> readMagic >> readVersion;
    if (in.status() != QDataStream::Ok)
        return false;
    if (readMagic != magic || readVersion != version) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

template <typename T>
void writeList(QDataStream& out, const QList<T>& list)
{
    out << quint32(list.size());
    for (const T& item : list)
        out << item;
}

// Reads a count and that many items. The count of a damaged file must not decide how much memory is
// taken up front, so the list grows as items actually arrive.
template <typename T>
bool readList(QDataStream& in, QList<T>& list)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    QList<T> items;
    items.reserve(qMin<qsizetype>(count, 1 << 16));
    for (quint32 i = 0; i < count; ++i) {
        T item{};
        in >> item;
        if (in.status() != QDataStream::Ok)
            return false;
        items.append(item);
    }
    list = std::move(items);
    return true;
}

} // namespace ovt::frameaxis
