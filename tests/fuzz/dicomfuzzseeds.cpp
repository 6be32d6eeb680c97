// dicom_fuzz_seeds FOLDER
// Writes the seed corpus of the DICOM reader's fuzz target: small files of each photometric
// interpretation and encoding the reader meets, single and multi-frame, with and without patient data
// and calibration regions. Made with the tests' own file builder, so the seeds follow it.

#include "dicomtestfile.h"

#include <QDir>

#include <dcmtk/dcmimage/diregist.h> // the colour encoders read their input as a colour image

#include <cstdio>
#include <functional>

using namespace ovt::test;

namespace {

// The width is even, as the YBR_FULL_422 seed needs: its chroma samples are shared by pairs of
// pixels.
constexpr int W = 16;
constexpr int H = 12;

// One way to store a seed. The name becomes part of the file name, and write() reads rgbStream
// only when xfer is a compressed syntax.
struct Encoding
{
    const char* name;
    E_TransferSyntax xfer;
    bool rgbStream;
};

// The order matters: further down, encodings[0] is taken as plain explicit little endian and
// encodings[7] as RLE, so a new row belongs at the end.
const Encoding encodings[] = {{"explicit", EXS_LittleEndianExplicit, false},
                              {"implicit", EXS_LittleEndianImplicit, false},
                              {"bigendian", EXS_BigEndianExplicit, false},
                              {"deflated", EXS_DeflatedLittleEndianExplicit, false},
                              {"jpeg", EXS_JPEGProcess1, false},
                              {"jpegrgb", EXS_JPEGProcess1, true},
                              {"jpegls", EXS_JPEGLSLossless, false},
                              {"rle", EXS_RLELossless, false}};

bool isCompressed(E_TransferSyntax xfer)
{
    // True for the JPEG, JPEG-LS and RLE rows. The deflated syntax is not encapsulated: the
    // dataset is deflated as a whole when written, so that row needs no compress() call.
    return DcmXfer(xfer).isEncapsulated();
}

void patient(DicomTestFile& file)
{
    // The name fills all five components of a DICOM person name: family, given, middle, prefix and
    // suffix.
    file.set(DCM_PatientID, QStringLiteral("P-17"))
        .set(DCM_PatientName, QStringLiteral("Doe^Jane^M^Dr^III"))
        .set(DCM_PatientBirthDate, QStringLiteral("19700101"))
        .set(DCM_PatientSex, QStringLiteral("F"));
}

void palette(DicomTestFile& file)
{
    // Number of entries, first pixel value mapped, and bits per entry.
    const Uint16 descriptor[3] = {256, 0, 16};
    Uint16 ramp[256];
    // Spreads 0..255 over the full 16 bits: 0 stays 0, 128 gives 32896 and 255 gives 65535, the
    // largest value a Uint16 holds.
    for (int i = 0; i < 256; ++i)
        ramp[i] = Uint16(i * 257);
    DcmDataset& d = file.dataset();
    const std::pair<DcmTagKey, DcmTagKey> tables[] = {
        {DCM_RedPaletteColorLookupTableDescriptor, DCM_RedPaletteColorLookupTableData},
        {DCM_GreenPaletteColorLookupTableDescriptor, DCM_GreenPaletteColorLookupTableData},
        {DCM_BluePaletteColorLookupTableDescriptor, DCM_BluePaletteColorLookupTableData}};
    // All three channels get the same ramp, so the palette maps each index to a grey.
    for (const auto& [key, data] : tables) {
        d.putAndInsertUint16Array(key, descriptor, 3);
        d.putAndInsertUint16Array(data, ramp, 256);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Making "." creates the folder itself with any missing parents, and succeeds if it is already
    // there.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    int written = 0;
    int failed = 0;
    // Compresses the file in place where the encoding asks for it, then saves it. A failed
    // compression skips the save, and a failed seed is only counted and reported, so the remaining
    // seeds are still written.
    const auto write = [&](const QString& name, DicomTestFile& file, const Encoding& encoding) {
        bool ok = true;
        if (isCompressed(encoding.xfer))
            ok = file.compress(encoding.xfer, encoding.rgbStream);
        ok = ok && file.save(folder.filePath(name + QStringLiteral(".dcm")),
                             isCompressed(encoding.xfer) ? EXS_Unknown : encoding.xfer);
        ok ? ++written : ++failed;
        if (!ok)
            std::fprintf(stderr, "cannot write seed %s\n", qPrintable(name));
    };

    // A photometric label with its samples per pixel and a maker of pixel bytes, which is called
    // with the frame count because each kind is written both with one frame and with three.
    struct Kind
    {
        const char* photometric;
        int samples;
        std::function<QByteArray(int frames)> pixels;
    };
    // MONOCHROME1 takes the same bytes as MONOCHROME2, and YBR_FULL the same as RGB, so within
    // each pair only the label differs.
    const Kind kinds[] = {{"MONOCHROME2", 1, [](int f) { return greyFrames(W, H, f); }},
                          {"MONOCHROME1", 1, [](int f) { return greyFrames(W, H, f); }},
                          {"RGB", 3, [](int f) { return colourFrames(W, H, f); }},
                          {"YBR_FULL", 3, [](int f) { return colourFrames(W, H, f); }}};
    for (const Kind& kind : kinds) {
        for (const Encoding& encoding : encodings) {
            const bool grey = kind.samples == 1;
            // An RGB stream means nothing for one sample per pixel. Grey kinds thus have 7
            // encodings and colour kinds 8, which at two frame counts each makes 2 * 14 + 2 * 16 =
            // 60 seeds from this loop.
            if (encoding.xfer == EXS_JPEGProcess1 && encoding.rgbStream && grey)
                continue;
            for (const int frames : {1, 3}) {
                DicomTestFile file;
                file.image(QLatin1String(kind.photometric), W, H, kind.samples, kind.pixels(frames), frames);
                // Frame Time is in milliseconds, so 20 means 50 frames per second. Single frames
                // go without it.
                if (frames > 1)
                    file.set(DCM_FrameTime, frames == 3 ? QStringLiteral("20") : QStringLiteral("40"));
                // Only single-frame colour seeds lack patient data and regions, which gives the
                // reader files without them in each encoding.
                const bool withRegions = frames > 1 || grey;
                if (withRegions) {
                    patient(file);
                    file.region(UltrasoundRegion::bmode()).region(UltrasoundRegion::doppler(0.005, -2.5));
                }
                // Gives names such as "rgb-jpeg-1f" or "ybr_full-rle-3f-regions". They must stay
                // unique, or one seed would replace another.
                write(QStringLiteral("%1-%2-%3f%4")
                          .arg(QString::fromLatin1(kind.photometric).toLower(), QLatin1String(encoding.name))
                          .arg(frames)
                          .arg(withRegions ? QStringLiteral("-regions") : QString()),
                      file, encoding);
            }
        }
    }

    // Layouts and makers the loop above leaves out.
    const Encoding explicitLe = encodings[0];
    // EXS_Unknown does not count as encapsulated, so write() saves the file without compressing it
    // a second time.
    const Encoding asEncoded{"as encoded", EXS_Unknown, false}; // compressed here already
    {
        DicomTestFile file; // two samples per pixel: Y, Y, Cb, Cr for two pixels
        // Two grey frames supply 2 * 16 * 12 = 384 bytes, which is one frame at two bytes per
        // pixel. Three full samples would take 576.
        file.image(QStringLiteral("YBR_FULL_422"), W, H, 3, greyFrames(W, H, 2), 1);
        write(QStringLiteral("ybr_full_422-explicit-1f"), file, explicitLe);
    }
    {
        DicomTestFile file;
        file.image(QStringLiteral("RGB"), W, H, 3, colourFrames(W, H, 2), 2);
        // Declares the samples as whole red, green and blue planes. Only the tag changes, the
        // bytes stay as colourFrames() made them.
        file.dataset().putAndInsertUint16(DCM_PlanarConfiguration, 1);
        file.set(DCM_CineRate, QStringLiteral("30"));
        write(QStringLiteral("rgb-planar-explicit-2f"), file, explicitLe);
    }
    {
        DicomTestFile file;
        file.image(QStringLiteral("PALETTE COLOR"), W, H, 1, greyFrames(W, H, 1), 1);
        // The 8-bit grey values now serve as indexes, and the 256 entries cover each of them.
        palette(file);
        write(QStringLiteral("palette-explicit-1f"), file, explicitLe);
    }
    for (const Encoding& encoding : {encodings[0], encodings[7]}) {
        DicomTestFile file; // 16-bit grey, 12 bits stored, with a window
        // The doubled width supplies two bytes per pixel: 32 * 12 * 2 = 768 bytes for two frames
        // of 16 x 12.
        file.image(QStringLiteral("MONOCHROME2"), W, H, 1, greyFrames(2 * W, H, 2), 2);
        // The depth must be set before write(), because the RLE encoder splits pixels into bytes
        // by it. The high bit is one less than the bits stored.
        file.dataset().putAndInsertUint16(DCM_BitsAllocated, 16);
        file.dataset().putAndInsertUint16(DCM_BitsStored, 12);
        file.dataset().putAndInsertUint16(DCM_HighBit, 11);
        // This window spans the whole 12-bit range, 0 to 4095.
        file.set(DCM_WindowCenter, QStringLiteral("2048")).set(DCM_WindowWidth, QStringLiteral("4096"));
        file.set(DCM_ActualFrameDuration, QStringLiteral("200"));
        write(QStringLiteral("monochrome2-16bit-%1-2f").arg(QLatin1String(encoding.name)), file, encoding);
    }
    {
        DicomTestFile file; // this maker's JPEG colour is YCbCr under an RGB label
        file.image(QStringLiteral("RGB"), W, H, 3, colourFrames(W, H, 2), 2);
        file.set(DCM_Manufacturer, QStringLiteral("TELEMED"))
            .set(DCM_RecommendedDisplayFrameRate, QStringLiteral("10"));
        patient(file);
        // The label is set after compression, so that the saved file says RGB whatever the encoder
        // left there.
        if (file.compress(EXS_JPEGProcess1, true))
            file.set(DCM_PhotometricInterpretation, QStringLiteral("RGB"));
        write(QStringLiteral("telemed-jpegrgb-2f"), file, asEncoded);
    }
    {
        DicomTestFile file; // no pixel data at all, and a patient without sex or regions
        file.set(DCM_PatientID, QStringLiteral("P-3")).set(DCM_PatientName, QStringLiteral("Solo"));
        write(QStringLiteral("nopixels-explicit"), file, explicitLe);
    }
    std::printf("%d seeds written to %s\n", written, qPrintable(folder.path()));
    // One failed seed is enough for a failing exit code, even though the others are on disk.
    return failed == 0 ? 0 : 1;
}
