#pragma once

#include "dicom/compressedframecheck.h"

#include <memory>

class DcmDataset;
class DcmPixelData;

// Decodes the frames of encapsulated pixel data one at a time, each exactly once: the frame becomes
// a one-frame uncompressed dataset that an image is built from. Building the image on the compressed
// dataset would decode the first frame again for every frame, to learn its colour model.
class CompressedFrameDecoder
{
public:
    // Null plus a log line when `dataset` holds no encapsulated fragments; `dataset` outlives it.
    static std::unique_ptr<CompressedFrameDecoder> create(DcmDataset& dataset);

    // Frame `frame` (from 0) as a dataset of its own, or null plus a log line when the frame does not
    // fit what the dataset declares or cannot be decoded.
    std::unique_ptr<DcmDataset> decode(unsigned int frame) const;

private:
    CompressedFrameDecoder(DcmDataset& dataset, DcmPixelData& pixels, DcmPixelSequence& fragments,
                           E_TransferSyntax xfer, const CompressedFrameCheck::Shape& shape);

    DcmDataset& m_dataset;
    DcmPixelData& m_pixels;
    DcmPixelSequence& m_fragments;
    CompressedFrameCheck m_check;
    std::unique_ptr<DcmDataset> m_attributes; // everything but the pixel data and frame count
    unsigned int m_bitsAllocated;
};
