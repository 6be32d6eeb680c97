#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"
#include "exams/analysedstiffness.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace ovt::test;

namespace {

bool shortMode()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") == 1;
}

// Five runs (OVT_BENCH_RUNS sets another number); one in the short mode.
int runCount()
{
    const int asked = qEnvironmentVariableIntValue("OVT_BENCH_RUNS");
    return asked > 0 ? asked : shortMode() ? 1 : 5;
}

// 10,000 studies (OVT_BENCH_STUDIES sets another number) of five documents each and 2,000 patients;
// 300 and 200 in the short mode.
int studyCount()
{
    const int asked = qEnvironmentVariableIntValue("OVT_BENCH_STUDIES");
    return asked > 0 ? asked : shortMode() ? 300 : 10000;
}

int patientCount()
{
    return shortMode() ? 200 : 2000;
}

// A 1920 x 1080 video at 25 fps of 10 s (OVT_BENCH_SECONDS sets another length); 2 s in the short mode.
int videoSeconds()
{
    const int asked = qEnvironmentVariableIntValue("OVT_BENCH_SECONDS");
    return asked > 0 ? asked : shortMode() ? 2 : 10;
}

constexpr int documentsPerStudy = 5;
const QString carotidType = QStringLiteral("Carotid_Vantor");

// The waits in the road's order with their goals in ms. The search's box waits 1 s before it asks:
// its figure is given after that pause.
struct Wait
{
    const char* name;
    const char* what;
    double goalMs;
};

constexpr double searchPauseMs = 1000;

const Wait waits[] = {
    {"wizard-open", "dashboard tile -> wizard open", 100},
    {"patient-step", "wizard patient step, rows shown", 150},
    {"patient-step-settled", "wizard patient step, slid in", 0},
    {"analysis-start", "wizard Start -> analysis view's first frame", 0},
    {"archive-studies", "dashboard -> archive Studies tab", 150},
    {"search", "search typed -> list, after the 1 s pause", 100},
    {"documents-tab", "Studies -> Documents tab", 100},
    {"review", "open a document's review", 300},
    {"review-video", "... with its video ready", 500},
    {"pdf-report", "PDF report (file name given -> done)", 1000},
    {"review-close", "close the review", 100},
};

bool exec(QSqlQuery& q)
{
    if (q.exec())
        return true;
    storage::queryFailed(QStringLiteral("bench fill"), q);
    return false;
}

// Patients, then studies like `model` (its plug-in and type) with documents of `documentType`, older
// than it, spread over four years.
bool fillArchive(const StudyEntity& model, const QString& documentType)
{
    if (!storage::transaction())
        return false;
    QSqlQuery patient(*storage::db());
    bool ok = patient.prepare(QStringLiteral("INSERT INTO patients (id_ovt, first_name, last_name, sex, birthdate, "
                                             "creation_date, modification_date) VALUES (:c, :f, :l, :s, :b, :d, :d)"));
    patient.bindValue(QStringLiteral(":d"), QDateTime(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC));
    for (int i = 1; ok && i < patientCount(); ++i) {
        patient.bindValue(QStringLiteral(":c"), QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
        patient.bindValue(QStringLiteral(":f"), QStringLiteral("Pat%1").arg(i));
        patient.bindValue(QStringLiteral(":l"), QStringLiteral("Name%1").arg(i));
        patient.bindValue(QStringLiteral(":s"), i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        patient.bindValue(QStringLiteral(":b"), QDate(1940, 1, 1).addDays(i * 7));
        ok = exec(patient);
    }
    QSqlQuery study(*storage::db());
    QSqlQuery document(*storage::db());
    ok = ok
         && study.prepare(QStringLiteral("INSERT INTO studies (id_ovt, plugin_uuid, study_type, patient_id, "
                                         "institute_id, creator_id, last_modifier_id, creation_date, "
                                         "modification_date) VALUES (:c, :p, :t, (SELECT id FROM patients "
                                         "WHERE id_ovt = :pat), :i, :o, :o, :d, :d)"))
         && document.prepare(QStringLiteral("INSERT INTO documents (id_ovt, study_id, document_type, creator_id, "
                                            "last_modifier_id, creation_date, modification_date) "
                                            "VALUES (:c, :s, :t, :o, :o, :d, :d)"));
    for (int s = 1; ok && s < studyCount(); ++s) {
        const QDateTime date(QDate(2020, 1, 1).addDays(s % 1460), QTime(8, 0), Qt::UTC);
        study.bindValue(QStringLiteral(":c"), QStringLiteral("S%1").arg(s, 14, 10, QLatin1Char('0')));
        study.bindValue(QStringLiteral(":p"), model.plugin_uuid());
        study.bindValue(QStringLiteral(":t"), model.study_type());
        study.bindValue(QStringLiteral(":pat"), QStringLiteral("P%1").arg(1 + s % (patientCount() - 1), 6, 10,
                                                                            QLatin1Char('0')));
        study.bindValue(QStringLiteral(":i"), model.institute_id());
        study.bindValue(QStringLiteral(":o"), model.creator_id());
        study.bindValue(QStringLiteral(":d"), date);
        ok = exec(study);
        const QVariant studyId = study.lastInsertId();
        for (int d = 0; ok && d < documentsPerStudy; ++d) {
            document.bindValue(QStringLiteral(":c"), QStringLiteral("D%1_%2").arg(s).arg(d));
            document.bindValue(QStringLiteral(":s"), studyId);
            document.bindValue(QStringLiteral(":t"), documentType);
            document.bindValue(QStringLiteral(":o"), model.creator_id());
            document.bindValue(QStringLiteral(":d"), date);
            ok = exec(document);
        }
    }
    return ok ? storage::commit() : (storage::rollback(), false);
}

// The archive of the road in its data folder: alice, an institute, Vance, Ada's study on the video with
// its Stiffness and IMT document, and the other patients and studies.
bool buildArchive(const QString& video)
{
    ArchiveBuilder archive;
    if (archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) <= 0)
        return false;
    Institute institute;
    institute.set_name(QStringLiteral("Clinica Nord"));
    if (!institute.save())
        return false;
    const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Vance"), QStringLiteral("P-0003"),
                                       QDate(1960, 5, 1), QStringLiteral("F"));
    QObject owner;
    StudyEntity* study = archive.addStudy(carotidPluginUuid, carotidType, ada, {video}, &owner);
    if (!study)
        return false;
    study->setInstituteId(institute.id());
    OVTCarotidDocumentStiffnessAndIMT* document = analysedStiffnessDocument();
    if (!study->save(false) || !archive.addDocument(study, document, study->fileList().first()))
        return false;
    return fillArchive(*study, document->getDocumentType());
}

// With OVT_BENCH_KEEP set to a folder, the archive's data folder and the video are copied there, to
// walk the road by hand (under a profiler) as tests/README.md shows for the launcher.
QString keepFolder()
{
    return qEnvironmentVariable("OVT_BENCH_KEEP");
}

bool copyContents(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to});
    return copy.waitForFinished(120000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(u' ', 0, 0) : QStringLiteral("?");
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

void say(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

// The waits an operator feels in the real window, walked along a road of the real program on an X
// server (viewwaits.road): each from the input that asks for a screen to the presented frame that
// shows it filled in, the median of five runs beside the playback's frame time of the same runs and the
// machine's load. The archive and video are made once and copied into each run's fresh folders.
class BenchViewWaits : public QObject
{
    Q_OBJECT

private slots:
    void waitsAlongTheRoad()
    {
        QTemporaryDir kept(QDir::tempPath() + QStringLiteral("/ovt-waits-XXXXXX"));
        QVERIFY(kept.isValid());
        const QString video = kept.filePath(QStringLiteral("video-1080p.mp4"));
        QVERIFY(videos::writeLavfi(video, QStringLiteral("testsrc2=size=1920x1080:rate=25"), videoSeconds()));
        const QString road = QStringLiteral(OVT_VIEWWAITS_ROAD);
        const QString archive = kept.filePath(QStringLiteral("data"));

        QMap<QString, QList<double>> figures;
        QList<double> frameTimes;
        QStringList loads;
        static const QRegularExpression waitLine(QStringLiteral("launcher: wait ([A-Za-z0-9_-]+): ([0-9.]+) ms"));
        static const QRegularExpression sampleLine(
            QStringLiteral("launcher: sample playback: (\\d+) changes in \\d+ ms, median interval ([0-9.-]+) ms"));
        for (int run = 0; run < runCount(); ++run) {
            RoadRun walk(road);
            if (run == 0) {
                QVERIFY(buildArchive(video));
                QVERIFY(copyContents(walk.folders().dataFolder(), archive));
                if (!keepFolder().isEmpty()) {
                    QVERIFY(copyContents(archive, keepFolder() + QStringLiteral("/data")));
                    QVERIFY(QFile::copy(video, keepFolder() + QStringLiteral("/video-1080p.mp4")));
                }
            } else {
                QVERIFY(copyContents(archive, walk.folders().dataFolder()));
            }
            logInAsAlice(walk);
            walk.setEnvironment(QStringLiteral("OVT_BENCH_VIDEO"), video);
            const QString loadBefore = loadAverage();
            QString why;
            const bool held = walk.run() && walk.held(&why);
            loads.append(loadBefore + u'-' + loadAverage());
            QVERIFY2(held, qPrintable(why));
            const QString output = QString::fromUtf8(walk.output());
            QStringList line;
            for (auto match = waitLine.globalMatch(output); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                double ms = found.captured(2).toDouble();
                if (found.captured(1) == QLatin1String("search"))
                    ms -= searchPauseMs;
                figures[found.captured(1)].append(ms);
                line.append(found.captured(1) + u'=' + QString::number(ms, 'f', 1));
            }
            const QRegularExpressionMatch sample = sampleLine.match(output);
            QVERIFY2(sample.hasMatch(), "the road sampled no playback");
            frameTimes.append(sample.captured(2).toDouble());
            line.append(QStringLiteral("playback-frame=") + sample.captured(2));
            say(QStringLiteral("run %1 (load %2): %3").arg(run + 1).arg(loads.last(), line.join(u' ')));
        }

        say(QStringLiteral("\n%1 studies, %2 patients, a %3 s 1920x1080 video; median of %4 runs, ms (load %5)")
                .arg(studyCount())
                .arg(patientCount())
                .arg(videoSeconds())
                .arg(runCount())
                .arg(loads.join(QStringLiteral(", "))));
        say(QStringLiteral("%1 %2 %3 %4 %5").arg(QStringLiteral("wait"), -48).arg(QStringLiteral("median"), 8)
                .arg(QStringLiteral("min"), 8).arg(QStringLiteral("max"), 8).arg(QStringLiteral("goal"), 8));
        const auto row = [](const QString& what, const QList<double>& values, double goal) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            say(QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(what, -48)
                    .arg(median(values), 8, 'f', 1)
                    .arg(*low, 8, 'f', 1)
                    .arg(*high, 8, 'f', 1)
                    .arg(goal > 0 ? QString::number(goal) : QStringLiteral("-"), 8));
        };
        for (const Wait& wait : waits) {
            const QList<double> values = figures.value(QLatin1String(wait.name));
            QVERIFY2(values.size() == runCount(), wait.name);
            // Start -> analysis: 2.5 s for 10 s of video, 0.2 s more for each further 10 s.
            const double goal =
                QLatin1String(wait.name) == QLatin1String("analysis-start") ? 2500 + 20 * std::max(0, videoSeconds() - 10)
                                                                           : wait.goalMs;
            row(QLatin1String(wait.what), values, goal);
        }
        row(QStringLiteral("playback frame time (median interval)"), frameTimes, 40);
    }
};

OVT_TEST_MAIN(BenchViewWaits)

#include "bench_viewwaits.moc"
