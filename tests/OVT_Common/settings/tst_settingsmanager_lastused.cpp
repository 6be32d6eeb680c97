/*
 * Runs the settings service against a freshly opened archive and checks its SQL side: recent
 * institutes and protocols, image crops and lookups by id, along with file lists and version
 * texts. One archive and one service instance serve the whole class. The institutes and protocols
 * put in at the start stay for all tests, while the three last-used tables are emptied before each
 * one. Results are read back through the service, and row counts taken directly from the tables
 * show what a result alone would hide. The order of the tests matters, because the last one drops
 * tables that the fixture needs.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "settings/settingsmanager.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <ctime>

using namespace ovt::test;

namespace {

// An invalid variant also becomes an empty list, so isEmpty() on the result covers both "no rows"
// and "no value".
QStringList texts(const QVariant& value)
{
    return value.toStringList();
}

// Counts down with both ends included: range(12, 3) gives the ten ids "12" to "3". It is empty
// when `from` is below `downTo`.
QStringList range(int from, int downTo)
{
    QStringList ids;
    for (int id = from; id >= downTo; --id)
        ids << QString::number(id);
    return ids;
}

} // namespace

// The last-used choices and lookups that the settings service keeps in the archive, and the version
// information of the build.
class TestSettingsManagerLastUsed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // One hour ahead of UTC.
        qputenv("TZ", "OVT-1");
        // POSIX counts the offset westward, hence the minus for a zone ahead of UTC. tzset() makes
        // the C library take up the changed variable before local times are worked out.
        tzset();
        QVERIFY(openFreshArchive());
        SettingsManager::init(this, nullptr);
        QVERIFY(settingsManager());
        // Twelve are needed because retrieveLastInstitute() gives at most ten, so the cut can be
        // seen. One arg() call fills every %1, so id 4 becomes X4, Institute 4 and City 4, which
        // lookups() relies on.
        for (int id = 1; id <= 12; ++id) {
            QVERIFY(execSql(QStringLiteral("INSERT INTO institutes (id, id_ovt, name, address_city, creation_date, "
                                           "modification_date) VALUES (%1, 'X%1', 'Institute %1', 'City %1', "
                                           "'2024-01-01', '2024-01-01')")
                                .arg(id)));
        }
        for (int id = 1; id <= 3; ++id) {
            QVERIFY(execSql(QStringLiteral("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) "
                                           "VALUES (%1, 'X%1', 'Protocol %1', '2024-01-01', '2024-01-01')")
                                .arg(id)));
        }
    }

    void cleanupTestCase()
    {
        // The service goes first, since it works on the archive that is closed next.
        SettingsManager::uninit();
        closeArchive();
    }

    void init()
    {
        // Only the choices are emptied; the institutes and protocols they refer to must survive
        // for the following tests.
        for (const char* table : {"lastinstitute", "lastprotocols", "laststudydata"})
            QVERIFY(execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    }

    void lastInstitutesTenNewestFirst()
    {
        SettingsManager* settings = settingsManager();
        QVERIFY(texts(settings->retrieveLastInstitute()).isEmpty());
        // The saves follow each other without a pause, so the newest-first order has to hold even
        // for times that lie very close together.
        for (int id = 1; id <= 12; ++id)
            settings->saveLastInstitute(QString::number(id));
        QCOMPARE(texts(settings->retrieveLastInstitute()), range(12, 3));
        // The limit of ten applies to reading only; the table keeps all twelve choices.
        QCOMPARE(rowCount(QStringLiteral("lastinstitute")), 12);

        // Chosen again: to the front, still one row.
        settings->saveLastInstitute(QStringLiteral("5"));
        // Id 5 is already among the ten, so moving it forward pushes none out: 5, 12, 11, 10, 9,
        // 8, 7, 6, 4, 3.
        QStringList expected = range(12, 3);
        expected.removeOne(QStringLiteral("5"));
        expected.prepend(QStringLiteral("5"));
        QCOMPARE(texts(settings->retrieveLastInstitute()), expected);
        QCOMPARE(rowCount(QStringLiteral("lastinstitute")), 12);

        settings->deleteLastInstitute(QStringLiteral("5"));
        QCOMPARE(texts(settings->retrieveLastInstitute()).first(), QStringLiteral("12"));
        QCOMPARE(rowCount(QStringLiteral("lastinstitute")), 11);
    }

    void lastInstitutesFollowTheirTime()
    {
        SettingsManager* settings = settingsManager();
        for (int id = 1; id <= 3; ++id)
            settings->saveLastInstitute(QString::number(id));
        // An older choice stays behind newer ones whatever its row.
        QVERIFY(execSql(QStringLiteral("UPDATE lastinstitute SET lastlog = '2000-01-01 00:00:00' WHERE inst_id = 3")));
        // Id 3 was saved last, but its time now makes it the oldest. Sorting by row would have put
        // it first.
        QCOMPARE(texts(settings->retrieveLastInstitute()), QStringList({"2", "1", "3"}));
    }

    void idsAreData()
    {
        SettingsManager* settings = settingsManager();
        settings->saveLastInstitute(QStringLiteral("1"));
        // Put into the statement as text, this condition would match every row and empty the
        // table. Taken as a value it equals no id, so institute 1 must still be listed below.
        settings->deleteLastInstitute(QStringLiteral("1 OR 1=1"));
        settings->deleteLastInstitute(QStringLiteral("0); DELETE FROM institutes; --"));
        QCOMPARE(texts(settings->retrieveLastInstitute()), QStringList({"1"}));
        // All twelve institutes are still there, so the DELETE inside the second id was not run as
        // a statement.
        QCOMPARE(rowCount(QStringLiteral("institutes")), 12);
        QVERIFY(texts(settings->retrieveInstitute(QStringLiteral("1 OR 1=1"))).isEmpty());
    }

    void lastProtocols()
    {
        SettingsManager* settings = settingsManager();
        QVERIFY(settings->retrieveLastProtocols().toList().isEmpty());
        settings->insertLastProtocol(QStringLiteral("1"));
        // Makes sure that protocol 1 is really gone; otherwise the list below would hold two
        // entries.
        settings->clearLastProtocols();
        settings->insertLastProtocol(QStringLiteral("2"));
        settings->insertLastProtocol(QStringLiteral("2"));
        const QVariantList protocols = settings->retrieveLastProtocols().toList();
        QCOMPARE(protocols.size(), 1);
        // Saving 2 twice gives one entry. Only the id is passed in, so the name has to come from
        // the protocols table.
        QCOMPARE(protocols.first().toMap(),
                 QVariantMap({{"id", QStringLiteral("2")}, {"name", QStringLiteral("Protocol 2")}}));
        // The id is inserted as a number but handed out as text, and callers comparing ids depend
        // on that type.
        QCOMPARE(protocols.first().toMap().value("id").metaType(), QMetaType::fromType<QString>());
    }

    void cropInfos()
    {
        SettingsManager* settings = settingsManager();
        {
            MessageCatcher catcher;
            QVERIFY(settings->retrieveLastImageCropInfos().isEmpty());
            // A read that works logs its map even when it is empty.
            // failedStatementsAreLoggedAndEmpty() uses the absence of this text to recognise a
            // read that failed.
            QVERIFY(catcher.contains(QStringLiteral("resulting map = ")));
        }
        settings->saveLastImageCropInfos(QSize(320, 240), QRect(1, 2, 3, 4));
        // Every number differs from those of the first save, so a mix of the two rows or of two
        // fields would show up.
        settings->saveLastImageCropInfos(QSize(640, 480), QRect(10, 20, 100, 50));
        const QVariantMap expected{{"image_w", "640"}, {"image_h", "480"}, {"crop_x", "10"},
                                   {"crop_y", "20"},   {"crop_w", "100"},  {"crop_h", "50"}};
        const QVariantMap crop = settings->retrieveLastImageCropInfos();
        QCOMPARE(crop, expected);
        for (const QVariant& value : crop)
            QCOMPARE(value.metaType(), QMetaType::fromType<QString>());
        // Saving adds a row rather than replacing the old one; reading picks the later of the two.
        QCOMPARE(rowCount(QStringLiteral("laststudydata")), 2);

        settings->deleteLastImageCropInfos();
        // Deleting must clear both rows. If only the newest went, the crop of the 320 by 240 image
        // would come back here.
        QVERIFY(settings->retrieveLastImageCropInfos().isEmpty());
    }

    void lookups()
    {
        // The middle name is NULL on purpose, for the check of the name list below.
        QVERIFY(execSql(QStringLiteral("INSERT OR REPLACE INTO operators (id, id_ovt, username, first_name, "
                                       "middle_name, last_name, creation_date, modification_date) VALUES (7, 'X7', "
                                       "'u7', 'Ada', NULL, 'Byron', '2024-01-01', '2024-01-01')")));
        // The study below names this plugin, so the plugin has to be there first.
        QVERIFY(execSql(QStringLiteral("INSERT OR IGNORE INTO plugins (uuid, name, version) VALUES ('p', 'p', '1')")));
        QVERIFY(execSql(QStringLiteral("INSERT OR REPLACE INTO studies (id, id_ovt, plugin_uuid, study_type, "
                                       "creation_date, modification_date) VALUES (3, 'S3', 'p', 'IMT', '2024-01-01', "
                                       "'2024-01-01')")));
        SettingsManager* settings = settingsManager();
        // A NULL name part becomes an empty string and keeps its place, so the last name is still
        // the third entry.
        QCOMPARE(texts(settings->retrieveOperator(QStringLiteral("7"))), QStringList({"Ada", "", "Byron"}));
        // An unknown id gives an empty list, not three empty names, which lets a caller tell the
        // two cases apart.
        QVERIFY(texts(settings->retrieveOperator(QStringLiteral("8"))).isEmpty());
        QCOMPARE(texts(settings->retrieveInstitute(QStringLiteral("4"))), QStringList({"Institute 4", "City 4"}));
        QCOMPARE(settings->retrieveStudyType(QStringLiteral("3")).toString(), QStringLiteral("IMT"));
        QCOMPARE(settings->retrieveStudyType(QStringLiteral("4")).toString(), QString());
    }

    void generateId_data_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local hour one ahead") << QDateTime(QDate(2025, 3, 9), QTime(10, 30, 45, 7)) << "P"
                                              << "P250309093045007";
        // A quarter past midnight on New Year's Day, one hour ahead of UTC, is 23:15 on the last
        // day of the old year, so the expected text differs in year, month and day as well as in
        // the hour.
        QTest::newRow("across midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 15)) << "C" << "C241231231500000";
        QTest::newRow("UTC stays") << QDateTime(QDate(2025, 3, 9), QTime(10, 30), Qt::UTC) << "" << "250309103000000";
    }

    void generateId_data()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        QCOMPARE(SettingsManager::generateId_data(time, prefix), expected);
    }

    void filesList()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* name : {"a.mp4", "b.avi", "c.txt"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder whose name fits the pattern is listed like a file, so code that opens the
        // results must be ready for one.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("study.mp4")));
        QStringList names = SettingsManager::getFilesList(QUrl::fromLocalFile(dir.path()), {"*.mp4", "*.avi"});
        // Sorting here keeps the check independent of the order in which the names are returned.
        names.sort();
        QCOMPARE(names, QStringList({"a.mp4", "b.avi", "study.mp4"}));
        // A folder that does not exist gives an empty list even for the pattern that matches
        // everything.
        QVERIFY(SettingsManager::getFilesList(QUrl::fromLocalFile(dir.filePath("none")), {"*"}).isEmpty());
    }

    void versionInformation()
    {
        QCOMPARE(SettingsManager::softwareVersion(), QStringLiteral("5.0.1 (build 125)"));
        // Two digits for each part, 05, 00 and 01, with the build number left out. These expected
        // values have to be changed together with the version of the build.
        QCOMPARE(SettingsManager::softwareVersionUDI(), QStringLiteral("050001"));
        QCOMPARE(SettingsManager::fabricationDateUDI(), QStringLiteral("2026-04"));
        QCOMPARE(SettingsManager::softwareReleaseDate(), QDate(2026, 4, 24));
        QVERIFY(!SettingsManager::copyrightStatement().isEmpty());
        // The views read them as properties.
        SettingsManager* settings = settingsManager();
        // Read by name through the meta-object system, so a renamed or missing property fails here
        // although the static method still works.
        QCOMPARE(settings->property("softwareVersion").toString(), SettingsManager::softwareVersion());
        QCOMPARE(settings->property("fabricationDateUDI").toString(), QStringLiteral("2026-04"));
        QCOMPARE(settings->property("softwareReleaseDate").toDate(), QDate(2026, 4, 24));
        QVERIFY(!settings->property("copyrightStatement").toString().isEmpty());
    }

    // Last: it takes tables away.
    void failedStatementsAreLoggedAndEmpty()
    {
        // Without its table a statement fails in the database itself, which exercises the error
        // paths of the three calls below.
        QVERIFY(execSql(QStringLiteral("DROP TABLE lastprotocols")));
        QVERIFY(execSql(QStringLiteral("DROP TABLE laststudydata")));
        SettingsManager* settings = settingsManager();
        MessageCatcher catcher;
        settings->insertLastProtocol(QStringLiteral("1"));
        // A failed read returns the same empty result as an empty table, so only the log tells a
        // caller's mistake from a lack of data.
        QVERIFY(settings->retrieveLastProtocols().toList().isEmpty());
        QVERIFY(settings->retrieveLastImageCropInfos().isEmpty());
        // The insert is logged as addLastProtocol(), not under the name of the method called
        // above; a search of the log has to use that text.
        QVERIFY(catcher.contains(QStringLiteral("SettingsManager::addLastProtocol()")));
        QVERIFY(catcher.contains(QStringLiteral("SettingsManager::retrieveLastProtocols()")));
        QVERIFY(catcher.contains(QStringLiteral("SettingsManager::retrieveLastImageCropInfos()")));
        QVERIFY(!catcher.contains(QStringLiteral("resulting map = ")));
    }
};

OVT_TEST_MAIN(TestSettingsManagerLastUsed)
#include "tst_settingsmanager_lastused.moc"
