/*
 * Starts the program's plug-in manager twice on one archive and holds the result against the
 * library files listed in the plug-in folder. Each start gets its own QML engine and manager,
 * while the archive and the strings manager last for the whole run, so a plug-in registered again
 * on the second start would show as a surplus row. After the loop the FMD row is read straight
 * from the archive. The last test goes round the manager and opens the library itself, because
 * exported symbols can only be judged there.
 */
#include "ovt_testmain.h"
#include "ovt_testsupport.h"

#include "archive/ovt_storage.h"
#include "services/stringsmanager.h"
#include "shell/bundlelayout.h"
#include "shell/pluginmanager.h"
#include "plugin/ovtplugininterface.h"
#include "study/studydocument.h"

#include <QDir>
#include <QLibrary>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSet>
#include <QSqlQuery>

#include <memory>

// The program's plug-in manager over the program's own plug-in folder: every plug-in there loads
// beside the others, the FMD plug-in among them, and each is registered once.
class TestFMDPluginLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The archive has to be open before a manager is built, since the tests count and read the
        // rows of its plugins table.
        QVERIFY(ovt::test::openFreshArchive());
        StringsManager::init(nullptr, nullptr);
    }

    void cleanupTestCase()
    {
        StringsManager::uninit();
        ovt::test::closeArchive();
    }

    void everyPluginLoadsSideBySide()
    {
        const QDir folder(PluginManager::pluginFolder());
        // The expected number comes from the folder, not from a constant, so a further plug-in
        // needs no change here. The two named files guard against a folder that lacks the plug-ins
        // compared below.
        const QStringList files = folder.entryList({BundleLayout::pluginFilePattern()}, QDir::Files);
        QVERIFY(files.contains(QStringLiteral("libOVT_FMD_Vantor.so")));
        QVERIFY(files.contains(QStringLiteral("libOVT_Carotid_Vantor.so")));

        // The second pass meets the rows left by the first. With two libraries the table must hold
        // two rows after both passes, not four.
        for (int start = 0; start < 2; ++start) {
            // Declaration order matters: the manager is handed the engine's root context, so the
            // engine must be destroyed after it, and the catcher must be listening before loading
            // begins.
            QQmlEngine engine;
            ovt::test::MessageCatcher log;
            PluginManager manager(engine.rootContext(), folder.path());
            const QVariantList plugins = manager.plugins();
            QCOMPARE(plugins.size(), files.size());
            for (const QString& file : files)
                QVERIFY2(log.contains(QStringLiteral("loaded plugin:") + file), qPrintable(file));

            // Sets drop duplicates, so a set as large as the plug-in list proves that no two
            // plug-ins share a UUID or a type.
            QSet<QUuid> uuids;
            QSet<QString> types;
            for (const QVariant& entry : plugins) {
                const OVTPluginInterface* plugin = entry.value<OVTPluginInterface*>();
                QVERIFY(plugin);
                uuids.insert(plugin->getPluginUUID());
                types.insert(plugin->getPluginType());
            }
            QCOMPARE(uuids.size(), plugins.size());
            QCOMPARE(types.size(), plugins.size());
            // Registered once, however often the program starts.
            QCOMPARE(ovt::test::rowCount(QStringLiteral("plugins")), plugins.size());

            OVTPluginInterface* fmd = manager.getPluginByType(QStringLiteral("FMD_Vantor"));
            QVERIFY(fmd);
            OVTPluginInterface* carotid = manager.getPluginByType(QStringLiteral("Carotid_Vantor"));
            QVERIFY(carotid);
            QCOMPARE(carotid->getPluginUUID(), QUuid(QStringLiteral("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}")));
            QCOMPARE(fmd->getPluginUUID(), QUuid(QStringLiteral("{28bce87a-3526-4d5a-8524-e7fa3f0a763e}")));
            QCOMPARE(manager.getPlugin(QStringLiteral("{28bce87a-3526-4d5a-8524-e7fa3f0a763e}")), fmd);
            QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("FMD")).value<QObject*>(),
                     static_cast<QObject*>(fmd));
            QCOMPARE(QQmlEngine::objectOwnership(fmd), QQmlEngine::CppOwnership);
            QCOMPARE(stringsManager()->getFriendlyName(QStringLiteral("FMD_Vantor")), QStringLiteral("FMD Vantor"));
            QCOMPARE(stringsManager()->getFriendlyName(QStringLiteral("Vasodilation")), QStringLiteral("Vasodilation"));
            QSize size;
            // The image id is the UUID without braces, unlike the id given to getPlugin above.
            QVERIFY(!manager.requestImage(QStringLiteral("28bce87a-3526-4d5a-8524-e7fa3f0a763e"), &size, QSize()).isNull());

            // Its documents reach the program through the interfaces alone.
            std::unique_ptr<StudyDocument> document(fmd->createPluginStudyDocument(QStringLiteral("FMD")));
            QVERIFY(document);
            QVERIFY(qobject_cast<StudyDocument*>(static_cast<QObject*>(document.get())));
            QCOMPARE(document->getClassMagic(), 0x5DDE6BC4u);
        }
        // Both managers are gone by now, so this reads what stayed in the archive.
        QSqlQuery names(*storage::db());
        QVERIFY(names.exec(QStringLiteral("SELECT name, version FROM plugins WHERE uuid = "
                                          "'{28bce87a-3526-4d5a-8524-e7fa3f0a763e}'")));
        QVERIFY(names.next());
        QCOMPARE(names.value(0).toString(), QStringLiteral("FMD_Vantor_5"));
        QCOMPARE(names.value(1).toString(), QStringLiteral("5.0"));
    }

    // A plug-in library exports its plug-in entry and nothing of what it links: the Doppler tracer,
    // the tracker and the documents stay private to each plug-in.
    void thePluginExportsOnlyItsEntry()
    {
        QLibrary library(PluginManager::pluginFolder() + QStringLiteral("/libOVT_FMD_Vantor.so"));
        QVERIFY(library.load());
        QVERIFY(library.resolve("qt_plugin_instance"));
        // These are mangled C++ names, which encode class, method and parameter types. They must
        // follow any change of those signatures, because a name that no longer exists would also
        // fail to resolve.
        QVERIFY(!library.resolve("_ZN14OVTAlgoDoppler10initializeEv"));
        QVERIFY(!library.resolve("_ZN18OVTAlgoDiameterBar9setBufferERK5QListI8QVariantE"));
        QVERIFY(!library.resolve("_ZN17OVTFMDDocumentFMD13computeAlertsEv"));
        QVERIFY(!library.resolve("_ZN12OVTFMDVantor15onFrameReceivedERKN2cv3MatEdb"));
    }
};

OVT_TEST_MAIN(TestFMDPluginLoading)
#include "tst_fmdpluginloading.moc"
