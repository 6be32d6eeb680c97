#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/ovt_storage.h"

#include <QSqlQuery>

using namespace ovt::test;

namespace {

bool shortMode()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") == 1;
}

// 10,000 studies with five documents each; a twentieth of it in the short mode of the test runs.
int studyCount()
{
    return shortMode() ? 500 : 10000;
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
        QVERIFY(storage::initDatabase());
    }
    void cleanupTestCase() { closeArchive(); }

    void studyList()
    {
        StudyQueryFilter studies;
        studies.setSortColumn(QStringLiteral("study_creation_date"));
        QBENCHMARK {
            studies.refresh();
        }
        QCOMPARE(studies.count(), studyCount());
    }

    void documentList()
    {
        DocumentQueryFilter documents;
        documents.setSortColumn(QStringLiteral("doc_creation_date"));
        QBENCHMARK {
            documents.refresh();
        }
        QCOMPARE(documents.count(), studyCount() * documentsPerStudy);
    }

    // The document list's statement alone, stepped forward: what SQLite and the driver cost without the model.
    void documentStatementOnly()
    {
        DocumentQueryFilter documents;
        documents.setSortColumn(QStringLiteral("doc_creation_date"));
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
        studies.setSortColumn(QStringLiteral("study_creation_date"));
        studies.setConditions({searchFor(QStringLiteral("Name1"))});
        QBENCHMARK {
            studies.refresh();
        }
        QVERIFY(studies.count() > 0);
    }

    // The study list restricted to the studies with a matching document, and the documents of those.
    void crossRestrictedLists()
    {
        StudyQueryFilter studies;
        DocumentQueryFilter documents;
        documents.setConditions({QVariantMap{{"data_type", "single_value"},
                                             {"table", "documents"},
                                             {"table_column", "document_type"},
                                             {"comparison_type", "equal"},
                                             {"value", "IMT"}}});
        studies.setConditions({QVariantMap{{"data_type", "single_value"},
                                           {"table", "patients"},
                                           {"table_column", "sex"},
                                           {"comparison_type", "equal"},
                                           {"value", "F"}}});
        QBENCHMARK {
            studies.setInnerClause(documents.getLastExecutedQuery());
            studies.refresh();
            documents.setInnerClause(studies.getLastExecutedQuery());
            documents.refresh();
        }
        QVERIFY(studies.count() > 0);
        QVERIFY(documents.count() > 0);
    }
};

OVT_TEST_MAIN(BenchArchiveLists)
#include "bench_archivelists.moc"
