/*
 * Saves a document together with its study and reads it back into a second object, to show that
 * series, settings, computed figures and notes survive the archive. The archive is opened once
 * before the test and closed after it. Results must be computed before the save, since the loaded
 * copy is compared with the saved one.
 */
#include "ovt_testmain.h"

#include "../../OVT_Common/study/studyfixture.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "study/studytypes.h"

using namespace ovt::test;
using Document = OVTCarotidDocumentStiffnessAndIMT;

namespace {

QVariantList pulseRecords()
{
    // One cycle flagged true and one flagged false, the second with equal middle and end times, so
    // that storage is seen to alter neither case.
    return {QVariant(QVariantList{1.0, 1.4, 2.0, true}), QVariant(QVariantList{2.0, 2.4, 2.4, false})};
}

} // namespace

// The document saved with its study and loaded back through the archive, as the review views do.
class TestStiffnessAndImtStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        studytypes::registerTypes();
        // A failure here makes QtTest skip the test functions.
        QVERIFY(openStudyArchive(this));
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void savedDocumentLoadsBack()
    {
        QScopedPointer<StudyEntity> study(newStudy());
        auto* document = new Document;
        study->addDocument(document);
        for (double value : {6.0, 6.5, 7.0})
            document->instantDiameterPtr()->append(value);
        document->roisDiameterPtr()->append(QVariantList{QPointF(10, 20), QPointF(30, 40)});
        document->setPulses(pulseRecords());
        document->setImtEditing({QVariant(QVariantList{0.5, 0.75})});
        document->setSystolicPressure(120);
        document->setDiastolicPressure(80);
        document->setEndTime(12.0);
        document->setMeanSystolicDiameter(7.0);
        document->setMeanDiastolicDiameter(6.5);
        document->setMeanImt(0.6);
        document->computeResults();
        document->setNotes(QStringLiteral("right carotid"));
        QVERIFY(document->save());

        Document loaded;
        QVERIFY(loaded.load(document->id()));
        QCOMPARE(loaded.getDocumentType(), QStringLiteral("StiffnessAndIMT"));
        QCOMPARE(loaded.instantDiameterPtr()->values(), QList<double>({6.0, 6.5, 7.0}));
        // The maximum is checked as well as the values, so it has to be right after loading and
        // not only after append().
        QCOMPARE(loaded.instantDiameterPtr()->max(), 7.0);
        QCOMPARE(loaded.roisDiameterPtr()->entries(), document->roisDiameterPtr()->entries());
        QCOMPARE(loaded.pulses(), pulseRecords());
        QCOMPARE(loaded.imtEditing(), document->imtEditing());
        QCOMPARE(loaded.systolicPressure(), 120);
        QCOMPARE(loaded.diastolicPressure(), 80);
        // No window length was set, so 12.0 minus the default of 10 s gives 2.0.
        QCOMPARE(loaded.startTime(), 2.0);
        QCOMPARE(loaded.stiffness(), document->stiffness());
        QCOMPARE(loaded.youngsModulus(), document->youngsModulus());
        QCOMPARE(loaded.pressureVariation(), document->pressureVariation());
        // Never set, and computeResults() does not fill it from the other two means; the null
        // marker must come back as such.
        QCOMPARE(loaded.meanDiameter(), OVTModel::nullValue());
        QCOMPARE(loaded.notes(), QStringLiteral("right carotid"));
        QCOMPARE(loaded.idOvt(), document->idOvt());
    }
};

OVT_TEST_MAIN(TestStiffnessAndImtStorage)
#include "tst_stiffnessandimtstorage.moc"
