/*
 * Checks how files under fixed names are opened: only regular files, and only up to a size limit.
 * The low-level functions are tested first, on one entry that is in turn a file, link, pipe,
 * folder or device, and on files around a small limit. Then two tables run the program's own
 * readers against a pipe and against an oversized file in the place they read from. Each row
 * creates its files in an emptied data folder, runs one reader and looks for the log line that
 * names the path. The oversized rows also check that the reader took nothing over and left the
 * file as it was.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "media/presetmanager.h"
#include "services/ovt_plist.h"
#include "services/regularfile.h"
#include "settings/configflags.h"
#include "settings/objectio.h"
#include "settings/pluginsettingsfile.h"
#include "settings/settingsmanager.h"
#include "solver/solversetup.h"
#include "solver/solvertls.h"
#include "study/inputcommandprocessor.h"

#include <QSslConfiguration>

using namespace ovt::test;

namespace {

QString dataPath(const QString& name)
{
    return getDataLocationDirectory() + u'/' + name;
}

// Only the start of the line; the path follows after a blank, which the reader test adds to tie
// the line to its own file.
const QString refusal = QStringLiteral("Not a regular file, left unread:");

// Builds the full line, both numbers included. For 11 bytes and a limit of 10 it ends in "(11
// bytes, the limit is 10 bytes)".
QString tooLarge(const QString& path, qint64 size, qint64 limit)
{
    return QStringLiteral("Too large, left unread: %1 (%2 bytes, the limit is %3 bytes)").arg(path).arg(size).arg(limit);
}

} // namespace

// Files the program opens by a fixed name are read only when they are regular files.
class TestRegularFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every table row. The rows reuse the same names, and QFile::link
    // fails where a name is already taken, so leftovers would break the next row.
    void init()
    {
        removeDataFolder();
        QVERIFY(QDir().mkpath(getDataLocationDirectory()));
    }

    void opensOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        // Kept apart from "opens" because there are two ways to fail: something of the wrong kind
        // is refused with a line, while a missing file or a dangling link fails without that line.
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
        // Written for every kind, although only the link to a regular file points at it.
        QVERIFY(writeFile(dataPath(QStringLiteral("content")), "abc"));
        // Two kinds match no branch: "missing" leaves the name free on purpose, and "pipe" is left
        // to runWithPipeAt further down.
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
        // Kept in a lambda so that the same steps can run directly or inside runWithPipeAt. The
        // results go to variables outside it, since a QCOMPARE that fails in here leaves only the
        // lambda.
        const auto open = [&] {
            QFile file(path);
            opened = ovt::openRegularFile(file, QIODevice::ReadOnly | QIODevice::Text);
            if (opened) {
                read = file.readAll();
                // For a link the file must keep the name it was given, not that of the target.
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
        // Relative to the data folder. Readers such as those of the settings and of the exchange
        // command are given no path, so the name must be the one they look for themselves.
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
        // A QVariant because the readers return different types; only the two settings readers
        // have their result checked below.
        QVariant result;
        const auto read = [&] {
            if (reader == QLatin1String("config")) {
                // Nothing is asked of the manager here, so the refusal has to be logged while it
                // is set up or taken down.
                SettingsManager::init(this, nullptr);
                SettingsManager::uninit();
            } else if (reader == QLatin1String("general")) {
                // The manager is a global instance, so each branch that sets it up also takes it
                // down before the next row.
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
        // The path is part of the expected text, so a refusal logged for some other file does not
        // count. On failure the whole log is printed.
        QVERIFY2(log.contains(refusal + u' ' + path), qPrintable(log.messages().join(u'\n')));
        // A refused settings file must leave the reader with the complete default map, not with an
        // empty one.
        if (reader == QLatin1String("general"))
            QCOMPARE(result.toMap(), SettingsManager::defaultGeneralSettings());
        if (reader == QLatin1String("advanced"))
            QCOMPARE(result.toMap(), SettingsManager::defaultAdvancedSettings());
    }

    // The limit is the last byte read: a file of the limit is read whole, one byte more is refused
    // with a line that names the file and the limit.
    void sizeLimitIsTheLastByteRead_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("below the limit") << 9 << true;
        QTest::newRow("at the limit") << 10 << true;
        QTest::newRow("one byte more") << 11 << false;
    }

    void sizeLimitIsTheLastByteRead()
    {
        QFETCH(int, size);
        QFETCH(bool, read);
        const QString path = dataPath(QStringLiteral("entry"));
        const QByteArray bytes(size, 'x');
        QVERIFY(writeFile(path, bytes));
        MessageCatcher log;
        QFile whole(path);
        // Filled beforehand to show that a refusal empties the array and that a successful read
        // replaces the old bytes instead of adding to them.
        QByteArray content("left over");
        QCOMPARE(ovt::readWholeFile(whole, 10, content), read);
        QCOMPARE(content, read ? bytes : QByteArray());
        // The two functions differ in what they leave behind: readWholeFile closes the file
        // whatever the outcome, while openRegularFile leaves it open for the caller if it
        // succeeds.
        QVERIFY(!whole.isOpen());
        QFile streamed(path);
        QCOMPARE(ovt::openRegularFile(streamed, 10), read);
        QCOMPARE(streamed.isOpen(), read);
        // The row with 11 bytes must log the line with 11 and 10; the rows with 9 and 10 bytes
        // must not log one.
        QCOMPARE(log.contains(tooLarge(path, size, 10)), !read);
    }

    // Each reader of a record or settings file, with a file larger than any real one of its kind (a
    // sound one padded): it reads nothing of it, says so, and changes nothing.
    void readersRefuseAnOversizedFile_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("limit");
        // The limits come from the program's own constants, so the files built below grow or
        // shrink with them.
        const qint64 text = ovt::sizelimit::text;
        const qint64 settingsMap = ovt::sizelimit::settingsMap;
        QTest::newRow("configuration") << "config" << "config.json" << text;
        QTest::newRow("general settings") << "general" << "general.cfg" << settingsMap;
        QTest::newRow("advanced settings") << "advanced" << "advanced.cfg" << settingsMap;
        QTest::newRow("plug-in settings") << "plugin" << "plugin.cfg" << settingsMap;
        QTest::newRow("last used presets") << "lastUsed" << "presets/last_used_preset.json" << text;
        QTest::newRow("preset") << "preset" << "presets/owner/name.B" << settingsMap;
        QTest::newRow("export record") << "record" << "export/patient.ovt" << ovt::sizelimit::documentRecord;
        QTest::newRow("property list") << "plist" << "Info.plist" << text;
        QTest::newRow("exchange command") << "command" << "UI_SHARE/input_command.txt" << text;
        QTest::newRow("TLS certificate") << "tls" << "certs/vozididez.crt" << text;
    }

    void readersRefuseAnOversizedFile()
    {
        QFETCH(QString, reader);
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        const QString path = dataPath(name);
        // init() makes only the data folder, while names such as presets/owner/name.B lie deeper.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // What a sound file of the kind holds; text kinds are padded with blanks, which their readers
        // pass over, the others with zeros after the content, which theirs never reach.
        QByteArray sound;
        // Stays true for the text kinds. The TLS row sets no content at all, so its file consists
        // of blanks alone.
        bool blanks = true;
        if (reader == QLatin1String("config")) {
            sound = "{\"AUTO_LOGIN\": true}";
        } else if (reader == QLatin1String("lastUsed")) {
            sound = "{\"B\": \"mine\"}";
        } else if (reader == QLatin1String("plist")) {
            sound = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>v</string></dict></plist>";
        } else if (reader == QLatin1String("command")) {
            sound = "Command\nOPEN\n";
        } else if (reader == QLatin1String("record")) {
            Patient patient;
            // The id marks the record: if it turns up in the patient read later, something was
            // taken from the file.
            patient.setIdOvt(QStringLiteral("P-1"));
            QVERIFY(OVTModel::exportObject(path, &patient));
            sound = readFile(path);
            blanks = false;
        } else if (reader != QLatin1String("tls")) {
            // One map serves the general, advanced, plug-in and preset rows. It is written by the
            // program's own exporter and read back, so that its exact bytes can be compared at the
            // end.
            const QVariantMap map{{QStringLiteral("language"), QStringLiteral("stored")},
                                  {QStringLiteral("modalityType"), QStringLiteral("B")},
                                  {QStringLiteral("preset_name"), QStringLiteral("name")}};
            QVERIFY(storage::ObjectIO::exportObject(map, path));
            sound = readFile(path);
            blanks = false;
        }
        // Both ways end at limit + 1 bytes, the smallest size that is refused. The 13 bytes of the
        // last used presets, for example, get limit - 12 blanks.
        if (blanks)
            QVERIFY(writeFile(path, sound + QByteArray(limit + 1 - sound.size(), ' ')));
        else
            QVERIFY(QFile::resize(path, limit + 1));
        // Taken after the last write of the setup and before any reader runs, so a later time can
        // only come from the reader.
        const QDateTime modified = QFileInfo(path).lastModified();

        MessageCatcher log;
        QVariant result;
        // The flags are global, so one switched on earlier would otherwise look as if it had been
        // read from this file.
        ConfigFlags::reset();
        if (reader == QLatin1String("config")) {
            SettingsManager::init(this, nullptr);
            SettingsManager::uninit();
            // Asked after the manager is gone, as the flags live outside it. This is the one row
            // where the sound result is false: AUTO_LOGIN must not have been switched on.
            result = ConfigFlags::isOn(QStringLiteral("AUTO_LOGIN"));
        } else if (reader == QLatin1String("general")) {
            SettingsManager::init(this, nullptr);
            // From here on true means that nothing was taken over. The comparison is done before
            // uninit because the manager is needed for it.
            result = settingsManager()->getGeneralSettings() == SettingsManager::defaultGeneralSettings();
            SettingsManager::uninit();
        } else if (reader == QLatin1String("advanced")) {
            SettingsManager::init(this, nullptr);
            result = settingsManager()->getAdvancedSettings() == SettingsManager::defaultAdvancedSettings();
            SettingsManager::uninit();
        } else if (reader == QLatin1String("plugin")) {
            const QVariantMap defaults{{QStringLiteral("language"), QStringLiteral("default")}};
            // The file says "stored" and the defaults say "default", so equality shows that the
            // file's value did not get through.
            result = PluginSettingsFile(path, defaults).read() == defaults;
        } else if (reader == QLatin1String("lastUsed")) {
            PresetManager presets;
            // Reading the choices to change one rewrites the file: not one it could not read.
            presets.updateLastUsedPreset(QStringLiteral("B"), QStringLiteral("other"));
            // Empty rules out both values: "mine" from the file and "other" from the update, which
            // must not have been kept.
            result = presets.getLastUsedPreset(QStringLiteral("B")).isEmpty();
        } else if (reader == QLatin1String("preset")) {
            result = PresetManager().loadPreset(QFileInfo(path)).isEmpty();
        } else if (reader == QLatin1String("record")) {
            Patient patient;
            // The return value alone would not show a patient that was partly filled before the
            // import gave up, so the id is checked too.
            result = !OVTModel::importObject(path, &patient) && patient.idOvt() != QLatin1String("P-1");
        } else if (reader == QLatin1String("plist")) {
            result = OVTPLIST::readPlist(path).isEmpty();
        } else if (reader == QLatin1String("command")) {
            // This reader reports failure inside its answer: the command must be ERROR, not the
            // OPEN that stands in the file.
            result = InputCommandProcessor().processInputCommand().value(QStringLiteral("Command")) ==
                     QLatin1String("ERROR");
        } else {
            SolverSetup setup;
            // Names the test's folder as the only one to search, so the oversized certificate is
            // the one that is met and configure() has to fail.
            setup.certificateFolders = {QFileInfo(path).path()};
            QSslConfiguration config;
            result = !solvertls::configure(config, setup);
        }
        QVERIFY2(log.contains(tooLarge(path, limit + 1, limit)), qPrintable(log.messages().join(u'\n')));
        // Nothing taken from it, nothing changed.
        QCOMPARE(result, QVariant(reader == QLatin1String("config") ? false : true));
        // Size, time and content are checked together because each can miss a change: a rewrite
        // may keep the size, or fall within the resolution of the file system's clock.
        QCOMPARE(QFileInfo(path).size(), limit + 1);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the content is compared, not the padding; a rewritten file would already differ in
        // these first bytes.
        QCOMPARE(file.read(sound.size()), sound);
    }
};

OVT_TEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
