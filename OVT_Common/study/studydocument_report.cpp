/*
 * Produces the PDF report of a document by gathering named values, putting pictures into a
 * temporary work folder and handing both to the shared ReportGenerator. The blocking and the
 * background variants share startReport and differ only in the generator call at its end. The
 * outcome travels by signal: the generator's completion reaches manageReportComplete, which passes
 * it on as exportReportComplete. A failure before the handover emits that signal with false as
 * well.
 */
#include "study/studydocument.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/recordpicture.h"
#include "archive/user.h"
#include "report/reportgenerator.h"
#include "study/studyentity.h"

#include <QDebug>
#include <QFileInfo>

namespace {

using KeysAndProperties = QList<QPair<const char*, const char*>>;

// The address keys that patients and institutes share.
const KeysAndProperties addressKeys = {{"street", "address_street"},   {"number", "address_number"},
                                       {"city", "address_city"},       {"zip", "address_zip"},
                                       {"region", "address_region"},   {"country", "address_country"},
                                       {"telephone", "telephone_number"}};

const QString reportDateFormat = QStringLiteral("MM/dd/yyyy h:mm AP");

// Gives local time on a 12-hour clock, such as "03/05/2024 2:05 PM"; an invalid date gives an
// empty text.
QString reportDate(const QDateTime& date)
{
    return date.toLocalTime().toString(reportDateFormat);
}

// The keys `prefix` + each suffix, from the properties of `object` (their stored values).
void insertProperties(QVariantMap& values, const QString& prefix, const QObject& object,
                      const KeysAndProperties& keysAndProperties)
{
    // With the prefix "patient_", the pair {"street", "address_street"} stores the property
    // address_street under "patient_street". A key already in the map is replaced.
    for (const auto& [key, property] : keysAndProperties)
        values.insert(prefix + QLatin1String(key), object.property(property));
}

// The operator of `id` under `prefix`; nothing when there is none or it does not load.
void insertOperator(QVariantMap& values, const QString& prefix, int id)
{
    // An id of -1 stands for no operator. The keys are then absent from the map, not present with
    // blank values, and the same holds after a failed load.
    if (id == -1)
        return;
    // This object lives only for the call; the map keeps the property values themselves, so
    // nothing in it refers back to the user.
    User user;
    if (!user.load(id))
        return;
    insertProperties(values, prefix, user,
                     {{"first_name", "first_name"},
                      {"middle_name", "middle_name"},
                      {"last_name", "last_name"},
                      {"birthdate", "birthdate"},
                      {"telephone", "telephone_number"},
                      {"email", "email"}});
}

void insertInstitute(QVariantMap& values, int id)
{
    if (id == -1)
        return;
    Institute institute;
    if (!institute.load(id))
        return;
    const QString prefix = QStringLiteral("institute_");
    insertProperties(values, prefix, institute, {{"name", "name"}});
    insertProperties(values, prefix, institute, addressKeys);
    insertProperties(values, prefix, institute, {{"fax", "fax_number"}, {"email", "email"}});
}

// Only the exact texts "M" and "F" are recognised; an empty or other value becomes "-". The
// delimited exports write the stored value untranslated.
QString translatedSex(const QString& sex)
{
    if (sex == QLatin1String("M"))
        return StudyDocument::tr("M");
    if (sex == QLatin1String("F"))
        return StudyDocument::tr("F");
    return StudyDocument::tr("-");
}

} // namespace

bool StudyDocument::exportReport(QUrl fileUrl)
{
    return startReport(fileUrl, false);
}

bool StudyDocument::exportReportAsync(QUrl fileUrl)
{
    return startReport(fileUrl, true);
}

bool StudyDocument::startReport(const QUrl& fileUrl, bool inBackground)
{
    // Emits the signal besides returning false, so a listener that waits only for
    // exportReportComplete also learns of an early failure. The signal goes out before startReport
    // returns.
    const auto fail = [this](const char* message) {
        qDebug() << message;
        emit exportReportComplete(false);
        return false;
    };

    if (!fileUrl.isLocalFile())
        return fail("Error: URL doesn't point to a local file path");
    // Made absolute at once, so that a relative path doesn't depend on the current directory at
    // the time a background report is printed.
    const QString pdfPath = QFileInfo(fileUrl.toLocalFile()).absoluteFilePath();

    StudyEntity* owner = study();
    if (!owner)
        return fail("Error creating study");
    Patient* patient = owner->patient();
    if (!patient)
        return fail("Error creating patient");

    QVariantMap values;
    values.insert(QStringLiteral("document_ID"), getIdDate());
    values.insert(QStringLiteral("study_ID"), owner->getIdDate());
    values.insert(QStringLiteral("study_creation_date"), reportDate(owner->creation_date()));
    values.insert(QStringLiteral("study_modification_date"), reportDate(owner->modification_date()));
    values.insert(QStringLiteral("study_type"), owner->study_type());
    values.insert(QStringLiteral("document_type"), getDocumentFriendlyType());
    values.insert(QStringLiteral("document_creation_date"), reportDate(creation_date()));
    values.insert(QStringLiteral("document_modification_date"), reportDate(modification_date()));
    values.insert(QStringLiteral("patient_id_ovt"), patient->property("id_ovt"));
    values.insert(QStringLiteral("patient_sex"), translatedSex(patient->sex()));
    // A patient with no name at all gets a single "---" in place of three. If even one part is
    // filled in, all three are passed as stored, blanks included.
    if (patient->first_name().isEmpty() && patient->middle_name().isEmpty() && patient->last_name().isEmpty()) {
        values.insert(QStringLiteral("patient_first_name"), QStringLiteral("---"));
        values.insert(QStringLiteral("patient_middle_name"), QString());
        values.insert(QStringLiteral("patient_last_name"), QString());
    } else {
        insertProperties(values, QStringLiteral("patient_"), *patient,
                         {{"first_name", "first_name"}, {"middle_name", "middle_name"}, {"last_name", "last_name"}});
    }
    const QDateTime birthdate = patient->birthdate();
    values.insert(QStringLiteral("patient_birthdate"),
                  birthdate.isNull() ? QStringLiteral("--") : birthdate.date().toString(QStringLiteral("MM/dd/yyyy")));
    insertProperties(values, QStringLiteral("patient_"), *patient, addressKeys);
    insertProperties(values, QStringLiteral("patient_"), *patient, {{"email", "email"}});
    // The study log's age: birthdays counted on the study's local date.
    const int age = birthdate.isNull() ? -1 : owner->patientAgeAtStudyTime();
    // Any negative age means unknown and prints "---", as for a missing birth date, which gives
    // -1. Zero is a real age and prints "0".
    values.insert(QStringLiteral("patient_age"), age < 0 ? QStringLiteral("---") : QString::number(age));
    insertOperator(values, QStringLiteral("creator_"), creator_id());
    insertOperator(values, QStringLiteral("last_modifier_"), last_modifier_id());
    insertInstitute(values, owner->institute_id());
    values.insert(QStringLiteral("document_tags"), getTags());
    values.insert(QStringLiteral("study_protocols"), getProtocols());
    values.insert(QStringLiteral("report_footer"), exportGetFooter());

    QDir workDir = ReportGenerator::createTempReportDir();
    // Up to here nothing is on disk, so plain `fail` is enough; once the folder is usable,
    // failures must go through failInWorkDir.
    if (!ReportGenerator::isUsableWorkDir(workDir))
        return fail("Error creating the report folder");
    // The folder holds patient data: it goes unless the generator takes it over.
    const auto failInWorkDir = [&](const char* message) {
        if (!workDir.removeRecursively())
            qWarning().noquote() << "StudyDocument: cannot remove the report folder" << workDir.absolutePath();
        return fail(message);
    };

    const QImage logo = archive::recordPicture(QStringLiteral("institutes"), QString::number(owner->institute_id()),
                                               QSize(512, 512));
    // QImage::save returns false for a null image, so the report needs a picture here and stops
    // without one.
    if (!logo.save(workDir.filePath(QStringLiteral("institute_logo.png"))))
        return failInWorkDir("Error saving institute image");
    // Runs after the shared values are in, so a document can read or replace them, and its
    // pictures go beside the logo.
    if (!fillReport(values, workDir))
        return failInWorkDir("Error filling in report");

    ReportGenerator* generator = ReportGenerator::reportGenerator();
    // The completion of a report still printing is not this one's.
    generator->finishPrinting();
    // Connected after finishPrinting, so an earlier report's completion isn't taken for this one,
    // and before the generator starts, so a completion sent during the call isn't missed.
    connect(generator, &ReportGenerator::completed, this, &StudyDocument::manageReportComplete);
    const QString templateLocation = getReportTemplateLocation();
    const QString styleLocation = getReportStyleLocation();
    const QString imagesLocation = getReportImgLocation();
    if (inBackground)
        generator->generateAsync(pdfPath, templateLocation, styleLocation, imagesLocation, workDir, values);
    else
        generator->generate(pdfPath, templateLocation, styleLocation, imagesLocation, workDir, values);
    // True means that the report was handed over, not that the PDF exists; the result comes with
    // exportReportComplete. The work folder is no longer removed here.
    return true;
}

void StudyDocument::manageReportComplete(bool result)
{
    ReportGenerator* generator = ReportGenerator::reportGenerator();
    // The slot is public, and sender() is null in a direct call, so only a signal from the shared
    // generator passes.
    if (sender() != generator)
        return;
    // Only the first completion of a run counts: a failing preview may follow a printed report.
    disconnect(generator, &ReportGenerator::completed, this, nullptr);
    // Emitted after the disconnect, so a listener may start the next report from this signal
    // without its new connection being dropped.
    emit exportReportComplete(result);
}
