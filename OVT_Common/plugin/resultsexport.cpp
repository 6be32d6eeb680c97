/*
 * Turns a study's analysis documents into CSV or TSV files or merge rows, and writes the study
 * log. The type name given by the caller is looked up in one table, which yields both the file
 * suffix and the StudyDocument method to call. For a whole study, each document is loaded from the
 * archive before it is used, and one that fails is reported or left out while the rest go on.
 * Merges return text and write no file. No state is kept between calls.
 */
#include "plugin/resultsexport.h"

#include "study/studydocument.h"
#include "study/studyentity.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace {

// None stands for no export and has no entry in the table below.
enum class ExportKind { None, ResultsCsv, ResultsTsv, DataCsv, DataTsv };

struct ExportType
{
    const char* name;
    const char* suffix;
    ExportKind kind;
};

// The names are compared case-sensitively: "csv" is not a type.
constexpr ExportType exportTypes[] = {
    {"CSV", "_results.csv", ExportKind::ResultsCsv},
    {"TSV", "_results.tsv", ExportKind::ResultsTsv},
    {"CSVinstant", "_data.csv", ExportKind::DataCsv},
    {"TSVinstant", "_data.tsv", ExportKind::DataTsv},
};

// Returns null for an unknown name. The pointer leads into the constant table, so it stays valid
// and is not to be deleted.
const ExportType* findExportType(const QString& name)
{
    for (const ExportType& type : exportTypes) {
        if (name == QLatin1String(type.name))
            return &type;
    }
    return nullptr;
}

// Without a default label, compilers can warn when a new kind has no case here.
bool writeDocumentExport(StudyDocument* document, ExportKind kind, const QUrl& file)
{
    switch (kind) {
    case ExportKind::ResultsCsv:
        return document->exportResultsCsv(file);
    case ExportKind::ResultsTsv:
        return document->exportResultsTsv(file);
    case ExportKind::DataCsv:
        return document->exportDataCsv(file);
    case ExportKind::DataTsv:
        return document->exportDataTsv(file);
    case ExportKind::None:
        break;
    }
    return false;
}

// Skips entries that hold no document pointer, so callers can use each element without a null
// check.
QList<StudyDocument*> documentsOf(const StudyEntity* study)
{
    QList<StudyDocument*> documents;
    for (const QVariant& value : study->documents()) {
        if (auto* document = value.value<StudyDocument*>())
            documents << document;
    }
    return documents;
}

// An id code as a part of a file name. Codes of imported documents are outside input: anything but
// letters, digits, '-' and '_' would reach out of the export's folder.
QString fileNamePart(const QString& idCode)
{
    // Replaces character by character, so the length stays: "A/1 b" becomes "A_1_b". Different
    // codes can end up equal, as "A/1" and "A_1" do.
    QString part = idCode;
    for (QChar& c : part) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            c = u'_';
    }
    return part;
}

} // namespace

QString ResultsExport::exportDocuments(const QUrl& destDir, const StudyEntity& study, const QString& exportType)
{
    QString result;
    const ExportType* type = findExportType(exportType);
    // The loop still runs for an unknown type, so that the result names every document as not
    // written.
    if (!type)
        qDebug() << "Unknown export type";
    QSet<QString> usedNames;
    for (StudyDocument* document : documentsOf(&study)) {
        // A document that cannot be read again is not exported from what memory still holds.
        bool written = false;
        if (type && document->load(-1)) {
            QString name = destDir.toString() + u'_' + fileNamePart(document->getIdDate());
            // Two documents with one id code (imported ones can have it) keep a file each.
            if (usedNames.contains(name))
                name += u'_' + QString::number(document->id());
            usedNames.insert(name);
            written = writeDocumentExport(document, type->kind,
                                          QUrl(name + QLatin1String(type->suffix), QUrl::TolerantMode));
        } else if (type) {
            qWarning() << "OVTPluginInterface::processExportDocsStudy: document" << document->id()
                       << "could not be reloaded";
        }
        // Covers an unknown type, a failed reload and a failed write alike. The line shows the
        // code as stored, not the cleaned file name.
        if (!written)
            result += QStringLiteral("Doc ID: ") + document->getIdDate() + u'\n';
    }
    return result;
}

// Does not load the document; mergeStudy does that before calling. The instant types of the export
// table are unknown here.
QString ResultsExport::mergeDocument(StudyDocument& document, const QString& exportType)
{
    if (exportType == QLatin1String("CSV"))
        return document.exportGetMergeResultsCsv();
    if (exportType == QLatin1String("TSV"))
        return document.exportGetMergeResultsTsv();
    qDebug() << "Unknown export type";
    return {};
}

QString ResultsExport::mergeStudy(const StudyEntity& study, const QString& exportType)
{
    QString rows;
    for (StudyDocument* document : documentsOf(&study)) {
        if (!document->load(-1)) {
            qWarning() << "OVTPluginInterface::processMergeDocsStudy: document" << document->id()
                       << "could not be reloaded";
            // The rows of the other documents are still returned; the gap shows only in the log.
            continue;
        }
        rows += mergeDocument(*document, exportType);
    }
    return rows;
}

bool ResultsExport::writeStudiesLog(const QUrl& destDir, const QString& data, bool bSingle)
{
    // A URL that names no local folder would put the log into the current folder.
    if (!destDir.isLocalFile()) {
        qWarning() << "OVTPluginInterface::exportStudiesLog: the destination is not a local folder";
        return false;
    }
    // Cleaning drops a trailing slash, which path() depends on: "/out/a" has the parent "/out",
    // while "/out/a/" would give "/out/a".
    QString folder = QDir::cleanPath(destDir.toLocalFile());
    if (bSingle)
        folder = QFileInfo(folder).path();
    // The name goes down to the millisecond, and UTC keeps a clock change from repeating an hour
    // of names.
    const QString name = QStringLiteral("exportReport_%1.csv")
                             .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyMMddhhmmsszzz")));
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qWarning().noquote() << QStringLiteral("Error exporting study log data: ") + file.fileName() + u' '
                                    + file.errorString();
        return false;
    }
    QTextStream out(&file);
    out << StudyEntity::exportLogGetHeader() << data;
    out.flush();
    // Both buffers are emptied while errors can still be reported: first the stream's, then the
    // file's. A full disk noticed only at closing would go unseen.
    if (out.status() != QTextStream::Ok || !file.flush()) {
        qWarning().noquote() << QStringLiteral("Error writing study log data: ") + file.fileName();
        return false;
    }
    return true;
}
