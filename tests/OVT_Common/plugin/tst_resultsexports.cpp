/*
 * Drives the export, merge, study log and report calls of the plug-in base through a small plug-in
 * and checks the texts and files that come out. Most tests store one study with two documents,
 * start a job on the plug-in, wait for its completion signal and compare the result with values
 * built from the patterns below. The export signal carries the failures, one line per document, so
 * an empty text there means success; the merge signal carries the rows themselves. The plug-in and
 * the temporary folder are shared by the whole run, while the database tables are emptied before
 * every test.
 */
#include "ovt_testmain.h"

#include "../study/documentfixture.h"
#include "../study/inprocessplugin.h"
#include "plugin/ovtplugininterface.h"
#include "report/reportgenerator.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ovt::test;

namespace {

// Holds eighteen column names in the order in which rowPattern gives its values, so a column added
// to one needs its partner in the other. The closing newline belongs to the header, and rows can
// be appended directly.
const char* const mergeHeader = "Document ID,Document Type,Document Date,Document Time,Document Tags,Patient ID,"
                                "Patient First Name,Patient Middle Name,Patient Last Name,Patient Birth Date,"
                                "Patient Sex,Study ID,Study Type,Study Date,Study Time,Study Protocols,IMT,Unit\n";
// The fixture document's row; %1 is its id code.
const char* const rowPattern = "%1,Test document,03/04/2026,14:05:06,carotid left,P-001,Anna,Maria,Rossi,"
                               "07/15/1960,F,S260304140000001,Test_Vantor,03/04/2026,14:00:00,Rest Stress,0.61,mm\n";

// Both codes carry the date and time of rowPattern, 260304 and 140506 for 03/04/2026 14:05:06, and
// differ in the last digit alone. The expected texts list the first code before the second.
const QString firstId = QStringLiteral("D260304140506007");
const QString secondId = QStringLiteral("D260304140506008");

// Fills in the id code first and then turns every comma into the separator, so tab rows come from
// the same pattern. This holds only while no value contains a comma of its own, since that one
// would be replaced too.
QString rowOf(const QString& idCode, char separator = ',')
{
    return QString::fromUtf8(rowPattern).arg(idCode).replace(u',', QLatin1Char(separator));
}

// The text before the footer, whose time is the clock's.
QString bodyOf(const QString& path)
{
    const QString text = QString::fromUtf8(readFile(path));
    // The search runs from the end, so an equal text inside the body cannot cut it short. The last
    // row's own newline stays in the body: after "mm" a merged file has four newlines, of which
    // the first ends the row and the other three belong to the footer.
    const qsizetype at = text.lastIndexOf(QLatin1String("\n\n\nOrvanta "));
    // A text without the footer gives an empty string, so two such files would compare as equal. A
    // test that compares two bodies has to check first that one of them is not empty.
    return at < 0 ? QString() : text.left(at);
}

// Makes an ExportDocument whatever type number or name is asked for, so a job that reads the
// stored documents anew works with the fixture's class. The plug-in keeps no pointer to the
// objects it hands out.
class ResultsPlugin : public InProcessPlugin
{
public:
    ResultsPlugin() : InProcessPlugin(QStringLiteral("TEST")) {}
    StudyDocument* createPluginStudyDocument(uint) const override { return new ExportDocument; }
    StudyDocument* createPluginStudyDocument(const QString&) const override { return new ExportDocument; }
};

// A plug-in with a study log function of its own, which does not take the base's place.
class OwnStudyLogPlugin : public ResultsPlugin
{
public:
    // Returns false and writes nothing, so studyLogIsTheBasesOwn fails as soon as a call through
    // the base class ends up here.
    bool exportStudiesLog(QUrl, QString, bool) { return false; }
};

} // namespace

// Qt Test runs each private slot as a test, once per row of the _data slot with the same name. The
// init and cleanup slots run around every such row, initTestCase and cleanupTestCase once around
// the whole run.
class TestResultsExports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;
    // Shared by all the tests, so signals are counted with a spy made inside the test: a spy
    // records only what is emitted after its creation.
    ResultsPlugin m_plugin;

    // The fixture's study with a second document; both stored with their fixed id codes and dates.
    static bool storeTwoDocuments(StoredDocument& stored, ExportDocument*& second)
    {
        // The first document has to be stored before anything else, because the second takes its
        // tags and dates from it.
        if (!stored.store())
            return false;
        // The pointer goes back to the test for use only; no test deletes the object after it was
        // added to the study.
        second = new ExportDocument;
        stored.study->addDocument(second);
        if (!second->save())
            return false;
        // Copies the tag links of the first document under the id of the second, which exists only
        // after the save above. Without them the tags column of the second row would not match
        // rowPattern.
        execSql(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) SELECT tag_id, %1 FROM "
                               "documents_tags WHERE document_id = %2")
                    .arg(second->id())
                    .arg(stored.document->id()));
        // With the same dates and tags as the first, the second document's row differs from the
        // other by the id code alone, and that is what lets rowOf serve both.
        second->setIdOvt(secondId);
        second->set_creation_date(stored.document->creation_date());
        second->set_modification_date(stored.document->modification_date());
        // The jobs read the documents again: what they read must be the fixed values. Saves keep the
        // id code a document was stored with.
        const QString setCode = QStringLiteral("UPDATE documents SET id_ovt = '%1' WHERE id = %2");
        // The chain sets the order: both saves, then the two updates, which run only when both
        // saves worked.
        return stored.document->save(true) && second->save(true)
               && execAll({setCode.arg(firstId).arg(stored.document->id()), setCode.arg(secondId).arg(second->id())});
    }

    // The result text of a documents export job; "not started" when it did not start or end.
    QString exportDocs(const QUrl& dest, StudyEntity* study, const QString& exportType)
    {
        // The spy must exist before the job starts or the signal could be missed. The wait looks
        // for a signal that arrives after it begins, so this relies on the job reporting through
        // the event loop and not during the starting call.
        QSignalSpy done(&m_plugin, &OVTPluginInterface::studyDocsExportComplete);
        if (!m_plugin.exportDocsStudy(dest, study, exportType) || !done.wait(jobTimeoutMs))
            return QStringLiteral("not started");
        return done.first().first().toString();
    }

    // Creates the folder with its missing parents and gives its path under m_out. For a folder
    // that exists already it only gives the path, so a test may call it twice.
    QString folder(const QString& name) const
    {
        QDir(m_out.path()).mkpath(name);
        return m_out.filePath(name);
    }

private slots:
    void initTestCase()
    {
        // When a check fails in initTestCase, Qt Test skips the test functions, so none of them
        // runs without a folder or an archive.
        QVERIFY(m_out.isValid());
        QVERIFY(openStudyArchive(this));
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void init()
    {
        // Pins the default locale, so that texts depending on it look like rowPattern on every
        // machine, with the month first as in 07/15/1960.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(emptyFixtureTables());
    }

    // Runs after a failed test as well, so the locale set by init does not stay behind.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The first three letters of a type choose the separator, and the ending "instant" chooses the
    // data of a document over its results. The suffix column is the end of the file name that goes
    // with each type.
    void documentsExportWritesEveryDocument_data()
    {
        QTest::addColumn<QString>("exportType");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("results csv") << "CSV" << "_results.csv";
        QTest::newRow("results tsv") << "TSV" << "_results.tsv";
        QTest::newRow("data csv") << "CSVinstant" << "_data.csv";
        QTest::newRow("data tsv") << "TSVinstant" << "_data.tsv";
    }

    void documentsExportWritesEveryDocument()
    {
        QFETCH(QString, exportType);
        QFETCH(QString, suffix);
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        // A folder for each type keeps the files of the other rows out of the count below.
        const QString dir = folder(QStringLiteral("docs_") + exportType);
        // The destination is the beginning of a file name, not a folder. Each document adds an
        // underscore, its id code and the suffix, as in
        // S260304140000001_D260304140506007_results.csv.
        const QString dest = dir + QStringLiteral("/S260304140000001");

        QSignalSpy done(&m_plugin, &OVTPluginInterface::studyDocsExportComplete);
        QCOMPARE(exportDocs(QUrl::fromLocalFile(dest), stored.study.data(), exportType), QString());
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2);

        // Each file holds what the document itself writes for that type.
        for (ExportDocument* document : {stored.document, second}) {
            const QString written = dest + u'_' + document->getIdDate() + suffix;
            QVERIFY2(QFile::exists(written), qPrintable(written));
            // Written anew for each document, and placed in m_out itself so that it is not counted
            // among the exported files.
            const QString reference = m_out.filePath(QStringLiteral("reference.txt"));
            const QUrl url = QUrl::fromLocalFile(reference);
            // The last branch stands for TSVinstant without testing for it, so a new type in the
            // table needs a branch of its own here.
            QVERIFY(exportType == QLatin1String("CSV")          ? document->exportResultsCsv(url)
                    : exportType == QLatin1String("TSV")        ? document->exportResultsTsv(url)
                    : exportType == QLatin1String("CSVinstant") ? document->exportDataCsv(url)
                                                                : document->exportDataTsv(url));
            // Guards the comparison that follows, because bodyOf gives the same empty text for any
            // two files without a footer.
            QVERIFY(!bodyOf(written).isEmpty());
            QCOMPARE(bodyOf(written), bodyOf(reference));
        }
        QVERIFY(bodyOf(dest + u'_' + firstId + suffix).contains(firstId));
    }

    // Type names are matched with their case, so "csv" is as unknown as "XLS", and an empty name
    // does not fall back to a default type.
    void unknownExportTypeReportsEveryDocument_data()
    {
        QTest::addColumn<QString>("exportType");
        QTest::newRow("lower case") << "csv";
        QTest::newRow("other") << "XLS";
        QTest::newRow("empty") << "";
    }

    void unknownExportTypeReportsEveryDocument()
    {
        QFETCH(QString, exportType);
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        // The rows of this test share one folder; since none of them may write a file, it has to
        // be empty after each.
        const QString dir = folder(QStringLiteral("unknown"));
        MessageCatcher catcher;

        // An unknown type does not keep the job from starting. The job runs to its end and reports
        // each document as failed, in the order of the study.
        QCOMPARE(exportDocs(QUrl::fromLocalFile(dir + QStringLiteral("/S1")), stored.study.data(), exportType),
                 QStringLiteral("Doc ID: ") + firstId + QStringLiteral("\nDoc ID: ") + secondId + u'\n');
        QVERIFY(QDir(dir).isEmpty());
        QVERIFY(catcher.caught(QtDebugMsg, QStringLiteral("Unknown export type")));
    }

    // A document that cannot be read again is reported, and the export goes on with the next.
    void unreadableDocumentIsReportedAndSkipped()
    {
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        // Removes the data file and leaves the database row, so the job still finds the document
        // in the study but cannot read its content.
        QVERIFY(QFile::remove(dataFileOf(stored.study->id(), stored.document->id())));
        const QString dir = folder(QStringLiteral("unreadable"));
        const QString dest = dir + QStringLiteral("/S1");

        QCOMPARE(exportDocs(QUrl::fromLocalFile(dest), stored.study.data(), QStringLiteral("CSV")),
                 QStringLiteral("Doc ID: ") + firstId + u'\n');
        // The exact list also shows that no empty or partial file was left for the first document.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("S1_") + secondId + "_results.csv"});
    }

    void idCodesNeverLoseOrEscapeAFile_data()
    {
        QTest::addColumn<QString>("firstCode");
        QTest::addColumn<QString>("secondCode");
        QTest::addColumn<QStringList>("expected");
        // When two documents share a code, the first keeps the plain name and the second gets its
        // database id added. That id is known only at run time, so the table writes %2 in its
        // place.
        QTest::newRow("same id code") << firstId << firstId
                                      << QStringList{"S1_" + firstId + "_results.csv",
                                                     "S1_" + firstId + "_%2_results.csv"};
        // Every dot and slash becomes an underscore: the ten characters between D1 and x give ten
        // underscores, and the file stays in the chosen folder.
        QTest::newRow("hostile id code") << "D1/../../../x" << secondId
                                         << QStringList{"S1_D1__________x_results.csv",
                                                        "S1_" + secondId + "_results.csv"};
    }

    void idCodesNeverLoseOrEscapeAFile()
    {
        QFETCH(QString, firstCode);
        QFETCH(QString, secondCode);
        QFETCH(QStringList, expected);
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        const QString setCode = QStringLiteral("UPDATE documents SET id_ovt = '%1' WHERE id = %2");
        // Only the table rows change here; the two objects in memory keep their earlier codes. The
        // expected file names follow the table, because the job reads the documents from there.
        QVERIFY(execAll({setCode.arg(firstCode).arg(stored.document->id()),
                         setCode.arg(secondCode).arg(second->id())}));
        const QString dir = folder(QStringLiteral("codes") + QString::number(second->id()));
        QCOMPARE(exportDocs(QUrl::fromLocalFile(dir + QStringLiteral("/S1")), stored.study.data(),
                            QStringLiteral("CSV")),
                 QString());
        QStringList names;
        // Names without the marker pass through unchanged. With a second id of 2, the marked name
        // ends in "_2_results.csv".
        for (const QString& name : expected)
            names << QString(name).replace(QLatin1String("%2"), QString::number(second->id()));
        // The folder is listed by name while the table follows the order of the documents. For the
        // shared code the name with the id comes first, since a digit sorts before the "r" of
        // "results".
        names.sort();
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), names);
        QVERIFY(QDir(m_out.path()).entryList({QStringLiteral("x_results.csv")}).isEmpty());
    }

    void documentsExportIntoMissingFolderReportsEveryDocument()
    {
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        // The path is built by hand because folder() would create the directory. Each document
        // then fails on its own, and the job still ends with a full report.
        const QUrl dest = QUrl::fromLocalFile(m_out.filePath(QStringLiteral("missing/S1")));
        QCOMPARE(exportDocs(dest, stored.study.data(), QStringLiteral("TSV")),
                 QStringLiteral("Doc ID: ") + firstId + QStringLiteral("\nDoc ID: ") + secondId + u'\n');
    }

    void studyWithoutDocumentsGivesEmptyTexts()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        // The study is saved with no documents, so both jobs have nothing to do and must still
        // start and report.
        QVERIFY(study->save());
        QSignalSpy exported(&m_plugin, &OVTPluginInterface::studyDocsExportComplete);
        QSignalSpy merged(&m_plugin, &OVTPluginInterface::studyDocsMergeComplete);
        QVERIFY(m_plugin.exportDocsStudy(QUrl::fromLocalFile(folder(QStringLiteral("none"))), study.data(),
                                         QStringLiteral("CSV")));
        QVERIFY(m_plugin.mergeDocsStudyResults(study.data(), QStringLiteral("CSV")));
        // Both jobs are under way at once, and either may end while the other is awaited. The
        // count is looked at first, because a wait after the signal has been recorded would run
        // into its time limit.
        QVERIFY(exported.count() == 1 || exported.wait(jobTimeoutMs));
        QVERIFY(merged.count() == 1 || merged.wait(jobTimeoutMs));
        QCOMPARE(exported.first().first().toString(), QString());
        QCOMPARE(merged.first().first().toString(), QString());
        QVERIFY(QDir(folder(QStringLiteral("none"))).isEmpty());
    }

    // For the unknown types the separator column has no effect, since the expected text is empty.
    // CSVinstant is valid for the documents export and still unknown to the merges.
    void mergesGiveTheRowsOfTheType_data()
    {
        QTest::addColumn<QString>("exportType");
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("known");
        QTest::newRow("csv") << "CSV" << ',' << true;
        QTest::newRow("tsv") << "TSV" << '\t' << true;
        QTest::newRow("lower case") << "tsv" << '\t' << false;
        QTest::newRow("data type has no merge") << "CSVinstant" << ',' << false;
    }

    void mergesGiveTheRowsOfTheType()
    {
        QFETCH(QString, exportType);
        QFETCH(char, separator);
        QFETCH(bool, known);
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));

        const QString unknown = QStringLiteral("Unknown export type");

        QSignalSpy one(&m_plugin, &OVTPluginInterface::documentMergeComplete);
        {
            // Each merge gets a catcher in a block of its own, so a message from the first cannot
            // pass for one of the second.
            MessageCatcher catcher;
            QVERIFY(m_plugin.mergeDocumentResults(second, exportType));
            QVERIFY(one.wait(jobTimeoutMs));
            // Checks both directions: an unknown type must print the message, and a known one must
            // not.
            QCOMPARE(catcher.caught(QtDebugMsg, unknown), !known);
        }
        QCOMPARE(one.first().first().toString(), known ? rowOf(secondId, separator) : QString());

        QSignalSpy all(&m_plugin, &OVTPluginInterface::studyDocsMergeComplete);
        {
            MessageCatcher catcher;
            QVERIFY(m_plugin.mergeDocsStudyResults(stored.study.data(), exportType));
            QVERIFY(all.wait(jobTimeoutMs));
            QCOMPARE(catcher.caught(QtDebugMsg, unknown), !known);
        }
        // The rows of the study follow one another with no header and no blank line, each ending
        // in its own newline.
        QCOMPARE(all.first().first().toString(),
                 known ? rowOf(firstId, separator) + rowOf(secondId, separator) : QString());
    }

    // A document of a study loaded anew, whose patient and operators were not read yet: they are read
    // on the calling thread, not made by the pool job (which cannot give them the study as parent).
    void mergeOfAFreshlyLoadedStudy()
    {
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        // A second object for the stored study, so nothing the fixture has already read into its
        // own objects can help the merge.
        StudyEntity loaded;
        QVERIFY(loaded.loadWithFactory(&m_plugin, stored.study->id()));
        StudyDocument* document = loaded.getDocumentFromId(second->id());
        QVERIFY(document);
        QVERIFY(document->load(second->id()));
        QSignalSpy one(&m_plugin, &OVTPluginInterface::documentMergeComplete);
        MessageCatcher catcher;
        QVERIFY(m_plugin.mergeDocumentResults(document, QStringLiteral("CSV")));
        QVERIFY(one.wait(jobTimeoutMs));
        // The row names the document and the study's patient (the study's own code is the archive's).
        const QString row = one.first().first().toString();
        QVERIFY2(row.startsWith(secondId + u','), qPrintable(row));
        QVERIFY2(row.contains(QLatin1String(",P-001,Anna,Maria,Rossi,")), qPrintable(row));
        // Qt prints this warning when an object is created in one thread with a parent that lives
        // in another, so its absence shows that the job made no such child.
        QVERIFY(!catcher.caught(QtWarningMsg, QStringLiteral("Cannot create children")));
    }

    // The archive views' merge: the rows of a study written with a new document of the type.
    void mergedResultsFileIsByteExact()
    {
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        QSignalSpy all(&m_plugin, &OVTPluginInterface::studyDocsMergeComplete);
        QVERIFY(m_plugin.mergeDocsStudyResults(stored.study.data(), QStringLiteral("CSV")));
        QVERIFY(all.wait(jobTimeoutMs));
        // This document is neither saved nor filled: it only adds the header and the footer around
        // the text of the merge.
        ExportDocument writer;
        const QString path = m_out.filePath(QStringLiteral("merged.csv"));
        QVERIFY(writer.exportMergeResultsCsv(QUrl::fromLocalFile(path), all.first().first().toString()));
        QCOMPARE(bodyOf(path), QString::fromUtf8(mergeHeader) + rowOf(firstId) + rowOf(secondId));
    }

    // Both merges share one job family: each still reports once, in order.
    void mergesOneAfterTheOther()
    {
        StoredDocument stored;
        ExportDocument* second = nullptr;
        QVERIFY(storeTwoDocuments(stored, second));
        QSignalSpy one(&m_plugin, &OVTPluginInterface::documentMergeComplete);
        QSignalSpy all(&m_plugin, &OVTPluginInterface::studyDocsMergeComplete);
        QVERIFY(m_plugin.mergeDocsStudyResults(stored.study.data(), QStringLiteral("CSV")));
        QVERIFY(m_plugin.mergeDocumentResults(stored.document, QStringLiteral("CSV")));
        // There is no wait before this check: by the time the second merge has been started, the
        // first must have ended and delivered its signal.
        QCOMPARE(all.count(), 1);
        QVERIFY(one.count() == 1 || one.wait(jobTimeoutMs));
        QCOMPARE(all.first().first().toString(), rowOf(firstId) + rowOf(secondId));
        QCOMPARE(one.first().first().toString(), rowOf(firstId));
    }

    // A single export names the study's own folder, and the log goes into the folder above it; a
    // multiple export names the log's folder directly. The row with the trailing slash makes sure
    // that the slash does not move the log one level down.
    void studyLogLocation_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("logFolder");
        QTest::newRow("single export: beside its folder") << true << "logs1/S260304140000001" << "logs1";
        QTest::newRow("single export, trailing slash") << true << "logs2/S260304140000001/" << "logs2";
        QTest::newRow("multiple export: in the folder") << false << "logs3" << "logs3";
    }

    void studyLogLocation()
    {
        QFETCH(bool, single);
        QFETCH(QString, destination);
        QFETCH(QString, logFolder);
        folder(destination);
        // A quoted comma and two lines make sure that the text reaches the file unchanged, without
        // being split or quoted again.
        const QString data = QStringLiteral("S1,Test,\"a, b\"\nS2,Test,c\n");
        QVERIFY(m_plugin.exportStudiesLog(QUrl::fromLocalFile(m_out.filePath(destination)), data, single));

        const QStringList logs = QDir(m_out.filePath(logFolder)).entryList({QStringLiteral("exportReport_*")});
        QCOMPARE(logs.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^exportReport_\\d{15}\\.csv$")).match(logs.first()).hasMatch(),
                 qPrintable(logs.first()));
        const QByteArray bytes = readFile(QDir(m_out.filePath(logFolder)).filePath(logs.first()));
        // Compares the whole file, not a body: the log is the header and the given text, with no
        // footer after them.
        QCOMPARE(QString::fromUtf8(bytes), StudyEntity::exportLogGetHeader() + data);
        if (single)
            QVERIFY(QDir(m_out.filePath(destination)).isEmpty());
    }

    // Every plug-in writes the study log the one way of the base.
    void studyLogIsTheBasesOwn()
    {
        OwnStudyLogPlugin plugin;
        // The call goes through a reference to the base, so a function that is not virtual is
        // picked by the type of the reference. If it were virtual and replaced by the plug-in's
        // own, the result would be false and no log would appear.
        OVTPluginInterface& base = plugin;
        const QString dir = folder(QStringLiteral("ownlog"));
        QVERIFY(base.exportStudiesLog(QUrl::fromLocalFile(dir), QStringLiteral("S1\n"), false));
        QCOMPARE(QDir(dir).entryList({QStringLiteral("exportReport_*")}).size(), 1);
    }

    // The first destination is a local path and fails at the writing; the other two are turned
    // down for what they are, an empty URL included.
    void studyLogFailures_data()
    {
        QTest::addColumn<QUrl>("destination");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << QUrl::fromLocalFile(QStringLiteral("/nonexistent/orvanta/x"))
                                        << "Error exporting study log data";
        QTest::newRow("not a local folder") << QUrl(QStringLiteral("https://example.org/x")) << "not a local folder";
        QTest::newRow("empty") << QUrl() << "not a local folder";
    }

    void studyLogFailures()
    {
        QFETCH(QUrl, destination);
        QFETCH(QString, message);
        MessageCatcher catcher;
        QVERIFY(!m_plugin.exportStudiesLog(destination, QStringLiteral("S1\n"), false));
        QVERIFY(catcher.contains(message));
        // An empty path would lead to the current folder, so this makes sure that no log was
        // written there instead.
        QVERIFY(QDir::current().entryList({QStringLiteral("exportReport_*")}).isEmpty());
    }

    void reportForwardsOnlyTheFirstCompletion()
    {
        QSignalSpy complete(&m_plugin, &OVTPluginInterface::exportStudyReportComplete);
        // A work folder the generator refuses: it completes with false at once.
        QDir noWorkDir{QString()};
        m_plugin.generateReport(m_out.filePath(QStringLiteral("r.pdf")), QStringLiteral(":/missing.html"), QString(),
                                QString(), noWorkDir, {});
        // Checked without a wait, because the refusal has to reach the plug-in's signal during the
        // call itself.
        QCOMPARE(complete.count(), 1);
        QCOMPARE(complete.first().first().toBool(), false);
        // A later completion of the generator (a preview's) is not the plug-in's.
        emit ReportGenerator::reportGenerator()->completed(true);
        // The generator is one shared object that others use too. The count stays at 1 only if the
        // plug-in stopped listening after its own completion.
        QCOMPARE(complete.count(), 1);
        QDir work = m_plugin.getTempReportDir();
        QVERIFY(work.exists());
        QVERIFY(work.removeRecursively());
    }
};

// The class with Q_OBJECT is defined in a source file, so the code that moc makes for it is
// included below, after the definition.
OVT_TEST_MAIN(TestResultsExports)
#include "tst_resultsexports.moc"
