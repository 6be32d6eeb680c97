#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/ovt_storage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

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

// The archive screen's lists of one case, made anew for a first refresh.
struct Lists
{
    std::unique_ptr<StudyQueryFilter> studies;
    std::unique_ptr<DocumentQueryFilter> documents;
};

// Rounds of each figure: the median is reported. One in the short mode.
int rounds()
{
    return shortMode() ? 1 : 15;
}

// A save as the study screens make it: one document and its study get a new modification date, in
// one committed transaction. Each round saves another document.
bool save(int round)
{
    const int documents = studyCount() * documentsPerStudy;
    const int document = 1 + int((qint64(round + 1) * 7919) % documents);
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    if (!storage::transaction())
        return false;
    QSqlQuery change(*storage::db());
    bool ok = change.prepare(QStringLiteral("UPDATE documents SET notes = :n, modification_date = :d WHERE id = :id"));
    change.bindValue(QStringLiteral(":n"), QStringLiteral("saved %1").arg(round));
    change.bindValue(QStringLiteral(":d"), now);
    change.bindValue(QStringLiteral(":id"), document);
    ok = ok && exec(change);
    ok = ok && change.prepare(QStringLiteral("UPDATE studies SET modification_date = :d WHERE id = (SELECT study_id "
                                             "FROM documents WHERE id = :id)"));
    change.bindValue(QStringLiteral(":d"), now);
    change.bindValue(QStringLiteral(":id"), document);
    ok = ok && exec(change);
    return ok ? storage::commit() : (storage::rollback(), false);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// The two figures of every case, each a row of its data.
void figures()
{
    QTest::addColumn<bool>("afterSave");
    QTest::newRow("first refresh") << false;
    QTest::newRow("after a save") << true;
}

// Times `act` (what the user does: a refresh, a sort change) on lists that `make` gives. The first
// refresh acts on lists made anew each round, which have read nothing; after a save, on the same
// lists once they were read, each round after another save. The median goes into the results.
template <typename Make, typename Act>
void measure(Make make, Act act)
{
    QFETCH(bool, afterSave);
    Lists lists;
    if (afterSave) {
        lists = make();
        act(lists);
    }
    QList<double> times;
    for (int round = 0; round < rounds(); ++round) {
        if (afterSave)
            QVERIFY(save(round));
        else
            lists = make();
        QElapsedTimer timer;
        timer.start();
        act(lists);
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    QTest::setBenchmarkResult(median(times), QTest::WalltimeMilliseconds);
}

Lists studyList(const QVariantList& conditions, const char* sort, bool descending = true)
{
    Lists lists;
    lists.studies = std::make_unique<StudyQueryFilter>();
    lists.studies->disconnectRebuildQuery();
    lists.studies->setSortColumn(QLatin1String(sort));
    lists.studies->setSortOrder(descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    lists.studies->setConditions(conditions);
    lists.studies->connectRebuildQuery();
    return lists;
}

Lists documentList(const QVariantList& conditions, const char* sort, bool descending = true)
{
    Lists lists;
    lists.documents = std::make_unique<DocumentQueryFilter>();
    lists.documents->disconnectRebuildQuery();
    lists.documents->setSortColumn(QLatin1String(sort));
    lists.documents->setSortOrder(descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    lists.documents->setConditions(conditions);
    lists.documents->connectRebuildQuery();
    return lists;
}

// A click on a column title: the list, read in the order of one column, sorted by the other.
template <typename List>
void toggleSort(List& list, const char* first, const char* second)
{
    list.setSortColumn(list.sortColumn() == QLatin1String(first) ? QLatin1String(second) : QLatin1String(first));
}

} // namespace

// The archive screens rebuild these lists on the GUI thread at every filter change. Every case gives
// two figures: the first refresh of lists that have read nothing, and the refresh after a save.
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

    void studyList_data() { figures(); }
    void studyList()
    {
        measure([] { return ::studyList({}, "study_creation_date"); }, [](Lists& l) {
            l.studies->refresh();
            QCOMPARE(l.studies->count(), studyCount());
        });
    }

    void documentList_data() { figures(); }
    void documentList()
    {
        measure([] { return ::documentList({}, "doc_creation_date"); }, [](Lists& l) {
            l.documents->refresh();
            QCOMPARE(l.documents->count(), studyCount() * documentsPerStudy);
        });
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

    void studyListSearched_data() { figures(); }
    void studyListSearched()
    {
        measure([] { return ::studyList({searchFor(QStringLiteral("Name1"))}, "study_creation_date"); },
                [](Lists& l) {
                    l.studies->refresh();
                    QVERIFY(l.studies->count() > 0);
                });
    }

    void documentListSearched_data() { figures(); }
    void documentListSearched()
    {
        measure([] { return ::documentList({searchFor(QStringLiteral("Name1"))}, "doc_creation_date"); },
                [](Lists& l) {
                    l.documents->refresh();
                    QVERIFY(l.documents->count() > 0);
                });
    }

    // One click on a column title: the list, once read newest first, sorted by another column of its
    // own.
    void documentSortChange_data() { figures(); }
    void documentSortChange()
    {
        measure(
            [] {
                Lists lists = ::documentList({}, "doc_creation_date");
                lists.documents->refresh();
                return lists;
            },
            [](Lists& l) {
                toggleSort(*l.documents, "doc_creation_date", "doc_modification_date");
                QCOMPARE(l.documents->count(), studyCount() * documentsPerStudy);
            });
    }

    void studySortChange_data() { figures(); }
    void studySortChange()
    {
        measure(
            [] {
                Lists lists = ::studyList({}, "study_creation_date");
                lists.studies->refresh();
                return lists;
            },
            [](Lists& l) {
                toggleSort(*l.studies, "study_creation_date", "study_modification_date");
                QCOMPARE(l.studies->count(), studyCount());
            });
    }

    // Sorted by a name that comes from another table: the walk through the patients' index.
    void documentSortByPatient_data() { figures(); }
    void documentSortByPatient()
    {
        measure([] { return ::documentList({}, "doc_patient_fullname"); }, [](Lists& l) {
            l.documents->refresh();
            QCOMPARE(l.documents->count(), studyCount() * documentsPerStudy);
        });
    }

    // Ascending the rows without a patient come first: the walk through the patients takes them in.
    void documentSortByPatientAscending_data() { figures(); }
    void documentSortByPatientAscending()
    {
        measure([] { return ::documentList({}, "doc_patient_fullname", false); }, [](Lists& l) {
            l.documents->refresh();
            QCOMPARE(l.documents->count(), studyCount() * documentsPerStudy);
        });
    }

    void studySortByPatient_data() { figures(); }
    void studySortByPatient()
    {
        measure([] { return ::studyList({}, "patient_fullname"); }, [](Lists& l) {
            l.studies->refresh();
            QCOMPARE(l.studies->count(), studyCount());
        });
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
    // both rebuilt as the archive screen rebuilds them.
    void crossRestrictedLists_data() { figures(); }
    void crossRestrictedLists()
    {
        measure(
            [] {
                Lists lists;
                lists.studies = std::make_unique<StudyQueryFilter>();
                lists.documents = std::make_unique<DocumentQueryFilter>();
                chooseCrossRestricted(*lists.studies, *lists.documents);
                return lists;
            },
            [](Lists& l) {
                l.studies->setInnerClause(l.documents->getLastExecutedQuery());
                l.studies->refresh();
                l.documents->setInnerClause(l.studies->getLastExecutedQuery());
                l.documents->refresh();
                QVERIFY(l.studies->count() > 0);
                QVERIFY(l.documents->count() > 0);
            });
    }

    // The statements the lists ran, values in place, for the sqlcipher shell.
    void keptStatements()
    {
        if (keepFolder().isEmpty())
            QSKIP("OVT_BENCH_KEEP names no folder");
        const auto refreshed = [](Lists lists) {
            if (lists.studies)
                lists.studies->refresh();
            if (lists.documents)
                lists.documents->refresh();
            return lists;
        };
        keepStatement("studyList", literalStatement(*refreshed(::studyList({}, "study_creation_date")).studies));
        keepStatement("documentList",
                      literalStatement(*refreshed(::documentList({}, "doc_creation_date")).documents));
        keepStatement("studyListSearched",
                      literalStatement(*refreshed(::studyList({searchFor(QStringLiteral("Name1"))},
                                                              "study_creation_date"))
                                            .studies));
        keepStatement("documentListSearched",
                      literalStatement(*refreshed(::documentList({searchFor(QStringLiteral("Name1"))},
                                                                 "doc_creation_date"))
                                            .documents));
        keepStatement("documentSortChange",
                      literalStatement(*refreshed(::documentList({}, "doc_modification_date")).documents));
        keepStatement("studySortChange",
                      literalStatement(*refreshed(::studyList({}, "study_modification_date")).studies));
        keepStatement("documentSortByPatient",
                      literalStatement(*refreshed(::documentList({}, "doc_patient_fullname")).documents));
        keepStatement("studySortByPatient",
                      literalStatement(*refreshed(::studyList({}, "patient_fullname")).studies));
        StudyQueryFilter studies;
        DocumentQueryFilter documents;
        chooseCrossRestricted(studies, documents);
        keepStatement("crossRestrictedStudies",
                      literalStatement(studies, QLatin1String(" AND studies.id IN (SELECT sd_studyID FROM ( ") +
                                                    literalStatement(documents) + QLatin1String(" ) rs)")));
        keepStatement("crossRestrictedDocuments",
                      literalStatement(documents, QLatin1String(" AND sd_studyID IN (SELECT study_id FROM ( ") +
                                                      literalStatement(studies) + QLatin1String(" ) rs)")));
    }
};

OVT_TEST_MAIN(BenchArchiveLists)
#include "bench_archivelists.moc"
