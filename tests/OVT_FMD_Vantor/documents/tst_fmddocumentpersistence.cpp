/*
 * Checks that the FMD and vasodilation documents survive being written and read back in two
 * formats: the data file, which goes through the stream operators, and the export record, which
 * goes through OVTModel. Tests that apply to both classes fetch a DocumentKind, make the document
 * from it and walk its property names by position. That position ties writing to checking: sample
 * i is written for name i and expected again for name i, so both sides must use the same names in
 * the same order. Records of older versions are assembled in memory from the current properties,
 * minus the names which that version lacked.
 */
#include "fmddocumenttestdata.h"
#include "ovt_testmain.h"

#include "documents/datafilecheck.h"
#include "study/studytypes.h"

#include <QBuffer>
#include <QDataStream>

using namespace ovt::test;

// Lets a DocumentKind be a column of test data. The macro has to stand outside any namespace and
// before the first addColumn that uses the type.
Q_DECLARE_METATYPE(ovt::test::DocumentKind)

namespace {

// A record written as an older version of the class did: magic, version, then one value per name.
QByteArray olderRecord(const StudyDocument& model, quint32 version, const QByteArrayList& names,
                       QDataStream::Version streamVersion, qsizetype cutAfter = -1)
{
    // The model only lends its class magic and its property types; its own values are not written.
    // The sample number is the position in names, so a reader has to check against the same
    // shortened list and not against the full one.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The header goes out before the stream version is chosen. Two quint32 have the same bytes in
    // any stream version, so a reader can learn the record's version first and then decide how to
    // read the rest.
    out << model.getClassMagic() << version;
    out.setVersion(streamVersion);
    // A negative cutAfter writes all the names. With cutAfter 3 the values 0, 1 and 2 are written
    // and name 3 is the first one missing.
    for (qsizetype i = 0; i < names.size() && (cutAfter < 0 || i < cutAfter); ++i)
        out << sampleValue(storedProperty(model, names.at(i)), int(i));
    return bytes;
}

} // namespace

class TestFMDDocumentPersistence : public QObject
{
    Q_OBJECT

    void addKinds()
    {
        // Kept out of the private slots, because Qt Test would run it there as a test of its own.
        QTest::addColumn<DocumentKind>("kind");
        QTest::newRow("FMD") << fmdKind();
        QTest::newRow("Vasodilation") << gtnKind();
    }

private slots:
    void initTestCase()
    {
        // As the common library's start-up does: a data file names the series types.
        studytypes::registerTypes();
    }

    // The magic numbers tell the classes apart in stored bytes, and a reader refuses a magic that
    // is not its own. They are therefore pinned as literals: with a changed number, what was saved
    // before could no longer be read.
    void classIdentity()
    {
        OVTFMDDocumentFMD fmd;
        OVTFMDDocumentGTN gtn;
        QCOMPARE(fmd.getClassMagic(), 0x5DDE6BC4u);
        QCOMPARE(gtn.getClassMagic(), 0xD013A737u);
        QCOMPARE(fmd.getClassVersion(), 3u);
        QCOMPARE(gtn.getClassVersion(), 3u);
        QCOMPARE(fmd.getDocumentType(), QStringLiteral("FMD"));
        QCOMPARE(fmd.getDocumentFriendlyType(), QStringLiteral("FMD"));
        QCOMPARE(gtn.getDocumentType(), QStringLiteral("Vasodilation"));
        QCOMPARE(gtn.getDocumentFriendlyType(), QStringLiteral("Vasodilation"));
    }

    // The order of the data file: the base's content, then the document's stored properties.
    void dataFileHoldsTheStoredPropertiesInOrder_data() { addKinds(); }
    void dataFileHoldsTheStoredPropertiesInOrder()
    {
        QFETCH(DocumentKind, kind);
        std::unique_ptr<StudyDocument> document(kind.make());
        QByteArrayList dataFile;
        QByteArrayList record;
        // The meta-object numbers the inherited properties before a class's own and keeps the
        // order of declaration. Moving a property in a class therefore changes the stored layout,
        // which is what this test notices.
        const QMetaObject* meta = document->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isStored())
                continue;
            // The record takes each stored property. The data file takes the same ones except
            // those marked FINAL and "selected", so the two layouts differ in their base part and
            // end in the same list.
            record << property.name();
            if (!property.isFinal() && qstrcmp(property.name(), "selected") != 0)
                dataFile << property.name();
        }
        QCOMPARE(dataFile, baseDataFileProperties() + kind.stored);
        QCOMPARE(record, baseRecordProperties() + kind.stored);
    }

    void dataFileRoundTripsEveryStoredProperty_data() { addKinds(); }
    void dataFileRoundTripsEveryStoredProperty()
    {
        QFETCH(DocumentKind, kind);
        std::unique_ptr<StudyDocument> written(kind.make());
        const QByteArrayList names = baseDataFileProperties() + kind.stored;
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(writeSample(*written, names.at(i), i), names.at(i).constData());
        // Raised before saving, so that the false found after reading shows the flag did not
        // travel; a flag left at false would prove nothing.
        written->setProperty("baselineAlert", true);

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << *written;
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        std::unique_ptr<StudyDocument> read(kind.make());
        QDataStream in(bytes);
        in >> *read;
        // The three checks cover different failures: the stream stayed readable, the document
        // accepted the content, and no bytes were left over. The last one finds a reader that
        // takes fewer values than were written.
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(read->hasValidData());
        QVERIFY(in.atEnd());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(holdsSample(*read, names.at(i), i), names.at(i).constData());
        // The flags are not stored.
        QCOMPARE(read->property("baselineAlert").toBool(), false);
    }

    void otherClassMagicIsRefused_data()
    {
        QTest::addColumn<DocumentKind>("writer");
        QTest::addColumn<DocumentKind>("reader");
        QTest::addColumn<QString>("message");
        // The message names the class that reads, not the one that wrote the file.
        QTest::newRow("FMD file, vasodilation reader")
            << fmdKind() << gtnKind() << "Invalid stream data for class OVTFMDDocumentGTN";
        QTest::newRow("vasodilation file, FMD reader")
            << gtnKind() << fmdKind() << "Invalid stream data for class OVTFMDDocumentFMD";
    }
    void otherClassMagicIsRefused()
    {
        QFETCH(DocumentKind, writer);
        QFETCH(DocumentKind, reader);
        QFETCH(QString, message);
        std::unique_ptr<StudyDocument> written(writer.make());
        // Values that differ from a new document's 0.0 and empty notes, so that anything taken
        // over by the other class would show.
        written->setProperty("baselineDuration", 61.0);
        written->setNotes(QStringLiteral("from the other class"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << *written;
        }

        std::unique_ptr<StudyDocument> read(reader.make());
        MessageCatcher log;
        QDataStream in(bytes);
        in >> *read;
        QVERIFY(!read->hasValidData());
        QVERIFY(log.contains(message));
        QCOMPARE(read->property("baselineDuration").toDouble(), 0.0);
        QCOMPARE(read->notes(), QString());

        // The export record is refused the same way.
        QByteArray record;
        {
            QDataStream out(&record, QIODevice::WriteOnly);
            QVERIFY(OVTModel::exportObject(out, written.get()));
        }
        // The same reader is used again. The refused data file left its duration at 0.0, so the
        // check after the import still has a known starting value.
        QDataStream recordIn(record);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(!OVTModel::importObject(recordIn, read.get(), magic, version));
        QCOMPARE(read->property("baselineDuration").toDouble(), 0.0);
    }

    void currentExportRecordRoundTrips_data() { addKinds(); }
    void currentExportRecordRoundTrips()
    {
        QFETCH(DocumentKind, kind);
        std::unique_ptr<StudyDocument> written(kind.make());
        // Just the document's own properties get samples here, numbered from 0 within kind.stored;
        // the base's part of the record keeps what a new document has.
        const QByteArrayList names = kind.stored;
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(writeSample(*written, names.at(i), i), names.at(i).constData());
        QByteArray record;
        {
            QDataStream out(&record, QIODevice::WriteOnly);
            QVERIFY(OVTModel::exportObject(out, written.get()));
        }
        std::unique_ptr<StudyDocument> read(kind.make());
        QDataStream in(record);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, read.get(), magic, version));
        // The import reports the version it found through its last argument. 3 is the current
        // class version, so this record is not read as an older one.
        QCOMPARE(version, 3u);
        QCOMPARE(read->idOvt(), written->idOvt());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(holdsSample(*read, names.at(i), i), names.at(i).constData());
    }

    // Records of versions 1 and 2 lack properties: the rest are read in order, the lacking ones keep
    // the new document's values, and version 1 knows no calibration values.
    void olderRecordsSkipWhatTheyLack_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<int>("version");
        QTest::newRow("FMD version 2") << fmdKind() << 2;
        QTest::newRow("FMD version 1") << fmdKind() << 1;
        QTest::newRow("vasodilation version 2") << gtnKind() << 2;
        QTest::newRow("vasodilation version 1") << gtnKind() << 1;
    }
    void olderRecordsSkipWhatTheyLack()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(int, version);
        // What the version lacked is taken out before the samples are numbered. If the name at
        // position 5 is removed, the one that stood at 6 gets sample 5, both when writing and when
        // checking.
        const QByteArrayList lacking = version == 2 ? kind.lackingInVersion2 : kind.lackingInVersion1;
        const QByteArrayList names = without(baseRecordProperties() + kind.stored, lacking);
        // Version 2 was written by Qt 5.12; version 1 is read as the caller's stream stands.
        const auto streamVersion = version == 2 ? QDataStream::Qt_5_12 : QDataStream::Qt_DefaultCompiledVersion;
        std::unique_ptr<StudyDocument> model(kind.make());
        const QByteArray bytes = olderRecord(*model, quint32(version), names, streamVersion);

        // Never written to, so it supplies the values that the lacking properties must still have
        // after the import.
        std::unique_ptr<StudyDocument> fresh(kind.make());
        std::unique_ptr<StudyDocument> read(kind.make());
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 readVersion = 0;
        QVERIFY(OVTModel::importObject(in, read.get(), magic, readVersion));
        QCOMPARE(int(readVersion), version);
        QVERIFY(in.atEnd());
        // The reading stream starts at the default version. After a version 2 record it stands at
        // Qt 5.12, so the import changes the caller's stream and does not put it back; after
        // version 1 it is as it was.
        QCOMPARE(in.version(), int(streamVersion));

        for (int i = 0; i < names.size(); ++i) {
            // The study id is in the record but not taken from it.
            if (storedProperty(*read, names.at(i)).isWritable())
                QVERIFY2(holdsSample(*read, names.at(i), i), names.at(i).constData());
        }
        // Comparing with a new document only shows that the two agree. For version 1 these three
        // are also held against nullValue itself, so a change to the start value would be noticed.
        const QByteArrayList calibrations = {"calibrationValue", "calibrationValueDopplerX",
                                             "calibrationValueDopplerY"};
        for (const QByteArray& name : lacking) {
            const QMetaProperty property = storedProperty(*read, name);
            QVERIFY2(sameValue(property.read(read.get()), property.read(fresh.get())), name.constData());
        }
        if (version == 1) {
            for (const QByteArray& name : calibrations)
                QCOMPARE(read->property(name.constData()).toDouble(), OVTModel::nullValue());
        }
    }

    void lackingOnesAreNamedInTheSpecifiedCounts()
    {
        // The tests of older records take both their input and their expectation from these lists,
        // so an entry added or dropped by mistake would change the two together. The sizes are
        // pinned here for that reason.
        QCOMPARE(fmdLackingInVersion2().size(), 13);
        QCOMPARE(fmdLackingInVersion1().size(), 21);
        QCOMPARE(gtnLackingInVersion2().size(), 8);
        QCOMPARE(gtnLackingInVersion1().size(), 18);
    }

    // A version 2 record of the vasodilation class keeps its peak points, sweep lines and chart bounds.
    void vasodilationVersion2KeepsPeaksSweepsAndBounds()
    {
        const QByteArrayList names =
            without(baseRecordProperties() + gtnStoredProperties(), gtnLackingInVersion2());
        // Checked first because indexOf gives -1 for a name that is not there, and the chart value
        // expected further down would then be 999.25 instead of a real sample.
        for (const char* kept : {"posPeakPointsDoppler", "negPeakPointsDoppler", "updateLines",
                                 "minMeanDiameterChartValue", "maxMeanDiameterChartValue"})
            QVERIFY2(names.contains(kept), kept);
        OVTFMDDocumentGTN model;
        const QByteArray bytes = olderRecord(model, 2, names, QDataStream::Qt_5_12);
        OVTFMDDocumentGTN read;
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &read, magic, version));
        // A sampled list has two entries and a new document's list has none, so 2 means the list
        // came from the record.
        QCOMPARE(read.posPeakPointsDoppler().listSize(), 2);
        QCOMPARE(read.updateLines().listSize(), 2);
        // A double's sample is 1000.25 plus its position: the name at position 30 would hold
        // 1030.25.
        QCOMPARE(read.maxMeanDiameterChartValue(), 1000.25 + names.indexOf("maxMeanDiameterChartValue"));
        // These three were not in the record and still have the values of a new document, which
        // for the start time is -1 and not 0.
        QCOMPARE(read.edPeakPointsDoppler().listSize(), 0);
        QCOMPARE(read.pwVelBuffer().values().size(), 0);
        QCOMPARE(read.pwVelStartTime(), -1.0);
    }

    // A record that ends early: false, and what comes after the break keeps its value.
    void shortRecordFails_data() { addKinds(); }
    void shortRecordFails()
    {
        QFETCH(DocumentKind, kind);
        const QByteArrayList names = without(baseRecordProperties() + kind.stored, kind.lackingInVersion2);
        // The position doubles as the number of values written, which makes baselineDuration the
        // first one missing. Were the name not found, -1 would write the whole record and the
        // import would succeed.
        const qsizetype cut = names.indexOf("baselineDuration");
        std::unique_ptr<StudyDocument> read(kind.make());
        const QByteArray bytes = olderRecord(*read, 2, names, QDataStream::Qt_5_12, cut);
        // Set after the record was built. 42 and 43 are neither a new document's 0 nor a sample,
        // so finding them again proves that the import did not touch these two.
        read->setProperty("baselineDuration", 42.0);
        read->setProperty("vasodilationDuration", 43.0);
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        MessageCatcher log;
        // A failed import is not undone. What was read before the break stays in the document, so
        // a caller that gets false holds a partly filled one.
        QVERIFY(!OVTModel::importObject(in, read.get(), magic, version));
        QVERIFY(log.contains(QStringLiteral("%1: older record ends before baselineDuration")
                                 .arg(QLatin1String(read->metaObject()->className()))));
        QCOMPARE(read->property("baselineDuration").toDouble(), 42.0);
        QCOMPARE(read->property("vasodilationDuration").toDouble(), 43.0);
        // Read before the break.
        QCOMPARE(read->property("calibrationValue").toDouble(), 1000.25 + names.indexOf("calibrationValue"));
    }

    // A value its property cannot take means the record is not laid out as expected: the walk stops
    // there rather than writing what follows into the wrong properties.
    void refusedValueFailsTheImport_data() { addKinds(); }
    void refusedValueFailsTheImport()
    {
        QFETCH(DocumentKind, kind);
        const QByteArrayList names = without(baseRecordProperties() + kind.stored, kind.lackingInVersion2);
        std::unique_ptr<StudyDocument> read(kind.make());
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << read->getClassMagic() << quint32(2);
            out.setVersion(QDataStream::Qt_5_12);
            // Each value is streamed as a QVariant that carries its own type. The list can
            // therefore be read without a stream error, and the mismatch shows only when the value
            // meets its property.
            for (int i = 0; i < names.size(); ++i) {
                // A list where the mean diameter series stands.
                if (names.at(i) == "meanDiameter")
                    out << QVariant(QVariantList{1, 2});
                else
                    out << sampleValue(storedProperty(*read, names.at(i)), i);
            }
        }
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        MessageCatcher log;
        QVERIFY(!OVTModel::importObject(in, read.get(), magic, version));
        QVERIFY(log.contains(QLatin1String(read->metaObject()->className())
                             + QStringLiteral(": older record holds a QVariantList where meanDiameter is")));
        // instantDiameter comes before the refused value and has its three sample values;
        // shearPositive comes after it and is still empty.
        QCOMPARE(read->property("instantDiameter").value<OVTGraphValues>().values().size(), 3);
        QCOMPARE(read->property("shearPositive").value<OVTGraphValues>().values().size(), 0);
    }

    // QVariant skips a value it cannot write and still reports success; such a data file would never
    // read back, so the save fails instead.
    void unwritableValueFailsTheDataFile_data() { addKinds(); }
    void unwritableValueFailsTheDataFile()
    {
        QFETCH(DocumentKind, kind);
        std::unique_ptr<StudyDocument> document(kind.make());
        // The twin property yields a pointer to the list inside the document, so the append below
        // changes the document itself and not a copy.
        auto* points = qvariant_cast<TimedList*>(twinOf(*document, "pointsDiameter").read(document.get()));
        QVERIFY(points);
        // An object a view put into the list: it has no stream form.
        points->append(QVariant::fromValue<QObject*>(this));
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        MessageCatcher log;
        out << *document;
        QCOMPARE(out.status(), QDataStream::WriteFailed);
        QVERIFY(log.contains(QLatin1String(document->metaObject()->className())
                             + QStringLiteral(": the value of pointsDiameter cannot be written to the data file")));
    }

    void writableValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("writable");
        QTest::newRow("null") << QVariant() << true;
        QTest::newRow("number") << QVariant(2.5) << true;
        QTest::newRow("points") << QVariant(QVariantList{QPointF(1, 2)}) << true;
        // Any QObject pointer will do, and the test object is at hand. The rows below put it on
        // its own, in a list, in a map and in a timed list, because the check has to look inside
        // containers too.
        const QVariant object = QVariant::fromValue<QObject*>(this);
        QTest::newRow("object") << object << false;
        QTest::newRow("object in a list") << QVariant(QVariantList{1, object}) << false;
        QTest::newRow("object in a map") << QVariant(QVariantMap{{QStringLiteral("p0"), object}}) << false;
        TimedList list;
        list.append(QVariantMap{{QStringLiteral("value"), 12.5}});
        QTest::newRow("timed list") << QVariant::fromValue(list) << true;
        // The row above already holds its own copy of the list, so adding the object now does not
        // change that row.
        list.append(object);
        QTest::newRow("object in a timed list") << QVariant::fromValue(list) << false;
    }
    void writableValues()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, writable);
        QCOMPARE(ovt::fmd::DataFileCheck::isWritable(value), writable);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output is included here, after the
// complete class.
OVT_TEST_MAIN(TestFMDDocumentPersistence)
#include "tst_fmddocumentpersistence.moc"
