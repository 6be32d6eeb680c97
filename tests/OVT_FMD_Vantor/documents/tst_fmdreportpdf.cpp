#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "storedfmdstudy.h"

#include "report/reportgenerator.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ovt::test;

// Every report layout printed end to end with the real printer and read back from the PDF: the
// values where the template puts them, the Doppler sections only with Doppler, the charts as pictures.
class TestFMDReportPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    StoredFmdStudy m_stored;

    StudyDocument* storedDocument(bool flowMediated, bool doppler)
    {
        // 45 at the study: the partner chart marks the FMD.
        return m_stored.document(flowMediated, doppler,
                                 QDateTime(QDate::currentDate().addYears(-45).addMonths(-6), QTime(0, 0), Qt::UTC));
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
        m_stored.release();
        closeStudyArchive();
    }

    void init()
    {
        QVERIFY(m_stored.clear());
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
        // The legend says where the phases lie in time; the charts carry no lengths that read as times.
        const QString phases = flowMediated ? QStringLiteral("baseline from 0 to 60 s, cuff ischemia (grey) from 60 to "
                                                             "360 s and vasodilation from 360 to 600 s")
                                            : QStringLiteral("baseline from 0 to 60 s, then vasodilation (grey) from "
                                                             "60 to 360 s");
        QVERIFY2(pdfText(pdf).contains(phases), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("over the same phases")), doppler);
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
