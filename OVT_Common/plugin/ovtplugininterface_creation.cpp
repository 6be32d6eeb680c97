// Study creation, the DICOM preview and video conversion; the creation itself is StudyCreation's.

#include "plugin/ovtplugininterface.h"

#include "archive/authenticationmanager.h"
#include "dicom/dicomframereader.h"
#include "dicom/dicommodule.h"
#include "media/encoder.h"
#include "plugin/studycreation.h"
#include "services/atomicflag.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Both names are fixed, so a new preview replaces the last one of its kind, and removeDicomFile
// finds the files without being told their names.
const QString previewImageName = QStringLiteral("dcmImage.png");
const QString previewVideoName = QStringLiteral("dcmVideo.mp4");

} // namespace

using studycreation::limitedImage;
using studycreation::localPath;
using studycreation::singleFrame;

// Maps a code to text in the language installed at the time of the call. A code without a case
// here reads "Unknown error", so a new code needs its own line.
QString OVTPluginInterface::studyCreationErrorText(int code)
{
    switch (code) {
    case NoError: return tr("No error");
    case StudyNotPresent: return tr("Study not present");
    case FileNotExisting: return tr("The file does not exist");
    case StudySaveError: return tr("Study save error");
    case VideoCopyError: return tr("Error in video file copy");
    case DicomInvalid: return tr("The DICOM file seems to be invalid");
    case DicomSingleImage:
        return tr("This DICOM file is one image only. A video sequence is expected for this kind of analysis. "
                  "Please select a video DICOM file");
    case DicomConversionError: return tr("DICOM conversion error");
    case VideoConversionError: return tr("Video conversion error");
    case VideoConversionCanceled: return tr("Video conversion canceled");
    case CannotMergeImages: return tr("Can not merge image files");
    case DifferentImageSize: return tr("Can not merge video files with different image size");
    default: return tr("Unknown error");
    }
}

// The text for the code that the latest createStudy, or the job it started, left behind.
QString OVTPluginInterface::studyCreationErrorString() const
{
    return studyCreationErrorText(m_studyCreationError);
}

// Works in two stages: StudyCreation::prepare writes the archive rows on the calling thread, then
// a pool job produces the media. True means only that the job has started; its outcome comes with
// studyCreateComplete. The refusal for a missing write permission leaves the code at NoError, so
// callers need the return value too.
bool OVTPluginInterface::createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy,
                                     bool isImageFile, bool transcode, const QRect& cropRect)
{
    // The reset matters beyond the error text: convertVideos reads this code after encoding, and a
    // DifferentImageSize left from an earlier run would make a good conversion fail.
    m_studyCreationError = NoError;
    if (!authenticationManager() || !authenticationManager()->canWriteArchives()) {
        qDebug() << "OVTPluginInterface::createStudy: the operator may not write the archive";
        return false;
    }
    if (!study) {
        qDebug() << "OVTPluginInterface::createStudy: no study";
        m_studyCreationError = StudyNotPresent;
        return false;
    }

    std::unique_ptr<NewStudyData> job = StudyCreation::prepare(study, fileNames, bNewStudy, isImageFile, transcode,
                                                               cropRect, pluginSupportsImages(), m_studyCreationError);
    if (!job)
        return false;
    // The first new file is the one that a successful job keeps, so the current file stays valid
    // after the others are joined into it.
    if (!job->newFiles.isEmpty())
        setCurrentStudyFile(job->newFiles.first());

    // Ownership leaves the unique_ptr here. The record is deleted once: after the completion
    // signal, or below when the job does not start.
    NewStudyData* record = job.release();
    const bool started = m_boolJob.start([this, record] { return processStudyFileAddition(record); },
                                         [this, record] {
                                             notifyCreation();
                                             delete record;
                                         });
    if (!started)
        delete record;
    return started;
}

void OVTPluginInterface::notifyCreation()
{
    emit studyCreateComplete(m_boolJob.result());
}

void OVTPluginInterface::notifyVideoConversion()
{
    emit videoConversionComplete(m_boolJob.result());
}

// Runs on the pool thread. The creation gets references to this object's abort flag and error
// code, so a failure there is what studyCreationErrorString reports afterwards.
bool OVTPluginInterface::processStudyFileAddition(NewStudyData* job)
{
    return job && StudyCreation(*this, &m_abort, m_studyCreationError).run(*job);
}

// Returns an empty map for a name that is not taken for DICOM or when no reader is available;
// otherwise the reader's values plus a "file_type" entry.
QVariantMap OVTPluginInterface::preprocessFile(QString file)
{
    const QString path = localPath(file);
    if (!studycreation::isDicomName(path))
        return {};
    const std::unique_ptr<DicomFrameReader> decoder = dicommodule::newReader();
    if (!decoder)
        return {};
    QVariantMap infos = decoder->retrieveDicomInfos(path);
    infos.insert(QStringLiteral("file_type"), QStringLiteral("DICOM"));
    return infos;
}

// Looks synchronous to the caller, but the decoding runs in a pool job while a local event loop
// keeps this thread's events flowing. Other slots can therefore run before it returns. The result
// is the preview's file URL, or an empty string on failure.
QString OVTPluginInterface::processDicomFile(QString fileName)
{
    const std::shared_ptr<DicomFrameReader> decoder = dicommodule::newReader();
    if (!decoder)
        return QString();
    const bool opened = decoder->open(localPath(fileName));
    // Moved to the pool with the job: it must not stay bound to this thread.
    decoder->leaveThread();
    // Taken once, so that the job writes to the same folder the returned URL names, even if the
    // current folder changes meanwhile.
    const QDir folder = QDir::current();
    auto convert = [decoder, opened, folder]() -> QString {
        if (!opened)
            return QString();
        if (decoder->isSingleImage()) {
            const QImage image = singleFrame(*decoder);
            return !image.isNull() && limitedImage(image).save(folder.filePath(previewImageName)) ? previewImageName
                                                                                                 : QString();
        }
        QImage image(decoder->getWidth(), decoder->getHeight(), QImage::Format_RGB32);
        Encoder encoder;
        encoder.setThreadCount(0);
        encoder.outputFile.setFileName(folder.filePath(previewVideoName));
        encoder.setFrameRate(decoder->getFps());
        encoder.startRecording();
        qint64 encoded = 0;
        bool readable = true;
        // Both reader calls return true for "no": nextFrame when there is no further frame,
        // getFrame when the frame cannot be read.
        while (!decoder->nextFrame()) {
            if (decoder->getFrame(image)) {
                readable = false;
                break;
            }
            encoder.processDicomFrame(image);
            ++encoded;
        }
        encoder.stopRecording();
        // One unreadable frame or a sequence without frames means no preview, even though a video
        // file may have been started.
        return readable && encoded > 0 ? previewVideoName : QString();
    };

    QEventLoop loop;
    bool finished = false;
    QString name;
    if (!m_docsExportJob.start(convert, [this, &loop, &finished, &name] {
            name = m_docsExportJob.result();
            finished = true;
            loop.quit();
        }))
        return QString();
    // A quit() sent before exec() has no effect and the loop would then wait forever; the flag
    // covers a callback that has already run.
    if (!finished)
        loop.exec();
    if (name.isEmpty()) {
        qDebug().noquote() << QStringLiteral("OVTPluginInterface::processDicomFile: no preview of ") + fileName;
        return QString();
    }
    return QUrl::fromLocalFile(folder.absoluteFilePath(name)).toString();
}

// Removes both kinds of preview one second later. The paths are resolved now, not when the timer
// fires, and a failed removal is only logged.
void OVTPluginInterface::removeDicomFile()
{
    for (const QString& name : {previewVideoName, previewImageName}) {
        const QString path = QDir::current().absoluteFilePath(name);
        QTimer::singleShot(1000, this, [path] {
            if (QFile::exists(path) && !QFile::remove(path))
                qDebug().noquote() << QStringLiteral("Unable to remove ") + path;
        });
    }
}

bool OVTPluginInterface::videoConvert(QStringList inFiles, QString outFile)
{
    return m_boolJob.start(
        [this, inFiles, outFile] {
            Encoder encoder;
            // The encoder lives on the pool thread. The direct connection emits studyProgress from
            // there at once, without waiting for this object's event loop.
            connect(&encoder, &Encoder::encoderProgress, this, &OVTPluginInterface::studyProgress,
                    Qt::DirectConnection);
            // A cancel request left from an earlier job would otherwise stop this one at its
            // start.
            ovt::storeFlag(&m_abort, false);
            return encoder.convertVideo(inFiles, outFile, &m_abort);
        },
        [this] { notifyVideoConversion(); });
}

// Blocks the calling thread until the running job of m_boolJob has ended, repeating the request
// about every 10 ms. A single request could be lost, as encodeDicom also clears the flag, after
// its first pass over the sources.
void OVTPluginInterface::cancelJobsForQuit()
{
    if (m_boolJob.jobEnded())
        return;
    qDebug() << "OVTPluginInterface: the quit cancels the running study creation or conversion";
    // A conversion clears the request when it starts: asked again until the job has ended.
    while (!m_boolJob.jobEnded()) {
        processAborted();
        QThread::msleep(10);
    }
}
