/*
 * Creates a study's files in two stages. `prepare` checks the sources and adds one row for each
 * inside a single transaction, then hands back a job record. `run` later takes that record and
 * copies, encodes or imports the media into the study's storage folder, according to the record's
 * kind. On success the new files are reduced to the first one; on failure the new rows, and a new
 * study with them, are removed. Failure codes go into an atomic owned by the caller, and a shared
 * abort flag stops an encoding early.
 */
#include "plugin/studycreation.h"

#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"
#include "dicom/dicomframereader.h"
#include "dicom/dicommodule.h"
#include "media/encoder.h"
#include "plugin/ovtplugininterface.h"
#include "services/atomicflag.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// In pixels, for width and height alike; it applies to stored images and to the preview image, not
// to videos.
constexpr int imageSizeLimit = 1600;

// A default QRect has width and height 0 and means no crop; a rectangle only one pixel wide or
// high is ignored too.
bool cropsImage(const QRect& crop)
{
    return crop.width() >= 2 && crop.height() >= 2;
}

// Splits at the last dot: "scan.v2.avi" gives the prefix "scan.v2" and the extension "avi".
// Callers that write another format must set the extension again afterwards.
void takeNameFrom(StudyFile* file, const QString& source)
{
    const QFileInfo info(source);
    file->setNamePrefix(info.completeBaseName());
    file->setExt(info.suffix());
}

// The path follows the file's current name and extension, so these must be set before asking for
// it.
QString destinationOf(StudyEntity* study, StudyFile* file)
{
    return study->getStorageDir().absoluteFilePath(file->computePath());
}

} // namespace

namespace studycreation {

QString localPath(const QString& name)
{
    return QUrl(name, QUrl::TolerantMode).toLocalFile();
}

// Judges by name alone: "scan.DCM" and "IM0001" count as DICOM, "scan.mp4" does not. Whether the
// content is DICOM shows only when a reader opens it.
bool isDicomName(const QString& name)
{
    const QString fileName = QFileInfo(name).fileName();
    return fileName.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive) || !fileName.contains(u'.');
}

// Returns a null image when the frame cannot be read, as getFrame reports failure with true. The
// decoder must already be open.
QImage singleFrame(DicomFrameReader& decoder)
{
    QImage image(decoder.getWidth(), decoder.getHeight(), QImage::Format_RGB32);
    decoder.nextFrame();
    if (decoder.getFrame(image))
        return QImage();
    return image;
}

// Fits the image into the square and keeps its proportions: 3200 x 2400 becomes 1600 x 1200. An
// image within the limit is returned unscaled.
QImage limitedImage(const QImage& image)
{
    if (image.width() <= imageSizeLimit && image.height() <= imageSizeLimit)
        return image;
    return image.scaled(imageSizeLimit, imageSizeLimit, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace studycreation

using studycreation::limitedImage;
using studycreation::singleFrame;

// Returns the job record, or null with `error` set and the changes undone. The files in newFiles
// belong to the study on success; the record only points to them.
std::unique_ptr<NewStudyData> StudyCreation::prepare(StudyEntity* study, const QStringList& fileNames, bool newStudy,
                                                     bool isImageFile, bool transcode, const QRect& cropRect,
                                                     bool supportsImages, std::atomic<int>& error)
{
    auto job = std::make_unique<NewStudyData>();
    job->study = study;
    job->newStudy = newStudy;
    job->cropRect = cropRect;
    job->supportsImages = supportsImages;

    // The rows of all sources go in at once: a missing file or a failed save leaves the archive, the
    // study and its storage folder as they were.
    const bool folderExisted = study->id() >= 0 && storage::storageDir().exists(QString::number(study->id()));
    bool firstFileSet = false;
    storage::TransactionScope unit;
    auto undo = [&](int code) {
        // Dropped while the study still has its id: the storage folder of id -1 must not appear.
        const int storedId = study->id();
        for (StudyFile* file : std::as_const(job->newFiles)) {
            if (storedId >= 0)
                study->removeStudyFile(file);
            delete file;
        }
        // The rollback takes back the rows; the folder on disk is outside the transaction and has
        // to be removed separately.
        unit.rollback();
        if (!folderExisted && storedId >= 0)
            QDir(storage::storageDir().filePath(QString::number(storedId))).removeRecursively();
        error = code;
        // Converts to the empty result, so a failing step can end with `return undo(code)`.
        return nullptr;
    };
    if (!unit.isOpen())
        return undo(StudySaveError);
    for (const QString& name : fileNames) {
        const QFileInfo info(name);
        // The stored name for sources that end up as video: "clip.avi" becomes "clip.mp4". Images
        // and a single copied video keep their own name.
        QString storedName = info.completeBaseName() + QStringLiteral(".mp4");
        if (studycreation::isDicomName(name)) {
            job->kind = NewStudyData::Dicom;
        } else if (transcode || isImageFile) {
            job->kind = isImageFile ? NewStudyData::Image : NewStudyData::VideoConversion;
            if (isImageFile)
                storedName = info.fileName();
        } else if (fileNames.size() == 1) {
            job->kind = NewStudyData::VideoCopy;
            storedName = info.fileName();
        } else {
            job->kind = NewStudyData::VideoConversion;
        }

        const QString path = studycreation::localPath(name);
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            qDebug().noquote() << QStringLiteral("OVTPluginInterface::createStudy: no file at ") + name;
            return undo(FileNotExisting);
        }
        StudyFile* file = nullptr;
        // Only the first source of a new study goes through setFirstFile; later ones, and all
        // sources added to an existing study, are appended.
        if (newStudy && !firstFileSet) {
            file = study->setFirstFile(storedName);
            firstFileSet = true;
        } else {
            file = study->addStudyFile(storedName);
        }
        // The two lists grow together: newFiles.at(i) is the row of sourcePaths.at(i), and the
        // later stages rely on that.
        job->newFiles << file;
        job->sourcePaths << path;
        // Saved inside the open transaction, so a failure at the third source still takes back the
        // first two.
        if (!study->save(false)) {
            qDebug() << "OVTPluginInterface::createStudy: the study could not be saved";
            return undo(StudySaveError);
        }
    }
    if (!unit.commit()) {
        qDebug() << "OVTPluginInterface::createStudy: the study could not be saved";
        return undo(StudySaveError);
    }
    return job;
}

StudyCreation::StudyCreation(OVTPluginInterface& plugin, bool* abort, std::atomic<int>& error)
    : m_plugin(plugin), m_abort(abort), m_error(error)
{
}

// Always returns false, so a step can record its code and leave in one statement. NoError leaves
// the code already set unchanged.
bool StudyCreation::fail(int code)
{
    if (code != NoError)
        m_error = code;
    return false;
}

// Carries out one prepared job. Except for NoSource, which has nothing to do, each kind ends in
// keepFirstNewFile or takeBack, so the steps below need not clean up rows themselves.
bool StudyCreation::run(NewStudyData& job)
{
    bool ok = false;
    switch (job.kind) {
    case NewStudyData::NoSource:
        return true;
    case NewStudyData::VideoCopy:
        ok = copyVideo(job);
        break;
    case NewStudyData::Dicom:
        ok = encodeDicom(job);
        break;
    case NewStudyData::VideoConversion:
        ok = convertVideos(job);
        break;
    case NewStudyData::Image:
        ok = importImage(job);
        break;
    default:
        qDebug() << "OVTPluginInterface: unknown source kind" << job.kind;
        ok = fail(NoError);
        break;
    }
    if (ok)
        keepFirstNewFile(job);
    else
        takeBack(job);
    return ok;
}

bool StudyCreation::copyVideo(NewStudyData& job)
{
    StudyFile* file = job.newFiles.first();
    takeNameFrom(file, job.sourcePaths.first());
    // QFile::copy does not overwrite: an existing file at the destination makes it fail.
    if (QFile::copy(job.sourcePaths.first(), destinationOf(job.study, file)))
        return true;
    qDebug().noquote() << QStringLiteral("OVTPluginInterface: unable to copy ") + job.sourcePaths.first();
    return fail(VideoCopyError);
}

// Reads the sources twice. The first pass only checks and counts, so that a bad source is found
// before any frame is encoded and progress has a total. The second pass encodes all sources into
// the first file.
bool StudyCreation::encodeDicom(NewStudyData& job)
{
    Encoder encoder;
    // A file conversion: the codec's frame threads on every core.
    encoder.setThreadCount(0);
    QElapsedTimer elapsed;
    elapsed.start();
    job.newFiles.first()->setExt(QStringLiteral("mp4"));
    encoder.outputFile.setFileName(destinationOf(job.study, job.newFiles.first()));
    encoder.startRecording();

    // A first pass: every source opens, single images come alone, and the frames to encode are counted.
    bool ok = true;
    qint64 total = 0;
    for (const QString& source : std::as_const(job.sourcePaths)) {
        const std::unique_ptr<DicomFrameReader> decoder = dicommodule::newReader();
        if (!decoder || !decoder->open(source)) {
            qDebug().noquote() << QStringLiteral("OVTPluginInterface: invalid DICOM file ") + source;
            ok = fail(DicomInvalid);
            break;
        }
        // A single image cannot be joined with anything, neither with another image nor with a
        // sequence.
        if (decoder->isSingleImage() && job.sourcePaths.size() > 1) {
            ok = fail(CannotMergeImages);
            break;
        }
        if (!decoder->isSingleImage())
            total += decoder->getNumberFramesDecoded();
    }

    // The second pass encodes them, each source's frames after the last one's.
    bool lastMultiFrame = false;
    qint64 done = 0;
    if (ok) {
        // Cleared just before encoding, so only a cancel from here on counts.
        ovt::storeFlag(m_abort, false);
        for (int i = 0; ok && i < job.sourcePaths.size(); ++i) {
            const QString& source = job.sourcePaths.at(i);
            StudyFile* file = job.newFiles.at(i);
            takeNameFrom(file, source);
            const std::unique_ptr<DicomFrameReader> decoder = dicommodule::newReader();
            if (!decoder || !decoder->open(source)) {
                ok = fail(DicomInvalid);
                break;
            }
            lastMultiFrame = !decoder->isSingleImage();
            if (decoder->isSingleImage()) {
                // A single image is the only source (the first pass saw to it).
                ok = saveDicomImage(job, file, *decoder, source);
                break;
            }
            // Needed again, as takeNameFrom has just put the source's own suffix back.
            file->setExt(QStringLiteral("mp4"));
            encoder.setFrameRate(decoder->getFps());
            const FramesEnd end = encodeDicomFrames(*decoder, encoder, source, total, elapsed, done);
            if (end == FramesEnd::Failed)
                ok = false;
            // A cancel leaves `ok` true here; it is turned into an error code once the recording
            // has been stopped.
            if (end == FramesEnd::Aborted)
                break;
        }
    }
    // Reached on success and on failure alike, so the recording started above is always closed
    // before the files are kept or removed.
    encoder.stopRecording();
    // Applies to sequences only: a saved single image encodes no frames, so a count of 0 is normal
    // for it.
    if (ok && lastMultiFrame) {
        if (done == 0)
            return fail(DicomConversionError);
        if (ovt::loadFlag(m_abort))
            return fail(VideoConversionCanceled);
    }
    return ok;
}

// Crops first and then limits the size, so the limit applies to the part that is kept. A plug-in
// without image support refuses with DicomSingleImage, whose text asks for a video.
bool StudyCreation::saveDicomImage(NewStudyData& job, StudyFile* file, DicomFrameReader& decoder, const QString& source)
{
    if (!job.supportsImages)
        return fail(DicomSingleImage);
    // Set before the path is computed: QImage::save picks the format from the suffix.
    file->setExt(QStringLiteral("png"));
    QImage image = singleFrame(decoder);
    if (image.isNull()) {
        qDebug().noquote() << QStringLiteral("OVTPluginInterface: no frame in ") + source;
        return fail(DicomInvalid);
    }
    if (cropsImage(job.cropRect))
        image = image.copy(job.cropRect);
    if (limitedImage(image).save(destinationOf(job.study, file)))
        return true;
    qDebug().noquote() << QStringLiteral("OVTPluginInterface: unable to save the image of ") + source;
    return fail(DicomInvalid);
}

// Encodes the remaining frames of one source. `done` runs on across the sources, so the progress
// covers the whole job. Failed means the error code is already set; Aborted means it is not.
StudyCreation::FramesEnd StudyCreation::encodeDicomFrames(DicomFrameReader& decoder, Encoder& encoder,
                                                          const QString& source, qint64 total,
                                                          const QElapsedTimer& elapsed, qint64& done)
{
    QImage image(decoder.getWidth(), decoder.getHeight(), QImage::Format_RGB32);
    while (!decoder.nextFrame()) {
        if (ovt::loadFlag(m_abort)) {
            qDebug() << "dicom conversion aborted";
            return FramesEnd::Aborted;
        }
        if (decoder.getFrame(image)) {
            // An unreadable frame fails the conversion with a code the views can show.
            qDebug().noquote() << QStringLiteral("OVTPluginInterface: unreadable frame in ") + source;
            fail(DicomConversionError);
            return FramesEnd::Failed;
        }
        // Compared from the second frame of the whole job on, so the first frame of a further
        // source is also held against the size already being encoded.
        if (done > 0 && !encoder.checkDicomFrameSize(image)) {
            qDebug() << "dicom files have different image size";
            fail(DifferentImageSize);
            return FramesEnd::Failed;
        }
        encoder.processDicomFrame(image);
        ++done;
        // With 25 of 100 frames done after 5000 ms this reports 25 percent and 75 * 5000 / 25 =
        // 15000 ms left. `done` was raised just before, so it cannot be 0 in the division.
        if (total != 0)
            emit m_plugin.studyProgress(int(done * 100 / total), int((total - done) * elapsed.elapsed() / done));
    }
    return FramesEnd::Done;
}

// Converts one or more videos into the first new file. The encoder reports a size difference by
// signal, not by its return value alone, so m_error is read together with that value.
bool StudyCreation::convertVideos(NewStudyData& job)
{
    Encoder encoder;
    QObject::connect(&encoder, &Encoder::encoderProgress, &m_plugin, &OVTPluginInterface::studyProgress,
                     Qt::DirectConnection);
    // Direct, so the code is set on the encoding thread before convertVideo returns and the checks
    // below can see it.
    QObject::connect(
        &encoder, &Encoder::encoderVideosDifferentSize, &m_plugin, [this] { m_error = DifferentImageSize; },
        Qt::DirectConnection);
    StudyFile* first = job.newFiles.first();
    first->setExt(QStringLiteral("mp4"));
    encoder.cropRect = job.cropRect;
    encoder.outputFile.setFileName(destinationOf(job.study, first));
    ovt::storeFlag(m_abort, false);
    for (int i = 0; i < job.newFiles.size(); ++i) {
        takeNameFrom(job.newFiles.at(i), job.sourcePaths.at(i));
        job.newFiles.at(i)->setExt(QStringLiteral("mp4"));
    }
    // A size difference is left to the next check; for other failures the abort flag tells a
    // cancel from a real error.
    if (!encoder.convertVideo(job.sourcePaths, m_abort) && m_error != DifferentImageSize)
        return fail(ovt::loadFlag(m_abort) ? VideoConversionCanceled : VideoConversionError);
    // Fails even if convertVideo returned true, since the signal alone is enough.
    if (m_error == DifferentImageSize)
        return fail(DifferentImageSize);
    return true;
}

// Handles exactly one image. It is encoded anew only when cropped or too large; otherwise the
// source file is copied byte for byte, which keeps its quality and metadata.
bool StudyCreation::importImage(NewStudyData& job)
{
    if (job.sourcePaths.size() > 1)
        return fail(CannotMergeImages);
    const QString& source = job.sourcePaths.first();
    StudyFile* file = job.newFiles.first();
    takeNameFrom(file, source);
    const QString destination = destinationOf(job.study, file);
    QImage image(source);
    bool saved = false;
    if (!image.isNull()) {
        const bool cropped = cropsImage(job.cropRect);
        if (cropped)
            image = image.copy(job.cropRect);
        // Checked after the crop: a 4000 x 3000 image cropped to 800 x 600 is saved at that size,
        // while the uncropped one becomes 1600 x 1200.
        if (image.width() > imageSizeLimit || image.height() > imageSizeLimit)
            saved = limitedImage(image).save(destination);
        else if (!cropped)
            saved = QFile::copy(source, destination);
        else
            saved = image.save(destination);
    }
    if (saved)
        return true;
    qDebug().noquote() << QStringLiteral("OVTPluginInterface: unable to import the image ") + source;
    return fail(VideoCopyError);
}

void StudyCreation::keepFirstNewFile(NewStudyData& job)
{
    // A joined or converted study keeps one file: the first of the new ones.
    StudyEntity* study = job.study;
    const QList<StudyFile*> files = study->fileList();
    // Relies on the new files being the last in the study's list. With 5 files of which 2 are new,
    // mid(3) gives the files at 3 and 4; the first of them is kept.
    const QList<StudyFile*> last = files.mid(files.size() - job.sourcePaths.size());
    for (int i = 0; i < last.size(); ++i) {
        if (i == 0) {
            // The row was written by prepare; this stores the name and extension set while the
            // media was made.
            if (!last.at(i)->save(false))
                qDebug() << "OVTPluginInterface: the study file could not be saved";
            continue;
        }
        // Sources of one name made in the same millisecond share the kept file's name: removing
        // such a row must not take the joined media with it.
        if (last.at(i)->computePath() == last.first()->computePath())
            last.at(i)->setExt(last.at(i)->ext() + QStringLiteral(".joined"));
        study->removeStudyFile(last.at(i));
    }
}

// Leaves m_error alone, so the code of the original failure is what the caller reports, even if
// this removal fails too.
void StudyCreation::takeBack(NewStudyData& job)
{
    // Nothing half-made stays: the new rows and what was written of their media, and a new study.
    storage::TransactionScope unit;
    for (StudyFile* file : std::as_const(job.newFiles))
        job.study->removeStudyFile(file);
    if (job.newStudy)
        job.study->remove();
    if (!unit.commit())
        qDebug() << "OVTPluginInterface: the failed study creation could not be removed";
}
