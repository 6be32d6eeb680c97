/*
 * Collects field names and values in two parallel lists and writes them as the two lines of one
 * file. The constructor asks for the read right and, if it is given, takes the fields shared by
 * all documents; the caller then adds its own and calls write(). The add methods all end in
 * addField(), which appends to both lists at once, so a name and its value keep the same position.
 * Without the right the common fields are not taken and write() refuses.
 */
#include "study/exchangeoutputfile.h"

#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "services/savefile.h"
#include "study/documentvalues.h"
#include "study/inputcommandprocessor.h"
#include "study/studydocument.h"
#include "study/studyentity.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <iterator>

namespace {

const QString dateFormat = QStringLiteral("yyyy/MM/dd");
const QString timeFormat = QStringLiteral("hh:mm:ss");

// The order is binding: addCommonFields() pairs these names by index with the values it gathers,
// so a new name needs its value at the same place.
const char* const commonNames[] = {
    "DocumentID",       "DocumentType",     "DocumentDate",     "DocumentTime",     "PatientID",
    "PatientFirstName", "PatientMiddleName", "PatientLastName", "PatientBirthDate", "PatientSex",
    "StudyID",          "StudyType",        "StudyDate",        "StudyTime",
};
constexpr int commonCount = int(std::size(commonNames));
// Index of "StudyID": four document fields and six patient fields come before it.
constexpr int firstStudyField = 10;

void logFailure(const QString& className, const QString& reason)
{
    qDebug().noquote() << className + QStringLiteral("::exportToUI:") << reason;
}

} // namespace

// metaObject() is virtual, so the log lines name the concrete document class rather than the base.
ExchangeOutputFile::ExchangeOutputFile(StudyDocument& document)
    : m_className(QLatin1String(document.metaObject()->className()))
{
    qDebug().noquote() << m_className + QStringLiteral("::exportToUI");
    // Asked once, here; write() relies on this answer and does not ask again.
    m_allowed = OVTModel::isAllowed(OVTModel::Access::Read);
    if (m_allowed)
        addCommonFields(document);
}

void ExchangeOutputFile::addCommonFields(StudyDocument& document)
{
    QStringList values;
    values.reserve(commonCount);
    // Converted once, so that the date and the time below come from the same local instant.
    const QDateTime documentDate = document.creation_date().toLocalTime();
    values << document.getIdDate() << document.getDocumentType() << documentDate.toString(dateFormat)
           << documentDate.toString(timeFormat);

    StudyEntity* study = document.study();
    // The patient is reached only through the study, so a document without a study has no patient
    // fields either.
    Patient* patient = study ? study->patient() : nullptr;
    if (!study)
        qDebug() << "Error creating study";
    else if (!patient)
        qDebug() << "Error creating patient";
    if (patient) {
        // A calendar date: no time zone moves it.
        const QDate birthdate = patient->birthdate().date();
        values << patient->idOvt() << patient->first_name() << patient->middle_name() << patient->last_name()
               << (birthdate.isValid() ? birthdate.toString(dateFormat) : QString()) << patient->sex();
    }
    // Fills the gap of a missing patient: four values are there, six empty ones follow, and the
    // study values still start at index 10.
    while (values.size() < firstStudyField)
        values << QString();
    if (study) {
        const QDateTime studyDate = study->creation_date().toLocalTime();
        values << study->getIdDate() << study->study_type() << studyDate.toString(dateFormat)
               << studyDate.toString(timeFormat);
    }
    // Without a study this adds the last four empty values, so that the loop below finds a value
    // for each name.
    while (values.size() < commonCount)
        values << QString();

    for (int i = 0; i < commonCount; ++i)
        addField(QLatin1String(commonNames[i]), values.at(i));
}

void ExchangeOutputFile::addField(const QString& name, const QString& value)
{
    m_names << name;
    // Only the value is cleaned. The name goes in as given, so callers must pass names without
    // commas or line breaks.
    m_values << fieldText(value);
}

void ExchangeOutputFile::addText(const QString& name, const QString& value)
{
    addField(name, value);
}

void ExchangeOutputFile::addFixed(const QString& name, double value, int decimals)
{
    addField(name, documentvalues::exchangeFixed(value, decimals));
}

void ExchangeOutputFile::addGeneral(const QString& name, double value)
{
    addField(name, documentvalues::exchangeGeneral(value));
}

void ExchangeOutputFile::addInteger(const QString& name, int value)
{
    addField(name, documentvalues::exchangeInteger(value));
}

QString ExchangeOutputFile::text() const
{
    const QString between = QLatin1String(separator);
    // Names A and B with the values 1 and 2 give "A, B\n1, 2\n".
    return m_names.join(between) + u'\n' + m_values.join(between) + u'\n';
}

bool ExchangeOutputFile::write() const
{
    if (!m_allowed) {
        logFailure(m_className, QStringLiteral("the operator may not read the archive"));
        return false;
    }
    QDir folder(getDataLocationDirectory());
    const QString folderName = QLatin1String(InputCommandProcessor::exchangeFolderName);
    // The data folder itself is not created here; only the exchange folder below it is.
    if (!folder.exists()) {
        logFailure(m_className, QStringLiteral("no data folder"));
        return false;
    }
    // mkdir() does not move the QDir into the new folder, hence the second cd().
    if (!folder.cd(folderName) && !(folder.mkdir(folderName) && folder.cd(folderName))) {
        logFailure(m_className, QStringLiteral("cannot make the folder ") + folderName);
        return false;
    }
    // A link would carry patient data to wherever it points.
    const QString path = folder.filePath(QLatin1String(fileName));
    const QFileInfo existing(path);
    // exists() follows a link and is false for one whose target is gone, so isSymLink() has to be
    // asked separately.
    if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
        logFailure(m_className, QStringLiteral("not a plain file: ") + path);
        return false;
    }
    // Until the commit the bytes go to a temporary file, so each return before it leaves the
    // earlier output untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logFailure(m_className, QStringLiteral("cannot open ") + path + QStringLiteral(" - ") + file.errorString());
        return false;
    }
    const QByteArray bytes = text().toUtf8();
    // A short write counts as a failure, and the commit is then not tried.
    if (file.write(bytes) != bytes.size() || !ovt::commitSaveFile(file)) {
        logFailure(m_className, QStringLiteral("cannot write ") + path + QStringLiteral(" - ") + file.errorString());
        return false;
    }
    return true;
}

QString ExchangeOutputFile::fieldText(const QString& value)
{
    // Commas and line breaks, with the blanks and further breaks that follow them.
    static const QString breakCharacters =
        QStringLiteral(",\\r\\n\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}");
    static const QRegularExpression breaks(QStringLiteral("[ \\t]*[%1][ \\t%1]*").arg(breakCharacters));
    // "a, \r\n b" becomes "a b", as the whole run is one match. Blanks with no comma or break
    // among them stay as they are.
    QString text = value;
    return text.replace(breaks, QStringLiteral(" "));
}
