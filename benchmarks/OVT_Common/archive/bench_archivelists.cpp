#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/ovt_storage.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

bool shortMode()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") == 1;
}

// 10,000 studies with five documents each (OVT_BENCH_STUDIES sets another number, 50000 for the large
// archive); 500 in the short mode of the test runs.
int studyCount()
{
    if (shortMode())
        return 500;
    const int asked = qEnvironmentVariableIntValue("OVT_BENCH_STUDIES");
    return asked > 0 ? asked : 10000;
}

// With OVT_BENCH_KEEP set to a folder, the filled archive is copied there ("archive.db") and each case
// writes the statement its list ran as "<case>.sql", values in place, for the sqlcipher shell.
QString keepFolder()
{
    return qEnvironmentVariable("OVT_BENCH_KEEP");
}

// The statement of `model` with its values written in, and the inner clause where the list puts it.
QString literalStatement(const OVTQueryModel& model, const QString& inner = QString())
{
    QString text = model.getLastExecutedQuery();
    if (!inner.isEmpty()) {
        const qsizetype at = text.indexOf(QLatin1String(" GROUP BY"));
        text.insert(at < 0 ? text.indexOf(QLatin1String(" ORDER BY")) : at, inner);
    }
    QMap<QString, QString> values = model.boundValues();
    // Longer names first, so that ":q1_pattern1" never replaces part of ":q1_pattern10".
    QStringList names = values.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : names)
        text.replace(name, u'\'' + QString(values.value(name)).replace(u'\'', QLatin1String("''")) + u'\'');
    return text;
}

void keepStatement(const char* name, const QString& sql)
{
    if (keepFolder().isEmpty())
        return;
    QFile file(QDir(keepFolder()).filePath(QLatin1String(name) + QLatin1String(".sql")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(sql.toUtf8() + ";\n");
}

constexpr int documentsPerStudy = 5;
constexpr int patientCount = 2000;
constexpr int operatorCount = 10;
constexpr int protocolCount = 6;

bool exec(QSqlQuery& q)
{
    if (q.exec())
        return true;
    storage::queryFailed(QStringLiteral("bench fill"), q);
    return false;
}

bool fillArchive(int studies)
{
    if (!storage::transaction())
        return false;
    QSqlQuery q(*storage::db());
    bool ok = q.exec(QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1'), "
                                    "('fmd', 'FMD', '1')")) &&
              q.exec(QStringLiteral("INSERT INTO institutes (id_ovt, name, creation_date, modification_date) "
                                    "VALUES ('X1', 'Hospital', '2024-01-01', '2024-01-01')"));
    ok = ok && q.prepare(QStringLiteral("INSERT INTO operators (id_ovt, username, first_name, last_name, "
                                        "creation_date, modification_date) VALUES (:c, :u, 'Ann', :l, '2024-01-01', "
                                        "'2024-01-01')"));
    for (int i = 1; ok && i <= operatorCount; ++i) {
        q.bindValue(QStringLiteral(":c"), QStringLiteral("XO%1").arg(i));
        q.bindValue(QStringLiteral(":u"), QStringLiteral("user%1").arg(i));
        q.bindValue(QStringLiteral(":l"), QStringLiteral("Operator%1").arg(i));
        ok = exec(q);
    }
    ok = ok && q.prepare(QStringLiteral("INSERT INTO protocols (id_ovt, name, creation_date, modification_date) "
                                        "VALUES (:c, :n, '2024-01-01', '2024-01-01')"));
    for (int i = 1; ok && i <= protocolCount; ++i) {
        q.bindValue(QStringLiteral(":c"), QStringLiteral("XP%1").arg(i));
        q.bindValue(QStringLiteral(":n"), QStringLiteral("Protocol %1").arg(i));
        ok = exec(q);
    }
    ok = ok && q.prepare(QStringLiteral("INSERT INTO patients (id_ovt, first_name, last_name, sex, birthdate, "
                                        "creation_date, modification_date) VALUES (:c, 'Pat', :l, :s, :b, "
                                        "'2024-01-01', '2024-01-01')"));
    for (int i = 1; ok && i <= patientCount; ++i) {
        q.bindValue(QStringLiteral(":c"), QStringLiteral("P%1").arg(i));
        q.bindValue(QStringLiteral(":l"), QStringLiteral("Name%1").arg(i));
        q.bindValue(QStringLiteral(":s"), i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        q.bindValue(QStringLiteral(":b"), QDate(1940, 1, 1).addDays(i * 7).toString(Qt::ISODate));
        ok = exec(q);
    }
    QSqlQuery study(*storage::db());
    QSqlQuery link(*storage::db());
    QSqlQuery document(*storage::db());
    QSqlQuery tag(*storage::db());
    ok = ok &&
         study.prepare(QStringLiteral("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, "
                                      "institute_id, creator_id, last_modifier_id, creation_date, modification_date) "
                                      "VALUES (:id, :c, :p, 'T', :pat, 1, :op, :op, :d, :d)")) &&
         link.prepare(QStringLiteral("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (:s, :p)")) &&
         document.prepare(QStringLiteral("INSERT INTO documents (id, id_ovt, study_id, document_type, creator_id, "
                                         "last_modifier_id, creation_date, modification_date) "
                                         "VALUES (:id, :c, :s, :t, :op, :op, :d, :d)")) &&
         tag.prepare(QStringLiteral("INSERT INTO documents_tags (document_id, tag_id) VALUES (:d, :t)"));
    int documentId = 0;
    for (int s = 1; ok && s <= studies; ++s) {
        const QString date = QDateTime(QDate(2020, 1, 1).addDays(s % 1500), QTime(8, 0)).toString(Qt::ISODate);
        study.bindValue(QStringLiteral(":id"), s);
        study.bindValue(QStringLiteral(":c"), QStringLiteral("S%1").arg(s));
        study.bindValue(QStringLiteral(":p"), s % 3 ? QStringLiteral("car") : QStringLiteral("fmd"));
        study.bindValue(QStringLiteral(":pat"), 1 + s % patientCount);
        study.bindValue(QStringLiteral(":op"), 1 + s % operatorCount);
        study.bindValue(QStringLiteral(":d"), date);
        ok = exec(study);
        for (int p = 0; ok && p < 1 + s % 2; ++p) {
            link.bindValue(QStringLiteral(":s"), s);
            link.bindValue(QStringLiteral(":p"), 1 + (s + p) % protocolCount);
            ok = exec(link);
        }
        for (int d = 0; ok && d < documentsPerStudy; ++d) {
            ++documentId;
            document.bindValue(QStringLiteral(":id"), documentId);
            document.bindValue(QStringLiteral(":c"), QStringLiteral("D%1").arg(documentId));
            document.bindValue(QStringLiteral(":s"), s);
            document.bindValue(QStringLiteral(":t"), d % 2 ? QStringLiteral("IMT") : QStringLiteral("Plaque"));
            document.bindValue(QStringLiteral(":op"), 1 + documentId % operatorCount);
            document.bindValue(QStringLiteral(":d"), date);
            ok = exec(document);
            if (ok && d % 2 == 0) {
                tag.bindValue(QStringLiteral(":d"), documentId);
                tag.bindValue(QStringLiteral(":t"), -1 - documentId % 6);
                ok = exec(tag);
            }
        }
    }
    return ok ? storage::commit() : (storage::rollback(), false);
}

QVariantMap searchFor(const QString& text)
{
    return {{QStringLiteral("data_type"), QStringLiteral("custom")}, {QStringLiteral("pattern"), text}};
}

QVariantMap equal(const char* table, const char* column, const char* value)
{
    return {{"data_type", "single_value"},
            {"table", table},
            {"table_column", column},
            {"comparison_type", "equal"},
            {"value", value}};
}

// Newest first, as the archive tables open.
void sortNewestFirst(OVTQueryModel& model, const char* column)
{
    model.disconnectRebuildQuery();
    model.setSortColumn(QLatin1String(column));
    model.setSortOrder(Qt::DescendingOrder);
    model.connectRebuildQuery();
}

// The archive screen's two lists as the cross-restriction cases take them: female patients' studies and
// IMT documents, newest first.
void chooseCrossRestricted(StudyQueryFilter& studies, DocumentQueryFilter& documents)
{
    sortNewestFirst(studies, "study_creation_date");
    sortNewestFirst(documents, "doc_creation_date");
    documents.setConditions({equal("documents", "document_type", "IMT")});
    studies.setConditions({equal("patients", "sex", "F")});
}

// Times `rebuild` after a save each round: one row changes inside the GUI thread's open transaction,
// under which no count is kept, so every count is read again. The change is undone at the end.
template <typename Rebuild>
void benchmarkAfterEachChange(Rebuild rebuild)
{
    QVERIFY(storage::transaction());
    int round = 0;
    QBENCHMARK {
        QSqlQuery change(*storage::db());
        QVERIFY(change.exec(QStringLiteral("UPDATE documents SET notes = '%1' WHERE id = 1").arg(++round)));
        rebuild();
    }
    QVERIFY(storage::rollback());
}

} // namespace

// The archive screens rebuild these lists on the GUI thread at every filter change.
class BenchArchiveLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        QVERIFY(fillArchive(studyCount()));
        // The archive start-up adds the list indexes; reopen as the program would.
        closeArchive();
        if (!keepFolder().isEmpty()) {
            QDir().mkpath(keepFolder());
            const QString copy = QDir(keepFolder()).filePath(QStringLiteral("archive.db"));
            QFile::remove(copy);
            QVERIFY(QFile::copy(QDir(getDataLocationDirectory()).filePath(QStringLiteral("ovt5.db")), copy));
        }
        QVERIFY(storage::initDatabase());
    }
    void cleanupTestCase() { closeArchive(); }

    void studyList()
    {
        StudyQueryFilter studies;
        sortNewestFirst(studies, "study_creation_date");
        QBENCHMARK {
            studies.refresh();
        }
        QCOMPARE(studies.count(), studyCount());
        keepStatement("studyList", literalStatement(studies));
    }

    void documentList()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_creation_date");
        QBENCHMARK {
            documents.refresh();
        }
        QCOMPARE(documents.count(), studyCount() * documentsPerStudy);
        keepStatement("documentList", literalStatement(documents));
    }

    // The document list's whole statement stepped forward: what one statement over every row costs
    // SQLite and the driver (the lists read a count and a page instead).
    void documentStatementOnly()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_creation_date");
        documents.refresh();
        const QString sql = documents.getLastExecutedQuery();
        QBENCHMARK {
            QSqlQuery q(*storage::db());
            q.setForwardOnly(true);
            q.exec(sql);
            int n = 0;
            while (q.next())
                ++n;
            QVERIFY(n > 0);
        }
    }

    void studyListSearched()
    {
        StudyQueryFilter studies;
        sortNewestFirst(studies, "study_creation_date");
        studies.setConditions({searchFor(QStringLiteral("Name1"))});
        QBENCHMARK {
            studies.refresh();
        }
        QVERIFY(studies.count() > 0);
        keepStatement("studyListSearched", literalStatement(studies));
    }

    void documentListSearched()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_creation_date");
        documents.setConditions({searchFor(QStringLiteral("Name1"))});
        QBENCHMARK {
            documents.refresh();
        }
        QVERIFY(documents.count() > 0);
        keepStatement("documentListSearched", literalStatement(documents));
    }

    // As after every save: the archive changed since the search was counted, so it is counted again
    // (the change is a row of the GUI thread's open transaction, under which no count is kept).
    void documentListSearchedAfterChange()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_creation_date");
        documents.setConditions({searchFor(QStringLiteral("Name1"))});
        benchmarkAfterEachChange([&] {
            documents.refresh();
        });
        QVERIFY(documents.count() > 0);
    }

    // One click on a column title: the list sorted by another column of its own.
    void documentSortChange()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_creation_date");
        documents.refresh();
        bool modified = false;
        QBENCHMARK {
            modified = !modified;
            documents.setSortColumn(modified ? QStringLiteral("doc_modification_date") : QStringLiteral("doc_creation_date"));
        }
        QCOMPARE(documents.count(), studyCount() * documentsPerStudy);
        keepStatement("documentSortChange", literalStatement(documents));
    }

    void studySortChange()
    {
        StudyQueryFilter studies;
        sortNewestFirst(studies, "study_creation_date");
        studies.refresh();
        bool modified = false;
        QBENCHMARK {
            modified = !modified;
            studies.setSortColumn(modified ? QStringLiteral("study_modification_date")
                                           : QStringLiteral("study_creation_date"));
        }
        QCOMPARE(studies.count(), studyCount());
        keepStatement("studySortChange", literalStatement(studies));
    }

    // Sorted by a name that comes from another table: every row's key is computed.
    void documentSortByPatient()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_patient_fullname");
        QBENCHMARK {
            documents.refresh();
        }
        QCOMPARE(documents.count(), studyCount() * documentsPerStudy);
        keepStatement("documentSortByPatient", literalStatement(documents));
    }

    // Ascending the rows without a patient come first: the walk through the patients takes them in,
    // looked up once while the archive stays unchanged.
    void documentSortByPatientAscending()
    {
        DocumentQueryFilter documents;
        documents.disconnectRebuildQuery();
        documents.setSortColumn(QStringLiteral("doc_patient_fullname"));
        documents.connectRebuildQuery();
        QBENCHMARK {
            documents.refresh();
        }
        QCOMPARE(documents.count(), studyCount() * documentsPerStudy);
    }

    // As after every save: the archive changed since the list was read, so the rows without a patient
    // are looked up again (the change is a row of the GUI thread's open transaction).
    void documentSortByPatientAfterChange()
    {
        DocumentQueryFilter documents;
        documents.disconnectRebuildQuery();
        documents.setSortColumn(QStringLiteral("doc_patient_fullname"));
        documents.connectRebuildQuery();
        benchmarkAfterEachChange([&] {
            documents.refresh();
        });
        QCOMPARE(documents.count(), studyCount() * documentsPerStudy);
    }

    void studySortByPatient()
    {
        StudyQueryFilter studies;
        sortNewestFirst(studies, "patient_fullname");
        QBENCHMARK {
            studies.refresh();
        }
        QCOMPARE(studies.count(), studyCount());
        keepStatement("studySortByPatient", literalStatement(studies));
    }

    // The first hundred pages (fewer in a small archive): a deep page costs what the first does.
    void documentPages()
    {
        DocumentQueryFilter documents;
        sortNewestFirst(documents, "doc_creation_date");
        const int pages = qMin(100, studyCount() * documentsPerStudy / 512);
        QBENCHMARK {
            documents.refresh();
            while (documents.rowCount() < pages * 512 && documents.canFetchMore())
                documents.fetchMore();
        }
        QVERIFY(documents.rowCount() >= pages * 512);
    }

    // The study list restricted to the studies with a matching document, and the documents of those:
    // both rebuilt as the archive screen rebuilds them, once restricted (the first round's counts are
    // kept while the archive stays unchanged).
    void crossRestrictedLists()
    {
        StudyQueryFilter studies;
        DocumentQueryFilter documents;
        chooseCrossRestricted(studies, documents);
        const auto restrict = [&] {
            studies.setInnerClause(documents.getLastExecutedQuery());
            studies.refresh();
            documents.setInnerClause(studies.getLastExecutedQuery());
            documents.refresh();
        };
        restrict();
        QBENCHMARK {
            restrict();
        }
        QVERIFY(studies.count() > 0);
        QVERIFY(documents.count() > 0);
        keepStatement("crossRestrictedStudies",
                      literalStatement(studies, QLatin1String(" AND studies.id IN (SELECT sd_studyID FROM ( ") +
                                                    literalStatement(documents) + QLatin1String(" ) rs)")));
        keepStatement("crossRestrictedDocuments",
                      literalStatement(documents, QLatin1String(" AND sd_studyID IN (SELECT study_id FROM ( ") +
                                                      literalStatement(studies) + QLatin1String(" ) rs)")));
    }

    // The same after a save: both lists count their rows again.
    void crossRestrictedListsAfterChange()
    {
        StudyQueryFilter studies;
        DocumentQueryFilter documents;
        chooseCrossRestricted(studies, documents);
        studies.setInnerClause(documents.getLastExecutedQuery());
        documents.setInnerClause(studies.getLastExecutedQuery());
        benchmarkAfterEachChange([&] {
            studies.refresh();
            documents.refresh();
        });
        QVERIFY(studies.count() > 0);
        QVERIFY(documents.count() > 0);
    }
};

OVT_TEST_MAIN(BenchArchiveLists)
#include "bench_archivelists.moc"
