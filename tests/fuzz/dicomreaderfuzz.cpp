// libFuzzer entry over what the program does with a DICOM file from outside: the information map,
// open with every frame handed out as a conversion takes them, and the thumbnail.

#include "dicom/qdicomdecoder.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <dcmtk/oflog/oflog.h>

#include <cstddef>
#include <cstdint>

namespace {

// Enough for every pacing case of the seeds; repeated frames are not decoded again anyway.
constexpr int mostOutputFrames = 64;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The reader takes paths: every input of this process is written to one file.
const QString& inputPath()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.dcm"));
    return path;
}

bool setUp()
{
    qInstallMessageHandler(quiet);
    OFLog::configure(OFLogger::OFF_LOG_LEVEL);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUp();
    const QString& path = inputPath();
    QFile file(path);
    if (!ready || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    QDicomDecoder().retrieveDicomInfos(path);

    QDicomDecoder decoder;
    if (decoder.open(path)) {
        decoder.getNumberFramesDecoded();
        decoder.getNumberFramesEncoded();
        QImage frame;
        for (int n = 0; n < mostOutputFrames && !decoder.nextFrame(); ++n) {
            if (decoder.getFrame(frame))
                break; // the conversion stops at a frame that cannot be read
        }
    }

    QDicomDecoder().generateThumbnailFromDicomFile(path);
    return 0;
}
