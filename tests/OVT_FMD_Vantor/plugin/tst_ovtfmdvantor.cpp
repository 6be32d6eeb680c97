/*
 * Drives one plug-in object, without the plug-in manager, through the calls the program and its
 * QML views make. The object is created once, after the study archive is open, and shared by all
 * tests, so whatever a test leaves in it, such as a current study, reaches the next one. The
 * settings file and the login are shared too, but they are put back before each test function and
 * data row. Settings tests write or read the file directly beside the plug-in, which separates
 * what the plug-in returns from what is on disk. Study tests follow a creation from its refusals
 * to its completion signal.
 */
#include "ovt_testmain.h"
#include "ovt_testsupport.h"

#include "../../OVT_Common/study/studyfixture.h"

#include "algorithms/ovtalgodiameterbar.h"
#include "archive/ovt_nullvalue.h"
#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"
#include "doppler/ovtalgodoppler.h"
#include "plugin/fmdpluginsettings.h"
#include "plugin/ovtfmdvantor.h"
#include "settings/objectio.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

using namespace ovt::test;

namespace {

// The path where the tests expect the plug-in to keep its settings. The base name equals the
// plug-in code, FMD_Vantor_5, so the two have to change together.
QString settingsFile()
{
    return getDataLocationDirectory() + QStringLiteral("/FMD_Vantor_5.cfg");
}

// Writes the file without going through the plug-in, so neither its check of the map nor the
// operator's rights apply. The folder is made first, and mkpath also succeeds when it already
// exists.
bool writeSettingsFile(const QVariantMap& map)
{
    return QDir().mkpath(getDataLocationDirectory()) && storage::ObjectIO::exportObject(map, settingsFile());
}

// Gives the map as stored, before the plug-in fills in defaults, so a test can tell a completed
// reading from a changed file.
QVariantMap readSettingsFile()
{
    QVariantMap map;
    storage::ObjectIO::importObject(map, settingsFile());
    return map;
}

} // namespace

// The FMD plug-in as the program sees it: identity, document types and factory, QML registration,
// the constant limits, the settings file and study creation.
class TestOVTFMDVantor : public QObject
{
    Q_OBJECT

    std::unique_ptr<OVTFMDVantor> m_plugin;

private slots:
    void initTestCase()
    {
        QVERIFY(openStudyArchive(this));
        // A second operator with read-only permissions, used by the tests that expect a refusal.
        // The fixture's admin is the one logged in otherwise.
        QVERIFY(addOperator(QStringLiteral("reader"), User::readOnlyPermissions) > 0);
        m_plugin = std::make_unique<OVTFMDVantor>();
    }

    void cleanupTestCase()
    {
        // The plug-in goes before the archive it was created on, the reverse of the setup.
        m_plugin.reset();
        closeStudyArchive();
    }

    // Qt Test calls this before each test function and again before each data row, so a test may
    // log out or leave a settings file behind. QFile::remove does not delete a folder, so a test
    // that puts a folder at this path has to remove it itself.
    void init()
    {
        QFile::remove(settingsFile());
        QVERIFY(authenticationManager()->login(QStringLiteral("admin"), passwordOf(QStringLiteral("admin"))));
    }

    void identity()
    {
        QCOMPARE(m_plugin->getPluginUUID(), QUuid(QStringLiteral("{28bce87a-3526-4d5a-8524-e7fa3f0a763e}")));
        QCOMPARE(m_plugin->getPluginCode(), QStringLiteral("FMD_Vantor_5"));
        QCOMPARE(m_plugin->getPluginName(), QStringLiteral("FMD Vantor"));
        QCOMPARE(m_plugin->getPluginType(), QStringLiteral("FMD_Vantor"));
        QCOMPARE(m_plugin->getPluginColor(), QStringLiteral("#FF004E82"));
        QCOMPARE(m_plugin->getPluginVersionNumber(), QStringLiteral("5.0"));
        QCOMPARE(m_plugin->getPluginStudyExtension(), QStringLiteral("fmd"));
        QVERIFY(!m_plugin->pluginSupportsImages());
        const QImage icon = m_plugin->getPluginDashboardIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(256, 256));
        // Casting from a plain QObject goes through the meta-object, as it does for a loaded
        // plug-in, so this fails if the interface is inherited but not declared to Qt. The next
        // check asks for the same interface by its id.
        QVERIFY(qobject_cast<OVTPluginInterface*>(static_cast<QObject*>(m_plugin.get())));
        QVERIFY(m_plugin->qt_metacast(OVTPluginInterface_iid));
        QVERIFY(m_plugin->inherits("OVTFMDVantor"));
    }

    // The acoustic alert: 16-bit mono PCM at 44.1 kHz, about 4.5 s long, at the address the view plays.
    void alertSound()
    {
        QFile file(QStringLiteral(":/OVT_FMD_Vantor/fmd_beep.wav"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray wav = file.readAll();
        QDataStream in(wav);
        // RIFF numbers are little-endian while QDataStream reads big-endian by default. Without
        // this line the sizes and the rate would come out byte-swapped.
        in.setByteOrder(QDataStream::LittleEndian);
        char tag[4];
        quint32 riffBytes = 0, formatBytes = 0, rate = 0, byteRate = 0, dataBytes = 0;
        quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
        // Raw reads take the four letters as they stand, with no length prefix. The array has no
        // terminating zero, hence the explicit length in each comparison.
        in.readRawData(tag, 4);
        QCOMPARE(QByteArray(tag, 4), QByteArray("RIFF"));
        in >> riffBytes;
        in.readRawData(tag, 4);
        QCOMPARE(QByteArray(tag, 4), QByteArray("WAVE"));
        in.readRawData(tag, 4);
        QCOMPARE(QByteArray(tag, 4), QByteArray("fmt "));
        in >> formatBytes >> format >> channels >> rate >> byteRate >> blockAlign >> bits;
        // The data tag is expected right behind the format fields. That fixes the header at 12
        // bytes for RIFF and WAVE, 24 for the format chunk and 8 for the data tag and size, 44 in
        // all.
        in.readRawData(tag, 4);
        QCOMPARE(QByteArray(tag, 4), QByteArray("data"));
        in >> dataBytes;
        QCOMPARE(format, quint16(1));
        QCOMPARE(channels, quint16(1));
        QCOMPARE(rate, quint32(44100));
        QCOMPARE(bits, quint16(16));
        // The RIFF size leaves out its own tag and size field, 8 bytes, and the data size leaves
        // out the whole 44-byte header.
        QCOMPARE(riffBytes, quint32(wav.size() - 8));
        QCOMPARE(dataBytes, quint32(wav.size() - 44));
        // Two bytes make one mono sample. 4.5 s at 44100 Hz are 198450 samples, so the data size
        // must be 396900 bytes and the file 396944.
        QCOMPARE(dataBytes / 2 / double(rate), 4.5);
        QVERIFY(!QFile::exists(QStringLiteral(":/OVT_FMD_Vantor/sounds/alert.wav")));
    }

    // Qt Test pairs this with views() by name and runs that once for each row. An unknown type is
    // expected to give an empty address, and types are matched with their case.
    void views_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("review");
        QTest::newRow("FMD") << "FMD" << "qrc:/OVT_FMD_Vantor/qml/FMD_Review_FMD.qml";
        QTest::newRow("Vasodilation") << "Vasodilation" << "qrc:/OVT_FMD_Vantor/qml/FMD_Review_Vasodilation.qml";
        QTest::newRow("lower case") << "fmd" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("carotid") << "IMT" << "";
    }
    void views()
    {
        QFETCH(QString, type);
        QFETCH(QString, review);
        QCOMPARE(m_plugin->getPluginReviewQMLFile(type), review);
        QCOMPARE(m_plugin->getPluginAnalysisQMLFile(), QStringLiteral("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml"));
        QCOMPARE(m_plugin->getPluginSettingsQMLFile(), QStringLiteral("qrc:/OVT_FMD_Vantor/qml/FMD_Settings.qml"));
    }

    // The extension is matched without regard to case and without a dot. An empty or null
    // extension counts as no filter and gives both types, whereas an unsuitable one gives an empty
    // list.
    void documentTypesByExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("types");
        const QStringList both{"FMD", "Vasodilation"};
        QTest::newRow("mp4") << "mp4" << both;
        QTest::newRow("MP4") << "MP4" << both;
        QTest::newRow("Avi") << "Avi" << both;
        QTest::newRow("dcm") << "dcm" << both;
        QTest::newRow("mov") << "mov" << both;
        QTest::newRow("no extension") << "" << both;
        QTest::newRow("null") << QString() << both;
        QTest::newRow("png") << "png" << QStringList();
        QTest::newRow("mp4 with dot") << ".mp4" << QStringList();
        QTest::newRow("space") << " " << QStringList();
    }
    void documentTypesByExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, types);
        QCOMPARE(m_plugin->getPluginDocumentTypes(extension), types);
        QCOMPARE(m_plugin->getPluginDocumentTypes(), (QStringList{"FMD", "Vasodilation"}));
        QCOMPARE(m_plugin->getPluginDocumentFriendlyTypes(), (QStringList{"FMD", "Vasodilation"}));
        QCOMPARE(m_plugin->documentTypeFMD(), QStringLiteral("FMD"));
        QCOMPARE(m_plugin->documentTypeGTN(), QStringLiteral("Vasodilation"));
    }

    // Each row feeds both factories, the one by magic number and the one by type name. An empty
    // class name means that both must return null, so a refusing row needs a magic and a type that
    // are both unknown.
    void factory_data()
    {
        QTest::addColumn<uint>("magic");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("className");
        QTest::newRow("FMD") << 0x5DDE6BC4u << "FMD" << "OVTFMDDocumentFMD";
        QTest::newRow("vasodilation") << 0xD013A737u << "Vasodilation" << "OVTFMDDocumentGTN";
        QTest::newRow("carotid stiffness") << 0x1502BA35u << "StiffnessAndIMT" << "";
        QTest::newRow("zero, empty") << 0u << "" << "";
        QTest::newRow("case") << 0u << "fmd" << "";
        QTest::newRow("GTN is no type") << 0u << "GTN" << "";
    }
    void factory()
    {
        QFETCH(uint, magic);
        QFETCH(QString, type);
        QFETCH(QString, className);
        // Both objects are made before the first pass, then each pass takes ownership of one
        // through the unique_ptr.
        for (StudyDocument* made : {m_plugin->createPluginStudyDocument(magic), m_plugin->createPluginStudyDocument(type)}) {
            std::unique_ptr<StudyDocument> document(made);
            if (className.isEmpty()) {
                QVERIFY(!document);
                continue;
            }
            QVERIFY(document);
            QCOMPARE(QString::fromLatin1(document->metaObject()->className()), className);
            // With no parent the document belongs to the caller, which is why the unique_ptr may
            // delete it.
            QVERIFY(!document->parent());
            QCOMPARE(document->getDocumentType(), type);
            QCOMPARE(document->getClassMagic(), quint32(magic));
            // The study's loader casts by the documents' interface id.
            QObject* object = document.get();
            QCOMPARE(qobject_cast<StudyDocument*>(object), document.get());
            QVERIFY(object->qt_metacast(StudyDocument_iid));
        }
    }

    void registersForQml()
    {
        QQmlEngine engine;
        // The name must be free beforehand, otherwise the comparison after registration would
        // prove nothing.
        QVERIFY(!engine.rootContext()->contextProperty(QStringLiteral("FMD")).isValid());
        m_plugin->registerProperties(engine.rootContext());
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("FMD")).value<QObject*>(), m_plugin.get());
        // A lookup by name finds a type only once it is registered with the meta-type system, and
        // the pointer type is a type of its own, so the star belongs to the name.
        QVERIFY(QMetaType::fromName("OVTAlgoDiameterBar*").isValid());
        QVERIFY(QMetaType::fromName("OVTAlgoDoppler*").isValid());

        QQmlComponent component(&engine);
        // The snippet creates both document types from the Nuvrel module and reads the plug-in
        // through the context name FMD. Its results are kept in properties, so a missing type,
        // method or constant shows up in the values read below.
        component.setData("import QtQuick 2.0\nimport Nuvrel 1.0\n"
                          "QtObject { property var fmd: OVTFMDDocumentFMD {} property var gtn: OVTFMDDocumentGTN {}\n"
                          " property string types: fmd.getDocumentType() + '/' + gtn.getDocumentType()\n"
                          " property real upper: FMD.vasodilationTimeMaxGTN\n"
                          " property var tracker: FMD.diameterResults }",
                          QUrl());
        // The object is declared after the component and the engine, so it is destroyed before
        // them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("types").toString(), QStringLiteral("FMD/Vasodilation"));
        QCOMPARE(object->property("upper").toInt(), 1500);
        QCOMPARE(object->property("tracker").value<QObject*>(), m_plugin->diameterResults());
        // The plug-in stays the program's.
        QCOMPARE(QQmlEngine::objectOwnership(m_plugin.get()), QQmlEngine::CppOwnership);
    }

    void constants_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        const QList<std::pair<const char*, double>> table{
            {"diameterCalibrationMin", 3},      {"diameterCalibrationMax", 100},   {"diameterRoiMinWidth", 40},
            {"diameterRoiMinHeight", 30},       {"diameterRoiMaxWidth", 400},      {"diameterRoiMaxHeight", 400},
            {"dopplerCalibrationXMin", 30},     {"dopplerCalibrationXMax", 500},   {"dopplerCalibrationYMin", 0.1},
            {"dopplerCalibrationYMax", 5.0},    {"dopplerRoiMinWidth", 40},        {"dopplerRoiMinHeight", 30},
            {"dopplerRoiMaxWidth", 1100},       {"dopplerRoiMaxHeight", 500},      {"systolicPressureMinValue", 70},
            {"systolicPressureMaxValue", 200},  {"diastolicPressureMinValue", 50}, {"diastolicPressureMaxValue", 120},
            {"baselineTimeMinFMD", 5},          {"baselineTimeAlertFMD", 20},      {"baselineTimeMaxFMD", 180},
            {"baselineTimeDefaultFMD", 60},     {"ischemiaTimeMinFMD", 0},         {"ischemiaTimeAlertFMD", 0},
            {"ischemiaTimeMaxFMD", 420},        {"ischemiaTimeDefaultFMD", 300},   {"vasodilationTimeMinFMD", 5},
            {"vasodilationTimeAlertFMD", 120},  {"vasodilationTimeMaxFMD", 1200},  {"vasodilationTimeDefaultFMD", 240},
            {"baselineTimeMinGTN", 5},          {"baselineTimeAlertGTN", 20},      {"baselineTimeMaxGTN", 300},
            {"baselineTimeDefaultGTN", 60},     {"vasodilationTimeMinGTN", 5},     {"vasodilationTimeAlertGTN", 1},
            {"vasodilationTimeMaxGTN", 1500},   {"vasodilationTimeDefaultGTN", 240},
        };
        // Guards against a limit being dropped from the table, which would otherwise just mean one
        // row fewer. A new limit needs its row and this number raised.
        QCOMPARE(table.size(), 38);
        for (const auto& [name, value] : table)
            QTest::newRow(name) << QString::fromLatin1(name) << value;
    }
    void constants()
    {
        QFETCH(QString, name);
        QFETCH(double, value);
        const QMetaObject* meta = m_plugin->metaObject();
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        // indexOfProperty gives -1 for an unknown name, so a renamed property stops here before
        // its details are read.
        QVERIFY(index >= 0);
        const QMetaProperty property = meta->property(index);
        QVERIFY(property.isConstant());
        QVERIFY(!property.isWritable());
        // The expected type is derived from the name: calibration limits are doubles, the others
        // ints. So dopplerCalibrationYMin must be a double holding 0.1 and baselineTimeMinFMD an
        // int holding 5. A new fractional limit without Calibration in its name would need this
        // rule extended.
        const bool isDouble = name.contains(QLatin1String("Calibration"));
        QCOMPARE(property.metaType(), isDouble ? QMetaType::fromType<double>() : QMetaType::fromType<int>());
        QCOMPARE(property.read(m_plugin.get()).toDouble(), value);
    }

    // The limits come after the pressure limits, in table order; the read-write properties notify.
    void propertyOrderAndNotifiers()
    {
        const QMetaObject* meta = m_plugin->metaObject();
        // Property indexes follow the order of declaration in a class, so comparing two indexes
        // compares their places.
        QVERIFY(meta->indexOfProperty("diastolicPressureMaxValue") < meta->indexOfProperty("baselineTimeMinFMD"));
        QVERIFY(meta->indexOfProperty("vasodilationTimeMaxGTN") < meta->indexOfProperty("vasodilationTimeDefaultGTN"));
        for (const char* name : {"dopplerZeroLine", "dopplerThreshold", "enableDoppler"}) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name));
            QVERIFY2(property.isWritable() && property.hasNotifySignal(), name);
        }
        QVERIFY(meta->property(meta->indexOfProperty("diameterResults")).isConstant());
        QVERIFY(meta->property(meta->indexOfProperty("dopplerResults")).isConstant());
        // Inherited members stay reachable under the same object.
        QVERIFY(meta->indexOfProperty("currentReviewDocId") >= 0);
        // indexOfMethod wants the normalized signature, with parameter types but no names or
        // spaces, so a changed parameter type fails here as well as a changed name.
        QVERIFY(meta->indexOfMethod("currentMeanDiameter(OVTGraphValues*,double)") >= 0);
        QVERIFY(meta->indexOfMethod("dopplerSetZeroLine(float)") >= 0);
    }

    void settingsWithoutAFileAreTheDefaults()
    {
        QCOMPARE(m_plugin->getPluginSettings(), FMDPluginSettings::defaults());
        const QVariantMap defaults = FMDPluginSettings::defaults();
        QCOMPARE(defaults.size(), 4);
        QCOMPARE(defaults.value("version"), QVariant(QStringLiteral("5.0")));
        QCOMPARE(defaults.value("plugin"), QVariant(QStringLiteral("FMD_Vantor_5")));
        QCOMPARE(defaults.value("bmodeRoiWidth"), QVariant(10));
        QCOMPARE(defaults.value("bmodeRoiHeight"), QVariant(8));
        // Asking for settings must not create the file, even though a full map was returned.
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // Each row holds the file as stored and the map the plug-in must return for it. Missing keys
    // are taken from the defaults and present ones win. The version is replaced only when
    // something had to be filled in.
    void settingsFileIsCompleted_data()
    {
        QTest::addColumn<QVariantMap>("file");
        QTest::addColumn<QVariantMap>("read");
        QTest::newRow("width only")
            << QVariantMap{{"bmodeRoiWidth", 12}}
            << QVariantMap{{"bmodeRoiWidth", 12}, {"bmodeRoiHeight", 8}, {"plugin", "FMD_Vantor_5"}, {"version", "5.0"}};
        QTest::newRow("complete, older version kept")
            << QVariantMap{{"bmodeRoiWidth", 11}, {"bmodeRoiHeight", 9}, {"plugin", "FMD_Vantor_5"}, {"version", "4.0"}}
            << QVariantMap{{"bmodeRoiWidth", 11}, {"bmodeRoiHeight", 9}, {"plugin", "FMD_Vantor_5"}, {"version", "4.0"}};
        // The height is missing, so it becomes 8 and the version goes from 4.0 to 5.0, while the
        // stored width of 11 stays.
        QTest::newRow("a key missing renews the version")
            << QVariantMap{{"bmodeRoiWidth", 11}, {"plugin", "FMD_Vantor_5"}, {"version", "4.0"}}
            << QVariantMap{{"bmodeRoiWidth", 11}, {"bmodeRoiHeight", 8}, {"plugin", "FMD_Vantor_5"}, {"version", "5.0"}};
        // Values are not rounded to whole numbers, and a key the defaults do not know is passed
        // through.
        QTest::newRow("fractions and other keys stay")
            << QVariantMap{{"bmodeRoiWidth", 10.5}, {"bmodeRoiHeight", 7.25}, {"plugin", "FMD_Vantor_5"},
                           {"version", "5.0"}, {"extra", true}}
            << QVariantMap{{"bmodeRoiWidth", 10.5}, {"bmodeRoiHeight", 7.25}, {"plugin", "FMD_Vantor_5"},
                           {"version", "5.0"}, {"extra", true}};
        QTest::newRow("empty map")
            << QVariantMap() << FMDPluginSettings::defaults();
    }
    void settingsFileIsCompleted()
    {
        QFETCH(QVariantMap, file);
        QFETCH(QVariantMap, read);
        QVERIFY(writeSettingsFile(file));
        QCOMPARE(m_plugin->getPluginSettings(), read);
        // Reading never writes back.
        QCOMPARE(readSettingsFile(), file);
    }

    void unreadableSettingsFileGivesTheDefaults()
    {
        // A folder at the file's path exists but cannot be opened as a file, which gives a read
        // failure that does not depend on file permissions.
        QVERIFY(QDir().mkpath(settingsFile()));
        QCOMPARE(m_plugin->getPluginSettings(), FMDPluginSettings::defaults());
        // The folder must go before a file can be written at the same path.
        QVERIFY(QDir().rmdir(settingsFile()));
        // The length is given because the bytes begin with zeros, and without it the array would
        // end at the first one. Four leading bytes and seven letters make 11.
        QVERIFY(ovt::test::writeFile(settingsFile(), QByteArray("\x00\x00\x00\x05garbage", 11)));
        QCOMPARE(m_plugin->getPluginSettings(), FMDPluginSettings::defaults());
    }

    // The plugin key decides whether a map is accepted: it must be this plug-in's code, in the
    // same case. A map without the key is refused like one of another plug-in.
    void onlyThisPluginsMapIsWritten_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<bool>("written");
        QTest::newRow("ours") << QVariantMap{{"plugin", "FMD_Vantor_5"}, {"bmodeRoiWidth", 14.5}} << true;
        QTest::newRow("no plugin key") << QVariantMap{{"bmodeRoiWidth", 14}} << false;
        QTest::newRow("carotid") << QVariantMap{{"plugin", "Carotid_Vantor_5"}, {"bmodeRoiWidth", 14}} << false;
        QTest::newRow("case") << QVariantMap{{"plugin", "fmd_vantor_5"}} << false;
        QTest::newRow("not a string") << QVariantMap{{"plugin", 5}} << false;
    }
    void onlyThisPluginsMapIsWritten()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(bool, written);
        // A complete file is put in place first, so a refused call can be told from one that
        // writes something else. The values differ from the defaults, so a removed file would show
        // too.
        const QVariantMap before{{"plugin", "FMD_Vantor_5"}, {"bmodeRoiWidth", 11}, {"bmodeRoiHeight", 9}, {"version", "5.0"}};
        QVERIFY(writeSettingsFile(before));
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::settingsChanged);
        QCOMPARE(m_plugin->setPluginSettings(settings), written);
        QCOMPARE(changed.count(), written ? 1 : 0);
        // Written unchanged and whole, or not at all.
        QCOMPARE(readSettingsFile(), written ? settings : before);
    }

    void resetRemovesTheFile()
    {
        QVERIFY(m_plugin->setPluginSettings(QVariantMap{{"plugin", "FMD_Vantor_5"}, {"bmodeRoiWidth", 20}}));
        // The spy starts after the setup call above, whose own signal would otherwise be counted.
        // A reset is expected to emit no settingsChanged, so a view has to read the settings again
        // by itself.
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::settingsChanged);
        m_plugin->resetPluginSettings();
        QVERIFY(!QFile::exists(settingsFile()));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_plugin->getPluginSettings(), FMDPluginSettings::defaults());
        // A second reset finds no file and must leave things as they are.
        m_plugin->resetPluginSettings();
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void aFailedWriteSignalsNothing()
    {
        // The folder blocks the path, so the map passes the plugin key check and the write itself
        // is what fails.
        QVERIFY(QDir().mkpath(settingsFile()));
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::settingsChanged);
        QVERIFY(!m_plugin->setPluginSettings(QVariantMap{{"plugin", "FMD_Vantor_5"}}));
        QCOMPARE(changed.count(), 0);
        // rmdir removes only an empty folder, so this also shows that the failed write left
        // nothing inside.
        QVERIFY(QDir().rmdir(settingsFile()));
    }

    // Changing and deleting the settings needs the right to edit settings; reading does not.
    void settingsChangesNeedTheEditRight_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("read-only operator") << "reader";
        QTest::newRow("nobody logged in") << "";
    }
    void settingsChangesNeedTheEditRight()
    {
        QFETCH(QString, user);
        const QVariantMap before{{"plugin", "FMD_Vantor_5"}, {"bmodeRoiWidth", 11}, {"bmodeRoiHeight", 9}, {"version", "5.0"}};
        // The helper writes past the plug-in, so the file is there whatever the operator may do.
        QVERIFY(writeSettingsFile(before));
        // An empty user name in the row means that nobody logs in again. The admin login returns
        // with init() before the next row.
        authenticationManager()->logout();
        if (!user.isEmpty())
            QVERIFY(authenticationManager()->login(user, passwordOf(user)));
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::settingsChanged);
        // Both refusals have to reach the log, since resetPluginSettings gives no result that is
        // looked at here.
        MessageCatcher log;
        QVERIFY(!m_plugin->setPluginSettings(QVariantMap{{"plugin", "FMD_Vantor_5"}, {"bmodeRoiWidth", 30}}));
        m_plugin->resetPluginSettings();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(readSettingsFile(), before);
        QCOMPARE(m_plugin->getPluginSettings(), before);
        QVERIFY(log.contains(QStringLiteral("OVTFMDVantor::setPluginSettings: the operator may not edit settings")));
        QVERIFY(log.contains(QStringLiteral("OVTFMDVantor::resetPluginSettings: the operator may not edit settings")));
    }

    void createStudyFailuresLeaveTheCurrentStudy()
    {
        // This study stands for the one open in the program. It is compared after each refusal to
        // show that a failed creation does not replace it.
        std::unique_ptr<StudyEntity> current(newStudy());
        m_plugin->setCurrentStudy(current.get());

        // No study: nothing to type, the base refuses with code 20.
        QVERIFY(!m_plugin->createStudy(nullptr, {QStringLiteral("file:///nowhere.mp4")}, true, false));
        QCOMPARE(m_plugin->studyCreationErrorNumber(), 20);
        QCOMPARE(m_plugin->currentStudy(), current.get());

        // A missing file: the type is set, the creation refused with code 21.
        std::unique_ptr<StudyEntity> missing(newStudy());
        QVERIFY(!m_plugin->createStudy(missing.get(), {QUrl::fromLocalFile(QDir::temp().filePath(
                                                           QStringLiteral("no-such-fmd-video.mp4"))).toString()},
                                       true, false));
        QCOMPARE(m_plugin->studyCreationErrorNumber(), 21);
        // The type is there although the creation failed, so it is set before the files are
        // checked. A caller must not take a set type as a sign of success.
        QCOMPARE(missing->study_type(), QStringLiteral("FMD_Vantor"));
        QCOMPARE(m_plugin->currentStudy(), current.get());

        // No right to write the archive.
        authenticationManager()->logout();
        QVERIFY(authenticationManager()->login(QStringLiteral("reader"), passwordOf(QStringLiteral("reader"))));
        // The reader can log in but has read-only permissions. No error number is compared here,
        // just the refusal and the unchanged current study.
        std::unique_ptr<StudyEntity> refused(newStudy());
        QVERIFY(!m_plugin->createStudy(refused.get(), {}, true, false));
        QCOMPARE(m_plugin->currentStudy(), current.get());
        // The plug-in outlives this test while the studies are deleted at its end, so it must let
        // go of the pointer first.
        m_plugin->setCurrentStudy(nullptr);
    }

    void aStartedCreationMakesTheStudyCurrent()
    {
        // The folder deletes itself with its contents when it goes out of scope, so it has to last
        // until the creation has completed.
        QTemporaryDir media;
        const QString video = media.filePath(QStringLiteral("brachial.mp4"));
        QVERIFY(ovt::test::writeFile(video, QByteArray(2048, 'v')));
        // A plain pointer, because a started creation makes the plug-in the study's parent, as
        // checked below.
        auto* study = newStudy();
        study->setPluginUUID(OVTFMDVantor::pluginUuid);
        // Both spies are in place before the call, since the study becomes current while
        // createStudy is still running.
        QSignalSpy complete(m_plugin.get(), &OVTPluginInterface::studyCreateComplete);
        QSignalSpy currentChanged(m_plugin.get(), &OVTPluginInterface::currentStudyChanged);
        QVERIFY(m_plugin->createStudy(study, {QUrl::fromLocalFile(video).toString()}, true, false));
        QCOMPARE(m_plugin->currentStudy(), study);
        QCOMPARE(study->parent(), m_plugin.get());
        QCOMPARE(study->study_type(), QStringLiteral("FMD_Vantor"));
        QCOMPARE(currentChanged.count(), 1);
        // Completion arrives later, through the event loop. wait() needs a new emission after it
        // is called, so this also requires that createStudy does not emit it before returning.
        QVERIFY(complete.wait(jobTimeoutMs));
        // The current study is cleared before the delete, so the plug-in keeps no pointer to a
        // deleted object. Deleting a QObject also takes it off its parent's list, so the plug-in
        // will not delete it a second time.
        m_plugin->setCurrentStudy(nullptr);
        delete study;
    }
};

OVT_TEST_MAIN(TestOVTFMDVantor)
#include "tst_ovtfmdvantor.moc"
