#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "report/carotidreference.h"
#include "settings/settingsmanager.h"
#include "study/studyentity.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTest>

#include <array>
#include <cmath>

using namespace ovt::test;

namespace {

// The archive's system tags "Anterior Left" and "Anterior Right".
constexpr int anteriorLeft = -1;
constexpr int anteriorRight = -2;

constexpr int patientAge = 56;

// A stored Stiffness and IMT document's results, as the report lists them.
struct Measured
{
    double meanImt;
    double maxImt;
    double distension;
    double distensibility;
};

// Two tagged documents and one without a tag, whose values must count nowhere.
const Measured left = {0.620, 0.700, 0.450, 12.00};
const Measured right = {0.660, 0.750, 0.500, 13.00};
const Measured untagged = {1.100, 1.200, 0.900, 40.00};

OVTCarotidDocumentStiffnessAndIMT* stiffnessDocument(const Measured& m)
{
    auto* document = new OVTCarotidDocumentStiffnessAndIMT;
    for (int i = 0; i < 301; ++i) {
        document->instantDiameterPtr()->append(6.0 + 0.5 * std::sin(i / 6.0));
        document->imtPtr()->append(m.meanImt);
    }
    document->setEndTime(12.0);
    document->setMaxDuration(10.0);
    document->setCalibrationValue(12.5);
    document->setMeanImt(m.meanImt);
    document->setMaxImt(m.maxImt);
    document->setMeanDiameter(6.25);
    document->setDistension(m.distension);
    document->setDistensibility(m.distensibility);
    return document;
}

bool tag(int documentId, int tagId)
{
    QSqlQuery query(*storage::db());
    return query.exec(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)")
                          .arg(tagId)
                          .arg(documentId));
}

// The reference population of a man, written out again from the published tables rather than taken
// from the report's code: the percentile levels from the highest down.
constexpr std::array<double, 7> levels = {97.5, 90, 75, 50, 25, 10, 2.5};
constexpr std::array<double, 7> menImtAt15 = {0.540, 0.492, 0.449, 0.401, 0.354, 0.311, 0.263};
constexpr std::array<double, 7> menImtAt85 = {1.028, 0.937, 0.856, 0.766, 0.675, 0.594, 0.503};
constexpr std::array<double, 7> zScores = {1.96, 1.28, 0.67, 0.0, -0.67, -1.28, -1.96};

std::array<double, 7> manImtCurves(double age)
{
    std::array<double, 7> curves{};
    for (int i = 0; i < 7; ++i)
        curves[i] = menImtAt15[i] + (menImtAt85[i] - menImtAt15[i]) * (age - 15) / 70;
    return curves;
}

std::array<double, 7> manDistensibilityCurves(double age)
{
    const double x = age / 10;
    const double mean = 70.85 / std::sqrt(x) - 12.85;
    const double sd = 154.3 / age + 2.51;
    std::array<double, 7> curves{};
    for (int i = 0; i < 7; ++i)
        curves[i] = mean + zScores[i] * sd;
    return curves;
}

// The percentile between the two curves around the value (2 and 98 outside them all).
double percentileOf(double value, const std::array<double, 7>& curves)
{
    if (value < curves[6])
        return 2;
    if (value > curves[0])
        return 98;
    int a = 1;
    while (curves[a] > value)
        ++a;
    return levels[a] + (value - curves[a]) * (levels[a - 1] - levels[a]) / (curves[a - 1] - curves[a]);
}

// The report's words for where a percentile lies, as pdftotext reads them (the "th" is set apart).
QString bandText(double percentile)
{
    if (percentile < 2.5)
        return QStringLiteral("lower than the 2.5");
    if (percentile > 97.5)
        return QStringLiteral("greater than the 97.5");
    for (int a = 6; a > 0; --a) {
        if (percentile < levels[a - 1])
            return QStringLiteral("between the %1").arg(levels[a]);
    }
    return QStringLiteral("between the 90");
}

} // namespace

// The whole-study carotid report of a man of known age written through the study view of the real
// program: his mean cIMT and distensibility from the tagged documents, their reference percentiles for
// his age and sex, and his arterial age, read back from the PDF.
class TestExamStudyReport : public QObject
{
    Q_OBJECT

private slots:
    void aStudyReportGivesThePatientsPercentiles()
    {
        RoadRun road(QStringLiteral("exam_studyreport.road"));
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        const QDate birth = QDate::currentDate().addYears(-patientAge).addDays(-10);
        QString reportName;
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            // The completion is told also on success, so that the road can wait for it.
            QFile config(SettingsManager::configFilePath());
            QVERIFY(config.open(QIODevice::WriteOnly));
            QVERIFY(config.write("{\"SUCCESSFUL_EXPORT_DIALOG\": true}\n") > 0);
            config.close();
            const int bruno = archive.addPatient(QStringLiteral("Bruno"), QStringLiteral("Ferri"),
                                                 QStringLiteral("P-0092"), birth, QStringLiteral("M"));
            QVERIFY(bruno > 0);
            Institute clinic;
            clinic.set_name(QStringLiteral("Clinica Sud"));
            QVERIFY(clinic.save());
            QObject owner;
            StudyEntity* study = archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"),
                                                  bruno, {}, &owner);
            QVERIFY(study);
            study->setInstituteId(clinic.id());
            QVERIFY(study->save(true));
            const QList<std::pair<Measured, int>> documents = {{left, anteriorLeft}, {right, anteriorRight}, {untagged, 0}};
            for (const auto& [measured, tagId] : documents) {
                OVTCarotidDocumentStiffnessAndIMT* document = stiffnessDocument(measured);
                QVERIFY(archive.addDocument(study, document, nullptr));
                if (tagId != 0)
                    QVERIFY(tag(document->id(), tagId));
            }
            reportName = QStringLiteral("R") + study->getIdDate().mid(1);
        }
        logInAsAlice(road);
        road.setEnvironment(QStringLiteral("OVT_ROAD_REPORT_NAME"), reportName);
        QVERIFY2(road.run(), road.output().right(4000).constData());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QDir().mkpath(QStringLiteral(OVT_EXAM_PICTURES));
        for (const char* name : {"exam-studyreport-study.png", "exam-studyreport-gate.png", "exam-studyreport-done.png"}) {
            const QImage picture = road.picture(QLatin1String(name));
            QCOMPARE(picture.size(), QSize(1366, 768));
            QVERIFY(picture.save(QStringLiteral(OVT_EXAM_PICTURES "/") + QLatin1String(name)));
        }

        // The means of the two tagged documents only.
        const double cImt = (left.meanImt + right.meanImt) / 2;
        const double distensibility = (left.distensibility + right.distensibility) / 2;
        const double imtPercentile = percentileOf(cImt, manImtCurves(patientAge));
        const double distPercentile = percentileOf(distensibility, manDistensibilityCurves(patientAge));
        // The arterial age: where the men's 50th cIMT line, 323.5 µm + 5.201 µm a year, meets his cIMT.
        const int arterialAge = static_cast<int>(std::lround((1000 * cImt - 323.5) / 5.201));
        // The fixture is chosen to fall inside bands of its own, clear of their edges.
        QVERIFY2(imtPercentile > 55 && imtPercentile < 70, qPrintable(QString::number(imtPercentile)));
        QVERIFY2(distPercentile > 12 && distPercentile < 23, qPrintable(QString::number(distPercentile)));
        QCOMPARE(arterialAge, 61);

        // The report's own reference agrees with the table written out here.
        using namespace carotidreference;
        QVERIFY(std::abs(percentile(cImt, imtCurves(Sex::Male, patientAge)) - imtPercentile) < 0.05);
        QVERIFY(std::abs(percentile(distensibility, distensibilityCurves(Sex::Male, patientAge)) - distPercentile) < 0.05);
        QCOMPARE(carotidreference::arterialAge(Sex::Male, cImt), arterialAge);

        const QString pdf = data + u'/' + reportName + QStringLiteral(".pdf");
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), qPrintable(pdf));
        // Kept beside the pictures, to be looked at; replaced whole, also when runs overlap.
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QSaveFile kept(QStringLiteral(OVT_EXAM_PICTURES "/exam-studyreport.pdf"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        QVERIFY(kept.write(written.readAll()) == written.size());
        QVERIFY(kept.commit());
        const QStringList shown = {
            QStringLiteral("Ferri Bruno"),
            QStringLiteral("Clinica Sud"),
            birth.toString(QStringLiteral("MM/dd/yyyy")),
            QStringLiteral("Carotid Intima Media Thickness Analysis"),
            QString::number(cImt, 'f', 3),
            QStringLiteral("your cIMT value is ") + bandText(imtPercentile),
            QStringLiteral("Your arterial age is %1 years").arg(arterialAge),
            QStringLiteral("Carotid Distensibility Analysis"),
            QString::number(distensibility, 'f', 2),
            QStringLiteral("your distensibility value is ") + bandText(distPercentile),
            QStringLiteral("Distensibility and cIMT Details"),
            QStringLiteral("Anterior Left"),
            QStringLiteral("Anterior Right"),
            QString::number(left.meanImt, 'f', 3),
            QString::number(right.maxImt, 'f', 3),
            QString::number(left.distensibility, 'f', 2),
            QString::number(right.distensibility, 'f', 2),
        };
        for (const QString& fragment : shown)
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        const QStringList hidden = {QString::number(untagged.meanImt, 'f', 3),
                                    QString::number(untagged.distensibility, 'f', 2), QStringLiteral("is not computed"),
                                    QStringLiteral("Carotid Plaque Analysis")};
        for (const QString& fragment : hidden)
            QVERIFY2(!text.contains(fragment), qPrintable(fragment + QStringLiteral(" shown in: ") + text));
    }
};

OVT_TEST_MAIN(TestExamStudyReport)

#include "tst_exam_studyreport.moc"
