#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "media/presetmanager.h"
#include "services/ovt_plist.h"
#include "services/regularfile.h"
#include "settings/settingsmanager.h"
#include "study/inputcommandprocessor.h"

using namespace ovt::test;

namespace {

QString dataPath(const QString& name)
{
    return getDataLocationDirectory() + u'/' + name;
}

const QString refusal = QStringLiteral("Not a regular file, left unread:");

} // namespace

// Files the program opens by a fixed name are read only when they are regular files.
class TestRegularFile : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
    }

    void opensOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("refusalLogged");
        QTest::newRow("regular file") << "file" << true << false;
        QTest::newRow("link to a regular file") << "link" << true << false;
        QTest::newRow("named pipe") << "pipe" << false << true;
        QTest::newRow("folder") << "folder" << false << true;
        QTest::newRow("device") << "device" << false << true;
        QTest::newRow("missing") << "missing" << false << false;
        QTest::newRow("dangling link") << "dangling" << false << false;
    }

    void opensOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(bool, refusalLogged);
        const QString path = dataPath(QStringLiteral("entry"));
        QVERIFY(writeFile(dataPath(QStringLiteral("content")), "abc"));
        if (kind == QLatin1String("file"))
            QVERIFY(writeFile(path, "abc"));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(dataPath(QStringLiteral("content")), path));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(dataPath(QStringLiteral("gone")), path));

        MessageCatcher log;
        bool opened = false;
        QByteArray read;
        const auto open = [&] {
            QFile file(path);
            opened = ovt::openRegularFile(file, QIODevice::ReadOnly | QIODevice::Text);
            if (opened) {
                read = file.readAll();
                QCOMPARE(file.fileName(), path);
            }
        };
        if (kind == QLatin1String("pipe"))
            QVERIFY(runWithPipeAt(path, open));
        else
            open();
        QCOMPARE(opened, opens);
        if (opens)
            QCOMPARE(read, QByteArray("abc"));
        QCOMPARE(log.contains(refusal), refusalLogged);
    }

    // Each reader of a fixed name, with a named pipe in the file's place: it returns with a log line
    // instead of waiting for a writer.
    void readersRefuseAPipe_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("name");
        QTest::newRow("configuration") << "config" << "config.json";
        QTest::newRow("general settings") << "general" << "general.cfg";
        QTest::newRow("advanced settings") << "advanced" << "advanced.cfg";
        QTest::newRow("last used presets") << "lastUsed" << "presets/last_used_preset.json";
        QTest::newRow("preset") << "preset" << "presets/owner/name.B";
        QTest::newRow("export record") << "record" << "export/patient.ovt";
        QTest::newRow("property list") << "plist" << "Info.plist";
        QTest::newRow("exchange command") << "command" << "UI_SHARE/input_command.txt";
    }

    void readersRefuseAPipe()
    {
        QFETCH(QString, reader);
        QFETCH(QString, name);
        const QString path = dataPath(name);
        MessageCatcher log;
        QVariant result;
        const auto read = [&] {
            if (reader == QLatin1String("config")) {
                SettingsManager::init(this, nullptr);
                SettingsManager::uninit();
            } else if (reader == QLatin1String("general")) {
                SettingsManager::init(this, nullptr);
                result = settingsManager()->getGeneralSettings();
                SettingsManager::uninit();
            } else if (reader == QLatin1String("advanced")) {
                SettingsManager::init(this, nullptr);
                result = settingsManager()->getAdvancedSettings();
                SettingsManager::uninit();
            } else if (reader == QLatin1String("lastUsed")) {
                result = PresetManager().getLastUsedPreset(QStringLiteral("B"));
            } else if (reader == QLatin1String("preset")) {
                result = PresetManager().loadPreset(QFileInfo(path));
            } else if (reader == QLatin1String("record")) {
                Patient patient;
                result = OVTModel::importObject(path, &patient);
            } else if (reader == QLatin1String("plist")) {
                result = OVTPLIST::readPlist(path);
            } else {
                result = InputCommandProcessor().processInputCommand();
            }
        };
        QVERIFY(runWithPipeAt(path, read));
        QVERIFY2(log.contains(refusal + u' ' + path), qPrintable(log.messages().join(u'\n')));
        if (reader == QLatin1String("general"))
            QCOMPARE(result.toMap(), SettingsManager::defaultGeneralSettings());
        if (reader == QLatin1String("advanced"))
            QCOMPARE(result.toMap(), SettingsManager::defaultAdvancedSettings());
    }
};

OVT_TEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
