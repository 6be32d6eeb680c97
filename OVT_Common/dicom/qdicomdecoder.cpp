/*
 * Plays a DICOM file as a series of ARGB frames at a paced rate and makes thumbnails from it.
 * loadIntoMemory() reads and checks the file and builds the image of frame 0; open() then sets the
 * size and pacing. nextFrame() decides whether to repeat, advance or end, and rebuilds the image
 * through makeImage(), while getFrame() converts the current image to pixels. The image reads from
 * the file or from the decoded frame dataset, so it is released before either of them changes.
 */
#include "dicom/qdicomdecoder.h"

#include "dicom/compressedframedecoder.h"
#include "dicom/dicomfile.h"
#include "dicom/dicomframepacing.h"

#include <QDebug>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmimage/diregist.h> // registers the toolkit's colour images once, at load time
#include <dcmtk/dcmimgle/dcmimage.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using ovt::dicom::numberValue;
using ovt::dicom::stringValue;

// Lets the toolkit read just the part of the pixel data that the requested frame needs.
constexpr unsigned long partialAccessFlags = CIF_UsePartialAccessToPixelData;
// The lowest rate in frames per second that counts as given; readFrameRate() also holds frame
// times against it.
constexpr double leastRate = 0.1;
constexpr int thumbnailSide = 128;
// The longer side of a thumbnail of a very long and narrow image; past it the shorter side gives way.
constexpr int thumbnailLongestSide = 8 * thumbnailSide;
// A decoded frame larger than this is refused before the toolkit allocates it; far above any
// ultrasound frame, and it keeps a forged size from taking the machine's memory (the toolkit and
// the ARGB copy hold a frame about four times over).
constexpr quint64 largestFrameBytes = quint64(256) << 20;

// Fractions are cut, not rounded: 254.9 gives 254, while -3.2 gives 0 and 300.0 gives 255.
int clampToByte(double value)
{
    return std::clamp(int(std::trunc(value)), 0, 255);
}

} // namespace

QDicomDecoder::QDicomDecoder(QObject* parent)
    : QObject(parent)
    , m_file(std::make_unique<DcmFileFormat>())
    , m_imageFlags(partialAccessFlags)
{
}

QDicomDecoder::~QDicomDecoder() = default;

bool QDicomDecoder::isValidDicomFile(const QString& path)
{
    return ovt::dicom::isValidDicomFile(path);
}

bool QDicomDecoder::loadIntoMemory(const QString& path)
{
    ovt::dicom::registerDecoders();
    m_image.reset(); // it may still read from the file that is replaced now
    m_frameDataset.reset();
    // The frame decoder refers into the old dataset, so it has to go before the load below
    // replaces the contents of m_file.
    m_compressed.reset();
    m_frameFailed = false;
    m_dataset = nullptr;
    if (!ovt::dicom::loadFile(*m_file, path))
        return false;
    m_dataset = m_file->getDataset();
    // The load left long values in the file; fetching them now means later frames do not depend on
    // the file still being there.
    if (!m_dataset || m_dataset->loadAllDataIntoMemory().bad()) {
        qDebug() << "Error: cannot load the data of DICOM file" << path;
        m_dataset = nullptr;
        return false;
    }

    const double frames = numberValue(*m_dataset, 0x0028, 0x0008);
    // An absent or unreadable count stays 0 and later still yields one frame. The cap comes before
    // the cast because converting a double beyond the range of unsigned is undefined.
    m_numberOfFrames = frames < 1.0 ? 0u : unsigned(std::min(frames, double(UINT_MAX)));
    qDebug() << "numberofFrames" << m_numberOfFrames;
    if (!pixelDataFits())
        return false;
    if (DcmXfer(m_dataset->getOriginalXfer()).isEncapsulated() && hasPixelData()) {
        m_compressed = CompressedFrameDecoder::create(*m_dataset);
        if (!m_compressed)
            return false;
    }

    // Frame 0 is built during the load since open() takes the size from it and the thumbnail is
    // drawn from it.
    makeImage(0);
    if (m_frameFailed)
        return false;
    // A bad status is an error only when there are pixels to decode. A file without any loads
    // successfully and leaves m_image null.
    if (m_image && m_image->getStatus() != EIS_Normal) {
        if (hasPixelData()) {
            qDebug() << "Error: cannot decode the image of DICOM file" << path << "("
                     << DicomImage::getString(m_image->getStatus()) << ")";
            m_image.reset();
            return false;
        }
        m_image.reset(); // no pixel data: an image of size 0 that carries no pixels
    }
    readColourHandling();
    return true;
}

// The declared frames must be there before the toolkit decodes any: a frame count or size that the
// pixel data cannot hold is refused here instead of reading past it or allocating a forged size.
bool QDicomDecoder::pixelDataFits() const
{
    // Missing pixel data passes this check, because such a file is accepted with no image.
    DcmElement* element = nullptr;
    if (m_dataset->findAndGetElement(DCM_PixelData, element).bad() || !element)
        return true;
    Uint16 rows = 0, columns = 0, samples = 1, bitsAllocated = 0;
    m_dataset->findAndGetUint16(DCM_Rows, rows);
    m_dataset->findAndGetUint16(DCM_Columns, columns);
    m_dataset->findAndGetUint16(DCM_SamplesPerPixel, samples);
    m_dataset->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
    samples = std::max<Uint16>(samples, 1);
    // Widening the first factor makes the whole product 64-bit; four 16-bit values always fit in
    // that, but not in an int.
    const quint64 frameBits = quint64(rows) * columns * samples * bitsAllocated;
    if ((frameBits + 7) / 8 > largestFrameBytes) {
        qDebug() << "Error: DICOM frame of" << columns << "x" << rows << "x" << samples << "samples of"
                 << bitsAllocated << "bits is too large";
        return false;
    }
    // A count of 0 is checked as one frame, as frame 0 is built in any case.
    const quint64 frames = std::max(1u, m_numberOfFrames);
    const E_TransferSyntax xfer = m_dataset->getOriginalXfer();
    if (DcmXfer(xfer).isEncapsulated()) {
        auto* pixelData = dynamic_cast<DcmPixelData*>(element);
        DcmPixelSequence* sequence = nullptr;
        if (!pixelData || pixelData->getEncapsulatedRepresentation(xfer, nullptr, sequence).bad() || !sequence) {
            qDebug() << "Error: DICOM pixel data without its compressed fragments";
            return false;
        }
        // Each frame starts a fragment of its own; the first item is the offset table.
        const quint64 fragments = sequence->card() > 0 ? sequence->card() - 1 : 0;
        // More fragments than frames is fine, since one frame may span several.
        if (fragments < frames) {
            qDebug() << "Error: DICOM pixel data holds" << fragments << "fragments for" << frames << "frames";
            return false;
        }
        return true;
    }
    // Uncompressed 4:2:2 colour stores two samples per pixel.
    const QString photometric = stringValue(*m_dataset, 0x0028, 0x0004).trimmed();
    const bool subsampled = samples == 3
                         && (photometric == QLatin1String("YBR_FULL_422")
                             || photometric == QLatin1String("YBR_PARTIAL_422"));
    // For 640 x 480 with three 8-bit samples, 4:2:2 takes 7372800 / 3 * 2 = 4915200 bits, or
    // 614400 bytes per frame. Rounding up happens once for all frames together, not for each. The
    // size limit above keeps frameBits within 2^31, so multiplying by a 32-bit frame count cannot
    // overflow.
    const quint64 needed = ((subsampled ? frameBits / 3 * 2 : frameBits) * frames + 7) / 8;
    if (quint64(element->getLength()) < needed) {
        qDebug() << "Error: DICOM pixel data of" << element->getLength() << "bytes is shorter than the"
                 << frames << "frames it declares (" << needed << "bytes)";
        return false;
    }
    return true;
}

bool QDicomDecoder::hasPixelData() const
{
    DcmElement* pixels = nullptr;
    return m_dataset->findAndGetElement(DCM_PixelData, pixels).good() && pixels;
}

void QDicomDecoder::makeImage(unsigned int frame)
{
    m_image.reset(); // the toolkit releases its frame buffers before the next one is allocated
    // For compressed data the image was built on this dataset, so it goes second.
    m_frameDataset.reset();
    m_imageFrame = frame;
    m_frameFailed = false;
    if (!m_compressed) {
        // Start frame and count 1 limit the image to this frame. Its status is not looked at here;
        // loadIntoMemory() does that for frame 0, and getFrame() notices later failures by the
        // missing output.
        m_image = std::make_unique<DicomImage>(m_file.get(), m_dataset->getOriginalXfer(), m_imageFlags, frame, 1);
        return;
    }
    m_frameDataset = m_compressed->decode(frame);
    if (!m_frameDataset) {
        // The flag lets getFrame() tell a failed frame from a file without pixels, as m_image is
        // null in both cases.
        m_frameFailed = true;
        return;
    }
    // The dataset holds just this frame, uncompressed, so the index is 0 whatever the file frame
    // was.
    m_image = std::make_unique<DicomImage>(m_frameDataset.get(), EXS_LittleEndianExplicit, m_imageFlags, 0, 1);
}

void QDicomDecoder::readColourHandling()
{
    const QString manufacturer = stringValue(*m_dataset, 0x0008, 0x0070);
    const QString photometric = stringValue(*m_dataset, 0x0028, 0x0004);
    // This maker's JPEG files hold YCbCr samples whatever their label says.
    m_convertYCbCr = manufacturer == QLatin1String("TELEMED") && photometric != QLatin1String("YBR_FULL_422")
                  && m_dataset->getOriginalXfer() == EXS_JPEGProcess1;
}

double QDicomDecoder::readFrameRate() const
{
    // The sources are tried in order until one gives at least 0.1 frames per second. A frame time
    // of 40 ms gives 25; one of 20000 ms gives 0.05, and the next source is tried.
    double rate = m_fps;
    if (rate < leastRate) {
        const double frameTime = numberValue(*m_dataset, 0x0018, 0x1063);
        if (frameTime > leastRate)
            rate = 1000.0 / frameTime;
    }
    if (rate < leastRate) {
        const double duration = numberValue(*m_dataset, 0x0018, 0x1242);
        if (duration > leastRate)
            rate = 1000.0 / duration;
    }
    if (rate < leastRate)
        rate = numberValue(*m_dataset, 0x0018, 0x0040); // Cine Rate
    if (rate < leastRate)
        rate = numberValue(*m_dataset, 0x0008, 0x2144); // Recommended Display Frame Rate
    // With this last step the result is at least 0.1, whatever the file holds.
    if (rate < leastRate)
        rate = DicomFramePacing::defaultRate;
    return rate;
}

bool QDicomDecoder::open(const QString& path)
{
    if (!loadIntoMemory(path))
        return false;
    // This count treats an absent number of frames as 1, so such a file is a single image.
    m_singleImage = !m_image || ovt::dicom::toolkitFrameCount(*m_dataset) <= 1;
    m_width = m_image ? unsigned(m_image->getWidth()) : 0;
    m_height = m_image ? unsigned(m_image->getHeight()) : 0;

    // A 60 fps file gets step 2 and runs at 30; a 10 fps file gets repeat 2 and runs at 20.
    const DicomFramePacing pacing = DicomFramePacing::fromRate(readFrameRate());
    m_fps = pacing.fps;
    m_frameStep = pacing.step;
    m_repeatCount = pacing.repeat;
    m_repeatCountdown = m_repeatCount;
    // Index 0 means that no frame has been handed out yet, though its image is already built.
    m_frameIndex = 0;
    m_end = false;
    return true;
}

bool QDicomDecoder::nextFrame()
{
    if (m_end)
        return true;
    // With a repeat of 3 the countdown goes 3 to 2 on a new frame, then to 1, then to 0 and back
    // to 3, so each image is shown three times. A countdown equal to the repeat count means a new
    // frame is due. With a repeat of 1 it is not consulted.
    if (m_repeatCount != 1 && m_repeatCountdown != m_repeatCount) {
        if (--m_repeatCountdown == 0)
            m_repeatCountdown = m_repeatCount;
        return false;
    }
    // Index 0 is exempt so that a file with a frame count of 0 still shows its one image.
    if (m_frameIndex != 0 && m_frameIndex >= m_numberOfFrames) {
        m_end = true;
        return true;
    }
    if (m_frameIndex != 0 && m_dataset)
        makeImage(m_frameIndex);
    // From here the index names the next file frame; the one on show is in m_imageFrame. With step
    // 2 the file frames are 0, 2, 4 and so on.
    m_frameIndex += m_frameStep;
    --m_repeatCountdown;
    return false;
}

// Expects three interleaved bytes per pixel with no padding between rows, for the full size of
// `out`; both callers compare the buffer size first.
void QDicomDecoder::writeColour(const unsigned char* rgb, QImage& out) const
{
    const int width = out.width();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const unsigned char* p = rgb + 3 * size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x, p += 3) {
            if (m_convertYCbCr) {
                // Chroma is centred on 128, so 128, 128 means grey. Luma 100 with cb 128 and cr
                // 228 gives red 240, green 28 and blue 100.
                const double luma = p[0];
                const double cb = double(p[1]) - 128.0;
                const double cr = double(p[2]) - 128.0;
                line[x] = qRgb(clampToByte(luma + 1.402 * cr), clampToByte(luma - 0.34414 * cb - 0.71414 * cr),
                               clampToByte(luma + 1.772 * cb));
            } else {
                line[x] = qRgb(p[0], p[1], p[2]);
            }
        }
    }
}

bool QDicomDecoder::getFrame(QImage& out)
{
    // True is returned even before the end, so a caller stops instead of taking an empty picture
    // for a frame.
    if (m_frameFailed) {
        out = QImage();
        qDebug() << "Error: cannot decode DICOM frame" << m_imageFrame;
        return true;
    }
    if (!m_image) {
        out = QImage();
        return m_end;
    }
    out = QImage(int(m_width), int(m_height), QImage::Format_ARGB32);
    // This comes before the null test because an image of size 0 is null too and would be reported
    // as a lack of memory.
    if (m_width == 0 || m_height == 0)
        return m_end;
    if (out.isNull()) {
        qDebug() << "Error: no memory for a DICOM frame of" << m_width << "x" << m_height;
        return true;
    }
    const bool monochrome = m_image->isMonochrome();
    const size_t needed = size_t(m_width) * m_height * (monochrome ? 1 : 3);
    // Asks for 8 bits per sample of the image's only frame, colours interleaved. The buffer
    // belongs to m_image and must be copied before the image is released.
    const auto* data = static_cast<const unsigned char*>(m_image->getOutputData(8, 0, 0));
    // The size is compared as well, because rows are addressed with the width of frame 0 and a
    // frame of another width would come out skewed.
    if (!data || m_image->getOutputDataSize(8) < needed || unsigned(m_image->getWidth()) != m_width
        || unsigned(m_image->getHeight()) != m_height) {
        // A declared frame the pixel data cannot give: the conversion must not take a blank frame.
        qDebug() << "Error: cannot decode DICOM frame" << m_imageFrame << "("
                 << DicomImage::getString(m_image->getStatus()) << ")";
        return true;
    }
    if (monochrome) {
        for (unsigned int y = 0; y < m_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
            const unsigned char* p = data + size_t(y) * m_width;
            for (unsigned int x = 0; x < m_width; ++x)
                line[x] = qRgb(p[x], p[x], p[x]);
        }
    } else {
        writeColour(data, out);
    }
    return m_end;
}

unsigned int QDicomDecoder::getNumberFramesDecoded() const
{
    // File frames left after skipping: 100 frames with step 2 give 50. Repeats are not counted
    // here.
    return m_numberOfFrames / m_frameStep;
}

unsigned int QDicomDecoder::getNumberFramesEncoded() const
{
    // Repeats are counted: 10 frames shown twice give 20. The product is taken in 64 bits, as it
    // can pass the 32-bit range before the cap.
    const quint64 encoded = quint64(m_numberOfFrames) * m_repeatCount / m_frameStep;
    return unsigned(std::min<quint64>(encoded, UINT_MAX));
}

QImage QDicomDecoder::generateThumbnailFromDicomFile(const QString& path)
{
    // Loading replaces the file, image and frame count of an earlier open(), so its playback
    // cannot go on afterwards.
    if (!loadIntoMemory(path) || !m_image)
        return {};
    const int width = int(m_image->getWidth());
    const int height = int(m_image->getHeight());
    // The image holds file frame 0 only; the representative frame is used when it is that one.
    const unsigned long representative = m_image->getRepresentativeFrame();
    // The lower bound is tested first, so the unsigned subtraction cannot wrap. With one frame
    // from index 0, a representative frame of 5 falls outside and 0 is used.
    const unsigned long frame = representative >= m_image->getFirstFrame()
                                        && representative - m_image->getFirstFrame() < m_image->getFrameCount()
                                    ? representative - m_image->getFirstFrame()
                                    : 0;
    QImage picture;
    if (!m_image->isMonochrome()) {
        const auto* data = static_cast<const unsigned char*>(m_image->getOutputData(8, frame, 0));
        if (!data || m_image->getOutputDataSize(8) < size_t(width) * size_t(height) * 3)
            return {};
        picture = QImage(width, height, QImage::Format_ARGB32);
        if (picture.isNull())
            return {};
        writeColour(data, picture);
    } else {
        // The window has to be set before the output is requested, as it decides how values map to
        // grey. Two zeros count as no window in the file, and the range of the pixel values is
        // used instead.
        const double center = numberValue(*m_dataset, 0x0028, 0x1050);
        const double windowWidth = numberValue(*m_dataset, 0x0028, 0x1051);
        if (center == 0.0 && windowWidth == 0.0)
            m_image->setMinMaxWindow(0);
        else
            m_image->setWindow(center, windowWidth);
        picture = QImage(width, height, QImage::Format_Indexed8);
        if (picture.isNull())
            return {};
        // Entry i is grey level i, so the 8-bit output can be copied in as indices.
        QList<QRgb> greys(256);
        for (int i = 0; i < 256; ++i)
            greys[i] = qRgba(i, i, i, 255);
        picture.setColorTable(greys);
        // If the toolkit gives no usable output, the thumbnail stays black instead of showing
        // uninitialised memory.
        picture.fill(0);
        const auto* data = static_cast<const unsigned char*>(m_image->getOutputData(8, frame, 0));
        if (data && m_image->getOutputDataSize(8) >= size_t(width) * size_t(height)) {
            // Rows are copied one by one because QImage pads each line to a multiple of 4 bytes: a
            // width of 130 takes 132.
            for (int y = 0; y < height; ++y)
                std::copy_n(data + size_t(y) * size_t(width), width, picture.scanLine(y));
        }
    }
    // The shorter side becomes 128: 800 x 400 gives 256 x 128. An image of 4096 x 128 would stay
    // 4096 wide, so it is fitted to 1024 x 32 instead, and neither side may drop to 0.
    QSize size = picture.size().scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatioByExpanding);
    if (std::max(size.width(), size.height()) > thumbnailLongestSide)
        size = picture.size()
                   .scaled(thumbnailLongestSide, thumbnailLongestSide, Qt::KeepAspectRatio)
                   .expandedTo({1, 1});
    // The size already carries the proportions; keeping the ratio again could shrink a side that
    // was raised to 1.
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QVariantMap QDicomDecoder::retrieveDicomInfos(const QString& path)
{
    // The info reader loads its own copy of the file, so the frames being played are not
    // disturbed; only m_singleImage is overwritten.
    const QVariantMap map = DicomInfoReader(m_settings).read(path);
    m_singleImage = map.value(QStringLiteral("single_image")).toBool();
    return map;
}

void QDicomDecoder::setSettingReader(DicomInfoReader::SettingReader reader)
{
    // Takes effect at the next retrieveDicomInfos(); an empty function there means the default
    // settings.
    m_settings = std::move(reader);
}
