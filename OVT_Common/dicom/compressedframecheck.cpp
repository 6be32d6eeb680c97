#include "dicom/compressedframecheck.h"

#include <QDebug>

#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <algorithm>

namespace {

constexpr Uint32 rleHeaderBytes = 64;
constexpr Uint32 rleMaxSegments = 15;
// A PackBits run of two bytes gives at most 128 bytes: the most a segment can expand.
constexpr quint64 rleMostExpansion = 64;

Uint32 littleEndian32(const Uint8* p)
{
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}

bool fragment(DcmPixelSequence& fragments, unsigned long index, const Uint8*& data, Uint32& length)
{
    DcmPixelItem* item = nullptr;
    Uint8* bytes = nullptr;
    if (fragments.getItem(item, index).bad() || !item || item->getUint8Array(bytes).bad())
        return false;
    data = bytes;
    length = bytes ? item->getLength() : 0;
    return true;
}

// The bytes of the fragments from `first` on, read in order across fragment boundaries, as the
// toolkit's JPEG decoders read them.
class FragmentStream
{
public:
    FragmentStream(DcmPixelSequence& fragments, unsigned long first)
        : m_fragments(fragments)
        , m_next(first)
    {
    }

    bool byte(Uint8& value)
    {
        if (!available())
            return false;
        value = m_data[m_position++];
        return true;
    }
    bool word(Uint16& value)
    {
        Uint8 high = 0, low = 0;
        if (!byte(high) || !byte(low))
            return false;
        value = Uint16(high << 8 | low);
        return true;
    }
    bool skip(Uint32 count)
    {
        while (count > 0) {
            if (!available())
                return false;
            const Uint32 step = std::min(count, m_length - m_position);
            m_position += step;
            count -= step;
        }
        return true;
    }

private:
    DcmPixelSequence& m_fragments;
    unsigned long m_next;
    const Uint8* m_data = nullptr;
    Uint32 m_length = 0;
    Uint32 m_position = 0;

    // At least one byte left, moving on to the next fragment when this one is used up.
    bool available()
    {
        while (m_position >= m_length) {
            if (m_next >= m_fragments.card() || !fragment(m_fragments, m_next++, m_data, m_length))
                return false;
            m_position = 0;
        }
        return true;
    }
};

bool isJpegFrameHeader(Uint8 marker)
{
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

constexpr Uint8 jpegLsFrameHeader = 0xF7; // SOF55
constexpr Uint8 startOfScan = 0xDA;
constexpr Uint8 endOfImage = 0xD9;

bool standalone(Uint8 marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); // TEM, RSTn, SOI
}

// The toolkit's JPEG decoder first walks the frame's first fragment for the sample precision, two
// bytes at a time from its start, and on a TEM marker (FF 01) that walk never moves on. Followed
// here step by step: false when it would hang, true when it ends (found or not).
bool toolkitPrecisionScanEnds(const Uint8* data, Uint32 length)
{
    Uint32 offset = 0;
    while (offset + 4 < length) {
        const Uint8 first = data[offset];
        const Uint8 second = data[offset + 1];
        const Uint32 segment = Uint32(data[offset + 2] << 8 | data[offset + 3]) + 2;
        if (first != 0xFF)
            return true; // it stops at anything that is no marker
        if (second == 0x01)
            return false;
        if (isJpegFrameHeader(second))
            return true;
        if (second == 0xFF)
            offset += 1;
        else if (second >= 0xD0 && second <= 0xD9)
            offset += 2;
        else if (second == 0xC4 || second == 0xC8 || second == 0xCC || second >= 0xDA)
            offset += segment; // DHT, JPG, DAC, SOS and the markers after it carry a length
        else if (second > 0x02 && second <= 0xBF)
            offset += 2; // reserved
        else
            return true;
    }
    return true;
}

} // namespace

CompressedFrameCheck::CompressedFrameCheck(DcmPixelSequence& fragments, E_TransferSyntax xfer, const Shape& shape)
    : m_fragments(fragments)
    , m_xfer(xfer)
    , m_shape(shape)
{
}

bool CompressedFrameCheck::frameFits(unsigned int frame, unsigned int firstFragment) const
{
    switch (m_xfer) {
    case EXS_RLELossless:
        return rleFits(frame, firstFragment);
    case EXS_JPEGLSLossless:
    case EXS_JPEGLSLossy:
        return jpegFits(frame, firstFragment, true);
    default:
        if (m_xfer >= EXS_JPEGProcess1 && m_xfer <= EXS_JPEGProcess14SV1)
            return jpegFits(frame, firstFragment, false);
        return true; // no decoder of the toolkit is registered for it: the image cannot be built anyway
    }
}

// The toolkit's RLE decoder reads one fragment per frame and takes the segment offsets as they stand.
bool CompressedFrameCheck::rleFits(unsigned int frame, unsigned int firstFragment) const
{
    const Uint8* data = nullptr;
    Uint32 length = 0;
    if (!fragment(m_fragments, firstFragment, data, length) || length < rleHeaderBytes) {
        qDebug() << "Error: RLE data of DICOM frame" << frame << "holds" << length
                 << "bytes, less than its 64-byte header";
        return false;
    }
    const Uint32 segments = littleEndian32(data);
    const Uint32 expected = m_shape.samples * (m_shape.bitsAllocated / 8);
    if (segments < 1 || segments > rleMaxSegments || segments != expected) {
        qDebug() << "Error: RLE header of DICOM frame" << frame << "names" << segments << "segments where the frame has"
                 << expected;
        return false;
    }
    const quint64 stripeBytes = quint64(m_shape.rows) * m_shape.columns;
    for (Uint32 s = 0; s < segments; ++s) {
        const Uint32 start = littleEndian32(data + 4 + 4 * s);
        const Uint32 end = s + 1 < segments ? littleEndian32(data + 8 + 4 * s) : length;
        if (start < rleHeaderBytes || start >= end || end > length) {
            qDebug() << "Error: RLE segment" << s + 1 << "of DICOM frame" << frame << "lies outside its" << length
                     << "byte fragment or out of order (offset" << start << ", next" << end << ")";
            return false;
        }
        // A run needs a control byte and a value: a one-byte segment yields nothing, and the toolkit
        // then reads the byte before its output buffer to fill the stripe.
        if (end - start < 2 || quint64(end - start) * rleMostExpansion < stripeBytes) {
            qDebug() << "Error: RLE segment" << s + 1 << "of DICOM frame" << frame << "has" << end - start
                     << "bytes, too few for the declared" << m_shape.columns << "x" << m_shape.rows << "frame";
            return false;
        }
    }
    return true;
}

bool CompressedFrameCheck::jpegFits(unsigned int frame, unsigned int firstFragment, bool jpegLs) const
{
    const Uint8* first = nullptr;
    Uint32 firstLength = 0;
    if (!jpegLs && fragment(m_fragments, firstFragment, first, firstLength) && first
        && !toolkitPrecisionScanEnds(first, firstLength)) {
        qDebug() << "Error: the JPEG stream of DICOM frame" << frame
                 << "holds a TEM marker where the toolkit's decoder would stall";
        return false;
    }
    FragmentStream stream(m_fragments, firstFragment);
    Uint8 value = 0;
    while (stream.byte(value)) {
        if (value != 0xFF)
            continue; // the decoder skips stray bytes between markers too
        Uint8 marker = 0xFF;
        while (marker == 0xFF && stream.byte(marker)) {
        }
        if (marker == 0xFF || marker == 0x00 || standalone(marker))
            continue;
        if (marker == startOfScan || marker == endOfImage)
            break;
        Uint16 length = 0;
        if (!stream.word(length) || length < 2)
            break;
        if (jpegLs ? marker == jpegLsFrameHeader : isJpegFrameHeader(marker)) {
            Uint8 precision = 0;
            Uint16 lines = 0, samplesPerLine = 0;
            if (!stream.byte(precision) || !stream.word(lines) || !stream.word(samplesPerLine))
                break;
            if (lines != m_shape.rows || samplesPerLine != m_shape.columns) {
                qDebug() << "Error: DICOM frame" << frame << "declares" << m_shape.columns << "x" << m_shape.rows
                         << "but its compressed stream holds" << samplesPerLine << "x" << lines;
                return false;
            }
            return true;
        }
        if (!stream.skip(length - 2u))
            break;
    }
    qDebug() << "Error: DICOM frame" << frame << "has no frame header in its compressed stream";
    return false;
}
