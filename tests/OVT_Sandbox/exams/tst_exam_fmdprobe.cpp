/*
 * Drives the program along a scripted road with a simulated probe, then examines the archive that
 * run left behind from the test process. Setup comes first, since the archive, the simulator and
 * the configuration must be in place before the road is walked. After that, one SQL query supplies
 * the document ids and media paths, and each document is loaded through its own class while
 * ffprobe reads its video.
 */
#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "ovt_testsupport.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/ovt_storage.h"
#include "documents/ovtfmddocumentfmd.h"
#include "drawing/drawingregistration.h"
#include "settings/settingsmanager.h"
#include "study/studytypes.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace ovt::test;

// Two live FMD recordings from the probe in the real program, each saved while the probe goes on: one
// document per recording, each with a media file of its own that the next recording leaves as it was.
class TestExamFmdProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        studytypes::registerTypes();
        drawing::registerTypes();
    }

    void recordsTwoLiveTestsOneAfterTheOther()
    {
        RoadRun road(QStringLiteral("exam_fmdprobe.road"));
        QVERIFY(wizardArchive(road) > 0);
        QVERIFY(road.startProbeSimulator());
        // ENABLE_PROBES defaults to false, so the flag has to be written before the program
        // starts.
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"ENABLE_PROBES": true})"));
        const QStringList pictures{QStringLiteral("exam-fmdprobe-scanning.png"),
                                   QStringLiteral("exam-fmdprobe-second.png"), QStringLiteral("exam-fmdprobe-saved.png")};
        QString why;
        QVERIFY2(walkRoad(road, QStringLiteral(OVT_EXAM_PICTURES), pictures, &why, 2 * roadRunTimeout), qPrintable(why));

        QVERIFY(road.openLeftArchive());
        QList<int> documents;
        QStringList videos;
        // A set, so two documents that share one media file leave a single entry and fail the
        // count below.
        QSet<int> files;
        {
            QSqlQuery query(*storage::db());
            // The inner joins drop a document without a file and repeat one that has several;
            // either way the count of two fails. Ids and paths are taken from the same row, so
            // index i means the same recording in both lists.
            QVERIFY(query.exec(QStringLiteral("SELECT documents.id, files.id, files.study_id, files.name_prefix, "
                                              "files.id_ovt, files.ext FROM documents JOIN documents_files ON "
                                              "documents_files.document_id = documents.id JOIN files ON files.id = "
                                              "documents_files.file_id WHERE document_type = 'FMD' ORDER BY "
                                              "documents.id")));
            while (query.next()) {
                documents << query.value(0).toInt();
                files << query.value(1).toInt();
                videos << storedMediaPath(query.value(2).toInt(), query.value(3).toString(),
                                          query.value(4).toString(), query.value(5).toString());
            }
        }
        // Checked before the loop, whose at(i) calls need two entries in each list.
        QCOMPARE(documents.size(), 2);
        QCOMPARE(files.size(), 2);
        for (int i = 0; i < 2; ++i) {
            OVTFMDDocumentFMD stored;
            {
                const PermissionScope reading(true, false);
                QVERIFY(stored.load(documents.at(i)));
            }
            QVERIFY(stored.instantDiameterPtr()->datasize() > 0);
            // The recording reads to its end.
            const QString frames = toolOutput(QStringLiteral("ffprobe"),
                                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                               QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                               QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames"),
                                               QStringLiteral("-of"), QStringLiteral("csv=p=0"), videos.at(i)});
            // toInt() gives 0 for empty or non-numeric output, so an ffprobe error message fails
            // here just as a video without frames does.
            QVERIFY2(frames.trimmed().toInt() > 0, qPrintable(videos.at(i) + QStringLiteral(": ") + frames));
        }
        closeArchive();
    }
};

OVT_TEST_MAIN(TestExamFmdProbe)
#include "tst_exam_fmdprobe.moc"
