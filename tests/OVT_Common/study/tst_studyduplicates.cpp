/*
 * Checks how a study finds others that collide with it and how it duplicates one of its documents,
 * against a real test archive. Free helpers store studies and read back link tables, while
 * StudyWithDocument builds a saved study and reloads it through a plug-in factory. The tests then
 * call StudyEntity and compare three views of the outcome: the in-memory document list, the
 * database rows and the data files. The tables are emptied before every test, so absolute row
 * counts can be asserted.
 */
#include "ovt_testmain.h"

#include "studyfixture.h"
#include "testdocument.h"

#include "archive/patient.h"
#include "archive/tag.h"

#include <QSignalSpy>

using namespace ovt::test;

namespace {

// The 170 ms matter: collisions are compared to the millisecond, and one test stores a study just
// 1 ms later that must not match.
const QDateTime instant(QDate(2026, 3, 9), QTime(14, 15, 16, 170), Qt::UTC);

// Returns the new row's id, or -1 when the save fails, so callers check for a value above 0. A
// patientId of -1 is used for a study with no particular patient.
int storeStudy(const QString& type, const QDateTime& created, int patientId = -1)
{
    QScopedPointer<StudyEntity> study(newStudy());
    study->setStudyType(type);
    study->setPatientId(patientId);
    study->set_creation_date(created);
    study->set_modification_date(created);
    return study->save(true) ? study->id() : -1;
}

// Knows no document type: a plug-in that cannot make the source's kind of document.
class EmptyFactory : public QObject, public DocumentFactory
{
    Q_OBJECT
    Q_INTERFACES(DocumentFactory)

public:
    StudyDocument* createPluginStudyDocument(uint) const override { return nullptr; }
    StudyDocument* createPluginStudyDocument(const QString&) const override { return nullptr; }
};

// A stored study with one media file and a document on it with two tags, loaded back as the study
// view has it.
struct StudyWithDocument
{
    QScopedPointer<StudyEntity> study;
    int fileId = -1;
    int documentId = -1;
    QString documentCode;
    QList<int> tagIds;

    // Builds the study, file, document and two tags, then reloads the study into the member.
    // Nothing here saves the study or the file explicitly, so document->save() must give both of
    // them their ids. Returns false at the first step that fails, which may leave rows behind for
    // the next init() to clear.
    bool make(QObject* factory)
    {
        QScopedPointer<StudyEntity> stored(newStudy());
        StudyFile* file = stored->addStudyFile(QStringLiteral("clip.mp4"));
        auto* document = new TestDocument;
        document->setMeasurement(QStringLiteral("IMT 0.61"));
        document->setNotes(QStringLiteral("left carotid"));
        stored->addDocument(document);
        document->addFile(file);
        if (!document->save())
            return false;
        // The links go in by plain SQL, %1 being the tag and %2 the document. Tests compare tagIds
        // with the sorted result of tagsOf(), so the tags must be saved in ascending id order.
        for (const QString& name : {QStringLiteral("baseline"), QStringLiteral("review")}) {
            Tag tag;
            tag.set_name(name);
            if (!tag.save()
                || !execSql(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)")
                                .arg(tag.id())
                                .arg(document->id())))
                return false;
            tagIds << tag.id();
        }
        // These values are copied out because the objects built above are not kept; the tests work
        // on the reloaded study and look its document up by id.
        fileId = file->id();
        documentId = document->id();
        documentCode = document->idOvt();
        study.reset(new StudyEntity);
        return study->loadWithFactory(factory, stored->id());
    }
};

// Sorted so that comparisons don't depend on row order. A query that fails gives an empty list,
// just like one that finds no rows.
QList<int> idsOf(const QString& sql)
{
    QList<int> ids;
    QSqlQuery query(*storage::db());
    if (query.exec(sql)) {
        while (query.next())
            ids << query.value(0).toInt();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<int> tagsOf(int documentId)
{
    return idsOf(QStringLiteral("SELECT tag_id FROM documents_tags WHERE document_id = %1").arg(documentId));
}

QList<int> filesOf(int documentId)
{
    return idsOf(QStringLiteral("SELECT file_id FROM documents_files WHERE document_id = %1").arg(documentId));
}

} // namespace

// Qt Test runs the private slots as tests, pairing each one with the _data slot of the same name.
// The factory member is shared by all of them and stands for the plug-in that knows TestDocument.
class TestStudyDuplicates : public QObject
{
    Q_OBJECT

    TestDocumentFactory m_factory;

private slots:
    void initTestCase() { QVERIFY(openStudyArchive(this)); }

    void cleanupTestCase() { closeStudyArchive(); }

    // Qt Test calls this before each test and again before each data row, so no row sees documents
    // or tags left by the one before.
    void init() { QVERIFY(emptyStudyTables() && execSql(QStringLiteral("DELETE FROM tags WHERE id > 0"))); }

    void collidingStudiesSharePluginTypeAndInstant()
    {
        const int first = storeStudy(QStringLiteral("Test_Vantor"), instant);
        Patient patient;
        patient.set_last_name(QStringLiteral("Other"));
        QVERIFY(patient.save());
        // Same type and instant but another patient: it must still collide, as the patient plays
        // no part in the match.
        const int second = storeStudy(QStringLiteral("Test_Vantor"), instant, patient.id());
        const int otherType = storeStudy(QStringLiteral("Other_Vantor"), instant);
        const int otherInstant = storeStudy(QStringLiteral("Test_Vantor"), instant.addMSecs(1));
        QVERIFY(first > 0 && second > 0 && otherType > 0 && otherInstant > 0);
        QVERIFY(execSql(QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('another', 'other', '1')")));
        const int otherPlugin = storeStudy(QStringLiteral("Test_Vantor"), instant);
        // storeStudy() has no plug-in parameter, so the row is changed after saving. It then
        // differs from the first study only in its plug-in.
        QVERIFY(execSql(QStringLiteral("UPDATE studies SET plugin_uuid = 'another' WHERE id = %1").arg(otherPlugin)));

        // The candidate as an import has it: an unsaved study with the stored instant.
        QScopedPointer<StudyEntity> candidate(newStudy());
        // No type is set here, so the match relies on newStudy() already giving the type
        // Test_Vantor.
        candidate->set_creation_date(instant);
        QList<int> colliding = StudyEntity::getCollidingStudies(candidate.data());
        std::sort(colliding.begin(), colliding.end());
        QCOMPARE(colliding, (QList<int>{first, second}));

        // A study read back from the archive finds itself and its twin.
        StudyEntity loaded;
        QVERIFY(loaded.load(second));
        colliding = StudyEntity::getCollidingStudies(&loaded);
        std::sort(colliding.begin(), colliding.end());
        QCOMPARE(colliding, (QList<int>{first, second}));

        // A minute later matches neither the studies at the instant nor the one 1 ms after it. A
        // null study is answered with an empty list.
        candidate->set_creation_date(instant.addSecs(60));
        QVERIFY(StudyEntity::getCollidingStudies(candidate.data()).isEmpty());
        QVERIFY(StudyEntity::getCollidingStudies(nullptr).isEmpty());
    }

    void failedCollisionSearchIsReportedAndEmpty()
    {
        QVERIFY(storeStudy(QStringLiteral("Test_Vantor"), instant) > 0);
        QScopedPointer<StudyEntity> candidate(newStudy());
        candidate->set_creation_date(instant);
        // Renaming the table makes the search query fail. The name is restored before the results
        // are checked, because a failing QVERIFY returns at once and would leave later tests
        // without the table.
        QVERIFY(execSql(QStringLiteral("ALTER TABLE studies RENAME TO studies_away")));
        MessageCatcher log;
        const QList<int> colliding = StudyEntity::getCollidingStudies(candidate.data());
        QVERIFY(execSql(QStringLiteral("ALTER TABLE studies_away RENAME TO studies")));
        QVERIFY(colliding.isEmpty());
        QVERIFY(log.contains(QStringLiteral("StudyEntity::getCollidingStudies")));
    }

    void duplicateCopiesContentFilesAndTags()
    {
        StudyWithDocument fixture;
        QVERIFY(fixture.make(&m_factory));
        StudyEntity* study = fixture.study.data();
        const QByteArray sourceData = readFile(dataFileOf(study->id(), fixture.documentId));
        // Created after the fixture has loaded, so it counts only signals raised by the
        // duplication.
        QSignalSpy listed(study, &StudyEntity::documentsChanged);

        QVERIFY(study->duplicateDoc(&m_factory, fixture.documentId));
        QVERIFY(listed.count() >= 1);
        QCOMPARE(study->documentList().size(), 2);
        StudyDocument* copy = study->documentList().last();
        QVERIFY(copy->id() > 0);
        QVERIFY(copy->id() != fixture.documentId);
        QVERIFY(copy->idOvt().startsWith(u'D'));
        QVERIFY(copy->idOvt() != fixture.documentCode);
        // Codes are a D followed by a number and are compared as numbers: as text, D10 would sort
        // before D9. A code without a valid number converts to 0 and would not pass as greater.
        QVERIFY(copy->idOvt().mid(1).toLongLong() > fixture.documentCode.mid(1).toLongLong());
        QCOMPARE(columnValue(QStringLiteral("documents"), copy->id(), "id_ovt").toString(), copy->idOvt());
        QCOMPARE(columnValue(QStringLiteral("documents"), copy->id(), "study_id").toInt(), study->id());

        // The copy links to the same file row as the source; the media file itself is not
        // duplicated.
        QCOMPARE(filesOf(copy->id()), QList<int>{fixture.fileId});
        QCOMPARE(tagsOf(copy->id()), fixture.tagIds);
        // Read through a fresh object, so the content must have reached the archive and not just
        // the copy in memory.
        TestDocument reread;
        QVERIFY(reread.load(copy->id()));
        QCOMPARE(reread.measurement(), QStringLiteral("IMT 0.61"));
        QCOMPARE(reread.notes(), QStringLiteral("left carotid"));

        // The source is as it was.
        QCOMPARE(filesOf(fixture.documentId), QList<int>{fixture.fileId});
        QCOMPARE(tagsOf(fixture.documentId), fixture.tagIds);
        QCOMPARE(readFile(dataFileOf(study->id(), fixture.documentId)), sourceData);
        QCOMPARE(columnValue(QStringLiteral("documents"), fixture.documentId, "id_ovt").toString(),
                 fixture.documentCode);
    }

    void secondCopyTakesTheNextFreeCode()
    {
        StudyWithDocument fixture;
        QVERIFY(fixture.make(&m_factory));
        QVERIFY(fixture.study->duplicateDoc(&m_factory, fixture.documentId));
        QVERIFY(fixture.study->duplicateDoc(&m_factory, fixture.documentId));
        const QList<StudyDocument*> documents = fixture.study->documentList();
        QCOMPARE(documents.size(), 3);
        QCOMPARE(rowCount(QStringLiteral("documents")), 3);
        // Both copies come from the same source, so the second must take account of the code the
        // first one used.
        QVERIFY(documents.at(1)->idOvt() != documents.at(2)->idOvt());
        QCOMPARE(tagsOf(documents.at(2)->id()), fixture.tagIds);
    }

    void duplicateRefusesWhatItCannotCopy_data()
    {
        // An index into the objects array of the test, so the rows and that array must stay in
        // step. The last row uses the working factory, leaving the unknown document id as the sole
        // reason to refuse.
        QTest::addColumn<int>("plugin");
        QTest::addColumn<bool>("listedDocument");
        QTest::newRow("no plug-in") << 0 << true;
        QTest::newRow("object that is no plug-in") << 1 << true;
        QTest::newRow("plug-in without the document type") << 2 << true;
        QTest::newRow("document not of the study") << 3 << false;
    }

    void duplicateRefusesWhatItCannotCopy()
    {
        QFETCH(int, plugin);
        QFETCH(bool, listedDocument);
        StudyWithDocument fixture;
        QVERIFY(fixture.make(&m_factory));
        QObject plainObject;
        EmptyFactory emptyFactory;
        QObject* const objects[] = {nullptr, &plainObject, &emptyFactory, &m_factory};
        MessageCatcher log;
        QVERIFY(!fixture.study->duplicateDoc(objects[plugin], listedDocument ? fixture.documentId : 424242));
        QVERIFY(log.contains(QStringLiteral("StudyEntity::duplicateDoc")));
        QCOMPARE(fixture.study->documentList().size(), 1);
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
    }

    // A failed save leaves no copy in the list and no row, tag or file link of it.
    void failedSaveDropsTheCopy_data()
    {
        QTest::addColumn<bool>("dataFileGone");
        QTest::newRow("source data file gone") << true;
        QTest::newRow("no write access") << false;
    }

    void failedSaveDropsTheCopy()
    {
        QFETCH(bool, dataFileGone);
        StudyWithDocument fixture;
        QVERIFY(fixture.make(&m_factory));
        StudyEntity* study = fixture.study.data();
        if (dataFileGone)
            QVERIFY(QFile::remove(dataFileOf(study->id(), fixture.documentId)));
        QSignalSpy listed(study, &StudyEntity::documentsChanged);
        {
            // Write access is withdrawn only for the second row; in the first the pointer is null
            // and does nothing. The inner block ends the restriction before the study is saved
            // again below.
            QScopedPointer<PermissionScope> readOnly(dataFileGone ? nullptr : new PermissionScope(true, false));
            QVERIFY(!study->duplicateDoc(&m_factory, fixture.documentId));
        }
        QCOMPARE(study->documentList().size(), 1);
        QCOMPARE(study->documentList().first()->id(), fixture.documentId);
        // The list ends as it began, so at least two signals are expected: one for the copy
        // appearing and one for its removal. A view that picked up the copy is thus told to drop
        // it.
        QVERIFY(listed.count() >= 2);
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
        // The two tag links and one file link left are those of the source document.
        QCOMPARE(rowCount(QStringLiteral("documents_tags")), 2);
        QCOMPARE(rowCount(QStringLiteral("documents_files")), 1);
        // The next save of the study deletes nothing.
        QVERIFY(study->save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
    }
};

// The .moc include that follows is needed because classes with Q_OBJECT are declared in this
// source file instead of a header.
OVT_TEST_MAIN(TestStudyDuplicates)
#include "tst_studyduplicates.moc"
