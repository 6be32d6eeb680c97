/*
 * Pins how the FMD and vasodilation documents behave as holders of properties: start values,
 * change signals, and the pointer twins through which views reach a document's series. A series
 * can be reached as a value, which is a copy, or through its twin, which is the document's own
 * object; several tests write through one and read through the other. Tests for both classes look
 * properties up by name in the meta-object, while those for one class call its typed accessors.
 * The last tests use the same properties from a QML expression and check the list of media file
 * extensions.
 */
#include "fmddocumenttestdata.h"
#include "ovt_testmain.h"

#include "study/studytypes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

using namespace ovt::test;

Q_DECLARE_METATYPE(ovt::test::DocumentKind)

class TestFMDDocumentProperties : public QObject
{
    Q_OBJECT

    void addKinds()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::newRow("FMD") << fmdKind();
        QTest::newRow("Vasodilation") << gtnKind();
    }

private slots:
    void initTestCase() { studytypes::registerTypes(); }

    // A new document: no durations, no values, no data, and the Doppler times at the views' -1.
    void newDocumentStartsEmpty_data() { addKinds(); }
    void newDocumentStartsEmpty()
    {
        QFETCH(DocumentKind, kind);
        std::unique_ptr<StudyDocument> document(kind.make());
        // Doubles named in neither list are expected to be nullValue, so a new stored double that
        // starts at 0 has to be added here. The ischemia names do no harm for the vasodilation
        // document, since the loop goes by the names in kind.stored.
        const QByteArrayList zero = {"baselineDuration", "ischemiaDuration", "vasodilationDuration",
                                     "originalBaselineDuration", "originalIschemiaDuration",
                                     "originalVasodilationDuration", "minMeanDiameterChartValue",
                                     "maxMeanDiameterChartValue"};
        const QByteArrayList minusOne = {"pwVelStartTime", "pwVelEndTime"};
        for (const QByteArray& name : kind.stored) {
            const QMetaProperty property = storedProperty(*document, name);
            const QVariant value = property.read(document.get());
            const QMetaType type = property.metaType();
            if (type == QMetaType::fromType<double>()) {
                const double expected = zero.contains(name)       ? 0.0
                                        : minusOne.contains(name) ? -1.0
                                                                  : OVTModel::nullValue();
                // An exact comparison, where QCOMPARE would allow doubles a small tolerance; the
                // message names the property that failed.
                QVERIFY2(value.toDouble() == expected, name.constData());
            } else if (type == QMetaType::fromType<int>()) {
                QVERIFY2(value.toInt() == 0, name.constData());
            } else if (type == QMetaType::fromType<bool>()) {
                QVERIFY2(!value.toBool(), name.constData());
            } else if (type == QMetaType::fromType<QVariantList>()) {
                QVERIFY2(value.toList().isEmpty(), name.constData());
            } else if (type == QMetaType::fromType<OVTGraphValues>()) {
                QVERIFY2(value.value<OVTGraphValues>().values().isEmpty(), name.constData());
                // An empty series already has a frame rate, 25, and so does an empty timed list.
                QVERIFY2(value.value<OVTGraphValues>().fps() == 25, name.constData());
            } else if (type == QMetaType::fromType<TimedList>()) {
                QVERIFY2(value.value<TimedList>().entries().isEmpty(), name.constData());
                QVERIFY2(value.value<TimedList>().fps() == 25, name.constData());
            } else {
                // A stored property of a type not handled above fails the test, so a new type
                // cannot be added without stating its start value.
                QFAIL(name.constData());
            }
        }
        for (const char* flag : {"baselineAlert", "baselineFault", "maximumFault", "videoDurationFault"})
            QVERIFY2(!document->property(flag).toBool(), flag);
        QCOMPARE(document->id(), -1);
        QCOMPARE(document->study_id(), -1);
        QCOMPARE(document->creator_id(), -1);
        QCOMPARE(document->last_modifier_id(), -1);
        QVERIFY(!document->selected());
        QCOMPARE(document->creation_date().timeSpec(), Qt::UTC);
    }

    void recoveryIsTheFMDDocumentsOnly()
    {
        OVTFMDDocumentGTN gtn;
        // Looked up by name because indexOfProperty gives -1 for what a class does not have. Code
        // that serves both documents has to ask first, as setResults in the export tests does.
        for (const char* name : {"ischemiaDuration", "originalIschemiaDuration", "fmdr", "recoveryDiameter",
                                 "recoveryAlert", "recoveryFault"})
            QVERIFY2(gtn.metaObject()->indexOfProperty(name) < 0, name);
        OVTFMDDocumentFMD fmd;
        QCOMPARE(fmd.recoveryAlert(), false);
        QCOMPARE(fmd.recoveryFault(), false);
    }

    // The twin hands out the document's own series; writing it copies the content in.
    void pointerTwinIsTheDocumentsOwnSeries()
    {
        OVTFMDDocumentFMD document;
        OVTGraphValues* own = twinOf(document, "meanDiameter").read(&document).value<OVTGraphValues*>();
        QCOMPARE(own, document.meanDiameterPtr());
        // Appended through the pointer and read back through the value getter, which shows that
        // both reach the same series.
        own->append(4.2);
        QCOMPARE(document.meanDiameter().values(), QList<double>{4.2});

        OVTGraphValues view = seriesOf(30, {4.0, 4.1});
        // The signal is the series' own, not the document's. Taking over two values gives one
        // signal, so a view redraws once per assignment and not once per value.
        QSignalSpy updated(own, &OVTGraphValues::updated);
        QVERIFY(twinOf(document, "meanDiameter").write(&document, QVariant::fromValue(&view)));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(document.meanDiameter().values(), (QList<double>{4.0, 4.1}));
        QCOMPARE(document.meanDiameter().fps(), 30.0);
        // A copy: the view's later changes stay the view's.
        view.append(5.0);
        QCOMPARE(document.meanDiameter().values().size(), 2);
        // The object stays the same and only its content is replaced. Views that already hold the
        // pointer would otherwise be left with a series that the document no longer uses.
        QCOMPARE(document.meanDiameterPtr(), own);
    }

    void pointerTwinCopiesATimedList()
    {
        OVTFMDDocumentGTN document;
        TimedList view;
        view.setFps(50);
        view.append(QVariantList{QPointF(1, 2)});
        document.setZeroLinesPtr(&view);
        // Appended after the assignment, so the size of 1 below shows that the document kept its
        // own list. The frame rate of 50 was copied along with the entries.
        view.append(QVariant());
        QCOMPARE(document.zeroLines().fps(), 50.0);
        QCOMPARE(document.zeroLines().listSize(), 1);
    }

    void nullPointerLeavesTheSeries()
    {
        OVTFMDDocumentFMD document;
        // Filled first, so that a null pointer treated as an empty series would be seen to clear
        // it. For the list, the test shows only that the call returns.
        document.shearPositivePtr()->append(120);
        document.setShearPositivePtr(nullptr);
        document.setRoisDiameterPtr(nullptr);
        QCOMPARE(document.shearPositive().values(), QList<double>{120});
    }

    void equalSeriesChangesNothing()
    {
        OVTFMDDocumentFMD document;
        document.setVelocityPositive(seriesOf(25, {20, 21}));
        // Connected after the first write, so the counts start from a document that already holds
        // the series.
        QSignalSpy updated(document.velocityPositivePtr(), &OVTGraphValues::updated);
        document.setVelocityPositive(seriesOf(25, {20, 21}));
        QCOMPARE(updated.count(), 0);
        document.setVelocityPositive(seriesOf(25, {20, 22}));
        QCOMPARE(updated.count(), 1);
        // The values are the same and only the frame rate goes from 25 to 30. That counts as a
        // change, because the rate decides which time a value belongs to.
        document.setVelocityPositive(seriesOf(30, {20, 22}));
        QCOMPARE(updated.count(), 2);
    }

    void resetClearsSeriesListsAndEdits()
    {
        OVTFMDDocumentFMD document;
        // One of each kind of content is filled: a series, a timed list and the plain list of
        // edits. unload has to empty all three.
        document.instantDiameterPtr()->append(4);
        document.pointsDopplerPtr()->append(QVariantList{QPointF(1, 1)});
        document.setMeanDiameterEditing({QVariant(QVariantList{1, 2})});
        document.unload();
        QVERIFY(document.instantDiameter().values().isEmpty());
        QCOMPARE(document.pointsDoppler().listSize(), 0);
        QVERIFY(document.meanDiameterEditing().isEmpty());
    }

    void pressureSignalsOnlyAChange_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QByteArray>("name");
        for (const char* name : {"systolicPressure", "diastolicPressure"}) {
            QTest::addRow("FMD %s", name) << fmdKind() << QByteArray(name);
            QTest::addRow("Vasodilation %s", name) << gtnKind() << QByteArray(name);
        }
    }
    void pressureSignalsOnlyAChange()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QByteArray, name);
        std::unique_ptr<StudyDocument> document(kind.make());
        const QMetaProperty property = storedProperty(*document, name);
        // The signal is taken from the property's own NOTIFY entry, so a property declared with
        // the wrong signal fails here as well.
        QSignalSpy changed(document.get(), property.notifySignal());
        // 0 is what a new document already has, so this first write must stay silent.
        property.write(document.get(), 0);
        QCOMPARE(changed.count(), 0);
        property.write(document.get(), 120);
        QCOMPARE(changed.count(), 1);
        property.write(document.get(), 120);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(property.read(document.get()).toInt(), 120);
    }

    void flagSignalsOnlyAChange_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QByteArray>("name");
        for (const char* name : {"baselineAlert", "baselineFault", "maximumFault", "videoDurationFault"}) {
            QTest::addRow("FMD %s", name) << fmdKind() << QByteArray(name);
            QTest::addRow("Vasodilation %s", name) << gtnKind() << QByteArray(name);
        }
        // The vasodilation document has no recovery flags, so these two get FMD rows only.
        for (const char* name : {"recoveryAlert", "recoveryFault"})
            QTest::addRow("FMD %s", name) << fmdKind() << QByteArray(name);
    }
    void flagSignalsOnlyAChange()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QByteArray, name);
        std::unique_ptr<StudyDocument> document(kind.make());
        // Despite its name, storedProperty also finds a property that is not stored, as the next
        // line confirms for the flags.
        const QMetaProperty property = storedProperty(*document, name);
        QVERIFY(!property.isStored());
        QVERIFY(property.isFinal());
        QSignalSpy changed(document.get(), property.notifySignal());
        property.write(document.get(), false);
        QCOMPARE(changed.count(), 0);
        property.write(document.get(), true);
        property.write(document.get(), true);
        QCOMPARE(changed.count(), 1);
    }

    void doubleWriteTakesANotANumber()
    {
        OVTFMDDocumentFMD document;
        // NaN is unequal to everything, itself included. The setter has to let it in and must also
        // let a number replace it afterwards.
        document.setFmd(qQNaN());
        QVERIFY(qIsNaN(document.fmd()));
        document.setFmd(0.07);
        QCOMPARE(document.fmd(), 0.07);
    }

    // QML sees the pointer twins: the views append to the document's own series and assign theirs.
    void qmlWorksOnTheDocumentsOwnObjects()
    {
        QQmlEngine engine;
        OVTFMDDocumentFMD document;
        OVTGraphValues viewSeries = seriesOf(25, {3.9, 4.0, 4.1});
        // A context property stays owned by the caller, so the document and the series can live on
        // the stack here.
        engine.rootContext()->setContextProperty(QStringLiteral("doc"), &document);
        engine.rootContext()->setContextProperty(QStringLiteral("viewSeries"), &viewSeries);
        // The value of the last statement is the result of the whole script, here the frame rate
        // of the series just assigned.
        const QString script = QStringLiteral(
            "doc.instantDiameter.append(4.25);"
            "doc.meanDiameter = viewSeries;"
            "doc.roisDoppler.append(12);"
            "doc.baselineDuration = 60;"
            "doc.systolicPressure = 125;"
            "doc.computeAlerts();"
            "doc.meanDiameter.fps");
        QQmlExpression expression(engine.rootContext(), nullptr, script);
        const QVariant result = expression.evaluate();
        // Checked before the result, because a script that stopped early would otherwise show up
        // only as a 0.0 without its reason.
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
        QCOMPARE(result.toDouble(), 25.0);
        QCOMPARE(document.instantDiameter().values(), QList<double>{4.25});
        QCOMPARE(document.meanDiameter().values(), (QList<double>{3.9, 4.0, 4.1}));
        QCOMPARE(document.roisDoppler().listSize(), 1);
        QCOMPARE(document.baselineDuration(), 60.0);
        QCOMPARE(document.systolicPressure(), 125);
    }

    // The media files a document can be made from, by upper-case extension.
    void supportedMediaFiles_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("supported");
        QTest::newRow("mov") << "mov" << true;
        QTest::newRow("MOV") << "MOV" << true;
        QTest::newRow("mp4") << "mp4" << true;
        QTest::newRow("avi") << "avi" << true;
        QTest::newRow("dcm") << "dcm" << true;
        QTest::newRow("no extension") << "" << true;
        QTest::newRow("jpg") << "jpg" << false;
        QTest::newRow("mkv") << "mkv" << false;
    }
    void supportedMediaFiles()
    {
        QFETCH(QString, extension);
        QFETCH(bool, supported);
        // The lookup is made in upper case, so mov and MOV both become MOV; code that passes an
        // extension as typed has to convert it too.
        QCOMPARE(OVTFMDDocumentFMD::m_supportedFiles.contains(extension.toUpper()), supported);
        QCOMPARE(OVTFMDDocumentGTN::m_supportedFiles.contains(extension.toUpper()), supported);
    }
};

OVT_TEST_MAIN(TestFMDDocumentProperties)
#include "tst_fmddocumentproperties.moc"
