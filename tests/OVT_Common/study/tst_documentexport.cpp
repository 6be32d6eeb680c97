/*
 * Checks the text files a study document exports: its results, its results with a data part, and
 * merged rows of several documents. Each test stores a document with known rows, exports it
 * through write() and compares the file with the header and values constants after their '|' marks
 * are replaced by the expected separator. The footer holds the current time, so splitFooter() cuts
 * it off and it is checked apart from the exact body. The default locale is shared state that
 * decides the CSV separator; tests set it before they export, and cleanup() puts it back.
 */
#include "ovt_testmain.h"

#include "documentfixture.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

enum class Kind { Results, Data, Merge };

// Header and values have 18 columns each, in the same order. A column added to the export has to
// be added to both, or the byte comparisons fail. The last two come from the test document itself,
// the others from the document, patient and study.
const char* const header = "Document ID|Document Type|Document Date|Document Time|Document Tags|Patient ID|"
                           "Patient First Name|Patient Middle Name|Patient Last Name|Patient Birth Date|Patient Sex|"
                           "Study ID|Study Type|Study Date|Study Time|Study Protocols|IMT|Unit\n";
const char* const values = "D260304140506007|Test document|03/04/2026|14:05:06|carotid left|P-001|Anna|Maria|Rossi|"
                           "07/15/1960|F|S260304140000001|Test_Vantor|03/04/2026|14:00:00|Rest Stress|0.61|mm\n";

// `text` with every '|' turned into the separator.
QString withSeparator(const char* text, char separator)
{
    // The replacement is blind, so no field in the constants may contain a '|' of its own.
    return QString::fromUtf8(text).replace(u'|', QLatin1Char(separator));
}

// The file split at the footer, whose time is the clock's.
bool splitFooter(const QString& text, QString& body, QString& footer)
{
    // The three line ends belong to the footer. A data export without a data part has seven line
    // ends before "Orvanta": the last three go to the footer and four stay in the body. Without a
    // footer the result is false and both outputs are left as they were.
    const qsizetype at = text.lastIndexOf(QLatin1String("\n\n\nOrvanta "));
    if (at < 0)
        return false;
    body = text.left(at);
    footer = text.mid(at);
    return true;
}

} // namespace

// Makes Kind usable as a test data column. The macro specialises a Qt template, so it has to stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Kind)

class TestDocumentExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;

    QString outPath(const QString& name) const { return m_out.filePath(name); }

    // `merged` matters for Kind::Merge alone; the other kinds ignore it, so callers can pass it
    // regardless.
    static bool write(StudyDocument* document, Kind kind, bool tsv, const QUrl& url, const QString& merged = {})
    {
        switch (kind) {
        case Kind::Results:
            return tsv ? document->exportResultsTsv(url) : document->exportResultsCsv(url);
        case Kind::Data:
            return tsv ? document->exportDataTsv(url) : document->exportDataCsv(url);
        case Kind::Merge:
            return tsv ? document->exportMergeResultsTsv(url, merged) : document->exportMergeResultsCsv(url, merged);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        QVERIFY(openStudyArchive(this));
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void init() { QVERIFY(emptyFixtureTables()); }

    // Runs after each data row, also when a check has failed and left the test early, so a German
    // locale cannot leak into the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void separatorFollowsLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        // Where the decimal sign is a comma, a comma between columns would be ambiguous, hence the
        // semicolon.
        QTest::newRow("decimal comma") << QLocale(QLocale::German, QLocale::Germany) << ';';
        QTest::newRow("decimal point") << QLocale(QLocale::English, QLocale::UnitedStates) << ',';
        QTest::newRow("C") << QLocale::c() << ',';
    }

    void separatorFollowsLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QLocale::setDefault(locale);
        QCOMPARE(StudyDocument::csvSeparator(), separator);
    }

    void filesAreByteExact_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("tsv");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("dataPart");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("afterValues");

        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QString data = QStringLiteral("frame\tmm\n0\t0.6\n");
        // The values constant serves both locales: the figure is expected as 0.61 with a point
        // even under the German one, where just the separator changes to ';'.
        QTest::newRow("results csv, decimal comma") << german << false << Kind::Results << QString() << ';' << "";
        QTest::newRow("results csv, decimal point") << english << false << Kind::Results << QString() << ',' << "";
        // The German locale is chosen on purpose here: a TSV file keeps its tab whatever
        // csvSeparator() would return.
        QTest::newRow("results tsv") << german << true << Kind::Results << QString() << '\t' << "";
        // Three blank lines, the bare line end of a document without data, then the footer's three.
        QTest::newRow("data csv without data part")
            << english << false << Kind::Data << QString() << ',' << "\n\n\n\n";
        // The data part is expected unchanged after three line ends. It already ends in a line end
        // of its own, which stays in the body ahead of the footer's three.
        QTest::newRow("data tsv with data part") << english << true << Kind::Data << data << '\t'
                                                 << QStringLiteral("\n\n\n") + data;
    }

    void filesAreByteExact()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, tsv);
        QFETCH(Kind, kind);
        QFETCH(QString, dataPart);
        QFETCH(char, separator);
        QFETCH(QString, afterValues);

        QLocale::setDefault(locale);
        StoredDocument stored;
        QVERIFY(stored.store());
        stored.document->dataPart = dataPart;
        const QString path = outPath(QStringLiteral("export.txt"));
        QVERIFY(write(stored.document, kind, tsv, QUrl::fromLocalFile(path)));

        const QByteArray bytes = readFile(path);
        // Looked for in the raw bytes, because decoding can swallow a UTF-8 byte order mark and
        // the body comparison would then not notice it.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QString body;
        QString footer;
        QVERIFY2(splitFooter(QString::fromUtf8(bytes), body, footer), bytes.constData());
        QCOMPARE(body, withSeparator(header, separator) + withSeparator(values, separator) + afterValues);
        // The time after "Exported on " changes from run to run, so only the fixed start is
        // compared here; footerSpellsTheDateInEnglish() checks the rest.
        QVERIFY(footer.startsWith(QStringLiteral("\n\n\nOrvanta ") + SettingsManager::softwareVersion()
                                  + QStringLiteral("\nExported on ")));
        QVERIFY(!footer.endsWith(u'\n'));
    }

    void mergeFiles_data()
    {
        QTest::addColumn<bool>("tsv");
        QTest::addColumn<int>("rows");
        QTest::newRow("three rows csv") << false << 3;
        QTest::newRow("three rows tsv") << true << 3;
        // Merging nothing is not an error: the file is still written, with the header directly
        // followed by the footer.
        QTest::newRow("no rows") << false << 0;
    }

    void mergeFiles()
    {
        QFETCH(bool, tsv);
        QFETCH(int, rows);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char separator = tsv ? '\t' : ';';

        StoredDocument stored;
        QVERIFY(stored.store());
        QString merged;
        // The same document is asked repeatedly, so the rows must be identical. Each ends in its
        // own line end, which is why plain concatenation gives a valid block.
        for (int i = 0; i < rows; ++i)
            merged += tsv ? stored.document->exportGetMergeResultsTsv() : stored.document->exportGetMergeResultsCsv();
        QString expectedRows;
        for (int i = 0; i < rows; ++i)
            expectedRows += withSeparator(values, separator);
        QCOMPARE(merged, expectedRows);

        // The header comes from a new, empty document of the type.
        ExportDocument empty;
        const QString path = outPath(QStringLiteral("merge.txt"));
        // This document has no study, which makes a results export fail; a merge takes its rows
        // ready-made and needs the document for the header alone.
        QVERIFY(write(&empty, Kind::Merge, tsv, QUrl::fromLocalFile(path), merged));
        QString body;
        QString footer;
        QVERIFY(splitFooter(QString::fromUtf8(readFile(path)), body, footer));
        QCOMPARE(body, withSeparator(header, separator) + expectedRows);
    }

    void fieldsWithSeparatorStayInTheirColumn_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<bool>("tsv");
        QTest::addColumn<QString>("field");
        // A field is quoted when it holds the separator in use, a quote or a line break. The same
        // name is therefore quoted in CSV but left bare in TSV, and a quote inside is doubled:
        // O"Neil becomes "O""Neil".
        QTest::newRow("comma in csv") << QStringLiteral("Rossi, Jr.") << false << QStringLiteral("\"Rossi, Jr.\"");
        QTest::newRow("comma in tsv") << QStringLiteral("Rossi, Jr.") << true << QStringLiteral("Rossi, Jr.");
        QTest::newRow("tab in tsv") << QStringLiteral("Rossi\tJr") << true << QStringLiteral("\"Rossi\tJr\"");
        QTest::newRow("quote") << QStringLiteral("O\"Neil") << false << QStringLiteral("\"O\"\"Neil\"");
        QTest::newRow("line break") << QStringLiteral("Ro\nssi") << true << QStringLiteral("\"Ro\nssi\"");
    }

    void fieldsWithSeparatorStayInTheirColumn()
    {
        QFETCH(QString, lastName);
        QFETCH(bool, tsv);
        QFETCH(QString, field);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const char separator = tsv ? '\t' : ',';

        StoredDocument stored;
        QVERIFY(stored.store(lastName));
        const QString path = outPath(QStringLiteral("quoted.txt"));
        QVERIFY(write(stored.document, Kind::Results, tsv, QUrl::fromLocalFile(path)));
        QString body;
        QString footer;
        QVERIFY(splitFooter(QString::fromUtf8(readFile(path)), body, footer));
        // The separators on both sides tie the match to the whole last name column. For the first
        // row ",Rossi," becomes ",\"Rossi, Jr.\"," and the neighbours Maria and 07/15/1960 stay
        // where they are.
        const QString expectedValues = withSeparator(values, separator)
                                           .replace(QLatin1Char(separator) + QStringLiteral("Rossi")
                                                        + QLatin1Char(separator),
                                                    QLatin1Char(separator) + field + QLatin1Char(separator));
        QCOMPARE(body, withSeparator(header, separator) + expectedValues);
    }

    void emptyTagsLeaveAnEmptyColumn()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(execSql(QStringLiteral("DELETE FROM documents_tags")));
        // Two separators in a row keep the place of the missing tags; dropping the column would
        // shift the patient ID under the tags heading.
        QVERIFY(stored.document->exportGetResultsGeneral(',').contains(QStringLiteral(",14:05:06,,P-001,")));
    }

    void footerSpellsTheDateInEnglish()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ExportDocument document;
        const QString footer = document.exportGetFooter();
        // Group 1 is the version and group 2 the whole time stamp; the groups inside it are not
        // used. Day and hour have no leading zero, minutes and seconds do.
        const QRegularExpression pattern(QStringLiteral(
            "^\\n\\n\\nOrvanta (.+)\\nExported on ((Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), "
            "(January|February|March|April|May|June|July|August|September|October|November|December) "
            "[1-9]\\d?, \\d{4} ([1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (AM|PM))$"));
        const QRegularExpressionMatch match = pattern.match(footer);
        QVERIFY2(match.hasMatch(), qPrintable(footer));
        QCOMPARE(match.captured(1), SettingsManager::softwareVersion());
        // Parsed with the C locale, since the default is German here and would not know the
        // English day and month names.
        const QDateTime stamp = QLocale::c().toDateTime(match.captured(2), QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP"));
        QVERIFY(stamp.isValid());
        // An hour of slack covers a slow run, yet a mix-up of AM and PM would be off by 12 hours,
        // or 43200 seconds, and still fail.
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 3600);
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no study, results") << "no study" << Kind::Results << "Error creating study";
        QTest::newRow("no study, data") << "no study" << Kind::Data << "Error creating study";
        QTest::newRow("no patient") << "no patient" << Kind::Results << "Error creating patient";
        QTest::newRow("not a local file") << "network" << Kind::Data << "local files only";
        QTest::newRow("not a local file, merge") << "network" << Kind::Merge << "local files only";
        QTest::newRow("missing folder") << "missing folder" << Kind::Results << "cannot write the export";
        QTest::newRow("missing folder, merge") << "missing folder" << Kind::Merge << "cannot write the export";
    }

    void failuresWriteNothing()
    {
        QFETCH(QString, situation);
        QFETCH(Kind, kind);
        QFETCH(QString, message);

        StoredDocument stored;
        QVERIFY(stored.store());
        ExportDocument orphan;
        StudyDocument* document = stored.document;
        // The situation names the one thing that is broken; everything else stays valid, so the
        // message must come from that fault.
        if (situation == QLatin1String("no study"))
            document = &orphan;
        if (situation == QLatin1String("no patient"))
            stored.study->setPatientId(-1);
        QString path = outPath(QStringLiteral("failed.txt"));
        if (situation == QLatin1String("missing folder"))
            path = outPath(QStringLiteral("no-such-folder/failed.txt"));
        const QUrl url = situation == QLatin1String("network") ? QUrl(QStringLiteral("https://example.org/x.csv"))
                                                                : QUrl::fromLocalFile(path);
        // Created after the setup, so that messages from storing the document do not count.
        MessageCatcher catcher;
        QVERIFY(!write(document, kind, false, url, QStringLiteral("row\n")));
        QVERIFY2(catcher.contains(message), qPrintable(catcher.messages().join(u'\n')));
        QVERIFY(!QFileInfo::exists(path));
        // Without a study or patient no row can be built, so a merge gets an empty string from
        // this document. The other two situations concern the target, and the row itself would
        // still be fine.
        if (situation != QLatin1String("network") && situation != QLatin1String("missing folder"))
            QVERIFY(document->exportGetMergeResultsCsv().isEmpty());
    }

    void failedWriteIsReported()
    {
        // On Linux this device can be opened but refuses the written data as if the disk were
        // full. That reaches the write itself, while the missing folder above already stops at the
        // opening.
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            QSKIP("no /dev/full here");
        StoredDocument stored;
        QVERIFY(stored.store());
        QVERIFY(!stored.document->exportResultsTsv(QUrl::fromLocalFile(QStringLiteral("/dev/full"))));
    }
};

OVT_TEST_MAIN(TestDocumentExport)
#include "tst_documentexport.moc"
