#pragma once

#include <QDir>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class StudyDocument;
class StudyEntity;
class StudyReportResults;

// What the whole-study report hands to the printer: the filled value map, the pictures in the work
// folder and the report set's template, style sheet and picture folder.
struct StudyReportJob
{
    QString outputPdf;
    QString templatePath;
    QString styleSheetPath;
    QString pictureFolder;
    QDir workFolder{QString()};
    QVariantMap values;
};

// The patient-facing report of a whole carotid study: from every document carrying a system tag, the
// mean cIMT with the arterial age and its percentile, the mean distensibility with its percentile and
// the largest linear stenosis of each side, per-document details with their pictures, notes and the
// people of the study; printed through the report set's template.
//
// Each report is independent: a new work folder, value map and pictures. The work folder holds patient
// data: it is removed when the report stops before printing; once handed to the printer, the printer
// removes it (the report generator does, also after a failure).
class CarotidStudyReport
{
public:
    // Prints a prepared report; its completion is the printer's to announce.
    using Printer = std::function<void(StudyReportJob& job)>;

    // `customisationFolder` may hold a report set replacing the built-in one (empty: none).
    CarotidStudyReport(Printer printer, QString customisationFolder);

    // Builds the report of `study` for the PDF at `fileUrl` and hands it to the printer. False, with
    // errorMessage() logged, when it stops before: no operator allowed to read the archive, no study,
    // no local file, a study of another kind, no patient, no work folder or no institute picture.
    bool exportReport(StudyEntity* study, const QUrl& fileUrl);

    QString errorMessage() const { return m_error; }

private:
    bool fail(const QString& message);
    bool failInWorkFolder(QDir& workFolder, const QString& message);
    // Reloads each document with a system tag and adds it, saving its picture.
    void addDocuments(StudyEntity& study, const QDir& workFolder, StudyReportResults& results);
    static QString footer();

    Printer m_printer;
    QString m_customisationFolder;
    QString m_error;
};
