#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class Encoder;
class OVTPluginInterface;
class DicomFrameReader;
class QElapsedTimer;
class StudyEntity;
class StudyFile;

// The codes of a refused or failed study creation (OVTPluginInterface::studyCreationErrorText).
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

// The job record of one createStudy call; the job's completion deletes it.
struct NewStudyData
{
    enum SourceKind { NoSource = 0, VideoCopy = 1, Dicom = 2, VideoConversion = 3, Image = 4 };

    StudyEntity* study = nullptr;
    int kind = NoSource;
    QList<StudyFile*> newFiles;
    QStringList sourcePaths;
    bool newStudy = false;
    QRect cropRect;
    bool supportsImages = false;
};

// Study creation from source files for a plug-in: first, on the GUI thread, one new media file row per
// source in one unit (prepare); then, on the pool, the media themselves (run), one way per source kind:
// a video copied, DICOM files encoded (or a single image saved), videos joined and re-encoded, an image
// copied or scaled. A joined study keeps the first new file; a failed source takes every new row back.
class StudyCreation
{
public:
    // The job record for `fileNames` (URLs or paths), the rows already stored; null, with `error` set
    // and the archive, the study and its storage folder as they were, when a source is missing or the
    // study cannot be saved. The last source names the kind of the whole job.
    static std::unique_ptr<NewStudyData> prepare(StudyEntity* study, const QStringList& fileNames, bool newStudy,
                                                 bool isImageFile, bool transcode, const QRect& cropRect,
                                                 bool supportsImages, std::atomic<int>& error);

    // `plugin` hears the progress; `abort` is polled between frames; a failure's code goes to `error`.
    StudyCreation(OVTPluginInterface& plugin, bool* abort, std::atomic<int>& error);

    // The pool job: true when every source reached the study.
    bool run(NewStudyData& job);

private:
    enum class FramesEnd { Done, Aborted, Failed };

    bool copyVideo(NewStudyData& job);
    bool encodeDicom(NewStudyData& job);
    bool saveDicomImage(NewStudyData& job, StudyFile* file, DicomFrameReader& decoder, const QString& source);
    FramesEnd encodeDicomFrames(DicomFrameReader& decoder, Encoder& encoder, const QString& source, qint64 total,
                                const QElapsedTimer& elapsed, qint64& done);
    bool convertVideos(NewStudyData& job);
    bool importImage(NewStudyData& job);
    bool fail(int code);
    static void keepFirstNewFile(NewStudyData& job);
    static void takeBack(NewStudyData& job);

    OVTPluginInterface& m_plugin;
    bool* m_abort;
    std::atomic<int>& m_error;
};

namespace studycreation {

// The local path of a file URL or path.
QString localPath(const QString& name);
// DICOM files come with ".dcm" or with no extension at all; a full stop in a folder name is no extension.
bool isDicomName(const QString& name);
// The one frame of a single-image file, or a null image when none comes.
QImage singleFrame(DicomFrameReader& decoder);
// The image within 1600 x 1600 pixels, keeping its aspect ratio.
QImage limitedImage(const QImage& image);

} // namespace studycreation
