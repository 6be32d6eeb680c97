/*
 * Saves, loads and changes documents of a study and checks the result in three places: the
 * database rows, the data file in the study folder and the object in memory. Saving a document is
 * one unit that also covers its study, its media file, the file link and the preview. A failure at
 * any tested point must therefore leave the earlier state in all three places. Most tests start
 * from NewStudy, save it, make an edit or provoke a failure through the switches of TestDocument,
 * and then load a second object to see what was really stored. The tables are emptied before each
 * test, so row counts start at zero.
 */
#include "ovt_testmain.h"

#include "studyfixture.h"
#include "testdocument.h"

#include "archive/tag.h"
#include "services/regularfile.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using namespace ovt::test;

namespace {

// A new study with one media file and a new document on it, not yet saved.
struct NewStudy
{
    // The struct deletes only the study. The document is handed to the study in the constructor,
    // and the file comes from the study, so both pointers are used only while the study lives.
    QScopedPointer<StudyEntity> study{newStudy()};
    TestDocument* document = new TestDocument;
    StudyFile* file = nullptr;

    // The text makes the three stored parts recognisable: "first" gives the notes "notes of first"
    // and, once saved, the preview "<p>first</p>".
    explicit NewStudy(const QString& measurement = QStringLiteral("first"))
    {
        file = study->addStudyFile(QStringLiteral("clip.mp4"));
        document->setMeasurement(measurement);
        document->setNotes(QStringLiteral("notes of ") + measurement);
        study->addDocument(document);
        document->addFile(file);
    }
};

// Reads the row by SQL instead of through the classes under test. A failed query and an absent row
// both give a null string, so a check against expected text fails in either case.
QString storedPreview(int documentId)
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("SELECT preview FROM documents_previews WHERE document_id = :id"));
    query.bindValue(QStringLiteral(":id"), documentId);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

// Stores a tag and returns the id of its row, or -1 when saving fails. The row outlives the local
// object.
int tagId(const QString& name)
{
    Tag tag;
    tag.set_name(name);
    return tag.save() ? tag.id() : -1;
}

} // namespace

class TestStudyDocument : public QObject
{
    Q_OBJECT

    int m_adminId = -1;

private slots:
    void initTestCase() { QVERIFY(openStudyArchive(this, &m_adminId)); }

    void castsByTheInterfaceIdentifiers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("document") << TestDocument::type();
        QTest::newRow("second class") << OtherTestDocument::type();
    }

    // A document answers its own interface identifier and the archive objects' one.
    void castsByTheInterfaceIdentifiers()
    {
        QFETCH(QString, type);
        TestDocumentFactory factory;
        // The factory's result is owned here, so the document is deleted even when a check returns
        // early.
        std::unique_ptr<StudyDocument> document(factory.createPluginStudyDocument(type));
        QObject* object = document.get();
        QCOMPARE(qobject_interface_iid<StudyDocument*>(), StudyDocument_iid);
        QCOMPARE(qobject_cast<StudyDocument*>(object), document.get());
        // qt_metacast returns an untyped pointer, so it has to be compared with the address of the
        // StudyDocument itself.
        QCOMPARE(object->qt_metacast(StudyDocument_iid), static_cast<void*>(document.get()));
        QCOMPARE(qobject_cast<OVTModel*>(object), static_cast<OVTModel*>(document.get()));
        // The inner cast has to come first: with several base classes the OVTModel part may lie at
        // another address than the document, and a direct cast to void would give the wrong one.
        QCOMPARE(object->qt_metacast(OVTModel_iid), static_cast<void*>(static_cast<OVTModel*>(document.get())));
        // Another archive object is no document.
        Tag tag;
        // A Tag answers the archive objects' identifier too, so the cast has to fail on the
        // document's own identifier.
        QVERIFY(!qobject_cast<StudyDocument*>(&tag));
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void init() { QVERIFY(emptyStudyTables()); }

    void newStudyWithNewDocumentIsOneUnit()
    {
        NewStudy fresh;
        // Only the document is saved; the study and the file must be stored along with it.
        QVERIFY(fresh.document->save());

        StudyEntity* study = fresh.study.data();
        TestDocument* document = fresh.document;
        QVERIFY(study->id() > 0);
        // The letter is followed by date and time down to the millisecond: 12 digits from year to
        // second and 3 more.
        QVERIFY2(QRegularExpression(QStringLiteral("^S\\d{15}$")).match(study->idOvt()).hasMatch(),
                 qPrintable(study->idOvt()));
        QVERIFY2(QRegularExpression(QStringLiteral("^D\\d{15}$")).match(document->idOvt()).hasMatch(),
                 qPrintable(document->idOvt()));
        QCOMPARE(document->study_id(), study->id());
        // The modifier is filled in by the save, from the operator who is logged in.
        QCOMPARE(document->last_modifier_id(), m_adminId);
        QVERIFY(getStudyDir(study->id()).exists());
        QCOMPARE(rowCount(QStringLiteral("studies")), 1);
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
        QCOMPARE(rowCount(QStringLiteral("files")), 1);
        QCOMPARE(fresh.file->studyID(), study->id());
        QCOMPARE(columnValue(QStringLiteral("documents"), document->id(), "document_type").toString(),
                 TestDocument::type());
        QCOMPARE(storedPreview(document->id()), QStringLiteral("<p>first</p>"));
        QCOMPARE(
            rowsWhere(QStringLiteral("documents_files"),
                      QStringLiteral("document_id = %1 AND file_id = %2").arg(document->id()).arg(fresh.file->id())),
            1);
        QVERIFY(QFile::exists(dataFileOf(study->id(), document->id())));
        QCOMPARE(document->dataFilePath(), dataFileOf(study->id(), document->id()));

        // A second object has none of the first one's state, so what it shows was read from the
        // database and the data file.
        TestDocument loaded;
        QVERIFY(loaded.load(document->id()));
        QVERIFY(loaded.isLoaded());
        QCOMPARE(loaded.measurement(), QStringLiteral("first"));
        QCOMPARE(loaded.notes(), QStringLiteral("notes of first"));
        QCOMPARE(loaded.study_id(), study->id());
        QCOMPARE(loaded.creation_date(), document->creation_date());
    }

    // A second save replaces the preview row and keeps the one file link; no statement fails on the way.
    void savedAgainKeepsOnePreviewRow()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        fresh.document->setMeasurement(QStringLiteral("second"));
        // Installed after the first save, so it holds only messages of the second. A preview
        // inserted again instead of replaced would show up as a UNIQUE violation.
        MessageCatcher log;
        QVERIFY(fresh.document->save());
        QVERIFY2(!log.contains(QStringLiteral("UNIQUE")), qPrintable(log.messages().join('\n')));
        QCOMPARE(rowsWhere(QStringLiteral("documents_previews"),
                           QStringLiteral("document_id = %1").arg(fresh.document->id())),
                 1);
        QCOMPARE(storedPreview(fresh.document->id()), QStringLiteral("<p>second</p>"));
        QCOMPARE(rowsWhere(QStringLiteral("documents_files"),
                           QStringLiteral("document_id = %1").arg(fresh.document->id())),
                 1);
    }

    void unwritableDataFileRollsEverythingBack()
    {
        NewStudy fresh;
        // Makes the writing of the data file fail, so the whole save has to be undone, including
        // the study and the file that were new as well.
        fresh.document->failWrite = true;
        MessageCatcher log;
        QVERIFY(!fresh.document->save());
        QVERIFY(log.contains(QStringLiteral("Unable to save data to filesystem")));
        for (const char* table : {"studies", "documents", "files", "documents_files", "documents_previews"})
            QCOMPARE(rowCount(QLatin1String(table)), 0);
        // The objects must go back to -1 too. An id kept from a row that was rolled back would
        // make the next save treat the object as stored.
        QCOMPARE(fresh.study->id(), -1);
        QCOMPARE(fresh.document->id(), -1);
        QCOMPARE(fresh.document->study_id(), -1);
        QCOMPARE(fresh.file->id(), -1);

        // Nothing of the failed attempt passes for a stored row: the next save inserts everything.
        fresh.document->failWrite = false;
        QVERIFY(fresh.document->save());
        QCOMPARE(rowCount(QStringLiteral("studies")), 1);
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
        QCOMPARE(rowCount(QStringLiteral("files")), 1);
        QCOMPARE(rowCount(QStringLiteral("documents_files")), 1);
        // The second attempt must link the document to the study's new row, not to an id from the
        // failed one.
        QCOMPARE(columnValue(QStringLiteral("documents"), fresh.document->id(), "study_id").toInt(), fresh.study->id());
    }

    void failedSaveKeepsThePreviousDataAndRow()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        const QByteArray before = readFile(fresh.document->dataFilePath());
        // Makes sure that the comparison below is not between two empty results of a failed read.
        QVERIFY(!before.isEmpty());

        fresh.document->setMeasurement(QStringLiteral("second"));
        fresh.document->setNotes(QStringLiteral("changed"));
        fresh.document->failWrite = true;
        QVERIFY(!fresh.document->save());
        QCOMPARE(readFile(fresh.document->dataFilePath()), before);
        QCOMPARE(columnValue(QStringLiteral("documents"), fresh.document->id(), "notes").toString(),
                 QStringLiteral("notes of first"));
        // The preview belongs to the same unit as the notes, so it too keeps the text of the first
        // save.
        QCOMPARE(storedPreview(fresh.document->id()), QStringLiteral("<p>first</p>"));
        // No half-written file is left beside the data file.
        QCOMPARE(getStudyDir(fresh.study->id()).entryList(QDir::Files).size(), 1);

        TestDocument loaded;
        QVERIFY(loaded.load(fresh.document->id()));
        QCOMPARE(loaded.measurement(), QStringLiteral("first"));
    }

    void failedCommitGivesFalseAndKeepsTheData()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        const QByteArray before = readFile(fresh.document->dataFilePath());
        fresh.document->setMeasurement(QStringLiteral("second"));
        // Fails later than failWrite does, at the commit itself, so the earlier data file has to
        // survive even this last step.
        fresh.document->failCommit = true;
        QVERIFY(!fresh.document->save());
        QCOMPARE(readFile(fresh.document->dataFilePath()), before);
        QCOMPARE(storedPreview(fresh.document->id()), QStringLiteral("<p>first</p>"));
        // No document here has the id 999999; a link row under it would be left over from the
        // failed transaction.
        QCOMPARE(rowsWhere(QStringLiteral("documents_files"), QStringLiteral("document_id = 999999")), 0);

        // A new document whose first save fails to commit is left unsaved.
        auto* document = new TestDocument;
        document->failCommit = true;
        fresh.study->addDocument(document);
        QVERIFY(!document->save());
        // Without this the retry below would look for a row that was never committed.
        QCOMPARE(document->id(), -1);
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
        document->failCommit = false;
        // The same object is saved again once the failure is switched off, and now it gets its
        // row.
        QVERIFY(document->save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 2);
    }

    void resaveUpdatesRowPreviewLinksAndData()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        const QDateTime created = fresh.document->creation_date();
        StudyFile* second = fresh.study->addStudyFile(QStringLiteral("loop.avi"));
        // Stores the second file through the study before the document links to it, so the resave
        // only has to add the link.
        QVERIFY(fresh.study->save());
        fresh.document->addFile(second);
        fresh.document->setMeasurement(QStringLiteral("second"));
        MessageCatcher log;
        QVERIFY(fresh.document->save());
        // Stricter than looking for one error text: a clean resave logs nothing at all.
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join('\n')));
        QCOMPARE(rowCount(QStringLiteral("documents")), 1);
        QCOMPARE(storedPreview(fresh.document->id()), QStringLiteral("<p>second</p>"));
        QCOMPARE(rowCount(QStringLiteral("documents_previews")), 1);
        QCOMPARE(rowCount(QStringLiteral("documents_files")), 2);
        // A resave may move the modification date but not the creation date.
        QCOMPARE(fresh.document->creation_date(), created);
        TestDocument loaded;
        QVERIFY(loaded.load(fresh.document->id()));
        QCOMPARE(loaded.measurement(), QStringLiteral("second"));
    }

    void datesAndModifierOfAnImport()
    {
        NewStudy fresh;
        QVERIFY(fresh.study->save());
        // Lies years back and has milliseconds, so a date replaced by the current time or cut to
        // seconds would be noticed.
        const QDateTime past(QDate(2020, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);
        fresh.document->set_creation_date(past);
        fresh.document->set_modification_date(past);
        fresh.document->setLastModifierId(-1);
        // With both arguments true the save keeps the dates and the modifier set above instead of
        // filling in its own.
        QVERIFY(fresh.document->save(true, true));
        QCOMPARE(fresh.document->creation_date(), past);
        QCOMPARE(fresh.document->modification_date(), past);
        QCOMPARE(fresh.document->last_modifier_id(), -1);
        // -1 stands for no user and is stored as NULL, not as a number.
        QVERIFY(columnValue(QStringLiteral("documents"), fresh.document->id(), "last_modifier_id").isNull());
        // A plain save goes back to the normal rule: the current operator and time are entered,
        // while the imported creation date stays.
        QVERIFY(fresh.document->save());
        QCOMPARE(fresh.document->last_modifier_id(), m_adminId);
        QVERIFY(fresh.document->modification_date() > past);
        QCOMPARE(fresh.document->creation_date(), past);
    }

    void missingDataFileIsAFailedLoadThatIsNeverSaved()
    {
        NewStudy fresh;
        // -1 is stored as NULL, which the check of the creator further down relies on.
        fresh.document->setCreatorId(-1);
        QVERIFY(fresh.document->save());
        const QString dataFile = fresh.document->dataFilePath();
        // The row stays and only the data file goes, so loading can succeed just halfway.
        QVERIFY(QFile::remove(dataFile));

        TestDocument loaded;
        QSignalSpy loadedChanged(&loaded, &StudyDocument::loadedChanged);
        QVERIFY(!loaded.load(fresh.document->id()));
        QVERIFY(!loaded.isLoaded());
        // The signal is sent once even though the load failed, so whoever receives it has to ask
        // isLoaded().
        QCOMPARE(loadedChanged.count(), 1);
        // The columns of the row are filled in despite the failure. The object thus has a valid
        // id, and only the loaded state keeps it from being saved.
        QCOMPARE(loaded.id(), fresh.document->id());
        QCOMPARE(loaded.study_id(), fresh.study->id());
        QCOMPARE(loaded.notes(), QStringLiteral("notes of first"));
        QCOMPARE(loaded.creator_id(), 0); // a NULL column reads back as 0
        QCOMPARE(loaded.last_modifier_id(), m_adminId);

        MessageCatcher log;
        // Saving would replace the lost measurements with the empty ones of this object, so it is
        // refused and no new data file appears.
        QVERIFY(!loaded.save());
        QVERIFY(!QFile::exists(dataFile));
        QCOMPARE(columnValue(QStringLiteral("documents"), loaded.id(), "modification_date"),
                 columnValue(QStringLiteral("documents"), fresh.document->id(), "modification_date"));
    }

    void dataOfAnotherClassIsAFailedLoad()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        // The row exists, but its data file was written by the other class and does not fit this
        // one.
        OtherTestDocument other;
        QVERIFY(!other.load(fresh.document->id()));
        QVERIFY(!other.isLoaded());
        QVERIFY(!other.save());
        TestDocument same;
        // The refused save above must have left the file as it was, so the right class can still
        // read it.
        QVERIFY(same.load(fresh.document->id()));
    }

    // A data file larger than any document's (its own content padded) is not read: a failed load, never
    // saved over, the file left as it is.
    void oversizedDataFileIsAFailedLoad()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        const QString dataFile = fresh.document->dataFilePath();
        const QByteArray content = readFile(dataFile);
        // Growing the file by resizing leaves its beginning unchanged. The size, one byte over the
        // limit, is what the load is refused for, as the logged message confirms.
        QVERIFY(QFile::resize(dataFile, ovt::sizelimit::documentRecord + 1));

        TestDocument loaded;
        MessageCatcher log;
        QVERIFY(!loaded.load(fresh.document->id()));
        QVERIFY(!loaded.isLoaded());
        QVERIFY(log.contains(QStringLiteral("Too large, left unread: %1 (%2 bytes, the limit is %3 bytes)")
                                 .arg(dataFile)
                                 .arg(ovt::sizelimit::documentRecord + 1)
                                 .arg(ovt::sizelimit::documentRecord)));
        // The failed load must block saving here as well, or a small file would replace the large
        // one.
        QVERIFY(!loaded.save());
        QCOMPARE(QFileInfo(dataFile).size(), ovt::sizelimit::documentRecord + 1);
        QFile file(dataFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares just the original part; the padding behind it is covered by the size check.
        QCOMPARE(file.read(content.size()), content);
    }

    void saveNeedsWriteRightAndStudy()
    {
        NewStudy fresh;
        {
            // The arguments are the read and the write right, so here only writing is denied.
            PermissionScope readOnly(true, false);
            QVERIFY(!fresh.document->save());
        }
        QCOMPARE(rowCount(QStringLiteral("studies")), 0);
        // The refusal comes before the object is changed, so no modifier has been entered.
        QCOMPARE(fresh.document->last_modifier_id(), -1);
        // A document that was not added to a study has nowhere to be stored and is refused even
        // with full rights.
        TestDocument alone;
        QVERIFY(!alone.save());
        QCOMPARE(rowCount(QStringLiteral("documents")), 0);
    }

    void asynchronousSaveAndLoad()
    {
        NewStudy fresh;
        // The spy exists before the job starts, so the signal cannot be missed.
        QSignalSpy saved(fresh.document, &StudyDocument::documentSaved);
        fresh.document->saveStudyDocumentAsync();
        QSignalSpy failed(fresh.document, &StudyDocument::documentSaveFailed);
        // Runs the event loop until the signal arrives or the time is up; a blocking wait would
        // not let queued signals through.
        QVERIFY(saved.wait(jobTimeoutMs));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(failed.count(), 0);
        // The signal carries the document, so one receiver can tell several saves apart.
        QCOMPARE(saved.first().first().value<StudyDocument*>(), fresh.document);
        QVERIFY(fresh.document->id() > 0);
        QCOMPARE(rowCount(QStringLiteral("studies")), 1);

        TestDocument loaded;
        QSignalSpy done(&loaded, &StudyDocument::documentLoaded);
        loaded.loadStudyDocumentAsync(fresh.document->id());
        QVERIFY(done.wait(jobTimeoutMs));
        QCOMPARE(done.count(), 1);
        QVERIFY(loaded.isLoaded());
        QCOMPARE(loaded.measurement(), QStringLiteral("first"));
    }

    void asynchronousFailuresAreVisible()
    {
        NewStudy fresh;
        fresh.document->failWrite = true;
        QSignalSpy saved(fresh.document, &StudyDocument::documentSaved);
        QSignalSpy failed(fresh.document, &StudyDocument::documentSaveFailed);
        MessageCatcher log;
        fresh.document->saveStudyDocumentAsync();
        // The log entry and the signal are waited for one after the other, as neither has to be
        // there when the first is seen.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Failed to save StudyDocument.")), jobTimeoutMs);
        QCOMPARE(saved.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, jobTimeoutMs);
        QCOMPARE(failed.first().first().value<StudyDocument*>(), fresh.document);
        QCOMPARE(rowCount(QStringLiteral("documents")), 0);

        TestDocument missing;
        missing.setNotes(QStringLiteral("unchanged"));
        QSignalSpy done(&missing, &StudyDocument::documentLoaded);
        // No row has this id. The signal documentLoaded arrives all the same, so it means that
        // loading has ended, not that it worked.
        missing.loadStudyDocumentAsync(987654);
        QVERIFY(done.wait(jobTimeoutMs));
        QVERIFY(!missing.isLoaded());
        // Without a row nothing is filled in, unlike the case of a lost data file, where the
        // columns are read.
        QCOMPARE(missing.notes(), QStringLiteral("unchanged"));
        QCOMPARE(missing.id(), -1);
    }

    void concurrentSavesOfTwoStudiesLoseNothing()
    {
        constexpr int perStudy = 6;
        QList<NewStudy*> studies;
        QList<QSignalSpy*> spies;
        for (int s = 0; s < 2; ++s) {
            // The constructor makes document 0 of the study and the loop adds 1 to 5, which gives
            // the 6 of perStudy.
            auto* fresh = new NewStudy(QStringLiteral("s%1-0").arg(s));
            for (int d = 1; d < perStudy; ++d) {
                auto* document = new TestDocument;
                // The text names study and document, such as "s1-3", so data that ended up in the
                // wrong document would be recognised.
                document->setMeasurement(QStringLiteral("s%1-%2").arg(s).arg(d));
                fresh->study->addDocument(document);
                document->addFile(fresh->file);
            }
            // Both studies are stored before the first job starts, so the concurrent saves do not
            // have to create them.
            QVERIFY(fresh->study->save());
            studies << fresh;
        }
        for (NewStudy* fresh : std::as_const(studies)) {
            for (StudyDocument* document : fresh->study->documentList()) {
                // One spy per document, each set up before its own save is started.
                spies << new QSignalSpy(document, &StudyDocument::documentSaved);
                document->saveStudyDocumentAsync();
            }
        }
        for (QSignalSpy* spy : std::as_const(spies))
            QTRY_COMPARE_WITH_TIMEOUT(spy->count(), 1, jobTimeoutMs);
        // Two studies with 6 documents each make 12 rows. A lost save gives fewer, and a repeated
        // insert gives more.
        QCOMPARE(rowCount(QStringLiteral("documents")), 2 * perStudy);
        QCOMPARE(rowCount(QStringLiteral("documents_previews")), 2 * perStudy);
        QCOMPARE(rowCount(QStringLiteral("documents_files")), 2 * perStudy);
        for (NewStudy* fresh : std::as_const(studies)) {
            for (StudyDocument* document : fresh->study->documentList()) {
                TestDocument loaded;
                QVERIFY(loaded.load(document->id()));
                QCOMPARE(loaded.measurement(), qobject_cast<TestDocument*>(document)->measurement());
                QCOMPARE(loaded.study_id(), fresh->study->id());
            }
        }
        // The spies go before the studies, whose documents they watch.
        qDeleteAll(spies);
        qDeleteAll(studies);
    }

    void concurrentFirstSavesOfTwoNewStudies()
    {
        NewStudy first(QStringLiteral("one"));
        NewStudy second(QStringLiteral("two"));
        QSignalSpy firstSaved(first.document, &StudyDocument::documentSaved);
        QSignalSpy secondSaved(second.document, &StudyDocument::documentSaved);
        // Neither study has a row yet, so both jobs insert study, file and document at the same
        // time.
        first.document->saveStudyDocumentAsync();
        second.document->saveStudyDocumentAsync();
        QTRY_COMPARE_WITH_TIMEOUT(firstSaved.count(), 1, jobTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(secondSaved.count(), 1, jobTimeoutMs);
        QCOMPARE(rowCount(QStringLiteral("studies")), 2);
        QCOMPARE(rowCount(QStringLiteral("files")), 2);
        QCOMPARE(rowCount(QStringLiteral("documents_files")), 2);
        QVERIFY(first.study->id() != second.study->id());
        for (NewStudy* fresh : {&first, &second}) {
            // The file has to carry the id of its own study, which would fail if the jobs shared
            // an id between them.
            QCOMPARE(fresh->file->studyID(), fresh->study->id());
            TestDocument loaded;
            QVERIFY(loaded.load(fresh->document->id()));
            QCOMPARE(loaded.measurement(), fresh->document->measurement());
            QCOMPARE(loaded.study_id(), fresh->study->id());
        }
    }

    void pictureSetter_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("emits");
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // A value that holds no image leaves the picture as it is and sends no signal.
        QTest::newRow("text ignored") << QVariant() << QVariant(QStringLiteral("image")) << false;
        // Replacing nothing by nothing is no change, so no signal is sent.
        QTest::newRow("null onto null") << QVariant() << QVariant(QImage()) << false;
        QTest::newRow("image") << QVariant() << QVariant(image) << true;
        QTest::newRow("null onto image") << QVariant(image) << QVariant(QImage()) << true;
    }

    void pictureSetter()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, value);
        QFETCH(bool, emits);
        TestDocument document;
        QVERIFY(document.picture().value<QImage>().isNull());
        // The starting picture is set before the spy is connected, so its signal is not counted.
        if (start.isValid())
            document.setPicture(start);
        QSignalSpy changed(&document, &StudyDocument::pictureChanged);
        document.setPicture(value);
        QCOMPARE(changed.count(), emits ? 1 : 0);
        document.resetPicture();
        // Resetting sends no signal, so the count is the same as before.
        QCOMPARE(changed.count(), emits ? 1 : 0);
        // After a reset the variant itself is invalid, which is more than holding a null image.
        QVERIFY(!document.picture().isValid());
    }

    // The picture goes to the archive alone: the object's other edits stay unsaved there.
    void savePictureStoresThePictureAlone()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        // These edits are made in memory only and must neither reach the archive with the picture
        // nor be lost by storing it.
        fresh.document->setMeasurement(QStringLiteral("edited"));
        fresh.document->setNotes(QStringLiteral("edited notes"));
        QImage picture(4, 3, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        TestDocumentFactory factory;
        // The factory is passed as the plug-in; without one the call is refused, as the next test
        // shows.
        QVERIFY(fresh.document->savePicture(&factory, picture));
        QCOMPARE(fresh.document->picture().value<QImage>(), picture);
        // The object has the new picture and still its unsaved edit, while the stored document
        // read below has the picture and the old text.
        QCOMPARE(fresh.document->measurement(), QStringLiteral("edited"));

        TestDocument stored;
        QVERIFY(stored.load(fresh.document->id()));
        const QImage storedPicture = stored.picture().value<QImage>();
        QCOMPARE(storedPicture.size(), picture.size());
        // Position 3, 2 is the last pixel of the 4 by 3 picture, so the image was stored to its
        // end.
        QCOMPARE(storedPicture.pixelColor(3, 2), QColor(Qt::blue));
        QCOMPARE(stored.measurement(), QStringLiteral("first"));
        QCOMPARE(stored.notes(), QStringLiteral("notes of first"));
        QCOMPARE(columnValue(QStringLiteral("documents"), fresh.document->id(), "notes").toString(),
                 QStringLiteral("notes of first"));
        QCOMPARE(storedPreview(fresh.document->id()), QStringLiteral("<p>first</p>"));
        QCOMPARE(rowsWhere(QStringLiteral("documents_files"),
                           QStringLiteral("document_id = %1").arg(fresh.document->id())),
                 1);
    }

    void savePictureRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        // Each row takes away one condition of savePicture and leaves the others met, so the
        // refusal has a single cause.
        for (const char* kind : {"never stored", "no plug-in", "no image", "empty image", "read only", "failed commit"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void savePictureRefusals()
    {
        QFETCH(QString, kind);
        NewStudy fresh;
        if (kind != QLatin1String("never stored"))
            QVERIFY(fresh.document->save());
        // A document that was never stored has no data file to compare, so its row count is
        // checked at the end instead.
        const QByteArray before = kind == QLatin1String("never stored") ? QByteArray()
                                                                          : readFile(fresh.document->dataFilePath());
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        TestDocumentFactory factory;
        QObject* plugin = kind == QLatin1String("no plug-in") ? nullptr : &factory;
        const QVariant given = kind == QLatin1String("no image")      ? QVariant(QStringLiteral("image"))
                               : kind == QLatin1String("empty image") ? QVariant(QImage())
                                                                      : QVariant(picture);
        bool saved = false;
        {
            // Limits the right to the call itself; the save above needed the write right.
            const PermissionScope rights(true, kind != QLatin1String("read only"));
            if (kind == QLatin1String("failed commit"))
                failNextCommit();
            // The failing commit is armed directly before this call, after the first save has
            // committed, so it strikes here.
            saved = fresh.document->savePicture(plugin, given);
        }
        QVERIFY(!saved);
        // A refused picture must not stay in the object either, or it would show something the
        // archive does not have.
        QVERIFY(fresh.document->picture().value<QImage>().isNull());
        if (kind == QLatin1String("never stored"))
            QCOMPARE(rowCount(QStringLiteral("documents")), 0);
        else
            QCOMPARE(readFile(fresh.document->dataFilePath()), before);
    }

    void filesAndUrls()
    {
        NewStudy fresh;
        TestDocument* document = fresh.document;
        QCOMPARE(document->getFile(0), fresh.file);
        // An index outside the list gives a null pointer on both sides: with one file only 0 is
        // valid.
        QCOMPARE(document->getFile(-1), nullptr);
        QCOMPARE(document->getFile(1), nullptr);
        // Before the first save the study has no id and so no folder that the address could point
        // into.
        QVERIFY(document->fileUrl().isEmpty());
        QVERIFY(document->save());
        QCOMPARE(document->fileUrl().toLocalFile(),
                 getStudyDir(fresh.study->id()).absoluteFilePath(fresh.file->computePath()));
        // A name that leads out of the study folder, or into a folder below it, gives an empty
        // result instead of a path.
        QVERIFY(document->fileUrl(QStringLiteral("../outside")).isEmpty());
        QVERIFY(document->filePath(QStringLiteral("a/b")).isEmpty());

        QSignalSpy filesChanged(document, &StudyDocument::filesChanged);
        QVERIFY(document->removeFile(fresh.file));
        // The file is no longer linked, so the second call returns false and sends no further
        // signal.
        QVERIFY(!document->removeFile(fresh.file));
        QCOMPARE(filesChanged.count(), 1);
        QCOMPARE(document->getFile(0), nullptr);
        TestDocument empty;
        QCOMPARE(empty.getFile(), nullptr);
    }

    void tagsOfADocument()
    {
        NewStudy fresh;
        QVERIFY(fresh.document->save());
        QCOMPARE(fresh.document->getTags(), QString());
        QVERIFY(fresh.document->getDocTags().isEmpty());
        for (const QString& name : {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}) {
            const int id = tagId(name);
            QVERIFY(id > 0);
            // The links are written by SQL, so only the reading side of the document is tested
            // here.
            QVERIFY(execSql(QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)")
                                .arg(id)
                                .arg(fresh.document->id())));
        }
        // The names come joined by blanks. Their order is not checked, so the test looks for them
        // one by one.
        const QStringList names = fresh.document->getTags().split(u' ');
        QCOMPARE(names.size(), 3);
        QVERIFY(names.contains(QStringLiteral("alpha")) && names.contains(QStringLiteral("gamma")));
        QCOMPARE(fresh.document->getAssociatedTags().size(), 3);
        QCOMPARE(fresh.document->getDocTags().size(), 3);
        // Called again on purpose: a list that was added to instead of rebuilt would now hold 6
        // entries.
        QCOMPARE(fresh.document->getDocTags().size(), 3);

        // The import links tags by name.
        TestDocument* copy = new TestDocument;
        fresh.study->addDocument(copy);
        QVERIFY(copy->save());
        auto* tag = new Tag;
        // Only the name is set. The tag has no id, so linking it has to find the row of "beta"
        // stored above.
        tag->set_name(QStringLiteral("beta"));
        copy->addTag(tag);
        // The document becomes the tag's parent and deletes it, so the test does not.
        QCOMPARE(tag->parent(), copy);
        copy->associateTags();
        QCOMPARE(copy->getTags(), QStringLiteral("beta"));
    }
};

OVT_TEST_MAIN(TestStudyDocument)
#include "tst_studydocument.moc"
