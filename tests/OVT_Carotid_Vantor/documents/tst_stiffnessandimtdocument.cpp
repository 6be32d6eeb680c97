/*
 * Pins down the behaviour of the stiffness and IMT document: its setters and signals, its data
 * file and object record, the import of older records, and the values it computes over the
 * analysed window. The layout lists state the order in which values lie in a stream, so a stored
 * property that is added, removed or moved fails here. For the stream tests sampleValue() makes a
 * value from a property's type and a seed, fillStored() writes one into each writable stored
 * property, and sameValue() compares what comes back. Each test builds its own Document, so the
 * tests share no state and can run in any order once initTestCase() has registered the types.
 */
#include "ovt_testmain.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "archive/ovt_nullvalue.h"
#include "study/studytypes.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QJSEngine>
#include <QMetaProperty>
#include <QSignalSpy>

using Document = OVTCarotidDocumentStiffnessAndIMT;

namespace {

// The marker for a value that is not there. The tests compare with == against it, which works
// because it equals itself, unlike a not-a-number.
constexpr double N = ovt::nullValue;

// The document's own part of its data file, as other installations write and read it.
const QStringList ownDataFileLayout = {
    "instantDiameter", "imt", "velocityPositive", "velocityNegative", "velocityMax", "velocityMin",
    "velocityEd", "pwVelBuffer", "diastolicPressure", "systolicPressure", "imtEditing", "pulses", "endTime",
    "maxDuration", "pwVelStartTime", "pwVelEndTime", "roisDiameter", "pointsDiameterLI", "pointsDiameterMA",
    "calibrationLines", "calibrationValue", "centerPoints", "meanDiameter", "meanImt", "maxImt", "minImt",
    "stdImt", "meanDiastolicDiameter", "meanSystolicDiameter", "distension", "pressureVariation",
    "lumenAreaVariation", "distensibility", "compliance", "stiffness", "youngsModulus", "unfilteredDiameter",
    "meanPosVel", "meanNegVel", "maxVel", "minVel", "edVel", "dopplerEnabled", "roisDoppler",
    "dopplerX_CalibrationLines", "dopplerY_CalibrationLines", "calibrationValueDopplerX",
    "calibrationValueDopplerY", "pointsDoppler", "posPeakPointsDoppler", "negPeakPointsDoppler",
    "edPeakPointsDoppler", "updateLines", "zeroLines",
};

// The base classes' part of the data file: QObject's name, then the document's picture and notes.
const QStringList baseDataFileLayout = {"objectName", "picture", "notes"};

// What a version 2 object record holds, in order (no selection flag, no Doppler analysis).
const QStringList version2RecordLayout = {
    "objectName", "id", "id_ovt", "creation_date", "modification_date", "study_id", "creator_id",
    "last_modifier_id", "picture", "notes", "instantDiameter", "imt", "diastolicPressure", "systolicPressure",
    "imtEditing", "pulses", "endTime", "maxDuration", "startTime", "roisDiameter", "pointsDiameterLI",
    "pointsDiameterMA", "calibrationLines", "calibrationValue", "centerPoints", "meanDiameter", "meanImt",
    "maxImt", "minImt", "stdImt", "meanDiastolicDiameter", "meanSystolicDiameter", "distension",
    "pressureVariation", "lumenAreaVariation", "distensibility", "compliance", "stiffness", "youngsModulus",
};

// What a version 1 object record holds, in order.
const QStringList version1RecordLayout = {
    "objectName", "id", "creation_date", "modification_date", "study_id", "selected", "instantDiameter", "imt",
    "diastolicPressure", "systolicPressure", "imtEditing", "pulses", "endTime", "maxDuration", "startTime",
    "roisDiameter", "pointsDiameterLI", "meanDiameter", "meanImt", "meanDiastolicDiameter",
    "meanSystolicDiameter", "distension", "pressureVariation", "lumenAreaVariation", "distensibility",
    "compliance", "stiffness", "youngsModulus",
};

// With the lists below, the series and lists that a version 2 record does not hold;
// version2RecordImports() expects them empty. unfilteredDiameter belongs here for that reason,
// although it is a diameter.
const QStringList dopplerSeries = {"velocityPositive", "velocityNegative", "velocityMax", "velocityMin",
                                   "velocityEd", "pwVelBuffer", "unfilteredDiameter"};
const QStringList dopplerLists = {"roisDoppler", "dopplerX_CalibrationLines", "dopplerY_CalibrationLines",
                                  "pointsDoppler", "posPeakPointsDoppler", "negPeakPointsDoppler",
                                  "edPeakPointsDoppler", "updateLines", "zeroLines"};

// A name the class does not declare gives the index -1 and with it an invalid property, for which
// sampleValue() returns an empty QVariant.
QMetaProperty propertyNamed(const QObject& object, const QString& name)
{
    const QMetaObject* meta = object.metaObject();
    return meta->property(meta->indexOfProperty(name.toLatin1().constData()));
}

// The result is a copy: changing it leaves the document alone. A QVariant of another type gives a
// default series.
OVTGraphValues seriesOf(const QVariant& value)
{
    return value.value<OVTGraphValues>();
}

// A value for a property, different for every seed: series and lists with content and a frame rate
// of their own, numbers off the defaults.
QVariant sampleValue(const QMetaProperty& property, int seed)
{
    // The two custom types get their ids at run time, so they cannot be case labels and are
    // compared ahead of the switch.
    const QMetaType type = property.metaType();
    if (type == QMetaType::fromType<OVTGraphValues>()) {
        OVTGraphValues series;
        series.setFps(30 + seed);
        series.append(seed + 0.25);
        // A null sample between two numbers makes sure that gaps survive the stream and do not
        // disturb the minimum and maximum.
        series.append(N);
        series.append(seed + 0.75);
        return QVariant::fromValue(series);
    }
    if (type == QMetaType::fromType<TimedList>()) {
        TimedList list;
        list.setFps(50 + seed);
        // The three entries cover the shapes an entry can take in these tests: a list of points,
        // an empty entry and a map.
        list.append(QVariantList{QPointF(seed, 1.5), QPointF(seed + 1, 2.5)});
        list.append(QVariant());
        list.append(QVariantMap{{QStringLiteral("p0"), QPointF(seed, 0)}, {QStringLiteral("value"), seed + 0.5}});
        return QVariant::fromValue(list);
    }
    switch (type.id()) {
    case QMetaType::Int:
        return 100 + seed;
    case QMetaType::Double:
        return seed + 0.125;
    // The same for every seed, because the flags start out false and only true can prove that one
    // was carried over. Two swapped flags would therefore go unnoticed.
    case QMetaType::Bool:
        return true;
    case QMetaType::QString:
        return QStringLiteral("text %1").arg(seed);
    case QMetaType::QDateTime:
        // The remainders keep day and minute valid for any seed that is not negative: seed 30
        // gives 3 January, 10:30.
        return QDateTime(QDate(2020, 1, 1 + seed % 28), QTime(10, seed % 60), Qt::UTC);
    case QMetaType::QVariantList:
        // One entry shaped like a pulse record. The explicit QVariant keeps it a single entry of
        // the outer list.
        return QVariantList{QVariant(QVariantList{seed + 1.0, seed + 1.4, seed + 2.0, true})};
    case QMetaType::QVariant: {
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(QColor(seed, 20, 30));
        return picture;
    }
    // A stored property of a further type gets an empty value here; it needs a case of its own to
    // be tested with content.
    default:
        return QVariant();
    }
}

// For the two custom types the comparison goes through their own != operator, for all others
// through QVariant. The extremes of a series are compared as well, so samples that come back
// without a matching minimum and maximum count as different. Values of different custom types fall
// through to the QVariant comparison.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() == QMetaType::fromType<OVTGraphValues>() && b.metaType() == a.metaType()) {
        const OVTGraphValues x = seriesOf(a);
        const OVTGraphValues y = seriesOf(b);
        return !(x != y) && x.min() == y.min() && x.max() == y.max();
    }
    if (a.metaType() == QMetaType::fromType<TimedList>() && b.metaType() == a.metaType())
        return !(a.value<TimedList>() != b.value<TimedList>());
    return a == b;
}

// Gives every writable stored property a value of its own; returns them by name.
QVariantMap fillStored(Document& document)
{
    QVariantMap values;
    const QMetaObject* meta = document.metaObject();
    // Counts from 0 and so includes the properties of the base classes. The index serves as seed:
    // two properties of the same type swapped in a stream then show different values, apart from
    // flags. startTime is read-only and is skipped.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || !property.isWritable())
            continue;
        const QVariant value = sampleValue(property, i);
        // A refused write is only logged, but the intended value is recorded all the same, so the
        // comparison in dataFileRoundTrip() still finds the difference.
        if (!property.write(&document, value))
            qWarning() << "not written:" << property.name();
        values.insert(QLatin1String(property.name()), value);
    }
    return values;
}

// Lists the stored properties in declaration order, which is the order of the streams. Without the
// final ones it gives the layout of the data file, with them that of the object record. A
// fromIndex of 0 includes the base classes; the class's propertyOffset() leaves them out.
QStringList storedNames(const QObject& object, bool withFinal, int fromIndex)
{
    QStringList names;
    const QMetaObject* meta = object.metaObject();
    for (int i = fromIndex; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && (withFinal || !property.isFinal()))
            names << QLatin1String(property.name());
    }
    return names;
}

// Records the names of the document's own signals in the order they come.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit SignalRecorder(Document& document)
    {
        const QMetaObject* meta = document.metaObject();
        // A slot without parameters can be connected to a signal of any signature, so this one
        // serves them all.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
        // Starting at methodOffset() leaves out the signals of the base classes, such as
        // objectNameChanged.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(&document, meta->method(i), this, slot);
        }
    }
    QStringList names;

public slots:
    // sender() and senderSignalIndex() are only valid while the slot runs from a signal; called
    // directly, it would dereference null. The index belongs to the sender's meta-object, hence
    // the lookup there.
    void record() { names << QLatin1String(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// The bytes start with the magic and the version as two quint32, followed by one QVariant for each
// stored property that is not final.
QByteArray dataFileOf(const Document& document)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << document;
    return bytes;
}

// A pulse record: start, peak and end in seconds, then whether the operator keeps the cycle.
QVariantList pulse(double start, double peak, double end, bool valid = true)
{
    return {start, peak, end, valid};
}

// A list of lists (pulse records, IMT cuts): each inner list one entry.
QVariantList listOf(std::initializer_list<QVariantList> entries)
{
    QVariantList list;
    // Each entry is wrapped in a QVariant, because append() with a QVariantList would add its
    // elements one by one and flatten the records.
    for (const QVariantList& entry : entries)
        list.append(QVariant(entry));
    return list;
}

// Appends to what the series already holds. At 25 fps, 501 frames cover 0 to 20 s with both ends.
void fillSeries(OVTGraphValues& series, int frames, double value)
{
    for (int i = 0; i < frames; ++i)
        series.append(value);
}

} // namespace

class TestStiffnessAndImtDocument : public QObject
{
    Q_OBJECT

private slots:
    // A QVariant can read a custom type back from a stream only if the type's name is registered,
    // so this has to happen before any test.
    void initTestCase() { studytypes::registerTypes(); }

    void identity()
    {
        Document document;
        QCOMPARE(document.getClassMagic(), 0x1502BA35u);
        QCOMPARE(document.getClassVersion(), 3u);
        QCOMPARE(document.getDocumentType(), QStringLiteral("StiffnessAndIMT"));
        QCOMPARE(document.getDocumentFriendlyType(), QStringLiteral("Stiffness and IMT"));
        QCOMPARE(Document::m_supportedFiles,
                 QStringList({QStringLiteral("MP4"), QStringLiteral("AVI"), QStringLiteral("DCM"), QString(),
                              QStringLiteral("MOV")}));
        QCOMPARE(Document::MinValidPulses(), 1);
        QCOMPARE(document.id(), -1);
        QCOMPARE(document.study_id(), -1);
        QVERIFY(!document.selected());
    }

    void newDocumentDefaults()
    {
        Document document;
        QCOMPARE(document.maxDuration(), 10.0);
        QCOMPARE(document.endTime(), 0.0);
        QCOMPARE(document.startTime(), 0.0);
        QCOMPARE(document.systolicPressure(), 0);
        QCOMPARE(document.diastolicPressure(), 0);
        QVERIFY(!document.dopplerEnabled());
        // These numbers start as the null marker. The two pressures are not among them: they are
        // integers that start at 0.
        for (const char* name : {"pwVelStartTime", "pwVelEndTime", "calibrationValue", "meanDiameter", "meanImt",
                                 "maxImt", "minImt", "stdImt", "meanDiastolicDiameter", "meanSystolicDiameter",
                                 "distension", "pressureVariation", "lumenAreaVariation", "distensibility",
                                 "compliance", "stiffness", "youngsModulus", "meanPosVel", "meanNegVel", "maxVel",
                                 "minVel", "edVel", "calibrationValueDopplerX", "calibrationValueDopplerY"})
            QVERIFY2(document.property(name).toDouble() == N, name);
        QCOMPARE(document.instantDiameterPtr()->values().size(), 0);
        // The frame numbers worked out in the later tests rest on this default of 25 fps.
        QCOMPARE(document.instantDiameterPtr()->fps(), 25.0);
        QCOMPARE(document.centerPointsPtr()->listSize(), 0);
        QCOMPARE(document.centerPointsPtr()->fps(), 25.0);
    }

    // The layout other installations read: 54 own values after the base's in the data file, 55 in
    // the object record (with the start time in its place).
    void storedPropertiesInTheirOrder()
    {
        Document document;
        // Index of the first property the class declares itself; those of the base classes come
        // before it.
        const int own = Document::staticMetaObject.propertyOffset();
        QCOMPARE(storedNames(document, false, own), ownDataFileLayout);
        QStringList record = ownDataFileLayout;
        // startTime is final and therefore missing from the data file; the object record holds it
        // directly after maxDuration. That makes 54 + 1 = 55 values.
        record.insert(record.indexOf(QStringLiteral("pwVelStartTime")), QStringLiteral("startTime"));
        QCOMPARE(storedNames(document, true, own), record);
        QCOMPARE(record.size(), 55);
    }

    // The start is the end minus the duration, but not below 0: 25 - 10 = 15, then 25 - 30 = -5
    // becomes 0.
    void startTimeFollowsEndTimeAndDuration()
    {
        Document document;
        QList<double> seen;
        // Reads the start inside the handler, which proves that the new value is in place when the
        // signal comes.
        connect(&document, &Document::startTimeChanged, this, [&] { seen << document.startTime(); });
        QSignalSpy endChanged(&document, &Document::endTimeChanged);
        document.setEndTime(25.0);
        QCOMPARE(endChanged.count(), 1);
        QCOMPARE(seen, QList<double>{15.0});
        document.setMaxDuration(30.0);
        QCOMPARE(seen, QList<double>({15.0, 0.0}));
        // The end is 25 already, so neither it nor the start signals again.
        document.setEndTime(25.0);
        QCOMPARE(seen.size(), 2);
        // The start has no setter; it can only be moved through the end or the duration.
        QVERIFY(!document.setProperty("startTime", 3.0));
        QCOMPARE(document.property("startTime").toDouble(), 0.0);
    }

    // Lists cut to the window start at the start time. One list holding more entries than the window
    // has frames was stored whole from the recording's start, as earlier builds did: all start at 0.
    void frameListsStartTime_data()
    {
        QTest::addColumn<double>("endTime");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("entries");
        QTest::addColumn<double>("start");
        // From 2 s to 12 s at 25 fps: frames 50 ... 300, 251 of them.
        QTest::newRow("the window") << 12.0 << "roisDiameter" << 251 << 2.0;
        // Fewer entries than the window has frames still count as starting at the window: the
        // missing ones are at its end.
        QTest::newRow("a window cut short") << 12.0 << "centerPoints" << 40 << 2.0;
        QTest::newRow("stored whole") << 12.0 << "roisDiameter" << 301 << 0.0;
        // The boundary: 251 entries fill the window, and the 252nd is enough to take the lists as
        // starting at 0.
        QTest::newRow("one frame more than the window") << 12.0 << "updateLines" << 252 << 0.0;
        // With the end at 6 s and a duration of 10 s the window starts at 0 itself, so both
        // readings give the same start.
        QTest::newRow("a window from the start") << 6.0 << "calibrationLines" << 151 << 0.0;
    }

    void frameListsStartTime()
    {
        QFETCH(double, endTime);
        QFETCH(QString, list);
        QFETCH(int, entries);
        QFETCH(double, start);
        Document document;
        document.setMaxDuration(10);
        document.setEndTime(endTime);
        const QHash<QString, TimedList*> lists = {
            {"roisDiameter", document.roisDiameterPtr()}, {"calibrationLines", document.calibrationLinesPtr()},
            {"centerPoints", document.centerPointsPtr()}, {"pointsDiameterLI", document.pointsDiameterLIPtr()},
            {"updateLines", document.updateLinesPtr()}};
        // The other lists hold the window, or nothing (Doppler off).
        const int window = 1 + lists.value("roisDiameter")->frameFromTime(endTime)
                           - lists.value("roisDiameter")->frameFromTime(document.startTime());
        // A window from 2 s to 12 s has frames 50 to 300, and counting both ends gives the 1 in
        // front: 1 + 300 - 50 = 251.
        for (const QString& other : QStringList{"calibrationLines", "centerPoints", "pointsDiameterLI"})
            lists.value(other)->resize(window);
        // Done last, so that it replaces the window size when the list under test is one of the
        // three above. The one overlong list then decides against the others.
        lists.value(list)->resize(entries);
        QCOMPARE(document.frameListsStartTime(), start);
    }

    // A write signals once, and only when the value changes; some properties never signal.
    void settersSignalOnlyChanges_data()
    {
        // An empty signal name stands for a property that changes without telling anyone; views
        // cannot rely on a notification for it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("signal");
        QTest::newRow("systolic pressure") << "systolicPressure" << QVariant(120) << "systolicPressureChanged";
        QTest::newRow("diastolic pressure") << "diastolicPressure" << QVariant(80) << "diastolicPressureChanged";
        QTest::newRow("mean IMT") << "meanImt" << QVariant(0.6) << "meanImtChanged";
        QTest::newRow("stiffness") << "stiffness" << QVariant(5.6) << "stiffnessChanged";
        QTest::newRow("end diastolic velocity") << "edVel" << QVariant(12.0) << "edVelChanged";
        QTest::newRow("pulses") << "pulses" << QVariant(listOf({pulse(1, 1.4, 2)})) << "pulsesChanged";
        QTest::newRow("IMT cuts") << "imtEditing" << QVariant(listOf({{1.0, 2.0}}))
                                  << "imtEditingChanged";
        QTest::newRow("pressure variation") << "pressureVariation" << QVariant(5.3) << "";
        QTest::newRow("calibration") << "calibrationValue" << QVariant(12.5) << "";
        QTest::newRow("Doppler flag") << "dopplerEnabled" << QVariant(true) << "";
        QTest::newRow("Doppler start") << "pwVelStartTime" << QVariant(1.0) << "";
    }
    void settersSignalOnlyChanges()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, signal);
        Document document;
        SignalRecorder recorder(document);
        const QByteArray property = name.toLatin1();
        QVERIFY(document.setProperty(property.constData(), value));
        // The second write repeats the value: it must succeed without a signal. The recorder hears
        // every signal of the class, so a wrong or additional one fails the comparison too.
        QVERIFY(document.setProperty(property.constData(), value));
        QCOMPARE(document.property(property.constData()), value);
        QCOMPARE(recorder.names, signal.isEmpty() ? QStringList() : QStringList{signal});
    }

    // A not-a-number never equals the stored value: each write counts as a change.
    void notANumberAlwaysChanges()
    {
        Document document;
        QSignalSpy changed(&document, &Document::distensibilityChanged);
        document.setDistensibility(std::nan(""));
        document.setDistensibility(std::nan(""));
        QCOMPARE(changed.count(), 2);
    }

    // The setter copies the content into the document's own object and keeps that object, so
    // pointers obtained earlier stay usable after a write. The caller keeps ownership of what it
    // passes in.
    void pointerTwinCopiesInAndIgnoresNull()
    {
        Document document;
        OVTGraphValues* own = document.instantDiameterPtr();
        own->append(6.0);
        document.setInstantDiameterPtr(nullptr);
        QCOMPARE(own->values(), QList<double>{6.0});

        OVTGraphValues other;
        // A rate other than the default shows that the frame rate is copied along with the
        // samples.
        other.setFps(50);
        other.append(6.5);
        other.append(7.25);
        document.setInstantDiameterPtr(&other);
        QCOMPARE(document.instantDiameterPtr(), own);
        QCOMPARE(own->values(), QList<double>({6.5, 7.25}));
        QCOMPARE(own->fps(), 50.0);
        QCOMPARE(own->min(), 6.5);
        QCOMPARE(own->max(), 7.25);
        // The copy is independent: a later change to the source does not reach the document.
        other.append(8.0);
        QCOMPARE(own->values().size(), 2);

        TimedList lines;
        lines.append(QVariantList{QPointF(1, 2)});
        document.setZeroLinesPtr(&lines);
        QCOMPARE(document.zeroLinesPtr()->entries(), lines.entries());
        QVERIFY(document.zeroLinesPtr() != &lines);
    }

    // Read by name, a series is a copy; written by name, its content is copied in.
    void valuePropertyIsACopy()
    {
        Document document;
        document.imtPtr()->append(0.6);
        QVariant read = document.property("imt");
        QCOMPARE(read.metaType(), QMetaType::fromType<OVTGraphValues>());
        OVTGraphValues copy = seriesOf(read);
        // Appending to the copy leaves the document at one sample; only the write by name below
        // brings the second one in.
        copy.append(0.7);
        QCOMPARE(document.imtPtr()->values().size(), 1);
        QVERIFY(document.setProperty("imt", QVariant::fromValue(copy)));
        QCOMPARE(document.imtPtr()->values(), QList<double>({0.6, 0.7}));
    }

    // Scripts see the twins: the document's own objects; undefined clears a series or list only.
    void scriptsWorkOnTheDocumentsOwnObjects()
    {
        Document document;
        document.centerPointsPtr()->append(QVariantMap{{QStringLiteral("point0"), QPointF(1, 2)}});
        document.setPulses(listOf({pulse(1, 1.4, 2)}));
        QJSEngine engine;
        // The document lives on the stack. Without this the engine would own the parentless object
        // and its garbage collector could delete it.
        QJSEngine::setObjectOwnership(&document, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("doc"), engine.newQObject(&document));

        const QJSValue length =
            engine.evaluate(QStringLiteral("doc.instantDiameter.append(6.5); doc.instantDiameter.length"));
        // For scripts length is a duration in seconds, not a count: one sample at 25 fps lasts
        // 1/25 s.
        QCOMPARE(length.toNumber(), 1 / 25.0);
        QCOMPARE(document.instantDiameterPtr()->values(), QList<double>{6.5});
        engine.evaluate(QStringLiteral("doc.centerPoints = undefined"));
        QCOMPARE(document.centerPointsPtr()->listSize(), 0);
        // Clearing one list leaves the pulses alone; they are emptied only by their own assignment
        // below.
        QCOMPARE(document.pulses().size(), 1);
        engine.evaluate(QStringLiteral("doc.pulses = undefined"));
        QVERIFY(document.pulses().isEmpty());
    }

    // Unloading empties the series, the lists and the IMT cuts but keeps computed numbers such as
    // the mean IMT.
    void unloadClearsSeriesAndLists()
    {
        Document document;
        document.imtPtr()->append(0.6);
        document.roisDopplerPtr()->append(QVariant(1));
        document.setImtEditing(listOf({{1.0, 2.0}}));
        document.setMeanImt(0.6);
        document.unload();
        QCOMPARE(document.imtPtr()->values().size(), 0);
        QCOMPARE(document.roisDopplerPtr()->listSize(), 0);
        QVERIFY(document.imtEditing().isEmpty());
        QCOMPARE(document.meanImt(), 0.6);
    }

    // Every stored value comes back from the data file, in the order of the layout.
    void dataFileRoundTrip()
    {
        Document written;
        const QVariantMap values = fillStored(written);
        const QByteArray bytes = dataFileOf(written);

        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        in >> magic >> version;
        QCOMPARE(magic, 0x1502BA35u);
        QCOMPARE(version, 3u);
        // Reads the values one by one, without the document's own operator, so the order in the
        // file is tested and not merely that reading mirrors writing. A swap of two values shows
        // because each has its own seed.
        for (const QString& name : baseDataFileLayout + ownDataFileLayout) {
            QVariant value;
            in >> value;
            QVERIFY2(in.status() == QDataStream::Ok, qPrintable(name));
            QVERIFY2(sameValue(value, written.property(name.toLatin1().constData())), qPrintable(name));
        }
        // Nothing may follow the listed values; a further stored property would leave bytes here.
        QVERIFY(in.atEnd());

        // The second pass uses the document's operator and compares with the values noted before
        // writing, so a loss on either side is found.
        Document read;
        QDataStream again(bytes);
        again >> read;
        QCOMPARE(again.status(), QDataStream::Ok);
        QVERIFY(read.hasValidData());
        for (const QString& name : baseDataFileLayout + ownDataFileLayout)
            QVERIFY2(sameValue(read.property(name.toLatin1().constData()), values.value(name)), qPrintable(name));
        // Row identity and dates travel in the archive row, not in the data file.
        QCOMPARE(read.id(), -1);
    }

    void dataFileOfAnotherClassIsRefused()
    {
        Document written;
        written.setMeanImt(0.6);
        QByteArray bytes = dataFileOf(written);
        // QDataStream writes big-endian, so byte 3 is the last one of the magic: 0x1502BA35
        // becomes 0x1502BA36.
        bytes[3] = char(0x36); // the IMT document's magic
        Document read;
        QDataStream in(bytes);
        in >> read;
        QVERIFY(!read.hasValidData());
        // The refusal comes before any value is applied; the mean IMT is still at its default.
        QCOMPARE(read.meanImt(), N);
    }

    void objectRecordRoundTrip()
    {
        Document written;
        const QVariantMap values = fillStored(written);
        // The samples would hide the start time: maxDuration is declared after endTime and so gets
        // the larger value, which puts the start at 0. With 25 and 10 it is 15.
        written.setMaxDuration(10.0);
        written.setEndTime(25.0);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(OVTModel::exportObject(out, &written));

        Document read;
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &read, magic, version));
        QVERIFY(in.atEnd());
        QCOMPARE(version, 3u);
        // Index 0 and the final properties included: the record also carries the name, ids and
        // dates that the data file leaves out. study_id is not compared, so this test says nothing
        // about it.
        for (const QString& name : storedNames(read, true, 0)) {
            if (name == QLatin1String("study_id"))
                continue;
            const QByteArray property = name.toLatin1();
            QVERIFY2(sameValue(read.property(property.constData()), written.property(property.constData())),
                     qPrintable(name));
        }
        QCOMPARE(read.startTime(), 15.0);
        QVERIFY(!values.isEmpty());
    }

    // A version 2 record, as the Qt 5.12 releases wrote it: no selection flag, no Doppler analysis.
    void version2RecordImports()
    {
        // Needed only for its meta-object, which tells the type of each name in the layout.
        Document layout;
        QByteArray bytes;
        QVariantMap values;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The encoding of a QVariant depends on the stream version, so the values must be
            // written in the old one. The two quint32 of the header look the same in both.
            out.setVersion(QDataStream::Qt_5_12);
            out << quint32(0x1502BA35) << quint32(2);
            for (int i = 0; i < version2RecordLayout.size(); ++i) {
                const QString& name = version2RecordLayout.at(i);
                const QVariant value = sampleValue(propertyNamed(layout, name), i);
                values.insert(name, value);
                out << value;
            }
        }
        Document read;
        // Set beforehand, so the checks below prove that the import resets what the record lacks
        // and does not just leave defaults untouched.
        read.setDopplerEnabled(true);
        read.setCalibrationValueDopplerX(400);
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &read, magic, version));
        QVERIFY(in.atEnd());
        // The stream was opened with the default version; importing switched it to the one the
        // record was written in and left it there.
        QCOMPARE(in.version(), int(QDataStream::Qt_5_12));
        for (const QString& name : version2RecordLayout) {
            // The recorded start time is read past but not applied, since the document derives its
            // own from end and duration.
            if (name == QLatin1String("study_id") || name == QLatin1String("startTime"))
                continue;
            QVERIFY2(sameValue(read.property(name.toLatin1().constData()), values.value(name)), qPrintable(name));
        }
        QVERIFY(!read.dopplerEnabled());
        QCOMPARE(read.calibrationValueDopplerX(), N);
        QCOMPARE(read.calibrationValueDopplerY(), N);
        for (const QString& name : dopplerSeries)
            QVERIFY2(seriesOf(read.property(name.toLatin1().constData())).values().isEmpty(), qPrintable(name));
        for (const QString& name : dopplerLists)
            QVERIFY2(read.property(name.toLatin1().constData()).value<TimedList>().listSize() == 0, qPrintable(name));
    }

    // A version 1 record: besides the Doppler analysis it lacks the id code, operators, picture and
    // notes, the outer wall, calibration, centre points and the IMT spread; it has the selection flag.
    void version1RecordImports()
    {
        Document layout;
        QByteArray bytes;
        QVariantMap values;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Unlike the version 2 record, this one is written in the stream's default version.
            out << quint32(0x1502BA35) << quint32(1);
            for (int i = 0; i < version1RecordLayout.size(); ++i) {
                const QString& name = version1RecordLayout.at(i);
                const QVariant value = sampleValue(propertyNamed(layout, name), i);
                values.insert(name, value);
                out << value;
            }
        }
        Document read;
        // Fields a version 1 record lacks, filled beforehand: all of them must be back at their
        // defaults after the import, except the id code.
        read.setCalibrationValue(12.5);
        read.setMaxImt(0.9);
        read.setMinImt(0.4);
        read.setStdImt(0.1);
        read.setNotes(QStringLiteral("left over"));
        read.setIdOvt(QStringLiteral("D200101100000000"));
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &read, magic, version));
        QVERIFY(in.atEnd());
        for (const QString& name : version1RecordLayout) {
            if (name == QLatin1String("study_id") || name == QLatin1String("startTime"))
                continue;
            QVERIFY2(sameValue(read.property(name.toLatin1().constData()), values.value(name)), qPrintable(name));
        }
        // The sample for a flag is true, so this shows that the selection was read from the
        // record.
        QVERIFY(read.selected());
        QCOMPARE(read.calibrationValue(), N);
        QCOMPARE(read.maxImt(), N);
        QCOMPARE(read.minImt(), N);
        QCOMPARE(read.stdImt(), N);
        QCOMPARE(read.notes(), QString());
        // The id code is kept: the import does not clear it when the record has none.
        QCOMPARE(read.idOvt(), QStringLiteral("D200101100000000"));
        QVERIFY(!read.dopplerEnabled());
        QCOMPARE(read.calibrationValueDopplerX(), N);
        QVERIFY(read.pointsDiameterMAPtr()->listSize() == 0);
        QVERIFY(read.centerPointsPtr()->listSize() == 0);
    }

    // A record cut short: false, with what was read before the cut applied.
    void shortOlderRecordFails()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_12);
            // Only the first two of the record's values follow the header; reading the third runs
            // into the end of the data.
            out << quint32(0x1502BA35) << quint32(2) << QVariant(QStringLiteral("name")) << QVariant(7);
        }
        Document read;
        QDataStream in(bytes);
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(!OVTModel::importObject(in, &read, magic, version));
        // Values are applied as they are read, so a failed import leaves a partly filled document.
        // A caller has to look at the result before using it.
        QCOMPARE(read.objectName(), QStringLiteral("name"));
        QCOMPARE(read.id(), 7);
    }

    // importVersion() takes only the older layouts 1 and 2. The current version 3 is refused here
    // too; objectRecordRoundTrip() covers it through importObject().
    void otherVersionsReadNothing_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
        QTest::newRow("4") << 4;
    }
    void otherVersionsReadNothing()
    {
        QFETCH(int, version);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // One readable value, so an attempt to read it would move the position checked below
            // away from 0.
            out << QVariant(QStringLiteral("name"));
        }
        Document read;
        QDataStream in(bytes);
        QVERIFY(!read.importVersion(in, version));
        QCOMPARE(in.device()->pos(), 0);
        QCOMPARE(read.objectName(), QString());
    }

    // A 20 s recording at 25 fps analysed over its last 10 s ([10, 20]): the diameter is 6.0 mm with
    // 7.0 at each peak frame; the IMT 0.6 mm but 1.0 mm over the cut [12, 14]; velocities mostly constant.
    void implicitValuesOverTheWindow()
    {
        Document document;
        // Frames 0 to 500, both ends of the 20 s included; the window from 10 s on then holds
        // frames 250 to 500, which are 251.
        fillSeries(*document.instantDiameterPtr(), 501, 6.0);
        OVTGraphValues imt;
        // The thick samples are exactly the cut to come: 12 s · 25 = frame 300, 14 s · 25 = frame
        // 350.
        for (int frame = 0; frame <= 500; ++frame)
            imt.append(frame >= 300 && frame <= 350 ? 1.0 : 0.6);
        document.setImtPtr(&imt);
        fillSeries(*document.velocityPositivePtr(), 501, 40.0);
        fillSeries(*document.velocityNegativePtr(), 501, -10.0);
        // The maximum velocity alternates 80 (even frames) and 100 cm/s: the window's 126 even and 125
        // odd frames average (126·80 + 125·100)/251 = 22580/251, not the series' maximum.
        for (int frame = 0; frame <= 500; ++frame)
            document.velocityMaxPtr()->append(frame % 2 == 0 ? 80.0 : 100.0);
        fillSeries(*document.velocityMinPtr(), 501, -20.0);
        fillSeries(*document.velocityEdPtr(), 501, 15.0);
        // Peaks at 11.4 (frame 285), 12.4 (frame 310) and 19.4 (frame 485).
        OVTGraphValues diameter = *document.instantDiameterPtr();
        // Frame 235 is the peak at 9.4 s, which belongs to the pulse before the window.
        for (int frame : {285, 310, 485, 235})
            diameter.insert(7.0, frame);
        document.setInstantDiameterPtr(&diameter);
        document.setPulses(listOf({pulse(9, 9.4, 10),            // before the window: out
                            pulse(11, 11.4, 12),          // in
                            pulse(12, 12.4, 13, false),   // excluded by the operator
                            pulse(19, 19.4, 19.4),        // last, incomplete: peak and foot only
                            pulse(19.5, 19.9, 20.5)}));   // past the end: out
        // With the default duration of 10 s this sets the window to 10 ... 20 s.
        document.setEndTime(20.0);
        document.setImtEditing(listOf({{12.0, 14.0}}));
        // Attached only now, so that the setters above leave no trace and the list holds just the
        // signals of the computation.
        SignalRecorder recorder(document);
        document.computeImplicitValues();

        // The one complete cycle: frames 275-299, one of them 7.0: (24·6 + 7)/25 = 6.04.
        QCOMPARE(QString::number(document.meanDiameter(), 'f', 12), QStringLiteral("6.040000000000"));
        // The mean of the peaks of the two pulses that count, frames 285 and 485, both 7.0. The
        // incomplete last pulse contributes its peak here but no cycle to the mean diameter.
        QCOMPARE(document.meanSystolicDiameter(), 7.0);
        QCOMPARE(document.meanDiastolicDiameter(), 6.0);
        // Compared as text with 12 decimals, which hides the rounding error of the sum. With the
        // cut samples included the mean would be (200 · 0.6 + 51 · 1.0) / 251, about 0.68.
        QCOMPARE(QString::number(document.meanImt(), 'f', 12), QStringLiteral("0.600000000000"));
        QCOMPARE(document.maxImt(), 0.6);
        QCOMPARE(document.minImt(), 0.6);
        QCOMPARE(QString::number(document.stdImt(), 'f', 12), QStringLiteral("0.000000000000"));
        QCOMPARE(document.meanPosVel(), 40.0);
        QCOMPARE(document.meanNegVel(), -10.0);
        QCOMPARE(document.maxVel(), 22580.0 / 251);
        QCOMPARE(document.minVel(), -20.0);
        QCOMPARE(document.edVel(), 15.0);
        // The stored IMT keeps its cut samples.
        QCOMPARE(document.imtPtr()->valueAtPosition(320), 1.0);
        QCOMPARE(recorder.names,
                 QStringList({"meanDiameterChanged", "meanImtChanged", "maxImtChanged", "minImtChanged",
                              "stdImtChanged", "meanDiastolicDiameterChanged", "meanSystolicDiameterChanged",
                              "meanPosVelChanged", "meanNegVelChanged", "maxVelChanged", "minVelChanged",
                              "edVelChanged"}));
        // The complete pulse at 11 s and the incomplete one at 19 s; the excluded one and the two
        // reaching outside the window do not count.
        QCOMPARE(document.getValidPulses().size(), 2);
        const QList<TimeSection> gaps = document.getInvalidDiameterSections();
        QCOMPARE(gaps.size(), 3);
        QCOMPARE(gaps.at(0).from, 10.0);
        // A gap ends one frame, 0.04 s, before the next valid pulse: 11 - 0.04 = 10.96, and below
        // 19 - 0.04 = 18.96. The excluded pulse from 12 to 13 s lies inside the second gap.
        QCOMPARE(gaps.at(0).to, 10.96);
        QCOMPARE(gaps.at(1).from, 12.0);
        QCOMPARE(gaps.at(1).to, 18.96);
        QCOMPARE(gaps.at(2).from, 19.4);
        QCOMPARE(gaps.at(2).to, 20.0);
    }

    // No valid cycle: no diameters and nothing computed from them; IMT and velocities still are.
    void noValidCycle()
    {
        Document document;
        fillSeries(*document.instantDiameterPtr(), 100, 6.0);
        fillSeries(*document.imtPtr(), 100, 0.6);
        // The end is below the default duration of 10 s, so the window starts at 0. The last
        // sample is frame 99, one short of the end at frame 100.
        document.setEndTime(4.0);
        document.setPulses(listOf({pulse(1, 1.4, 2, false)}));
        document.setSystolicPressure(120);
        document.setDiastolicPressure(80);
        document.computeImplicitValues();
        // Has to follow computeImplicitValues(), as the results are worked out from the mean
        // diameters and the mean IMT it stores.
        document.computeResults();
        QCOMPARE(document.meanDiameter(), N);
        QCOMPARE(document.meanSystolicDiameter(), N);
        QCOMPARE(document.meanDiastolicDiameter(), N);
        QCOMPARE(QString::number(document.meanImt(), 'f', 12), QStringLiteral("0.600000000000"));
        for (const char* name : {"distension", "lumenAreaVariation", "compliance", "distensibility", "stiffness",
                                 "youngsModulus"})
            QVERIFY2(document.property(name).toDouble() == N, name);
        // Depends on the pressures alone and so needs no cycle: (120 - 80) mmHg · 0.133322368 =
        // 5.33289472 kPa.
        QCOMPARE(document.pressureVariation(), 5.33289472);
    }

    // The worked example through the document, with its signals in order.
    void resultsFromTheStoredMeans()
    {
        Document document;
        // The means are set directly; computeResults() needs neither series nor pulses.
        document.setMeanSystolicDiameter(7.0);
        document.setMeanDiastolicDiameter(6.5);
        document.setMeanImt(0.6);
        document.setSystolicPressure(120);
        document.setDiastolicPressure(80);
        SignalRecorder recorder(document);
        document.computeResults();
        QCOMPARE(document.distension(), 0.5);
        QCOMPARE(QString::number(document.pressureVariation(), 'f', 8), QStringLiteral("5.33289472"));
        // The difference of the two circle areas: π / 4 · (7.0² - 6.5²) = π / 4 · 6.75 = 5.3014.
        // Divided by the pressure variation it gives the compliance, 5.3014 / 5.3329 = 0.9941.
        QCOMPARE(QString::number(document.lumenAreaVariation(), 'f', 4), QStringLiteral("5.3014"));
        QCOMPARE(QString::number(document.compliance(), 'f', 4), QStringLiteral("0.9941"));
        // The compliance relative to the diastolic area, times 1000: 0.9941 / (π / 4 · 6.5²) =
        // 0.9941 / 33.183 = 0.029958.
        QCOMPARE(QString::number(document.distensibility(), 'f', 3), QStringLiteral("29.958"));
        QCOMPARE(QString::number(document.stiffness(), 'f', 3), QStringLiteral("5.612"));
        QCOMPARE(QString::number(document.youngsModulus(), 'f', 2), QStringLiteral("398.93"));
        // The pressure variation is computed too but has no signal, as the table of
        // settersSignalOnlyChanges() shows.
        QCOMPARE(recorder.names,
                 QStringList({"distensionChanged", "lumenAreaVariationChanged", "distensibilityChanged",
                              "complianceChanged", "stiffnessChanged", "youngsModulusChanged"}));

        // Computing again with equal values signals again.
        recorder.names.clear();
        // Unlike the single setters, the computation announces its results even when they are
        // unchanged, so a listener can take the signals as a sign that it has run.
        document.computeResults();
        QCOMPARE(recorder.names.size(), 6);
    }

    // Changing the pressure to a difference of 0 or less nulls what depends on it.
    void pressureDifferenceNotAboveZero()
    {
        Document document;
        document.setMeanSystolicDiameter(7.0);
        document.setMeanDiastolicDiameter(6.5);
        document.setMeanImt(0.6);
        document.setSystolicPressure(120);
        document.setDiastolicPressure(80);
        document.computeResults();
        // The difference is now 120 - 120 = 0. The setter alone does not touch the results; they
        // change with the next computeResults().
        document.setDiastolicPressure(120);
        document.computeResults();
        // These two come from the diameters only and keep their values.
        QCOMPARE(document.distension(), 0.5);
        QCOMPARE(QString::number(document.lumenAreaVariation(), 'f', 4), QStringLiteral("5.3014"));
        // The numbers of the first computation must be replaced by the null marker; leaving them
        // would show results that no longer match the pressures.
        for (const char* name : {"pressureVariation", "compliance", "distensibility", "stiffness", "youngsModulus"})
            QVERIFY2(document.property(name).toDouble() == N, name);
    }
};

OVT_TEST_MAIN(TestStiffnessAndImtDocument)
#include "tst_stiffnessandimtdocument.moc"
