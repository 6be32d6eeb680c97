#pragma once

#include <QString>
#include <QUrl>

class StudyDocument;
class StudyEntity;

// The results exports and merges of the analysis documents, as the plug-in interface offers them. Each
// document is read again from the archive first: one that cannot be is not exported from what memory
// still holds. They run on a pool thread while the caller holds a use of the study or document.
class ResultsExport
{
public:
    // One file per document of `study`, named `destDir` + "_" + the document's id code + the type's
    // suffix ("CSV" "_results.csv", "TSV" "_results.tsv", "CSVinstant" "_data.csv", "TSVinstant"
    // "_data.tsv"); a "Doc ID: <code>" line for every document not written.
    static QString exportDocuments(const QUrl& destDir, const StudyEntity& study, const QString& exportType);
    // The merge row of one document for "CSV" or "TSV"; empty (logged) for another type.
    static QString mergeDocument(StudyDocument& document, const QString& exportType);
    // The merge rows of every document of `study` that reads again.
    static QString mergeStudy(const StudyEntity& study, const QString& exportType);
    // "exportReport_<UTC time>.csv" in the local folder `destDir` (its parent folder when `single`):
    // the study log's header line, then `data`. False, with a log line, when it cannot be written.
    static bool writeStudiesLog(const QUrl& destDir, const QString& data, bool single);
};
