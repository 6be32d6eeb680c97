/*
 * Runs a StudyEntity against a real test archive and compares three things after each step: the
 * objects in memory, the database rows, and the files in the study's folder. StoredStudy writes a
 * complete study and keeps just its ids, so a test then loads the study afresh through StudyEntity
 * and the document factory. The archive is opened once for the class and its study tables are
 * emptied before each test, so row counts can be compared with fixed numbers. Several tests change
 * rows by SQL or block a path on disk to reach states that the classes themselves would not
 * produce.
 */
#include "ovt_testmain.h"

#include "studyfixture.h"
#include "testdocument.h"

#include "archive/patient.h"
#include "archive/protocol.h"
#include "archive/tag.h"
#include "archive/transactionscope.h"

#include <QFileInfo>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>

using namespace ovt::test;

namespace {

// A stored study with two documents of two classes, each on the study's one media file, with a tag
// and a preview.
struct StoredStudy
{
    // The ids stay -1 until make() has got through every step, so a half-made study is not
    // mistaken for a stored one.
    int studyId = -1;
    int fileId = -1;
    // In the order of creation: index 0 is the TestDocument, index 1 the OtherTestDocument. Tests
    // rely on this when they check classes and measurements.
    QList<int> documentIds;

    // Builds the study through the real classes and then drops the objects: the scoped pointer
    // deletes the study on return, so only the ids outlive the call. Tests must load the study
    // again to work with it. Returns false at the first step that fails.
    bool make()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        StudyFile* file = study->addStudyFile(QStringLiteral("clip.mp4"));
        QList<TestDocument*> documents = {new TestDocument, new OtherTestDocument};
        // The study itself is not saved by a call here; saving its documents is what gives the
        // study and the file their rows, which is why their ids are read only after this loop. The
        // measurements become "m0" and "m1", so a test can tell whose content it has read.
        for (int i = 0; i < documents.size(); ++i) {
            documents[i]->setMeasurement(QStringLiteral("m%1").arg(i));
            study->addDocument(documents[i]);
            documents[i]->addFile(file);
            if (!documents[i]->save())
                return false;
            documentIds << documents[i]->id();
        }
        // The study id is part of the name, so two studies stored in one test get differently
        // named tags.
        Tag tag;
        tag.set_name(QStringLiteral("tag-%1").arg(study->id()));
        if (!tag.save())
            return false;
        // The tag links are written by SQL, which puts them in the archive without any document
        // object knowing of them. A later save or removal has to cope with them from the rows
        // alone.
        for (int id : std::as_const(documentIds)) {
            if (!execSql(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)")
                             .arg(tag.id())
                             .arg(id)))
                return false;
        }
        studyId = study->id();
        fileId = file->id();
        return true;
    }

    // The index is a position in documentIds, 0 or 1, and not a document id. It must not be used
    // before make() has succeeded.
    QString dataFile(int index) const { return dataFileOf(studyId, documentIds.at(index)); }
};

// Adds up the rows of the three link tables. A document from StoredStudy gives 3: one file, one
// tag and one preview. A sum of 0 therefore proves that all three tables have let go of the
// document, and 3 that nothing was lost.
int linksOf(int documentId)
{
    const QString where = QStringLiteral("document_id = %1").arg(documentId);
    return rowsWhere(QStringLiteral("documents_files"), where) + rowsWhere(QStringLiteral("documents_tags"), where)
           + rowsWhere(QStringLiteral("documents_previews"), where);
}

} // namespace

// Qt Test runs the private slots: initTestCase() and cleanupTestCase() once around everything,
// init() before each test and before each row of a data-driven one. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestStudyEntity : public QObject
{
    Q_OBJECT

    int m_adminId = -1;
    // Passed to loadWithFactory(), which gets the document objects from it. It lives as long as
    // the test class, so loaded studies may refer to it during a whole test.
    TestDocumentFactory m_factory;

private slots:
    // Also fills m_adminId, which later tests compare with the modifier that a save records.
    void initTestCase() { QVERIFY(openStudyArchive(this, &m_adminId)); }

    void cleanupTestCase() { closeStudyArchive(); }

    // Tests compare whole-table counts such as 0, 1 or 2 rows, so rows left by the test before
    // would break them.
    void init() { QVERIFY(emptyStudyTables()); }

    // Each value differs from what a new study holds; otherwise the first write would be no change
    // and the expected single signal would not come.
    void settersSignalOnlyRealChanges_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("plugin_uuid") << QByteArray("plugin_uuid") << QVariant(QStringLiteral("{plug-in}"));
        QTest::newRow("study_type") << QByteArray("study_type") << QVariant(QStringLiteral("FMD_Vantor"));
        QTest::newRow("patient_id") << QByteArray("patient_id") << QVariant(4);
        QTest::newRow("creator_id") << QByteArray("creator_id") << QVariant(5);
        QTest::newRow("last_modifier_id") << QByteArray("last_modifier_id") << QVariant(6);
        QTest::newRow("institute_id") << QByteArray("institute_id") << QVariant(7);
        QTest::newRow("notes") << QByteArray("notes") << QVariant(QStringLiteral("seen twice"));
    }

    // Goes through the meta-object, so one body serves all properties and also checks that each
    // has a write method and a notify signal.
    void settersSignalOnlyRealChanges()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        StudyEntity study;
        const QMetaProperty meta = study.metaObject()->property(study.metaObject()->indexOfProperty(property));
        QSignalSpy changed(&study, meta.notifySignal());
        // The same value is written twice. write() succeeds both times, since it reports that the
        // setter was called and not that anything changed; the signal count is what shows that the
        // second call did nothing.
        QVERIFY(meta.write(&study, value));
        QVERIFY(meta.write(&study, value));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(meta.read(&study), value);
    }

    // Follows a new study through its first save: before it the file has no study id, after it the
    // study has an id, a code and an empty folder, and the file's row points to the study.
    void firstSaveGivesCodeFolderAndFileStudyIds()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        StudyFile* file = study->addStudyFile(QStringLiteral("clip.mp4"));
        QCOMPARE(file->studyID(), -1);
        QCOMPARE(file->parent(), study.data());
        // A folder left from an earlier study of the same id is moved aside.
        QSqlQuery next(*storage::db());
        // SQLite keeps the highest id handed out for an AUTOINCREMENT table in sqlite_sequence,
        // even after the rows are deleted. With seq at 7 the next study gets 8; with no entry yet
        // it gets 1. The id has to be known beforehand to place a folder in its way.
        QVERIFY(next.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'studies'")));
        const int expectedId = next.next() ? next.value(0).toInt() + 1 : 1;
        QVERIFY(storage::storageDir().mkpath(QString::number(expectedId)));
        QFile stale(storage::storageDir().filePath(QString::number(expectedId) + QStringLiteral("/stale")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        QVERIFY(study->save());
        QCOMPARE(study->id(), expectedId);
        // The code is the letter S followed by exactly 15 digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^S\\d{15}$")).match(study->idOvt()).hasMatch(),
                 qPrintable(study->idOvt()));
        QCOMPARE(file->studyID(), study->id());
        QVERIFY(file->id() > 0);
        QCOMPARE(columnValue(QStringLiteral("files"), file->id(), "study_id").toInt(), study->id());
        QVERIFY(getStudyDir(study->id()).exists());
        // An empty folder shows that the save made a new one: had the old one been taken over, the
        // file "stale" would be listed here.
        QVERIFY(getStudyDir(study->id()).entryList(QDir::Files).isEmpty());
        QCOMPARE(study->last_modifier_id(), m_adminId);
        // A study without a patient stores NULL and not a number, so the column does not name a
        // patient that does not exist.
        QVERIFY(columnValue(QStringLiteral("studies"), study->id(), "patient_id").isNull());

        StudyEntity loaded;
        QVERIFY(loaded.load(study->id()));
        // The NULL reads back as 0, while reset() leaves -1. Code that asks whether a study has a
        // patient must treat both as none.
        QCOMPARE(loaded.patient_id(), 0);
        QCOMPARE(loaded.patient(), nullptr);
        QCOMPARE(loaded.plugin_uuid(), QLatin1String(testPluginUuid));
        QCOMPARE(loaded.study_type(), QStringLiteral("Test_Vantor"));
    }

    // The second argument of save() decides who is recorded as the last modifier: true keeps the
    // value already set, even -1, and the default replaces it with the user who is logged in.
    void keepModifierKeepsTheOperator()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        study->setLastModifierId(-1);
        QVERIFY(study->save(false, true));
        QCOMPARE(study->last_modifier_id(), -1);
        QVERIFY(study->save(false));
        QCOMPARE(study->last_modifier_id(), m_adminId);
    }

    // A save is all or nothing. When one file is refused, the study's row and the other file's row
    // must vanish too, and the objects must go back to having no id so that they can be saved
    // again.
    void failingStepFailsTheSaveAndLeavesNoRow()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        study->addStudyFile(QStringLiteral("clip.mp4"));
        // The trigger refuses only the file whose prefix is 'refused', so the study and "clip.mp4"
        // can be inserted and there is something to roll back.
        QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_file BEFORE INSERT ON files WHEN NEW.name_prefix = "
                                       "'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        StudyFile* refused = study->addStudyFile(QStringLiteral("refused.mp4"));
        // The result is kept and checked only after the trigger is dropped. A failing QVERIFY
        // leaves the function at once, and the trigger would then stay in the database for the
        // tests that follow.
        const bool saved = study->save();
        QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_file")));
        QVERIFY(!saved);
        QCOMPARE(study->id(), -1);
        QCOMPARE(rowCount(QStringLiteral("studies")), 0);
        QCOMPARE(rowCount(QStringLiteral("files")), 0);
        // The file's id must be back at -1 as well. With an id whose row was rolled back, the next
        // save would take the file for one that is already stored.
        QCOMPARE(study->fileList().first()->id(), -1);

        // The same objects are saved again after the failure, and now both files get a row: a
        // failed save does not spoil the study for a second try.
        refused->setNamePrefix(QStringLiteral("named"));
        QVERIFY(study->save());
        QCOMPARE(rowCount(QStringLiteral("files")), 2);
        {
            // The first argument grants reading, the second writing. The inner block limits the
            // scope, so the count below runs with the former rights restored.
            PermissionScope readOnly(true, false);
            QVERIFY(!study->save());
            QVERIFY(!study->remove());
        }
        QCOMPARE(rowCount(QStringLiteral("studies")), 1);
    }

    // The folder is part of the save: if it cannot be made, the row must not stay either, or the
    // archive would list a study that has nowhere to keep its files.
    void studyFolderThatCannotBeMadeFailsTheSave()
    {
        QSqlQuery next(*storage::db());
        QVERIFY(next.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'studies'")));
        const int expectedId = next.next() ? next.value(0).toInt() + 1 : 1;
        // A plain file holds the folder's name.
        QFile blocker(storage::storageDir().filePath(QString::number(expectedId)));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QScopedPointer<StudyEntity> study(newStudy());
        const bool saved = study->save();
        // The blocker is removed before the result is checked, so that a failed check does not
        // leave it in the storage folder.
        QVERIFY(blocker.remove());
        QVERIFY(!saved);
        QCOMPARE(study->id(), -1);
        QCOMPARE(rowCount(QStringLiteral("studies")), 0);
    }

    // Loading reads the rows, lets the factory build each document by its type and links the
    // documents to the study's file objects. Nothing on disk or in the database may change while
    // this happens.
    void loadWithFactoryBuildsByTypeAndWritesNothing()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        // Content and times are noted before the load and compared at the end. The time matters
        // because rewriting a file with the same bytes would not show in its content.
        const QByteArray data0 = readFile(stored.dataFile(0));
        const QVariant fileModified = columnValue(QStringLiteral("files"), stored.fileId, "modification_date");
        const QDateTime dataModified = QFileInfo(stored.dataFile(0)).lastModified();

        StudyEntity study;
        QSignalSpy documentsChanged(&study, &StudyEntity::documentsChanged);
        QSignalSpy filesChanged(&study, &StudyEntity::filesChanged);
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        const QList<StudyDocument*> documents = study.documentList();
        QCOMPARE(documents.size(), 2);
        // The casts prove that each row became an object of its own class, not just some
        // StudyDocument.
        QVERIFY(qobject_cast<TestDocument*>(study.getDocumentFromId(stored.documentIds[0])));
        QVERIFY(qobject_cast<OtherTestDocument*>(study.getDocumentFromId(stored.documentIds[1])));
        StudyFile* file = study.getFileFromId(stored.fileId);
        QVERIFY(file);
        QCOMPARE(file->parent(), &study);
        QCOMPARE(file->study(), &study);
        QCOMPARE(file->studyID(), stored.studyId);
        for (StudyDocument* document : documents) {
            QCOMPARE(document->parent(), &study);
            QCOMPARE(document->study(), &study);
            QCOMPARE(document->study_id(), stored.studyId);
            QVERIFY(document->creation_date().isValid());
            QCOMPARE(document->creation_date().timeSpec(), Qt::UTC);
            // Both documents must hold the very object that the study lists, and not a copy each;
            // otherwise a change to the file would be seen by one of them only.
            QCOMPARE(document->getFile(0), file);
            // Only the row is known: the content is read when the document loads itself.
            QVERIFY(!document->isLoaded());
            QCOMPARE(qobject_cast<TestDocument*>(document)->measurement(), QString());
            // A document whose content has not been read refuses to save. Its measurement is still
            // empty here, and saving would write that emptiness over "m0" in the data file.
            QVERIFY(!document->save());
        }
        // Only the fact that the signals came is fixed, not how often, so a load may emit them
        // more than once.
        QVERIFY(documentsChanged.count() >= 1);
        QVERIFY(filesChanged.count() >= 1);
        QCOMPARE(readFile(stored.dataFile(0)), data0);
        QCOMPARE(QFileInfo(stored.dataFile(0)).lastModified(), dataModified);
        QCOMPARE(columnValue(QStringLiteral("files"), stored.fileId, "modification_date"), fileModified);

        StudyDocument* first = study.getDocumentFromId(stored.documentIds[0]);
        // Loading the document by its own id is the second step that fetches the content, here the
        // "m0" that make() wrote.
        QVERIFY(first->load(first->id()));
        QCOMPARE(qobject_cast<TestDocument*>(first)->measurement(), QStringLiteral("m0"));

        // Loading again replaces the lists and deletes the previous objects.
        QPointer<StudyDocument> previous(first);
        // From here on the pointers taken after the first load, such as first, documents and file,
        // refer to deleted objects. Only the QPointer may still be asked, as it turns null by
        // itself.
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        QVERIFY(previous.isNull());
        QCOMPARE(study.documentList().size(), 2);
    }

    // Three loads that must fail: an object that is no factory, no object at all, and a study id
    // without a row. None of them may leave documents in the list.
    void loadWithFactoryNeedsAFactory()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StudyEntity study;
        QObject notAFactory;
        QVERIFY(!study.loadWithFactory(&notAFactory, stored.studyId));
        QVERIFY(!study.loadWithFactory(nullptr, stored.studyId));
        QVERIFY(!study.loadWithFactory(&m_factory, 424242));
        QVERIFY(study.documentList().isEmpty());
    }

    // The number picks the way the study is loaded: 0 reads only its row, 1 and 2 use the factory,
    // and 2 also checks how many documents were built.
    void savingNeverDeletesDocumentsThatWereNotRemoved_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("row only") << 0;
        QTest::newRow("loaded with factory") << 1;
        QTest::newRow("type unknown to the factory") << 2;
    }

    // A document missing from the list is not a removed one. Save may delete only what
    // removeDocument() was told to remove; if it deleted everything that is not listed, a study
    // loaded by its row alone would lose all its documents.
    void savingNeverDeletesDocumentsThatWereNotRemoved()
    {
        QFETCH(int, how);
        StoredStudy stored;
        QVERIFY(stored.make());
        // The factory does not know this type, so the second document keeps its row and data file
        // but gets no object in the loaded study.
        QVERIFY(execSql(
            QStringLiteral("UPDATE documents SET document_type = 'UNKNOWN' WHERE id = %1").arg(stored.documentIds[1])));
        StudyEntity study;
        if (how == 0)
            QVERIFY(study.load(stored.studyId));
        else
            QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        // The load as a whole succeeds and simply leaves the unknown document out: two rows, one
        // object.
        if (how == 2)
            QCOMPARE(study.documentList().size(), 1);
        QVERIFY(study.save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(QFile::exists(stored.dataFile(i)));
            QCOMPARE(linksOf(stored.documentIds[i]), 3);
        }
    }

    // Removal has two steps: removeDocument() takes the document off the list, and the next save()
    // deletes its row, its links and its data file.
    void removedDocumentGoesWithItsRowsAndDataFileAtSave()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StudyEntity study;
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        StudyDocument* removed = study.getDocumentFromId(stored.documentIds[0]);
        QSignalSpy documentsChanged(&study, &StudyEntity::documentsChanged);
        QVERIFY(study.removeDocument(removed));
        // A second removal of the same document returns false and emits nothing, hence the single
        // signal below.
        QVERIFY(!study.removeDocument(removed));
        QCOMPARE(documentsChanged.count(), 1);
        // The document stays a child of the study, so the pointer is still valid and the document
        // could be added back before the save.
        QCOMPARE(removed->parent(), &study);
        // Nothing goes before the save.
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);
        QCOMPARE(linksOf(stored.documentIds[0]), 3);

        QVERIFY(study.save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
        // columnValue() gives an invalid QVariant when there is no row. That differs from a NULL
        // column, which is valid but null.
        QVERIFY(!columnValue(QStringLiteral("documents"), stored.documentIds[0], "id").isValid());
        QCOMPARE(linksOf(stored.documentIds[0]), 0);
        QVERIFY(!QFile::exists(stored.dataFile(0)));
        QVERIFY(QFile::exists(stored.dataFile(1)));
        // The two documents share one media file, so removing the first must not take away the
        // second one's link to it.
        QCOMPARE(linksOf(stored.documentIds[1]), 3);

        // A second save has nothing more to delete.
        QVERIFY(study.save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
    }

    // A re-analysed document is added again when it is saved: it stays listed once, and the study's
    // save keeps its one row.
    void documentAddedAgainIsListedOnce()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StudyEntity study;
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        StudyDocument* listed = study.getDocumentFromId(stored.documentIds[0]);
        QVERIFY(listed);
        QSignalSpy documentsChanged(&study, &StudyEntity::documentsChanged);
        // Adding a listed document again changes nothing, so the list stays at two and no signal
        // is sent.
        study.addDocument(listed);
        QCOMPARE(study.documentList().size(), 2);
        QCOMPARE(study.documentList().count(listed), 1);
        QCOMPARE(documentsChanged.count(), 0);
        QVERIFY(study.save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);

        // Removed, then added back: listed once, and kept by the save.
        QVERIFY(study.removeDocument(listed));
        // Adding the document back must also cancel the pending removal; otherwise the save would
        // delete the row and data file of a document that is listed. The second call checks that
        // it still appears only once.
        study.addDocument(listed);
        study.addDocument(listed);
        QCOMPARE(study.documentList().count(listed), 1);
        QVERIFY(study.save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);
        QVERIFY(QFile::exists(stored.dataFile(0)));
    }

    // A data file that cannot be deleted does not stop the removal: the save succeeds, the row
    // goes, and the leftover is reported in the log.
    void documentDeletedWhenItsDataFileCannotBe()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StudyEntity study;
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        QVERIFY(QFile::remove(stored.dataFile(0)));
        // Puts a folder with a subfolder "busy" where the data file was. QFile::remove() does not
        // delete folders, so deleting the data file is bound to fail.
        QVERIFY(QDir().mkpath(stored.dataFile(0) + QStringLiteral("/busy")));
        QVERIFY(study.removeDocument(study.getDocumentFromId(stored.documentIds[0])));
        // Created just before the save, so the message it finds comes from the save and not from
        // the preparation above.
        MessageCatcher log;
        QVERIFY(study.save());
        QVERIFY(log.contains(QStringLiteral("Unable to remove ")));
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
    }

    // Removing a study must take its documents, files, protocol links, document links and folder,
    // and nothing that belongs to another study. A second study of the same shape stands next to
    // it as the control.
    void removeClearsEveryRowAndTheFolder()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StoredStudy other;
        QVERIFY(other.make());
        Protocol protocol;
        protocol.set_name(QStringLiteral("protocol"));
        QVERIFY(protocol.save());
        // The link is written by SQL; the getProtocols() check below makes sure that it is really
        // there before its removal is tested.
        QVERIFY(execSql(QStringLiteral("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (%1, %2)")
                            .arg(stored.studyId)
                            .arg(protocol.id())));

        StudyEntity study;
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        QCOMPARE(study.getProtocols().size(), 1);
        QPointer<StudyDocument> document(study.documentList().first());
        QVERIFY(study.remove());
        // The id falls back to -1, so the object no longer claims a row, and the second remove()
        // at the end returns false.
        QCOMPARE(study.id(), -1);
        QVERIFY(document.isNull());
        QVERIFY(study.documentList().isEmpty());
        // The document objects are deleted but the file object stays in the list, although its row
        // is gone. Callers must not take the file list of a removed study as a sign of what is
        // stored.
        QCOMPARE(study.fileList().size(), 1);
        QCOMPARE(rowsWhere(QStringLiteral("studies"), QStringLiteral("id = %1").arg(stored.studyId)), 0);
        QCOMPARE(rowsWhere(QStringLiteral("documents"), QStringLiteral("study_id = %1").arg(stored.studyId)), 0);
        QCOMPARE(rowsWhere(QStringLiteral("files"), QStringLiteral("study_id = %1").arg(stored.studyId)), 0);
        QCOMPARE(rowsWhere(QStringLiteral("studies_protocols"), QStringLiteral("study_id = %1").arg(stored.studyId)),
                 0);
        // The link tables carry no study id in their conditions here, so they are checked document
        // by document with the ids noted beforehand.
        for (int id : std::as_const(stored.documentIds))
            QCOMPARE(linksOf(id), 0);
        QVERIFY(!QFileInfo::exists(storage::storageDir().filePath(QString::number(stored.studyId))));
        // The other study is untouched.
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);
        for (int id : std::as_const(other.documentIds))
            QCOMPARE(linksOf(id), 3);
        QVERIFY(QFile::exists(other.dataFile(0)));
        QVERIFY(!study.remove());
    }

    // Names that are a folder themselves, contain a separator or are empty. "a/b" would stay
    // inside the study folder but is refused as well, and so is the backslash, which is a
    // separator on Windows only.
    void unsafeFileNamesNeverLeaveTheStudyFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "..";
        QTest::newRow("current") << ".";
        QTest::newRow("up and out") << "../victim";
        QTest::newRow("absolute") << "/tmp/victim";
        QTest::newRow("subfolder") << "a/b";
        QTest::newRow("backslash") << "..\\victim";
        QTest::newRow("empty") << "";
    }

    void unsafeFileNamesNeverLeaveTheStudyFolder()
    {
        QFETCH(QString, name);
        QScopedPointer<StudyEntity> study(newStudy());
        // The study needs a row and a file first, since fileUrl() is empty without them whatever
        // the name is. Only then does an empty result speak about the name.
        study->addStudyFile(QStringLiteral("clip.mp4"));
        QVERIFY(study->save());
        QVERIFY(study->filePath(name).isEmpty());
        QVERIFY(study->fileUrl(name).isEmpty());
        // The counterexample: an ordinary name gets a path, even though the study lists no file
        // called so.
        QVERIFY(!study->filePath(QStringLiteral("plain.mp4")).isEmpty());
    }

    // The name splits into the prefix "../victim" and the ending "mp4". With the code "1" the
    // stored name becomes "../victim_1.mp4", which from the study's folder points to victim_1.mp4
    // in the storage folder. That is the file created here, and it must survive.
    void importedNameWithSeparatorsDeletesNothingOutside()
    {
        const QString victim = storage::storageDir().filePath(QStringLiteral("victim_1.mp4"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QScopedPointer<StudyEntity> study(newStudy());
        StudyFile* imported = study->addStudyFile(QStringLiteral("../victim.mp4"));
        // A fixed code makes the composed name predictable; otherwise computePath() would take it
        // from the current time.
        imported->setIdOvt(QStringLiteral("1"));
        QVERIFY(study->save());
        QVERIFY(study->filePath(imported->id()).isEmpty());
        QVERIFY(imported->fileUrl().isEmpty());
        // The call returns false because the media file has no valid path, yet the file still
        // leaves the study's list.
        QVERIFY(!study->removeStudyFile(imported));
        QVERIFY(QFile::exists(victim));
        QVERIFY(study->fileList().isEmpty());
    }

    // The return value does not say whether anything was deleted. A listed file whose media is
    // missing gives true, and an unlisted one gives false although its row and media file go.
    void removeStudyFile()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        StudyFile* first = study->addStudyFile(QStringLiteral("clip.mp4"));
        StudyFile* second = study->addStudyFile(QStringLiteral("loop.avi"));
        QVERIFY(study->save());
        // Saving a study writes the file's row but no media, so the test has to create the media
        // file at the path that the study gives.
        const QString media = study->filePath(first->id());
        QFile file(media);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(study->removeStudyFile(first));
        QVERIFY(!QFile::exists(media));
        // The object is not deleted with its row: its id is read here, and it is passed to
        // removeStudyFile() once more below.
        QVERIFY(!columnValue(QStringLiteral("files"), first->id(), "id").isValid());
        // The media file of the second was never there.
        QVERIFY(study->removeStudyFile(second));
        QVERIFY(study->fileList().isEmpty());
        QVERIFY(!study->removeStudyFile(first));

        // A file the study does not list still loses its row and media file.
        StudyFile* unlisted = study->createStudyFile(QStringLiteral("still.png"));
        // createStudyFile() does not put the file on the study's list, so it must be saved by
        // itself to get a row.
        QVERIFY(unlisted->save(false));
        QFile still(study->filePath(unlisted->computePath()));
        QVERIFY(still.open(QIODevice::WriteOnly));
        still.close();
        QVERIFY(!study->removeStudyFile(unlisted));
        QVERIFY(!still.exists());
        QVERIFY(!columnValue(QStringLiteral("files"), unlisted->id(), "id").isValid());
    }

    // A document may only be linked to files of its own study. A link row that leads to another
    // study's file is passed over during the load instead of giving a null or foreign entry.
    void linksToFilesOfAnotherStudyLinkNothing()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StoredStudy other;
        QVERIFY(other.make());
        // The first document is left without links, which must give an empty list and not fall
        // back to the study's only file.
        QVERIFY(
            execSql(QStringLiteral("DELETE FROM documents_files WHERE document_id = %1").arg(stored.documentIds[0])));
        // The second document now has two link rows, its own file and the foreign one, of which
        // only its own may turn up.
        QVERIFY(execSql(QStringLiteral("INSERT INTO documents_files (document_id, file_id) VALUES (%1, %2)")
                            .arg(stored.documentIds[1])
                            .arg(other.fileId)));
        StudyEntity study;
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        QVERIFY(study.getDocumentFromId(stored.documentIds[0])->files().isEmpty());
        const QVariantList links = study.getDocumentFromId(stored.documentIds[1])->files();
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().value<StudyFile*>()->id(), stored.fileId);
    }

    // The functions ask for different things. filePath() by name works even without a row,
    // getStudyDirPath() needs a row, and fileUrl() needs both a row and at least one file in the
    // study.
    void pathsNeedARowAndFiles()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        QVERIFY(study->fileUrl(QStringLiteral("a.mp4")).isEmpty());
        QVERIFY(study->getStudyDirPath().isEmpty());
        QVERIFY(!study->filePath(QStringLiteral("a.mp4")).isEmpty());
        QVERIFY(study->save());
        QVERIFY(study->fileUrl(QStringLiteral("a.mp4")).isEmpty());
        StudyFile* file = study->addStudyFile(QStringLiteral("a.mp4"));
        // The file has been added but not saved yet; being on the list is enough for a URL.
        QCOMPARE(study->fileUrl(QStringLiteral("a.mp4")).toLocalFile(),
                 getStudyDir(study->id()).absoluteFilePath(QStringLiteral("a.mp4")));
        QCOMPARE(study->getStudyDirPath().toLocalFile(), getStudyDir(study->id()).absolutePath());
        QVERIFY(study->save());
        QCOMPARE(study->filePath(file->id()), getStudyDir(study->id()).absoluteFilePath(file->computePath()));
        // An id that the study does not list gives an empty path, not the path of the folder.
        QCOMPARE(study->filePath(9999), QString());
    }

    // patient() and creator() look the object up on first use, make the patient a child of the
    // study and return the same pointer from then on.
    void relatedObjectsAreLoadedOnce()
    {
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-related"));
        QVERIFY(patient.save());
        QScopedPointer<StudyEntity> study(newStudy());
        study->setPatientId(patient.id());
        Patient* first = study->patient();
        QVERIFY(first);
        QCOMPARE(first->parent(), study.data());
        QCOMPARE(study->patient(), first);
        study->setPatientId(-1);
        // Changing the id does not drop the patient that was already loaded; only reset() does.
        // Whoever changes the patient of a study must not expect patient() to follow.
        QCOMPARE(study->patient(), first);
        QCOMPARE(study->creator(), nullptr);
        study->setCreatorId(m_adminId);
        // The earlier null answer was not kept, so setting an id afterwards still leads to a
        // lookup.
        QVERIFY(study->creator());
        QCOMPARE(study->creator()->id(), m_adminId);
        study->reset();
        QCOMPARE(study->patient(), nullptr);
        QCOMPARE(study->patient_id(), -1);
    }

    // reset() empties the object and deletes its documents and files in memory, but keeps the id.
    // The next save therefore writes to the same row instead of inserting a second study.
    void resetDeletesDocumentsAndFilesAndKeepsTheId()
    {
        StoredStudy stored;
        QVERIFY(stored.make());
        StudyEntity study;
        QVERIFY(study.loadWithFactory(&m_factory, stored.studyId));
        QPointer<StudyDocument> document(study.documentList().first());
        QPointer<StudyFile> file(study.fileList().first());
        study.reset();
        QVERIFY(document.isNull());
        QVERIFY(file.isNull());
        QCOMPARE(study.id(), stored.studyId);
        QVERIFY(study.documents().isEmpty());
        // Nothing is deleted from the archive by a reset and a save.
        QVERIFY(study.plugin_uuid().isEmpty());
        // The reset emptied the plug-in uuid, so the study is described again before it is saved.
        study.setPluginUUID(QLatin1String(testPluginUuid));
        study.setStudyType(QStringLiteral("Test_Vantor"));
        QVERIFY(study.save());
        // The list was empty at the save, but nothing had been removed through removeDocument(),
        // so both rows remain.
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);
    }

    void setFirstFileReplacesTheFiles()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        QPointer<StudyFile> old(study->addStudyFile(QStringLiteral("a.mp4")));
        // The spy is made after the first file was added, so it counts only what setFirstFile()
        // sends: one signal for deleting and adding together.
        QSignalSpy filesChanged(study.data(), &StudyEntity::filesChanged);
        StudyFile* first = study->setFirstFile(QStringLiteral("b.mp4"));
        QVERIFY(old.isNull());
        QCOMPARE(filesChanged.count(), 1);
        QCOMPARE(study->fileList(), QList<StudyFile*>{first});
        QCOMPARE(first->study(), study.data());
    }

    // An imported protocol is matched with a stored one by its name. The link goes to the stored
    // protocol, and the imported object merely carries the name.
    void protocolsAreLinkedByName()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        QVERIFY(study->save());
        Protocol stored;
        stored.set_name(QStringLiteral("carotid"));
        QVERIFY(stored.save());
        auto* imported = new Protocol;
        imported->set_name(QStringLiteral("carotid"));
        study->addProtocol(imported);
        QCOMPARE(imported->parent(), study.data());
        study->associateProtocols();
        // Only the second call is watched. Linking the same pair again is reported in the log and
        // must not create a second link, as the size below confirms.
        MessageCatcher log;
        study->associateProtocols();
        QVERIFY(log.contains(QStringLiteral("StudyEntity::associateProtocolToStudy")));
        const QList<Protocol*> protocols = study->getProtocols();
        QCOMPARE(protocols.size(), 1);
        QCOMPARE(protocols.first()->id(), stored.id());
    }

    void workerUnitAndGuiCallShareTheStudy_data()
    {
        QTest::addColumn<QString>("guiCall");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("remove") << QStringLiteral("remove");
    }

    // A worker's unit that needs the study while the GUI thread saves or removes it: the GUI call
    // waits for the unit and then goes through, and the worker's unit commits.
    void workerUnitAndGuiCallShareTheStudy()
    {
        QFETCH(QString, guiCall);
        QScopedPointer<StudyEntity> study(newStudy());
        QVERIFY(study->save());
        // The two semaphores fix the order: the worker opens its unit first, and the GUI thread
        // starts its call only after that. Without them the GUI call could finish before there is
        // a unit to wait for.
        QSemaphore unitOpen;
        QSemaphore guiCalling;
        bool workerDone = false;
        // The lambda uses the locals of this function by reference, so the thread must have ended
        // before the function returns.
        QScopedPointer<QThread> worker(QThread::create([&] {
            storage::TransactionScope unit;
            unitOpen.release();
            guiCalling.acquire();
            // Time for the GUI thread to get into its call; the outcome does not depend on it.
            QThread::msleep(200);
            // The unit is committed only if the save inside it succeeded.
            workerDone = study->save() && unit.commit();
        }));
        worker->start();
        unitOpen.acquire();
        guiCalling.release();
        // The result is kept until the worker has been waited for. A failing QVERIFY at this place
        // would return while the thread still runs on these locals.
        const bool guiDone = guiCall == QLatin1String("save") ? study->save() : study->remove();
        QVERIFY(worker->wait());
        QVERIFY(workerDone);
        QVERIFY(guiDone);
        // In the remove case the worker's save commits first and the removal follows, so no row is
        // left; a row here would mean that the save had brought the study back.
        QCOMPARE(countRows(QStringLiteral("studies")), guiCall == QLatin1String("save") ? 1 : 0);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its generated .moc file has to be included
// after it.
OVT_TEST_MAIN(TestStudyEntity)
#include "tst_studyentity.moc"
