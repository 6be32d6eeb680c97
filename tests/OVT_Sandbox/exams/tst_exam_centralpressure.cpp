#include "ovt_testmain.h"
#include "exams/analysedstiffness.h"
#include "roaddata.h"
#include "roadrun.h"
#include "solverfixture.h"
#include "syntheticwall.h"

#include "archive/ovt_storage.h"
#include "settings/settingsmanager.h"
#include "solver/solverwire.h"
#include "study/studyentity.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace ovt::test;

namespace {

// The service's program where the installation has it, beside the program of the runs.
bool installService(const QString& programFolder)
{
    const QString folder = programFolder + QStringLiteral("/bin/VOZIdidez");
    const QString program = folder + QStringLiteral("/vozididez");
    QFile::remove(program);
    return QDir().mkpath(folder) && QFile::copy(solvertest::standInProgram(), program);
}

} // namespace

// The real program on an X server, in a network namespace of its own (tests/support/isolated-session.sh,
// with a keyring of its own): the central-pressure request of a stored Stiffness and IMT review against
// the stand-in service installed as the real one is (its program beside the program, the certificates in
// the data folder, the client key's pass phrase in the desktop's credential store); its results shown and
// exported as CSV.
class TestExamCentralPressure : public QObject
{
    Q_OBJECT

private slots:
    void requestsCentralPressuresFromAStoredReview()
    {
        if (qEnvironmentVariableIsSet("OVT_NO_NETNS"))
            QSKIP(qPrintable(QStringLiteral("No network namespace of the test's own: ") + qEnvironmentVariable("OVT_NO_NETNS")));
        solvertest::Certificates certificates;
        QVERIFY(certificates.make());
        const QString folder = programFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(installService(folder));

        RoadRun road(QStringLiteral("exam_centralpressure.road"));
        const CredentialStore passphrases{QLatin1String(SolverSetup::passphraseService)};
        QString error;
        QCOMPARE(passphrases.writeNow(QLatin1String(SolverSetup::passphraseKey), solvertest::Certificates::passphrase(), &error),
                 CredentialStore::Status::Ok);
        // The installed service's port: the namespace is the test's own.
        solvertest::StandIn service(certificates, SolverSetup::servicePort);
        QVERIFY(service.apply());
        road.setEnvironment(QStringLiteral("OVT_VOZIDIDEZ_STANDIN"), qEnvironmentVariable("OVT_VOZIDIDEZ_STANDIN"));

        const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/carotid.mp4");
        QVERIFY(videos::writeCarotid(video, WallSequence(), analysedFrames));
        int age = -1;
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            const QDate birth(1960, 5, 1);
            const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Vance"), QStringLiteral("P-0003"),
                                               birth, QStringLiteral("F"));
            QObject owner;
            StudyEntity* study = archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"),
                                                  ada, {video}, &owner);
            QVERIFY(study);
            QVERIFY(archive.addDocument(study, analysedStiffnessDocument(), study->fileList().first()));
            const QDate created = study->creation_date().date();
            age = created.year() - birth.year() - (created < birth.addYears(created.year() - birth.year()) ? 1 : 0);
        }
        // In the data folder the archive was made in.
        QVERIFY(certificates.install(road.folders().dataFolder() + QStringLiteral("/certs")));
        QFile config(SettingsManager::configFilePath());
        QVERIFY(config.open(QIODevice::WriteOnly) && config.write(R"({"ENABLE_VOZIDIDEZ": true})") > 0);
        config.close();
        // What the stand-in answers for her: a stroke volume and a wave speed from her age at the study.
        road.setEnvironment(QStringLiteral("OVT_ROAD_SV"), QString::number(70.0 - 0.2 * age, 'f', 1));
        road.setEnvironment(QStringLiteral("OVT_ROAD_PWV"), QString::number(4.0 + 0.08 * age, 'f', 3));
        logInAsAlice(road);

        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        passphrases.removeNow(QLatin1String(SolverSetup::passphraseKey));
        const QImage shown = road.picture(QStringLiteral("exam-central-pressure.png"));
        QCOMPARE(shown.size(), QSize(1366, 768));
        QVERIFY(QDir().mkpath(QStringLiteral(OVT_EXAM_PICTURES)));
        QVERIFY(shown.save(QStringLiteral(OVT_EXAM_PICTURES "/exam-central-pressure.png")));

        // One request reached the service, and the results went to the CSV.
        QCOMPARE(service.count(QStringLiteral("request %1 ").arg(solverwire::diameterRequest)), 1);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        const QStringList exports = QDir(data).entryList({QStringLiteral("central-pressure*")}, QDir::Files);
        QCOMPARE(exports.size(), 1);
        QFile csv(QDir(data).filePath(exports.first()));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        // Her row: the patient, then the central pressures, stroke volume, heart rate and wave speed.
        const QString results = QStringLiteral(";120.0;80.0;%1;60;%2;")
                                    .arg(70.0 - 0.2 * age, 0, 'f', 1)
                                    .arg(4.0 + 0.08 * age, 0, 'f', 3);
        QVERIFY2(text.contains(QStringLiteral(";P-0003;Ada;;Vance;05/01/1960;F;")), qPrintable(text));
        QVERIFY2(text.contains(results), qPrintable(results + QStringLiteral(" in\n") + text.left(2000)));
        QVERIFY(text.contains(QStringLiteral("Time [ms];Central Mean Wave [mmHg]")));
    }
};

OVT_TEST_MAIN(TestExamCentralPressure)

#include "tst_exam_centralpressure.moc"
