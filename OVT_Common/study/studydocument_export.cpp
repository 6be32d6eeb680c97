/*
 * Builds the delimited text exports of a document and writes them to local files. The public CSV
 * and TSV entry points only choose a separator and pass it down, so that header, results and data
 * lines of one file agree on it. The text is assembled from shared fields and the document's own
 * virtual parts, and empty shared values stop the export before a file is touched. A merged export
 * instead takes results lines collected beforehand and adds only header and footer around them.
 */
#include "study/studydocument.h"

#include "study/csvfields.h"

#include "archive/patient.h"
#include "settings/settingsmanager.h"
#include "study/studyentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

namespace {

constexpr char tabSeparator = '\t';

// Column names are fixed English texts: the exported files are read by other programs.
const char* const generalHeaders[] = {
    "Document ID",        "Document Type",     "Document Date",   "Document Time",
    "Document Tags",      "Patient ID",        "Patient First Name", "Patient Middle Name",
    "Patient Last Name",  "Patient Birth Date", "Patient Sex",    "Study ID",
    "Study Type",         "Study Date",        "Study Time",      "Study Protocols",
};

// Both formats have a fixed order whatever the locale: 5 March 2024 gives "03/05/2024", and five
// past two in the afternoon gives "14:05:00", since hh without an AM/PM mark counts 24 hours.
const QString dateFormat = QStringLiteral("MM/dd/yyyy");
const QString timeFormat = QStringLiteral("hh:mm:ss");

// Each field is followed by the separator, the last one too: "a" and "b" with ';' give "a;b;". The
// document's own fields can therefore be appended directly, and no line break is added here.
QString joinedFields(const QStringList& fields, char separator)
{
    QString line;
    for (const QString& field : fields) {
        line += StudyDocument::exportField(field, separator);
        line += QLatin1Char(separator);
    }
    return line;
}

// Reads through Qt's property system by name, so a name that the object doesn't have yields an
// empty text and not an error. A renamed property would silently empty its column.
QString propertyText(const QObject* object, const char* name)
{
    return object->property(name).toString();
}

bool isLocalExport(const QUrl& fileUrl)
{
    if (fileUrl.isLocalFile())
        return true;
    qDebug().noquote() << "StudyDocument: an export goes to local files only, not" << fileUrl.toDisplayString();
    return false;
}

// Writes `text` to the local file of `fileUrl`, replacing it.
bool writeExportFile(const QUrl& fileUrl, const QString& text)
{
    QFile file(fileUrl.toLocalFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug().noquote() << "StudyDocument: cannot write the export" << file.fileName() << "-" << file.errorString();
        return false;
    }
    QTextStream out(&file);
    if (file.isWritable())
        out << text;
    // The stream's flush moves its buffer into the file object, and the file's flush hands that to
    // the system. Both results are checked before closing, because a full disk may show up only at
    // this point.
    out.flush();
    if (out.status() == QTextStream::WriteFailed || !file.flush()) {
        qDebug().noquote() << "StudyDocument: writing the export" << file.fileName() << "failed -"
                           << file.errorString();
        return false;
    }
    file.close();
    return true;
}

} // namespace

char StudyDocument::csvSeparator()
{
    return csvfields::separator();
}

QString StudyDocument::exportField(const QString& value, char separator)
{
    return csvfields::field(value, separator);
}

bool StudyDocument::exportDataCsv(const QUrl& fileUrl)
{
    return exportData(fileUrl, csvSeparator());
}

bool StudyDocument::exportDataTsv(const QUrl& fileUrl)
{
    return exportData(fileUrl, tabSeparator);
}

bool StudyDocument::exportResultsCsv(const QUrl& file)
{
    return exportResults(file, csvSeparator());
}

bool StudyDocument::exportResultsTsv(const QUrl& file)
{
    return exportResults(file, tabSeparator);
}

// The results line ends with the document's own part, which brings the line break, so lines from
// several documents can be joined as they are before exportMergeResultsCsv takes them.
QString StudyDocument::exportGetMergeResultsCsv()
{
    const char separator = csvSeparator();
    const QString general = exportGetResultsGeneral(separator);
    return general.isEmpty() ? QString() : general + exportGetResultsDocument(separator);
}

QString StudyDocument::exportGetMergeResultsTsv()
{
    const QString general = exportGetResultsGeneral(tabSeparator);
    return general.isEmpty() ? QString() : general + exportGetResultsDocument(tabSeparator);
}

bool StudyDocument::exportMergeResultsCsv(const QUrl& fileUrl, QString mergedData)
{
    return exportMergeResults(fileUrl, mergedData, csvSeparator());
}

bool StudyDocument::exportMergeResultsTsv(const QUrl& fileUrl, QString mergedData)
{
    return exportMergeResults(fileUrl, mergedData, tabSeparator);
}

QString StudyDocument::exportText(char separator, bool withData)
{
    const QString general = exportGetResultsGeneral(separator);
    // Empty works as the failure mark: a successful exportGetResultsGeneral here holds 16
    // separators even if all its values are blank.
    if (general.isEmpty())
        return QString();
    QString text = exportGetHeaderGeneral(separator) + exportGetHeaderDocument(separator) + general
                   + exportGetResultsDocument(separator);
    // The results part already ends its line, so these three breaks leave three blank lines before
    // the per-frame data.
    if (withData)
        text += QLatin1String("\n\n\n") + exportGetDataDocument(separator);
    return text + exportGetFooter();
}

bool StudyDocument::exportResults(const QUrl& fileUrl, char separator)
{
    if (!isLocalExport(fileUrl))
        return false;
    // Built before the file is opened: a document without its study or patient leaves no file behind.
    const QString text = exportText(separator, false);
    return !text.isEmpty() && writeExportFile(fileUrl, text);
}

bool StudyDocument::exportData(const QUrl& fileUrl, char separator)
{
    if (!isLocalExport(fileUrl))
        return false;
    const QString text = exportText(separator, true);
    return !text.isEmpty() && writeExportFile(fileUrl, text);
}

bool StudyDocument::exportMergeResults(const QUrl& fileUrl, const QString& mergedData, char separator)
{
    if (!isLocalExport(fileUrl))
        return false;
    // `mergedData` goes in unparsed, so its lines must use this separator and the column order of
    // this document's headers. Unlike the single exports, this needs no study or patient.
    return writeExportFile(fileUrl, exportGetHeaderGeneral(separator) + exportGetHeaderDocument(separator)
                                        + mergedData + exportGetFooter());
}

QString StudyDocument::exportGetHeaderGeneral(char separator)
{
    QStringList names;
    for (const char* name : generalHeaders)
        names.append(QLatin1String(name));
    return joinedFields(names, separator);
}

QString StudyDocument::exportGetFooter()
{
    // The date in English whatever the locale: QDateTime::toString uses the C locale.
    return QLatin1String("\n\n\n") + QCoreApplication::translate("StudyDocument", "Orvanta") + u' '
           + SettingsManager::softwareVersion() + u'\n' + QCoreApplication::translate("StudyDocument", "Exported on")
           + u' ' + QDateTime::currentDateTime().toString(QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP"));
}

QString StudyDocument::exportGetResultsGeneral(char separator)
{
    StudyEntity* owner = study();
    if (!owner) {
        qDebug() << "Error creating study";
        return QString();
    }
    Patient* patient = owner->patient();
    if (!patient) {
        qDebug() << "Error creating patient";
        return QString();
    }
    // Times are shown in the local zone, which can change the day too: 23:30 UTC on 03/05 becomes
    // 01:30 on 03/06 at UTC+2.
    const QDateTime documentDate = creation_date().toLocalTime();
    const QDateTime studyDate = owner->creation_date().toLocalTime();
    // The order must match generalHeaders entry for entry, 16 in both; a value added, removed or
    // moved here needs the same change there, or later columns get wrong titles. The birth date is
    // not moved to local time, and a missing one gives an empty field.
    const QStringList values = {
        getIdDate(),
        getDocumentFriendlyType(),
        documentDate.toString(dateFormat),
        documentDate.toString(timeFormat),
        getTags(),
        propertyText(patient, "id_ovt"),
        propertyText(patient, "first_name"),
        propertyText(patient, "middle_name"),
        propertyText(patient, "last_name"),
        patient->property("birthdate").toDate().toString(dateFormat),
        propertyText(patient, "sex"),
        owner->getIdDate(),
        owner->study_type(),
        studyDate.toString(dateFormat),
        studyDate.toString(timeFormat),
        getProtocols(),
    };
    return joinedFields(values, separator);
}
