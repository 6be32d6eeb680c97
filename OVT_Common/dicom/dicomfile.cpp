/*
 * Holds the steps shared by code that reads DICOM files: a cheap test of the first bytes, the
 * one-time registration of decoders, the load itself and the reading of single attributes.
 * loadFile() runs the byte test before the toolkit parses anything. The attribute readers turn
 * absent or malformed values into plain defaults, so callers need no error path of their own.
 */
#include "dicom/dicomfile.h"

#include <QDebug>
#include <QFile>
#include <QLocale>

#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <cmath>
#include <mutex>

namespace ovt::dicom {

namespace {
constexpr qint64 headerLength = 132;
constexpr int preambleLength = 128;
constexpr Uint32 maxReadLength = 4096;
} // namespace

bool isValidDicomFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(headerLength);
    file.close();
    // A short file gives fewer bytes than asked for; the loop and the compare below rely on all
    // 132.
    if (head.size() < headerLength) {
        qDebug() << "Data length < 132";
        return false;
    }
    // The DICOM standard allows other content in the preamble; such files are refused here.
    for (int i = 0; i < preambleLength; ++i) {
        if (head.at(i) != 0) {
            qDebug() << "byte in first 128 bytes different from zero";
            return false;
        }
    }
    if (QString::fromUtf8(head.mid(preambleLength, 4)) != QLatin1String("DICM")) {
        qDebug() << "DICM string not found";
        return false;
    }
    return true;
}

void registerDecoders()
{
    // The toolkit's own registration flags are not guarded; decoders run in pool threads.
    static std::once_flag once;
    // Threads that arrive during the first call wait until all three registrations are done.
    std::call_once(once, [] {
        DcmRLEDecoderRegistration::registerCodecs();
        DJDecoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
    });
}

QByteArray toolkitPath(const QString& path)
{
    return QFile::encodeName(path);
}

bool loadFile(DcmFileFormat& file, const QString& path)
{
    if (path.isEmpty()) {
        qDebug() << "path cannot be empty";
        return false;
    }
    if (!isValidDicomFile(path)) {
        qDebug().noquote() << QStringLiteral("'%1' could not be validated as Dicom file").arg(path);
        return false;
    }
    const OFCondition status = file.loadFile(toolkitPath(path).constData(), EXS_Unknown, EGL_noChange,
                                             maxReadLength, ERM_autoDetect);
    if (status.bad()) {
        qDebug().noquote() << QStringLiteral("Error: cannot read DICOM file (%1)")
                                  .arg(QString::fromLatin1(status.text()));
        return false;
    }
    return true;
}

QString stringValue(DcmItem& item, unsigned short group, unsigned short element, bool* found)
{
    OFString text;
    // Only the first value of a multi-valued attribute is fetched: "A\B" gives "A".
    const bool ok = item.findAndGetOFString(DcmTagKey(group, element), text).good();
    if (found)
        *found = ok;
    return ok ? QString::fromLatin1(text.c_str(), int(text.size())) : QString();
}

unsigned int toolkitFrameCount(DcmItem& item)
{
    Sint32 frames = 0;
    // A count of 0 or -3 gives 1, so callers can rely on at least one frame.
    return item.findAndGetSint32(DcmTagKey(0x0028, 0x0008), frames).good() && frames > 1 ? unsigned(frames) : 1u;
}

double numberValue(DcmItem& item, unsigned short group, unsigned short element)
{
    bool ok = false;
    // The C locale reads "0.5" alike under every user locale. The text may also spell an infinity
    // or NaN, which the finite test turns into 0.
    const double value = QLocale::c().toDouble(stringValue(item, group, element).trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace ovt::dicom
