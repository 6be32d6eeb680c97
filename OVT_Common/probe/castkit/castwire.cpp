/*
 * Turns the messages of the probe link into bytes and back. An encode function fills a Writer,
 * which reserves the header first and completes it in finish(). On the receiving side a Reader
 * gathers bytes, checks the header and hands out a Message, whose payload a decode function then
 * takes apart, mostly through a Cursor. The field order in an encode function and in its decode
 * twin is the format itself, so the two must change together. Numbers are built and read by
 * shifts, least significant byte first, whatever the machine's own byte order.
 */
#include "castwire.h"

#include <cstring>

namespace castwire {

namespace {

// Builds one message in a single buffer. finish() moves that buffer out, so a Writer serves for
// one message.
class Writer
{
public:
    explicit Writer(Type type)
    {
        // Room for the header, so the payload starts at byte 8; its length is known only in
        // finish().
        m_bytes.resize(headerSize);
        m_type = type;
    }

    // 0x01020304 goes out as 04 03 02 01.
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    void f64(double v)
    {
        // The bit pattern is sent, not a rounded number, so the receiver gets exactly the same
        // double back.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void bytes(const std::uint8_t* data, std::size_t size)
    {
        // With size 0 nothing is touched, so data may then be null.
        if (size)
            m_bytes.insert(m_bytes.end(), data, data + size);
    }

    // Fills in the reserved header. A freeze message has 4 payload bytes and type 4, so its header
    // is 04 00 00 00 04 00 00 00 and the whole message is 12 bytes.
    std::vector<std::uint8_t> finish()
    {
        const auto length = static_cast<std::uint32_t>(m_bytes.size() - headerSize);
        for (int i = 0; i < 4; ++i)
            m_bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
        const auto type = static_cast<std::uint16_t>(m_type);
        m_bytes[4] = static_cast<std::uint8_t>(type);
        m_bytes[5] = static_cast<std::uint8_t>(type >> 8);
        // Reader::next() refuses a header whose last two bytes are not zero.
        m_bytes[6] = 0;
        m_bytes[7] = 0;
        return std::move(m_bytes);
    }

private:
    std::vector<std::uint8_t> m_bytes;
    Type m_type;
};

// Reads a payload front to back without copying it, so the payload must outlive the Cursor and any
// pointer from here(). A read that lacks bytes returns false and leaves the position where it was.
class Cursor
{
public:
    explicit Cursor(const std::vector<std::uint8_t>& payload) : m_data(payload.data()), m_size(payload.size()) {}

    bool u32(std::uint32_t& v)
    {
        // m_pos never passes m_size, so this unsigned difference cannot wrap.
        if (m_size - m_pos < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_data[m_pos + static_cast<std::size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool i32(std::int32_t& v)
    {
        std::uint32_t u = 0;
        if (!u32(u))
            return false;
        // Takes the same 32 bits as signed: 0xFFFFFFFF becomes -1.
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool u64(std::uint64_t& v)
    {
        if (m_size - m_pos < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(m_data[m_pos + static_cast<std::size_t>(i)]) << (8 * i);
        m_pos += 8;
        return true;
    }
    bool i64(std::int64_t& v)
    {
        std::uint64_t u = 0;
        if (!u64(u))
            return false;
        v = static_cast<std::int64_t>(u);
        return true;
    }
    bool f64(double& v)
    {
        std::uint64_t bits = 0;
        if (!u64(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    std::size_t remaining() const { return m_size - m_pos; }
    const std::uint8_t* here() const { return m_data + m_pos; }
    bool atEnd() const { return m_pos == m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Relies on the Type values running without a gap from Hello to ProbeInfoReply; a type added after
// the last one must become the new upper end here.
bool knownType(std::uint16_t type)
{
    return type >= static_cast<std::uint16_t>(Type::Hello) && type <= static_cast<std::uint16_t>(Type::ProbeInfoReply);
}

} // namespace

std::vector<std::uint8_t> encodeHello(const Hello& hello)
{
    Writer w(Type::Hello);
    w.i32(hello.imuPort);
    w.i32(hello.swMatch);
    return w.finish();
}

std::vector<std::uint8_t> encodeImage(const Image& info, const std::uint8_t* data)
{
    Writer w(Type::Image);
    w.i32(info.width);
    w.i32(info.height);
    w.i32(info.bitsPerPixel);
    w.i32(info.imageSize);
    w.f64(info.micronsPerPixel);
    w.f64(info.originY);
    w.f64(info.fps);
    w.i64(info.tm);
    // imageSize rules both the field and the number of bytes copied, so data must hold at least
    // that many. Zero or less copies nothing, and decodeImage() refuses such a message.
    w.bytes(data, info.imageSize > 0 ? static_cast<std::size_t>(info.imageSize) : 0);
    return w.finish();
}

std::vector<std::uint8_t> encodeSpectrum(const Spectrum& info, const std::uint8_t* data)
{
    Writer w(Type::Spectrum);
    w.i32(info.lines);
    w.i32(info.samples);
    w.i32(info.bitsPerSample);
    w.i32(info.pw);
    w.f64(info.period);
    w.i64(info.tm);
    // The size itself is not sent. The receiver works it out from the fields, so 9 lines of 128
    // one-byte samples need a size of 1152. The samples come from the data argument; info.data is
    // not read.
    w.bytes(data, info.size);
    return w.finish();
}

std::vector<std::uint8_t> encodeFreeze(bool frozen)
{
    Writer w(Type::Freeze);
    w.i32(frozen ? 1 : 0);
    return w.finish();
}

std::vector<std::uint8_t> encodeError(const std::string& text)
{
    Writer w(Type::Error);
    // No terminating zero is sent; the header's length marks the end of the text.
    w.bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return w.finish();
}

std::vector<std::uint8_t> encodeUserFunction(const Request& request)
{
    Writer w(Type::UserFunction);
    // The answer carries this id back, which ties it to its request.
    w.u32(request.id);
    w.i32(request.code);
    w.f64(request.value);
    return w.finish();
}

std::vector<std::uint8_t> encodeReply(const Reply& reply)
{
    Writer w(Type::UserFunctionReply);
    w.u32(reply.id);
    w.i32(reply.result);
    return w.finish();
}

std::vector<std::uint8_t> encodeProbeInfoRequest(std::uint32_t id)
{
    Writer w(Type::ProbeInfo);
    w.u32(id);
    return w.finish();
}

std::vector<std::uint8_t> encodeProbeInfoReply(const ProbeInfoReply& reply)
{
    Writer w(Type::ProbeInfoReply);
    w.u32(reply.id);
    w.i32(reply.version);
    w.i32(reply.elements);
    w.i32(reply.pitch);
    w.i32(reply.radius);
    return w.finish();
}

// The chain stops at the first failed read, so out may be partly filled when the result is false.
// atEnd() also refuses a payload with bytes left over.
bool decodeHello(const Message& m, Hello& out)
{
    Cursor c(m.payload);
    return m.type == Type::Hello && c.i32(out.imuPort) && c.i32(out.swMatch) && c.atEnd();
}

bool decodeImage(const Message& m, Image& out)
{
    Cursor c(m.payload);
    if (m.type != Type::Image || !c.i32(out.width) || !c.i32(out.height) || !c.i32(out.bitsPerPixel)
        || !c.i32(out.imageSize) || !c.f64(out.micronsPerPixel) || !c.f64(out.originY) || !c.f64(out.fps)
        || !c.i64(out.tm))
        return false;
    // Must come before the cast below, where a negative size would turn into a huge unsigned one.
    if (out.width <= 0 || out.height <= 0 || out.bitsPerPixel <= 0 || out.imageSize <= 0)
        return false;
    // Only the byte count is checked, not width x height, because a JPEG picture is shorter than
    // its pixels.
    if (c.remaining() != static_cast<std::size_t>(out.imageSize))
        return false;
    // Points into m.payload: it is valid only until that message is destroyed or filled again by
    // Reader::next().
    out.data = c.here();
    return true;
}

bool decodeSpectrum(const Message& m, Spectrum& out)
{
    Cursor c(m.payload);
    if (m.type != Type::Spectrum || !c.i32(out.lines) || !c.i32(out.samples) || !c.i32(out.bitsPerSample)
        || !c.i32(out.pw) || !c.f64(out.period) || !c.i64(out.tm))
        return false;
    // Samples must fill whole bytes, so that the division by 8 below is exact.
    if (out.lines <= 0 || out.samples <= 0 || out.bitsPerSample <= 0 || out.bitsPerSample % 8)
        return false;
    // In 64 bits: three 32-bit factors cannot overflow it.
    const std::uint64_t expected = static_cast<std::uint64_t>(out.lines) * static_cast<std::uint64_t>(out.samples)
                                   * static_cast<std::uint64_t>(out.bitsPerSample / 8);
    if (expected != c.remaining())
        return false;
    out.data = c.here();
    out.size = c.remaining();
    return true;
}

bool decodeFreeze(const Message& m, bool& frozen)
{
    Cursor c(m.payload);
    std::int32_t v = 0;
    if (m.type != Type::Freeze || !c.i32(v) || !c.atEnd())
        return false;
    // Any non-zero value counts as frozen; the caller's flag is left alone on failure.
    frozen = v != 0;
    return true;
}

bool decodeError(const Message& m, std::string& text)
{
    if (m.type != Type::Error)
        return false;
    // Any payload will do, even an empty one, which gives an empty text.
    text.assign(m.payload.begin(), m.payload.end());
    return true;
}

bool decodeUserFunction(const Message& m, Request& out)
{
    Cursor c(m.payload);
    return m.type == Type::UserFunction && c.u32(out.id) && c.i32(out.code) && c.f64(out.value) && c.atEnd();
}

bool decodeReply(const Message& m, Reply& out)
{
    Cursor c(m.payload);
    return m.type == Type::UserFunctionReply && c.u32(out.id) && c.i32(out.result) && c.atEnd();
}

bool decodeProbeInfoRequest(const Message& m, std::uint32_t& id)
{
    Cursor c(m.payload);
    return m.type == Type::ProbeInfo && c.u32(id) && c.atEnd();
}

bool decodeProbeInfoReply(const Message& m, ProbeInfoReply& out)
{
    Cursor c(m.payload);
    return m.type == Type::ProbeInfoReply && c.u32(out.id) && c.i32(out.version) && c.i32(out.elements)
           && c.i32(out.pitch) && c.i32(out.radius) && c.atEnd();
}

// Once the reader is broken, further bytes are ignored; only a fresh Reader starts again.
void Reader::feed(const std::uint8_t* data, std::size_t size)
{
    if (!size || m_broken)
        return;
    if (size > maxUnparsed - (m_buffer.size() - m_start)) {
        // Fed faster than it is taken apart: what is held goes, and the stream with it.
        m_broken = true;
        // The swap gives the memory back, which clear() would not do.
        std::vector<std::uint8_t>().swap(m_buffer);
        m_start = 0;
        return;
    }
    // Drop what was consumed before growing, so the buffer holds at most one message and a part.
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > (1u << 20)) {
        // Erasing moves the unread rest to the front, so it waits until more than 1 MiB has been
        // consumed instead of happening after each message.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
}

// Call it until it stops returning Message. The out argument is written only in that case.
Reader::Result Reader::next(Message& out)
{
    if (m_broken)
        return Result::Broken;
    const std::size_t available = m_buffer.size() - m_start;
    if (available < headerSize)
        return Result::NeedMore;
    const std::uint8_t* h = m_buffer.data() + m_start;
    const std::uint32_t length = static_cast<std::uint32_t>(h[0]) | static_cast<std::uint32_t>(h[1]) << 8
                                 | static_cast<std::uint32_t>(h[2]) << 16 | static_cast<std::uint32_t>(h[3]) << 24;
    const std::uint16_t type = static_cast<std::uint16_t>(h[4] | h[5] << 8);
    // Judged before the payload has arrived, so a bad length is refused at once rather than waited
    // for.
    if (length > maxPayload || !knownType(type) || h[6] || h[7]) {
        m_broken = true;
        return Result::Broken;
    }
    // Nothing is consumed yet; the next call reads the same header again.
    if (available - headerSize < length)
        return Result::NeedMore;
    out.type = static_cast<Type>(type);
    // A copy, so the message stays valid when a later feed() moves the buffer.
    out.payload.assign(h + headerSize, h + headerSize + length);
    m_start += headerSize + length;
    return Result::Message;
}

} // namespace castwire
