/*
 * Gathers a carotid study's identity, results and pictures into a temporary work folder and hands
 * them to a printer callback as one job. exportReport() runs the steps in order: checks, folder,
 * identity values, logo, tagged documents, summary, charts, script, job. The document results must
 * be complete before the summary is made, and the charts take their marks from that summary. A
 * failed check ends the export with a message in m_error, while a missing document picture or
 * script is only logged.
 */
#include "report/carotidstudyreport.h"

#include "archive/patient.h"
#include "quick/pictureprovider.h"
#include "report/reportgenerator.h"
#include "report/studyreportcharts.h"
#include "report/studyreportidentity.h"
#include "report/studyreportresults.h"
#include "report/studyreportset.h"
#include "settings/settingsmanager.h"
#include "study/studydocument.h"
#include "study/studyentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

const QString carotidStudyType = QStringLiteral("Carotid_Vantor");
// The script gets this name in the work folder, whatever the chosen set calls its own file.
const QString scriptFileName = QStringLiteral("CAR_Vantor_Report.js");

// The first tag of the document that is a system tag; empty when it has none.
QString firstSystemTag(const StudyDocument& document)
{
    const QVariantList tags = document.getAssociatedTags();
    for (const QVariant& tag : tags) {
        const QVariantMap entry = tag.toMap();
        // The first system tag decides, even with an empty name: the function then returns an
        // empty string and addDocuments() skips the document as untagged.
        if (entry.value(QStringLiteral("system")).toBool())
            return entry.value(QStringLiteral("name")).toString();
    }
    return QString();
}

// How a kind of document names its picture file, and what is logged when saving fails. Both
// pointers refer to string literals, so nobody has to free them; a null pattern means that the
// kind has no picture.
struct PictureNaming
{
    const char* pattern;
    const char* failure;
};

PictureNaming pictureNaming(StudyReportResults::Kind kind)
{
    switch (kind) {
    case StudyReportResults::Kind::Imt:
        return {"imt_image_%1.png", "unable to save IMT image"};
    case StudyReportResults::Kind::Stiffness:
        return {"stiffness_image_%1.png", "unable to save StiffnessAndIMT image"};
    case StudyReportResults::Kind::Plaque:
        return {"plaque_image_%1.png", "unable to save plaque image"};
    case StudyReportResults::Kind::Other:
        break;
    }
    return {nullptr, nullptr};
}

} // namespace

CarotidStudyReport::CarotidStudyReport(Printer printer, QString customisationFolder)
    : m_printer(std::move(printer)), m_customisationFolder(std::move(customisationFolder))
{
}

// Keeps the message and returns false, so that a caller can leave with one return statement.
bool CarotidStudyReport::fail(const QString& message)
{
    m_error = message;
    qDebug().noquote() << message;
    return false;
}

// For failures after the work folder has been created. A folder that cannot be removed gives only
// a warning; the message kept in m_error is still the original reason.
bool CarotidStudyReport::failInWorkFolder(QDir& workFolder, const QString& message)
{
    // The folder may already hold patient data.
    if (!workFolder.removeRecursively())
        qWarning().noquote() << "CarotidStudyReport: cannot remove the report folder" << workFolder.absolutePath();
    return fail(message);
}

// Returns true once the job has been handed to m_printer; what the printer makes of it is not
// reflected in the result. The checks before the work folder need no cleanup and use fail(); a
// failure after it has to go through failInWorkFolder().
bool CarotidStudyReport::exportReport(StudyEntity* study, const QUrl& fileUrl)
{
    m_error.clear();
    // Checked here as well as by every archive read below: the report gathers patient data first.
    if (!OVTModel::isAllowed(OVTModel::Access::Read))
        return fail(QStringLiteral("Error: the operator may not read the archive"));
    if (!study)
        return fail(QStringLiteral("Error creating study"));
    if (!fileUrl.isLocalFile())
        return fail(QStringLiteral("Error: URL doesn't point to a local file path"));
    // Made absolute at once, so the target no longer depends on the current directory when the
    // printer gets to it.
    const QString outputPdf = QFileInfo(fileUrl.toLocalFile()).absoluteFilePath();
    const StudyReportSet set = StudyReportSet::choose(m_customisationFolder);
    if (study->study_type() != carotidStudyType)
        return fail(QStringLiteral("Error: Report available for Carotid studies only"));
    Patient* patient = study->patient();
    if (!patient)
        return fail(QStringLiteral("Error creating patient"));

    QDir workFolder = ReportGenerator::createTempReportDir();
    if (!ReportGenerator::isUsableWorkDir(workFolder))
        return fail(QStringLiteral("Error creating the report folder"));

    QVariantMap values;
    studyreportidentity::insert(values, *study, *patient);
    // A negative age becomes 0, an age for which the distensibility models give no finite curves
    // and percentile() therefore returns 0.
    const int age = std::max(0, studyreportidentity::patientAge(*study, *patient));

    QSize logoSize;
    const QImage logo = PictureProvider::pictureProvider()->requestImage(
        QStringLiteral("institutes/%1").arg(study->institute_id()), &logoSize, QSize(512, 512));
    // A null image cannot be saved, so without a logo the export stops here, unlike with document
    // pictures, which may be absent.
    if (!logo.save(workFolder.filePath(QStringLiteral("institute_logo.png")), "PNG"))
        return failInWorkFolder(workFolder, QStringLiteral("Error saving institute image"));

    StudyReportResults results;
    // Fills results, so it has to come before summary(); fill() then adds the results to the
    // values that already hold the identity.
    addDocuments(*study, workFolder, results);
    const carotidreference::Sex sex = StudyReportResults::sexOf(patient->sex());
    const StudyReportResults::Summary summary = results.summary(sex, age);
    results.fill(values, summary);

    studyreportcharts::Marks marks;
    marks.sex = sex;
    // The age as the page shows it: "---" is none.
    marks.age = values.value(QStringLiteral("patient_age")).toString().toInt();
    marks.cImt = summary.cImt;
    marks.distensibility = summary.distensibility;
    marks.imtPercentile = summary.imtPercentile;
    marks.distensibilityPercentile = summary.distensibilityPercentile;
    marks.leftStenosis = summary.leftStenosis;
    marks.rightStenosis = summary.rightStenosis;
    studyreportcharts::drawAll(set, workFolder, marks);
    values.insert(QStringLiteral("report_footer"), footer());

    const QString script = set.scriptPath();
    // QFile::copy does not overwrite an existing file and reports that as a failure. The report
    // goes on without the script.
    if (script.isEmpty() || !QFile::copy(script, workFolder.filePath(scriptFileName)))
        qDebug() << "unable to copy js file";

    // The work folder is left in place on success, since the job refers to it and to the pictures
    // in it.
    StudyReportJob job;
    job.outputPdf = outputPdf;
    job.templatePath = set.templatePath();
    job.styleSheetPath = set.styleSheetPath();
    job.pictureFolder = set.pictureFolder();
    job.workFolder = workFolder;
    job.values = values;
    m_printer(job);
    return true;
}

// Adds each tagged document that loads to results and saves its picture, if its kind has one.
// Documents without a system tag are passed over silently; one that does not load is logged and
// left out, and the others still go in.
void CarotidStudyReport::addDocuments(StudyEntity& study, const QDir& workFolder, StudyReportResults& results)
{
    bool tagged = false;
    const QList<StudyDocument*> documents = study.documentList();
    for (StudyDocument* document : documents) {
        if (!document)
            continue;
        const QString label = firstSystemTag(*document);
        if (label.isEmpty())
            continue;
        // Set before loading, so the closing message speaks of missing tags only, not of tagged
        // documents that failed to load.
        tagged = true;
        // The archive's content, not edits in memory that were never saved.
        if (!document->load(document->id())) {
            qDebug() << "CarotidStudyReport: document" << document->id() << "does not load; left out of the report";
            continue;
        }
        QVariantMap documentValues;
        document->getDocValues(documentValues);
        const QString type = document->getDocumentType();
        const int number = results.add(type, label, documentValues);
        const PictureNaming naming = pictureNaming(StudyReportResults::kindOf(type));
        // Without a number or a file name pattern there is nothing to call the picture, so only
        // the values have been offered to the results.
        if (number < 0 || !naming.pattern)
            continue;
        // A variant that holds no image gives a null QImage, which is caught below. The number
        // from add() goes into the file name: an IMT document with number 2 is saved as
        // imt_image_2.png.
        const QImage picture = document->picture().value<QImage>();
        const QString file = workFolder.filePath(QString::fromLatin1(naming.pattern).arg(number));
        if (picture.isNull() || !picture.save(file, "PNG"))
            qDebug() << naming.failure;
    }
    if (!tagged)
        qDebug() << "no TAGS in documents";
}

// Builds the product line with the software version and, below it, the time of export. The labels
// are translated at each call, so they follow the translation installed at that moment, while the
// date stays in English.
QString CarotidStudyReport::footer()
{
    // The date in English whatever the locale: QDateTime::toString uses the C locale.
    return QLatin1String("\n\n\n") + QCoreApplication::translate("CarotidStudyReport", "Orvanta") + u' '
           + SettingsManager::softwareVersion() + u'\n'
           + QCoreApplication::translate("CarotidStudyReport", "Exported on") + u' '
           + QDateTime::currentDateTime().toString(QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP"));
}
