/*
 * Runs a study export in a separate process, cuts it short at many points and checks what remains
 * on disk. Setup builds one study with a 24 MiB media file, then a counting run measures how many
 * lines an export logs and how long it takes; those two figures decide where the later cuts fall.
 * Each round closes the archive, runs the child, opens the archive again, classifies the export
 * folder and feeds it, and any partial folder beside it, to the importer. Results are tallied
 * separately for a fresh folder and for one that already holds an export, and compared after all
 * the rounds.
 */
#include "ovt_testmain.h"

#include "../study/inprocessplugin.h"

#include "archive/patient.h"
#include "archive/tag.h"
#include "plugin/exportfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

// The using declaration makes the import entry point callable from the test, which needs the study
// id it returns.
class ImportPlugin : public InProcessPlugin
{
public:
    using OVTPluginInterface::processImportStudy;
};

// Setup creates this many documents, and both leftAt() and judgeImport() compare against it, so
// the three stay in step through this constant.
constexpr int documentCount = 3;
// Large enough that a kill falls inside its copy now and then.
constexpr qint64 mediaSize = 24 * 1024 * 1024;

struct Child
{
    QByteArray output;
    // True for any abnormal end, whether the child cut itself at a line or was killed from here.
    // It stays false when the child finished before the kill reached it.
    bool killed = false;
};

// One export by the child process, cut as `cut` says; for "none", killed here `delayUs` after the
// export began (-1: not killed).
Child runExport(int studyId, const QString& folder, const QString& cut, qint64 delayUs = -1)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(STUDY_EXPORTCUT), {QString::number(studyId), folder, cut});
    Child result;
    if (delayUs >= 0) {
        // The first full line on standard output marks the start of the export, so process startup
        // does not count towards the delay. The loop also ends if the child exits or stays silent
        // for 60 seconds.
        while (!child.canReadLine() && child.waitForReadyRead(60000)) {
        }
        result.output = child.readLine();
        QElapsedTimer waited;
        waited.start();
        // Spins instead of sleeping, because the delay is in microseconds and a sleep could
        // overshoot by more than the step being cut.
        while (waited.nsecsElapsed() / 1000 < delayUs) {
        }
        child.kill();
    }
    child.waitForFinished(120000);
    // The first line was already taken out of the buffer on the timed path, so the rest is
    // appended to keep the output complete.
    result.output += child.readAllStandardOutput();
    result.killed = child.exitStatus() == QProcess::CrashExit;
    return result;
}

enum class Left { Nothing, Whole, Cut };

// What stands at the folder's name: nothing, a whole export of the study, or a part of one.
Left leftAt(const QString& folder, const QString& mediaName)
{
    if (!QFileInfo::exists(folder))
        return Left::Nothing;
    const QDir dir(folder);
    // Whole means the study record plus one other file at the top, one file per document, and a
    // single media file of full length. The size check catches a copy that stopped midway, since
    // the file then exists under its name but is shorter. Anything else at the name, even an empty
    // folder, is Cut.
    const bool whole = QFileInfo(dir.filePath(exportfolder::studyRecordName)).isFile()
                       && dir.entryList(QDir::Files).size() == 2
                       && QDir(dir.filePath(exportfolder::documentsFolderName)).entryList(QDir::Files).size() == documentCount
                       && QDir(dir.filePath(exportfolder::filesFolderName)).entryList(QDir::Files).size() == 1
                       && QFileInfo(dir.filePath(mediaName)).size() == mediaSize;
    return whole ? Left::Whole : Left::Cut;
}

} // namespace

// Exports killed at every line they log and at moments in between, into a fresh folder and over an
// earlier export: the folder's name holds nothing, the earlier export or the whole new one, never a
// part; whatever stands there imports whole, and what a cut export left beside never imports cut.
class TestStudyExportCut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_exports.isValid());
        QVERIFY(openStudyArchive(this));
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-CUT-1"));
        patient.set_last_name(QStringLiteral("Rossi"));
        QVERIFY(patient.save());
        std::unique_ptr<StudyEntity> study(newStudy());
        study->setPatientId(patient.id());
        QVERIFY(study->save(true, true));
        StudyFile* file = study->addStudyFile(QStringLiteral("clip.mp4"));
        QVERIFY(file->save(false));
        m_mediaName = file->computePath();
        QFile media(study->filePath(m_mediaName));
        QVERIFY(media.open(QIODevice::WriteOnly));
        QByteArray block(1024 * 1024, '\0');
        // Writes whole 1 MiB blocks, 24 of them here. mediaSize must stay a multiple of the block:
        // 24.5 MiB would write 25 blocks, and the later size comparisons would fail for every
        // export.
        for (qint64 written = 0; written < mediaSize; written += block.size()) {
            for (char& byte : block)
                byte = char(QRandomGenerator::global()->bounded(256));
            QCOMPARE(media.write(block), qint64(block.size()));
        }
        media.close();
        Tag tag;
        tag.set_name(QStringLiteral("carotid"));
        QVERIFY(tag.save());
        for (int i = 0; i < documentCount; ++i) {
            auto* document = new TestDocument;
            document->setMeasurement(QString::number(i));
            study->addDocument(document);
            // All documents refer to the same file, which is why a whole export holds three
            // documents but only one media file.
            document->addFile(file);
            QVERIFY(document->save());
            // The row needs both ids, so it comes after the tag and the document have been saved.
            QVERIFY(execSql(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)")
                                .arg(tag.id())
                                .arg(document->id())));
        }
        m_studyId = study->id();
        closeArchive();

        const Child counted = runExport(m_studyId, m_exports.filePath(QStringLiteral("count.tst")),
                                        QStringLiteral("count"));
        const QList<QByteArray> figures = counted.output.trimmed().split(' ');
        // The counting run prints two numbers separated by a space, the logged lines and the
        // microseconds taken. This check also guards the two index accesses below.
        QCOMPARE(figures.size(), 2);
        m_lines = figures[0].toInt();
        m_exportUs = figures[1].toLongLong();
        QVERIFY2(m_lines > documentCount, counted.output.constData());
        QVERIFY(storage::initDatabase());
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void killedExportsLeaveNoCutFolder()
    {
        struct Tally
        {
            int kills = 0;
            int nothing = 0;
            int whole = 0;
            int cut = 0;
            int importedCut = 0;
            int importedWhole = 0;
            int refused = 0;
        };
        // Index 0 counts the rounds into a fresh folder, index 1 those over an earlier export.
        Tally tally[2];
        for (int replacing = 0; replacing < 2; ++replacing) {
            const QString folder = m_exports.filePath(replacing ? QStringLiteral("over.tst") : QStringLiteral("fresh.tst"));
            QList<QString> cuts;
            for (int line = 1; line <= m_lines; ++line)
                cuts << QString::number(line);
            // Moments over the export's time and a little beyond, its last steps included.
            const int timed = 12;
            // Spreads twelve moments evenly up to 1.25 times the measured duration. For an export
            // of 480000 us the steps are 50000 us apart, from 50000 to 600000; the last three lie
            // past the measured end, to allow for a slower run.
            for (int i = 0; i < timed; ++i)
                cuts << QStringLiteral("after %1").arg(m_exportUs * 5 * (i + 1) / (4 * timed));
            for (const QString& cut : std::as_const(cuts)) {
                closeArchive();
                // Only the folder itself is removed. A partial folder left beside it by an earlier
                // round stays, so the next export has to cope with it.
                QDir(folder).removeRecursively();
                if (replacing)
                    QCOMPARE(runExport(m_studyId, folder, QStringLiteral("none"), -1).output.trimmed().split('\n').last(),
                             QByteArray("exported"));
                // Timed entries look like "after 50000"; mid(6) skips the word and the space to
                // get the delay. The other entries are line numbers, passed on for the child to
                // cut itself there.
                const Child child = cut.startsWith(QLatin1String("after"))
                                        ? runExport(m_studyId, folder, QStringLiteral("none"), cut.mid(6).toLongLong())
                                        : runExport(m_studyId, folder, cut);
                QVERIFY(storage::initDatabase());
                Tally& counts = tally[replacing];
                counts.kills += child.killed ? 1 : 0;
                switch (leftAt(folder, m_mediaName)) {
                case Left::Nothing:
                    ++counts.nothing;
                    break;
                case Left::Whole:
                    ++counts.whole;
                    break;
                case Left::Cut:
                    // Counted and logged here rather than failed at once, so the remaining rounds
                    // still run and the summary shows every cut that left a part.
                    ++counts.cut;
                    qInfo().noquote() << "cut at" << cut << ":" << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
                    break;
                }
                if (QFileInfo::exists(folder))
                    judgeImport(folder, counts.importedWhole, counts.importedCut, counts.refused);
                // What a cut export left beside never imports as a study short of a part.
                const QFileInfo target(folder);
                const QString partial = target.absoluteDir().filePath(exportfolder::partialName(target.fileName()));
                if (QFileInfo::exists(partial)) {
                    int whole = 0;
                    int cutImports = 0;
                    int refusedImports = 0;
                    judgeImport(partial, whole, cutImports, refusedImports);
                    // A partial folder may be refused or may import whole, if the cut came after
                    // its last piece was written; only an import with something lacking fails.
                    QCOMPARE(cutImports, 0);
                }
            }
        }
        for (int replacing = 0; replacing < 2; ++replacing) {
            const Tally& t = tally[replacing];
            qInfo().noquote() << QStringLiteral("%1: %2 kills; at the folder's name: nothing %3, a whole export %4, a cut "
                                                "one %5; imported whole %6, imported cut %7, refused %8")
                                     .arg(replacing ? QStringLiteral("over an earlier export") : QStringLiteral("fresh folder"))
                                     .arg(t.kills)
                                     .arg(t.nothing)
                                     .arg(t.whole)
                                     .arg(t.cut)
                                     .arg(t.importedWhole)
                                     .arg(t.importedCut)
                                     .arg(t.refused);
        }
        for (int replacing = 0; replacing < 2; ++replacing) {
            // The line cuts can give at most m_lines kills, so exceeding that proves at least one
            // timed kill hit a running export. Without it the timed rounds could all have come too
            // late and tested nothing.
            QVERIFY(tally[replacing].kills > m_lines);
            QCOMPARE(tally[replacing].cut, 0);
            QCOMPARE(tally[replacing].importedCut, 0);
        }
        // Over an earlier export, its name always holds a whole one.
        QCOMPARE(tally[1].nothing, 0);

        // The next export takes what a cut one left beside.
        closeArchive();
        const QString folder = m_exports.filePath(QStringLiteral("fresh.tst"));
        // The folder is not cleared first, so this run meets whatever the last fresh round left at
        // the name and beside it.
        QCOMPARE(runExport(m_studyId, folder, QStringLiteral("none"), -1).output.trimmed().split('\n').last(),
                 QByteArray("exported"));
        QVERIFY(storage::initDatabase());
        QCOMPARE(leftAt(folder, m_mediaName), Left::Whole);
        // Names that begin with a dot are hidden on Unix, so without QDir::Hidden this list would
        // be empty whatever was left there.
        QCOMPARE(QDir(m_exports.path()).entryList({QStringLiteral(".fresh.tst*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

private:
    // Imports `folder` into the archive and takes the study out again; counts it as imported whole
    // (every document and the whole media file), imported cut, or refused.
    void judgeImport(const QString& folder, int& whole, int& cut, int& refused)
    {
        // A negative id means the importer refused the folder; there is then no study to load or
        // remove.
        const int id = m_plugin.processImportStudy(QUrl::fromLocalFile(folder));
        if (id < 0) {
            ++refused;
            return;
        }
        StudyEntity imported;
        // A failed QVERIFY in this helper marks the test as failed but returns only from the
        // helper, so the caller's loop goes on.
        QVERIFY(imported.loadWithFactory(&m_plugin, id));
        const bool complete = imported.documentList().size() == documentCount && imported.fileList().size() == 1
                              && QFileInfo(imported.filePath(m_mediaName)).size() == mediaSize;
        ++(complete ? whole : cut);
        StudyEntity gone;
        gone.setId(id);
        // Removes just the imported copy, by the id the import returned. The source study under
        // m_studyId has to remain for the next export.
        QVERIFY(gone.remove());
    }

    QTemporaryDir m_exports;
    ImportPlugin m_plugin;
    int m_studyId = -1;
    // Set by the counting run in initTestCase(), as is m_exportUs; the cut points are derived from
    // both.
    int m_lines = 0;
    qint64 m_exportUs = 0;
    QString m_mediaName;
};

OVT_TEST_MAIN(TestStudyExportCut)
#include "tst_studyexportcut.moc"
