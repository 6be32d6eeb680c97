/*
 * Checks how a study document prints its report: the values it hands to the template, the
 * temporary work folder, and the signal that tells the outcome. A shell script stands in for the
 * printer program; it is set once on the shared report generator, and tests change its behaviour
 * by rewriting the script at the same path. The print() helper runs a report in the foreground and
 * returns what the document signalled, while the last test uses the background call and the event
 * loop. A test that swaps the script has to put the usual one back for those after it.
 */
#include "ovt_testmain.h"

#include "../report/printerfixture.h"
#include "documentfixture.h"

#include "archive/institute.h"
#include "report/reportgenerator.h"
#include "settings/configflags.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

// One placeholder and one picture, so that a run touches both the value map and the logo file in
// the work folder.
const char* const reportTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n"
                                   "<p><value keyForValue=\"patient_last_name\"/></p>\n"
                                   "<img src=\"institute_logo.png\"/>\n"
                                   "</body></html>\n";

// The generator passes the output file as the 15th argument. The braces are needed: the shell
// reads $15 as $1 followed by a 5. The one line written is enough for tests that look at the
// file's size or its first bytes.
const char* const pdfPrinter = "echo '%PDF-1.4' > \"${15}\"";

} // namespace

class TestDocumentReport : public QObject
{
    Q_OBJECT

    int m_adminId = -1;
    QTemporaryDir m_dir;
    QString m_template;
    QString m_printer;

    // Prints a report of `document` with the stand-in printer; the signal's arguments, or empty.
    QList<bool> print(ExportDocument* document, bool& accepted, const QUrl& url = QUrl())
    {
        // The spy has to exist before the call, because a foreground report signals before
        // exportReport() returns. `accepted` receives the return value, which is separate from the
        // signalled outcome: a report can be accepted and still fail.
        QSignalSpy spy(document, &StudyDocument::exportReportComplete);
        accepted = document->exportReport(url.isEmpty() ? QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("r.pdf")))
                                                        : url);
        QList<bool> results;
        for (const QList<QVariant>& arguments : std::as_const(spy))
            results.append(arguments.at(0).toBool());
        return results;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(openStudyArchive(this, &m_adminId));
        m_template = m_dir.filePath(QStringLiteral("report.xhtml"));
        QVERIFY(writeText(m_template, reportTemplate));
        m_printer = writePrinter(m_dir.path(), pdfPrinter);
        QVERIFY(!m_printer.isEmpty());
        // The override stays for all tests of this class, which is why they rewrite the script and
        // compare the returned path with m_printer.
        ReportGenerator::reportGenerator()->setPrinterProgramOverride(m_printer);
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void init()
    {
        // onlyTheFirstCompletionCounts() turns a preview flag on; the reset keeps it from reaching
        // the tests that follow.
        ConfigFlags::reset();
        QVERIFY(emptyFixtureTables());
    }

    void valueMapOfTheDocument()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        Institute institute;
        institute.set_name(QStringLiteral("Vascular Lab"));
        institute.set_address_city(QStringLiteral("Pisa"));
        QVERIFY(institute.save());
        // The institute must be saved first, since the study refers to it by the id used here.
        stored.study->setInstituteId(institute.id());
        stored.document->setCreatorId(m_adminId);
        stored.document->setLastModifierId(m_adminId);
        stored.document->templateLocation = m_template;

        bool accepted = false;
        // Comparing the whole list also proves that the outcome was signalled exactly once.
        QCOMPARE(print(stored.document, accepted), QList<bool>{true});
        QVERIFY(accepted);
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("r.pdf"))).size() > 0);

        const QVariantMap& values = stored.document->reportValues;
        // Dates appear in US order with a 12-hour clock, so the 14:05:06 of the CSV export is 2:05
        // PM here. The age is 65 because the birthday on 07/15 has not yet come round on
        // 03/04/2026: 2026 - 1960 = 66, less one.
        const QList<QPair<QString, QString>> expected = {
            {"document_ID", "D260304140506007"},
            {"study_ID", "S260304140000001"},
            {"study_creation_date", "03/04/2026 2:00 PM"},
            {"study_modification_date", "03/05/2026 9:30 AM"},
            {"study_type", "Test_Vantor"},
            {"document_type", "Test document"},
            {"document_creation_date", "03/04/2026 2:05 PM"},
            {"document_modification_date", "03/04/2026 9:07 PM"},
            {"patient_id_ovt", "P-001"},
            {"patient_sex", "F"},
            {"patient_first_name", "Anna"},
            {"patient_middle_name", "Maria"},
            {"patient_last_name", "Rossi"},
            {"patient_birthdate", "07/15/1960"},
            {"patient_age", "65"},
            {"creator_first_name", "admin-first"},
            {"last_modifier_last_name", "admin-last"},
            {"institute_name", "Vascular Lab"},
            {"institute_city", "Pisa"},
            {"document_tags", "carotid left"},
            {"study_protocols", "Rest Stress"},
        };
        // A key that is absent reads as an empty string; as no expected value is empty, it fails
        // here too. The message shows the key with the value found.
        for (const auto& [key, value] : expected)
            QVERIFY2(values.value(key).toString() == value, qPrintable(key + u'=' + values.value(key).toString()));
        QVERIFY(values.value(QStringLiteral("report_footer")).toString().startsWith(QStringLiteral("\n\n\nOrvanta ")));
        // Just the presence of these keys is required; an empty value passes.
        for (const char* key : {"patient_street", "patient_email", "creator_email", "last_modifier_birthdate",
                                "institute_fax"})
            QVERIFY2(values.contains(QLatin1String(key)), key);

        // The logo was in the work folder while the document filled its values; the folder is gone.
        QVERIFY(stored.document->reportLogoPresent);
        // Guards the next check: an empty path does not exist either, and would pass without
        // proving that the folder was removed.
        QVERIFY(!stored.document->reportWorkDir.isEmpty());
        QVERIFY(!QFileInfo::exists(stored.document->reportWorkDir));
    }

    void patientPlaceholders_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QDateTime>("birthdate");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QStringList>("shownNames");
        QTest::addColumn<QString>("shownBirthdate");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("shownSex");

        // One day short of the 26th birthday on 03/04/2026, the day the study and document were
        // created, hence age 25. The study's modification date, 03/05/2026, would give 26, so the
        // rows also pin down which date counts.
        const QDateTime born(QDate(2000, 3, 5), QTime(0, 0), Qt::UTC);
        const QStringList none{QString(), QString(), QString()};
        // The dashes replace the first name when all three names are empty; the other two stay
        // empty. Birth date and age have different marks, "--" and "---".
        QTest::newRow("no name, no birth date") << none << QDateTime() << "M" << QStringList{"---", "", ""} << "--"
                                                << "---" << "M";
        // A single name of any kind is enough to suppress the dashes, even though the first name
        // is then shown empty.
        QTest::newRow("middle name only") << QStringList{"", "Maria", ""} << born << "F"
                                          << QStringList{"", "Maria", ""} << "03/05/2000" << "25" << "F";
        // The comparison is case-sensitive: "m" is not taken for "M" and shows the same "-" as a
        // missing sex.
        QTest::newRow("lower-case sex") << QStringList{"Anna", "", "Rossi"} << born << "m"
                                        << QStringList{"Anna", "", "Rossi"} << "03/05/2000" << "25" << "-";
        QTest::newRow("no sex") << QStringList{"Anna", "", "Rossi"} << born << "" << QStringList{"Anna", "", "Rossi"}
                                << "03/05/2000" << "25" << "-";
    }

    void patientPlaceholders()
    {
        QFETCH(QStringList, names);
        QFETCH(QDateTime, birthdate);
        QFETCH(QString, sex);
        QFETCH(QStringList, shownNames);
        QFETCH(QString, shownBirthdate);
        QFETCH(QString, age);
        QFETCH(QString, shownSex);

        StoredDocument stored;
        QVERIFY(stored.store());
        // The changes below are not saved, so the test relies on the report using this same
        // patient object instead of reading the row again.
        Patient* patient = stored.study->patient();
        QVERIFY(patient);
        patient->set_first_name(names.at(0));
        patient->set_middle_name(names.at(1));
        patient->set_last_name(names.at(2));
        patient->set_birthdate(birthdate);
        patient->set_sex(sex);

        bool accepted = false;
        // The result is ignored on purpose: no template is set, and only the values gathered
        // before printing matter here.
        print(stored.document, accepted);
        const QVariantMap& values = stored.document->reportValues;
        // The extra parentheses keep the commas inside the braces from being read as macro
        // arguments.
        QCOMPARE((QStringList{values.value("patient_first_name").toString(), values.value("patient_middle_name").toString(),
                              values.value("patient_last_name").toString()}),
                 shownNames);
        QCOMPARE(values.value("patient_birthdate").toString(), shownBirthdate);
        QCOMPARE(values.value("patient_age").toString(), age);
        QCOMPARE(values.value("patient_sex").toString(), shownSex);
    }

    void missingOperatorsAndInstituteLeaveTheirKeysOut()
    {
        StoredDocument stored;
        QVERIFY(stored.store());
        // Adding and then deleting an operator gives an id that once was valid. The modifier thus
        // points to a row that is gone, while the creator has no id at all; both must leave their
        // keys out.
        const int gone = addOperator(QStringLiteral("gone"), User::administratorPermissions);
        QVERIFY(gone > 0);
        QVERIFY(execSql(QStringLiteral("DELETE FROM operators WHERE id = %1").arg(gone)));
        stored.document->setCreatorId(-1);
        stored.document->setLastModifierId(gone);
        stored.study->setInstituteId(-1);

        bool accepted = false;
        // Without a template the generator fails; the value map is there all the same.
        QCOMPARE(print(stored.document, accepted), QList<bool>{false});
        // Accepted means handed to the generator. The generator's own failure arrives through the
        // signal, unlike the failures in the next test, where the call itself returns false.
        QVERIFY(accepted);
        const QStringList keys = stored.document->reportValues.keys();
        for (const QString& key : keys)
            QVERIFY2(!key.startsWith(QLatin1String("creator_")) && !key.startsWith(QLatin1String("last_modifier_"))
                         && !key.startsWith(QLatin1String("institute_")),
                     qPrintable(key));
        // The default institute picture stands in for the logo.
        QVERIFY(stored.document->reportLogoPresent);
        // The work folder has to go after a failed report as well as after a good one.
        QVERIFY(!QFileInfo::exists(stored.document->reportWorkDir));
    }

    void failuresBeforeTheHandOver_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("network URL") << "network" << "Error: URL doesn't point to a local file path";
        QTest::newRow("no study") << "no study" << "Error creating study";
        QTest::newRow("no patient") << "no patient" << "Error creating patient";
        QTest::newRow("document refuses its values") << "fill fails" << "Error filling in report";
        QTest::newRow("no work folder") << "no work folder" << "Error creating the report folder";
    }

    void failuresBeforeTheHandOver()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);

        StoredDocument stored;
        QVERIFY(stored.store());
        stored.document->templateLocation = m_template;
        ExportDocument orphan;
        ExportDocument* document = situation == QLatin1String("no study") ? &orphan : stored.document;
        if (situation == QLatin1String("no patient"))
            stored.study->setPatientId(-1);
        // Set for all situations, but false in just one, so the other rows fail for their own
        // reason.
        stored.document->fillReportResult = situation != QLatin1String("fill fails");
        const QUrl url = situation == QLatin1String("network") ? QUrl(QStringLiteral("https://example.org/r.pdf"))
                                                                : QUrl();

        const QByteArray tmp = qgetenv("TMPDIR");
        if (situation == QLatin1String("no work folder")) {
            // A file where the temporary folder should be: no folder can be made in it.
            const QString file = m_dir.filePath(QStringLiteral("not-a-folder"));
            QVERIFY(writeText(file, "x"));
            // Qt takes the temporary folder from TMPDIR on Unix, so this affects the whole process
            // until it is restored.
            qputenv("TMPDIR", file.toLocal8Bit());
        }
        MessageCatcher catcher;
        bool accepted = true;
        const QList<bool> results = print(document, accepted, url);
        // Restored before the checks, since a failing one leaves the function at once and later
        // tests would inherit the broken folder.
        qputenv("TMPDIR", tmp);
        // A refused report is still signalled, once and as false, so a listener waiting for the
        // outcome is not left hanging.
        QCOMPARE(results, QList<bool>{false});
        QVERIFY(!accepted);
        QVERIFY2(catcher.contains(message), qPrintable(catcher.messages().join(u'\n')));
        // The document refuses its values when the work folder already exists with the logo in it,
        // so this early exit has to clean up as well.
        if (situation == QLatin1String("fill fails"))
            QVERIFY(!QFileInfo::exists(stored.document->reportWorkDir));
        // Nothing lands in the current folder when there is no work folder.
        QVERIFY(!QFileInfo::exists(QStringLiteral("institute_logo.png")));
        // The generator was never reached: nothing stays connected to it.
        QVERIFY(!QObject::disconnect(ReportGenerator::reportGenerator(), &ReportGenerator::completed, document,
                                     &StudyDocument::manageReportComplete));
    }

    void onlyTheFirstCompletionCounts()
    {
        // A printed file that is no PDF: the preview fails after the report has succeeded.
        ConfigFlags::set(QStringLiteral("ENABLE_PDF_REPORT_PREVIEW"), true);
        QCOMPARE(writePrinter(m_dir.path(), "echo 'not a PDF' > \"${15}\""), m_printer);
        QSignalSpy generatorSpy(ReportGenerator::reportGenerator(), &ReportGenerator::completed);

        StoredDocument stored;
        QVERIFY(stored.store());
        stored.document->templateLocation = m_template;
        bool accepted = false;
        const QList<bool> results = print(stored.document, accepted);
        // Put back before the comparisons, so that a failure below does not leave the wrong script
        // to the next test.
        QCOMPARE(writePrinter(m_dir.path(), pdfPrinter), m_printer);
        // The generator reports twice, for the print and for the preview. The document passes on
        // the first alone, so the later failure cannot turn a finished report into a failed one.
        QCOMPARE(generatorSpy.size(), 2);
        QCOMPARE(results, QList<bool>{true});
        QVERIFY(accepted);
    }

    // In the background each report is told once, from the event loop, also when a second one is
    // asked for while the first still prints: the first is waited for and told first.
    void backgroundReportsEachToldOnce()
    {
        // The pause keeps the first report printing long enough for the second request to overlap
        // it.
        QCOMPARE(writePrinter(m_dir.path(), "sleep 0.3; echo '%PDF-1.4' > \"${15}\""), m_printer);
        StoredDocument stored;
        QVERIFY(stored.store());
        stored.document->templateLocation = m_template;
        QSignalSpy spy(stored.document, &StudyDocument::exportReportComplete);

        QVERIFY(stored.document->exportReportAsync(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("first.pdf")))));
        // The outcome must not be signalled inside the call: a caller may connect or update its
        // state after it returns.
        QVERIFY(spy.isEmpty());
        QVERIFY(ReportGenerator::reportGenerator()->isPrinting());
        QVERIFY(stored.document->exportReportAsync(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("second.pdf")))));
        // No event loop has run in the test so far, so this one signal came from within the second
        // call, which waited for the first report.
        QCOMPARE(spy.size(), 1);
        QVERIFY(readFile(m_dir.filePath(QStringLiteral("first.pdf"))).startsWith("%PDF"));
        // Runs the event loop until the second report is signalled, for 20 seconds at most. The
        // script may be changed only after that, as the second print still uses it.
        QVERIFY(spy.wait(20000));
        QCOMPARE(writePrinter(m_dir.path(), pdfPrinter), m_printer);
        // Two and not three: the event loop must not tell the first report again.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QVERIFY(readFile(m_dir.filePath(QStringLiteral("second.pdf"))).startsWith("%PDF"));
        QVERIFY(!ReportGenerator::reportGenerator()->isPrinting());
    }
};

OVT_TEST_MAIN(TestDocumentReport)
#include "tst_documentreport.moc"
