// The entry of the reader's module that the common library looks up (dicom/dicommodule.cpp).

#include "dicom/qdicomdecoder.h"

extern "C" Q_DECL_EXPORT DicomFrameReader* ovt_newDicomFrameReader()
{
    return new QDicomDecoder;
}
