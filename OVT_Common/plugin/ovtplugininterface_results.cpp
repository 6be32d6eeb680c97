// Results exports and merges (the work is ResultsExport's) and the report generator's hand-over.

#include "plugin/ovtplugininterface.h"

#include "plugin/resultsexport.h"
#include "report/reportgenerator.h"
#include "study/studydocument.h"
#include "study/studyentity.h"

#include <QDebug>

namespace {

// The study's related rows are made here, on the calling thread, so that the pool job only reads them.
void prepareStudy(StudyEntity* study)
{
    study->patient();
    study->creator();
    study->lastModifier();
    study->institute();
}

// Logs why an operation did not start and returns false, so that a caller can refuse in one
// statement.
bool refused(const char* operation, const char* reason)
{
    qWarning().noquote() << QStringLiteral("OVTPluginInterface::%1: %2")
                                .arg(QLatin1String(operation), QLatin1String(reason));
    return false;
}

} // namespace

// Returns whether the job started. The text sent with studyDocsExportComplete lists the documents
// that were not written and is empty when all were.
bool OVTPluginInterface::exportDocsStudy(QUrl destDir, StudyEntity* study, QString exportType)
{
    if (!study)
        return refused("exportDocsStudy", "no study");
    // Must come before the start: once the job runs, the related rows are expected to exist
    // already.
    prepareStudy(study);
    return m_docsExportJob.start(
        [this, destDir, study, exportType, use = study->jobUse()]() mutable {
            const QString failed = processExportDocsStudy(destDir, study, exportType);
            // The use is given up on the pool thread as soon as the work is done, before the
            // completion signal. The lambda is mutable because this changes its captured copy.
            use.reset();
            return failed;
        },
        [this] { emit studyDocsExportComplete(m_docsExportJob.result()); });
}

// A null study gives the same empty text as an export without failures.
QString OVTPluginInterface::processExportDocsStudy(QUrl destDir, StudyEntity* study, QString exportType)
{
    return study ? ResultsExport::exportDocuments(destDir, *study, exportType) : QString();
}

// Shares m_mergeJob with mergeDocsStudyResults, but each passes its own completion callback, so
// the result arrives with the signal that fits the call.
bool OVTPluginInterface::mergeDocumentResults(StudyDocument* pDoc, QString exportType)
{
    if (!pDoc)
        return refused("mergeDocumentResults", "no document");
    // A document without a study is still merged; there are just no related rows to make ready.
    if (StudyEntity* study = pDoc->study())
        prepareStudy(study);
    return m_mergeJob.start(
        [this, pDoc, exportType, use = pDoc->jobUse()]() mutable {
            const QString row = processMergeDocuments(pDoc, exportType);
            use.reset();
            return row;
        },
        [this] { emit documentMergeComplete(m_mergeJob.result()); });
}

QString OVTPluginInterface::processMergeDocuments(StudyDocument* pDoc, QString exportType)
{
    return pDoc ? ResultsExport::mergeDocument(*pDoc, exportType) : QString();
}

bool OVTPluginInterface::mergeDocsStudyResults(StudyEntity* study, QString exportType)
{
    if (!study)
        return refused("mergeDocsStudyResults", "no study");
    prepareStudy(study);
    return m_mergeJob.start(
        [this, study, exportType, use = study->jobUse()]() mutable {
            const QString rows = processMergeDocsStudy(study, exportType);
            use.reset();
            return rows;
        },
        [this] { emit studyDocsMergeComplete(m_mergeJob.result()); });
}

QString OVTPluginInterface::processMergeDocsStudy(StudyEntity* study, QString exportType)
{
    return study ? ResultsExport::mergeStudy(*study, exportType) : QString();
}

// Unlike the exports above, this writes the file on the calling thread and returns the real
// outcome.
bool OVTPluginInterface::exportStudiesLog(QUrl destDir, QString data, bool bSingle)
{
    return ResultsExport::writeStudiesLog(destDir, data, bSingle);
}

QDir OVTPluginInterface::getTempReportDir() const
{
    return ReportGenerator::createTempReportDir();
}

// The generator is shared, so its completion is connected for each run and released in
// manageReportComplete. The unique connection keeps a second call before completion from reporting
// twice.
void OVTPluginInterface::generateReport(QString outputPdf, QString templatePath, QString stylePath,
                                        QString imagesPath, QDir& workDir, const QVariantMap& values)
{
    ReportGenerator* generator = ReportGenerator::reportGenerator();
    // Connected before generate(), so that a completion during that call is not missed.
    connect(generator, &ReportGenerator::completed, this, &OVTPluginInterface::manageReportComplete,
            Qt::UniqueConnection);
    generator->generate(outputPdf, templatePath, stylePath, imagesPath, workDir, values);
}

void OVTPluginInterface::manageReportComplete(bool result)
{
    // Only the first completion of a run: a later one of the same run (the preview's) is not ours.
    ReportGenerator* generator = ReportGenerator::reportGenerator();
    // sender() is null when this is called as a plain method, which therefore reports nothing.
    if (sender() != generator)
        return;
    // Disconnected before the signal goes out: a receiver that starts the next report right away
    // makes a new connection, which a later disconnect would take away again.
    disconnect(generator, &ReportGenerator::completed, this, &OVTPluginInterface::manageReportComplete);
    emit exportStudyReportComplete(result);
}
