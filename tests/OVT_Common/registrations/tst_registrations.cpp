/*
 * Checks what OVTCommon::init makes available to QML and to Qt's meta-type system: context
 * properties, creatable types, the shared QML module and the type names used for stored values.
 * One engine is made and initialised before the first test, and the other tests read from it
 * through property(), which looks up a published object, and create(), which builds a QML snippet.
 * Because the engine and its models are shared, a test that changes one of them has to put it
 * back. The rows spell out names that QML code and stored data depend on, so renaming a class or a
 * registration shows up here.
 */
#include "ovt_testmain.h"

#include "archive/ovtquerymodel.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"
#include "ovt_common.h"
#include "player/grabbermanager.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QMetaType>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScopedPointer>

using namespace ovt::test;

// The tests hold no state of their own beyond the engine. Objects made by create() belong to the
// test that asked for them, while objects from property() must not be deleted there.
class TestRegistrations : public QObject
{
    Q_OBJECT

    QQmlEngine* m_engine = nullptr;

    // Gives null both for an unknown name and for a property that holds no QObject, so callers
    // verify the pointer before they use it.
    QObject* property(const char* name) const
    {
        return m_engine->rootContext()->contextProperty(QLatin1String(name)).value<QObject*>();
    }

    // The object a QML snippet makes; null (with the errors shown) when it fails.
    QObject* create(const QByteArray& qml)
    {
        // The component lives only for this call; the object it makes outlives it and belongs to
        // the caller, who keeps it in a QScopedPointer. The snippet has no URL, so its imports
        // must resolve by module name.
        QQmlComponent component(m_engine);
        component.setData(qml, QUrl());
        QObject* object = component.create();
        if (!object)
            qWarning().noquote() << component.errorString();
        return object;
    }

private slots:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        // This has to come before any snippet is built: the types and context properties the tests
        // ask for are set up by this call.
        OVTCommon::init(m_engine->rootContext());
    }

    void cleanupTestCase()
    {
        // The engine is a child of the test object but is deleted here by hand, so that the models
        // in its root context are gone before the archive closes. Deleting it also takes it off
        // the parent's list, so it is not deleted twice.
        delete m_engine;
        closeArchive();
    }

    void contextProperties_data()
    {
        // Each row pairs the name QML uses with the C++ class behind it. Several names share a
        // class, such as userModel and patientsModel, so the class alone does not tell them apart.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("userModel") << "userModel" << "OVTQueryModel";
        QTest::newRow("patientsModel") << "patientsModel" << "OVTQueryModel";
        QTest::newRow("instituteModel") << "instituteModel" << "OVTQueryModel";
        QTest::newRow("protocolsFilter") << "protocolsFilter" << "ProtocolsQueryFilter";
        QTest::newRow("docPreviewsFilter") << "docPreviewsFilter" << "DocumentsPreviewsQueryFilter";
        QTest::newRow("studyFilter") << "studyFilter" << "StudyQueryFilter";
        QTest::newRow("documentFilter") << "documentFilter" << "DocumentQueryFilter";
        QTest::newRow("documentSingleStudyFilter") << "documentSingleStudyFilter" << "DocumentQueryFilter";
        QTest::newRow("patientFilter") << "patientFilter" << "PatientQueryFilter";
        QTest::newRow("tagsFilter") << "tagsFilter" << "TagsQueryFilter";
        QTest::newRow("filesFilter") << "filesFilter" << "FilesQueryFilter";
        QTest::newRow("lastImportFilter") << "lastImportFilter" << "LastImportQueryFilter";
        QTest::newRow("protocolModel") << "protocolModel" << "OVTQueryModel";
        QTest::newRow("tagModel") << "tagModel" << "OVTQueryModel";
        QTest::newRow("presetManager") << "presetManager" << "PresetManager";
        QTest::newRow("dicomManager") << "dicomManager" << "DicomManager";
        QTest::newRow("vozIdidez") << "vozIdidez" << "VOZIdidezClient";
    }

    void contextProperties()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QObject* object = property(qPrintable(name));
        QVERIFY(object);
        // className() gives the most derived class with a meta-object, so a plain OVTQueryModel in
        // place of one of the filter classes would be noticed.
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
        // They go with the root context, that is with the engine.
        QCOMPARE(object->parent(), m_engine->rootContext());

        // And QML sees the same object under that name.
        QScopedPointer<QObject> probe(
            create("import QtQml 2.15\nQtObject { property QtObject seen: " + name.toLatin1() + " }"));
        // A name that QML cannot resolve may still give a probe, with its property left null; the
        // comparison that follows catches that case.
        QVERIFY(probe);
        QCOMPARE(probe->property("seen").value<QObject*>(), object);
    }

    // The DICOM server lists are read through the manager's constant properties; its read-only state is
    // not writable from QML.
    void dicomServerListsReachQml()
    {
        // The bindings are evaluated while the snippet is created, so the values can be read from
        // the probe right away. With no servers and no patients loaded both counts are 0, and
        // get(0) on the empty model yields an empty map.
        QScopedPointer<QObject> probe(create("import QtQml 2.15\nQtObject {\n"
                                             "  property int rows: dicomManager.model.rowCount()\n"
                                             "  property int patients: dicomManager.patientModel.rowCount()\n"
                                             "  property var picked: dicomManager.patientModel.get(0)\n"
                                             "  property bool pending: dicomManager.hasPendingReplies\n"
                                             "}"));
        QVERIFY(probe);
        QCOMPARE(probe->property("rows").toInt(), 0);
        QCOMPARE(probe->property("patients").toInt(), 0);
        QVERIFY(probe->property("picked").toMap().isEmpty());
        QCOMPARE(probe->property("pending").toBool(), false);
        QObject* manager = property("dicomManager");
        QVERIFY(manager);
        QVERIFY(!manager->metaObject()->property(manager->metaObject()->indexOfProperty("hasConfiguration")).isWritable());
        QVERIFY(!manager->metaObject()->property(manager->metaObject()->indexOfProperty("hasPendingReplies")).isWritable());
    }

    void documentFiltersAreDistinct()
    {
        // Both names publish a DocumentQueryFilter. If they were one object, narrowing the
        // documents of a single study would also narrow the general document list.
        auto* all = qobject_cast<OVTQueryModel*>(property("documentFilter"));
        auto* single = qobject_cast<OVTQueryModel*>(property("documentSingleStudyFilter"));
        QVERIFY(all && single);
        QVERIFY(all != single);
        // A complete condition, here patients whose sex equals F, so that the filter has something
        // real to keep.
        const QVariantMap condition = {{QStringLiteral("data_type"), QStringLiteral("single_value")},
                                       {QStringLiteral("table"), QStringLiteral("patients")},
                                       {QStringLiteral("table_column"), QStringLiteral("sex")},
                                       {QStringLiteral("comparison_type"), QStringLiteral("equal")},
                                       {QStringLiteral("value"), QStringLiteral("F")}};
        single->setConditions({condition});
        QCOMPARE(single->conditions().size(), 1);
        QVERIFY(all->conditions().isEmpty());
        // The filter lives as long as the engine, so the condition is taken out again for the
        // tests that follow.
        single->setConditions({});
    }

    void qmlCreatesTypes_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("className");
        QTest::newRow("OVTQueryModel") << QByteArray("OVTQueryModel") << "OVTQueryModel";
        QTest::newRow("MdkEncoder") << QByteArray("MdkEncoder") << "MdkEncoder";
        QTest::newRow("ProbeProcessor") << QByteArray("ProbeProcessor") << "ProbeProcessor";
        QTest::newRow("DepthScale") << QByteArray("DepthScale") << "DepthScale";
        // GraphValues and GraphItem are the two types here whose QML name differs from the class
        // name; in the other rows the two are the same.
        QTest::newRow("GraphValues") << QByteArray("GraphValues") << "OVTGraphValues";
        QTest::newRow("GraphItem") << QByteArray("GraphItem") << "OVTGraphItem";
        QTest::newRow("QwtGraphItem") << QByteArray("QwtGraphItem") << "QwtGraphItem";
        QTest::newRow("TimedList") << QByteArray("TimedList") << "TimedList";
        QTest::newRow("StudyEntity") << QByteArray("StudyEntity") << "StudyEntity";
        QTest::newRow("User") << QByteArray("User") << "User";
        QTest::newRow("Patient") << QByteArray("Patient") << "Patient";
        QTest::newRow("Institute") << QByteArray("Institute") << "Institute";
        QTest::newRow("Protocol") << QByteArray("Protocol") << "Protocol";
        QTest::newRow("Tag") << QByteArray("Tag") << "Tag";
        QTest::newRow("InputCommandProcessor") << QByteArray("InputCommandProcessor") << "InputCommandProcessor";
        QTest::newRow("ImageDataItem") << QByteArray("ImageDataItem") << "ImageDataItem";
    }

    void qmlCreatesTypes()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, className);
        // For the row Tag the snippet reads "import Nuvrel 1.0", a line break and "Tag {}".
        // Creating the object proves more than the registration: the type must also be
        // constructible without arguments.
        QScopedPointer<QObject> object(create("import Nuvrel 1.0\n" + type + " {}"));
        QVERIFY(object);
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    }

    void qmlCreatesRegions_data()
    {
        // No class name column is needed, because these types are registered under their own class
        // names and the test compares with the type itself.
        QTest::addColumn<QByteArray>("type");
        for (const char* type : {"AbstractROI", "ROI_Rectangle", "ROI_Ellipse", "ROI_Polygon", "Roi_PolygonEditor",
                                 "GraphicalElement", "CanvasManager"})
            QTest::newRow(type) << QByteArray(type);
    }

    void qmlCreatesRegions()
    {
        QFETCH(QByteArray, type);
        QScopedPointer<QObject> object(create("import ROIs 1.0\n" + type + " {}"));
        QVERIFY(object);
        // Wrapped in a QByteArray so that the text is compared and not the pointers.
        QCOMPARE(QByteArray(object->metaObject()->className()), type);
    }

    void unknownVersionIsRefused()
    {
        QQmlComponent component(m_engine);
        // TimedList is created from version 1.0 in qmlCreatesTypes, so the error here comes from
        // the version and not from the type. Loading is enough to show it, and no object is made.
        component.setData("import Nuvrel 2.0\nTimedList {}", QUrl());
        QVERIFY(component.isError());
    }

    // The shared QML module, from the library's resources, in the engine the library was started with.
    void commonQmlModuleImports()
    {
        // Checked first, so that a module missing from the resources is told apart from one that
        // is there but fails to load.
        QVERIFY(QFile::exists(QStringLiteral(":/OVT_Common/qml/OVTCommon/qmldir")));
        QScopedPointer<QObject> style(create("import OVTCommon 1.0\nGlobalStyle {}"));
        QVERIFY(style);
        // Reading a colour back shows that the style's own properties are there, not just an empty
        // object of that name.
        QCOMPARE(style->property("colorOn").value<QColor>(), QColor(QStringLiteral("#2fa0f7")));
    }

    void metaTypes_data()
    {
        // Pointers and values are separate types to Qt, so GraphValues* and GraphValues each have
        // their own row. The names are looked up as text, the way stored data asks for them.
        QTest::addColumn<QByteArray>("name");
        for (const char* name :
             {"cv::Mat", "OVTPluginInterface*", "GraphValues*", "TimedList*", "StudyEntity*", "StudyDocument*",
              "QList<StudyDocument*>", "StudyFile*", "QList<StudyFile*>", "QList<QRect>", "QList<QList<QPointF>>",
              "QList<qreal>", "User*", "Patient*", "Institute*", "Encoder*", "Protocol*", "Tag*", "GraphValues",
              "OVTGraphValues", "TimedList", "RectExt", "AbstractROI::ROI_State", "Roi_PolygonEditor::ActionType", "PlaqueData",
              "GraphicalElement::ElementState", "mdk::VideoFrame*", "GrabberDevice*"})
            QTest::newRow(name) << QByteArray(name);
    }

    void metaTypes()
    {
        QFETCH(QByteArray, name);
        // fromName does not register anything: a name that nobody made known gives an invalid
        // type.
        QVERIFY(QMetaType::fromName(name).isValid());
    }

    // The value type under its registered name is the class itself, which stored values keep naming.
    void graphValuesNameIsTheClass()
    {
        // The short name has to be an alias and not a second type. Were they two, a value stored
        // under one name could not be read as the other.
        QCOMPARE(QMetaType::fromName("GraphValues"), QMetaType::fromType<OVTGraphValues>());
        QCOMPARE(QByteArray(QMetaType::fromType<OVTGraphValues>().name()), QByteArray("OVTGraphValues"));
    }

    // The process-wide grabber manager, which outlives the engine.
    void grabberManagerIsPublished()
    {
        QObject* manager = property("GrabberManager");
        // Compared with the singleton instead of with a parent: unlike the objects in
        // contextProperties(), this one does not belong to the root context. The cast gives both
        // sides the same pointer type.
        QCOMPARE(manager, static_cast<QObject*>(GrabberManager::instance()));
        QScopedPointer<QObject> probe(create("import QtQml 2.15\nQtObject { property QtObject seen: GrabberManager }"));
        QVERIFY(probe);
        QCOMPARE(probe->property("seen").value<QObject*>(), manager);
    }

    // A document data file names the series types of its values; a fresh process must find them.
    void seriesTravelInsideVariants()
    {
        OVTGraphValues series;
        series.setFps(30);
        series.append(2.5);
        TimedList list;
        list.setFps(50);
        list.append(QPointF(1, 2));
        QByteArray bytes;
        {
            // The writing stream ends with this block, before another stream reads the same bytes.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // For a type of the application's own, a variant writes the type's name ahead of the
            // value. Reading therefore needs the name registered as well as the stream operators.
            out << QVariant::fromValue(series) << QVariant::fromValue(list);
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        QDataStream in(bytes);
        QVariant readSeries;
        QVariant readList;
        in >> readSeries >> readList;
        // Checked ahead of the values, so that a stream that broke off is not mistaken for a
        // series with wrong contents.
        QCOMPARE(in.status(), QDataStream::Ok);
        // Both the entries and the frame rate must survive: 2.5 at 30 for the series, the point
        // (1, 2) at 50 for the list.
        QCOMPARE(readSeries.value<OVTGraphValues>().values(), QList<double>{2.5});
        QCOMPARE(readSeries.value<OVTGraphValues>().fps(), 30.0);
        QCOMPARE(readList.value<TimedList>().entries(), QList<QVariant>{QPointF(1, 2)});
        QCOMPARE(readList.value<TimedList>().fps(), 50.0);
    }
};

OVT_TEST_MAIN(TestRegistrations)
#include "tst_registrations.moc"
