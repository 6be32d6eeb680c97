/*
 * Exercises the plug-in object without giving it a frame: what it reports about itself, the
 * documents it makes, its settings file, the rights it asks for, its limits and its start state.
 * The archive and the authentication manager are shared by the whole run, while the tests build
 * plug-in objects of their own. Before each test the settings file is removed and a new operator
 * with user rights is logged in, so a test that needs other rights logs out first and then logs in
 * again. Settings are planted on disk or saved through the plug-in, then compared with variations
 * of one map of defaults.
 */
#include "ovt_testmain.h"
#include "operatorfixture.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "plugin/ovtcarotidvantor.h"
#include "settings/objectio.h"
#include "study/studyentity.h"

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace ovt::test;

namespace {

// The file is named after the plug-in's code, not its type or friendly name. The tests plant,
// compare and remove it behind the plug-in's back, so this path has to agree with the one the
// plug-in uses.
QString settingsPath()
{
    return getDataLocationDirectory() + QStringLiteral("/Carotid_Vantor_5.cfg");
}

// What getPluginSettings() must give when no file exists. The tests copy this map and alter single
// keys, so a changed default needs changing here only.
QVariantMap defaults()
{
    return {{"version", QStringLiteral("5.0")},  {"plugin", QStringLiteral("Carotid_Vantor_5")},
            {"grayLevelNormalization", true},    {"bmodeRoiWidth", 10},
            {"bmodeRoiHeight", 10},              {"recordingTime", 10}};
}

} // namespace

// The carotid plug-in object apart from its frames: identity, documents, settings file, rights, limits.
class TestOVTCarotidVantor : public QObject
{
    Q_OBJECT

    bool loginWith(quint32 permissions)
    {
        // Counts on through the whole run because the archive does too: each login adds a fresh
        // operator, op1, op2 and so on, and no name is used twice.
        static int next = 0;
        const QString name = QStringLiteral("op%1").arg(++next);
        // A negative result means the operator was not added, and a login would have nobody to
        // find.
        if (addOperator(name, permissions) < 0)
            return false;
        return authenticationManager()->login(name, passwordOf(name));
    }

private slots:
    // The archive is opened before the authentication manager and closed after it, so the manager
    // has an archive throughout its life.
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        AuthenticationManager::init(this, nullptr);
    }

    void cleanupTestCase()
    {
        AuthenticationManager::uninit();
        closeArchive();
    }

    // Qt Test runs this before every test function and again before every data row, so no row sees
    // the settings file or the operator of the row before it.
    void init()
    {
        QFile::remove(settingsPath());
        QVERIFY(loginWith(User::userPermissions));
    }

    // Runs after a failed test as well, so a login does not carry over into the next one.
    void cleanup() { authenticationManager()->logout(); }

    void identity()
    {
        OVTCarotidVantor plugin;
        QCOMPARE(plugin.getPluginUUID(), QUuid(QStringLiteral("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}")));
        // The code carries the major version and also names the settings file, while the type
        // below is without it and is what a study is marked with.
        QCOMPARE(plugin.getPluginCode(), QStringLiteral("Carotid_Vantor_5"));
        QCOMPARE(plugin.getPluginName(), QStringLiteral("Carotid Vantor"));
        QCOMPARE(plugin.getPluginType(), QStringLiteral("Carotid_Vantor"));
        QCOMPARE(plugin.getPluginColor(), QStringLiteral("#FFB10000"));
        QCOMPARE(plugin.getPluginVersionNumber(), QStringLiteral("5.0"));
        QCOMPARE(plugin.getPluginStudyExtension(), QStringLiteral("car"));
        QVERIFY(plugin.pluginSupportsImages());
        QVERIFY(plugin.exportStudyReportAvailable());
        QCOMPARE(plugin.getPluginAnalysisQMLFile(), QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis.qml"));
        QCOMPARE(plugin.getPluginSettingsQMLFile(), QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Settings.qml"));
        QCOMPARE(plugin.getPluginReviewQMLFile(QStringLiteral("Plaque")),
                 QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Review_Plaque.qml"));
        // No check that the type exists.
        QCOMPARE(plugin.getPluginReviewQMLFile(QStringLiteral("nothing")),
                 QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Review_nothing.qml"));
        QCOMPARE(plugin.documentTypeCarotidStiffnessAndIMT(), QStringLiteral("StiffnessAndIMT"));
        QCOMPARE(plugin.documentTypeCarotidIMT(), QStringLiteral("IMT"));
        QCOMPARE(plugin.documentTypeCarotidPlaque(), QStringLiteral("Plaque"));

        // A new picture on every call, from the plug-in's own resources.
        const QImage icon = plugin.getPluginDashboardIcon();
        QCOMPARE(icon.size(), QSize(256, 256));
        QVERIFY(icon.hasAlphaChannel());
        // A pixel near the corner is fully clear, so the icon has kept its transparency and was
        // not flattened onto a background.
        QCOMPARE(qAlpha(icon.pixel(2, 2)), 0);
    }

    void castsAsPluginAndDocumentFactory()
    {
        OVTCarotidVantor plugin;
        QObject* object = &plugin;
        // The casts start from a plain QObject pointer and go by the meta-object, so a caller can
        // find both roles without knowing the class.
        QCOMPARE(qobject_cast<OVTPluginInterface*>(object), &plugin);
        QVERIFY(qobject_cast<DocumentFactory*>(object));
        QCOMPARE(QByteArray(plugin.metaObject()->className()), QByteArray("OVTCarotidVantor"));
    }

    // The rows in mixed case show that case is ignored. "mp" is there because it begins "mp4": a
    // match on part of an extension would wrongly give it a type. An extension that is not known
    // gives an empty list.
    void documentTypesOfExtensions_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("types");
        const QStringList recording{QStringLiteral("StiffnessAndIMT")};
        const QStringList image{QStringLiteral("IMT"), QStringLiteral("Plaque")};
        QTest::newRow("mp4") << QStringLiteral("mp4") << recording;
        QTest::newRow("MOV") << QStringLiteral("MOV") << recording;
        QTest::newRow("dcm") << QStringLiteral("dcm") << recording;
        // A file without an extension counts as a recording, not as unknown.
        QTest::newRow("no extension") << QString() << recording;
        QTest::newRow("empty extension") << QStringLiteral("") << recording;
        QTest::newRow("Tif") << QStringLiteral("Tif") << image;
        QTest::newRow("png") << QStringLiteral("png") << image;
        QTest::newRow("JPEG") << QStringLiteral("JPEG") << image;
        QTest::newRow("tiff") << QStringLiteral("tiff") << image;
        QTest::newRow("txt") << QStringLiteral("txt") << QStringList();
        QTest::newRow("mp") << QStringLiteral("mp") << QStringList();
    }

    void documentTypesOfExtensions()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, types);
        OVTCarotidVantor plugin;
        QCOMPARE(plugin.getPluginDocumentTypes(extension), types);
    }

    // Both lists run in the same order, so an index into the types also finds the friendly name:
    // index 0 is "StiffnessAndIMT" in one and "Stiffness and IMT" in the other.
    void documentFactory()
    {
        OVTCarotidVantor plugin;
        QCOMPARE(plugin.getPluginDocumentTypes(),
                 (QStringList{QStringLiteral("StiffnessAndIMT"), QStringLiteral("IMT"), QStringLiteral("Plaque")}));
        QCOMPARE(plugin.getPluginDocumentFriendlyTypes(),
                 (QStringList{QStringLiteral("Stiffness and IMT"), QStringLiteral("IMT"), QStringLiteral("Plaque")}));
    }

    // Each row ties together the three ways a document class is known: its number, its type string
    // and its C++ class name.
    void documentsByMagicAndType_data()
    {
        QTest::addColumn<uint>("magic");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("stiffness") << 0x1502BA35u << QStringLiteral("StiffnessAndIMT")
                                   << QByteArray("OVTCarotidDocumentStiffnessAndIMT");
        QTest::newRow("IMT") << 0x1502BA36u << QStringLiteral("IMT") << QByteArray("OVTCarotidDocumentIMT");
        QTest::newRow("plaque") << 0x1502BA40u << QStringLiteral("Plaque") << QByteArray("OVTCarotidDocumentPlaque");
    }

    void documentsByMagicAndType()
    {
        QFETCH(uint, magic);
        QFETCH(QString, type);
        QFETCH(QByteArray, className);
        OVTCarotidVantor plugin;
        // The caller owns what is made: the document has no parent, so here the unique_ptr is what
        // deletes it.
        std::unique_ptr<StudyDocument> byMagic(plugin.createPluginStudyDocument(magic));
        QVERIFY(byMagic);
        QCOMPARE(QByteArray(byMagic->metaObject()->className()), className);
        QCOMPARE(byMagic->getClassMagic(), magic);
        QCOMPARE(byMagic->getDocumentType(), type);
        QVERIFY(!byMagic->parent());
        std::unique_ptr<StudyDocument> byType(plugin.createPluginStudyDocument(type));
        QVERIFY(byType);
        QCOMPARE(QByteArray(byType->metaObject()->className()), className);
        QVERIFY(!byType->parent());
        // Through the study's loader too: the plug-in is its document factory.
        const DocumentFactory* factory = &plugin;
        // The pointer is const, which holds the making of documents to a const method.
        std::unique_ptr<StudyDocument> made(factory->createPluginStudyDocument(magic));
        QCOMPARE(QByteArray(made->metaObject()->className()), className);

        MessageCatcher log;
        // Unlike extensions, type strings are matched with their case: "IMT" makes a document,
        // while "imt" gives null and logs an error.
        QVERIFY(!plugin.createPluginStudyDocument(type.toLower()));
        QVERIFY(log.contains(QStringLiteral("OVTCarotidVantor::createPluginStudyDocument()\nERROR: unrecognized document type: ")
                             + type.toLower()));
    }

    // An unknown number gives null without a message, whereas an unknown type string is logged. A
    // caller that goes by number has to check the result itself.
    void unknownMagicMakesNothing()
    {
        OVTCarotidVantor plugin;
        MessageCatcher log;
        QVERIFY(!plugin.createPluginStudyDocument(0x12345678u));
        QVERIFY(!plugin.createPluginStudyDocument(0u));
        QVERIFY(log.messages().isEmpty());
    }

    // The rows pin down one rule. A stored map that has every default key comes back untouched,
    // old version included. If at least one key is missing, the missing ones are filled in from
    // the defaults, the stored values are kept, and the version becomes the current one.
    void settingsMerge_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("expected");
        QVariantMap onlyRecording{{"recordingTime", 20}};
        QVariantMap recordingAdded = defaults();
        recordingAdded.insert("recordingTime", 20);
        QTest::newRow("one key") << onlyRecording << recordingAdded;

        // Nothing is missing here, so "4.0" stays "4.0" and the width of 12 is kept.
        QVariantMap complete = defaults();
        complete.insert("version", QStringLiteral("4.0"));
        complete.insert("bmodeRoiWidth", 12);
        QTest::newRow("complete, older version") << complete << complete;

        QVariantMap lacking = complete;
        lacking.remove("grayLevelNormalization");
        // The same map short of one key: the key comes back with its default of true, the width
        // stays 12, and the version goes from "4.0" to "5.0".
        QVariantMap lackingMerged = complete;
        lackingMerged.insert("version", QStringLiteral("5.0"));
        QTest::newRow("one key missing") << lacking << lackingMerged;

        // A key the defaults do not know is neither dropped nor a reason to merge, so the version
        // stays "4.0" here too.
        QVariantMap extra = complete;
        extra.insert("lastView", QStringLiteral("kept"));
        QTest::newRow("unknown key kept") << extra << extra;

        QVariantMap noVersion = defaults();
        noVersion.remove("version");
        QTest::newRow("version missing") << noVersion << defaults();

        QTest::newRow("empty file") << QVariantMap() << defaults();
    }

    void settingsMerge()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, expected);
        // Written directly and not through setPluginSettings(), so that partial and older maps
        // reach the disk exactly as given.
        QVERIFY(storage::ObjectIO::exportObject(stored, settingsPath()));
        // Taken before the plug-in exists, so a write from its constructor would show up as well
        // as one from the read.
        const QByteArray before = readFile(settingsPath());
        OVTCarotidVantor plugin;
        QCOMPARE(plugin.getPluginSettings(), expected);
        // Reading never writes.
        QCOMPARE(readFile(settingsPath()), before);
    }

    // The file is looked for before and after the read: neither building the plug-in nor asking
    // for its settings may create it.
    void settingsWithoutFileAreTheDefaults()
    {
        OVTCarotidVantor plugin;
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(plugin.getPluginSettings(), defaults());
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void settingsAreWrittenAndReset()
    {
        OVTCarotidVantor plugin;
        QSignalSpy changed(&plugin, &OVTCarotidVantor::settingsChanged);
        QVariantMap settings = defaults();
        settings.insert("recordingTime", 30);
        QVERIFY(plugin.setPluginSettings(settings));
        // One signal for one successful save. The count is checked again at the end, because the
        // spy keeps adding up.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(plugin.getPluginSettings(), settings);

        plugin.resetPluginSettings();
        // A reset deletes the file instead of writing the defaults into it; the defaults then come
        // from there being no file. It sends no settingsChanged, so the count stays at 1.
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(plugin.getPluginSettings(), defaults());
        QCOMPARE(changed.count(), 1);
    }

    void settingsWriteFailureKeepsTheFile()
    {
        OVTCarotidVantor plugin;
        // A good save first, so that the failing one has a file to leave alone. The spy is made
        // after it and does not count its signal.
        QVERIFY(plugin.setPluginSettings(defaults()));
        QSignalSpy changed(&plugin, &OVTCarotidVantor::settingsChanged);
        // A value the stream cannot write fails the save, and the file stays as it was.
        QVariantMap unwritable = defaults();
        unwritable.insert("object", QVariant::fromValue<QObject*>(&plugin));
        QVERIFY(!plugin.setPluginSettings(unwritable));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(plugin.getPluginSettings(), defaults());
    }

    // Settings are edited only with the right to edit them; the whole-study report needs the right to
    // read the archive and always ends with its completion signal.
    void rights_data()
    {
        QTest::addColumn<quint32>("permissions");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("edits");
        QTest::newRow("user") << quint32(User::userPermissions) << true << true;
        QTest::newRow("settings only") << quint32(User::CAN_EDIT_SETTINGS) << true << true;
        QTest::newRow("reader") << quint32(User::readOnlyPermissions) << true << false;
        // The permissions of this row are not used, since no login takes place.
        QTest::newRow("nobody logged in") << quint32(0) << false << false;
    }

    void rights()
    {
        QFETCH(quint32, permissions);
        QFETCH(bool, loggedIn);
        QFETCH(bool, edits);
        // The stored 15 differs from the default 10, so a refused save can be told apart from one
        // that wrote the defaults.
        QVariantMap stored = defaults();
        stored.insert("recordingTime", 15);
        QVERIFY(storage::ObjectIO::exportObject(stored, settingsPath()));
        // init() has already logged in an operator with user rights. Without this logout the row
        // with nobody logged in would still be allowed to edit.
        authenticationManager()->logout();
        if (loggedIn)
            QVERIFY(loginWith(permissions));

        OVTCarotidVantor plugin;
        QSignalSpy changed(&plugin, &OVTCarotidVantor::settingsChanged);
        QCOMPARE(plugin.setPluginSettings(defaults()), edits);
        QCOMPARE(changed.count(), edits ? 1 : 0);
        // With the right to edit, the 15 has been replaced by the default 10; without it, the 15
        // is still what the file gives.
        QCOMPARE(plugin.getPluginSettings(), edits ? defaults() : stored);
        plugin.resetPluginSettings();
        // The same right governs the reset: allowed, it removes the file; refused, it leaves the
        // file in place.
        QCOMPARE(QFile::exists(settingsPath()), !edits);

        QSignalSpy reported(&plugin, &OVTPluginInterface::exportStudyReportComplete);
        // The study is empty, and the export fails in each row. It still signals completion
        // exactly once, with false, so whoever waits for the signal gets an answer and not only
        // the return value.
        StudyEntity study;
        QVERIFY(!plugin.exportStudyReport(&study, QUrl::fromLocalFile(QDir::temp().filePath("report.pdf"))));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().first().toBool(), false);
    }

    // The smallest diameter region, 40 by 30, is the same bound that regionHelpers() holds
    // isValidRoi() to, so the two have to change together.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("diameterCalibrationMin") << QByteArray("diameterCalibrationMin") << QVariant(1.0);
        QTest::newRow("diameterCalibrationMax") << QByteArray("diameterCalibrationMax") << QVariant(100.0);
        QTest::newRow("diameterRoiMinWidth") << QByteArray("diameterRoiMinWidth") << QVariant(40);
        QTest::newRow("diameterRoiMinHeight") << QByteArray("diameterRoiMinHeight") << QVariant(30);
        QTest::newRow("diameterRoiMaxWidth") << QByteArray("diameterRoiMaxWidth") << QVariant(400);
        QTest::newRow("diameterRoiMaxHeight") << QByteArray("diameterRoiMaxHeight") << QVariant(400);
        QTest::newRow("dopplerCalibrationXMin") << QByteArray("dopplerCalibrationXMin") << QVariant(30.0);
        QTest::newRow("dopplerCalibrationXMax") << QByteArray("dopplerCalibrationXMax") << QVariant(500.0);
        QTest::newRow("dopplerCalibrationYMin") << QByteArray("dopplerCalibrationYMin") << QVariant(0.1);
        QTest::newRow("dopplerCalibrationYMax") << QByteArray("dopplerCalibrationYMax") << QVariant(5.0);
        QTest::newRow("dopplerRoiMinWidth") << QByteArray("dopplerRoiMinWidth") << QVariant(40);
        QTest::newRow("dopplerRoiMinHeight") << QByteArray("dopplerRoiMinHeight") << QVariant(30);
        QTest::newRow("dopplerRoiMaxWidth") << QByteArray("dopplerRoiMaxWidth") << QVariant(1100);
        QTest::newRow("dopplerRoiMaxHeight") << QByteArray("dopplerRoiMaxHeight") << QVariant(500);
        QTest::newRow("systolicPressureMinValue") << QByteArray("systolicPressureMinValue") << QVariant(70);
        QTest::newRow("systolicPressureMaxValue") << QByteArray("systolicPressureMaxValue") << QVariant(200);
        QTest::newRow("diastolicPressureMinValue") << QByteArray("diastolicPressureMinValue") << QVariant(50);
        QTest::newRow("diastolicPressureMaxValue") << QByteArray("diastolicPressureMaxValue") << QVariant(120);
    }

    void limits()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        OVTCarotidVantor plugin;
        const QMetaObject* meta = plugin.metaObject();
        // Looked up by name, as a QML binding does; a renamed property gives -1 here and would
        // otherwise break the views only when they run.
        const int index = meta->indexOfProperty(property.constData());
        QVERIFY(index >= 0);
        // A constant property sends no change signal, so a view that has read a limit is not told
        // of a new one.
        QVERIFY(meta->property(index).isConstant());
        QCOMPARE(plugin.property(property.constData()), value);
    }

    void regionHelpers()
    {
        // QRect takes both corners as inside the rectangle: columns 10 to 59 make a width of 50,
        // and rows 20 to 79 a height of 60. A conversion by plain subtraction would lose one of
        // each.
        const QRect rect(QPoint(10, 20), QPoint(59, 79));
        const ROI_int roi = OVTCarotidVantor::roiFromRect(rect);
        QCOMPARE(roi, (ROI_int{10, 20, 50, 60}));
        QCOMPARE(OVTCarotidVantor::rectFromRoi(roi), rect);

        QImage image(100, 90, QImage::Format_ARGB32);
        // The view points at the image's own pixels and copies nothing, so it can be used only as
        // long as the image lives and keeps its buffer.
        const ImageBGRA view = OVTCarotidVantor::qImageToImageBGRA(image);
        QCOMPARE(view.width, 100);
        QCOMPARE(view.height, 90);
        QCOMPARE(static_cast<const uchar*>(view.data), image.constBits());
        // A region may fill the picture exactly, because its right edge, 0 + 100, equals the
        // width. Moved one column to the right it ends at 101 and is refused.
        QVERIFY(OVTCarotidVantor::isValidRoi({0, 0, 100, 90}, view));
        QVERIFY(OVTCarotidVantor::isValidRoi({0, 0, 40, 30}, view));
        QVERIFY(!OVTCarotidVantor::isValidRoi({1, 0, 100, 90}, view));
        // One less than the smallest width of 40, and in the next check one less than the smallest
        // height of 30; the row above with 40 by 30 just passes.
        QVERIFY(!OVTCarotidVantor::isValidRoi({0, 0, 39, 30}, view));
        QVERIFY(!OVTCarotidVantor::isValidRoi({0, 0, 40, 29}, view));
        QVERIFY(!OVTCarotidVantor::isValidRoi({-1, 0, 40, 30}, view));
        // The right edge comes to 2147483640, which still fits a 32-bit int, and is refused for
        // lying far beyond the 100 columns.
        QVERIFY(!OVTCarotidVantor::isValidRoi({2147483600, 0, 40, 30}, view));
    }

    // A null study gives false and leaves the plug-in without a current study.
    void createStudyWithoutStudyIsRefused()
    {
        OVTCarotidVantor plugin;
        QVERIFY(!plugin.createStudy(nullptr, {QStringLiteral("clip.mp4")}, true, false));
        QVERIFY(!plugin.currentStudy());
    }

    void createStudyRefusedLeavesTheCurrentStudy()
    {
        // A reader may not write the archive: the base refuses, the study type is still set.
        authenticationManager()->logout();
        QVERIFY(loginWith(User::readOnlyPermissions));
        OVTCarotidVantor plugin;
        auto* current = new StudyEntity;
        plugin.setCurrentStudy(current);
        StudyEntity study;
        QVERIFY(!plugin.createStudy(&study, {QStringLiteral("clip.mp4")}, true, false));
        QCOMPARE(study.study_type(), QStringLiteral("Carotid_Vantor"));
        // The pointers are compared, so it is the very same study that is still current and not an
        // equal one.
        QCOMPARE(plugin.currentStudy(), current);
    }

    // The views reach the plug-in as "CAR" and its objects stay the plug-in's.
    void registersForQml()
    {
        QQmlEngine engine;
        OVTCarotidVantor plugin;
        plugin.registerProperties(engine.rootContext());
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("CAR")).value<QObject*>(), &plugin);
        QVERIFY(QMetaType::fromName("OVTAlgoImt*").isValid());
        // Ownership is stated outright because the QML engine may otherwise take over an object
        // without a parent, such as reviewDoc(), and delete it when it collects.
        QCOMPARE(QQmlEngine::objectOwnership(plugin.carotidResults()), QQmlEngine::CppOwnership);
        QCOMPARE(QQmlEngine::objectOwnership(plugin.dopplerResults()), QQmlEngine::CppOwnership);
        QCOMPARE(QQmlEngine::objectOwnership(plugin.reviewDoc()), QQmlEngine::CppOwnership);
        QCOMPARE(QQmlEngine::objectOwnership(&plugin), QQmlEngine::CppOwnership);
        // The tracker is cleared to its defaults: calibration 10 px/mm.
        QCOMPARE(plugin.carotidResults()->calibration(), 10.0f);

        QQmlComponent component(&engine);
        // Creating this object shows that the three document types can be made from QML and that
        // CAR and its properties can be bound. A type that was not registered makes create()
        // return null, and errorString() then names it.
        component.setData("import QtQml 2.15\nimport Nuvrel 1.0\n"
                          "QtObject { property var doc: OVTCarotidDocumentStiffnessAndIMT {}\n"
                          "           property var image: OVTCarotidDocumentIMT {}\n"
                          "           property var plaque: OVTCarotidDocumentPlaque {}\n"
                          "           property int threshold: CAR.imtThreshold\n"
                          "           property real zeroLine: CAR.dopplerZeroLine\n"
                          "           property var results: CAR.carotidResults }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(object->property("doc").value<QObject*>()));
        QVERIFY(qobject_cast<OVTCarotidDocumentIMT*>(object->property("image").value<QObject*>()));
        QVERIFY(qobject_cast<OVTCarotidDocumentPlaque*>(object->property("plaque").value<QObject*>()));
        // The bindings give the same start values that startState() reads from C++: a threshold of
        // 50 and a zero line of -1.
        QCOMPARE(object->property("threshold").toInt(), 50);
        QCOMPARE(object->property("zeroLine").toDouble(), -1.0);
        QCOMPARE(object->property("results").value<QObject*>(), plugin.carotidResults());
        // A collection leaves the plug-in's objects alone.
        object.reset();
        // The object that referred to the results is deleted first, so nothing in QML holds them
        // any more. The engine deletes what it collects through deleteLater(), and no event loop
        // runs here, so the deferred deletes are sent by hand. Only after that would a wrongly
        // owned object be gone when the next lines use it.
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(plugin.carotidResults()->calibration(), 10.0f);
        QVERIFY(plugin.reviewDoc());
    }

    // The state before registerProperties(), a study or a setter has been called. A zero line of
    // -1 lies outside the picture's rows, so it cannot be taken for one that was found.
    void startState()
    {
        OVTCarotidVantor plugin;
        QCOMPARE(plugin.imtThreshold(), 50);
        QCOMPARE(plugin.fps(), -1.0);
        QVERIFY(!plugin.enableDoppler());
        QVERIFY(!plugin.isReviewMode());
        QCOMPARE(plugin.dopplerZeroLine(), -1.0);
        QCOMPARE(plugin.currentReviewDocId(), -1);
        QVERIFY(!plugin.currentStudy());
        // The review document exists without any study and has no parent, so no parent object will
        // delete it.
        QVERIFY(qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(plugin.reviewDoc()));
        QVERIFY(!plugin.reviewDoc()->parent());
    }
};

// The class is declared in a .cpp file, so the code moc generates for it has to be included below,
// after the declaration it needs.
OVT_TEST_MAIN(TestOVTCarotidVantor)
#include "tst_ovtcarotidvantor.moc"
