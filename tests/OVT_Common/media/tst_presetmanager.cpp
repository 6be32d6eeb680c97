/*
 * Checks how PresetManager keeps presets as files and finds them again. A save writes to a folder
 * named after the owner in lower case, in a file named from preset name and modality, while
 * lookups answer from what was last loaded. That is why tests call refresh between a save or
 * delete and the lookup. The last used preset of each modality is kept apart, in a JSON file in
 * the presets folder. Every test starts with an empty data folder.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "ovt_common.h"
#include "media/presetmanager.h"
#include "settings/objectio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>

using namespace ovt::test;

namespace {

// Mixes integer, double, text, a nested map and a string list, so that comparing a loaded preset
// with this one also checks that types and nesting survive the file.
QVariantMap preset(const QString& modality, const QString& name, int depth = 4)
{
    return {{"modalityType", modality},
            {"preset_name", name},
            {"depth", depth},
            {"roi", QVariantMap{{"x", 1.5}, {"y", 2}, {"size", QStringList{"a", "b"}}}}};
}

// Takes the owner as the folder is spelled on disk: a preset saved for "PROBES" is looked for
// under "probes".
QString presetFile(const QString& owner, const QString& fileName)
{
    return PresetManager::presetsFolder() + u'/' + owner + u'/' + fileName;
}

// Every file and folder below the data folder, relative to it.
QStringList dataTree()
{
    const QString root = getDataLocationDirectory();
    QStringList entries;
    // Hidden and system entries are included so that a leftover temporary file shows up too.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next().mid(root.size()));
    // The iterator promises no order, and two listings can be compared only when sorted.
    entries.sort();
    return entries;
}

} // namespace

class TestPresetManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Removed first to drop what an earlier test left, then created again because a save fails
        // without the data folder.
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
    }

    void saveAndFind()
    {
        PresetManager presets;
        QVERIFY(presets.savePreset(preset("M", "deep"), "deep", "PROBES"));
        QVERIFY(QFileInfo(presetFile("probes", "deep.M")).isFile());
        // Not reloaded until asked.
        QVERIFY(!presets.isPresetPresent("M", "deep"));

        presets.refresh();
        QVERIFY(presets.isPresetPresent("M", "deep"));
        // Modalities are matched with case, although owner folders are written in lower case.
        QVERIFY(!presets.isPresetPresent("m", "deep"));
        QCOMPARE(presets.getModalityPresets("M").toStringList(), QStringList{"deep"});
        QCOMPARE(presets.getModalityPreset("M", "deep"), preset("M", "deep"));
        QCOMPARE(presets.getModalityPreset("M", "shallow"), QVariantMap());

        // An existing file is replaced.
        QVERIFY(presets.savePreset(preset("M", "deep", 9), "deep", "PROBES"));
        presets.refresh();
        QCOMPARE(presets.getModalityPreset("M", "deep").value("depth"), QVariant(9));
        QCOMPARE(presets.getModalityPresets("M").toStringList(), QStringList{"deep"});
    }

    void listOrder()
    {
        PresetManager presets;
        // Saved in an order that differs from the expected list, so the list cannot merely repeat
        // the order of saving.
        for (const char* name : {"default", "b", "A"})
            QVERIFY(presets.savePreset(preset("car", name), name, "CAR"));
        QVERIFY(presets.savePreset(preset("car", "c"), "c", "Alpha"));
        QVERIFY(presets.savePreset(preset("fmd", "other"), "other", "FMD"));
        presets.refresh();
        // Folders "alpha" before "car", files A, b, default; "default" is not listed.
        QCOMPARE(presets.getModalityPresets("car").toStringList(), (QStringList{"c", "A", "b"}));
        // The preset left out of the list can still be found by name.
        QVERIFY(presets.isPresetPresent("car", "default"));
        QCOMPARE(presets.getModalityPresets("fmd").toStringList(), QStringList{"other"});
        QCOMPARE(presets.getModalityPresets("none").toStringList(), QStringList());
    }

    void withoutModality()
    {
        PresetManager presets;
        QVariantMap bare{{"preset_name", "bare"}, {"depth", 3}};
        QVERIFY(presets.savePreset(bare, "bare", "CAR"));
        // Without a modality the file name ends in the bare dot. The file is written, but no
        // lookup returns it.
        QVERIFY(QFileInfo(presetFile("car", "bare.")).isFile());
        presets.refresh();
        QVERIFY(!presets.isPresetPresent("", "bare"));
        QCOMPARE(presets.getModalityPreset("", "bare"), QVariantMap());
        QCOMPARE(presets.getModalityPresets("").toStringList(), QStringList());
    }

    void unreadablePreset()
    {
        PresetManager presets;
        MessageCatcher catcher;
        // A missing file gives an empty map and a logged message, the same result as for a preset
        // without content.
        QCOMPARE(presets.loadPreset(QFileInfo(presetFile("car", "absent.car"))), QVariantMap());
        QVERIFY(catcher.contains("preset NOT loaded"));

        // A damaged file loads as an empty map that no lookup finds; the others still load.
        QVERIFY(presets.savePreset(preset("car", "good"), "good", "CAR"));
        QFile damaged(presetFile("car", "bad.car"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x00\x00\x00\x05", 4);
        // Closed before the refresh so that the bytes are on disk when the folder is read.
        damaged.close();
        presets.refresh();
        QCOMPARE(presets.getModalityPresets("car").toStringList(), QStringList{"good"});
        QCOMPARE(presets.getModalityPreset("", ""), QVariantMap());
    }

    void deletePreset()
    {
        PresetManager presets;
        QVERIFY(!presets.deletePreset("PROBES", "M", "deep"));
        QVERIFY(presets.savePreset(preset("M", "deep"), "deep", "PROBES"));
        presets.refresh();
        QVERIFY(presets.deletePreset("PROBES", "M", "deep"));
        QVERIFY(!QFile::exists(presetFile("probes", "deep.M")));
        QVERIFY(!presets.deletePreset("PROBES", "M", "deep"));
        // Deleting touches the file alone. The loaded preset stays until the refresh, even though
        // a second delete already fails.
        QVERIFY(presets.isPresetPresent("M", "deep"));
        presets.refresh();
        QVERIFY(!presets.isPresetPresent("M", "deep"));
    }

    void noDataFolder()
    {
        removeDataFolder();
        PresetManager presets;
        QVERIFY(!presets.savePreset(preset("M", "deep"), "deep", "PROBES"));
        // A failed save must not create the data folder on the way.
        QVERIFY(!QFileInfo::exists(getDataLocationDirectory()));
        presets.loadPresets();
        QCOMPARE(presets.getModalityPresets("M").toStringList(), QStringList());
    }

    void failedWriteKeepsPreset()
    {
        PresetManager presets;
        QVERIFY(presets.savePreset(preset("M", "deep"), "deep", "PROBES"));
        const QByteArray before = readFile(presetFile("probes", "deep.M"));

        // A value the stream cannot write fails the save half way.
        QVariantMap broken = preset("M", "deep", 9);
        // A QObject pointer has no stream operator, so writing it fails. The map is written in key
        // order and "zz" sorts last, so the other values have already gone out by then.
        broken.insert("zz", QVariant::fromValue(static_cast<QObject*>(this)));
        QVERIFY(!presets.savePreset(broken, "deep", "PROBES"));
        QCOMPARE(readFile(presetFile("probes", "deep.M")), before);
        // Hidden files are listed as well: the failed save must leave no partial file beside the
        // old one.
        QCOMPARE(QDir(PresetManager::presetsFolder() + "/probes").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"deep.M"});
        presets.refresh();
        QCOMPARE(presets.getModalityPreset("M", "deep"), preset("M", "deep"));
    }

    void hostileNames_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("modality");

        // Owner, name and modality all become part of a path, so each is tried with parts that
        // would lead out of the owner's folder or make an unusable file name.
        QTest::newRow("owner climbs") << ".." << "x" << "M";
        QTest::newRow("owner is the presets folder") << "." << "x" << "M";
        QTest::newRow("owner empty") << "" << "x" << "M";
        QTest::newRow("owner with slash") << "car/../../x" << "x" << "M";
        QTest::newRow("name climbs") << "CAR" << "../../victim" << "M";
        QTest::newRow("name is ..") << "CAR" << ".." << "M";
        QTest::newRow("name with slash") << "CAR" << "a/b" << "M";
        QTest::newRow("name with backslash") << "CAR" << "a\\b" << "M";
        QTest::newRow("name with colon") << "CAR" << "a:b" << "M";
        QTest::newRow("name with line feed") << "CAR" << "a\nb" << "M";
        // Put together from pieces because a NUL inside the literal would end the string there.
        QTest::newRow("name with NUL") << "CAR" << QString("a") + QChar(0) + "b" << "M";
        QTest::newRow("name hidden") << "CAR" << ".hidden" << "M";
        QTest::newRow("name empty") << "CAR" << "" << "M";
        QTest::newRow("modality climbs") << "CAR" << "x" << "/../../victim";
        QTest::newRow("modality with ..") << "CAR" << "x" << "a..b";
    }

    void hostileNames()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, name);
        QFETCH(QString, modality);

        PresetManager presets;
        // Creates the "car" folder, so that a path such as car/../.. would really resolve; without
        // it the climbing names could fail for lack of a folder.
        QVERIFY(presets.savePreset(preset("M", "keep"), "keep", "CAR"));
        // A file outside the owner folders that a climbing name could overwrite or delete.
        QFile victim(getDataLocationDirectory() + "/victim.M");
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.close();
        const QStringList before = dataTree();

        MessageCatcher catcher;
        QVERIFY(!presets.savePreset(preset(modality, name), name, plugin));
        QVERIFY(catcher.contains("Preset refused"));
        // Deleting builds its path from the same three parts, so it has to refuse them too.
        QVERIFY(!presets.deletePreset(plugin, modality, name));
        // Compares names only: nothing was added, moved or removed anywhere below the data folder.
        QCOMPARE(dataTree(), before);
    }

    void fileNamesThatAreFine()
    {
        PresetManager presets;
        const QString name = QString::fromUtf8("Carotide gauche 5 cm (été) #2");
        // Spaces, brackets, accents and # are allowed in a name. A single dot in the modality is
        // too, unlike the two in a row refused above, and it is looked up as the whole "L7.car".
        QVERIFY(presets.savePreset(preset("L7.car", name), name, "PROBES"));
        presets.refresh();
        QCOMPARE(presets.getModalityPresets("L7.car").toStringList(), QStringList{name});
        QVERIFY(presets.deletePreset("PROBES", "L7.car", name));
    }

    void lastUsedOnFreshFolder()
    {
        PresetManager presets;
        QCOMPARE(presets.getLastUsedPreset("M"), QString());
        // Merely asking creates the file, with an empty object in it.
        QCOMPARE(readFile(PresetManager::presetsFolder() + "/last_used_preset.json"), QByteArray("{\n}\n"));
    }

    void lastUsed()
    {
        PresetManager presets;
        const QString path = PresetManager::presetsFolder() + "/last_used_preset.json";
        QVERIFY(presets.savePreset(preset("M", "deep"), "deep", "PROBES"));
        presets.refresh();

        presets.updateLastUsedPreset("M", "deep");
        QCOMPARE(readFile(path), QByteArray("{\n    \"M\": \"deep\"\n}\n"));
        QCOMPARE(presets.getLastUsedPreset("M"), QString("deep"));
        QCOMPARE(presets.getLastUsedPreset("N"), QString());

        // Unchanged value: the file is not rewritten (the compact form stays).
        QFile file(path);
        // Written in compact form as a marker: a rewrite by the manager would bring back the
        // indented form.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"M":"deep"})");
        file.close();
        presets.updateLastUsedPreset("M", "deep");
        QCOMPARE(readFile(path), QByteArray(R"({"M":"deep"})"));

        // A preset no longer loaded is not returned; its entry stays.
        QVERIFY(presets.deletePreset("PROBES", "M", "deep"));
        presets.refresh();
        // The entry still names "deep", but the answer is checked against the loaded presets.
        QCOMPARE(presets.getLastUsedPreset("M"), QString());
        QCOMPARE(readFile(path), QByteArray(R"({"M":"deep"})"));
    }

    void publishedAtStart()
    {
        // Saved by a temporary manager before the start, so finding it later without a refresh
        // shows that init loads the presets.
        QVERIFY(PresetManager().savePreset(preset("car", "left"), "left", "CAR"));
        QQmlEngine engine;
        OVTCommon::init(engine.rootContext());
        auto* presets = qobject_cast<PresetManager*>(
            engine.rootContext()->contextProperty("presetManager").value<QObject*>());
        QVERIFY(presets);
        QCOMPARE(presets->parent(), engine.rootContext());
        QVERIFY(presets->isPresetPresent("car", "left"));
        closeArchive();
    }

    void lastUsedReplacesUnparsableFile()
    {
        PresetManager presets;
        // Nothing has been saved in this test, so the presets folder has to be made before the
        // file can be opened.
        QVERIFY(QDir().mkpath(PresetManager::presetsFolder()));
        const QString path = PresetManager::presetsFolder() + "/last_used_preset.json";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not json");
        file.close();
        // Unreadable content counts as no entry. The update below then starts from an empty object
        // and replaces the whole file.
        QCOMPARE(presets.getLastUsedPreset("M"), QString());
        presets.updateLastUsedPreset("car", "left");
        QCOMPARE(readFile(path), QByteArray("{\n    \"car\": \"left\"\n}\n"));
    }
};

OVT_TEST_MAIN(TestPresetManager)
#include "tst_presetmanager.moc"
