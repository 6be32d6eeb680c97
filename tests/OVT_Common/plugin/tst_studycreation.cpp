/*
 * Checks how the plug-in base turns media files into a study: plain copies, image scaling and
 * cropping, DICOM conversion, transcoding, joining, cancelling and the error codes. Helpers write
 * small media into a temporary folder and give an empty path when that fails; create() starts the
 * job and waits for its completion signal. Every test gets a new plug-in, empty study tables and a
 * storage folder without subfolders. The failure tests list the rows and stored paths before the
 * attempt and expect the same list afterwards. Previews are written to the current folder, which
 * is moved to a temporary one for the whole run.
 */
#include "ovt_testmain.h"

#include "../dicom/dicomtestfile.h"
#include "../media/mediafixtures.h"
#include "../media/mediaprobe.h"
#include "../study/inprocessplugin.h"
#include "../study/studyfixture.h"

#include "archive/ovt_storage.h"
#include "dicom/qdicomdecoder.h"
#include "plugin/ovtplugininterface.h"

#include <QDirIterator>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace ovt::test;

namespace {

// The least plug-in: study creation is the base's own.
class CreationPlugin : public InProcessPlugin
{
public:
    // Tests may turn this off before a creation; a DICOM file of one frame is then turned down
    // with code 42 instead of becoming a picture.
    bool images = true;

    QStringList getPluginDocumentTypes() const override { return {}; }
    QStringList getPluginDocumentTypes(const QString&) const override { return {}; }
    QStringList getPluginDocumentFriendlyTypes() const override { return {}; }
    // Null for every type is enough here, because the studies in these tests are made of files and
    // hold no documents.
    StudyDocument* createPluginStudyDocument(uint) const override { return nullptr; }
    StudyDocument* createPluginStudyDocument(const QString&) const override { return nullptr; }
    bool pluginSupportsImages() const override { return images; }
};

QString url(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

// Rows of the study tables and every path under the storage folder.
QStringList archiveState()
{
    QStringList state;
    // Adds entries such as "studies=1", so an added or lost row changes the list just as a path
    // does.
    for (const char* table : {"studies", "files", "documents"})
        state << QStringLiteral("%1=%2").arg(QLatin1String(table)).arg(countRows(QLatin1String(table)));
    const QDir storage = storage::storageDir();
    // Walks through all levels and takes folders as well as files, so an empty study folder left
    // behind shows up too. Names are compared, not the content of the files.
    QDirIterator it(storage.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        state << storage.relativeFilePath(it.next());
    // The iterator promises no order, so two lists can be compared only after sorting.
    state.sort();
    return state;
}

} // namespace

class TestStudyCreation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    QTemporaryDir m_workDir;
    QString m_previousDir;
    // Made by init and deleted by cleanup, so error numbers, abort requests and connections do not
    // pass from one test to the next.
    CreationPlugin* m_plugin = nullptr;

    QString media(const QString& name) const { return m_media.filePath(name); }

    // Writes grey frames into a DICOM file and gives its path. With a brokenFrame of zero or more,
    // that one frame is damaged; -1 leaves the file whole.
    QString dicom(const QString& name, int width, int height, int frames, int brokenFrame = -1)
    {
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), width, height, 1, greyFrames(width, height, frames), frames);
        // The file is compressed first, because fragments exist only in compressed pixel data.
        // Each frame can then be damaged while the others stay readable.
        if (brokenFrame >= 0 && !(file.compress(EXS_RLELossless) && file.breakFragment(brokenFrame)))
            return QString();
        return file.save(media(name)) ? media(name) : QString();
    }

    QString video(const QString& name, int width, int height, int frames)
    {
        // All these clips run at 25 frames a second, so clips from this helper can differ in size
        // and length but not in rate.
        return media_fixture::writeVideo(media(name), width, height, 25.0, frames) ? media(name) : QString();
    }

    QString image(const QString& name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(40, 90, 160));
        // The ending of the name chooses the format in which Qt writes the picture.
        return picture.save(media(name)) ? media(name) : QString();
    }

    QString garbage(const QString& name)
    {
        // The name claims a media type that the 512 equal bytes do not have, so a reader that goes
        // by the ending is led to content it cannot read.
        return writeFile(media(name), QByteArray(512, 'x')) ? media(name) : QString();
    }

    // Runs a creation to its end; the result of studyCreateComplete, or -1 when it was refused.
    int create(StudyEntity* study, const QStringList& paths, bool newStudy = true, bool isImage = false,
               bool transcode = false, const QRect& crop = QRect())
    {
        QStringList names;
        for (const QString& path : paths)
            names << url(path);
        // The spy comes before the start, so no completion can slip by between the two.
        QSignalSpy done(m_plugin, &OVTPluginInterface::studyCreateComplete);
        if (!m_plugin->createStudy(study, names, newStudy, isImage, transcode, crop))
            return -1;
        // The value -2 keeps a job that never reported apart from a refusal (-1) and from a
        // reported failure (0). The signal has to arrive after the wait begins, which holds for
        // the empty list of files too.
        if (!done.wait(60000))
            return -2;
        return done.first().first().toBool() ? 1 : 0;
    }

    static QString stored(StudyEntity* study, int index = 0)
    {
        // An index beyond the list gives a null pointer and so an empty path. A test on a study
        // without files then fails in its comparison and does not crash.
        StudyFile* file = study->fileList().value(index);
        return file ? study->filePath(file->computePath()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid() && m_workDir.isValid());
        QVERIFY(openStudyArchive(this));
        // The preview files go to the current folder: a folder of the test's own.
        m_previousDir = QDir::currentPath();
        // Must come before any preview is made, since dicomPreview looks for the files in this
        // folder.
        QVERIFY(QDir::setCurrent(m_workDir.path()));
    }
    void cleanupTestCase()
    {
        // Leaves the temporary folder before it is deleted with the test object, because some
        // platforms do not remove a folder that is still current.
        QDir::setCurrent(m_previousDir);
        closeStudyArchive();
    }
    void init()
    {
        m_plugin = new CreationPlugin;
        QVERIFY(emptyStudyTables());
        // Folders of the rows just deleted: a new study reusing an id would move them aside.
        const QDir storage = storage::storageDir();
        for (const QString& name : storage.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QDir(storage.filePath(name)).removeRecursively());
    }
    void cleanup()
    {
        // Deleting the sender also ends its connections, among them those whose lambdas refer to
        // local variables of the test that has just ended.
        delete m_plugin;
        m_plugin = nullptr;
    }

    // No sources at all counts as a success and is still reported by the signal, but the current
    // study file does not change.
    void emptyListReportsSuccess()
    {
        std::unique_ptr<StudyEntity> study(newStudy());
        QSignalSpy fileChanged(m_plugin, &OVTPluginInterface::currentStudyFileChanged);
        QCOMPARE(create(study.get(), {}), 1);
        QCOMPARE(fileChanged.count(), 0);
    }

    void copiesOneVideo()
    {
        const QString source = video(QStringLiteral("clip.mp4"), 64, 48, 5);
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {source}), 1);
        QCOMPARE(study->fileList().size(), 1);
        QCOMPARE(m_plugin->currentStudyFile(), study->fileList().first());
        QVERIFY(stored(study.get()).endsWith(QStringLiteral(".mp4")));
        // The stored name keeps the base name of the source and puts an underscore and a further
        // part after it, so it is tested by its beginning and its ending.
        QVERIFY(QFileInfo(stored(study.get())).fileName().startsWith(QStringLiteral("clip_")));
        // Without transcoding or joining, the video is stored byte for byte.
        QCOMPARE(readFile(stored(study.get())), readFile(source));
        QCOMPARE(countRows(QStringLiteral("files")), 1);
    }

    void importsImage_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRect>("crop");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<bool>("identical");
        // The width is brought down to 1600 and the height follows: 2000 * 1600 / 3000 is 1066.67,
        // cut to 1066.
        QTest::newRow("large, scaled down") << QSize(3000, 2000) << QRect() << QSize(1600, 1066) << false;
        QTest::newRow("small, copied") << QSize(1200, 900) << QRect() << QSize(1200, 900) << true;
        QTest::newRow("cropped") << QSize(1200, 900) << QRect(10, 20, 300, 200) << QSize(300, 200) << false;
        // A rectangle of one pixel stands for no selection, so the picture is stored as it is and
        // not cut to a single pixel.
        QTest::newRow("1x1 crop ignored") << QSize(1200, 900) << QRect(10, 20, 1, 1) << QSize(1200, 900) << true;
    }
    void importsImage()
    {
        QFETCH(QSize, source);
        QFETCH(QRect, crop);
        QFETCH(QSize, expected);
        QFETCH(bool, identical);
        const QString path = image(QStringLiteral("picture.png"), source.width(), source.height());
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {path}, true, true, false, crop), 1);
        QCOMPARE(QImage(stored(study.get())).size(), expected);
        // The flag is compared in both directions: an image that needs no change must be copied
        // unaltered, and a scaled or cropped one must differ from its source.
        QCOMPARE(readFile(stored(study.get())) == readFile(path), identical);
    }

    // A file with one frame becomes a still picture, and the PNG keeps the size of the frame.
    void convertsSingleFrameDicomToPng()
    {
        const QString source = dicom(QStringLiteral("single.dcm"), 64, 48, 1);
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {source}), 1);
        QCOMPARE(study->fileList().size(), 1);
        QCOMPARE(study->fileList().first()->ext(), QStringLiteral("png"));
        QCOMPARE(QImage(stored(study.get())).size(), QSize(64, 48));
    }

    void convertsMultiFrameDicomToMp4WithProgress()
    {
        // One name has no ending and the other an upper-case one, and both must be recognised as
        // DICOM.
        const QString first = dicom(QStringLiteral("loop1"), 64, 48, 6);
        const QString second = dicom(QStringLiteral("loop2.DCM"), 64, 48, 4);
        qint64 total = 0;
        for (const QString& path : {first, second}) {
            QDicomDecoder decoder;
            QVERIFY(decoder.open(path));
            // The expected total comes from what the decoder hands out, not from the 6 and 4
            // frames written.
            total += decoder.getNumberFramesDecoded();
        }
        QList<int> percentages;
        QList<int> estimations;
        connect(m_plugin, &OVTPluginInterface::studyProgress, this, [&](int percent, int estimation) {
            percentages << percent;
            estimations << estimation;
        });
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {first, second}), 1);
        QCOMPARE(study->fileList().size(), 1);
        QCOMPARE(study->fileList().first()->ext(), QStringLiteral("mp4"));
        QCOMPARE(readVideo(stored(study.get())).frames, int(total));
        QCOMPARE(percentages.size(), int(total));
        // Progress counts over all the files together and comes once per frame. For ten frames the
        // reports are 10, 20 and so on up to 100; with other totals the integer division cuts the
        // fraction.
        for (int done = 1; done <= total; ++done)
            QCOMPARE(percentages.at(done - 1), int(done * 100 / total));
        // Nothing is left to estimate after the last frame, so the final value has to be 0.
        QCOMPARE(estimations.last(), 0);
        QCOMPARE(countRows(QStringLiteral("files")), 1);
    }

    // Every frame handed out by the DICOM files reaches the study's video: as many frames and as long
    // (25 fps without a rate attribute), for one file and for several joined.
    void everyDicomFrameArrives_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::newRow("2 frames") << QList<int>{2};
        QTest::newRow("7 frames") << QList<int>{7};
        QTest::newRow("60 frames") << QList<int>{60};
        QTest::newRow("7 and 30 joined") << QList<int>{7, 30};
    }
    void everyDicomFrameArrives()
    {
        QFETCH(QList<int>, lengths);
        QStringList sources;
        int total = 0;
        for (int frames : std::as_const(lengths)) {
            // The length of the list before the new entry gives the number in the name, so joined
            // sources become frames0.dcm and frames1.dcm and do not overwrite each other.
            sources << dicom(QStringLiteral("frames%1.dcm").arg(sources.size()), 64, 48, frames);
            QVERIFY(!sources.last().isEmpty());
            total += frames;
        }
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), sources), 1);
        const QString output = stored(study.get());
        QCOMPARE(ffprobeFrameCount(output), total);
        // At 25 frames a second a frame lasts 40 ms, so 7 and 30 joined frames must give 37 * 40 =
        // 1480 ms. A wrong rate fails here even when the frame count is right.
        QCOMPARE(qRound(ffprobeDuration(output) * 1000), total * 40);
    }

    // A camera's video transcoded for a study keeps every frame, those its decoder holds at the end too.
    void transcodedVideoKeepsEveryFrame()
    {
        const QString source = media(QStringLiteral("camera.mp4"));
        QVERIFY(media_fixture::writeCameraVideo(source, 160, 120, 250));
        std::unique_ptr<StudyEntity> study(newStudy());
        // The last argument asks for transcoding; without it the file would only be copied and no
        // decoder would run.
        QCOMPARE(create(study.get(), {source}, true, false, true), 1);
        const QString output = stored(study.get());
        QCOMPARE(ffprobeFrameCount(output), 250);
        // 250 frames of 40 ms make 10000 ms, so frames lost at the end would show in the length as
        // well as in the count.
        QCOMPARE(qRound(ffprobeDuration(output) * 1000), 10000);
    }

    void joinsDicomFilesOfOneName()
    {
        // Files of one name from two folders: the joined video must survive the removal of the second row.
        QVERIFY(QDir(m_media.path()).mkpath(QStringLiteral("d1")) && QDir(m_media.path()).mkpath(QStringLiteral("d2")));
        const QString first = dicom(QStringLiteral("d1/IM0001"), 32, 32, 3);
        const QString second = dicom(QStringLiteral("d2/IM0001"), 32, 32, 3);
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {first, second}), 1);
        QCOMPARE(study->fileList().size(), 1);
        // The list of files alone would not show a missing video, so its presence on disk is
        // checked too.
        QVERIFY(QFile::exists(stored(study.get())));
        QCOMPARE(readVideo(stored(study.get())).frames, 6);
    }

    void dicomWithoutExtensionInDottedFolder()
    {
        // The dot is in the folder's name and the file has no ending. Taking the text after the
        // last dot of the whole path would give "2026/IM0002" as the ending.
        QVERIFY(QDir(m_media.path()).mkpath(QStringLiteral("exam.2026")));
        const QString source = dicom(QStringLiteral("exam.2026/IM0002"), 32, 32, 3);
        QCOMPARE(m_plugin->preprocessFile(url(source)).value(QStringLiteral("file_type")).toString(),
                 QStringLiteral("DICOM"));
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {source}), 1);
        QCOMPARE(readVideo(stored(study.get())).frames, 3);
    }

    // Every source has 8 frames, so two joined give 16 and the single transcoded one keeps its 8.
    void transcodesAndJoinsVideos_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("transcode");
        QTest::addColumn<int>("frames");
        QTest::newRow("join two") << QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4")} << false << 16;
        QTest::newRow("transcode one") << QStringList{QStringLiteral("x.avi")} << true << 8;
    }
    void transcodesAndJoinsVideos()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, transcode);
        QFETCH(int, frames);
        QStringList sources;
        for (const QString& name : names)
            sources << video(name, 64, 48, 8);
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), sources, true, false, transcode), 1);
        QCOMPARE(study->fileList().size(), 1);
        QCOMPARE(countRows(QStringLiteral("files")), 1);
        const QString output = stored(study.get());
        // The result is named after the first source, as in "a_" for a.mp4 and b.mp4, and it is an
        // MP4 even when the source was an AVI.
        QVERIFY(QFileInfo(output).fileName().startsWith(QFileInfo(names.first()).completeBaseName() + u'_'));
        QVERIFY(output.endsWith(QStringLiteral(".mp4")));
        QCOMPARE(readVideo(output).frames, frames);
    }

    // The setup column is a key for the branches in errors(), which prepare the sources. A key
    // without a branch would run with no sources at all.
    void errors_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no study") << "nostudy" << 20 << "Study not present";
        QTest::newRow("missing file") << "missing" << 21 << "The file does not exist";
        QTest::newRow("save fails") << "savefails" << 22 << "Study save error";
        QTest::newRow("unreadable image") << "badimage" << 40 << "Error in video file copy";
        QTest::newRow("invalid dicom") << "baddicom" << 41 << "The DICOM file seems to be invalid";
        QTest::newRow("single dicom image, no image support")
            << "singledicom" << 42
            << "This DICOM file is one image only. A video sequence is expected for this kind of analysis. "
               "Please select a video DICOM file";
        QTest::newRow("unreadable dicom frame") << "brokenframe" << 43 << "DICOM conversion error";
        QTest::newRow("unreadable video") << "badvideo" << 44 << "Video conversion error";
        QTest::newRow("dicom image among several") << "dicomimages" << 46 << "Can not merge image files";
        QTest::newRow("two images") << "twoimages" << 46 << "Can not merge image files";
        QTest::newRow("dicom sizes differ")
            << "dicomsizes" << 47 << "Can not merge video files with different image size";
        QTest::newRow("video sizes differ")
            << "videosizes" << 47 << "Can not merge video files with different image size";
    }
    void errors()
    {
        QFETCH(QString, setup);
        QFETCH(int, code);
        QFETCH(QString, text);
        std::unique_ptr<StudyEntity> study(newStudy());
        QStringList sources;
        bool isImage = false;
        // Codes 20 to 22 belong to attempts that createStudy turns down before a job exists, so
        // create() gives -1. The codes from 40 up come from a job that ran and reported failure,
        // so it gives 0.
        bool refused = false;
        if (setup == QLatin1String("nostudy")) {
            study.reset();
            refused = true;
        } else if (setup == QLatin1String("missing")) {
            // The first file is usable, so the missing second one has to be noticed before
            // anything of the first is kept.
            sources = {video(QStringLiteral("ok.mp4"), 32, 32, 2), media(QStringLiteral("none.mp4"))};
            refused = true;
        } else if (setup == QLatin1String("savefails")) {
            // The trigger makes every insert into the files table fail, which brings about the
            // save error without touching the media.
            QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_files BEFORE INSERT ON files "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            sources = {video(QStringLiteral("ok.mp4"), 32, 32, 2)};
            refused = true;
        } else if (setup == QLatin1String("badimage")) {
            sources = {garbage(QStringLiteral("bad.png"))};
            isImage = true;
        } else if (setup == QLatin1String("baddicom")) {
            sources = {garbage(QStringLiteral("bad.dcm"))};
        } else if (setup == QLatin1String("singledicom")) {
            m_plugin->images = false;
            sources = {dicom(QStringLiteral("one.dcm"), 32, 32, 1)};
        } else if (setup == QLatin1String("brokenframe")) {
            // Frame 2, counted from zero, is the damaged one, so the conversion has readable
            // frames before it and fails midway.
            sources = {dicom(QStringLiteral("broken.dcm"), 32, 32, 4, 2)};
        } else if (setup == QLatin1String("badvideo")) {
            sources = {garbage(QStringLiteral("bad.avi"))};
        } else if (setup == QLatin1String("dicomimages")) {
            // The sequence comes first, so the single image is met when there is already something
            // to join it to.
            sources = {dicom(QStringLiteral("multi.dcm"), 32, 32, 3), dicom(QStringLiteral("one.dcm"), 32, 32, 1)};
        } else if (setup == QLatin1String("twoimages")) {
            sources = {image(QStringLiteral("p1.png"), 20, 20), image(QStringLiteral("p2.png"), 20, 20)};
            isImage = true;
        } else if (setup == QLatin1String("dicomsizes")) {
            sources = {dicom(QStringLiteral("m1.dcm"), 32, 32, 3), dicom(QStringLiteral("m2.dcm"), 48, 32, 3)};
        } else if (setup == QLatin1String("videosizes")) {
            sources = {video(QStringLiteral("v1.mp4"), 32, 32, 3), video(QStringLiteral("v2.mp4"), 48, 32, 3)};
        }
        // An empty path means that a helper failed. Without this check the creation would fail for
        // a reason other than the one under test.
        for (const QString& source : std::as_const(sources))
            QVERIFY(!source.isEmpty());
        // Taken after the sources are written. These lie outside the storage folder, so any
        // difference later comes from the creation itself.
        const QStringList before = archiveState();

        // Only the unreadable video asks for transcoding, because a plain copy would not look into
        // its content.
        const int result = create(study.get(), sources, true, isImage, setup == QLatin1String("badvideo"));
        // The trigger goes before the comparisons: a failed one leaves the function at once and
        // would keep the trigger in place for the tests that follow.
        if (setup == QLatin1String("savefails"))
            QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_files")));
        QCOMPARE(result, refused ? -1 : 0);
        QCOMPARE(m_plugin->studyCreationErrorNumber(), code);
        QCOMPARE(m_plugin->studyCreationErrorString(), text);
        // Nothing half-made stays: no rows, no media, no study folder.
        QCOMPARE(archiveState(), before);
    }

    void failureKeepsExistingStudy()
    {
        const QString first = video(QStringLiteral("first.mp4"), 32, 32, 2);
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {first}), 1);
        const QStringList before = archiveState();
        // The third argument is false, so the file is added to the study that exists. The job
        // starts and fails at the damaged frame, and it must take back only what it added itself.
        QCOMPARE(create(study.get(), {dicom(QStringLiteral("broken.dcm"), 32, 32, 4, 1)}, false), 0);
        QCOMPARE(archiveState(), before);
        // Here the attempt is turned down at the start, although one of the two files exists.
        QCOMPARE(create(study.get(), {first, media(QStringLiteral("gone.mp4"))}, false), -1);
        QCOMPARE(archiveState(), before);
        QCOMPARE(study->fileList().size(), 1);
    }

    void abortGives45()
    {
        const QString source = dicom(QStringLiteral("long.dcm"), 32, 32, 12);
        // With a second source waiting, the test shows that an abort ends the whole job and not
        // just the file being read.
        const QString later = dicom(QStringLiteral("later.dcm"), 32, 32, 12);
        // The request arrives while the frames are read: at the first progress report.
        connect(
            m_plugin, &OVTPluginInterface::studyProgress, m_plugin, [this] { m_plugin->processAborted(); },
            Qt::DirectConnection);
        std::unique_ptr<StudyEntity> study(newStudy());
        const QStringList before = archiveState();
        // The connection is direct, so the abort request is made in the emitting thread, before
        // that thread goes on from its progress report. The result is 0 and not -1, since the job
        // had started.
        QCOMPARE(create(study.get(), {source, later}), 0);
        QCOMPARE(m_plugin->studyCreationErrorNumber(), 45);
        QCOMPARE(m_plugin->studyCreationErrorString(), QStringLiteral("Video conversion canceled"));
        QCOMPARE(archiveState(), before);
    }

    // The program's quit cancels a running conversion and waits for it: the new study and its file are
    // taken back as after a Cancel, also when the quit comes before the conversion has cleared the
    // request it starts with.
    void quitCancelsTheRunningCreation_data()
    {
        QTest::addColumn<bool>("converting");
        QTest::newRow("as the job starts") << false;
        QTest::newRow("while it converts") << true;
    }
    void quitCancelsTheRunningCreation()
    {
        QFETCH(bool, converting);
        const QString source = media(QStringLiteral("long.mp4"));
        // 1500 frames keep the conversion busy, so the quit meets it while it is still running.
        QVERIFY(media_fixture::writeCameraVideo(source, 320, 240, 1500));
        std::unique_ptr<StudyEntity> study(newStudy());
        const QStringList before = archiveState();
        QSignalSpy progress(m_plugin, &OVTPluginInterface::studyProgress);
        QSignalSpy done(m_plugin, &OVTPluginInterface::studyCreateComplete);
        ovt::test::MessageCatcher catcher;
        QVERIFY(m_plugin->createStudy(study.get(), {url(source)}, true, false, true, QRect()));
        // Waits for the first progress report, which proves that frames are being converted. In
        // the other row the quit follows the start without any delay.
        if (converting)
            QVERIFY(progress.wait(jobTimeoutMs));
        m_plugin->cancelJobsForQuit();
        // No event loop runs between the quit and this check, so the call must have waited for the
        // job and cleaned up before it returned.
        QCOMPARE(archiveState(), before);
        QVERIFY(catcher.contains(QStringLiteral("Encoder::convertVideo -> process aborted")));
        // The completion signal is still delivered once the event loop runs again, and it reports
        // failure with the code for a cancelled conversion.
        QVERIFY(done.wait(jobTimeoutMs));
        QCOMPARE(done.first().first().toBool(), false);
        QCOMPARE(m_plugin->studyCreationErrorNumber(), 45);
    }

    void abortBeforeCopyHasNoEffect()
    {
        // No job is running, so the request stays set. The plain copy that follows does not look
        // at it and must succeed.
        m_plugin->processAborted();
        std::unique_ptr<StudyEntity> study(newStudy());
        QCOMPARE(create(study.get(), {video(QStringLiteral("clip.mp4"), 32, 32, 2)}), 1);
        // The next conversion clears the request before it reads.
        QCOMPARE(create(study.get(), {dicom(QStringLiteral("loop.dcm"), 32, 32, 3)}, false), 1);
    }

    void refusedWithoutWriteAccess()
    {
        authenticationManager()->logout();
        std::unique_ptr<StudyEntity> study(newStudy());
        // Calls createStudy directly, because the return value of the start is all that matters
        // here.
        const bool started = m_plugin->createStudy(study.get(), {url(video(QStringLiteral("c.mp4"), 32, 32, 2))},
                                                   true, false);
        // Logs in again before the checks, so that a failed one does not leave the later tests
        // without access.
        QVERIFY(authenticationManager()->login(QStringLiteral("admin"), passwordOf(QStringLiteral("admin"))));
        QVERIFY(!started);
        // A missing right to write leaves the error number at 0, unlike the refusals with codes 20
        // to 22.
        QCOMPARE(m_plugin->studyCreationErrorNumber(), 0);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "No error";
        QTest::newRow("45") << 45 << "Video conversion canceled";
        // A number that has no text of its own gets a general one, so callers have something to
        // show for any code.
        QTest::newRow("unknown") << 99 << "Unknown error";
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(OVTPluginInterface::studyCreationErrorText(code), text);
    }

    void dicomPreview_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single image") << 1 << "dcmImage.png";
        QTest::newRow("multi-frame") << 5 << "dcmVideo.mp4";
        // A frame count of 0 makes the test write a file that is not DICOM, and the expected
        // result is then an empty text.
        QTest::newRow("invalid") << 0 << "";
    }
    void dicomPreview()
    {
        QFETCH(int, frames);
        QFETCH(QString, expected);
        const QString source = frames > 0 ? dicom(QStringLiteral("preview.dcm"), 40, 30, frames)
                                          : garbage(QStringLiteral("preview.dcm"));
        const QString result = m_plugin->processDicomFile(url(source));
        if (expected.isEmpty()) {
            QCOMPARE(result, QString());
            return;
        }
        const QString path = QDir(m_workDir.path()).absoluteFilePath(expected);
        // The preview has a set name in the current folder and comes back as the text of a file
        // URL, not as a path.
        QCOMPARE(result, url(path));
        QVERIFY(QFile::exists(path));
        m_plugin->removeDicomFile();
        // Checks again and again while the event loop runs, so the file may also disappear a
        // little after the call has returned.
        QTRY_VERIFY(!QFile::exists(path));
    }

    void preprocessFile()
    {
        const QString source = dicom(QStringLiteral("info.dcm"), 32, 32, 2);
        const QVariantMap infos = m_plugin->preprocessFile(url(source));
        QCOMPARE(infos.value(QStringLiteral("file_type")).toString(), QStringLiteral("DICOM"));
        // A file that is not DICOM gives an empty map, so callers find no file_type entry in it.
        QVERIFY(m_plugin->preprocessFile(url(video(QStringLiteral("v.mp4"), 32, 32, 2))).isEmpty());
    }

    void videoConvertJoins()
    {
        const QString a = video(QStringLiteral("j1.mp4"), 64, 48, 6);
        const QString b = video(QStringLiteral("j2.mp4"), 64, 48, 4);
        const QString out = media(QStringLiteral("joined.mp4"));
        QSignalSpy done(m_plugin, &OVTPluginInterface::videoConversionComplete);
        // Takes plain paths, while createStudy takes file URLs as text. It also works without a
        // study, writing straight to the given output.
        QVERIFY(m_plugin->videoConvert({a, b}, out));
        QVERIFY(done.wait(60000));
        QCOMPARE(done.first().first().toBool(), true);
        // The output has to hold all the frames of both sources, 6 + 4 = 10.
        QCOMPARE(readVideo(out).frames, 10);
    }
};

OVT_TEST_MAIN(TestStudyCreation)
#include "tst_studycreation.moc"
