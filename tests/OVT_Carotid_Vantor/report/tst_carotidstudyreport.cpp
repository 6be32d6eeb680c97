/*
 * Tests the carotid study report at three depths: the job and work folder it hands to a printer
 * callback, the text of the PDF that wkhtmltopdf makes of it, and the plug-in call with its
 * completion signal. Tests store a patient and a tagged study in a test archive, export it and
 * compare the outcome with literal values. Of the two printer helpers, one records the job and
 * deletes the work folder, the other runs the process-wide report generator. Setup must succeed
 * first, because the stored studies refer to the operator, institute and tag ids it saves.
 */
#include "ovt_pdftext.h"
#include "ovt_testmain.h"

#include "../../OVT_Common/study/studyfixture.h"
#include "../documents/carotiddocumentfactory.h"

#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "plugin/ovtcarotidvantor.h"
#include "report/carotidstudyreport.h"
#include "report/studyreportset.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/tag.h"
#include "drawing/drawingregistration.h"
#include "drawing/plaquedata.h"
#include "plugin/documentfactory.h"
#include "report/reportgenerator.h"
#include "settings/configflags.h"
#include "study/studytypes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace ovt::test;

namespace {

// The system tags that make a document count in the report, which labels them "Anterior Left",
// "Anterior Right" and "Posterior Left". They are negative, while a tag saved by an operator gets
// an id above 0, so the two kinds cannot collide in documents_tags.
constexpr int anteriorLeft = -1;
constexpr int anteriorRight = -2;
constexpr int posteriorLeft = -3;

// One flat, opaque colour, so that a single pixel read back from the work folder is enough to tell
// which document a picture came from.
QImage documentPicture(QColor colour)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Returned unsaved; storedStudy() adds it to a study and saves it. Only the mean varies between
// tests. The maximum stays at 0.5 whatever mean is passed, which is why expected value lists read
// "0.600;0.500".
StudyDocument* imtDocument(double meanImt, bool withPicture = true)
{
    auto* document = new OVTCarotidDocumentIMT;
    document->setProperty("meanIMT", meanImt);
    document->setProperty("minIMT", 0.3);
    document->setProperty("maxIMT", 0.5);
    document->setProperty("meanDiameter", 6.25);
    document->setProperty("diameter_CalibrationValue", 12.5);
    if (withPicture)
        document->setPicture(documentPicture(Qt::darkCyan));
    return document;
}

// Sets no picture on purpose: valueMapAndPictures() relies on this document to reach the
// placeholder card and the log message about the unsaved image.
StudyDocument* stiffnessDocument(double meanImt, double distensibility)
{
    auto* document = new OVTCarotidDocumentStiffnessAndIMT;
    // Both series get the same 301 samples, with the diameter swinging between 5.5 and 6.5. The
    // thickness samples are all 0.6 while the mean is set separately, so a report that shows 0.401
    // has printed the stored mean and not one recomputed from the samples.
    for (int i = 0; i < 301; ++i) {
        document->instantDiameterPtr()->append(6.0 + 0.5 * std::sin(i / 6.0));
        document->imtPtr()->append(0.6);
    }
    document->setEndTime(12.0);
    document->setMaxDuration(10.0);
    document->setCalibrationValue(12.5);
    document->setMeanImt(meanImt);
    document->setMaxImt(0.7);
    document->setMeanDiameter(6.25);
    document->setDistension(0.8);
    document->setDistensibility(distensibility);
    return document;
}

// Fills only the two figures the report prints for a plaque; the other fields keep what the
// default constructor gives them.
PlaqueData plaque(double area, double perimeter)
{
    PlaqueData data;
    data.area = area;
    data.perimeter = perimeter;
    return data;
}

// Has two plaques in each case, so the plaque list can be checked for its count and its order. The
// circular stenosis of 70.0 is above every linear stenosis the tests pass (40, 45.27 and 60), so
// mixing up the two would show in the maximum.
StudyDocument* plaqueDocument(double stenosis)
{
    auto* document = new OVTCarotidDocumentPlaque;
    document->setProperty("calibrationValue", 12.5);
    document->setProperty("minDiam", 3.2);
    document->setProperty("maxDiam", 7.5);
    // Stored as given and not derived from the diameters: 3.2 and 7.5 would make about 57.3 %,
    // whereas the report has to show the value passed in.
    document->setProperty("stenosi", stenosis);
    document->setProperty("stenosiCirc", 70.0);
    document->setProperty("plaques", QVariantList{QVariant::fromValue(plaque(12.5, 20.1)),
                                                  QVariant::fromValue(plaque(13.5, 21.1))});
    document->setPicture(documentPicture(Qt::darkYellow));
    return document;
}

// The report folders in the temporary folder (this process's own).
QStringList reportFolders()
{
    // Takes every directory, whatever its name, so callers compare a list from before the export
    // with one from after it. Any temporary directory a test makes for itself must exist before
    // the first list is taken.
    return QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// What the report handed over, with the files of its work folder, which it then removes as the report
// generator would.
struct RecordingPrinter
{
    // Lets a test tell a report that was never handed over (0) from one that was printed exactly
    // once.
    int calls = 0;
    // A copy, because the callback only gets a reference. Its work folder path points to a deleted
    // folder once the callback has returned, so tests read the files through the two members
    // filled beforehand.
    StudyReportJob job;
    QStringList files;

    // The callback captures this object by pointer, so the recorder must outlive the report that
    // holds the callback and must not be moved in between. The tests declare the recorder first
    // for that reason.
    CarotidStudyReport::Printer printer()
    {
        return [this](StudyReportJob& handed) {
            ++calls;
            job = handed;
            // Sorted by name, so that a test can compare the whole list with a literal one.
            files = handed.workFolder.entryList(QDir::Files, QDir::Name);
            pictures.clear();
            // Has to happen before the folder is removed. QImage decodes the file when it is
            // constructed, so the pictures stay usable after the files are gone.
            for (const QString& file : files) {
                if (file.endsWith(QLatin1String(".png")))
                    pictures.insert(file, QImage(handed.workFolder.filePath(file)));
            }
            handed.workFolder.removeRecursively();
        };
    }
    QMap<QString, QImage> pictures;
};

// Prints through the process-wide report generator and keeps its completion.
struct GeneratorPrinter
{
    // A list and not a flag: comparing it with a list holding one true fails on a failed print, on
    // no completion and on a second one alike.
    QList<bool> completions;
    // Noted before the generator runs, so that a test can check afterwards that the folder is
    // gone.
    QString workFolder;

    // Captures this object by pointer, so the printer has to outlive the report, as with the
    // recorder above.
    CarotidStudyReport::Printer printer()
    {
        return [this](StudyReportJob& job) {
            workFolder = job.workFolder.absolutePath();
            ReportGenerator* generator = ReportGenerator::reportGenerator();
            // Connected before generate() and cut straight after it, so only completions emitted
            // during the call are counted. The generator is shared by the whole process and the
            // lambda has no context object, so a connection left in place would go on writing into
            // this printer after its end.
            QMetaObject::Connection connection =
                QObject::connect(generator, &ReportGenerator::completed, [this](bool result) { completions << result; });
            generator->generate(job.outputPdf, job.templatePath, job.styleSheetPath, job.pictureFolder, job.workFolder,
                                job.values);
            QObject::disconnect(connection);
        };
    }
};

} // namespace

// Qt Test runs initTestCase() once, init() before each test and cleanupTestCase() at the end; a
// slot ending in _data supplies the rows for the test of the same name. The archive and the output
// folder are shared, but each test saves its own patient and study, so none depends on records
// left by another.
class TestCarotidStudyReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // These ids are -1 until initTestCase() fills them. Stored studies carry them as creator and
    // institute, from which the report takes names such as "admin-first" and "Vascular Clinic".
    int m_adminId = -1;
    int m_instituteId = -1;
    // A tag of the operators' own, not a system tag.
    int m_userTag = -1;

    // Returns the new id, or -1 when saving fails. An empty first name also empties the middle and
    // last names, and an invalid birth date leaves the field unset, which is how the tests get a
    // patient without an age.
    int savedPatient(const QString& sex, const QDate& birth, const QString& first = QStringLiteral("Marco"))
    {
        Patient patient;
        // Numbered from the rows already stored: with two patients in the table the next one is
        // P-3. The numbers stay unique as long as no test deletes a patient.
        patient.setIdOvt(QStringLiteral("P-%1").arg(rowCount(QStringLiteral("patients")) + 1));
        patient.set_first_name(first);
        patient.set_middle_name(first.isEmpty() ? QString() : QStringLiteral("Luca"));
        patient.set_last_name(first.isEmpty() ? QString() : QStringLiteral("Bianchi"));
        patient.set_sex(sex);
        patient.set_address_city(QStringLiteral("Pisa"));
        if (birth.isValid())
            patient.set_birthdate(QDateTime(birth, QTime(0, 0)));
        return patient.save() ? patient.id() : -1;
    }

    // The text of the study's report printed by wkhtmltopdf; empty when it was not printed.
    QString printedText(StudyEntity* study, const QString& fileName)
    {
        const QString pdf = m_dir.filePath(fileName);
        GeneratorPrinter printer;
        CarotidStudyReport report(printer.printer(), QString());
        // The order matters, since completions is only filled while exportReport() runs. Both
        // conditions are needed: the export can return true although the printing failed, as
        // failedPrintRemovesTheWorkFolder() shows.
        if (!report.exportReport(study, QUrl::fromLocalFile(pdf)) || printer.completions != QList<bool>{true})
            return QString();
        return pdfText(pdf);
    }

    // A stored carotid study of the patient with the documents, each tagged with its tags.
    std::unique_ptr<StudyEntity> storedStudy(int patientId, const QList<QPair<StudyDocument*, QList<int>>>& documents,
                                             const QString& type = QStringLiteral("Carotid_Vantor"))
    {
        // Wrapped at once, so that the early returns below delete the study.
        auto study = std::unique_ptr<StudyEntity>(newStudy());
        study->setStudyType(type);
        study->setPatientId(patientId);
        study->setCreatorId(m_adminId);
        study->setInstituteId(m_instituteId);
        study->setNotes(QStringLiteral("Follow-up in six months"));
        for (const auto& [document, tags] : documents) {
            // The document joins the study before it is saved. With documents in the list the
            // study is never saved explicitly, so its own row depends on the document's save.
            study->addDocument(document);
            if (!document->save())
                return nullptr;
            // The links are written directly by SQL and only after the save, because they need the
            // document's id. An empty tag list makes an untagged document.
            for (int tag : tags) {
                if (!execSql(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)")
                                 .arg(tag)
                                 .arg(document->id())))
                    return nullptr;
            }
        }
        // Only a study without documents needs its own save. Like the other failures here, a
        // failing one gives a null pointer, which the callers catch with QVERIFY.
        if (documents.isEmpty() && !study->save())
            return nullptr;
        return study;
    }

    // The same study read back as the archive views hold it: documents by their rows only.
    std::unique_ptr<StudyEntity> reloaded(const StudyEntity& stored)
    {
        // Static, so the factory is still alive for as long as any study returned from here.
        static CarotidFactory factory;
        auto study = std::make_unique<StudyEntity>();
        if (!study->loadWithFactory(&factory, stored.id()))
            return nullptr;
        return study;
    }

    // The ten extra days put the last birthday safely in the past, so the age is the same on
    // whatever day the tests run. For 15 the birthday was ten days ago and the age is 15, neither
    // 14 nor 16.
    static QDate bornYearsAgo(int years)
    {
        return QDate::currentDate().addYears(-years).addDays(-10);
    }

private slots:
    // If a check fails here, Qt Test skips all the test functions. That is why wkhtmltopdf is
    // looked for at this point: a missing program shows up as one clear message and not as a
    // series of failed PDF tests.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        studytypes::registerTypes();
        drawing::registerTypes();
        QVERIFY(openStudyArchive(this, &m_adminId));
        // An operator with a right, but not the right to read the archive; pluginRefusals() logs
        // in as this one.
        QVERIFY(addOperator(QStringLiteral("reader"), User::CAN_EDIT_SETTINGS) > 0);
        Institute institute;
        institute.set_name(QStringLiteral("Vascular Clinic"));
        institute.set_address_city(QStringLiteral("Lucca"));
        QVERIFY(institute.save());
        m_instituteId = institute.id();
        Tag tag;
        tag.set_name(QStringLiteral("Left follow-up"));
        QVERIFY(tag.save());
        // Makes sure that the operators' own tag cannot be mistaken for one of the negative system
        // tags.
        QVERIFY(tag.id() > 0);
        m_userTag = tag.id();
        QVERIFY2(!ReportGenerator::printerProgram().isEmpty(), "wkhtmltopdf is not installed");
    }

    void cleanupTestCase() { closeStudyArchive(); }

    // Resets the flags before each test, so that none of them inherits settings from the one
    // before.
    void init() { ConfigFlags::reset(); }

    // Every refusal before the report starts: the message, no printing, no report folder left.
    void refusals_data()
    {
        // The kind is compared as a string in refusals() to choose the single thing that goes
        // wrong. A kind that is not handled there would leave a valid export, and the row would
        // fail.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no read right") << "no read right" << "Error: the operator may not read the archive";
        QTest::newRow("no study") << "no study" << "Error creating study";
        QTest::newRow("not a local file") << "remote url" << "Error: URL doesn't point to a local file path";
        QTest::newRow("empty url") << "empty url" << "Error: URL doesn't point to a local file path";
        QTest::newRow("FMD study") << "other type" << "Error: Report available for Carotid studies only";
        QTest::newRow("no patient") << "no patient" << "Error creating patient";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const int patient = savedPatient("M", bornYearsAgo(40));
        // Apart from the chosen fault the study is complete, with a tagged document, so the
        // refusal can only come from that fault. A patient id of -1 stands for the missing
        // patient.
        auto study = storedStudy(kind == "no patient" ? -1 : patient, {{imtDocument(0.6), {anteriorLeft}}},
                                 kind == "other type" ? "FMD_Vantor" : "Carotid_Vantor");
        QVERIFY(study);
        QUrl url = QUrl::fromLocalFile(m_dir.filePath("refused.pdf"));
        if (kind == "remote url")
            url = QUrl("https://example.org/report.pdf");
        else if (kind == "empty url")
            url = QUrl();
        // Created only for its own row and only after the study is stored, so the changed rights
        // cover the export and not the preparation. The pointer keeps them in force until the test
        // ends.
        std::unique_ptr<PermissionScope> rights;
        if (kind == "no read right")
            rights = std::make_unique<PermissionScope>(false, true);

        // Taken just before the export, so that the comparison below shows whether a refused
        // report left a work folder behind.
        const QStringList foldersBefore = reportFolders();
        RecordingPrinter recorder;
        CarotidStudyReport report(recorder.printer(), QString());
        MessageCatcher log;
        QVERIFY(!report.exportReport(kind == "no study" ? nullptr : study.get(), url));
        QCOMPARE(report.errorMessage(), message);
        QVERIFY(log.contains(message));
        QCOMPARE(recorder.calls, 0);
        QCOMPARE(reportFolders(), foldersBefore);
        QVERIFY(!QFile::exists(m_dir.filePath("refused.pdf")));
    }

    // The whole value map and the work folder of a study of one man of 15.
    void valueMapAndPictures()
    {
        const int patient = savedPatient("M", bornYearsAgo(15));
        // The last two documents carry 0.9 and must not count: one has no tag, the other only the
        // operators' tag. If either slipped in, imt_docs would be 2 and the mean could not stay at
        // 0.401.
        auto stored = storedStudy(patient, {{imtDocument(0.401), {anteriorLeft}},
                                            {stiffnessDocument(0.401, 31.42), {anteriorRight}},
                                            {plaqueDocument(45.27), {posteriorLeft}},
                                            {imtDocument(0.9), {}},
                                            {imtDocument(0.9), {m_userTag}}});
        QVERIFY(stored);
        auto study = reloaded(*stored);
        QVERIFY(study);

        RecordingPrinter recorder;
        CarotidStudyReport report(recorder.printer(), QString());
        MessageCatcher log;
        QVERIFY(report.exportReport(study.get(), QUrl::fromLocalFile(m_dir.filePath("map.pdf"))));
        QCOMPARE(recorder.calls, 1);
        QVERIFY(report.errorMessage().isEmpty());
        // Refers into the recorder's copy of the job, which remains valid after the report has
        // finished.
        const QVariantMap& v = recorder.job.values;

        QCOMPARE(recorder.job.outputPdf, m_dir.filePath("map.pdf"));
        QCOMPARE(recorder.job.templatePath, StudyReportSet::builtIn().templatePath());
        QCOMPARE(recorder.job.styleSheetPath, StudyReportSet::builtIn().styleSheetPath());
        QCOMPARE(recorder.job.pictureFolder, StudyReportSet::builtIn().pictureFolder());

        QCOMPARE(v.value("study_ID").toString(), study->getIdDate());
        QCOMPARE(v.value("study_creation_date").toString(),
                 study->creation_date().toLocalTime().toString("MM/dd/yyyy"));
        // Despite its key this value is a time of day, such as 9:05 AM. Only its form is checked,
        // because the moment of the save is not known in advance.
        QVERIFY(QRegularExpression("^\\d{1,2}:\\d\\d (AM|PM)$").match(v.value("study_modification_date").toString()).hasMatch());
        QCOMPARE(v.value("study_type").toString(), QStringLiteral("Carotid_Vantor"));
        QCOMPARE(v.value("study_notes").toString(), QStringLiteral("Follow-up in six months"));
        QCOMPARE(v.value("patient_sex").toString(), QStringLiteral("M"));
        QCOMPARE(v.value("patient_first_name").toString(), QStringLiteral("Marco"));
        QCOMPARE(v.value("patient_middle_name").toString(), QStringLiteral("Luca"));
        QCOMPARE(v.value("patient_last_name").toString(), QStringLiteral("Bianchi"));
        QCOMPARE(v.value("patient_birthdate").toString(), bornYearsAgo(15).toString("MM/dd/yyyy"));
        QCOMPARE(v.value("patient_age").toString(), QStringLiteral("15"));
        QCOMPARE(v.value("patient_city").toString(), QStringLiteral("Pisa"));
        // These fields were never set on the patient, yet their keys still have to be in the map.
        for (const char* key : {"patient_street", "patient_number", "patient_zip", "patient_region", "patient_country",
                                "patient_telephone", "patient_email"})
            QVERIFY2(v.contains(key), key);
        QCOMPARE(v.value("creator_first_name").toString(), QStringLiteral("admin-first"));
        QCOMPARE(v.value("creator_last_name").toString(), QStringLiteral("admin-last"));
        // The last modifier is optional: the key may be missing, but when it is there it must name
        // the admin who stored the study.
        QVERIFY(!v.contains("last_modifier_first_name") || v.value("last_modifier_first_name") == "admin-first");
        QCOMPARE(v.value("institute_name").toString(), QStringLiteral("Vascular Clinic"));
        QCOMPARE(v.value("institute_city").toString(), QStringLiteral("Lucca"));
        for (const char* key : {"institute_street", "institute_number", "institute_zip", "institute_region",
                                "institute_country", "institute_telephone", "institute_fax", "institute_email"})
            QVERIFY2(v.contains(key), key);

        // On the 50th curve of a man of 15; the untagged and user-tagged documents count nowhere.
        QCOMPARE(v.value("cImt").toString(), QStringLiteral("0.401"));
        QCOMPARE(v.value("percentile_imt_value").toString(), QStringLiteral("50.0"));
        // With the line worked out in patientWithoutAgeOrSex(), (401 - 323.5) / 5.201 = 14.9. That
        // rounds to 15 and is therefore not shown as "< 15".
        QCOMPARE(v.value("arterial_age").toString(), QStringLiteral("15"));
        QCOMPARE(v.value("distensibility").toString(), QStringLiteral("31.42"));
        // The posterior left tag counts for the left side, and 45.27 is rounded to one decimal.
        // With no plaque on the right, that side still gets a value of 0.0.
        QCOMPARE(v.value("left_max_linear_stenosis").toString(), QStringLiteral("45.3"));
        QCOMPARE(v.value("right_max_linear_stenosis").toString(), QStringLiteral("0.0"));
        QCOMPARE(v.value("imt_docs").toInt(), 1);
        QCOMPARE(v.value("stiffness_docs").toInt(), 1);
        QCOMPARE(v.value("plaque_docs").toInt(), 1);
        // Each document adds its label and then its figures, every one closed by a semicolon. Here
        // they are mean and maximum; a stiffness document adds distension and distensibility; a
        // plaque document gives its stenosis, the number of plaques and then area and perimeter
        // for each plaque.
        QCOMPARE(v.value("imt_values").toString(), QStringLiteral("Anterior Left;0.401;0.500;"));
        QCOMPARE(v.value("stiffness_values").toString(), QStringLiteral("Anterior Right;0.401;0.700;0.800;31.42;"));
        QCOMPARE(v.value("plaque_values").toString(), QStringLiteral("Posterior Left;45.3;2;12.5;20.1;13.5;21.1;"));
        QVERIFY(v.value("percentile_dist_value").toString().contains(u'.'));
        // Only the beginning is compared, since the rest depends on the moment of the export. The
        // version and build are literal here and have to change together with those the footer
        // prints.
        const QString footer = v.value("report_footer").toString();
        QVERIFY2(footer.startsWith(QStringLiteral("\n\n\nOrvanta 5.0.1 (build 125)\nExported on ")), qPrintable(footer));

        // The stiffness recording has no picture: its card shows the placeholder.
        QCOMPARE(recorder.files, (QStringList{"CAR_Vantor_Report.js", "distGraph.png", "distStripe.png", "imtGraph.png",
                                              "imtStripe.png", "imt_image_0.png", "institute_logo.png", "plaqueStages_left.png",
                                              "plaqueStages_right.png", "plaque_image_0.png"}));
        QVERIFY(log.contains("unable to save StiffnessAndIMT image"));
        QCOMPARE(recorder.pictures.value("imt_image_0.png").pixelColor(10, 10), QColor(Qt::darkCyan));
        QCOMPARE(recorder.pictures.value("plaque_image_0.png").pixelColor(10, 10), QColor(Qt::darkYellow));
        // Markers: the point of 0.401 mm at 15 years, the stripe line at the 50th percentile.
        QCOMPARE(recorder.pictures.value("imtGraph.png").pixelColor(236, 606), QColor(Qt::blue));
        // Column 745 is the middle of a stripe 1491 pixels wide, the width
        // customisedSetIsPrinted() gives its own stripe.
        QCOMPARE(recorder.pictures.value("imtStripe.png").pixelColor(745, 92), QColor(Qt::blue));
        QCOMPARE(recorder.pictures.value("plaqueStages_left.png").pixelColor(797, 400), QColor(Qt::blue));
        // The right chart gets its marker even though the right side has no plaque and its
        // stenosis is 0.0.
        QCOMPARE(recorder.pictures.value("plaqueStages_right.png").pixelColor(170, 400), QColor(Qt::blue));
    }

    // Every reported document is read again from the archive: edits never saved do not reach the report.
    void documentsAreReadFromTheArchive()
    {
        const int patient = savedPatient("F", bornYearsAgo(50));
        auto study = storedStudy(patient, {{imtDocument(0.6), {anteriorLeft}}, {imtDocument(0.7), {anteriorRight}}});
        QVERIFY(study);
        // Changed in memory only. The expected mean is (0.6 + 0.7) / 2 = 0.650; had the edit got
        // through, it would be (1.1 + 0.7) / 2 = 0.900.
        study->documentList().first()->setProperty("meanIMT", 1.1);
        RecordingPrinter recorder;
        CarotidStudyReport report(recorder.printer(), QString());
        QVERIFY(report.exportReport(study.get(), QUrl::fromLocalFile(m_dir.filePath("reloaded.pdf"))));
        QCOMPARE(recorder.job.values.value("cImt").toString(), QStringLiteral("0.650"));
        QCOMPARE(recorder.job.values.value("imt_docs").toInt(), 2);
        // Pictures are numbered from 0 within their kind, so two documents of one kind give 0 and
        // 1.
        QVERIFY(recorder.files.contains("imt_image_0.png"));
        QVERIFY(recorder.files.contains("imt_image_1.png"));
        QCOMPARE(recorder.job.values.value("imt_values").toString(),
                 QStringLiteral("Anterior Left;0.600;0.500;Anterior Right;0.700;0.500;"));
    }

    // No birth date and a sex that is neither: placeholders, no percentiles, no markers, the charts of
    // no sex.
    void patientWithoutAgeOrSex()
    {
        const int patient = savedPatient("X", QDate(), QString());
        auto study = storedStudy(patient, {{imtDocument(0.6), {anteriorLeft}}, {stiffnessDocument(0.6, 20), {anteriorRight}}});
        QVERIFY(study);
        RecordingPrinter recorder;
        CarotidStudyReport report(recorder.printer(), QString());
        QVERIFY(report.exportReport(study.get(), QUrl::fromLocalFile(m_dir.filePath("noage.pdf"))));
        const QVariantMap& v = recorder.job.values;
        QCOMPARE(v.value("patient_age").toString(), QStringLiteral("---"));
        QCOMPARE(v.value("patient_birthdate").toString(), QStringLiteral("--"));
        QCOMPARE(v.value("patient_sex").toString(), QStringLiteral("-"));
        // Without names the patient ID stands in.
        QCOMPARE(v.value("patient_first_name").toString(), v.value("patient_id_ovt").toString());
        QCOMPARE(v.value("patient_last_name").toString(), QString());
        // 0.0 means that there is no percentile. It differs from the 2.0 that noTaggedDocuments()
        // expects for a patient whose age is known.
        QCOMPARE(v.value("percentile_imt_value").toString(), QStringLiteral("0.0"));
        QCOMPARE(v.value("percentile_dist_value").toString(), QStringLiteral("0.0"));
        // (600 - 323.5) / 5.201 = 53.16 and (600 - 321.7) / 4.971 = 55.98: 54.57 gives 55.
        QCOMPARE(v.value("arterial_age").toString(), QStringLiteral("55"));
        const StudyReportSet set = StudyReportSet::builtIn();
        // Both images are brought to one format first, because QImage counts images of different
        // formats as unequal even when their pixels match. Equality with the untouched chart
        // proves that no marker was drawn.
        const auto same = [](const QImage& a, const QImage& b) {
            return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
        };
        QVERIFY(same(recorder.pictures.value("imtGraph.png"), QImage(set.chartPath("imtGraphNoGender.png"))));
        QVERIFY(same(recorder.pictures.value("distGraph.png"), QImage(set.chartPath("distGraphNoGender.png"))));
        QVERIFY(same(recorder.pictures.value("imtStripe.png"), QImage(set.chartPath("stripe1.png"))));
        QVERIFY(same(recorder.pictures.value("distStripe.png"), QImage(set.chartPath("stripe2.png"))));
    }

    // A study in which no document has a system tag is still reported, with a log message and zero
    // results. With age and sex known, a thickness of 0 is treated as a very low value: the
    // percentiles are 2.0 and the arterial age, negative by the formula, reads "< 15".
    void noTaggedDocuments()
    {
        const int patient = savedPatient("F", bornYearsAgo(60));
        auto study = storedStudy(patient, {{imtDocument(0.6), {}}, {plaqueDocument(40), {m_userTag}}});
        QVERIFY(study);
        RecordingPrinter recorder;
        CarotidStudyReport report(recorder.printer(), QString());
        MessageCatcher log;
        QVERIFY(report.exportReport(study.get(), QUrl::fromLocalFile(m_dir.filePath("untagged.pdf"))));
        QVERIFY(log.contains("no TAGS in documents"));
        const QVariantMap& v = recorder.job.values;
        QCOMPARE(v.value("cImt").toString(), QStringLiteral("0.000"));
        QCOMPARE(v.value("distensibility").toString(), QStringLiteral("0.00"));
        QCOMPARE(v.value("left_max_linear_stenosis").toString(), QStringLiteral("0.0"));
        QCOMPARE(v.value("right_max_linear_stenosis").toString(), QStringLiteral("0.0"));
        QCOMPARE(v.value("arterial_age").toString(), QStringLiteral("< 15"));
        QCOMPARE(v.value("percentile_imt_value").toString(), QStringLiteral("2.0"));
        QCOMPARE(v.value("percentile_dist_value").toString(), QStringLiteral("2.0"));
        for (const char* key : {"imt_docs", "stiffness_docs", "plaque_docs"})
            QCOMPARE(v.value(key).toInt(), 0);
        for (const char* key : {"imt_values", "stiffness_values", "plaque_values"})
            QCOMPARE(v.value(key).toString(), QString());
        // A document that does not count leaves no picture in the work folder either.
        QVERIFY(!recorder.files.contains("imt_image_0.png"));
    }

    // Printed by wkhtmltopdf: the page script shows what applies, hides the rest and lists the documents.
    void pdfPrintedEndToEnd()
    {
        const int patient = savedPatient("M", bornYearsAgo(15));
        auto stored = storedStudy(patient, {{imtDocument(0.401), {anteriorLeft}},
                                            {stiffnessDocument(0.401, 31.42), {anteriorRight}},
                                            {plaqueDocument(45.27), {posteriorLeft}}});
        QVERIFY(stored);
        auto study = reloaded(*stored);
        QVERIFY(study);
        const QString pdf = m_dir.filePath("study.pdf");
        GeneratorPrinter printer;
        CarotidStudyReport report(printer.printer(), QString());
        QVERIFY(report.exportReport(study.get(), QUrl::fromLocalFile(pdf)));
        QCOMPARE(printer.completions, QList<bool>{true});
        // The work folder with the patient's data is gone.
        QVERIFY(!printer.workFolder.isEmpty());
        // This check would also pass for an empty path, hence the one before it.
        QVERIFY(!QFileInfo::exists(printer.workFolder));

        const QString text = pdfText(pdf);
        // The fragments must match the printed wording letter for letter, so a changed template
        // text has to be changed here too. A percentile of exactly 50.0 belongs to the band that
        // starts at 25, not to the one that starts at 50; the hidden list below checks the other
        // side of that.
        const QStringList shown = {"Vascular Clinic", "Operator: admin-last admin-first", "Bianchi Marco Luca",
                                   "Carotid Intima Media Thickness Analysis", "0.401", "Arterial Age [years]",
                                   "Compared with other people of your age and gender, your cIMT value is between the 25",
                                   "Carotid Distensibility Analysis", "31.42", "Carotid Plaque Analysis",
                                   "Left Max Linear Stenosis [%]", "45.3", "Follow-up in six months", "cIMT Details",
                                   "Distensibility and cIMT Details", "Plaque Details", "Anterior Left", "Anterior Right",
                                   "Posterior Left", "mean cIMT", "max cIMT", "distensibility", "linear stenosis",
                                   "Perimeter [mm]", "p0", "p1", "21.1", "Study ID", study->getIdDate(), "Insitute",
                                   "Exported on", "must be interpreted"};
        for (const QString& fragment : shown)
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        // "Anterior Left;" with its semicolon would mean that the raw value list was printed and
        // not split into a table by the page script.
        const QStringList hidden = {"Right Max Linear Stenosis", "is not computed", "lower than the 2.5",
                                    "greater than the 97.5", "between the 50", "Anterior Left;"};
        for (const QString& fragment : hidden)
            QVERIFY2(!text.contains(fragment), qPrintable(fragment + QStringLiteral(" shown in: ") + text));
    }

    // Without age, and without any result: the texts for a missing age, the result sections hidden.
    void pdfWithoutAgeOrResults()
    {
        const int patient = savedPatient("F", QDate());
        auto study = storedStudy(patient, {{imtDocument(0.6), {}}});
        QVERIFY(study);
        const QString pdf = m_dir.filePath("empty.pdf");
        GeneratorPrinter printer;
        CarotidStudyReport report(printer.printer(), QString());
        QVERIFY(report.exportReport(study.get(), QUrl::fromLocalFile(pdf)));
        QCOMPARE(printer.completions, QList<bool>{true});
        const QString text = pdfText(pdf);
        // These parts appear in every case, even when there is nothing to report.
        for (const char* fragment : {"Notes", "Exam Documents", "Summary", "Bianchi Marco Luca"})
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        for (const char* fragment : {"Carotid Intima Media Thickness Analysis", "Carotid Distensibility Analysis",
                                        "Carotid Plaque Analysis", "cIMT Details", "Plaque Details"})
            QVERIFY2(!text.contains(fragment), qPrintable(fragment + QStringLiteral(" shown in: ") + text));

        // With a result and no age: the cIMT section with the text for a missing age.
        auto withImt = storedStudy(patient, {{imtDocument(0.6), {anteriorLeft}}});
        QVERIFY(withImt);
        // Overwrites the same file, so the first PDF must have been read by now. The printer is
        // reused as well and its completions add up, so they can no longer be compared with a
        // single true.
        QVERIFY(CarotidStudyReport(printer.printer(), QString())
                    .exportReport(withImt.get(), QUrl::fromLocalFile(pdf)));
        const QString imtText = pdfText(pdf);
        QVERIFY2(imtText.contains("The percentile is not computed because the age is not present"), qPrintable(imtText));
        QVERIFY2(!imtText.contains("Compared with other people"), qPrintable(imtText));
    }

    // A percentile needs an age above 0: without a birth date, and for a patient under a year old, both
    // texts say that it is not computed and name no percentile band.
    void pdfWithoutAPercentile_data()
    {
        // The second column is the age as the identity row prints it: three dashes without a birth
        // date, but 0 for a patient of three months, who has an age and still gets no percentile.
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QString>("age");
        QTest::newRow("no birth date") << QDate() << QStringLiteral("---");
        QTest::newRow("under a year") << QDate::currentDate().addMonths(-3) << QStringLiteral("0");
    }
    void pdfWithoutAPercentile()
    {
        QFETCH(QDate, birth);
        QFETCH(QString, age);
        // A stiffness document brings both a thickness and a distensibility, so one document makes
        // both sections appear. That is why the sentence about the missing age has to be found
        // exactly twice.
        auto study = storedStudy(savedPatient("M", birth), {{stiffnessDocument(0.6, 20), {anteriorLeft}}});
        QVERIFY(study);
        const QString text = printedText(study.get(), QStringLiteral("nopercentile.pdf"));
        QVERIFY(!text.isEmpty());
        // The identity row: sex, birth date, age.
        const QString birthText = birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : QStringLiteral("--");
        // The space after the age keeps "0" from matching the first digit of a longer number.
        QVERIFY2(text.contains(QStringLiteral("M %1 %2 ").arg(birthText, age)), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("The percentile is not computed because the age is not present")), 2);
        for (const char* fragment : {"Compared with other people", "lower than the 2.5", "percentile. Your arterial"})
            QVERIFY2(!text.contains(fragment), qPrintable(fragment + QStringLiteral(" shown in: ") + text));
    }

    // A report set in the customisation folder replaces the built-in one, the chart bases included.
    void customisedSetIsPrinted()
    {
        QTemporaryDir custom;
        // The folder constant is appended without separators of its own, here and in the paths
        // below, so it has to begin and end with one.
        const QString set = custom.path() + QLatin1String(StudyReportSet::setFolder);
        QVERIFY(QDir().mkpath(set + "img_edit"));
        // The set holds only this template and, below, one chart base. The style sheet, the
        // pictures, the script and the other bases are left out to see how the report deals with
        // an incomplete set.
        QVERIFY(writeFile(set + "CAR_Vantor_Report.html",
                          "<html><body><p>Custom carotid report <value keyForValue=\"cImt\" suffix=\" mm\"/> of "
                          "<value keyForValue=\"patient_last_name\"/></p><img src=\"imtStripe.png\"/></body></html>"));
        QImage stripe(1491, 241, QImage::Format_RGB32);
        stripe.fill(Qt::white);
        QVERIFY(stripe.save(set + "img_edit/stripe1.png"));
        const int patient = savedPatient("M", bornYearsAgo(40));
        auto study = storedStudy(patient, {{imtDocument(0.6), {anteriorLeft}}});
        QVERIFY(study);

        RecordingPrinter recorder;
        QVERIFY(CarotidStudyReport(recorder.printer(), custom.path())
                    .exportReport(study.get(), QUrl::fromLocalFile(m_dir.filePath("custom.pdf"))));
        QCOMPARE(recorder.job.templatePath, set + "CAR_Vantor_Report.html");
        // Nothing falls back to the built-in set file by file: what the custom set lacks stays
        // empty.
        QVERIFY(recorder.job.styleSheetPath.isEmpty());
        QVERIFY(recorder.job.pictureFolder.isEmpty());
        // The customised stripe is marked; the missing bases and script are left out.
        QCOMPARE(recorder.files, (QStringList{"imtStripe.png", "imt_image_0.png", "institute_logo.png"}));
        QCOMPARE(recorder.pictures.value("imtStripe.png").size(), QSize(1491, 241));

        const QString pdf = m_dir.filePath("custom.pdf");
        // A second export, since the recorder only keeps the job and deletes its folder without
        // writing a PDF.
        GeneratorPrinter printer;
        QVERIFY(CarotidStudyReport(printer.printer(), custom.path()).exportReport(study.get(), QUrl::fromLocalFile(pdf)));
        QCOMPARE(printer.completions, QList<bool>{true});
        QVERIFY2(pdfText(pdf).contains("Custom carotid report 0.600 mm of Bianchi"), qPrintable(pdfText(pdf)));
    }

    // The plug-in's report: every refusal ends with one failed completion and the reason in the log.
    void pluginRefusals_data()
    {
        // For the missing right and the missing study the expected texts differ from those in
        // refusals_data(); the others are the same as the report's own.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no read right") << "no read right" << "the operator may not read the archive";
        QTest::newRow("no study") << "no study" << "no study";
        QTest::newRow("not a local file") << "remote url" << "Error: URL doesn't point to a local file path";
        QTest::newRow("FMD study") << "other type" << "Error: Report available for Carotid studies only";
        QTest::newRow("no patient") << "no patient" << "Error creating patient";
    }
    void pluginRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const int patient = savedPatient("F", bornYearsAgo(40));
        auto study = storedStudy(kind == "no patient" ? -1 : patient, {{imtDocument(0.6), {anteriorLeft}}},
                                 kind == "other type" ? "FMD_Vantor" : "Carotid_Vantor");
        QVERIFY(study);
        const QUrl url = kind == "remote url" ? QUrl("https://example.org/report.pdf")
                                              : QUrl::fromLocalFile(m_dir.filePath("plugin-refused.pdf"));
        std::unique_ptr<PermissionScope> rights;
        // A real login is used here, after the study has been stored under the admin's rights.
        if (kind == "no read right") {
            // As the login service answers for an operator without the read right.
            authenticationManager()->logout();
            QVERIFY(authenticationManager()->login(QStringLiteral("reader"), passwordOf(QStringLiteral("reader"))));
        }
        const QStringList foldersBefore = reportFolders();
        OVTCarotidVantor plugin;
        // The spy has to exist before the export. The count is checked without waiting, so a
        // refusal must send its completion before the call returns.
        QSignalSpy completed(&plugin, &OVTPluginInterface::exportStudyReportComplete);
        MessageCatcher log;
        QVERIFY(!plugin.exportStudyReport(kind == "no study" ? nullptr : study.get(), url));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().first().toBool(), false);
        QVERIFY2(log.contains(message), qPrintable(log.messages().join(u'\n')));
        QCOMPARE(reportFolders(), foldersBefore);
        QVERIFY(!QFile::exists(m_dir.filePath("plugin-refused.pdf")));
        // The login holds for the whole process, so the admin has to be back for the tests that
        // follow.
        if (kind == "no read right") {
            authenticationManager()->logout();
            QVERIFY(authenticationManager()->login(QStringLiteral("admin"), passwordOf(QStringLiteral("admin"))));
        }
    }

    // The plug-in hands the report to the report generator, whose completion it passes on once.
    void pluginPrintsTheReport()
    {
        QVERIFY(OVTCarotidVantor().exportStudyReportAvailable());
        const int patient = savedPatient("M", bornYearsAgo(15));
        // The only plaque is on the right, the reverse of pdfPrintedEndToEnd(), so this time the
        // left stenosis is the one that must not be printed.
        auto stored = storedStudy(patient, {{imtDocument(0.401), {anteriorLeft}}, {plaqueDocument(60), {anteriorRight}}});
        QVERIFY(stored);
        auto study = reloaded(*stored);
        QVERIFY(study);
        const QStringList foldersBefore = reportFolders();
        const QString pdf = m_dir.filePath("plugin.pdf");
        OVTCarotidVantor plugin;
        QSignalSpy completed(&plugin, &OVTPluginInterface::exportStudyReportComplete);
        QVERIFY(plugin.exportStudyReport(study.get(), QUrl::fromLocalFile(pdf)));
        // Unlike for a refusal, the completion may arrive after the call has returned; the macro
        // keeps the event loop running until it does or the wait times out.
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().first().toBool(), true);
        QCOMPARE(reportFolders(), foldersBefore);
        const QString text = pdfText(pdf);
        for (const char* fragment : {"Bianchi Marco Luca", "0.401", "Right Max Linear Stenosis [%]", "60.0",
                                     "cIMT Details", "Plaque Details", "Anterior Right"})
            QVERIFY2(text.contains(QLatin1String(fragment)), qPrintable(QLatin1String(fragment) + " missing in: " + text));
        QVERIFY2(!text.contains("Left Max Linear Stenosis"), qPrintable(text));
        // A second report of the same plug-in is independent of the first.
        QVERIFY(plugin.exportStudyReport(study.get(), QUrl::fromLocalFile(pdf)));
        // The spy still holds the first completion, so two are expected and the last one is
        // examined.
        QTRY_COMPARE(completed.count(), 2);
        QCOMPARE(completed.last().first().toBool(), true);
    }

    // A template the generator cannot read fails the report, and the work folder still goes.
    void failedPrintRemovesTheWorkFolder()
    {
        QTemporaryDir custom;
        const QString set = custom.path() + QLatin1String(StudyReportSet::setFolder);
        QVERIFY(QDir().mkpath(set));
        // An open p element is legal HTML but not well-formed XML, which is enough to make the
        // generator report a failure.
        QVERIFY(writeFile(set + "CAR_Vantor_Report.html", "<html><body><p>not closed</body></html>"));
        const int patient = savedPatient("M", bornYearsAgo(40));
        auto study = storedStudy(patient, {{imtDocument(0.6), {anteriorLeft}}});
        QVERIFY(study);
        // Taken after the custom folder was made, because that folder lies in the same temporary
        // directory and would otherwise count as left behind.
        const QStringList foldersBefore = reportFolders();
        GeneratorPrinter printer;
        // The export returns true although no PDF results: its return value covers the checks and
        // the handing over, while the outcome of the printing arrives only with the completion.
        QVERIFY(CarotidStudyReport(printer.printer(), custom.path())
                    .exportReport(study.get(), QUrl::fromLocalFile(m_dir.filePath("failed.pdf"))));
        QCOMPARE(printer.completions, QList<bool>{false});
        QVERIFY(!QFileInfo::exists(printer.workFolder));
        QCOMPARE(reportFolders(), foldersBefore);
        QVERIFY(!QFile::exists(m_dir.filePath("failed.pdf")));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
OVT_TEST_MAIN(TestCarotidStudyReport)
#include "tst_carotidstudyreport.moc"
