#include "fmdreporttestdata.h"
#include "ovt_pdftext.h"
#include "ovt_testmain.h"

#include "../../OVT_Common/study/studyfixture.h"

#include "archive/patient.h"
#include "settings/configflags.h"
#include "report/reportgenerator.h"
#include "study/studytypes.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ovt::test;

// Every report layout printed end to end with the real printer and read back from the PDF: the
// values where the template puts them, the Doppler sections only with Doppler, the charts as pictures.
class TestFMDReportPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QScopedPointer<StudyEntity> m_study;
    QScopedPointer<Patient> m_patient;

    StudyDocument* storedDocument(bool flowMediated, bool doppler)
    {
        m_patient.reset(new Patient);
        m_patient->setIdOvt(QStringLiteral("P-042"));
        m_patient->set_first_name(QStringLiteral("Anna"));
        m_patient->set_last_name(QStringLiteral("Rossi"));
        m_patient->set_sex(QStringLiteral("F"));
        // 45 at the study: the partner chart marks the FMD.
        m_patient->set_birthdate(QDateTime(QDate::currentDate().addYears(-45).addMonths(-6), QTime(0, 0), Qt::UTC));
        if (!m_patient->save())
            return nullptr;
        m_study.reset(newStudy());
        m_study->setPatientId(m_patient->id());
        StudyDocument* document = newDocument(flowMediated).release();
        m_study->addDocument(document);
        setTest(*document, doppler);
        return document->save() ? document : nullptr;
    }

    // Prints the document's report; the PDF's path, or empty when it was not printed.
    QString print(StudyDocument& document, const QString& name)
    {
        const QString pdf = m_dir.filePath(name);
        QSignalSpy done(&document, &StudyDocument::exportReportComplete);
        if (!document.exportReport(QUrl::fromLocalFile(pdf)))
            return QString();
        if (done.isEmpty() && !done.wait(120000))
            return QString();
        return done.at(0).at(0).toBool() ? pdf : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!ReportGenerator::printerProgram().isEmpty(), "wkhtmltopdf is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils are missing");
        studytypes::registerTypes();
        QVERIFY(m_dir.isValid());
        QVERIFY(openStudyArchive(this));
    }

    void cleanupTestCase()
    {
        m_study.reset();
        m_patient.reset();
        closeStudyArchive();
    }

    void init()
    {
        ConfigFlags::reset();
        m_study.reset();
        m_patient.reset();
        QVERIFY(emptyStudyTables());
        QVERIFY(execSql(QStringLiteral("DELETE FROM patients")));
    }

    void normalLayout_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<bool>("doppler");
        QTest::newRow("FMD") << true << true;
        QTest::newRow("FMD without Doppler") << true << false;
        QTest::newRow("Vasodilation") << false << true;
        QTest::newRow("Vasodilation without Doppler") << false << false;
    }
    void normalLayout()
    {
        QFETCH(bool, flowMediated);
        QFETCH(bool, doppler);
        StudyDocument* document = storedDocument(flowMediated, doppler);
        QVERIFY(document);
        const QString pdf = print(*document, QStringLiteral("normal.pdf"));
        QVERIFY(!pdf.isEmpty());

        const QString text = pdfText(pdf, {QStringLiteral("-layout")});
        QVERIFY2(text.contains(QStringLiteral("Anna Rossi")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("7.12 %")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Baseline diameter 3.800 mm")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Maximum diameter 4.070 mm")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("95.5 s")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Recovery diameter 3.850 mm")), flowMediated);
        QCOMPARE(text.contains(QStringLiteral("FMDr 1.12 %")), flowMediated);
        QCOMPARE(text.contains(QStringLiteral("Vasodilation 7.12 %")), !flowMediated);
        // The Doppler sections show only with Doppler.
        QCOMPARE(text.contains(QStringLiteral("Shear rate")), doppler);
        QCOMPARE(text.contains(QStringLiteral("Baseline 120.50 1/s")), doppler);
        QCOMPARE(text.contains(QStringLiteral("Maximum 55.50 cm/s")), doppler);
        QCOMPARE(text.contains(QStringLiteral("Area to the maximum 123.4 cm")), doppler && flowMediated);
        QVERIFY(!text.contains(QStringLiteral("true")) && !text.contains(QStringLiteral("false")));

        // The institute's logo, the diameter chart and, with Doppler, the shear-rate chart.
        const QList<QSize> pictures = pdfImageSizes(pdf);
        QCOMPARE(pictures.count(QSize(1800, 400)), doppler ? 2 : 1);
        QCOMPARE(pictures.size(), doppler ? 3 : 2);
    }

    // The partner layout: its banner, the pressures and the FMD, both marked charts.
    void partnerLayout()
    {
        ConfigFlags::set(QStringLiteral("KORUMI_FMD_REPORT"), true);
        StudyDocument* document = storedDocument(true, false);
        QVERIFY(document);
        const QString pdf = print(*document, QStringLiteral("partner.pdf"));
        QVERIFY(!pdf.isEmpty());

        const QString text = pdfText(pdf, {QStringLiteral("-layout")});
        QVERIFY2(text.contains(QStringLiteral("Flow-mediated dilation Blood pressure 7.12 % 120 / 80 mmHg")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("45 years")), qPrintable(text));
        const QList<QSize> pictures = pdfImageSizes(pdf);
        QVERIFY(pictures.contains(QSize(1200, 110)));
        QVERIFY(pictures.contains(QSize(640, 361)));
        QVERIFY(pictures.contains(QSize(640, 380)));
        QVERIFY(!pictures.contains(QSize(1800, 400)));
    }
};

OVT_TEST_MAIN(TestFMDReportPdf)
#include "tst_fmdreportpdf.moc"
