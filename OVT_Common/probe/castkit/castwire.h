#pragma once

// The stream between a probe and the Cast kit: messages of a 8-byte header (payload length, type, both
// little-endian) and their payload. Shared by the kit and the probe simulator; plain C++, no Qt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace castwire {

enum class Type : std::uint16_t
{
    Hello = 1,             // probe -> kit, first: imu port, software match flag
    Image = 2,             // processed image: its information, then the pixels or the JPEG picture
    Spectrum = 3,          // spectrum packet: its information, then the samples
    Freeze = 4,            // frozen flag
    Error = 5,             // UTF-8 text
    UserFunction = 6,      // kit -> probe: id, code, value
    UserFunctionReply = 7, // id, result
    ProbeInfo = 8,         // kit -> probe: id
    ProbeInfoReply = 9,    // id, version, elements, pitch, radius
};

constexpr std::size_t headerSize = 8;
// Larger than any image or packet a probe sends (a raw 640 x 480 image is 1.2 MB).
constexpr std::uint32_t maxPayload = 16u * 1024u * 1024u;
// What a Reader holds unparsed at most: the largest message and up to 1 MiB read past it. Its users take
// every message out (next() until NeedMore) before they feed more; a stream fed past this, read but
// never taken apart, breaks the reader instead of growing it.
constexpr std::size_t maxUnparsed = headerSize + maxPayload + 1024u * 1024u;

struct Hello
{
    std::int32_t imuPort = 0;
    std::int32_t swMatch = 0;
};

struct Image
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t imageSize = 0;
    double micronsPerPixel = 0;
    double originY = 0;
    double fps = 0;
    std::int64_t tm = 0;
    // Points into the message's payload: imageSize bytes.
    const std::uint8_t* data = nullptr;
};

struct Spectrum
{
    std::int32_t lines = 0;
    std::int32_t samples = 0;
    std::int32_t bitsPerSample = 0;
    std::int32_t pw = 0;
    double period = 0;
    std::int64_t tm = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct Request
{
    std::uint32_t id = 0;
    std::int32_t code = 0;
    double value = 0;
};

struct Reply
{
    std::uint32_t id = 0;
    std::int32_t result = 0;
};

struct ProbeInfoReply
{
    std::uint32_t id = 0;
    std::int32_t version = 0;
    std::int32_t elements = 0;
    std::int32_t pitch = 0;
    std::int32_t radius = 0;
};

// One message as it came: its type and payload.
struct Message
{
    Type type = Type::Hello;
    std::vector<std::uint8_t> payload;
};

// Whole messages, ready to send.
std::vector<std::uint8_t> encodeHello(const Hello& hello);
std::vector<std::uint8_t> encodeImage(const Image& info, const std::uint8_t* data);
std::vector<std::uint8_t> encodeSpectrum(const Spectrum& info, const std::uint8_t* data);
std::vector<std::uint8_t> encodeFreeze(bool frozen);
std::vector<std::uint8_t> encodeError(const std::string& text);
std::vector<std::uint8_t> encodeUserFunction(const Request& request);
std::vector<std::uint8_t> encodeReply(const Reply& reply);
std::vector<std::uint8_t> encodeProbeInfoRequest(std::uint32_t id);
std::vector<std::uint8_t> encodeProbeInfoReply(const ProbeInfoReply& reply);

// Payload readers: false when the payload is not of that message's form (too short, sizes that do not
// add up, negative or overflowing dimensions).
bool decodeHello(const Message& m, Hello& out);
bool decodeImage(const Message& m, Image& out);
bool decodeSpectrum(const Message& m, Spectrum& out);
bool decodeFreeze(const Message& m, bool& frozen);
bool decodeError(const Message& m, std::string& text);
bool decodeUserFunction(const Message& m, Request& out);
bool decodeReply(const Message& m, Reply& out);
bool decodeProbeInfoRequest(const Message& m, std::uint32_t& id);
bool decodeProbeInfoReply(const Message& m, ProbeInfoReply& out);

// Cuts a byte stream into messages, however the bytes arrive.
class Reader
{
public:
    enum class Result
    {
        NeedMore,
        Message,
        // A length above maxPayload, an unknown type, or more than maxUnparsed bytes fed and not taken:
        // the stream cannot be trusted further.
        Broken,
    };

    void feed(const std::uint8_t* data, std::size_t size);
    Result next(Message& out);

private:
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    bool m_broken = false;
};

} // namespace castwire
