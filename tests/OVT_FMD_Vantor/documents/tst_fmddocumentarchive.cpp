/*
 * Sends each kind of document through a real save to the archive and reads it back by id. Both
 * tests are driven by the same two rows, one per document kind, and each starts from emptied study
 * tables. One test expects whole values back, the other expects a refused save to leave no row
 * behind.
 */
#include "fmddocumenttestdata.h"
#include "ovt_testmain.h"

#include "../../OVT_Common/study/studyfixture.h"

#include "study/studytypes.h"

using namespace ovt::test;

// Lets a DocumentKind travel in a QVariant, which addColumn and QFETCH need for the kind column.
Q_DECLARE_METATYPE(ovt::test::DocumentKind)

// The documents through the archive: a row, a preview and the data file, read back by id.
class TestFMDDocumentArchive : public QObject
{
    Q_OBJECT

    void addKinds()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("type");
        QTest::newRow("FMD") << fmdKind() << "FMD";
        QTest::newRow("Vasodilation") << gtnKind() << "Vasodilation";
    }

private slots:
    void initTestCase()
    {
        studytypes::registerTypes();
        QVERIFY(openStudyArchive(this));
    }

    void cleanupTestCase() { closeStudyArchive(); }

    // Runs before every data row, so the count of 0 documents in the failing save cannot be upset
    // by the row saved for an earlier kind.
    void init() { QVERIFY(emptyStudyTables()); }

    void savedDocumentLoadsBackWhole_data() { addKinds(); }
    void savedDocumentLoadsBackWhole()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, type);
        QScopedPointer<StudyEntity> study(newStudy());
        StudyDocument* document = kind.make();
        study->addDocument(document);
        document->addFile(study->addStudyFile(QStringLiteral("brachial.mp4")));
        // The index i goes into both writeSample and holdsSample, so the two loops must walk
        // kind.stored in the same order.
        for (int i = 0; i < kind.stored.size(); ++i)
            QVERIFY2(writeSample(*document, kind.stored.at(i), i), kind.stored.at(i).constData());
        document->setNotes(QStringLiteral("cuff on the forearm"));
        QVERIFY(document->save());
        QCOMPARE(columnValue(QStringLiteral("documents"), document->id(), "document_type").toString(), type);

        // A second, newly made document: what it holds after load cannot be left over from the one
        // that was saved.
        std::unique_ptr<StudyDocument> loaded(kind.make());
        QVERIFY(loaded->load(document->id()));
        QCOMPARE(loaded->notes(), QStringLiteral("cuff on the forearm"));
        for (int i = 0; i < kind.stored.size(); ++i)
            QVERIFY2(holdsSample(*loaded, kind.stored.at(i), i), kind.stored.at(i).constData());
    }

    // A value the data file cannot hold fails the save: nothing is stored that would not read back.
    void unwritableValueFailsTheSave_data() { addKinds(); }
    void unwritableValueFailsTheSave()
    {
        QFETCH(DocumentKind, kind);
        QScopedPointer<StudyEntity> study(newStudy());
        StudyDocument* document = kind.make();
        study->addDocument(document);
        document->setProperty("baselineDuration", 60.0);
        auto* rois = qvariant_cast<TimedList*>(twinOf(*document, "roisDiameter").read(document));
        // The test object's own pointer serves as the value that has no written form.
        rois->append(QVariant::fromValue<QObject*>(this));
        MessageCatcher log;
        QVERIFY(!document->save());
        QVERIFY(log.contains(QStringLiteral("the value of roisDiameter cannot be written to the data file")));
        QVERIFY(log.contains(QStringLiteral("Unable to save data to filesystem")));
        QCOMPARE(rowCount(QStringLiteral("documents")), 0);
    }
};

OVT_TEST_MAIN(TestFMDDocumentArchive)
#include "tst_fmddocumentarchive.moc"
