/*
 * Loads the built shared library through PluginManager against a fresh archive and checks what a
 * start leaves behind: the row in the plugins table, the context property for the views, the icon,
 * the friendly names and the QML files in the library's resources. The archive and the strings
 * manager are opened once for the run and closed in reverse order. The single test starts a
 * manager twice over the same archive, so the second pass meets the row written by the first.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "services/stringsmanager.h"
#include "shell/pluginmanager.h"
#include "plugin/ovtplugininterface.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSqlQuery>
#include <QUrl>

using namespace ovt::test;

namespace {

const QString carotidUuid = QStringLiteral("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}");

// A failed query gives -1, which COUNT(*) cannot return, so it is not mistaken for an archive
// without the plug-in.
int carotidRows()
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM plugins WHERE uuid = :uuid"));
    query.bindValue(QStringLiteral(":uuid"), carotidUuid);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

// The built carotid plug-in library, loaded from the program's plug-in folder by the program's plug-in
// manager as at start-up.
class TestCarotidPluginLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        StringsManager::init(nullptr, nullptr);
    }

    void cleanupTestCase()
    {
        StringsManager::uninit();
        closeArchive();
    }

    void loadsFromTheProgramsFolderAndRegistersOnce()
    {
        QVERIFY(QFileInfo::exists(PluginManager::pluginFolder() + QStringLiteral("/libOVT_Carotid_Vantor.so")));
        // Engine and manager are new in each pass and gone at its end; only the archive carries
        // over, as between two runs of the program.
        for (int start = 0; start < 2; ++start) {
            QQmlEngine engine;
            // Has to stand before the manager, whose constructor does the loading and logs it.
            MessageCatcher log;
            PluginManager manager(engine.rootContext(), PluginManager::pluginFolder());
            QVERIFY(log.contains(QStringLiteral("loaded plugin:libOVT_Carotid_Vantor.so")));
            OVTPluginInterface* plugin = manager.getPlugin(carotidUuid);
            QVERIFY(plugin);
            QCOMPARE(manager.getPluginByType(QStringLiteral("Carotid_Vantor")), plugin);
            QCOMPARE(QByteArray(plugin->metaObject()->className()), QByteArray("OVTCarotidVantor"));
            // On the second pass the row is already there, and the count must stay at 1 instead of
            // rising to 2.
            QCOMPARE(carotidRows(), 1);
            QCOMPARE(QQmlEngine::objectOwnership(plugin), QQmlEngine::CppOwnership);

            // Published to the views and serving its icon.
            QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("CAR")).value<QObject*>(), plugin);
            QSize size;
            // The image id is the uuid as it appears in a URL, with its braces encoded as %7B and
            // %7D.
            QCOMPARE(manager.requestImage(QString::fromLatin1(QUrl::toPercentEncoding(carotidUuid)), &size, QSize(64, 64))
                         .size(),
                     QSize(64, 64));
            QCOMPARE(stringsManager()->getFriendlyName(QStringLiteral("Carotid_Vantor")), QStringLiteral("Carotid Vantor"));
            QCOMPARE(stringsManager()->getFriendlyName(QStringLiteral("StiffnessAndIMT")),
                     QStringLiteral("Stiffness and IMT"));
            // Its views come with it, in its own resources.
            for (const QString& view : {plugin->getPluginAnalysisQMLFile(),
                                        QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis_MediaPanel.qml"),
                                        QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_GlobalStyle.qml")})
                QVERIFY2(QFile::exists(QLatin1Char(':') + QUrl(view).path()), qPrintable(view));
        }
        // Read after both managers are gone: the row holds the plug-in's code as its name, not the
        // friendly name.
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT name, version FROM plugins WHERE uuid = '%1'").arg(carotidUuid)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Carotid_Vantor_5"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("5.0"));
    }
};

OVT_TEST_MAIN(TestCarotidPluginLoad)
#include "tst_carotidpluginload.moc"
