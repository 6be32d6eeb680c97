#include "ovt_testmain.h"
#include "../OVT_Common/media/mediaprobe.h"
#include "brachialsequence.h"
#include "roaddata.h"
#include "roadrun.h"
#include "screentestsupport.h"
#include "syntheticwall.h"

#include "archive/institute.h"
#include "archive/user.h"
#include "archive/ovt_storage.h"
#include "drawing/rectext.h"
#include "media/presetmanager.h"
#include "settings/settingsmanager.h"
#include "study/studyentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace ovt::test;

namespace {

// Pixels of the square that are neither the band's grey nor white: the tile's picture.
int drawnPixels(const QImage& picture, const QRect& square)
{
    int drawn = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (!nearColour(pixel, "#bbbbbb") && !nearColour(pixel, "#ffffff"))
                ++drawn;
        }
    }
    return drawn;
}

// A run of the road by the account alice, the only one of the archive.
void prepareAlice(RoadRun& road)
{
    ArchiveBuilder archive;
    QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
    logInAsAlice(road);
}

// The road run by alice to its end; the test fails when it did not run or did not hold.
void runAsAlice(RoadRun& road)
{
    prepareAlice(road);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(road.run());
    QString why;
    QVERIFY2(road.held(&why), qPrintable(why));
}

// A settings road by alice; its window picture `pictureName` is copied to `copy`.
void runSettingsRoad(const QString& roadName, const QString& pictureName, const QString& copy)
{
    RoadRun road(roadName);
    runAsAlice(road);
    if (QTest::currentTestFailed())
        return;
    const QImage picture = road.picture(pictureName);
    QCOMPARE(picture.size(), QSize(1366, 768));
    QVERIFY(picture.save(copy));
}

} // namespace

// The brachial video the FMD wizard roads choose, "brachial.mp4" in the run's data files: each phase
// `framesPerPhase` frames at 25 fps.
static bool writeBrachialVideo(RoadRun& road, int framesPerPhase)
{
    DiameterCurve curve;
    curve.baselineFrames = framesPerPhase;
    curve.cuffFrames = framesPerPhase;
    curve.dilationFrames = framesPerPhase;
    const BrachialScene scene = BrachialSequence::centredScene(10, curve, 0, 20, 1);
    const QString data = road.folders().folder(QStringLiteral("data-files"));
    return videos::writeBrachial(data + QStringLiteral("/brachial.mp4"), scene, curve, curve.frameCount());
}

// The real program on an X server with both analysis plug-ins, along the roads of the dashboard: an
// operator logs in through the login screen and the dashboard with a tile per plug-in is saved (and
// copied to the build folder as "dashboard-screen.png"); with the test flags, each test view opens and
// closes; an administrator opens the archive. Each road ends with the quit through the program's own
// confirmation.
class TestDashboardScreen : public QObject
{
    Q_OBJECT

private slots:
    void logsInAndSavesTheDashboardWithBothPlugins()
    {
        QFile::remove(QStringLiteral(OVT_DASHBOARD_SCREENSHOT));
        RoadRun road(QStringLiteral("dashboard.road"));
        runAsAlice(road);
        if (QTest::currentTestFailed())
            return;
        const QByteArray& output = road.output();
        QVERIFY(output.contains("loaded plugin:libOVT_Carotid_Vantor.so"));
        QVERIFY(output.contains("loaded plugin:libOVT_FMD_Vantor.so"));
        QByteArray missing;
        QVERIFY2(inOrder(output, {"launcher: logging in", "launcher: picture saved to ",
                                  "launcher: pressing Yes on the quit confirmation"},
                         &missing),
                 missing.constData());

        const QImage picture = road.picture(QStringLiteral("dashboard-screen.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QStringLiteral(OVT_DASHBOARD_SCREENSHOT)));
        // The two 125 px tiles 40 px apart in the middle of the 748 px below the menu bar.
        const int tilesTop = 20 + 748 / 2 - 125 / 2;
        const QRect carotid(683 - 20 - 125, tilesTop, 125, 125);
        const QRect fmd(683 + 20, tilesTop, 125, 125);
        QVERIFY2(drawnPixels(picture, carotid.adjusted(10, 10, -10, -10)) > 1000, "the carotid tile");
        QVERIFY2(drawnPixels(picture, fmd.adjusted(10, 10, -10, -10)) > 1000, "the FMD tile");
        QVERIFY2(drawnPixels(picture, QRect(683 - 15, tilesTop + 20, 30, 80)) == 0, "the gap between the tiles");

        // The archive the program left: its login recorded.
        QVERIFY(road.openLeftArchive());
        QSqlQuery lastLog(*storage::db());
        QVERIFY(lastLog.exec(QStringLiteral("SELECT username FROM lastlog")));
        QVERIFY(lastLog.next());
        QCOMPARE(lastLog.value(0).toString(), QStringLiteral("alice"));
        QVERIFY(!lastLog.next());
        lastLog.finish();
        closeArchive();
    }

    // An administrator opens the archive from the dashboard's archive button: its studies and patients
    // are listed, the screen is saved (and copied to the build folder as "archive-screen.png"), and Home
    // leads back to the dashboard.
    void opensTheArchiveAsAnAdministrator()
    {
        QFile::remove(QStringLiteral(OVT_ARCHIVE_SCREENSHOT));
        RoadRun road(QStringLiteral("archive.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                                               QStringLiteral("P-0002"), QDate(1815, 12, 10), QStringLiteral("F"));
            const int mario = archive.addPatient(QStringLiteral("Mario"), QStringLiteral("Rossi"),
                                                 QStringLiteral("P-0001"), QDate(1960, 5, 1), QStringLiteral("M"));
            QVERIFY(ada > 0 && mario > 0);
            QObject owner;
            // Newest first: the later study, also when both were made in the same millisecond.
            QVERIFY(archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"), ada, {}, &owner));
            QVERIFY(archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"), mario, {}, &owner));
        }
        logInAsAlice(road);
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QByteArray missing;
        QVERIFY2(inOrder(road.output(), {"(press archiveButton)", "launcher: picture saved to ", "(press patientsTab)",
                                         "(press archive/homeButton)",
                                         "launcher: pressing Yes on the quit confirmation"},
                         &missing),
                 missing.constData());
        const QImage picture = road.picture(QStringLiteral("archive-screen.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QStringLiteral(OVT_ARCHIVE_SCREENSHOT)));
        // The strip's 40 px below the menu bar are black but for the light Studies tab.
        for (const int x : {5, 100, 320, 450, 900, 1000})
            QVERIFY2(nearColour(picture.pixel(x, 22), "#000000"), qPrintable(QString::number(x)));
        QVERIFY(nearColour(picture.pixel(383, 24), "#eeeeee"));
        QVERIFY(nearColour(picture.pixel(10, 100), "#eeeeee"));
    }

    // An administrator adds an institute through the record popup of the archive's Institutes tab,
    // with a picture chosen in the popup's file dialog: the popup shows it stored, the list shows it
    // first, the screen is saved (and copied to the build folder as "archive-institutes.png"), and the
    // archive the program left holds it with the picture's bytes.
    void addsAnInstituteThroughTheRecordPopup()
    {
        QFile::remove(QStringLiteral(OVT_ARCHIVE_INSTITUTES_SCREENSHOT));
        RoadRun road(QStringLiteral("archiveinstitute.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            Institute south;
            south.set_name(QStringLiteral("Clinica Sud"));
            QVERIFY(south.save());
        }
        logInAsAlice(road);
        // A logo of 120 x 40: a red bar over white.
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(Qt::white);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 110; ++x)
                logo.setPixel(x, y, qRgb(255, 0, 0));
        const QString logoPath = road.folders().folder(QStringLiteral("data-files")) + QStringLiteral("/logo.png");
        QVERIFY(logo.save(logoPath));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QImage popup = road.picture(QStringLiteral("institute-popup.png"));
        QCOMPARE(popup.size(), QSize(1366, 768));
        const QImage picture = road.picture(QStringLiteral("archive-institutes.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QStringLiteral(OVT_ARCHIVE_INSTITUTES_SCREENSHOT)));
        // The popup's frame shows the stored logo through the record pictures: red inside it.
        int red = 0;
        for (int y = 0; y < popup.height(); ++y)
            for (int x = 0; x < popup.width(); ++x)
                red += nearColour(popup.pixel(x, y), "#ff0000") ? 1 : 0;
        QVERIFY2(red > 500, qPrintable(QString::number(red)));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT name, address_city, length(picture) FROM institutes ORDER BY id")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Clinica Sud"));
        QVERIFY(query.value(2).isNull());
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Clinica Nord"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("Lugano"));
        QCOMPARE(query.value(2).toLongLong(), QFileInfo(logoPath).size());
        QVERIFY(!query.next());
        query.finish();
        closeArchive();
    }

    // A patient and an operator account added through the real archive screen are read back from the
    // archive; the new account has the least class and the password given.
    void addsAPatientAndAnOperatorThroughTheRecordPopups()
    {
        RoadRun road(QStringLiteral("archiveoperator.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        logInAsAlice(road);
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QCOMPARE(road.picture(QStringLiteral("operator-popup.png")).size(), QSize(1366, 768));
        QCOMPARE(road.picture(QStringLiteral("archive-operators.png")).size(), QSize(1366, 768));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT first_name, last_name, id_ovt FROM patients")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Ada"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("Lovelace"));
        QVERIFY(!query.value(2).toString().isEmpty());
        QVERIFY(!query.next());
        QVERIFY(query.exec(QStringLiteral("SELECT first_name, last_name, permissions, active, password "
                                          "FROM operators WHERE username = 'jsmith'")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("John"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("Smith"));
        QCOMPARE(query.value(2).toInt(), 4);
        QCOMPARE(query.value(3).toInt(), 1);
        QCOMPARE(query.value(4).toString(), hashPassword(QStringLiteral("Secret#2024")));
        query.finish();
        closeArchive();
    }

    // An operator who is no administrator saves his own account of no class through the real archive
    // screen: the archive the program left holds his new name and data (the first name cut at 256
    // characters), his stored rights, and no last login of his old name.
    void savesTheOwnAccountOfNoClass()
    {
        RoadRun road(QStringLiteral("archiveownaccount.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            QVERIFY(archive.addOperator(QStringLiteral("oddbits"), QStringLiteral("Secret1!"),
                                        User::CAN_READ_ARCHIVES | User::CAN_WRITE_ARCHIVES) > 0);
        }
        road.setEnvironment(QStringLiteral("OVT_ROAD_USER"), QStringLiteral("oddbits"));
        road.setEnvironment(QStringLiteral("OVT_ROAD_PASSWORD"), QStringLiteral("Secret1!"));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QCOMPARE(road.picture(QStringLiteral("own-account-saved.png")).size(), QSize(1366, 768));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT first_name, permissions FROM operators WHERE username = 'evenbits'")));
        QVERIFY(query.next());
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        QCOMPARE(query.value(0).toString(), alphabet.repeated(9) + alphabet.left(22));
        QCOMPARE(query.value(1).toInt(), int(User::CAN_READ_ARCHIVES | User::CAN_WRITE_ARCHIVES));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM lastlog WHERE username = 'oddbits'")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        query.finish();
        closeArchive();
    }

    // From the carotid tile through the wizard to the analysis view: the study and its file row are
    // stored, and the stored copy of the video is one ffprobe reads.
    void createsACarotidStudyThroughTheWizard()
    {
        QFile::remove(QStringLiteral(OVT_WIZARD_SUMMARY_SCREENSHOT));
        RoadRun road(QStringLiteral("carotidstudy.road"));
        const int patientId = wizardArchive(road);
        QVERIFY(patientId > 0);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(videos::writeLavfi(data + QStringLiteral("/carotid.mp4"), QStringLiteral("testsrc=size=320x240:rate=25"), 2));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QImage summary = road.picture(QStringLiteral("wizard-summary.png"));
        QCOMPARE(summary.size(), QSize(1366, 768));
        QVERIFY(summary.save(QStringLiteral(OVT_WIZARD_SUMMARY_SCREENSHOT)));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT id, patient_id, study_type FROM studies")));
        QVERIFY(query.next());
        const int studyId = query.value(0).toInt();
        QCOMPARE(query.value(1).toInt(), patientId);
        QCOMPARE(query.value(2).toString(), QStringLiteral("Carotid_Vantor"));
        QVERIFY(!query.next());
        QVERIFY(query.exec(QStringLiteral("SELECT name_prefix, id_ovt, ext FROM files WHERE study_id = %1").arg(studyId)));
        QVERIFY(query.next());
        const QString stored = storedMediaPath(studyId, query.value(0).toString(), query.value(1).toString(),
                                               query.value(2).toString());
        QVERIFY(!query.next());
        QVERIFY2(QFileInfo::exists(stored), qPrintable(stored));
        QCOMPARE(ffprobeFrameCount(stored), 50);
        closeArchive();
    }

    // Through the wizard to the carotid analysis of a pulsating artery, analysed and saved: the
    // StiffnessAndIMT document's row, its link to the study's video and its data file are in the archive.
    void savesACarotidStiffnessDocument()
    {
        RoadRun road(QStringLiteral("carotidsave.road"));
        QVERIFY(wizardArchive(road) > 0);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        WallSequence pulse;
        QVERIFY(videos::writeCarotid(data + QStringLiteral("/carotid.mp4"), pulse, 250));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QCOMPARE(road.picture(QStringLiteral("carotid-saved.png")).size(), QSize(1366, 768));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT id, study_id FROM documents WHERE document_type = 'StiffnessAndIMT'")));
        QVERIFY(query.next());
        const int documentId = query.value(0).toInt();
        const int studyId = query.value(1).toInt();
        QVERIFY(!query.next());
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM documents_files JOIN files ON files.id = "
                                          "documents_files.file_id WHERE document_id = %1 AND files.study_id = %2")
                               .arg(documentId)
                               .arg(studyId)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        query.finish();
        const QString dataFile = storage::storageDir().filePath(QStringLiteral("%1/%2").arg(studyId).arg(documentId));
        QVERIFY2(QFileInfo::exists(dataFile), qPrintable(dataFile));
        closeArchive();
    }

    void createsAnFmdStudyThroughTheWizard()
    {
        RoadRun road(QStringLiteral("fmdstudy.road"));
        const int patientId = wizardArchive(road);
        QVERIFY(patientId > 0);
        QVERIFY(writeBrachialVideo(road, 25));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QCOMPARE(road.picture(QStringLiteral("fmd-analysis.png")).size(), QSize(1366, 768));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT patient_id, study_type FROM studies")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), patientId);
        QCOMPARE(query.value(1).toString(), QStringLiteral("FMD_Vantor"));
        QVERIFY(!query.next());
        closeArchive();
    }

    // The carotid settings section in the real program: what is typed there is written when the
    // section is left and shown again when it is made anew (the screen copied to the build folder as
    // "carotid-settings.png").
    void showsTheStoredCarotidSettings()
    {
        runSettingsRoad(QStringLiteral("carotidsettings.road"), QStringLiteral("carotid-settings.png"),
                        QStringLiteral(OVT_CAROTID_SETTINGS_SCREENSHOT));
    }

    // The FMD settings section in the real program: a typed height is written when the section is
    // left, a width out of range is not (the screen copied to the build folder as "fmd-settings.png").
    void showsTheStoredFmdSettings()
    {
        runSettingsRoad(QStringLiteral("fmdsettings.road"), QStringLiteral("fmd-settings.png"),
                        QStringLiteral(OVT_FMD_SETTINGS_SCREENSHOT));
    }

    // The FMD setup panel in the real program on a 12 s brachial video: the timeline page with the
    // phases fitted to it, the B-mode calibration line traced and the B-mode region drawn with the
    // mouse on the frame, Next and Previous through the steps.
    void walksTheFmdSetupPanel()
    {
        RoadRun road(QStringLiteral("fmdsetup.road"));
        QVERIFY(wizardArchive(road) > 0);
        QVERIFY(writeBrachialVideo(road, 100));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        for (const char* name : {"fmdsetup-timeline.png", "fmdsetup-bmode.png", "fmdsetup-steps.png"})
            QCOMPARE(road.picture(QLatin1String(name)).size(), QSize(1366, 768));
    }

    // A whole FMD test in the real program: a study of a 13 s brachial video through the wizard, the
    // set-up from a preset the test stored, the analysis run to the video's end and saved from the
    // command bar. The document row and its data file are in the archive the program left; the window
    // is copied to the build folder as "fmd-saved.png". The preset is read at the program's start,
    // before any view: its region reads back only with the region type registered by then.
    void savesAnFmdTestThroughTheCommandBar()
    {
        QFile::remove(QStringLiteral(OVT_FMD_SAVED_SCREENSHOT));
        RoadRun road(QStringLiteral("fmdsave.road"));
        QVERIFY(wizardArchive(road) > 0);
        DiameterCurve curve;
        curve.baselineFrames = 125;
        curve.cuffFrames = 75;
        curve.dilationFrames = 125;
        const BrachialScene scene = BrachialSequence::centredScene(10, curve, 0, 20, 1);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(videos::writeBrachial(data + QStringLiteral("/brachial.mp4"), scene, curve, curve.frameCount()));

        // A 10 mm line of 10 px/mm beside the artery and a 20 mm region over it: what an operator's
        // own preset holds.
        const cv::Rect region = BrachialSequence(scene, curve).region(20, 1.5);
        const QPointF lineTop(scene.width - 20, 10);
        QVariantMap preset{{QStringLiteral("preset_name"), QStringLiteral("brachial")},
                           {QStringLiteral("modalityType"), QStringLiteral("fmd")},
                           {QStringLiteral("analysisMode"), QStringLiteral("FMD")},
                           {QStringLiteral("baseline"), 5},
                           {QStringLiteral("ischemia"), 3},
                           {QStringLiteral("vasodilation"), 5},
                           {QStringLiteral("diameterCalibrationLength"), 10},
                           {QStringLiteral("diameterCalibrationP0"), lineTop},
                           {QStringLiteral("diameterCalibrationP1"), lineTop + QPointF(0, 100)},
                           {QStringLiteral("diameterRoi"),
                            QVariant::fromValue(RectExt(region.x + region.width / 2.0, region.y + region.height / 2.0,
                                                        region.width, region.height, 0))}};
        QVERIFY(PresetManager().savePreset(preset, QStringLiteral("brachial"), QStringLiteral("FMD")));

        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QImage saved = road.picture(QStringLiteral("fmd-saved.png"));
        QCOMPARE(saved.size(), QSize(1366, 768));
        QVERIFY(saved.save(QStringLiteral(OVT_FMD_SAVED_SCREENSHOT)));
        const QImage chart = road.picture(QStringLiteral("fmd-meandiameter.png"));
        QCOMPARE(chart.size(), QSize(1366, 768));
        QVERIFY(chart.save(QFileInfo(QStringLiteral(OVT_FMD_SAVED_SCREENSHOT)).dir().filePath(
            QStringLiteral("fmd-meandiameter.png"))));

        QVERIFY(road.openLeftArchive());
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT id, study_id, document_type FROM documents")));
        QVERIFY2(query.next(), "the document row");
        const QString document = QStringLiteral("%1/%2").arg(query.value(1).toInt()).arg(query.value(0).toInt());
        QCOMPARE(query.value(2).toString(), QStringLiteral("FMD"));
        QVERIFY(!query.next());
        query.finish();
        const QFileInfo dataFile(storage::storageDir().filePath(document));
        QVERIFY2(dataFile.isFile() && dataFile.size() > 0, qPrintable(dataFile.filePath()));
        closeArchive();
    }

    // With the flags that show them, every test button opens its view in the real program; the player
    // view shows the real player.
    void opensAndClosesEveryTestView()
    {
        RoadRun road(QStringLiteral("testviews.road"));
        prepareAlice(road);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"ENABLE_TEST_PLAYERS": true, "ENABLE_PROBES": true})"));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QByteArray missing;
        QVERIFY2(inOrder(road.output(), {"(press grabberButton)", "(press testPlayer/closeButton)",
                                         "(press testEncoder/closeButton)", "(press testVideoUtilities/closeButton)",
                                         "(press probesButton)", "(key Escape)",
                                         "launcher: pressing Yes on the quit confirmation"},
                         &missing),
                 missing.constData());
        // The launcher saved the player view with the real player in it.
        QCOMPARE(road.picture(QStringLiteral("testplayer-view.png")).size(), QSize(1366, 768));
    }

    // The probe test view with the real probe panel: the network popup cancelled, the probe simulator
    // connected by address and port, its images scanned through the panel's player, and the picture
    // of the scanning panel saved (copied to the build folder as "probe-panel.png").
    void scansTheProbeSimulatorInTheProbeTestView()
    {
        RoadRun road(QStringLiteral("probepanel.road"));
        prepareAlice(road);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(road.startProbeSimulator());
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"ENABLE_TEST_PLAYERS": true, "ENABLE_PROBES": true})"));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QByteArray missing;
        QVERIFY2(inOrder(road.output(), {"(press probesButton)", "(press networkPopup/cancelButton)",
                                         "(press scanButton)", "launcher: picture saved to ",
                                         "(press clariusControlsPage/spinComboDepth/plusButton)", "(key Escape)",
                                         "launcher: pressing Yes on the quit confirmation"},
                         &missing),
                 missing.constData());

        const QImage picture = road.picture(QStringLiteral("probe-panel.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        QFile::remove(QStringLiteral(OVT_PROBE_PANEL_SCREENSHOT));
        QVERIFY(picture.save(QStringLiteral(OVT_PROBE_PANEL_SCREENSHOT)));
        // The 1024 x 768 view in the middle: 200 px columns and 10 px gaps beside the media panel,
        // whose 40 px ruler leaves the player 564 px; a 640 x 480 frame fits it 564 x 423, centred.
        const int playerLeft = (1366 - 1024) / 2 + 210 + 40;
        const QRect frame(playerLeft, (768 - 423) / 2, 564, 423);
        QSet<int> greys;
        for (int y = frame.top() + 10; y < frame.bottom() - 10; y += 3) {
            for (int x = frame.left() + 10; x < frame.right() - 10; x += 3)
                greys.insert(qGray(picture.pixel(x, y)));
        }
        QVERIFY2(greys.size() > 40, qPrintable(QStringLiteral("%1 grey levels in the frame").arg(greys.size())));
        // Above the fitted frame the image area's own colour.
        QVERIFY(nearColour(picture.pixel(playerLeft + 282, 40), "#111111"));
        // The Clarius control page in the left column, drawn at 0.7 about the column's centre: the
        // light title of its depth row, 320 px down the page (mode, baseline and gain rows above it).
        const auto onScreen = [](double x, double y) {
            return QPoint(qRound((1366 - 1024) / 2 + 100 + (x - 100) * 0.7), qRound(384 + (y - 384) * 0.7));
        };
        const QRect depthTitle(onScreen(10, 323), onScreen(190, 345));
        int light = 0;
        for (int y = depthTitle.top(); y <= depthTitle.bottom(); ++y) {
            for (int x = depthTitle.left(); x <= depthTitle.right(); ++x)
                light += qGray(picture.pixel(x, y)) > 200 ? 1 : 0;
        }
        QVERIFY2(light > 30, qPrintable(QStringLiteral("%1 light pixels in the depth row's title").arg(light)));
        QVERIFY2(qGray(picture.pixel(onScreen(100, 300))) < 200, "the gap above the depth row");
    }
};

OVT_TEST_MAIN(TestDashboardScreen)
#include "tst_dashboardscreen.moc"
