#include "ovt_testmain.h"
#include "storedfmdstudy.h"

#include <QImage>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

QString exchangePath()
{
    return getDataLocationDirectory() + QStringLiteral("/UI_SHARE/output_value.txt");
}

// The two lines of the exchange file, split into their fields.
QList<QStringList> exchangeFields()
{
    const QStringList lines = QString::fromUtf8(readFile(exchangePath())).split(u'\n');
    if (lines.size() != 3 || !lines.at(2).isEmpty())
        return {};
    return {lines.at(0).split(QStringLiteral(", ")), lines.at(1).split(QStringLiteral(", "))};
}

const QStringList fmdExchangeNames = {
    "B-modeCalibrationValue",    "DopplerXCalibrationValue", "DopplerYCalibrationValue", "BaselineDuration",
    "IschemiaDuration",          "VasodilationDuration",     "TotalDuration",            "FMD",
    "FMDr",                      "MaximumDiameterTime",      "BaselineDiameter",         "MaximumDiameter",
    "RecoveryDiameter",          "PositiveShearRateBaseline", "PositiveShearRateMaximum", "PositiveShearRateArea",
    "PositiveShearRateAreatoMaximum", "NegativeShearRateBaseline", "SystolicPressure",  "DiastolicPressure"};
const QStringList gtnExchangeNames = {
    "B-modeCalibrationValue", "DopplerXCalibrationValue", "DopplerYCalibrationValue", "BaselineDuration",
    "VasodilationDuration",   "TotalDuration",            "Vasodilation",             "MaximumDiameterTime",
    "BaselineDiameter",       "MaximumDiameter",          "PositiveShearRateBaseline", "PositiveShearRateMaximum",
    "PositiveShearRateArea",  "NegativeShearRateBaseline", "SystolicPressure",         "DiastolicPressure"};

} // namespace

// The FMD documents' outputs through the frames of the study model: export files, the exchange file,
// the report's reload and the stored preview.
class TestFMDOutputs : public QObject
{
    Q_OBJECT

    StoredFmdStudy m_stored;
    QTemporaryDir m_dir;

    void addKinds()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::newRow("FMD") << true;
        QTest::newRow("Vasodilation") << false;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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
        QFile::remove(exchangePath());
    }

    // The data file as the frame writes it: the general titles and the document's in one row, the
    // results under them, three line ends, the data section and the footer.
    void dataFileThroughTheFrame_data() { addKinds(); }
    void dataFileThroughTheFrame()
    {
        QFETCH(bool, flowMediated);
        StudyDocument* document = m_stored.document(flowMediated);
        QVERIFY(document);
        const QString path = m_dir.filePath(QStringLiteral("data.csv"));
        QVERIFY(document->exportDataCsv(QUrl::fromLocalFile(path)));

        const QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
        const int columns = 16 + (flowMediated ? 22 : 17);
        QCOMPARE(lines.at(0).split(u',').size(), columns);
        QCOMPARE(lines.at(1).split(u',').size(), columns);
        QVERIFY(lines.at(1).contains(QStringLiteral(",7.12,")));
        QCOMPARE(lines.mid(2, 3), QStringList(3, QString()));
        QCOMPARE(lines.at(5), QStringLiteral("NOTES:"));
        QVERIFY(lines.at(9).startsWith(QStringLiteral("Time [min:sec],")));
        QVERIFY(lines.at(10).startsWith(QStringLiteral("00:00,3.500000,100.0000,")));
        const int frames = flowMediated ? 15001 : 9001;
        // The last second of the test, then rows with the per-frame dataset only (peak columns on).
        const int seconds = flowMediated ? 600 : 360;
        QVERIFY(lines.at(10 + seconds).startsWith(ovt::fmd::clockText(seconds) + QStringLiteral(",3.500000,")));
        QVERIFY(lines.at(10 + seconds + 1).startsWith(QString(11, u',') + QString::number((seconds + 1) * 40) + u','));
        QVERIFY(lines.at(10 + frames - 1).startsWith(QString(11, u',') + QString::number(seconds * 1000) + u','));
        // The footer follows after its three line ends.
        QCOMPARE(lines.mid(10 + frames, 3), QStringList(3, QString()));
        QVERIFY(lines.at(13 + frames).startsWith(QStringLiteral("Orvanta ")));

        // The merged results row of the study's table continues the same titles.
        const QString merged = document->exportGetMergeResultsCsv();
        QCOMPARE(merged.chopped(1).split(u',').size(), columns);
    }

    // The exchange file: 34 fields for the FMD document and 30 for the vasodilation document, the
    // ratios as ratios, the time of the maximum in its general form.
    void exchangeFile_data() { addKinds(); }
    void exchangeFile()
    {
        QFETCH(bool, flowMediated);
        StudyDocument* document = m_stored.document(flowMediated);
        QVERIFY(document);
        document->setProperty("calibrationValue", 10.5);
        document->setProperty("fmd", flowMediated ? 0.0712 : 0.0534);
        MessageCatcher log;
        QVERIFY(document->exportToUI());
        QVERIFY(log.contains(QLatin1String(document->metaObject()->className()) + QStringLiteral("::exportToUI")));

        const QList<QStringList> fields = exchangeFields();
        QCOMPARE(fields.size(), 2);
        const QStringList names = flowMediated ? fmdExchangeNames : gtnExchangeNames;
        QCOMPARE(fields.at(0).size(), flowMediated ? 34 : 30);
        QCOMPARE(fields.at(0).mid(14), names);
        QCOMPARE(fields.at(1).size(), fields.at(0).size());
        const auto value = [&](const char* name) { return fields.at(1).at(fields.at(0).indexOf(QLatin1String(name))); };
        QCOMPARE(fields.at(1).at(1), document->getDocumentType());
        QCOMPARE(fields.at(1).at(4), QStringLiteral("P-042"));
        QCOMPARE(value("B-modeCalibrationValue"), QStringLiteral("10.50"));
        QCOMPARE(value("DopplerXCalibrationValue"), QString());
        QCOMPARE(value("BaselineDuration"), QStringLiteral("60.00"));
        QCOMPARE(value("TotalDuration"), flowMediated ? QStringLiteral("600.00") : QStringLiteral("360.00"));
        QCOMPARE(value(flowMediated ? "FMD" : "Vasodilation"), flowMediated ? QStringLiteral("0.07") : QStringLiteral("0.05"));
        QCOMPARE(value("MaximumDiameterTime"), QStringLiteral("95.48"));
        QCOMPARE(value("BaselineDiameter"), QStringLiteral("3.800"));
        QCOMPARE(value("PositiveShearRateBaseline"), QStringLiteral("120.5"));
        QCOMPARE(value("PositiveShearRateArea"), QStringLiteral("1234.6"));
        QCOMPARE(value("SystolicPressure"), QStringLiteral("120"));
        if (flowMediated) {
            QCOMPARE(value("FMDr"), QStringLiteral("0.01"));
            QCOMPARE(value("PositiveShearRateAreatoMaximum"), QStringLiteral("456.8"));
        }
    }

    // Missing values are empty fields, the separators stay: no pressures, no maximum (or one at
    // exactly 0 s), a missing duration (and so no total), a test without Doppler; a negative pressure
    // is written as it is.
    void exchangeFileMissingValues_data() { addKinds(); }
    void exchangeFileMissingValues()
    {
        QFETCH(bool, flowMediated);
        StudyDocument* document = m_stored.document(flowMediated, false);
        QVERIFY(document);
        for (const char* name : {"baselineShear", "maximumShear", "areaVasodilationShear",
                                 "areaVasodilationToMaxShear", "baselineShearNeg", "fmd"})
            document->setProperty(name, N);
        document->setProperty("systolicPressure", 0);
        document->setProperty("diastolicPressure", -3);
        document->setProperty("maximumTimeDiameter", 0.0);
        document->setProperty("vasodilationDuration", N);
        QVERIFY(document->exportToUI());

        const QList<QStringList> fields = exchangeFields();
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(1).size(), flowMediated ? 34 : 30);
        const auto value = [&](const char* name) { return fields.at(1).at(fields.at(0).indexOf(QLatin1String(name))); };
        for (const char* name : {"PositiveShearRateBaseline", "PositiveShearRateMaximum", "PositiveShearRateArea",
                                 "NegativeShearRateBaseline", "SystolicPressure", "MaximumDiameterTime",
                                 "VasodilationDuration", "TotalDuration"})
            QVERIFY2(value(name).isEmpty(), name);
        QCOMPARE(value(flowMediated ? "FMD" : "Vasodilation"), QString());
        QCOMPARE(value("DiastolicPressure"), QStringLiteral("-3"));
        QCOMPARE(value("BaselineDuration"), QStringLiteral("60.00"));
    }

    // A document opened without its series reads its data file before the report: the values and the
    // charts are those stored.
    void reportReloadsAnEmptyDocument_data() { addKinds(); }
    void reportReloadsAnEmptyDocument()
    {
        QFETCH(bool, flowMediated);
        StudyDocument* document = m_stored.document(flowMediated);
        QVERIFY(document);
        document->setProperty("meanDiameter", QVariant::fromValue(OVTGraphValues()));
        document->setProperty("fmd", 0.2);
        QTemporaryDir folder;
        QVariantMap values;
        QVERIFY(document->fillReport(values, QDir(folder.path())));
        QCOMPARE(values.value(QStringLiteral("fmd")).toString(), QStringLiteral("7.12"));
        QCOMPARE(document->property("meanDiameter").value<OVTGraphValues>().values().size(), flowMediated ? 15001 : 9001);
        QVERIFY(qGray(QImage(folder.filePath(QStringLiteral("graph0.png"))).pixel(1500, 200)) < 100);
    }

    // A new document has no data file to read: its report does not try, and it can still be saved.
    void newDocumentReportsAndSaves_data() { addKinds(); }
    void newDocumentReportsAndSaves()
    {
        QFETCH(bool, flowMediated);
        QScopedPointer<StudyEntity> study(newStudy());
        StudyDocument* document = newDocument(flowMediated).release();
        study->addDocument(document);
        QTemporaryDir folder;
        QVariantMap values;
        QVERIFY(document->fillReport(values, QDir(folder.path())));
        QCOMPARE(values.value(QStringLiteral("fmd")).toString(), QStringLiteral("-.--"));
        QVERIFY(document->save());
    }

    // The preview stored with the document's row is the document's own.
    void previewStoredWithTheRow_data() { addKinds(); }
    void previewStoredWithTheRow()
    {
        QFETCH(bool, flowMediated);
        StudyDocument* document = m_stored.document(flowMediated);
        QVERIFY(document);
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("ovtdb")));
        QVERIFY(query.prepare(QStringLiteral("SELECT preview FROM documents_previews WHERE document_id = ?")));
        query.addBindValue(document->id());
        QVERIFY(query.exec() && query.next());
        const QString expected = flowMediated ? QStringLiteral("<b>FMD: </b>7.12 %<br><b>FMDr: </b>1.12 %<br>"
                                                               "<b>Baseline Diameter [mm]: </b>3.800")
                                              : QStringLiteral("<b>Vasodilation: </b>7.12 %<br>"
                                                               "<b>Baseline Diameter [mm]: </b>3.800");
        QCOMPARE(query.value(0).toString(), expected);
        QCOMPARE(document->getPreview(), expected);
    }
};

OVT_TEST_MAIN(TestFMDOutputs)
#include "tst_fmdoutputs.moc"
