/*
 * Checks how the settings service combines built-in defaults with what lies in the data folder:
 * flags from a JSON config file, and general and advanced settings from files written through
 * ObjectIO. The config file has to exist before SettingsManager::init(), which is where its
 * content is taken up and reported. The setting maps are looked at after it, through
 * settingsManager(), and compared with the static default maps. The fixture ends the instance,
 * resets the flags and recreates the folder before each test, so no test depends on what another
 * one stored.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "settings/configflags.h"
#include "settings/objectio.h"
#include "settings/settingsmanager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace ovt::test;

namespace {

// Kept in the order in which the keys of ConfigFlags::defaults() come, because flagDefaults()
// compares the two lists element by element.
const char* const onByDefault[] = {"CHECK_DATABASE_VERSION", "DOPPLER_PEAKS", "ENABLE_ACCESSIBILITY",
                                   "USE_CUSTOM_TAGS"};

} // namespace

// The test object is the parent handed to most SettingsManager::init() calls. It outlives the
// single tests, so an instance would carry over to the next one if the fixture did not end it.
class TestSettingsManager : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each data row too, so the rows of configJson() and
    // generalSettings() cannot see each other's files.
    void init()
    {
        SettingsManager::uninit();
        // The flags can be read through ConfigFlags without an instance, so they are reset
        // separately. A row that adds MY_OWN_FLAG must not leave it to the next one.
        ConfigFlags::reset();
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
    }

    // QtTest runs this after a failed test as well. After lifecycle() there is no instance left,
    // so uninit() must also accept being called with none.
    void cleanup() { SettingsManager::uninit(); }

    void flagDefaults()
    {
        // Has to exist before SettingsManager::init(), since the missing file is reported during
        // that call.
        MessageCatcher catcher;
        SettingsManager::init(this, nullptr);
        QVERIFY(settingsManager());
        QVERIFY(catcher.contains(QStringLiteral("Config file not found:")));

        const QStringList names = ConfigFlags::defaults().keys();
        // Adding or removing a default flag fails here first, and the number must then be changed
        // along with onByDefault if the flag is on.
        QCOMPARE(names.size(), 32);
        QStringList on;
        for (const QString& name : names) {
            const QVariant value = settingsManager()->getConfigSettingValue(name);
            // toBool() alone would also accept text such as "true", so the exact type is checked
            // first.
            QCOMPARE(value.metaType(), QMetaType::fromType<bool>());
            if (value.toBool())
                on << name;
        }
        QStringList expected;
        for (const char* name : onByDefault)
            expected << QLatin1String(name);
        QCOMPARE(on, expected);
        QVERIFY(!settingsManager()->getConfigSettingValue(QStringLiteral("NO_SUCH_FLAG")).isValid());
        // Names are case-sensitive: AUTO_LOGIN is a flag, its lower-case form is unknown and gives
        // an invalid value.
        QVERIFY(!settingsManager()->getConfigSettingValue(QStringLiteral("auto_login")).isValid());
    }

    void configJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariantMap>("expected"); // flags to check; an invalid value means absent
        QTest::addColumn<QString>("message");

        // One file shows all three outcomes: AUTO_LOGIN changes from its default false,
        // MY_OWN_FLAG is new, and DOPPLER_PEAKS, which the file does not name, stays true.
        QTest::newRow("override and add")
            << QByteArray(R"({"AUTO_LOGIN": true, "MY_OWN_FLAG": false})")
            << QVariantMap{{"AUTO_LOGIN", true}, {"MY_OWN_FLAG", false}, {"DOPPLER_PEAKS", true}}
            << QStringLiteral("Adding new config setting:");
        QTest::newRow("override reported") << QByteArray(R"({"DOPPLER_PEAKS": false})")
                                           << QVariantMap{{"DOPPLER_PEAKS", false}}
                                           << QStringLiteral("Updating config setting:");
        // Values from the file are not forced to bool, so code reading a flag by value can meet
        // text, numbers or lists.
        QTest::newRow("any JSON type") << QByteArray(R"({"ENABLE_PROBES": "yes", "LIMIT": 3, "LIST": [1]})")
                                       << QVariantMap{{"ENABLE_PROBES", QStringLiteral("yes")},
                                                      {"LIMIT", 3.0},
                                                      {"LIST", QVariantList{1.0}}}
                                       << QStringLiteral("Adding new config setting:");
        // Valid JSON, but the top level must be an object. The AUTO_LOGIN inside the array is
        // ignored and the default false remains.
        QTest::newRow("array") << QByteArray(R"([{"AUTO_LOGIN": true}])")
                               << QVariantMap{{"AUTO_LOGIN", false}} << QStringLiteral("Invalid JSON format in");
        QTest::newRow("malformed") << QByteArray(R"({"AUTO_LOGIN": tru)")
                                   << QVariantMap{{"AUTO_LOGIN", false}} << QStringLiteral("Invalid JSON format in");
    }

    void configJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QVariantMap, expected);
        QFETCH(QString, message);
        QVERIFY(writeFile(SettingsManager::configFilePath(), json));

        MessageCatcher catcher;
        SettingsManager::init(this, nullptr);
        // On failure the caught messages are printed, which shows at once whether the text was
        // reworded or never logged.
        QVERIFY2(catcher.contains(message), qPrintable(catcher.messages().join(u'\n')));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(settingsManager()->getConfigSettingValue(it.key()), it.value());
    }

    // The file repeats the default true, so nothing changes and no update may be logged. The row
    // "override reported" is the counterpart, where false replaces true.
    void equalValueIsNoUpdate()
    {
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"DOPPLER_PEAKS": true})"));
        MessageCatcher catcher;
        SettingsManager::init(this, nullptr);
        QVERIFY(!catcher.contains(QStringLiteral("Updating config setting:")));
        QVERIFY(ConfigFlags::isOn(QStringLiteral("DOPPLER_PEAKS")));
    }

    void lifecycle()
    {
        QVERIFY(!settingsManager());
        // Declared before the first SettingsManager::init() because it owns the root context that
        // the service is given.
        QQmlEngine engine;
        auto* parent = new QObject;
        SettingsManager::init(parent, engine.rootContext());
        QVERIFY(settingsManager());
        QCOMPARE(settingsManager()->parent(), parent);
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("settingsManager")).value<QObject*>(),
                 settingsManager());
        SettingsManager::uninit();
        QVERIFY(!settingsManager());

        // A new instance can follow an ended one, and a null context is accepted when no QML is
        // involved.
        SettingsManager::init(parent, nullptr);
        delete parent; // the parent takes the instance with it
        QVERIFY(!settingsManager());
    }

    void generalSettings_data()
    {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<QVariantMap>("file");
        QTest::addColumn<QVariantMap>("expected");

        // QtTest calls the data function before init(), so the defaults are taken from a static
        // method that needs no instance.
        const QVariantMap defaults = SettingsManager::defaultGeneralSettings();
        QCOMPARE(defaults.value("version"), QVariant(QStringLiteral("5.0.1.125")));
        QCOMPARE(defaults.value("video_transcode_checked"), QVariant(true));

        QTest::newRow("no file") << false << QVariantMap() << defaults;

        QVariantMap one = defaults;
        one.insert("enable_accessibility", true);
        QTest::newRow("one key") << true << QVariantMap{{"enable_accessibility", true}} << one;

        QVariantMap older = defaults;
        older.insert("version", QStringLiteral("4.9.0.7"));
        // Nothing is missing, so the file is returned as it stands, with its old version 4.9.0.7.
        QTest::newRow("complete, older version") << true << older << older;

        QVariantMap stale = older;
        stale.remove("remember_last_used_protocol");
        QVariantMap restamped = older;
        restamped.insert("version", QStringLiteral("5.0.1.125"));
        // Filling in a missing key also raises the version: the same old settings without
        // remember_last_used_protocol come back complete and stamped 5.0.1.125.
        QTest::newRow("lacking one key, older version") << true << stale << restamped;

        QVariantMap extra = defaults;
        extra.insert("some_later_key", 12);
        QTest::newRow("further keys kept") << true << QVariantMap{{"some_later_key", 12}} << extra;
    }

    void generalSettings()
    {
        // This local flag hides the writeFile() helper inside the function; the file itself is
        // made by exportObject().
        QFETCH(bool, writeFile);
        QFETCH(QVariantMap, file);
        QFETCH(QVariantMap, expected);
        if (writeFile)
            QVERIFY(storage::ObjectIO::exportObject(file, SettingsManager::generalSettingsPath()));
        SettingsManager::init(this, nullptr);
        SettingsManager* manager = settingsManager();

        QCOMPARE(manager->getGeneralSettings(), expected);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(manager->getGeneralSettingValue(it.key()), it.value());
        QVERIFY(!manager->getGeneralSettingValue(QStringLiteral("no_such_key")).isValid());

        // Reading never writes the completed map back.
        QVariantMap onDisk;
        // importObject() reports whether it read a file, so in the row "no file" it must return
        // false, which also shows that reading created none. In the row with the raised version
        // the disk still holds 4.9.0.7.
        QCOMPARE(storage::ObjectIO::importObject(onDisk, SettingsManager::generalSettingsPath()), writeFile);
        QCOMPARE(onDisk, file);
    }

    void damagedGeneralFileIsCompleted()
    {
        QVERIFY(writeFile(SettingsManager::generalSettingsPath(), "\x00\x00\x00\x05garbage"));
        SettingsManager::init(this, nullptr);
        QCOMPARE(settingsManager()->getGeneralSettings(), SettingsManager::defaultGeneralSettings());
    }

    void writeAndReset()
    {
        SettingsManager::init(this, nullptr);
        SettingsManager* manager = settingsManager();

        QVariantMap settings = manager->getGeneralSettings();
        settings.insert("enable_keyboard_navigation", true);
        QVERIFY(manager->setGeneralSettings(settings));
        QCOMPARE(manager->getGeneralSettingValue(QStringLiteral("enable_keyboard_navigation")), QVariant(true));

        QVERIFY(manager->setAdvancedSettings({{"require_login_password", false}}));
        QCOMPARE(manager->getAdvancedSettingValue(QStringLiteral("require_login_password")), QVariant(false));

        // Resetting removes the file instead of writing defaults into it; the reads below then
        // fall back to the defaults.
        manager->resetGeneralSettings();
        manager->resetAdvancedSettings();
        QVERIFY(!QFile::exists(SettingsManager::generalSettingsPath()));
        QCOMPARE(manager->getGeneralSettings(), SettingsManager::defaultGeneralSettings());
        QCOMPARE(manager->getAdvancedSettings(), SettingsManager::defaultAdvancedSettings());
        manager->resetGeneralSettings(); // nothing there: nothing happens
        QVERIFY(!QFile::exists(SettingsManager::generalSettingsPath()));
    }

    void advancedDefaults()
    {
        SettingsManager::init(this, nullptr);
        const QVariantMap advanced = settingsManager()->getAdvancedSettings();
        // The extra parentheses keep the macro from splitting the braced map at its commas.
        QCOMPARE(advanced, (QVariantMap{{"require_login_password", true}, {"reset_code_suffix", "7"}}));
        QVERIFY(!advanced.contains("version"));

        // Written while the instance is already running, and seen by the next read. The advanced
        // settings are therefore not fixed at SettingsManager::init().
        QVERIFY(storage::ObjectIO::exportObject({{"other", 1}}, SettingsManager::advancedSettingsPath()));
        QCOMPARE(settingsManager()->getAdvancedSettings(),
                 (QVariantMap{{"other", 1}, {"require_login_password", true}, {"reset_code_suffix", "7"}}));
    }

    void writeWithoutFolderFails()
    {
        SettingsManager::init(this, nullptr);
        QVERIFY(storage::ObjectIO::exportObject({{"enable_accessibility", true}},
                                                SettingsManager::generalSettingsPath()));
        // With the folder gone, both setters must return false, and the final check makes sure
        // that the general one did not bring the folder and file back.
        removeDataFolder();
        QVERIFY(!settingsManager()->setGeneralSettings({{"enable_accessibility", false}}));
        QVERIFY(!settingsManager()->setAdvancedSettings({{"require_login_password", false}}));
        QVERIFY(!QFile::exists(SettingsManager::generalSettingsPath()));
    }

    void pluginUuidEmitsOnEveryWrite()
    {
        SettingsManager::init(this, nullptr);
        SettingsManager* manager = settingsManager();
        QVERIFY(manager->pluginUuid().isEmpty());
        QSignalSpy spy(manager, &SettingsManager::pluginUuidChanged);
        manager->setPluginUuid(QStringLiteral("{carotid}"));
        manager->setPluginUuid(QStringLiteral("{carotid}"));
        // The second write repeats the same value and still counts. Code connected to the signal
        // cannot take it as proof of a different uuid.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(manager->property("pluginUuid").toString(), QStringLiteral("{carotid}"));
    }
};

OVT_TEST_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
