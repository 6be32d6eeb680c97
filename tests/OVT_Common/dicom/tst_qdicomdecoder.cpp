/*
 * Tests QDicomDecoder end to end: a test builds a DICOM file with DicomTestFile, in many cases
 * damages or relabels it, saves it under a fresh path and checks what the decoder gives back.
 * Generated sample bytes go through the saved file into a QImage, which is compared with the same
 * bytes. The decoder is driven in a fixed order: open, then nextFrame and getFrame in turn. open
 * returns true on success, but nextFrame returns true at the end and getFrame returns true on
 * failure. Tests of refused input also catch log messages, to tell which check refused it.
 */
#include "ovt_testmain.h"

#include "dicom/dicomframepacing.h"
#include "dicom/qdicomdecoder.h"
#include "dicomtestfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

// Picture size in pixels shared by the helpers and many of the tests: one grey frame takes 768
// bytes and one RGB frame 2304. The unequal sides make a swap of rows and columns visible, and the
// 4:2:2 test needs an even width because it packs pixels in pairs.
constexpr int W = 32;
constexpr int H = 24;

// Largest difference of any channel between `image` and frame `frame` of `samples`-sample `pixels`;
// -1 when the image has the wrong size or format or a pixel is not opaque.
int maxDifference(const QImage& image, const QByteArray& pixels, int samples, int frame, bool inverted = false)
{
    // These checks come before any pixel is read, so an image of another size gives -1 instead of
    // being indexed outside its bounds.
    if (image.format() != QImage::Format_ARGB32 || image.width() != W || image.height() != H)
        return -1;
    // Frames lie back to back without row padding, so frame 1 of an RGB buffer starts at byte 1 x
    // 32 x 24 x 3 = 2304. The caller must pass a buffer that holds at least frame + 1 frames.
    const auto* p = reinterpret_cast<const unsigned char*>(pixels.constData()) + size_t(frame) * W * H * samples;
    int worst = 0;
    for (int y = 0; y < H; ++y) {
        // The sample pointer is stepped together with x and is not reset per row, so it runs on
        // from the end of one row to the start of the next.
        for (int x = 0; x < W; ++x, p += samples) {
            const QRgb rgb = image.pixel(x, y);
            if (qAlpha(rgb) != 255)
                return -1;
            // A grey sample is expected in all three channels. With one sample per pixel p[1] and
            // p[2] belong to the following pixels, and at the last pixel they lie past the buffer,
            // so only p[0] is read then.
            const int expected[3] = {samples == 1 ? p[0] : p[0], samples == 1 ? p[0] : p[1], samples == 1 ? p[0] : p[2]};
            const int got[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
            // For an inverted picture a stored 10 has to show as 245. The difference is taken per
            // channel, so one wrong channel is not averaged away by two right ones.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs((inverted ? 255 - expected[c] : expected[c]) - got[c]));
        }
    }
    return worst;
}

// The file frame each output frame shows, read back from flatFrames' values; -1 for an unknown one.
QList<int> outputSequence(QDicomDecoder& decoder, int limit = 100)
{
    QList<int> sequence;
    // The limit keeps a decoder that never reports its end from looping forever. nextFrame is
    // called before the size is tested, so on reaching the limit one more frame has already been
    // taken from the decoder.
    while (!decoder.nextFrame() && sequence.size() < limit) {
        QImage frame;
        // A failed or empty frame is recorded as -1 and the loop goes on, so the list keeps one
        // entry per output frame and a comparison shows where the gap is.
        if (decoder.getFrame(frame) || frame.isNull()) {
            sequence << -1;
            continue;
        }
        const int value = qRed(frame.pixel(0, 0));
        // Reverses the frame values 10, 30, 50 and so on: 50 gives (50 - 10) / 20 = 2. A value
        // between the steps, such as 40, leaves a remainder and is recorded as -1. This needs
        // exact values, so the files read this way are uncompressed.
        sequence << ((value - 10) % 20 == 0 ? (value - 10) / 20 : -1);
    }
    return sequence;
}

// Opens `path` and takes its first output frame.
bool firstFrame(const QString& path, QImage& image)
{
    QDicomDecoder decoder;
    // The order matters: the short circuit stops at the first step that fails, so getFrame is
    // reached only after a successful open and a successful step to the first frame.
    return decoder.open(path) && !decoder.nextFrame() && !decoder.getFrame(image);
}

// YCbCr of an RGB triple as the full-range JPEG transform defines it.
QByteArray toYbrFull(const QByteArray& rgb)
{
    // The buffer starts as zeros and the loop handles whole triples only, so one or two bytes left
    // over at the end would stay 0.
    QByteArray out(rgb.size(), 0);
    for (int i = 0; i + 2 < rgb.size(); i += 3) {
        // The uchar casts keep samples above 127 from turning negative where char is signed. As an
        // example, RGB 200, 100, 50 gives Y 124, Cb 86 and Cr 182 after rounding.
        const double r = uchar(rgb[i]), g = uchar(rgb[i + 1]), b = uchar(rgb[i + 2]);
        out[i] = char(qBound(0, qRound(0.299 * r + 0.587 * g + 0.114 * b), 255));
        out[i + 1] = char(qBound(0, qRound(-0.168736 * r - 0.331264 * g + 0.5 * b + 128), 255));
        out[i + 2] = char(qBound(0, qRound(0.5 * r - 0.418688 * g - 0.081312 * b + 128), 255));
    }
    return out;
}

} // namespace

// Qt Test runs these slots on a single object and takes a slot whose name ends in _data as the
// source of rows for the slot of the same name. The directory and the counter therefore last for
// the whole run, and the files are removed with the directory when the object is destroyed.
class TestQDicomDecoder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Number of paths handed out so far. It is not reset between tests, so a later test or data
    // row cannot overwrite or reopen the file of an earlier one.
    int m_count = 0;

    // The counter is raised before use, so the first path ends in f1.dcm. Nothing is created on
    // disk; the caller writes the file.
    QString nextPath() { return m_dir.filePath(QStringLiteral("f%1.dcm").arg(++m_count)); }

    // A compressed colour file of two frames whose Rows and Columns are changed after encoding.
    static bool forgedSizeFile(const QString& path, E_TransferSyntax xfer, int rows, int columns)
    {
        // Compression has to come before the new Rows and Columns, because the encoder must see
        // the true 32 x 24 size. The result is a valid stream under a header that claims something
        // else. False means that the encoder or the save failed, not that the forgery was noticed.
        DicomTestFile file;
        file.image(QStringLiteral("RGB"), W, H, 3, colourFrames(W, H, 2), 2);
        if (!file.compress(xfer))
            return false;
        file.dataset().putAndInsertUint16(DCM_Rows, Uint16(rows));
        file.dataset().putAndInsertUint16(DCM_Columns, Uint16(columns));
        return file.save(path);
    }

    // An uncompressed grey image of 65535 x 24 pixels.
    static bool longImageFile(const QString& path)
    {
        // The header here is honest: the file really holds 65535 x 24 = 1572840 samples. It serves
        // as the counterpart to the forged files, since a reader may not refuse a picture merely
        // for being long.
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), 65535, 24, 1, greyFrames(65535, 24, 1));
        return file.save(path);
    }

    // A saved file of flat frames with the given rate attributes.
    QString pacedFile(int frames, bool withFrameCount, const QList<std::pair<DcmTagKey, QString>>& rate)
    {
        // Returns an empty string when the file cannot be saved, which the caller has to check
        // before opening it. At least one frame of pixels is generated even when the requested
        // count is lower.
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), W, H, 1, flatFrames(W, H, std::max(frames, 1)), frames,
                   withFrameCount);
        // The attributes are set in the order of the list, so a row may name several rate sources
        // at once and let the decoder choose between them.
        for (const auto& [key, value] : rate)
            file.set(key, value);
        const QString path = nextPath();
        return file.save(path) ? path : QString();
    }

private slots:
    void validity_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        // The smallest content that passes: 128 zero bytes and the four letters, 132 bytes in all.
        // The other rows break one condition each, and 131 bytes is the longest length that is
        // still too short.
        const QByteArray good = QByteArray(128, '\0') + "DICM";
        QByteArray dirty = good;
        // A single byte other than zero, well inside the preamble, is enough for a refusal even
        // though the DICM letters follow at the right place.
        dirty[57] = 1;
        QTest::newRow("131 bytes") << good.left(131) << false << "Data length < 132";
        QTest::newRow("preamble with data") << dirty << false << "byte in first 128 bytes different from zero";
        QTest::newRow("lower case letters") << QByteArray(128, '\0') + "dicm" << false << "DICM string not found";
        QTest::newRow("exactly 132 bytes") << good << true << "";
        QTest::newRow("empty file") << QByteArray() << false << "Data length < 132";
    }
    void validity()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        const QString path = nextPath();
        QVERIFY(writeFile(path, content));
        // The catcher has to exist before the call, or the message would be gone by the time it is
        // looked for.
        MessageCatcher catcher;
        QCOMPARE(QDicomDecoder::isValidDicomFile(path), valid);
        // A row without a message checks the result only; it does not demand that nothing was
        // logged.
        if (!message.isEmpty())
            QVERIFY2(catcher.contains(message), qPrintable(catcher.messages().join('\n')));
    }

    void missingFileIsInvalid()
    {
        // A path without a file is refused silently, unlike an empty file, which is refused with a
        // message about its length.
        MessageCatcher catcher;
        QVERIFY(!QDicomDecoder::isValidDicomFile(m_dir.filePath("absent.dcm")));
        QVERIFY(catcher.messages().isEmpty());
    }

    // The rows describe a target band of 17.5 to 35 frames per second, both ends included. A
    // faster rate is divided by the smallest step that brings it to 35 or below, and a slower one
    // is multiplied by the smallest repeat that brings it to 17.5 or above.
    void pacing_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("fps");
        QTest::addColumn<unsigned>("step");
        QTest::addColumn<unsigned>("repeat");
        QTest::newRow("50") << 50.0 << 25.0 << 2u << 1u;
        QTest::newRow("60") << 60.0 << 30.0 << 2u << 1u;
        QTest::newRow("70") << 70.0 << 35.0 << 2u << 1u;
        // Just past the edge: 71 / 2 = 35.5 is still above 35, so the step becomes 3, whereas 70 /
        // 2 = 35 fits with a step of 2.
        QTest::newRow("71") << 71.0 << 71.0 / 3 << 3u << 1u;
        QTest::newRow("100") << 100.0 << 100.0 / 3 << 3u << 1u;
        QTest::newRow("36") << 36.0 << 18.0 << 2u << 1u;
        QTest::newRow("35") << 35.0 << 35.0 << 1u << 1u;
        QTest::newRow("25") << 25.0 << 25.0 << 1u << 1u;
        QTest::newRow("17.5") << 17.5 << 17.5 << 1u << 1u;
        // Just below the lower edge: one repeat more doubles 17.4 to 34.8, which still fits under
        // 35.
        QTest::newRow("17.4") << 17.4 << 34.8 << 1u << 2u;
        QTest::newRow("10") << 10.0 << 20.0 << 1u << 2u;
        // Three showings of each frame would give 15, which is below 17.5, so the repeat is 4 and
        // the rate 20.
        QTest::newRow("5") << 5.0 << 20.0 << 1u << 4u;
        QTest::newRow("1") << 1.0 << 18.0 << 1u << 18u;
        // Repeating 35 times lands exactly on the lower edge, 0.5 x 35 = 17.5, which counts as
        // inside the band.
        QTest::newRow("0.5") << 0.5 << 17.5 << 1u << 35u;
        // Rates that cannot be used (infinite, absurdly large or zero) fall back to 25 with each
        // frame shown once, so no step or repeat is derived from them.
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << 25.0 << 1u << 1u;
        QTest::newRow("no recording's rate") << 1e300 << 25.0 << 1u << 1u;
        QTest::newRow("zero") << 0.0 << 25.0 << 1u << 1u;
    }
    void pacing()
    {
        QFETCH(double, rate);
        QFETCH(double, fps);
        QFETCH(unsigned, step);
        QFETCH(unsigned, repeat);
        const DicomFramePacing pacing = DicomFramePacing::fromRate(rate);
        // Rates such as 100 / 3 have no exact binary value, so the rate is compared within a
        // margin, while step and repeat must match exactly.
        QVERIFY2(qAbs(pacing.fps - fps) < 1e-9, qPrintable(QString::number(pacing.fps)));
        QCOMPARE(pacing.step, step);
        QCOMPARE(pacing.repeat, repeat);
    }

    // Each row goes from rate attributes to the order in which file frames come out. Frame times
    // and durations are in milliseconds, so 20 means 50 frames per second, while the cine and
    // recommended rates are already frames per second.
    void frameSequence_data()
    {
        using Rate = QList<std::pair<DcmTagKey, QString>>;
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("withFrameCount");
        QTest::addColumn<Rate>("rate");
        QTest::addColumn<double>("fps");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QList<int>>("sequence");
        // The two counts are what the decoder announces after open, not a tally of the frames
        // handed out. Without a frame count in the file both are 0, yet one frame still comes out.
        QTest::addColumn<unsigned>("decoded");
        QTest::addColumn<unsigned>("encoded");

        QTest::newRow("single frame, no count") << 1 << false << Rate{} << 25.0 << true << QList<int>{0} << 0u << 0u;
        QTest::newRow("single frame, count 1") << 1 << true << Rate{} << 25.0 << true << QList<int>{0} << 1u << 1u;
        QTest::newRow("50 fps, 10 frames") << 10 << true << Rate{{DCM_FrameTime, "20"}} << 25.0 << false
                                           << QList<int>{0, 2, 4, 6, 8} << 5u << 5u;
        // At 200 ms the rate is 5, so each frame is shown four times: three frames are decoded but
        // 12 are encoded, and the output runs at 5 x 4 = 20.
        QTest::newRow("5 fps, 3 frames") << 3 << true << Rate{{DCM_FrameTime, "200"}} << 20.0 << false
                                         << QList<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2} << 3u << 12u;
        // Ten frames at step 3 announce 10 / 3 rounded down, which is 3, while the sequence 0, 3,
        // 6, 9 has four entries.
        QTest::newRow("100 fps, 10 frames") << 10 << true << Rate{{DCM_FrameTime, "10"}} << 100.0 / 3 << false
                                            << QList<int>{0, 3, 6, 9} << 3u << 3u;
        // A frame time of 0.05 ms would mean 20000 frames per second. It is passed over in favour
        // of the next source instead of ending the search, so the cine rate of 30 is used.
        QTest::newRow("tiny frame time falls through to cine rate")
            << 4 << true << Rate{{DCM_FrameTime, "0.05"}, {DCM_CineRate, "30"}} << 30.0 << false
            << QList<int>{0, 1, 2, 3} << 4u << 4u;
        QTest::newRow("tiny frame time alone") << 2 << true << Rate{{DCM_FrameTime, "0.05"}} << 25.0 << false
                                               << QList<int>{0, 1} << 2u << 2u;
        QTest::newRow("cine rate 30") << 4 << true << Rate{{DCM_CineRate, "30"}} << 30.0 << false
                                      << QList<int>{0, 1, 2, 3} << 4u << 4u;
        QTest::newRow("actual frame duration") << 3 << true << Rate{{DCM_ActualFrameDuration, "40"}} << 25.0
                                               << false << QList<int>{0, 1, 2} << 3u << 3u;
        // Ten frames per second are below the band, so each frame is shown twice: two are decoded,
        // four encoded, and the rate becomes 20.
        QTest::newRow("recommended rate 10") << 2 << true << Rate{{DCM_RecommendedDisplayFrameRate, "10"}} << 20.0
                                             << false << QList<int>{0, 0, 1, 1} << 2u << 4u;
        // The result tells which source won: 40 ms gives 25, while a cine rate of 60 would have
        // given 30 with a step of 2 and a sequence of only frame 0.
        QTest::newRow("frame time before cine rate")
            << 2 << true << Rate{{DCM_FrameTime, "40"}, {DCM_CineRate, "60"}} << 25.0 << false << QList<int>{0, 1}
            << 2u << 2u;
        QTest::newRow("absurd cine rate") << 2 << true << Rate{{DCM_CineRate, "1e300"}} << 25.0 << false
                                          << QList<int>{0, 1} << 2u << 2u;
        // Text that does not parse as a number counts as no rate, so the file still opens and
        // plays at 25.
        QTest::newRow("rate text is no number") << 2 << true << Rate{{DCM_CineRate, "fast"}} << 25.0 << false
                                                << QList<int>{0, 1} << 2u << 2u;
        QTest::newRow("two frames") << 2 << true << Rate{} << 25.0 << false << QList<int>{0, 1} << 2u << 2u;
    }
    void frameSequence()
    {
        using Rate = QList<std::pair<DcmTagKey, QString>>;
        QFETCH(int, frames);
        QFETCH(bool, withFrameCount);
        QFETCH(Rate, rate);
        QFETCH(double, fps);
        QFETCH(bool, single);
        QFETCH(QList<int>, sequence);
        QFETCH(unsigned, decoded);
        QFETCH(unsigned, encoded);
        // Separates a file that could not be written from a decoder that could not read it; both
        // would otherwise show up as a failed open.
        const QString path = pacedFile(frames, withFrameCount, rate);
        QVERIFY(!path.isEmpty());
        QDicomDecoder decoder;
        QVERIFY(decoder.open(path));
        QVERIFY2(qAbs(decoder.getFps() - fps) < 1e-9, qPrintable(QString::number(decoder.getFps())));
        QCOMPARE(decoder.isSingleImage(), single);
        QCOMPARE(decoder.getWidth(), W);
        QCOMPARE(decoder.getHeight(), H);
        // Read before the first nextFrame, so the counts must be known from open alone. The next
        // check uses up the frames of this decoder, and the checks after it rely on that.
        QCOMPARE(decoder.getNumberFramesDecoded(), decoded);
        QCOMPARE(decoder.getNumberFramesEncoded(), encoded);
        QCOMPARE(outputSequence(decoder), sequence);
        // Ended: it stays ended, and a frame asked for now says so.
        QVERIFY(decoder.nextFrame());
        QImage last;
        QVERIFY(decoder.getFrame(last));
    }

    // The tolerance is the largest channel difference allowed. Uncompressed and lossless rows
    // demand 0, apart from the inverted and YCbCr ones, which leave room for rounding in the
    // conversion. JPEG baseline is lossy and gets more, above all in colour, where the chroma is
    // also subsampled.
    void pixels_data()
    {
        QTest::addColumn<QString>("photometric");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("xfer");
        QTest::addColumn<int>("tolerance");

        const int raw = EXS_LittleEndianExplicit;
        QTest::newRow("monochrome2") << "MONOCHROME2" << 1 << 1 << raw << 0;
        QTest::newRow("monochrome1 is inverted") << "MONOCHROME1" << 1 << 1 << raw << 1;
        QTest::newRow("rgb") << "RGB" << 3 << 1 << raw << 0;
        QTest::newRow("rgb, 3 frames") << "RGB" << 3 << 3 << raw << 0;
        QTest::newRow("ybr full") << "YBR_FULL" << 3 << 2 << raw << 3;
        QTest::newRow("jpeg baseline grey") << "MONOCHROME2" << 1 << 1 << int(EXS_JPEGProcess1) << 6;
        QTest::newRow("jpeg baseline colour, 3 frames") << "RGB" << 3 << 3 << int(EXS_JPEGProcess1) << 12;
        QTest::newRow("jpeg-ls grey, 3 frames") << "MONOCHROME2" << 1 << 3 << int(EXS_JPEGLSLossless) << 0;
        QTest::newRow("jpeg-ls colour") << "RGB" << 3 << 1 << int(EXS_JPEGLSLossless) << 0;
        QTest::newRow("rle grey") << "MONOCHROME2" << 1 << 1 << int(EXS_RLELossless) << 0;
        QTest::newRow("rle colour, 3 frames") << "RGB" << 3 << 3 << int(EXS_RLELossless) << 0;
    }
    void pixels()
    {
        QFETCH(QString, photometric);
        QFETCH(int, samples);
        QFETCH(int, frames);
        QFETCH(int, xfer);
        QFETCH(int, tolerance);
        // What the file should show; a YBR file stores the same picture in YCbCr.
        const QByteArray expected = samples == 1 ? greyFrames(W, H, frames) : colourFrames(W, H, frames);
        const QByteArray stored = photometric == QLatin1String("YBR_FULL") ? toYbrFull(expected) : expected;
        DicomTestFile file;
        file.image(photometric, W, H, samples, stored, frames);
        if (xfer != EXS_LittleEndianExplicit)
            QVERIFY(file.compress(E_TransferSyntax(xfer)));
        // Confirms that the file really is of the subsampled kind; if the encoder kept full
        // chroma, this row would no longer cover that path and nobody would notice.
        if (xfer == EXS_JPEGProcess1 && samples == 3) { // the encoder stores colour as subsampled YCbCr
            OFString label;
            file.dataset().findAndGetOFString(DCM_PhotometricInterpretation, label);
            QCOMPARE(label.c_str(), "YBR_FULL_422");
        }
        const QString path = nextPath();
        QVERIFY(file.save(path));

        QDicomDecoder decoder;
        QVERIFY(decoder.open(path));
        QCOMPARE(decoder.isSingleImage(), frames == 1);
        // No rate is set in these files, so step and repeat are both 1 and output frame f is file
        // frame f.
        for (int f = 0; f < frames; ++f) {
            QVERIFY(!decoder.nextFrame());
            QImage image;
            QVERIFY(!decoder.getFrame(image));
            const int difference =
                maxDifference(image, expected, samples, f, photometric == QLatin1String("MONOCHROME1"));
            // The lower bound is needed because -1, the mark for a wrong size or format, would
            // otherwise pass as a difference below the tolerance.
            QVERIFY2(difference >= 0 && difference <= tolerance,
                     qPrintable(QStringLiteral("frame %1 differs by %2").arg(f).arg(difference)));
        }
        // The output has to stop after the last frame, neither repeating it nor running on into an
        // extra one.
        QVERIFY(decoder.nextFrame());
    }

    // Uncompressed 4:2:2 colour holds two samples per pixel (Y, Y, Cb, Cr for two pixels).
    void uncompressedSubsampledColour()
    {
        // One pixel is converted and reused for the whole picture: 200, 100, 50 becomes Y 124, Cb
        // 86, Cr 182. A flat colour loses nothing by sharing chroma, so a difference above 2
        // points to wrong unpacking and not to subsampling.
        const QByteArray ybr = toYbrFull(filled(1, 1, 200, 100, 50));
        QByteArray pixels;
        // 384 pairs of four bytes make 1536 bytes, where three full samples per pixel would take
        // 2304. A reader that derives the size from the samples value of 3 alone would find the
        // data too short.
        for (int i = 0; i < W * H / 2; ++i)
            pixels += QByteArray(1, ybr[0]) + ybr[0] + ybr[1] + ybr[2];
        DicomTestFile file;
        file.image(QStringLiteral("YBR_FULL_422"), W, H, 3, pixels);
        const QString path = nextPath();
        QVERIFY(file.save(path));
        QImage image;
        QVERIFY(firstFrame(path, image));
        const int difference = maxDifference(image, filled(W, H, 200, 100, 50), 3, 0);
        QVERIFY2(difference >= 0 && difference <= 2, qPrintable(QString::number(difference)));
    }

    // This maker's JPEG files hold YCbCr samples under an RGB label.
    void makerColourRule_data()
    {
        // Stored 255, 128, 255 read as Y, Cb, Cr gives red 255 + 1.402 x 127 = 433, clamped to
        // 255, green 255 - 0.714 x 127 = 164, and blue 255. Only green tells the two readings
        // apart, 164 when converted and 128 when not. The grey row comes out the same either way.
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("photometric");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("grey") << "TELEMED" << "RGB" << true << QList<int>{128, 128, 128} << QList<int>{128, 128, 128};
        QTest::newRow("clamped red") << "TELEMED" << "RGB" << true << QList<int>{255, 128, 255}
                                     << QList<int>{255, 164, 255};
        // The label is honest here, so the conversion must happen exactly once. Applied a second
        // time it would turn green from 164 into about 152, outside the tolerance of 2.
        QTest::newRow("labelled ybr 422: the toolkit converts")
            << "TELEMED" << "YBR_FULL_422" << true << QList<int>{255, 128, 255} << QList<int>{255, 164, 255};
        QTest::newRow("uncompressed") << "TELEMED" << "RGB" << false << QList<int>{255, 128, 255}
                                      << QList<int>{255, 128, 255};
        QTest::newRow("other maker") << "ACME" << "RGB" << true << QList<int>{255, 128, 255}
                                     << QList<int>{255, 128, 255};
        QTest::newRow("maker name differs in case") << "Telemed" << "RGB" << true << QList<int>{255, 128, 255}
                                                    << QList<int>{255, 128, 255};
    }
    void makerColourRule()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, photometric);
        QFETCH(bool, jpeg);
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, expected);
        DicomTestFile file;
        file.image(QStringLiteral("RGB"), W, H, 3, filled(W, H, uchar(stored[0]), uchar(stored[1]), uchar(stored[2])));
        file.set(DCM_Manufacturer, manufacturer);
        if (jpeg)
            QVERIFY(file.compress(EXS_JPEGProcess1, true));
        // The label is written after compression, since the encoder may set its own. At this point
        // it changes only what the header claims and leaves the encoded samples alone.
        file.set(DCM_PhotometricInterpretation, photometric);
        const QString path = nextPath();
        QVERIFY(file.save(path));
        QImage image;
        QVERIFY(firstFrame(path, image));
        // The picture is one flat colour, so a single pixel stands for all of it.
        const QRgb centre = image.pixel(W / 2, H / 2);
        const int got[3] = {qRed(centre), qGreen(centre), qBlue(centre)};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(got[c] - expected[c]) <= 2,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(got[0]).arg(got[1]).arg(got[2])));
    }

    // The kind is a key that must match one of the branches in the test letter for letter. With a
    // misspelt kind the intact file would be saved and opened, and the row would fail. An empty
    // message means that the refusal counts and its wording does not.
    void failedOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty path") << "empty path" << "path cannot be empty";
        QTest::newRow("not dicom") << "not dicom" << "could not be validated as Dicom file";
        QTest::newRow("header only") << "header only" << "Error: cannot read DICOM file (";
        QTest::newRow("truncated") << "truncated" << "";
        QTest::newRow("more frames than pixel data") << "frames > data" << "shorter than the";
        QTest::newRow("frame count beyond any file") << "frames huge" << "shorter than the";
        QTest::newRow("rows larger than pixel data") << "rows > data" << "shorter than the";
        QTest::newRow("huge frame") << "huge" << "too large";
        QTest::newRow("huge compressed frame") << "huge jpeg" << "too large";
        QTest::newRow("more frames than fragments") << "frames > fragments" << "fragments for";
        QTest::newRow("compressed size differs from rows") << "jpeg-ls rows" << "";
    }
    void failedOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString path = nextPath();
        DicomTestFile file;
        // Starting point for the branches below: a valid grey file of three frames, 3 x 768 = 2304
        // bytes of pixels. Each branch then spoils one aspect of it.
        file.image(QStringLiteral("MONOCHROME2"), W, H, 1, greyFrames(W, H, 3), 3);
        if (kind == "empty path") {
            path.clear();
        } else if (kind == "not dicom") {
            QVERIFY(writeFile(path, QByteArray(4096, 'x')));
        } else if (kind == "header only" || kind == "truncated") {
            QVERIFY(file.save(path));
            const QByteArray all = readFile(path);
            // 140 bytes keep the 132 that the first validation looks at plus a few more, so that
            // check passes and the parser has to fail. The truncated file loses 768 bytes, the
            // size of its last frame.
            QVERIFY(writeFile(path, all.left(kind == "header only" ? 140 : all.size() - W * H)));
        } else if (kind == "frames > data") {
            file.set(DCM_NumberOfFrames, "4");
        } else if (kind == "frames huge") {
            // The number does not fit in 32 bits, so a count that wraps around or is cut off could
            // look plausible and slip through.
            file.set(DCM_NumberOfFrames, "99999999999");
        } else if (kind == "rows > data") {
            // One row too many: 73 rows of 32 need 2336 bytes and the file holds 2304. The frame
            // count goes down to 1 so that the rows alone cause the shortage.
            file.dataset().putAndInsertUint16(DCM_Rows, 3 * H + 1);
            file.set(DCM_NumberOfFrames, "1");
        } else if (kind == "huge") {
            // 65535 x 65535 x 3 is about 12.9 billion bytes. A size computed in 32 bits would wrap
            // to a smaller number, so the refusal depends on wide arithmetic.
            file.dataset().putAndInsertUint16(DCM_Rows, 65535);
            file.dataset().putAndInsertUint16(DCM_Columns, 65535);
            file.dataset().putAndInsertUint16(DCM_SamplesPerPixel, 3);
        } else if (kind == "huge jpeg") {
            QVERIFY(file.compress(EXS_JPEGProcess1));
            // The compressed stream is small and intact, so a check against the length of the
            // pixel data says nothing here; the declared 3.6 billion pixels have to be refused by
            // themselves.
            file.dataset().putAndInsertUint16(DCM_Rows, 60000);
            file.dataset().putAndInsertUint16(DCM_Columns, 60000);
        } else if (kind == "frames > fragments") {
            QVERIFY(file.compress(EXS_JPEGLSLossless));
            // Three frames were compressed and five are claimed, so the last two have no data to
            // come from.
            file.set(DCM_NumberOfFrames, "5");
        } else if (kind == "jpeg-ls rows") {
            QVERIFY(file.compress(EXS_JPEGLSLossless));
            file.dataset().putAndInsertUint16(DCM_Rows, 2 * H);
        }
        // The kinds left out have written their own spoiled bytes or have no path. Saving again
        // would replace the damage with a good file.
        if (!path.isEmpty() && kind != "not dicom" && kind != "header only" && kind != "truncated")
            QVERIFY(file.save(path));

        MessageCatcher catcher;
        QDicomDecoder decoder;
        QVERIFY(!decoder.open(path));
        // The messages are searched for a part of their text, so paths and numbers around it may
        // vary. On a mismatch the whole log is printed.
        if (!message.isEmpty())
            QVERIFY2(!catcher.messages().filter(message).isEmpty(), qPrintable(catcher.messages().join('\n')));
        // The image starts out filled, so a null image afterwards proves that getFrame cleared it
        // and did not leave old content that could be taken for a frame.
        QImage image(4, 4, QImage::Format_ARGB32);
        decoder.getFrame(image);
        QVERIFY(image.isNull());
    }

    // A frame the pixel data cannot give stops the conversion instead of becoming a blank frame.
    void brokenFrameFails_data()
    {
        QTest::addColumn<int>("xfer");
        QTest::newRow("jpeg-ls") << int(EXS_JPEGLSLossless);
        QTest::newRow("jpeg baseline") << int(EXS_JPEGProcess1);
        QTest::newRow("rle") << int(EXS_RLELossless);
    }
    void brokenFrameFails()
    {
        QFETCH(int, xfer);
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), W, H, 1, flatFrames(W, H, 3), 3);
        QVERIFY(file.compress(E_TransferSyntax(xfer)));
        // Fragments are counted from 0, so the damage is in the second frame. open still succeeds
        // and the first frame must come out right, which shows that one bad frame does not spoil
        // those before it.
        QVERIFY(file.breakFragment(1));
        const QString path = nextPath();
        QVERIFY(file.save(path));

        QDicomDecoder decoder;
        QVERIFY(decoder.open(path));
        QImage image;
        QVERIFY(!decoder.nextFrame());
        QVERIFY(!decoder.getFrame(image));
        QCOMPARE(qRed(image.pixel(0, 0)), valueOfFrame(0));
        // Stepping to the broken frame still works; the failure is reported by getFrame. A caller
        // that checks only nextFrame would miss it.
        QVERIFY(!decoder.nextFrame());
        QVERIFY(decoder.getFrame(image));
    }

    // Compressed frames whose header disagrees with the stream: refused at open or frame by frame,
    // never read or written past a buffer (the sanitized run checks that).
    void mislabelledCompressedFrames_data()
    {
        QTest::addColumn<int>("xfer");
        QTest::addColumn<int>("tag");
        // Three compressions times five labels give 15 rows. Only the element number of the tag is
        // passed on, which is enough because the attributes listed here share group 0x0028, and
        // the test puts the group back.
        QTest::addColumn<int>("value");
        const std::pair<const char*, E_TransferSyntax> kinds[] = {
            {"jpeg", EXS_JPEGProcess1}, {"jpeg-ls", EXS_JPEGLSLossless}, {"rle", EXS_RLELossless}};
        const std::tuple<const char*, DcmTagKey, int> labels[] = {{"fewer rows", DCM_Rows, H / 2},
                                                                   {"fewer columns", DCM_Columns, W / 2},
                                                                   {"more rows", DCM_Rows, 2 * H},
                                                                   {"one sample", DCM_SamplesPerPixel, 1},
                                                                   {"16 bits", DCM_BitsAllocated, 16}};
        for (const auto& [kind, xfer] : kinds)
            for (const auto& [label, key, value] : labels)
                QTest::addRow("%s, %s", kind, label) << int(xfer) << int(key.getElement()) << value;
    }
    void mislabelledCompressedFrames()
    {
        QFETCH(int, xfer);
        QFETCH(int, tag);
        QFETCH(int, value);
        DicomTestFile file;
        file.image(QStringLiteral("RGB"), W, H, 3, colourFrames(W, H, 2), 2);
        QVERIFY(file.compress(E_TransferSyntax(xfer)));
        file.dataset().putAndInsertUint16(DcmTagKey(0x0028, Uint16(tag)), Uint16(value));
        const QString path = nextPath();
        QVERIFY(file.save(path));

        QDicomDecoder decoder;
        // Refusing the file is a correct outcome as well, so the test ends here without a failure.
        // The checks below apply only to files that open.
        if (!decoder.open(path))
            return;
        // Where the toolkit still decodes, the frame has the declared size.
        int handedOut = 0;
        while (!decoder.nextFrame()) {
            QImage image;
            // A frame that fails is accepted. One that succeeds must have the size the decoder
            // reports, since a caller lays out its buffers by that size.
            if (!decoder.getFrame(image))
                QCOMPARE(image.size(), QSize(decoder.getWidth(), decoder.getHeight()));
            ++handedOut;
        }
        // Failed frames are counted too, so a bad frame may not shorten the sequence: the file has
        // two frames and two steps are expected.
        QCOMPARE(handedOut, 2);
    }

    // RLE segment headers are checked before the toolkit's decoder trusts them. The first case is a
    // crash seen in the field: one byte of a two-frame RGB file moves the third segment of the second
    // frame far outside its fragment.
    void forgedRleHeader_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("at");    // byte of the frame's 64-byte RLE header
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Byte 15 is the highest byte of the third offset, so 0x3b adds 59 x 16777216, nearly a
        // billion, to a small offset.
        QTest::newRow("third offset far outside") << 1 << 15 << QByteArray("\x3b") << "lies outside";
        QTest::newRow("first frame, third offset outside") << 0 << 15 << QByteArray("\x3b") << "lies outside";
        // An offset of 32 points into the 64-byte header itself, where no segment can start. The
        // explicit length is needed because the literal holds zero bytes, at which a plain
        // conversion would stop.
        QTest::newRow("offset inside the header") << 1 << 4 << QByteArray("\x20\0\0\0", 4) << "lies outside";
        // The second segment is moved to 64, where the first one starts, so the offsets no longer
        // rise.
        QTest::newRow("offsets out of order") << 1 << 8 << QByteArray("\x40\0\0\0", 4) << "lies outside";
        QTest::newRow("no segments") << 1 << 0 << QByteArray("\0", 1) << "names 0 segments";
        // The header has room for 15 offsets only, so a count of 16 would make a reader take an
        // offset from the bytes behind it.
        QTest::newRow("sixteen segments") << 1 << 0 << QByteArray("\x10") << "names 16 segments";
        QTest::newRow("one segment for three samples") << 1 << 0 << QByteArray("\x01") << "names 1 segments";
    }
    void forgedRleHeader()
    {
        QFETCH(int, frame);
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        DicomTestFile file;
        file.image(QStringLiteral("RGB"), W, H, 3, colourFrames(W, H, 2), 2);
        QVERIFY(file.compress(EXS_RLELossless));
        const QByteArray fragment = file.fragment(frame);
        const QString path = nextPath();
        QVERIFY(file.save(path));
        QByteArray content = readFile(path);
        // The fragment is located by searching the saved file for its bytes. A result of -1 means
        // it was not found, and the check below also makes sure that a whole 64-byte header is
        // there to be patched.
        const int header = int(content.indexOf(fragment));
        QVERIFY(header > 0 && fragment.size() >= 64);
        if (frame == 1 && at == 15)
            qInfo("third segment offset of the second frame ends at byte %d", header + at);
        // The same number of bytes is replaced as is put in, so the lengths and positions of
        // everything else in the file stay valid and only the header value is wrong.
        content.replace(header + at, bytes.size(), bytes);
        QVERIFY(writeFile(path, content));

        MessageCatcher catcher;
        QDicomDecoder decoder;
        // A bad first frame is already noticed by open. A bad second frame lets the file open and
        // the first frame decode without loss, and then fails in getFrame.
        if (frame == 0) {
            QVERIFY(!decoder.open(path));
        } else {
            QVERIFY(decoder.open(path));
            QImage image;
            QVERIFY(!decoder.nextFrame());
            QVERIFY(!decoder.getFrame(image));
            QCOMPARE(maxDifference(image, colourFrames(W, H, 2), 3, 0), 0);
            QVERIFY(!decoder.nextFrame());
            QVERIFY(decoder.getFrame(image));
            QVERIFY(decoder.nextFrame());
        }
        QVERIFY2(!catcher.messages().filter(message).isEmpty(), qPrintable(catcher.messages().join('\n')));
    }

    // The last segment of one byte yields no pixel, and the toolkit would fill its stripe with the byte
    // before its output buffer.
    void rleSegmentOfOneByteIsRefused()
    {
        DicomTestFile file;
        file.image(QStringLiteral("RGB"), 4, 4, 3, filled(4, 4, 200, 100, 50));
        QVERIFY(file.compress(EXS_RLELossless));
        // The fragment is built by hand, starting with an empty 64-byte header. A picture of 4 x 4
        // needs 16 bytes per colour plane.
        QByteArray fragment(64, '\0');
        const Uint8 offsets[] = {3, 64, 66, 69}; // segment count, then where each segment starts
        // The numbers are four bytes wide with the lowest byte first. All of them are below 256,
        // so setting every fourth byte is enough.
        for (int i = 0; i < 4; ++i)
            fragment[4 * i] = char(offsets[i]);
        // A control byte above 128 repeats the next byte 257 minus itself times, so f1 stands for
        // 257 - 241 = 16 copies. These five bytes fill positions 64 to 68, which makes the
        // segments 2 and 3 bytes long.
        fragment += QByteArray::fromHex("f1c8f16400"); // 16 x 200, 16 x 100, an empty literal run
        // Position 69, the whole third segment. This control byte announces one literal byte, but
        // the fragment ends here at 70 bytes.
        fragment += '\0';
        QVERIFY(file.setFragment(0, fragment));
        const QString path = nextPath();
        QVERIFY(file.save(path));
        MessageCatcher catcher;
        QVERIFY(!QDicomDecoder().open(path));
        QVERIFY2(!catcher.messages().filter("RLE segment 3 of DICOM frame 0 has 1 bytes").isEmpty(),
                 qPrintable(catcher.messages().join('\n')));
    }

    // A TEM marker ahead of the frame header is legal JPEG, but the toolkit's scan for the sample
    // precision stops moving there: the frame is refused instead of hanging the conversion.
    void jpegTemMarkerIsRefused()
    {
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), W, H, 1, greyFrames(W, H, 1));
        QVERIFY(file.compress(EXS_JPEGProcess1));
        QByteArray fragment = file.fragment(0);
        QVERIFY(fragment.startsWith("\xff\xd8"));
        // The marker goes in directly behind the two bytes that start the image, so a scan meets
        // it before any header. Two bytes are added, which keeps the length of the fragment even
        // or odd as it was.
        fragment.insert(2, "\xff\x01");
        QVERIFY(file.setFragment(0, fragment));
        const QString path = nextPath();
        QVERIFY(file.save(path));
        MessageCatcher catcher;
        QVERIFY(!QDicomDecoder().open(path));
        QVERIFY2(!catcher.messages().filter("TEM marker").isEmpty(), qPrintable(catcher.messages().join('\n')));
    }

    // Rows or Columns that differ from the compressed stream's own frame header are refused before
    // anything is decoded or scaled.
    void forgedCompressedSize_data()
    {
        QTest::addColumn<int>("xfer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("message");
        const std::pair<const char*, E_TransferSyntax> kinds[] = {
            {"jpeg", EXS_JPEGProcess1}, {"jpeg-ls", EXS_JPEGLSLossless}, {"rle", EXS_RLELossless}};
        for (const auto& [kind, xfer] : kinds) {
            // An RLE stream carries no picture size of its own, so the declared size can only be
            // judged by the amount of data. JPEG and JPEG-LS state their size in a frame header,
            // and the message quotes that instead.
            const QString message = xfer == EXS_RLELossless ? "too few for the declared" : "compressed stream holds";
            QTest::addRow("%s, rows 65535", kind) << int(xfer) << 65535 << W << message;
            QTest::addRow("%s, columns 65535", kind) << int(xfer) << H << 65535 << message;
        }
        // The smallest possible disagreement, 25 rows against 24, must be refused as well; a check
        // that allowed some slack would let it through.
        QTest::newRow("jpeg, one row more") << int(EXS_JPEGProcess1) << H + 1 << W << "holds 32 x 24";
    }
    void forgedCompressedSize()
    {
        QFETCH(int, xfer);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, message);
        const QString path = nextPath();
        QVERIFY(forgedSizeFile(path, E_TransferSyntax(xfer), rows, columns));
        MessageCatcher catcher;
        QDicomDecoder decoder;
        QVERIFY(!decoder.open(path));
        QVERIFY2(!catcher.messages().filter(message).isEmpty(), qPrintable(catcher.messages().join('\n')));
        // The thumbnail is requested from a fresh decoder, because it takes a path of its own and
        // has to refuse the file without help from the failed open.
        QVERIFY(QDicomDecoder().generateThumbnailFromDicomFile(path).isNull());
    }

    // A file whose size is what it says but far from square keeps a small thumbnail.
    void thumbnailOfLongImageIsBounded()
    {
        const QString path = nextPath();
        QVERIFY(longImageFile(path));
        const QImage thumb = QDicomDecoder().generateThumbnailFromDicomFile(path);
        // At the usual height of 128 this picture would be 65535 x 128 / 24 = 349520 pixels wide.
        // The width stops at 1024, for which the height works out as 0.375 and is kept at 1 so
        // that the image is not empty.
        QCOMPARE(thumb.size(), QSize(1024, 1));
    }

    // Forged sizes are opened in a child process whose address space may grow by 128 MB only: a
    // reader that believed them would need more (the thumbnail alone of 65535 x 24 took 180 MB).
    void forgedSizesStayWithinMemoryLimit()
    {
        const QString opener = QCoreApplication::applicationDirPath() + QStringLiteral("/dicom_limited_open");
        // The helper program must have been built next to this test. Checking for it first gives a
        // clear failure instead of a child process that does not start.
        QVERIFY2(QFileInfo::exists(opener), qPrintable(opener));
        // The two lists run in parallel: for each file there is one expected line, in the same
        // order. Whatever is added to one must be added to the other.
        QStringList files;
        QStringList expected;
        const std::tuple<E_TransferSyntax, int, int> forged[] = {{EXS_JPEGProcess1, 65535, W},
                                                                  {EXS_JPEGProcess1, H, 65535},
                                                                  {EXS_JPEGLSLossless, H, 65535},
                                                                  {EXS_RLELossless, H, 65535}};
        for (const auto& [xfer, rows, columns] : forged) {
            files << nextPath();
            QVERIFY(forgedSizeFile(files.last(), xfer, rows, columns));
            expected << QStringLiteral("refused");
        }
        // The limit must not lead to refusing honest files, so a long picture and an ordinary one
        // go through the same child process.
        files << nextPath();
        QVERIFY(longImageFile(files.last()));
        expected << QStringLiteral("65535 x 24, thumbnail 1024 x 1");
        DicomTestFile good;
        good.image(QStringLiteral("RGB"), 640, 480, 3, colourFrames(640, 480, 2), 2);
        QVERIFY(good.compress(EXS_JPEGProcess1));
        files << nextPath();
        QVERIFY(good.save(files.last()));
        // 640 x 128 / 480 = 170.67, cut to 170.
        expected << QStringLiteral("640 x 480, thumbnail 170 x 128");

        // Every input the fuzzer found, under the same limit: refused or read, never past it.
        const QDir found(QFINDTESTDATA("../../fuzz/regressions/dicomreader"));
        QVERIFY(found.exists());
        for (const QFileInfo& input : found.entryInfoList(QDir::Files, QDir::Name)) {
            files << input.filePath();
            // An empty entry marks a file whose outcome is left open. Its output line is still
            // counted below.
            expected << QString();
        }

        QProcess child;
        // The first argument is the limit in megabytes and the rest are the files. One child
        // handles them all, so a crash on any file shows in its exit status.
        child.start(opener, QStringList{QStringLiteral("128")} + files);
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromLatin1(child.readAllStandardOutput());
        // Checked before the lines are compared, because a child that died midway would otherwise
        // appear only as a wrong number of lines. Both of its output streams go into the failure
        // text.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output + QString::fromLatin1(child.readAllStandardError())));
        QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Must come before the loop: it uses the index of a line in both lists, which is only
        // valid when they are equally long.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i) {
            if (expected[i].isEmpty())
                lines[i].clear(); // any outcome will do, as long as the child got through
        }
        QCOMPARE(lines, expected);
    }

    void withoutPixelData()
    {
        // No picture is set, so the file has a header and no pixel data. It counts as readable: it
        // opens with size 0 x 0 and yields a single frame that is null but not a failure.
        DicomTestFile file;
        const QString path = nextPath();
        QVERIFY(file.save(path));
        QDicomDecoder decoder;
        bool opened = false;
        // open is called by name through the meta-object system, so it must remain a slot or an
        // invokable method with this signature. Both sides live in the same thread, so the call is
        // direct and the result is set on return.
        QVERIFY(QMetaObject::invokeMethod(&decoder, "open", Q_RETURN_ARG(bool, opened), Q_ARG(QString, path)));
        QVERIFY(opened);
        QVERIFY(decoder.isSingleImage());
        QCOMPARE(decoder.getWidth(), 0);
        QCOMPARE(decoder.getHeight(), 0);
        QVERIFY(!decoder.nextFrame());
        QImage image;
        QVERIFY(!decoder.getFrame(image));
        QVERIFY(image.isNull());
        QVERIFY(decoder.nextFrame());
    }

    void frameBeforeOpen()
    {
        QDicomDecoder decoder;
        // Before open, getFrame clears the image without reporting a failure. Callers therefore
        // cannot take its return value alone as proof that they hold a picture.
        QImage image(4, 4, QImage::Format_ARGB32);
        QVERIFY(!decoder.getFrame(image));
        QVERIFY(image.isNull());
        QCOMPARE(decoder.getFps(), 0.0);
    }

    void nonAsciiPath()
    {
        // The folder name has to be non-ASCII too, since a wrong conversion can hit any part of
        // the path. Saving does not create folders by itself, so it is made first.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Ärzte – 超声")));
        const QString path = m_dir.filePath(QStringLiteral("Ärzte – 超声/Łódź é.dcm"));
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), W, H, 1, greyFrames(W, H, 1), 1);
        file.set(DCM_PatientID, "P-1");
        QVERIFY(file.save(path));
        QImage image;
        QVERIFY(firstFrame(path, image));
        QCOMPARE(maxDifference(image, greyFrames(W, H, 1), 1, 0), 0);
        // Reading the attributes and making the thumbnail each take the path anew, so each needs
        // its own check with these characters.
        QCOMPARE(QDicomDecoder().retrieveDicomInfos(path).value("PatientID").toString(), QStringLiteral("P-1"));
        QVERIFY(!QDicomDecoder().generateThumbnailFromDicomFile(path).isNull());
    }

    void thumbnail_data()
    {
        // The corner column is the colour expected at the top left. Without a stored window, grey
        // values are spread from the smallest to the largest, so 20 becomes black and 100 white.
        QTest::addColumn<QString>("photometric");
        QTest::addColumn<QString>("center");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QRgb>("corner");
        // Grey files hold 100 everywhere but one pixel of 20.
        QTest::newRow("grey, min-max window") << "MONOCHROME2" << QString() << QString() << qRgb(255, 255, 255);
        // A window of width 100 around 200 covers about 150 to 250. The value 100 lies below it
        // and must turn black, the opposite of the result without a window.
        QTest::newRow("grey, stored window") << "MONOCHROME2" << "200" << "100" << qRgb(0, 0, 0);
        QTest::newRow("colour") << "RGB" << QString() << QString() << qRgb(200, 100, 50);
    }
    void thumbnail()
    {
        QFETCH(QString, photometric);
        QFETCH(QString, center);
        QFETCH(QString, width);
        QFETCH(QRgb, corner);
        DicomTestFile file;
        if (photometric == QLatin1String("RGB")) {
            file.image(photometric, W, H, 3, filled(W, H, 200, 100, 50));
        } else {
            QByteArray pixels(W * H, char(100));
            // The one darker pixel gives the min-max window a range to stretch. It sits in the
            // middle, away from the corner that is compared.
            pixels[W * H / 2 + W / 2] = char(20);
            file.image(photometric, W, H, 1, pixels);
            if (!center.isEmpty())
                file.set(DCM_WindowCenter, center).set(DCM_WindowWidth, width);
        }
        const QString path = nextPath();
        QVERIFY(file.save(path));
        const QImage thumb = QDicomDecoder().generateThumbnailFromDicomFile(path);
        QVERIFY(!thumb.isNull());
        QCOMPARE(thumb.height(), 128);
        // 32 x 128 / 24 = 170.67, so both rounding and cutting off are accepted.
        QVERIFY2(thumb.width() >= 170 && thumb.width() <= 171, qPrintable(QString::number(thumb.width())));
        QCOMPARE(thumb.pixel(0, 0), corner);
    }

    void thumbnailOfNoFile()
    {
        // A missing file leads to a null image, the same answer as for a refused one, so a caller
        // needs only one check.
        QVERIFY(QDicomDecoder().generateThumbnailFromDicomFile(m_dir.filePath("absent.dcm")).isNull());
    }
};

OVT_TEST_MAIN(TestQDicomDecoder)
#include "tst_qdicomdecoder.moc"
