#include "plugin/ovtplugininterface.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"
#include "dicom/qdicomdecoder.h"
#include "media/encoder.h"
#include "services/atomicflag.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <memory>

// The job record of one createStudy call; the job's completion deletes it.
struct NewStudyData
{
    StudyEntity* study = nullptr;
    int kind = 0;
    QList<StudyFile*> newFiles;
    QStringList sourcePaths;
    bool newStudy = false;
    QRect cropRect;
    bool supportsImages = false;
};

namespace {

enum SourceKind { NoSource = 0, VideoCopy = 1, Dicom = 2, VideoConversion = 3, Image = 4 };

enum StudyCreationError {
    NoError = 0,
    StudyNotPresent = 20,
    FileNotExisting = 21,
    StudySaveError = 22,
    VideoCopyError = 40,
    DicomInvalid = 41,
    DicomSingleImage = 42,
    DicomConversionError = 43,
    VideoConversionError = 44,
    VideoConversionCanceled = 45,
    CannotMergeImages = 46,
    DifferentImageSize = 47,
};

constexpr int imageSizeLimit = 1600;
const QString previewImageName = QStringLiteral("dcmImage.png");
const QString previewVideoName = QStringLiteral("dcmVideo.mp4");

QString localPath(const QString& name)
{
    return QUrl(name, QUrl::TolerantMode).toLocalFile();
}

// DICOM files come with ".dcm" or with no extension at all; a full stop in a folder name is no
// extension.
bool isDicomName(const QString& name)
{
    const QString fileName = QFileInfo(name).fileName();
    return fileName.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive) || !fileName.contains(u'.');
}

bool cropsImage(const QRect& crop)
{
    return crop.width() >= 2 && crop.height() >= 2;
}

QImage limitedImage(const QImage& image)
{
    if (image.width() <= imageSizeLimit && image.height() <= imageSizeLimit)
        return image;
    return image.scaled(imageSizeLimit, imageSizeLimit, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// The one frame of a single-image file, or a null image when none comes.
QImage singleFrame(QDicomDecoder& decoder)
{
    QImage image(decoder.getWidth(), decoder.getHeight(), QImage::Format_RGB32);
    decoder.nextFrame();
    if (decoder.getFrame(image))
        return QImage();
    return image;
}

void takeNameFrom(StudyFile* file, const QString& source)
{
    const QFileInfo info(source);
    file->setNamePrefix(info.completeBaseName());
    file->setExt(info.suffix());
}

QString destinationOf(StudyEntity* study, StudyFile* file)
{
    return study->getStorageDir().absoluteFilePath(file->computePath());
}

} // namespace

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

QString OVTPluginInterface::studyCreationErrorString() const
{
    return studyCreationErrorText(m_studyCreationError);
}

bool OVTPluginInterface::createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy,
                                     bool isImageFile, bool transcode, const QRect& cropRect)
{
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

    auto job = std::make_unique<NewStudyData>();
    job->study = study;
    job->newStudy = bNewStudy;
    job->cropRect = cropRect;
    job->supportsImages = pluginSupportsImages();

    // The rows of all sources go in at once: a missing file or a failed save leaves the archive, the
    // study and its storage folder as they were.
    const bool folderExisted = study->id() >= 0 && storage::storageDir().exists(QString::number(study->id()));
    bool firstFileSet = false;
    {
        storage::TransactionScope unit;
        auto undo = [&](int code) {
            // Dropped while the study still has its id: the storage folder of id -1 must not appear.
            const int storedId = study->id();
            for (StudyFile* file : std::as_const(job->newFiles)) {
                if (storedId >= 0)
                    study->removeStudyFile(file);
                delete file;
            }
            unit.rollback();
            if (!folderExisted && storedId >= 0)
                QDir(storage::storageDir().filePath(QString::number(storedId))).removeRecursively();
            m_studyCreationError = code;
            return false;
        };
        if (!unit.isOpen())
            return undo(StudySaveError);
        for (const QString& name : fileNames) {
            const QFileInfo info(name);
            QString storedName = info.completeBaseName() + QStringLiteral(".mp4");
            if (isDicomName(name)) {
                job->kind = Dicom;
            } else if (transcode || isImageFile) {
                job->kind = isImageFile ? Image : VideoConversion;
                if (isImageFile)
                    storedName = info.fileName();
            } else if (fileNames.size() == 1) {
                job->kind = VideoCopy;
                storedName = info.fileName();
            } else {
                job->kind = VideoConversion;
            }

            const QString path = localPath(name);
            if (path.isEmpty() || !QFileInfo::exists(path)) {
                qDebug().noquote() << QStringLiteral("OVTPluginInterface::createStudy: no file at ") + name;
                return undo(FileNotExisting);
            }
            StudyFile* file = nullptr;
            if (bNewStudy && !firstFileSet) {
                file = study->setFirstFile(storedName);
                firstFileSet = true;
            } else {
                file = study->addStudyFile(storedName);
            }
            job->newFiles << file;
            job->sourcePaths << path;
            if (!study->save(false)) {
                qDebug() << "OVTPluginInterface::createStudy: the study could not be saved";
                return undo(StudySaveError);
            }
        }
        if (!unit.commit()) {
            qDebug() << "OVTPluginInterface::createStudy: the study could not be saved";
            return undo(StudySaveError);
        }
    }
    if (!job->newFiles.isEmpty())
        setCurrentStudyFile(job->newFiles.first());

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

bool OVTPluginInterface::processStudyFileAddition(NewStudyData* job)
{
    if (!job)
        return false;
    StudyEntity* study = job->study;
    bool ok = true;
    auto fail = [&](int code) {
        if (code != NoError)
            m_studyCreationError = code;
        ok = false;
    };

    switch (job->kind) {
    case NoSource:
        return true;
    case VideoCopy: {
        StudyFile* file = job->newFiles.first();
        takeNameFrom(file, job->sourcePaths.first());
        if (!QFile::copy(job->sourcePaths.first(), destinationOf(study, file))) {
            qDebug().noquote() << QStringLiteral("OVTPluginInterface: unable to copy ") + job->sourcePaths.first();
            fail(VideoCopyError);
        }
        break;
    }
    case Dicom: {
        Encoder encoder;
        QElapsedTimer elapsed;
        elapsed.start();
        job->newFiles.first()->setExt(QStringLiteral("mp4"));
        encoder.outputFile.setFileName(destinationOf(study, job->newFiles.first()));
        encoder.startRecording();

        qint64 total = 0;
        for (const QString& source : std::as_const(job->sourcePaths)) {
            QDicomDecoder decoder;
            if (!decoder.open(source)) {
                qDebug().noquote() << QStringLiteral("OVTPluginInterface: invalid DICOM file ") + source;
                fail(DicomInvalid);
                break;
            }
            if (decoder.isSingleImage() && job->sourcePaths.size() > 1) {
                fail(CannotMergeImages);
                break;
            }
            if (!decoder.isSingleImage())
                total += decoder.getNumberFramesDecoded();
        }

        bool lastMultiFrame = false;
        qint64 done = 0;
        if (ok) {
            ovt::storeFlag(&m_abort, false);
            for (int i = 0; ok && i < job->sourcePaths.size(); ++i) {
                const QString& source = job->sourcePaths.at(i);
                StudyFile* file = job->newFiles.at(i);
                takeNameFrom(file, source);
                QDicomDecoder decoder;
                if (!decoder.open(source)) {
                    fail(DicomInvalid);
                    break;
                }
                lastMultiFrame = !decoder.isSingleImage();
                if (decoder.isSingleImage()) {
                    if (!job->supportsImages) {
                        fail(DicomSingleImage);
                        break;
                    }
                    file->setExt(QStringLiteral("png"));
                    QImage image = singleFrame(decoder);
                    if (image.isNull()) {
                        qDebug().noquote() << QStringLiteral("OVTPluginInterface: no frame in ") + source;
                        fail(DicomInvalid);
                        break;
                    }
                    if (cropsImage(job->cropRect))
                        image = image.copy(job->cropRect);
                    if (!limitedImage(image).save(destinationOf(study, file))) {
                        qDebug().noquote() << QStringLiteral("OVTPluginInterface: unable to save the image of ")
                                                  + source;
                        fail(DicomInvalid);
                    }
                    break;
                }
                file->setExt(QStringLiteral("mp4"));
                encoder.setFrameRate(decoder.getFps());
                QImage image(decoder.getWidth(), decoder.getHeight(), QImage::Format_RGB32);
                bool aborted = false;
                while (!decoder.nextFrame()) {
                    if (ovt::loadFlag(&m_abort)) {
                        qDebug() << "dicom conversion aborted";
                        aborted = true;
                        break;
                    }
                    if (decoder.getFrame(image)) {
                        // An unreadable frame fails the conversion with a code the views can show.
                        qDebug().noquote() << QStringLiteral("OVTPluginInterface: unreadable frame in ") + source;
                        fail(DicomConversionError);
                        break;
                    }
                    if (done > 0 && !encoder.checkDicomFrameSize(image)) {
                        qDebug() << "dicom files have different image size";
                        fail(DifferentImageSize);
                        break;
                    }
                    encoder.processDicomFrame(image);
                    ++done;
                    if (total != 0) {
                        emit studyProgress(int(done * 100 / total), int((total - done) * elapsed.elapsed() / done));
                    }
                }
                if (aborted)
                    break;
            }
        }
        encoder.stopRecording();
        if (ok && lastMultiFrame) {
            if (done == 0)
                fail(DicomConversionError);
            else if (ovt::loadFlag(&m_abort))
                fail(VideoConversionCanceled);
        }
        break;
    }
    case VideoConversion: {
        Encoder encoder;
        connect(&encoder, &Encoder::encoderProgress, this, &OVTPluginInterface::studyProgress, Qt::DirectConnection);
        connect(
            &encoder, &Encoder::encoderVideosDifferentSize, this,
            [this] { m_studyCreationError = DifferentImageSize; }, Qt::DirectConnection);
        StudyFile* first = job->newFiles.first();
        first->setExt(QStringLiteral("mp4"));
        encoder.cropRect = job->cropRect;
        encoder.outputFile.setFileName(destinationOf(study, first));
        ovt::storeFlag(&m_abort, false);
        for (int i = 0; i < job->newFiles.size(); ++i) {
            takeNameFrom(job->newFiles.at(i), job->sourcePaths.at(i));
            job->newFiles.at(i)->setExt(QStringLiteral("mp4"));
        }
        if (!encoder.convertVideo(job->sourcePaths, &m_abort) && m_studyCreationError != DifferentImageSize)
            fail(ovt::loadFlag(&m_abort) ? VideoConversionCanceled : VideoConversionError);
        else if (m_studyCreationError == DifferentImageSize)
            fail(DifferentImageSize);
        break;
    }
    case Image: {
        if (job->sourcePaths.size() > 1) {
            fail(CannotMergeImages);
            break;
        }
        const QString& source = job->sourcePaths.first();
        StudyFile* file = job->newFiles.first();
        takeNameFrom(file, source);
        const QString destination = destinationOf(study, file);
        QImage image(source);
        bool saved = false;
        if (!image.isNull()) {
            const bool cropped = cropsImage(job->cropRect);
            if (cropped)
                image = image.copy(job->cropRect);
            if (image.width() > imageSizeLimit || image.height() > imageSizeLimit)
                saved = limitedImage(image).save(destination);
            else if (!cropped)
                saved = QFile::copy(source, destination);
            else
                saved = image.save(destination);
        }
        if (!saved) {
            qDebug().noquote() << QStringLiteral("OVTPluginInterface: unable to import the image ") + source;
            fail(VideoCopyError);
        }
        break;
    }
    default:
        qDebug() << "OVTPluginInterface: unknown source kind" << job->kind;
        fail(NoError);
        break;
    }

    if (ok) {
        // A joined or converted study keeps one file: the first of the new ones.
        const QList<StudyFile*> files = study->fileList();
        const QList<StudyFile*> last = files.mid(files.size() - job->sourcePaths.size());
        for (int i = 0; i < last.size(); ++i) {
            if (i == 0) {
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
        return true;
    }

    // Nothing half-made stays: the new rows and what was written of their media, and a new study.
    storage::TransactionScope unit;
    for (StudyFile* file : std::as_const(job->newFiles))
        study->removeStudyFile(file);
    if (job->newStudy)
        study->remove();
    if (!unit.commit())
        qDebug() << "OVTPluginInterface: the failed study creation could not be removed";
    return false;
}

QVariantMap OVTPluginInterface::preprocessFile(QString file)
{
    const QString path = localPath(file);
    if (!isDicomName(path))
        return {};
    QDicomDecoder decoder;
    QVariantMap infos = decoder.retrieveDicomInfos(path);
    infos.insert(QStringLiteral("file_type"), QStringLiteral("DICOM"));
    return infos;
}

QString OVTPluginInterface::processDicomFile(QString fileName)
{
    auto decoder = std::make_shared<QDicomDecoder>();
    const bool opened = decoder->open(localPath(fileName));
    // Moved to the pool with the job: it must not stay bound to this thread.
    decoder->moveToThread(nullptr);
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
        encoder.outputFile.setFileName(folder.filePath(previewVideoName));
        encoder.setFrameRate(decoder->getFps());
        encoder.startRecording();
        qint64 encoded = 0;
        bool readable = true;
        while (!decoder->nextFrame()) {
            if (decoder->getFrame(image)) {
                readable = false;
                break;
            }
            encoder.processDicomFrame(image);
            ++encoded;
        }
        encoder.stopRecording();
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
    if (!finished)
        loop.exec();
    if (name.isEmpty()) {
        qDebug().noquote() << QStringLiteral("OVTPluginInterface::processDicomFile: no preview of ") + fileName;
        return QString();
    }
    return QUrl::fromLocalFile(folder.absoluteFilePath(name)).toString();
}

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
            connect(&encoder, &Encoder::encoderProgress, this, &OVTPluginInterface::studyProgress,
                    Qt::DirectConnection);
            ovt::storeFlag(&m_abort, false);
            return encoder.convertVideo(inFiles, outFile, &m_abort);
        },
        [this] { notifyVideoConversion(); });
}
