#pragma once

#include <dcmtk/dcmdata/dcxfer.h>

class DcmPixelSequence;

// Checks one compressed frame against what the dataset declares before the toolkit's decoder reads
// it: the toolkit trusts the RLE segment header and lets a JPEG stream of another size fill a buffer of
// the declared one. False plus a log line when the frame must not be decoded.
class CompressedFrameCheck
{
public:
    struct Shape
    {
        unsigned int rows = 0;
        unsigned int columns = 0;
        unsigned int samples = 1;
        unsigned int bitsAllocated = 8;
    };

    CompressedFrameCheck(DcmPixelSequence& fragments, E_TransferSyntax xfer, const Shape& shape);

    // Frame `frame` (from 0) of `frames`, whose data starts at fragment `firstFragment`.
    bool frameFits(unsigned int frame, unsigned int firstFragment) const;

private:
    bool rleFits(unsigned int frame, unsigned int firstFragment) const;
    bool jpegFits(unsigned int frame, unsigned int firstFragment, bool jpegLs) const;

    DcmPixelSequence& m_fragments;
    E_TransferSyntax m_xfer;
    Shape m_shape;
};
