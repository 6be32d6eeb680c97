/*
 * Checks that reading the program's list models leaves the GUI thread's connection able to write
 * once another connection has committed. Each data row starts from a fresh archive filled by
 * fillEveryList(), builds the models, reads them to a chosen depth, and then commits a tag from a
 * pool thread. The GUI side must see that tag, save its own and change a document preview. The
 * lists have to be read before the pool commit and stay alive after it, or a statement they left
 * open would go unnoticed.
 */
#include "ovt_testmain.h"

#include "archive/archivetypes.h"
#include "archive/filters/linkfilters.h"
#include "archive/ovt_storage.h"
#include "archive/ovtquerymodel.h"
#include "archive/tag.h"
#include "study/studyfile.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>

#include <memory>

using namespace ovt::test;

namespace {

// More rows than one page in every table the lists show.
constexpr int rows = 600;

// Parents go in before the rows that refer to them: the plugin, operators, institutes and patients
// before studies, and studies before documents and files. Row i refers to row i throughout, so
// study 7 belongs to patient 7 and institute 7, and a join over these tables still gives one line
// per study.
bool fillEveryList()
{
    // The recursion adds 1 while i is below 600, so n holds 1 to 600 and one INSERT ... SELECT
    // fills a whole table.
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows);
    const QStringList statements{
        "INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')",
        "INSERT INTO operators (id, id_ovt, username, first_name, last_name, creation_date, modification_date) "
        "SELECT i, 'X' || i, 'user' || i, 'Ann', 'Op' || i, '2024-01-01', '2024-01-01' FROM n",
        "INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) "
        "SELECT i, 'I' || i, 'Institute ' || i, '2024-01-01', '2024-01-01' FROM n",
        "INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) "
        "SELECT i, 'R' || i, 'Protocol ' || i, '2024-01-01', '2024-01-01' FROM n",
        "INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) "
        "SELECT i, 'T' || i, 'Tag ' || i, '2024-01-01', '2024-01-01' FROM n",
        "INSERT INTO patients (id, id_ovt, first_name, last_name, sex, creation_date, modification_date) "
        "SELECT i, 'P' || i, 'Pat', 'Name' || i, 'F', '2024-01-01', '2024-01-01' FROM n",
        "INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
        "last_modifier_id, creation_date, modification_date) "
        "SELECT i, 'S' || i, 'car', 'Carotid', i, i, i, i, '2024-02-01', '2024-02-01' FROM n",
        "INSERT INTO studies_protocols (study_id, protocol_id) SELECT i, i FROM n",
        "INSERT INTO documents (id, id_ovt, study_id, document_type, creator_id, last_modifier_id, creation_date, "
        "modification_date) SELECT i, 'D' || i, i, 'IMT', i, i, '2024-02-01', '2024-02-01' FROM n",
        "INSERT INTO documents_tags (document_id, tag_id) SELECT i, i FROM n",
        "INSERT INTO documents_previews (document_id, preview) SELECT i, 'preview ' || i FROM n",
        "INSERT INTO files (id, id_ovt, name_prefix, ext, study_id, creation_date, modification_date) "
        "SELECT i, 'F' || i, 'clip', 'mp4', i, '2024-02-01', '2024-02-01' FROM n",
        "INSERT INTO lastimport (study_id) SELECT i FROM n",
    };
    for (const QString& statement : statements) {
        // The plugin insert is a single VALUES row that does not read n. The other statements
        // select from n and would fail without the prefix.
        if (!execSql(statement.startsWith(QLatin1String("INSERT INTO plugins")) ? statement : numbers + statement))
            return false;
    }
    return true;
}

// A commit on a connection of another thread, as the document saves of the pool make. The pool is
// the test's own: its thread and connection end with it, before the archive of the next case opens.
bool commitOnPoolThread(const QString& tagName)
{
    QThreadPool pool;
    // result() blocks until the lambda has finished, so the commit is complete when this function
    // returns. storage::db() is called inside the lambda because a Qt SQL connection may be used
    // only in the thread that created it.
    return QtConcurrent::run(&pool, [tagName] {
               if (!storage::transaction())
                   return false;
               QSqlQuery q(*storage::db());
               q.prepare(QStringLiteral("INSERT INTO tags (id_ovt, name, creation_date, modification_date) "
                                        "VALUES ('Xpool', :name, '2024-03-01', '2024-03-01')"));
               q.bindValue(QStringLiteral(":name"), tagName);
               if (!q.exec()) {
                   storage::queryFailed(QStringLiteral("pool commit"), q);
                   storage::rollback();
                   return false;
               }
               return storage::commit();
           })
        .result();
}

// Returns -1 when the query fails, which no count can equal. The query object ends with the
// function, so this check leaves no open statement of its own.
int tagsNamed(const QString& name)
{
    QSqlQuery q(*storage::db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM tags WHERE name = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// In write-ahead-log mode an unfinished statement keeps its connection's read snapshot: after another
// connection commits, that connection could no longer write and would read old rows.
class TestArchiveListReads : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row. The test expects exactly one tag of each name, so rows left from
    // the row before would break its counts.
    void init()
    {
        QVERIFY(openFreshArchive());
        QVERIFY(fillEveryList());
    }
    void cleanup() { closeArchive(); }

    void guiWritesAfterAPoolCommit_data();
    void guiWritesAfterAPoolCommit();
};

void TestArchiveListReads::guiWritesAfterAPoolCommit_data()
{
    // The two flags set how far the lists are read: as built, after refresh(), or after refresh()
    // and one more fetchMore().
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("lists as the views first see them") << false << false;
    QTest::newRow("lists rebuilt") << true << false;
    QTest::newRow("lists rebuilt and a page further") << true << true;
}

void TestArchiveListReads::guiWritesAfterAPoolCommit()
{
    QFETCH(bool, rebuilt);
    QFETCH(bool, scrolled);
    // Every list the program publishes, and the media-file list of the study views.
    QQmlEngine engine;
    archivetypes::registerTypes(engine.rootContext());
    // Created without a parent, so the unique_ptr owns it. The other lists are found as children
    // of the root context and stay with the engine.
    std::unique_ptr<OVTQueryModel> files(StudyFile::getDataModel(nullptr));
    QVERIFY(files);
    QList<OVTQueryModel*> lists = engine.rootContext()->findChildren<OVTQueryModel*>();
    lists.append(files.get());
    // Keeps the loop below from passing on an empty or much shorter set of lists.
    QVERIFY(lists.size() >= 15);
    for (OVTQueryModel* list : std::as_const(lists)) {
        if (rebuilt)
            list->refresh();
        QVERIFY2(list->rowCount() > 0, list->metaObject()->className());
        if (scrolled && list->canFetchMore())
            list->fetchMore();
        // Reads the last row loaded so far. The row count was checked above, so the index cannot
        // be -1.
        QVERIFY(list->data(list->index(list->rowCount() - 1, 0)).isValid());
    }

    QVERIFY(commitOnPoolThread(QStringLiteral("from the pool")));

    // The GUI connection sees the pool's row and writes after it.
    QCOMPARE(tagsNamed(QStringLiteral("from the pool")), 1);
    Tag tag;
    tag.set_name(QStringLiteral("from the GUI"));
    QVERIFY(tag.save());
    // fillEveryList() stored 'preview 1' for document 1, so getPreview(1) shows below whether the
    // new text is read.
    QVERIFY(DocumentsPreviewsQueryFilter::updatePreview(1, QStringLiteral("changed")));
    auto* previews = engine.rootContext()->findChild<DocumentsPreviewsQueryFilter*>();
    QVERIFY(previews);
    QCOMPARE(previews->getPreview(1), QStringLiteral("changed"));
    QCOMPARE(tagsNamed(QStringLiteral("from the GUI")), 1);
}

OVT_TEST_MAIN(TestArchiveListReads)
#include "tst_archivelistreads.moc"
