/*
 * Checks what the IMT, plaque and stiffness documents write out: PDF report, exchange file, CSV,
 * TSV and the solver's text. Helpers build documents with fixed measurements, storedStudy() saves
 * one in a study of a patient, and the tests compare the written text with those numbers after
 * rounding. initTestCase() has to come first, since it opens the archive, stores the patient and
 * sets the US locale that the expected texts assume; tests for another locale switch it for their
 * own scope. A number changed in a helper has to be followed into the expected rows.
 */
#include "ovt_pdftext.h"
#include "ovt_testmain.h"

#include "carotiddocumentfactory.h"
#include "documenttestsupport.h"

#include "../../OVT_Common/study/studyfixture.h"

#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "archive/patient.h"
#include "drawing/drawingregistration.h"
#include "drawing/plaquedata.h"
#include "settings/configflags.h"
#include "plugin/documentfactory.h"
#include "report/reportgenerator.h"
#include "study/studytypes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

// Apart from area and perimeter, the plaques share their figures, which have more digits than some
// outputs print so that rounding shows: a mean of 88.04 becomes 88.0 in the report and the CSV but
// stays 88.04 in the exchange file.
PlaqueData plaque(double area, double perimeter)
{
    PlaqueData data;
    data.area = area;
    data.perimeter = perimeter;
    data.mean = 88.04;
    data.stddev = 12.36;
    data.skewness = 0.456;
    data.kurtosis = -1.234;
    return data;
}

// The result of setProperty() is not looked at. Qt turns a name the class does not declare into a
// dynamic property, so after a renaming the document would silently lack the value and only the
// expected texts would tell.
StudyDocument* imtDocument()
{
    auto* document = new OVTCarotidDocumentIMT;
    document->setProperty("meanDiameter", 6.25);
    document->setProperty("meanIMT", 0.612);
    document->setProperty("minIMT", 0.5);
    document->setProperty("maxIMT", 0.8);
    document->setProperty("stdDevIMT", 0.0456);
    document->setProperty("diameter_CalibrationValue", 12.5);
    return document;
}

StudyDocument* plaqueDocument(int plaques)
{
    auto* document = new OVTCarotidDocumentPlaque;
    document->setProperty("calibrationValue", 12.5);
    document->setProperty("minDiam", 3.214);
    document->setProperty("maxDiam", 7.5);
    // The stenosis values are set whatever the number of plaques, which lets the report without
    // plaques prove that it leaves them out.
    document->setProperty("stenosi", 45.27);
    document->setProperty("stenosiCirc", 70.04);
    document->setProperty("blackValue", 3);
    document->setProperty("whiteValue", 212);
    QVariantList list;
    // Area and perimeter grow by 1 per plaque, 12.5 and 20.1 for the first, 13.5 and 21.1 for the
    // second, so the outputs show which plaque a figure came from.
    for (int k = 0; k < plaques; ++k)
        list << QVariant::fromValue(plaque(12.5 + k, 20.1 + k));
    document->setProperty("plaques", list);
    return document;
}

StudyDocument* stiffnessDocument()
{
    auto* document = new OVTCarotidDocumentStiffnessAndIMT;
    // 301 samples make 300 steps over the 12 s up to the end time, or 40 ms each in the data
    // export: sample 100 falls on 4000 ms, sample 125 on 5000 ms. Sample 0 has a diameter of 6.0 +
    // 0.5 * sin 0 = 6.0 and an IMT of 0.6 + 0.02 * cos 0 = 0.62.
    for (int i = 0; i < 301; ++i) {
        document->instantDiameterPtr()->append(6.0 + 0.5 * std::sin(i / 6.0));
        document->imtPtr()->append(0.6 + 0.02 * std::cos(i / 9.0));
    }
    document->setEndTime(12.0);
    document->setMaxDuration(10.0);
    document->setPulses({QVariant(QVariantList{4.0, 4.3, 5.0, false})});
    document->setCalibrationValue(12.5);
    document->setMeanImt(0.6124);
    document->setMinImt(0.5);
    document->setMaxImt(0.8);
    document->setStdImt(0.0456);
    document->setMeanDiameter(6.25);
    document->setMeanSystolicDiameter(6.9);
    document->setMeanDiastolicDiameter(6.1);
    document->setSystolicPressure(120);
    document->setDiastolicPressure(80);
    document->setDistension(0.8);
    document->setDistensibility(31.4159);
    document->setCompliance(1.25);
    document->setStiffness(5.4321);
    document->setYoungsModulus(512.34);
    return document;
}

StudyDocument* documentOfKind(const QString& kind)
{
    if (kind == QLatin1String("IMT"))
        return imtDocument();
    if (kind == QLatin1String("Plaque"))
        return plaqueDocument(2);
    if (kind == QLatin1String("Plaque without plaques"))
        return plaqueDocument(0);
    // Any other name lands here, "StiffnessAndIMT" as well as a misspelt one, so a wrong kind in a
    // data row gives a stiffness document and no error.
    return stiffnessDocument();
}

QStringList linesOf(const QByteArray& bytes)
{
    // Empty parts are kept, so two lines that each end with a newline come back as three entries,
    // the last one empty. A carriage return would stay at the end of its entry.
    return QString::fromUtf8(bytes).split(u'\n');
}

} // namespace

class TestCarotidDocumentOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_patientId = -1;

    // A stored study of the patient (the test's own unless given) holding `document`.
    StudyEntity* storedStudy(StudyDocument* document, int patientId = -1)
    {
        // The patient is set and the document added before the document is saved. The caller owns
        // the returned study and holds it in a QScopedPointer; after a failed save the study is
        // deleted here and the caller has to check for null.
        StudyEntity* study = newStudy();
        study->setPatientId(patientId == -1 ? m_patientId : patientId);
        study->addDocument(document);
        if (!document->save()) {
            delete study;
            return nullptr;
        }
        return study;
    }

private slots:
    // A check that fails here stops Qt Test from running the test functions, which depend on the
    // archive and on the stored patient's id.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        studytypes::registerTypes();
        drawing::registerTypes();
        QLocale::setDefault(usLocale());
        QVERIFY(openStudyArchive(this));
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-001"));
        patient.set_first_name(QStringLiteral("Anna"));
        patient.set_middle_name(QStringLiteral("Maria"));
        patient.set_last_name(QStringLiteral("Rossi"));
        patient.set_sex(QStringLiteral("F"));
        patient.set_birthdate(QDateTime(QDate(1960, 7, 15), QTime(0, 0), Qt::UTC));
        QVERIFY(patient.save());
        m_patientId = patient.id();
        QVERIFY2(!ReportGenerator::printerProgram().isEmpty(), "wkhtmltopdf is not installed");
    }

    void cleanupTestCase() { closeStudyArchive(); }

    // Qt Test calls this before each data row too, so flags changed by one row do not reach the
    // next.
    void init() { ConfigFlags::reset(); }

    // Printed by wkhtmltopdf from a study read back from the archive, as the archive views print: the
    // documents hold only their rows until the report loads them.
    void pdfReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // The logo, and each transparent picture twice (its colours and its mask).
        QTest::addColumn<int>("pictures");
        QTest::newRow("IMT") << "IMT"
                             << QStringList{"IMT Analysis", "0.612", "0.500", "0.800", "0.046", "6.25", "IMT"}
                             << QStringList{} << 1;
        // The hidden list pins what the report omits: the document holds a white value of 212,
        // which the CSV prints, and with two plaques neither the notice of an empty list nor a
        // third heading may appear.
        QTest::newRow("Plaque") << "Plaque"
                                << QStringList{"PLAQUES", "3.21", "7.50", "45.3", "70.0", "Plaque 01", "Plaque 02",
                                               "12.5", "13.5", "21.1", "88.0", "0.46", "-1.23"}
                                << QStringList{"THERE ARE NO PLAQUES", "Plaque 03", "Black Value", "212"} << 1;
        QTest::newRow("Plaque without plaques") << "Plaque without plaques"
                                                << QStringList{"THERE ARE NO PLAQUES", "3.21", "7.50"}
                                                << QStringList{"Plaque 01", "Linear Stenosis", "45.3"} << 1;
        // Five pictures are the logo and two transparent ones counted twice: 1 + 2 * 2.
        QTest::newRow("Stiffness and IMT")
            << "StiffnessAndIMT"
            << QStringList{"Stiffness And IMT Analysis", "0.612", "6.25", "6.10", "6.90", "120", "80", "0.800",
                           "31.42", "1.250", "5.432", "512.3", "Graphs", "Stiffness and IMT"}
            << QStringList{} << 5;
    }
    void pdfReport()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(int, pictures);

        // `saved` puts the document into the archive and supplies the id. The report comes from a
        // second study, whose document the factory creates and whose measurement is not loaded
        // yet.
        QScopedPointer<StudyEntity> saved(storedStudy(documentOfKind(kind)));
        QVERIFY(saved);
        CarotidFactory factory;
        StudyEntity study;
        QVERIFY(study.loadWithFactory(&factory, saved->id()));
        QCOMPARE(study.documentList().size(), 1);
        StudyDocument* document = study.documentList().first();
        QVERIFY(!document->isLoaded());

        const QString pdf = m_dir.filePath(kind + QStringLiteral(".pdf"));
        // The spy does not wait, so a count of 1 right after the call requires exportReport() to
        // emit its result before it returns.
        QSignalSpy done(document, &StudyDocument::exportReportComplete);
        QVERIFY(document->exportReport(QUrl::fromLocalFile(pdf)));
        QCOMPARE(done.size(), 1);
        QVERIFY(done.at(0).at(0).toBool());

        const QString text = pdfText(pdf);
        for (const QString& fragment : QStringList{"Rossi", "Anna", "Maria", "P-001", "07/15/1960"} + shown)
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        // Hidden values as words of their own: the document's id code carries the time's digits.
        for (const QString& fragment : hidden) {
            // Escaping keeps the dot of "45.3" from matching any character. White space or an end
            // of the text has to stand on both sides, so 212 within a longer run of digits does
            // not count.
            const QRegularExpression word(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(fragment)));
            QVERIFY2(!text.contains(word), qPrintable(fragment + QStringLiteral(" shown in: ") + text));
        }
        // No value was left unfilled, nor shown as a placeholder.
        QVERIFY2(!text.contains(QLatin1String("-.-")), qPrintable(text));
        QCOMPARE(pdfImageCount(pdf), pictures);
        // No page is printed blank.
        const QStringList pages = pdfPageTexts(pdf);
        QVERIFY(!pages.isEmpty());
        for (qsizetype page = 0; page < pages.size(); ++page)
            QVERIFY2(!pages.at(page).isEmpty(), qPrintable(QStringLiteral("page %1 of %2").arg(page + 1).arg(pages.size())));
    }

    // The report of a study read back from the archive, printed into `pdf`; false when it failed.
    bool printReport(const QString& kind, int patientId, const QString& pdf)
    {
        // Although it stands among the private slots, Qt Test does not run this helper as a test,
        // because it has parameters and a return value.
        QScopedPointer<StudyEntity> saved(storedStudy(documentOfKind(kind), patientId));
        if (!saved)
            return false;
        CarotidFactory factory;
        StudyEntity study;
        if (!study.loadWithFactory(&factory, saved->id()) || study.documentList().size() != 1)
            return false;
        StudyDocument* document = study.documentList().first();
        QSignalSpy done(document, &StudyDocument::exportReportComplete);
        // The order of the operands matters: the export has to return before the spy is counted,
        // and the count has to be 1 before the first entry is read.
        return document->exportReport(QUrl::fromLocalFile(pdf)) && done.size() == 1 && done.at(0).at(0).toBool();
    }

    // A middle name of 32,767 characters, as an editor stored it before record text had a length, stays
    // in the name field's three lines: the report keeps the pages of a short name, the rows after the
    // field stand where they stand after two more lines at most, and the PDF holds only the cut text.
    void aLongNameStaysInItsField_data()
    {
        QTest::addColumn<QString>("kind");
        // The first word of the section under the patient's row.
        QTest::addColumn<QString>("below");
        QTest::newRow("IMT") << "IMT" << "Analysis";
        QTest::newRow("Plaque") << "Plaque" << "PLAQUES";
        QTest::newRow("Stiffness and IMT") << "StiffnessAndIMT" << "Analysis";
    }
    void aLongNameStaysInItsField()
    {
        QFETCH(QString, kind);
        QFETCH(QString, below);
        Patient patient;
        patient.set_first_name(QStringLiteral("Anna"));
        patient.set_middle_name(QString(32767, u'M'));
        patient.set_last_name(QStringLiteral("Rossi"));
        QVERIFY(patient.save());
        const QString shortPdf = m_dir.filePath(kind + QStringLiteral("-short.pdf"));
        const QString longPdf = m_dir.filePath(kind + QStringLiteral("-long.pdf"));
        QVERIFY(printReport(kind, m_patientId, shortPdf));
        QVERIFY(printReport(kind, patient.id(), longPdf));

        QCOMPARE(pdfPageCount(longPdf), pdfPageCount(shortPdf));
        // The cut name and its ellipsis; the hidden lines' text is in the PDF too (the labels have
        // their own capitals M).
        const QString text = pdfText(longPdf);
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text.left(2000)));
        // Subtracting the short report's count takes out the capitals of the labels, and with them
        // the one in "Maria": where the name is printed once, a cut to n letters counts as n - 1.
        const qsizetype nameLetters = text.count(u'M') - pdfText(shortPdf).count(u'M');
        QVERIFY2(nameLetters > 0 && nameLetters <= ReportGenerator::textFieldCharacters, qPrintable(text.left(2000)));
        const QRectF name = pdfWordBox(shortPdf, QStringLiteral("Rossi"));
        const double moved = pdfWordBox(longPdf, below).top() - pdfWordBox(shortPdf, below).top();
        QVERIFY(name.height() > 0);
        // The height of "Rossi" in the short report is the measure. Two further lines spaced at up
        // to 1.5 times that height stay within the limit, 2 * 1.5 = 3, while a name printed in
        // full would push the section far beyond it.
        QVERIFY2(moved <= 3 * name.height(), qPrintable(QStringLiteral("moved %1 pt").arg(moved)));
        // The page keeps its width: the label at the top right ("Document ID") stands where it stands.
        QVERIFY(qAbs(pdfWordBox(longPdf, QStringLiteral("ID")).left() - pdfWordBox(shortPdf, QStringLiteral("ID")).left())
                < 1.0);
    }

    // A document without its measurement in memory reads it back from the archive before it reports.
    void reportReloadsTheDocument_data()
    {
        QTest::addColumn<QString>("kind");
        // This is the key in the report's value map, which can differ from the property's name:
        // the plaque's "maxDiameter" is set through "maxDiam".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("IMT with a diameter of 0") << "IMT" << "meanDiameter" << "6.25";
        QTest::newRow("plaque with a maximum diameter of 0") << "Plaque" << "maxDiameter" << "7.50";
        QTest::newRow("stiffness without its series") << "StiffnessAndIMT" << "meanDiameter" << "6.25";
    }
    void reportReloadsTheDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QScopedPointer<StudyEntity> study(storedStudy(documentOfKind(kind)));
        QVERIFY(study);
        StudyDocument* document = study->documentList().first();
        // The value is spoiled in memory only, after storedStudy() has saved the right one, so the
        // expected text has to come from the archive. The stiffness document loses its diameter
        // series as well as its mean.
        if (auto* stiffness = qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(document)) {
            stiffness->resetInstantDiameter();
            stiffness->setMeanDiameter(ovt::nullValue);
        } else {
            document->setProperty(kind == QLatin1String("IMT") ? "meanDiameter" : "maxDiam", 0.0);
        }
        QTemporaryDir folder;
        QVariantMap values;
        QVERIFY(document->fillReport(values, QDir(folder.path())));
        QCOMPARE(values.value(key).toString(), value);
    }

    void exchangeFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("values");
        QTest::newRow("IMT") << "IMT" << "CalibrationValue, MeanIMT, MinimumIMT, MaximumIMT, StdDevIMT, MeanDiameter"
                             << "12.50, 0.612, 0.500, 0.800, 0.046, 6.25";
        // Six leading fields, then six for each plaque under repeated names: 6 + 2 * 6 = 18.
        // Unlike the CSV, this file has no grey levels and keeps two decimals of the standard
        // deviation, 12.36 and not 12.4.
        QTest::newRow("Plaque")
            << "Plaque"
            << "CalibrationValue, MinimumDiameter, MaximumDiameter, Linear Stenosis, Area Stenosis, NumberOfPlaques, "
               "AreaPlaque, PerimeterPlaque, MeanPlaque, StdDevPlaque, Skewness Plaque, KurtosisPlaque, "
               "AreaPlaque, PerimeterPlaque, MeanPlaque, StdDevPlaque, Skewness Plaque, KurtosisPlaque"
            << "12.50, 3.21, 7.50, 45.3, 70.0, 2, 12.5, 20.1, 88.04, 12.36, 0.46, -1.23, 13.5, 21.1, 88.04, 12.36, "
               "0.46, -1.23";
        // Without plaques both lines end with the separator.
        QTest::newRow("Plaque without plaques")
            << "Plaque without plaques"
            << "CalibrationValue, MinimumDiameter, MaximumDiameter, Linear Stenosis, Area Stenosis, NumberOfPlaques, "
            << "12.50, 3.21, 7.50, 45.3, 70.0, , ";
        QTest::newRow("Stiffness and IMT")
            << "StiffnessAndIMT"
            << "CalibrationValue, MeanIMT, MinimumIMT, MaximumIMT, StdDevIMT, MeanDiameter, SystolicDiameter, "
               "DiastolicDiameter, SystolicPressure, DiastolicPressure, Distension, Distensibility, Compliance, "
               "Stiffness, YoungModulus"
            << "12.50, 0.612, 0.500, 0.800, 0.046, 6.25, 6.90, 6.10, 120, 80, 0.80, 31.42, 1.250, 5.432, 512.3";
    }
    void exchangeFields()
    {
        QFETCH(QString, kind);
        QFETCH(QString, names);
        QFETCH(QString, values);
        // The expected values keep the decimal point, so the German default shows that the
        // exchange file does not follow the program's locale.
        DefaultLocale german(germanLocale());
        QScopedPointer<StudyEntity> study(storedStudy(documentOfKind(kind)));
        QVERIFY(study);
        StudyDocument* document = study->documentList().first();
        QVERIFY(document->exportToUI());
        const QStringList lines =
            linesOf(readFile(getDataLocationDirectory() + QStringLiteral("/UI_SHARE/output_value.txt")));
        // Names, values and the empty part after the last newline. The data rows write to one
        // fixed path, so three parts also mean that no lines of an earlier export are left.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(QLatin1String("DocumentID, DocumentType, ")));
        QVERIFY2(lines.at(0).endsWith(QLatin1String("StudyTime, ") + names), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QLatin1String("Test_Vantor, ") + study->creation_date().toLocalTime().toString(
                                          QStringLiteral("yyyy/MM/dd, hh:mm:ss, "))
                                      + values),
                 qPrintable(lines.at(1)));
        QVERIFY(lines.at(1).contains(QStringLiteral(", ") + document->getDocumentType() + QStringLiteral(", ")));
        QVERIFY(lines.at(1).contains(QLatin1String(", P-001, Anna, Maria, Rossi, 1960/07/15, F, ")));
    }

    // The CSV separator and the decimal mark follow the program's locale: ";" and "12,50" in German, ","
    // and "12.50" in US English.
    void csvExportFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("results");
        QTest::newRow("IMT, German") << germanLocale() << "IMT" << "12,50;0,612;0,500;0,800;0,046;6,25";
        QTest::newRow("IMT, US") << usLocale() << "IMT" << "12.50,0.612,0.500,0.800,0.046,6.25";
        // Eight fields of the document, among them the grey levels 3 and 212, precede six for each
        // plaque, 8 + 2 * 6 = 20, and the line ends with a separator.
        QTest::newRow("plaque, German") << germanLocale() << "Plaque"
                                        << "12,50;3,21;7,50;45,3;70,0;2;3;212;12,5;20,1;88,0;12,4;0,46;-1,23;13,5;"
                                           "21,1;88,0;12,4;0,46;-1,23;";
        QTest::newRow("stiffness, US") << usLocale() << "StiffnessAndIMT"
                                       << "12.50,0.612,0.500,0.800,0.046,6.25,6.90,6.10,120,80,0.800,31.42,1.250,"
                                          "5.432,512.3,-.-,-.-,-.-,-.-";
    }
    void csvExportFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, kind);
        QFETCH(QString, results);
        DefaultLocale scope(locale);
        QScopedPointer<StudyEntity> study(storedStudy(documentOfKind(kind)));
        QVERIFY(study);
        StudyDocument* document = study->documentList().first();
        const QString path = m_dir.filePath(QStringLiteral("results.csv"));
        QVERIFY(document->exportResultsCsv(QUrl::fromLocalFile(path)));
        const QStringList lines = linesOf(readFile(path));
        // Where the comma is the decimal mark it cannot separate fields as well: 12,50 would read
        // as two of them.
        const QString separator = locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("Document ID") + separator + QStringLiteral("Document Type")),
                 qPrintable(lines.at(0)));
        // Equal counts keep each value under its heading, also where the plaque line ends with a
        // separator.
        QCOMPARE(lines.at(0).count(separator), lines.at(1).count(separator));
        QVERIFY2(lines.at(1).endsWith(separator + results), qPrintable(lines.at(1)));
        QVERIFY(lines.at(1).startsWith(document->getIdDate() + separator + document->getDocumentFriendlyType()
                                       + separator));
    }

    void stiffnessDataExport()
    {
        DefaultLocale german(germanLocale());
        QScopedPointer<StudyEntity> study(storedStudy(stiffnessDocument()));
        QVERIFY(study);
        const QString path = m_dir.filePath(QStringLiteral("data.tsv"));
        QVERIFY(study->documentList().first()->exportDataTsv(QUrl::fromLocalFile(path)));
        const QString text = QString::fromUtf8(readFile(path));
        // The start is the end time less the duration, 12.0 - 10.0 = 2.0 s, written as 2000 ms.
        QVERIFY(text.contains(QLatin1String("\n\n\n\n\n\nStart Analysis Time [ms]\tEnd Analysis Time [ms]\n2000\t12000\n")));
        // The rows begin at time 0, ahead of the analysis start, and sample 0 appears with six
        // decimals and the German comma.
        QVERIFY(text.contains(QLatin1String("\n0\t6,000000\t0,620000\t\t\t\t\t0\n")));
        // The excluded cycle [4, 5): no heart-cycle line, no diameter from its start to its end.
        QVERIFY(text.contains(QLatin1String("\tInterval of analysis\n\n\n\nTime [ms]\t")));
        // Samples 100 and 124 lie inside the cycle and keep their IMT beside an empty diameter.
        // Sample 125 at 5000 ms is the exclusive end and has its diameter again, 6.0 + 0.5 *
        // sin(125 / 6), about 6.46.
        QVERIFY(text.contains(QLatin1String("\n4000\t\t0,")));
        QVERIFY(text.contains(QLatin1String("\n4960\t\t0,")));
        QVERIFY(text.contains(QLatin1String("\n5000\t6,")));
        QVERIFY(text.contains(QLatin1String("\n12000\t")));
        QVERIFY(text.contains(QLatin1String("\n\n\nOrvanta ")));
    }

    void generalDocumentDataForTheSolver()
    {
        QScopedPointer<StudyEntity> study(storedStudy(stiffnessDocument()));
        QVERIFY(study);
        auto* document = qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(study->documentList().first());
        QVERIFY(document);
        const QString text = document->getGeneralDocumentData();
        // Together with the closing semicolon checked next, 16 of them mean 16 fields, each ended
        // by its own.
        QCOMPARE(text.count(u';'), 16);
        QVERIFY(text.endsWith(u';'));
        QVERIFY(text.startsWith(document->getIdDate() + QStringLiteral(";Stiffness and IMT;")));
        QVERIFY(text.contains(QLatin1String(";P-001;Anna;Maria;Rossi;07/15/1960;F;")));
    }
};

// The test class has Q_OBJECT inside a .cpp file, so moc's output has to be included below it;
// without that the class's meta-object would be undefined at link time.
OVT_TEST_MAIN(TestCarotidDocumentOutputs)
#include "tst_carotiddocumentoutputs.moc"
