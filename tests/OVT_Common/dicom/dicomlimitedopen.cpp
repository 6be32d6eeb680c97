// dicom_limited_open BUDGET_MB FILE...
// Opens each DICOM file as a conversion does (frames and thumbnail) with the address space limited to
// what the process holds now plus BUDGET_MB, so that a size the reader believes but cannot afford ends
// the process instead of passing unnoticed. Prints one line per file: "refused", or the frame size and
// the thumbnail size.

#include "dicom/qdicomdecoder.h"

#include <QFile>
#include <QImage>
#include <QThreadPool>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The process's current address-space size in bytes; 0 when unknown.
rlim_t addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    qInstallMessageHandler(quiet);
    // What the machine has (cores, stack limit) must not change the address space the files need:
    // one malloc arena, and image scaling's one helper thread started (and kept) before the limit.
    mallopt(M_ARENA_MAX, 1);
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setStackSize(1 << 20);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
    pool->waitForDone();
    QDicomDecoder::isValidDicomFile(QString()); // loads what the reader needs before the limit is taken
    const rlim_t current = addressSpace();
    if (current == 0)
        return 3;
    const rlim_t limit = current + rlim_t(std::strtoul(argv[1], nullptr, 10)) * 1024 * 1024;
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        return 4;

    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QDicomDecoder decoder;
        if (!decoder.open(path)) {
            std::printf("refused\n");
            continue;
        }
        QImage frame;
        for (int n = 0; n < 4 && !decoder.nextFrame(); ++n)
            decoder.getFrame(frame);
        const QImage thumb = QDicomDecoder().generateThumbnailFromDicomFile(path);
        std::printf("%d x %d, thumbnail %d x %d\n", decoder.getWidth(), decoder.getHeight(), thumb.width(),
                    thumb.height());
    }
    return 0;
}
