/*
 * Decodes encapsulated pixel data frame by frame, turning each frame into a small uncompressed
 * dataset. create() finds the fragments and the declared shape, and the constructor copies the
 * other attributes once for use by every frame. decode() then finds the frame's first fragment,
 * has it checked against the shape, decompresses it into a new buffer and joins that to a copy of
 * the attributes. The object holds references into the source dataset, so it must be gone before
 * that dataset is replaced or destroyed.
 */
#include "dicom/compressedframedecoder.h"

#include "dicom/dicomfile.h"

#include <QDebug>

#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>

#include <algorithm>
#include <cstring>

std::unique_ptr<CompressedFrameDecoder> CompressedFrameDecoder::create(DcmDataset& dataset)
{
    const E_TransferSyntax xfer = dataset.getOriginalXfer();
    DcmElement* element = nullptr;
    DcmPixelSequence* fragments = nullptr;
    // The lookup gives a plain element; the cast leaves null for any other type, and the test
    // below then stops before using it.
    auto* pixels = dataset.findAndGetElement(DCM_PixelData, element).good() ? dynamic_cast<DcmPixelData*>(element)
                                                                             : nullptr;
    if (!pixels || pixels->getEncapsulatedRepresentation(xfer, nullptr, fragments).bad() || !fragments) {
        qDebug() << "Error: DICOM pixel data without its compressed fragments";
        return nullptr;
    }
    // An attribute that cannot be read keeps the default of Shape: 0 rows and columns, 1 sample, 8
    // bits.
    CompressedFrameCheck::Shape shape;
    Uint16 value = 0;
    if (dataset.findAndGetUint16(DCM_Rows, value).good())
        shape.rows = value;
    if (dataset.findAndGetUint16(DCM_Columns, value).good())
        shape.columns = value;
    if (dataset.findAndGetUint16(DCM_SamplesPerPixel, value).good())
        shape.samples = std::max<Uint16>(value, 1);
    if (dataset.findAndGetUint16(DCM_BitsAllocated, value).good())
        shape.bitsAllocated = value;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CompressedFrameDecoder>(
        new CompressedFrameDecoder(dataset, *pixels, *fragments, xfer, shape));
}

CompressedFrameDecoder::CompressedFrameDecoder(DcmDataset& dataset, DcmPixelData& pixels,
                                               DcmPixelSequence& fragments, E_TransferSyntax xfer,
                                               const CompressedFrameCheck::Shape& shape)
    : m_dataset(dataset)
    , m_pixels(pixels)
    , m_fragments(fragments)
    , m_check(fragments, xfer, shape)
    , m_attributes(std::make_unique<DcmDataset>())
    , m_bitsAllocated(shape.bitsAllocated)
{
    // The toolkit's frame decoders leave the dataset as it is, so its attributes are taken once.
    for (unsigned long i = 0; i < dataset.card(); ++i) {
        // The clone belongs to m_attributes once inserted. Without the frame count, a dataset
        // built from these attributes reads as a single frame.
        DcmElement* element = dataset.getElement(i);
        if (element && element->getTag() != DCM_PixelData && element->getTag() != DCM_NumberOfFrames)
            m_attributes->insert(static_cast<DcmElement*>(element->clone()));
    }
}

std::unique_ptr<DcmDataset> CompressedFrameDecoder::decode(unsigned int frame) const
{
    const Sint32 frames = Sint32(std::min(ovt::dicom::toolkitFrameCount(m_dataset), unsigned(INT32_MAX)));
    Uint32 firstFragment = 0;
    // Item 0 of the sequence is the offset table, so a frame's data starts at fragment 1 or later.
    if (DcmCodec::determineStartFragment(frame, frames, &m_fragments, firstFragment).bad()) {
        qDebug() << "Error: no compressed fragment for DICOM frame" << frame;
        return nullptr;
    }
    if (!m_check.frameFits(frame, firstFragment))
        return nullptr;

    Uint32 size = 0;
    if (m_pixels.getUncompressedFrameSize(&m_dataset, size).bad() || size == 0) {
        qDebug() << "Error: DICOM frame" << frame << "has no size";
        return nullptr;
    }
    // An odd size of 25 becomes 26, an even one stays as it is.
    size += size & 1; // the toolkit swaps words in place
    auto pixels = std::make_unique<DcmPixelData>(DCM_PixelData);
    void* buffer = nullptr;
    OFCondition made;
    // The array call for words takes a count of words, hence half the byte size. In both branches
    // the element owns the buffer, and the raw pointer only lends it to the decoder.
    if (m_bitsAllocated > 8) {
        pixels->setVR(EVR_OW);
        Uint16* words = nullptr;
        made = pixels->createUint16Array(size / 2, words);
        buffer = words;
    } else {
        pixels->setVR(EVR_OB);
        Uint8* bytes = nullptr;
        made = pixels->createUint8Array(size, bytes);
        buffer = bytes;
    }
    if (made.bad() || !buffer) {
        qDebug() << "Error: no memory for DICOM frame" << frame << "of" << size << "bytes";
        return nullptr;
    }
    std::memset(buffer, 0, size); // a stream shorter than the frame leaves no stale bytes behind
    OFString colourModel;
    const OFCondition decoded =
        m_pixels.getUncompressedFrame(&m_dataset, frame, firstFragment, buffer, size, colourModel);
    if (decoded.bad()) {
        qDebug().noquote() << QStringLiteral("Error: cannot decode DICOM frame %1 (%2)")
                                  .arg(frame)
                                  .arg(QString::fromLatin1(decoded.text()));
        return nullptr;
    }

    // Each frame gets its own copy, since the colour model and pixels are written into it and
    // m_attributes must stay clean for the next frame.
    auto single = std::make_unique<DcmDataset>(*m_attributes);
    // Decoding can change the colour model, so the label has to describe the decoded samples, not
    // the compressed ones.
    if (!colourModel.empty())
        single->putAndInsertOFStringArray(DCM_PhotometricInterpretation, colourModel);
    single->insert(pixels.release(), true);
    return single;
}
