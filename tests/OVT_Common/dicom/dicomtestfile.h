#pragma once

#include <QByteArray>
#include <QString>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <memory>

namespace ovt::test {

// An ultrasound region of the Sequence of Ultrasound Regions; an empty bound text leaves it empty.
struct UltrasoundRegion
{
    int spatialFormat = 1;
    int dataType = 1;
    int unitsX = 3;
    int unitsY = 3;
    double deltaX = 0.01;
    double deltaY = 0.01;
    QString x0 = QStringLiteral("10");
    QString y0 = QStringLiteral("20");
    QString x1 = QStringLiteral("300");
    QString y1 = QStringLiteral("400");

    static UltrasoundRegion bmode(double delta = 0.01) { return {1, 1, 3, 3, delta, delta}; }
    static UltrasoundRegion doppler(double dx, double dy) { return {3, 3, 4, 7, dx, dy}; }
};

// A DICOM file made in the test: the attributes and frames a case needs, stored uncompressed or through
// one of the toolkit's encoders.
class DicomTestFile
{
public:
    DicomTestFile();

    // 8-bit frames of `samples` interleaved samples, `frames` of them back to back in `pixels`.
    // `withFrameCount` false leaves Number of Frames out.
    DicomTestFile& image(const QString& photometric, int width, int height, int samples, const QByteArray& pixels,
                         int frames = 1, bool withFrameCount = true);
    DicomTestFile& set(const DcmTagKey& key, const QString& value);
    DicomTestFile& setEmpty(const DcmTagKey& key);
    DicomTestFile& remove(const DcmTagKey& key);
    DicomTestFile& region(const UltrasoundRegion& region);

    // Encodes the pixel data: JPEG baseline (quality 90; `rgbStream` keeps the samples as given instead
    // of the encoder's YCbCr), JPEG-LS lossless or RLE.
    bool compress(E_TransferSyntax xfer, bool rgbStream = false);
    // Replaces the compressed fragment of `frame` by a few bytes that decode to nothing.
    bool breakFragment(int frame);
    // Replaces the compressed fragment of `frame` by `bytes`.
    bool setFragment(int frame, const QByteArray& bytes);
    // The bytes of the compressed fragment of `frame`; empty when there is none.
    QByteArray fragment(int frame);

    // Saved in the encoding compress() chose, or uncompressed in `xfer` when given.
    bool save(const QString& path, E_TransferSyntax xfer = EXS_Unknown);
    DcmDataset& dataset() { return *m_file->getDataset(); }

private:
    std::unique_ptr<DcmFileFormat> m_file;
    E_TransferSyntax m_xfer = EXS_LittleEndianExplicit;
};

// Deterministic smooth test frames, different per frame; sample values stay within 10..240.
QByteArray greyFrames(int width, int height, int frames);
QByteArray colourFrames(int width, int height, int frames);
// `frames` frames of one value each: frame f is filled with valueOfFrame(f).
QByteArray flatFrames(int width, int height, int frames);
inline int valueOfFrame(int frame) { return 10 + 20 * (frame % 12); }
// One frame of a single colour.
QByteArray filled(int width, int height, unsigned char a, unsigned char b, unsigned char c);

} // namespace ovt::test
