/*
 * Runs PluginManager on a temporary folder holding two copies of a real plug-in, a library of
 * another kind, a broken file and a plug-in with an unsuitable name. Constructing a manager does
 * the work under test: it loads the folder, enters the plug-ins in the archive's `plugins` table,
 * passes their display names to the strings manager and publishes itself to QML. The tests
 * therefore make a manager of their own and look at its list, the log, the table, its icons, or
 * the plug-in it finds for an exported study. The folder, the archive and the strings manager are
 * shared by all the tests, so those that examine table rows empty the table first.
 */
#include "ovt_testmain.h"
#include "ovt_testsupport.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "archive/patient.h"
#include "archive/user.h"
#include "services/regularfile.h"
#include "services/stringsmanager.h"
#include "shell/pluginmanager.h"
#include "plugin/ovtplugininterface.h"
#include "study/studyentity.h"

#include <sys/stat.h>

#include <QDir>

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// The id the test plug-in reports, with braces, in the form in which the `plugins` table and a
// study record hold it.
const QString testPluginUuid = QStringLiteral("{6f1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}");

} // namespace

class TestPluginManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Two copies of one plug-in, named so that only a case-blind order puts "A" first.
        QVERIFY(QFile::copy(QStringLiteral(OVT_TESTPLUGIN_PATH), path(QStringLiteral("libOVT_b.so"))));
        QVERIFY(QFile::copy(QStringLiteral(OVT_TESTPLUGIN_PATH), path(QStringLiteral("libOVT_A.so"))));
        // This library has the right name but not the plug-in interface, while libOVT_d.so below
        // is no library at all. They must fail at different steps, each with a message of its own.
        QVERIFY(QFile::copy(QStringLiteral(OVT_NOTAPLUGIN_PATH), path(QStringLiteral("libOVT_c.so"))));
        QFile broken(path(QStringLiteral("libOVT_d.so")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a library");
        broken.close();
        // A working plug-in whose name lacks the "libOVT_" start. It has to be passed over without
        // even a log line.
        QVERIFY(QFile::copy(QStringLiteral(OVT_TESTPLUGIN_PATH), path(QStringLiteral("other.so"))));
        QVERIFY(ovt::test::openFreshArchive());
        StringsManager::init(nullptr, nullptr);
    }

    void cleanupTestCase()
    {
        // Taken down in the reverse of the order of initTestCase(), so the archive stays open
        // until the strings manager is gone.
        StringsManager::uninit();
        ovt::test::closeArchive();
    }

    void loadsInNameOrderAndSkipsTheRest()
    {
        // Plug-ins load in the manager's constructor, so the catcher has to stand before it to see
        // the messages.
        ovt::test::MessageCatcher log;
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), m_folder.path());

        const QVariantList plugins = manager.plugins();
        QCOMPARE(plugins.size(), 2);
        // The copies report the same id and type, so only the instance pointer tells which file
        // came first. Comparing pointers works because Qt keeps one instance per loaded library
        // file, whichever loader asks for it.
        QCOMPARE(plugins.at(0).value<OVTPluginInterface*>(), instanceOf(QStringLiteral("libOVT_A.so")));
        QCOMPARE(plugins.at(1).value<OVTPluginInterface*>(), instanceOf(QStringLiteral("libOVT_b.so")));
        QVERIFY(engine.rootContext()->contextProperty(QStringLiteral("pluginManager")).value<QObject*>()
                == &manager);

        QVERIFY(log.contains(QStringLiteral("Plugin interface does not match: libOVT_c.so")));
        QVERIFY(log.contains(QStringLiteral("QPluginLoader failed for libOVT_d.so: ")));
        QVERIFY(log.contains(QStringLiteral("loaded plugin:libOVT_A.so")));
        QVERIFY(!log.contains(QStringLiteral("other.so")));
        // The strings manager knows these names only through the plug-in just loaded: one for its
        // type and one for a document type.
        QCOMPARE(stringsManager()->getFriendlyName(QStringLiteral("Test_Vantor")), QStringLiteral("Test analysis"));
        QCOMPARE(stringsManager()->getFriendlyName(QStringLiteral("TEST_DOCUMENT")), QStringLiteral("Test document"));

        // The spy starts after the constructor, so the single signal counted is that of
        // unloadPlugins().
        QSignalSpy changed(&manager, &PluginManager::pluginsChanged);
        manager.unloadPlugins();
        QCOMPARE(changed.count(), 1);
        QVERIFY(manager.plugins().isEmpty());
    }

    void registersEachPluginOnce()
    {
        QVERIFY(ovt::test::execSql(QStringLiteral("DELETE FROM plugins")));
        // Two rounds stand for two starts of the program on one archive. The first copy loaded in
        // the first round adds the row; the second copy, and both copies in the second round, find
        // it there. The count stays at 1 although four loads took place.
        for (int start = 0; start < 2; ++start) {
            QQmlEngine engine;
            PluginManager manager(engine.rootContext(), m_folder.path());
            QCOMPARE(manager.plugins().size(), 2);
            QCOMPARE(ovt::test::rowCount(QStringLiteral("plugins")), 1);
        }
        QSqlQuery q(*storage::db());
        QVERIFY(q.exec(QStringLiteral("SELECT uuid, name FROM plugins")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), testPluginUuid);
    }

    // What the archive holds before the start, and what the plugins table holds after it. A failed
    // registration leaves the plug-in listed, but not said to be loaded.
    void registration_data()
    {
        // `before` are statements that prepare or break the table, and `after` those that repair
        // it for the rows that follow. `rows` is the table's expected content, and `registered`
        // tells whether the "loaded plugin" message appears.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("registered");

        const QString other = QStringLiteral("{00000000-0000-4000-8000-000000000002}");
        // One table row as registration() spells it: id, name and version joined by "|".
        const QString ours = testPluginUuid + QLatin1String("|Test_Vantor|1.0.0");
        QTest::newRow("first start") << QStringList() << QStringList() << QStringList{ours} << QString() << true;
        // A row with the plug-in's id already exists, so it stays as it is: the old name and
        // version are not brought up to date.
        QTest::newRow("version and name changed")
            << QStringList{"INSERT INTO plugins (uuid, name, version) VALUES ('" + testPluginUuid + "', 'OLD', '0.9')"}
            << QStringList() << QStringList{testPluginUuid + "|OLD|0.9"} << QString() << true;
        // The rows are read in the order of their ids, and "{0..." sorts before "{6...", so the
        // other plug-in comes first.
        QTest::newRow("another plug-in's row")
            << QStringList{"INSERT INTO plugins (uuid, name, version) VALUES ('" + other + "', 'OTHER', '2')"}
            << QStringList() << QStringList{other + "|OTHER|2", ours} << QString() << true;
        // With the table renamed away the lookup itself fails. Renaming it back gives the empty
        // table the expected rows describe.
        QTest::newRow("select fails") << QStringList{"ALTER TABLE plugins RENAME TO plugins_kept"}
                                      << QStringList{"ALTER TABLE plugins_kept RENAME TO plugins"} << QStringList()
                                      << "loadPlugin (SELECT)" << false;
        // The lookup succeeds and finds nothing, then the trigger aborts the insert. This reaches
        // the second failure, which the renamed table never gets to.
        QTest::newRow("insert fails")
            << QStringList{"CREATE TRIGGER refuse BEFORE INSERT ON plugins BEGIN SELECT RAISE(ABORT, 'no'); END"}
            << QStringList{"DROP TRIGGER refuse"} << QStringList() << "loadPlugin (INSERT)" << false;
    }

    void registration()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, rows);
        QFETCH(QString, logged);
        QFETCH(bool, registered);

        // Rows from earlier tests would make the plug-in look registered already, and then no
        // insert would be tried.
        QVERIFY(ovt::test::execSql(QStringLiteral("DELETE FROM plugins")));
        for (const QString& statement : before)
            QVERIFY(ovt::test::execSql(statement));
        int listed = 0;
        QStringList messages;
        {
            ovt::test::MessageCatcher log;
            QQmlEngine engine;
            PluginManager manager(engine.rootContext(), m_folder.path());
            listed = manager.plugins().size();
            messages = log.messages();
        }
        // The repairs run before any comparison: a failed one leaves the slot at once, and a
        // renamed table or a leftover trigger would then break the later tests.
        for (const QString& statement : after)
            QVERIFY(ovt::test::execSql(statement));

        QCOMPARE(listed, 2);
        // The list's contains() needs the whole message to match, while filter() below finds
        // `logged` as a part of a longer message, such as one that goes on with the database's
        // error text.
        QCOMPARE(messages.contains(QStringLiteral("loaded plugin:libOVT_A.so")), registered);
        if (!logged.isEmpty())
            QVERIFY(!messages.filter(logged).isEmpty());
        QSqlQuery q(*storage::db());
        QVERIFY(q.exec(QStringLiteral("SELECT uuid, name, version FROM plugins ORDER BY uuid")));
        QStringList found;
        while (q.next())
            found << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        QCOMPARE(found, rows);
    }

    void missingFolderLoadsNothing()
    {
        QQmlEngine engine;
        // The folder "absent" is never made. The manager has to come up with an empty list, and
        // lookups on it must give null.
        PluginManager manager(engine.rootContext(), m_folder.filePath(QStringLiteral("absent")));
        QVERIFY(manager.plugins().isEmpty());
        QVERIFY(!manager.getPluginByType(QStringLiteral("Test_Vantor")));
    }

    void findsPlugins_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("found");
        QTest::newRow("braces") << testPluginUuid << true;
        // The id has 38 characters with its braces; mid(1, 36) drops the first and the last.
        QTest::newRow("no braces") << testPluginUuid.mid(1, 36) << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("malformed") << QStringLiteral("6f1b2c3d-zz") << false;
        QTest::newRow("unknown") << QStringLiteral("{00000000-0000-4000-8000-000000000001}") << false;
    }

    void findsPlugins()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, found);
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), m_folder.path());
        QCOMPARE(manager.getPlugin(uuid) != nullptr, found);
        QVERIFY(manager.getPluginByType(QStringLiteral("Test_Vantor")));
        // Types are matched with their case, unlike a name looked up loosely: "test_vantor" finds
        // nothing.
        QVERIFY(!manager.getPluginByType(QStringLiteral("test_vantor")));
    }

    void servesIcons_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("served");
        // An icon's id is either a position in the plug-in list or a plug-in's id. Two plug-ins
        // are loaded, so 0 and 1 are served, while 2 and -1 lie outside.
        QTest::newRow("first") << QStringLiteral("0") << true;
        QTest::newRow("last") << QStringLiteral("1") << true;
        QTest::newRow("past the end") << QStringLiteral("2") << false;
        QTest::newRow("negative") << QStringLiteral("-1") << false;
        // Braces are percent-encoded, "{" as "%7B", the way they stand in an image address, so the
        // manager has to decode the id before looking it up.
        QTest::newRow("uuid") << QString::fromLatin1(QUrl::toPercentEncoding(testPluginUuid)) << true;
        QTest::newRow("unknown uuid") << QStringLiteral("{00000000-0000-4000-8000-000000000001}") << false;
    }

    void servesIcons()
    {
        QFETCH(QString, id);
        QFETCH(bool, served);
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), m_folder.path());
        // A size no image can have, so that any write to it by requestImage() would show.
        QSize untouched(-7, -7);
        // Only a width is asked for. The height follows from the icon's shape, and the square test
        // icon gives 16 by 16.
        const QImage image = manager.requestImage(id, &untouched, QSize(16, 0));
        QCOMPARE(!image.isNull(), served);
        if (served)
            QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(untouched, QSize(-7, -7));
    }

    void fitsIcons_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("as it is") << QSize(0, 0) << QSize(32, 16);
        QTest::newRow("invalid") << QSize(-1, -1) << QSize(32, 16);
        // The icon is 32 by 16, so a width of 64 doubles it and gives a height of 32; in the next
        // row a height of 8 halves it and gives a width of 16.
        QTest::newRow("width only") << QSize(64, 0) << QSize(64, 32);
        QTest::newRow("height only") << QSize(0, 8) << QSize(16, 8);
        QTest::newRow("box") << QSize(64, 64) << QSize(64, 64);
        QTest::newRow("exact box") << QSize(64, 32) << QSize(64, 32);
    }

    void fitsIcons()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        QImage icon(32, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        const QImage fitted = PluginManager::fitIcon(icon, requested);
        QCOMPARE(fitted.size(), expected);
        // A box of another shape holds the icon centred on transparency.
        if (requested == QSize(64, 64)) {
            // In the 64 by 64 box the icon is scaled to 64 by 32 and starts at (64 - 32) / 2 = 16.
            // Rows 16 to 47 are red and the bands above and below are clear: 5 and 58 fall in the
            // bands, 32 and 20 in the icon.
            QCOMPARE(qAlpha(fitted.pixel(32, 5)), 0);
            QCOMPARE(qAlpha(fitted.pixel(32, 58)), 0);
            QCOMPARE(QColor(fitted.pixel(32, 32)), QColor(Qt::red));
            QCOMPARE(QColor(fitted.pixel(0, 20)), QColor(Qt::red));
        }
    }

    void studyWithoutRecordHasNoPlugin()
    {
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), m_folder.path());
        // The folder exists but holds no file named "study", so the lookup gives a variant without
        // a plug-in.
        const QVariant found = manager.pluginForStudyImport(QUrl::fromLocalFile(m_folder.path()));
        QVERIFY(!found.value<OVTPluginInterface*>());
    }

    void findsThePluginOfAnExportedStudy_data()
    {
        // `recordVersion` also selects how the record is made: 0 exports today's record, 1 and 4
        // are written by hand with that class version, and the negative values stand for the
        // damaged or unusual files named by their rows.
        QTest::addColumn<int>("recordVersion");
        QTest::addColumn<quint32>("magic");
        QTest::addColumn<bool>("found");
        QTest::newRow("current record") << 0 << StudyEntity::classMagic << true;
        // The first version has no id_ovt before the plug-in's uuid.
        QTest::newRow("first version") << 1 << StudyEntity::classMagic << true;
        // Everything but the class number is the same as in the row before, so a refusal can only
        // come from that number.
        QTest::newRow("another class") << 1 << quint32(0x12345678) << false;
        // A later class version: the fields up to the plug-in's uuid are those of today.
        QTest::newRow("later version") << 4 << StudyEntity::classMagic << true;
        QTest::newRow("cut before the uuid") << -1 << StudyEntity::classMagic << false;
        // Never read: it would keep the caller waiting.
        QTest::newRow("named pipe") << -2 << StudyEntity::classMagic << false;
        // A current record padded past what any study record holds.
        QTest::newRow("larger than a record can be") << -3 << StudyEntity::classMagic << false;
    }

    void findsThePluginOfAnExportedStudy()
    {
        QFETCH(int, recordVersion);
        QFETCH(quint32, magic);
        QFETCH(bool, found);
        QTemporaryDir exported;
        // An exported study is a folder, and its record is the file "study" in it.
        const QString record = QDir(exported.path()).filePath(QStringLiteral("study"));
        if (recordVersion == -2) {
            QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
        } else if (recordVersion == 0 || recordVersion == -3) {
            StudyEntity study;
            study.setPluginUUID(testPluginUuid);
            QVERIFY(OVTModel::exportObject(record, &study));
            // One byte over the limit is enough to be refused, although the start of the file is
            // still a good record with a known plug-in.
            if (recordVersion == -3)
                QVERIFY(QFile::resize(record, ovt::sizelimit::record + 1));
        } else if (recordVersion == 4 || recordVersion == -1) {
            StudyEntity study;
            study.setPluginUUID(testPluginUuid);
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QDataStream stream(&file);
            // The header is the class number followed by the class version. The cut record writes
            // qAbs(-1) = 1, so its header is well formed and only the fields are lacking.
            stream << magic << quint32(qAbs(recordVersion));
            const QMetaObject* meta = study.metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                // Only stored properties are written, in the order the meta-object lists them. A
                // reader takes the fields by position, so a skipped or moved one would shift the
                // plug-in's id.
                if (!meta->property(i).isStored())
                    continue;
                // Ends the record right before the plug-in's id, so the reader runs out of data at
                // the very field it needs.
                if (recordVersion == -1 && qstrcmp(meta->property(i).name(), "plugin_uuid") == 0)
                    break;
                stream << meta->property(i).read(&study);
            }
            if (recordVersion == 4)
                stream << QStringLiteral("a field of the later version");
        } else {
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QDataStream stream(&file);
            stream << magic << quint32(recordVersion);
            // The values stand in the first version's order and are written one by one as
            // variants, since exportObject() on a StudyEntity writes today's fields. The plug-in's
            // id is the fifth.
            const QVariantList values{QString(), 7, 7, QDateTime(QDate(2013, 1, 2), QTime(3, 4), Qt::UTC),
                                      testPluginUuid, QStringLiteral("Other"), QStringLiteral("clip.mp4"), 1, 1, 1};
            for (const QVariant& value : values)
                stream << value;
            Patient patient;
            User operatorRecord;
            Institute institute;
            // The patient, the operator and the institute follow the study's own fields in the
            // same stream, in this order.
            QVERIFY(OVTModel::exportObject(stream, &patient));
            QVERIFY(OVTModel::exportObject(stream, &operatorRecord));
            QVERIFY(OVTModel::exportObject(stream, &institute));
        }
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), m_folder.path());
        auto* plugin = manager.pluginForStudyImport(QUrl::fromLocalFile(exported.path())).value<OVTPluginInterface*>();
        QCOMPARE(plugin != nullptr, found);
        // The study must lead to the very instance that a lookup by id gives, not merely to some
        // plug-in.
        if (found)
            QCOMPARE(plugin, manager.getPlugin(testPluginUuid));
    }

    // A test plug-in (ovt_add_plugin ... TEST) lies in the tests' plug-in folder, from which the
    // manager loads it as it loads the program's own.
    void loadsATestPluginFromTheTestsFolder()
    {
        const QString folder = QStringLiteral(OVT_TEST_PLUGIN_DIR);
        // Checked first, so that a library that was not built fails here and is not mistaken for
        // one the manager refused.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/libOVT_MinimalTestPlugin.so")));
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), folder);
        OVTPluginInterface* minimal = manager.getPluginByType(QStringLiteral("Minimal_Test"));
        QVERIFY(minimal);
        // The same id is written in minimalplugin.cpp; the two have to change together.
        QCOMPARE(minimal->getPluginUUID(), QUuid(QStringLiteral("{0b7e2f4a-5c6d-4e8f-9a1b-2c3d4e5f6a7b}")));
        QSize size;
        // The invalid size asks for the icon as it is, and id "0" is the first plug-in of the
        // folder.
        QVERIFY(!manager.requestImage(QStringLiteral("0"), &size, QSize()).isNull());
    }

    // After a full build (tests included) the program's plug-in folder holds the program's plug-ins
    // and nothing else: the program shows no test tile or settings page.
    void programsFolderHoldsOnlyTheProgramsPlugins()
    {
        const QDir folder(PluginManager::pluginFolder());
        // The test plug-in must have been built, or its absence from the program's folder would
        // prove nothing.
        QVERIFY(QFileInfo::exists(QStringLiteral(OVT_TEST_PLUGIN_DIR) + QStringLiteral("/libOVT_MinimalTestPlugin.so")));
        QStringList expected = QStringLiteral(OVT_PROGRAM_PLUGINS).split(u',', Qt::SkipEmptyParts);
        // The folder is listed by name, so the expected names are sorted too before the two lists
        // are compared.
        expected.sort();
        QVERIFY(!expected.isEmpty());
        // Hidden entries and subfolders are listed as well, so any stray entry makes the lists
        // differ, not just an extra library.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expected);
        QQmlEngine engine;
        PluginManager manager(engine.rootContext(), folder.path());
        // Equal counts mean that every file in the folder also loads as a plug-in.
        QCOMPARE(manager.plugins().size(), expected.size());
        QVERIFY(!manager.getPluginByType(QStringLiteral("Minimal_Test")));
    }

private:
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // Gives the instance Qt holds for the file, or null when it is not a plug-in of this
    // interface. The loader's end does not unload the library, so the pointer stays good after the
    // return.
    OVTPluginInterface* instanceOf(const QString& name) const
    {
        QPluginLoader loader(path(name));
        return qobject_cast<OVTPluginInterface*>(loader.instance());
    }

    // Filled once in initTestCase() and only read afterwards; it is removed from the disk together
    // with the test object.
    QTemporaryDir m_folder;
};

OVT_TEST_MAIN(TestPluginManager)
#include "tst_pluginmanager.moc"
