/*
 * Builds DICOM files in memory for the tests and writes them to disk. The setters change one
 * shared dataset and return the object, so a case chains them, normally starting with image() for
 * the pixels. compress() then re-encodes those pixels and records the transfer syntax that save()
 * uses later. The fragment methods reach into the encoded pixel data, so they need a successful
 * compress() first. The free functions at the end produce pixel bytes in the interleaved layout
 * that image() expects.
 */
#include "dicomtestfile.h"

#include <QFile>

#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrploss.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>

namespace ovt::test {

DicomTestFile::DicomTestFile()
    : m_file(std::make_unique<DcmFileFormat>())
{
    // Room for a DICOM UID, which has at most 64 characters, and its terminator; the generator
    // fills this buffer and returns it.
    char uid[100];
    dataset().putAndInsertString(DCM_SOPClassUID, UID_UltrasoundMultiframeImageStorage);
    dataset().putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    dataset().putAndInsertString(DCM_Modality, "US");
}

// The caller must pass width * height * samples * frames bytes, since the size is not checked
// here: a 4 x 4 grey frame needs 16, the same in colour 48.
DicomTestFile& DicomTestFile::image(const QString& photometric, int width, int height, int samples,
                                    const QByteArray& pixels, int frames, bool withFrameCount)
{
    DcmDataset& d = dataset();
    d.putAndInsertString(DCM_PhotometricInterpretation, photometric.toLatin1().constData());
    d.putAndInsertUint16(DCM_Rows, Uint16(height));
    d.putAndInsertUint16(DCM_Columns, Uint16(width));
    d.putAndInsertUint16(DCM_SamplesPerPixel, Uint16(samples));
    d.putAndInsertUint16(DCM_BitsAllocated, 8);
    d.putAndInsertUint16(DCM_BitsStored, 8);
    d.putAndInsertUint16(DCM_HighBit, 7);
    d.putAndInsertUint16(DCM_PixelRepresentation, 0);
    // Planar Configuration applies only to pixels of several samples; 0 means that the samples of
    // a pixel lie together, as colourFrames() and filled() write them.
    if (samples > 1)
        d.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    if (withFrameCount)
        d.putAndInsertString(DCM_NumberOfFrames, QByteArray::number(frames).constData());
    d.putAndInsertUint8Array(DCM_PixelData, reinterpret_cast<const Uint8*>(pixels.constData()),
                             unsigned(pixels.size()));
    return *this;
}

// Replaces a value already present, so a call after image() overrides what image() wrote. The text
// is stored as Latin-1, one byte per character.
DicomTestFile& DicomTestFile::set(const DcmTagKey& key, const QString& value)
{
    dataset().putAndInsertString(key, value.toLatin1().constData());
    return *this;
}

// Leaves the element in the dataset with no value, which a reader can tell from the absence that
// remove() gives.
DicomTestFile& DicomTestFile::setEmpty(const DcmTagKey& key)
{
    dataset().insertEmptyElement(key);
    return *this;
}

DicomTestFile& DicomTestFile::remove(const DcmTagKey& key)
{
    dataset().findAndDeleteElement(key);
    return *this;
}

DicomTestFile& DicomTestFile::region(const UltrasoundRegion& r)
{
    DcmItem* item = nullptr;
    // Item number -2 appends a new item, creating the sequence when needed, so repeated calls
    // store the regions in call order.
    dataset().findOrCreateSequenceItem(DCM_SequenceOfUltrasoundRegions, item, -2);
    if (!item)
        return *this;
    item->putAndInsertUint16(DCM_RegionSpatialFormat, Uint16(r.spatialFormat));
    item->putAndInsertUint16(DCM_RegionDataType, Uint16(r.dataType));
    item->putAndInsertUint16(DCM_PhysicalUnitsXDirection, Uint16(r.unitsX));
    item->putAndInsertUint16(DCM_PhysicalUnitsYDirection, Uint16(r.unitsY));
    item->putAndInsertFloat64(DCM_PhysicalDeltaX, r.deltaX);
    item->putAndInsertFloat64(DCM_PhysicalDeltaY, r.deltaY);
    // The bounds are held as text because a number could not express "present but empty"; the
    // toolkit converts the text to the element's own type.
    const std::pair<DcmTagKey, QString> bounds[] = {{DCM_RegionLocationMinX0, r.x0},
                                                    {DCM_RegionLocationMinY0, r.y0},
                                                    {DCM_RegionLocationMaxX1, r.x1},
                                                    {DCM_RegionLocationMaxY1, r.y1}};
    for (const auto& [key, text] : bounds) {
        if (text.isEmpty())
            item->insertEmptyElement(key);
        else
            item->putAndInsertString(key, text.toLatin1().constData());
    }
    return *this;
}

bool DicomTestFile::compress(E_TransferSyntax xfer, bool rgbStream)
{
    // Encoders are registered for this call only, so that each case picks its colour handling.
    // Grey samples are encoded as they are (the encoder would otherwise stretch their range).
    DJEncoderRegistration::registerCodecs(rgbStream ? ECC_lossyRGB : ECC_lossyYCbCr, EUC_default, OFFalse, 0, 0, 0,
                                          OFTrue, ESS_422, OFTrue, OFFalse, 0, 0, 0.0, 0.0, 0, 0, 0, 0,
                                          /*pUsePixelValues*/ OFFalse);
    DJLSEncoderRegistration::registerCodecs();
    DcmRLEEncoderRegistration::registerCodecs();
    const DJ_RPLossy jpeg(90);
    const DJLSRepresentationParameter jpegLs(2, OFTrue);
    const DcmRLERepresentationParameter rle;
    // Points at one of the locals above, which therefore have to live until chooseRepresentation()
    // returns; it stays null for any other transfer syntax.
    const DcmRepresentationParameter* parameter = nullptr;
    if (xfer == EXS_JPEGProcess1)
        parameter = &jpeg;
    else if (xfer == EXS_JPEGLSLossless)
        parameter = &jpegLs;
    else if (xfer == EXS_RLELossless)
        parameter = &rle;
    const bool ok = dataset().chooseRepresentation(xfer, parameter).good() && dataset().canWriteXfer(xfer);
    // Done after a failure too: registering has no effect while the codecs are still registered,
    // so the next call would keep this call's colour handling.
    DJEncoderRegistration::cleanup();
    DJLSEncoderRegistration::cleanup();
    DcmRLEEncoderRegistration::cleanup();
    // A failed encoding leaves m_xfer as it was, so save() goes on using the last encoding that
    // worked.
    if (ok)
        m_xfer = xfer;
    return ok;
}

namespace {

// Finds the fragment of a frame, assuming one fragment per frame. Gives nullptr when there is no
// pixel data, when it is not encapsulated or when the frame is out of range. The dataset keeps
// ownership of the item.
DcmPixelItem* fragmentItem(DcmDataset& dataset, int frame)
{
    DcmElement* element = nullptr;
    if (dataset.findAndGetElement(DCM_PixelData, element).bad())
        return nullptr;
    auto* pixels = dynamic_cast<DcmPixelData*>(element);
    if (!pixels)
        return nullptr;
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    pixels->getCurrentRepresentationKey(xfer, parameter);
    DcmPixelSequence* sequence = nullptr;
    if (pixels->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
        return nullptr;
    // Item 0 of the sequence is the offset table, so frame 0 is item 1 and frame 2 is item 3.
    DcmPixelItem* fragment = nullptr;
    if (sequence->getItem(fragment, Uint32(frame + 1)).bad())
        return nullptr;
    return fragment;
}

} // namespace

bool DicomTestFile::breakFragment(int frame)
{
    return setFragment(frame, QByteArray::fromHex("ff001234"));
}

bool DicomTestFile::setFragment(int frame, const QByteArray& bytes)
{
    DcmPixelItem* fragment = fragmentItem(dataset(), frame);
    return fragment
        && fragment->putUint8Array(reinterpret_cast<const Uint8*>(bytes.constData()), Uint32(bytes.size())).good();
}

QByteArray DicomTestFile::fragment(int frame)
{
    DcmPixelItem* fragment = fragmentItem(dataset(), frame);
    Uint8* bytes = nullptr;
    if (!fragment || fragment->getUint8Array(bytes).bad() || !bytes)
        return {};
    // Copies the bytes, so the result stays valid when the fragment is replaced afterwards.
    return QByteArray(reinterpret_cast<const char*>(bytes), int(fragment->getLength()));
}

bool DicomTestFile::save(const QString& path, E_TransferSyntax xfer)
{
    // EXS_Unknown, the default argument, stands for "not given" and selects the encoding kept in
    // m_xfer.
    return m_file->saveFile(QFile::encodeName(path).constData(), xfer == EXS_Unknown ? m_xfer : xfer).good();
}

QByteArray greyFrames(int width, int height, int frames)
{
    QByteArray data;
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.append(char(10 + (3 * x + 2 * y + 40 * f) % 230));
    // The remainder is 0..229, so samples are 10..239. For x = 1, y = 2, f = 1 the sum is 47 and
    // the sample 57.
    return data;
}

QByteArray colourFrames(int width, int height, int frames)
{
    QByteArray data;
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The three samples run differently, so swapped channels show: x = 1, y = 1, f = 1
                // gives 55, 206 and 82.
                data.append(char(10 + (3 * x + 2 * y + 40 * f) % 230));
                data.append(char(240 - (2 * x + 2 * y + 30 * f) % 230));
                data.append(char(60 + (2 * x + 20 * f) % 180));
            }
        }
    }
    return data;
}

QByteArray flatFrames(int width, int height, int frames)
{
    QByteArray data;
    // Values repeat after 12 frames: frame 0 is 10, frame 11 is 230 and frame 12 is 10 again, so
    // longer series cannot be told apart by value alone.
    for (int f = 0; f < frames; ++f)
        data.append(QByteArray(width * height, char(valueOfFrame(f))));
    return data;
}

QByteArray filled(int width, int height, unsigned char a, unsigned char b, unsigned char c)
{
    QByteArray data;
    data.reserve(width * height * 3);
    for (int i = 0; i < width * height; ++i) {
        data.append(char(a));
        data.append(char(b));
        data.append(char(c));
    }
    return data;
}

} // namespace ovt::test
