/*
 * Checks the start-up helpers of OVTInit against small installations and data folders the tests
 * build themselves: translations, the manual, the splash picture, QML compiled ahead and the
 * engine's file selector. A slot ending in `_data` supplies the rows, and Qt Test runs the slot of
 * the same name once for each row. The strings manager, the settings manager and the configuration
 * flags outlive a single row, so the slots that set them up take them down again before comparing.
 * That order matters because a failed QCOMPARE returns from the slot at once and would leave them
 * behind for the next row.
 */
#include "ovt_testmain.h"

#include "services/stringsmanager.h"
#include "settings/configflags.h"
#include "settings/settingsmanager.h"
#include "archive/ovt_storage.h"
#include "shell/ovtinit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include <memory>

using namespace ovt::test;

namespace {

} // namespace

// The start-up steps that depend on what the installation and the data folder hold.
class TestOVTInit : public QObject
{
    Q_OBJECT

private slots:
    // `files` are the translation files the installation ships, as "<installed name>=<test file>".
    void translation_data()
    {
        // The columns after `locale` are expectations: the messages logged while the translator is
        // installed, the language code handed back, and the display name of one system tag.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("anteriorLeft");

        const QString de = QStringLiteral("ovt_de.qm=ovt_test_de.qm");
        const QString deAT = QStringLiteral("ovt_de_AT.qm=ovt_test_de_AT.qm");
        // Both files fit de_AT and the fuller name wins, which the "(AT)" in the display name
        // proves. The language handed back is still the bare "de".
        QTest::newRow("full name") << QStringList{de, deAT} << "de_AT"
                                   << QStringList{"Localization found for \"de_AT\""} << "de" << "Vorne links (AT)";
        // With only ovt_de.qm installed, de_AT falls back to it. The message still names the
        // locale asked for, so only the display name tells this row from the one before.
        QTest::newRow("language only") << QStringList{de} << "de_AT"
                                       << QStringList{"Localization found for \"de_AT\""} << "de" << "Vorne links";
        QTest::newRow("none for the language")
            << QStringList{de} << "fr_FR" << QStringList{"No localization found for \"fr_FR\""} << "fr"
            << "Anterior Left";
        // Both Japanese files are copies of the German test file, so picking up either would show
        // a German name. The untranslated "Anterior Left" therefore proves that neither was used,
        // and the search goes on for "xx_XX", which gives the language "xx".
        QTest::newRow("Japanese") << QStringList{"ovt_ja.qm=ovt_test_de.qm", "ovt_ja_JP.qm=ovt_test_de.qm"}
                                  << "ja_JP"
                                  << QStringList{"Skipped Japanese localization \"ja_JP\"",
                                                 "No localization found for \"xx_XX\""}
                                  << "xx" << "Anterior Left";
    }

    void translation()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, locale);
        QFETCH(QStringList, logged);
        QFETCH(QString, language);
        QFETCH(QString, anteriorLeft);

        QTemporaryDir resources;
        const QString languages = resources.filePath(QStringLiteral("languages"));
        QVERIFY(QDir().mkpath(languages));
        // "ovt_de.qm=ovt_test_de.qm" splits into the installed name, at(0), and the test file,
        // at(1); the test file is copied under the installed name.
        for (const QString& file : files) {
            const QStringList names = file.split(u'=');
            QVERIFY(QFile::copy(QStringLiteral(OVT_TEST_QM_DIR "/") + names.at(1),
                                languages + u'/' + names.at(0)));
        }

        QString found;
        QStringList messages;
        QString displayName;
        {
            // The translator has to live until the display name is read, since a QTranslator takes
            // itself off the application when it is destroyed.
            QTranslator translator;
            {
                // The catcher covers the installation alone, so that whatever the strings manager
                // logs later does not end up in the compared messages.
                MessageCatcher catcher;
                found = OVTInit::installTranslator(translator, locale, languages + QLatin1String("/ovt_"));
                messages = catcher.messages();
            }
            // The system tags' display names come from the installed translation.
            OVTInit::initStrings(nullptr, nullptr);
            // The result is copied out before uninit(), after which the strings manager is gone.
            // The comparisons wait until both it and the translator have been taken down.
            displayName = stringsManager()->getFriendlyName(QStringLiteral("Anterior Left"));
            StringsManager::uninit();
        }
        QCOMPARE(messages, logged);
        QCOMPARE(found, language);
        QCOMPARE(displayName, anteriorLeft);
    }

    void manual_data()
    {
        QTest::addColumn<QStringList>("manuals");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("published");
        QTest::newRow("own language") << QStringList{"de", "en"} << "de" << "de";
        QTest::newRow("none for the language") << QStringList{"en"} << "fr" << "en";
        // The Japanese start asks for the manual of no language.
        QTest::newRow("Japanese") << QStringList{"ja", "en"} << "xx" << "en";
        // The English address is published even when no manual is installed: the expected URL then
        // points to a file that does not exist.
        QTest::newRow("no manual at all") << QStringList() << "de" << "en";
    }

    void manual()
    {
        QFETCH(QStringList, manuals);
        QFETCH(QString, language);
        QFETCH(QString, published);
        QTemporaryDir resources;
        for (const QString& manual : manuals)
            QVERIFY(writeFile(resources.filePath(QStringLiteral("manual/%1/index.html").arg(manual)), "<html/>"));

        QQmlEngine engine;
        // The manual's address reaches QML as the context property `htmlManual`, a local file URL.
        // Reading it back from the same root context shows what a view would see.
        OVTInit::publishManual(engine.rootContext(), language, resources.path());
        QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("htmlManual")).toUrl(),
                 QUrl::fromLocalFile(resources.filePath(QStringLiteral("manual/%1/index.html").arg(published))));
    }

    void splash_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("picture");
        QTest::newRow("flag on") << QByteArray(R"({"KORUMI_LOGO": true})") << ":///images/splash_korumi.png";
        QTest::newRow("flag off") << QByteArray(R"({"KORUMI_LOGO": false})") << ":///images/splash_nuvrel.png";
        // An empty value means that no configuration file is written at all, so this row shows the
        // flag's default, which picks the same picture as false.
        QTest::newRow("built-in default") << QByteArray() << ":///images/splash_nuvrel.png";
    }

    void splash()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, picture);
        // A configuration file left by the row before would decide the flag for this one, above
        // all for the row that writes none. The folder is therefore emptied first, and the new
        // file is in place before the settings start.
        removeDataFolder();
        if (!config.isEmpty())
            QVERIFY(writeFile(SettingsManager::configFilePath(), config));
        SettingsManager::init(this, nullptr);
        const QString chosen = OVTInit::splashPicture();
        QSplashScreen* screen = OVTInit::showSplash();
        // The size is read while the splash screen lives; the test owns the screen and deletes it.
        const QSizeF shown = screen->pixmap().deviceIndependentSize();
        delete screen;
        SettingsManager::uninit();
        ConfigFlags::reset();

        QCOMPARE(chosen, picture);
        // The file holds twice the pixels of the size shown, 800 by 450 for 400 by 225, which
        // leaves enough detail for a screen of ratio 2.
        QCOMPARE(QImage(picture).size(), QSize(800, 450));
        QCOMPARE(shown, QSizeF(400, 225));
    }

    // The picture is decoded in the pixels the screen shows of it, never larger than drawn.
    void splashPixels_data()
    {
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("standard density") << qreal(1) << QSize(400, 225);
        QTest::newRow("high density") << qreal(2) << QSize(800, 450);
        // Ratio 3 would ask for 1200 by 675 pixels, more than the file has, so the picture stays
        // at its own 800 by 450.
        QTest::newRow("denser than drawn") << qreal(3) << QSize(800, 450);
        // Half of 400 by 225 is not used: a ratio below one counts as one.
        QTest::newRow("below one") << qreal(0.5) << QSize(400, 225);
    }

    void splashPixels()
    {
        QFETCH(qreal, screenRatio);
        QFETCH(QSize, pixels);
        const QPixmap picture = OVTInit::splashPixmap(QStringLiteral(":///images/splash_nuvrel.png"), screenRatio);
        QCOMPARE(picture.size(), pixels);
        // The size in the layout is the same for every ratio. At ratio 3 the pixmap's own ratio
        // must thus be 800 / 400 = 2, not the screen's 3.
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(400, 225));
        // Its colours survive the scaling: the corner is the picture's background.
        const QImage drawn(QStringLiteral(":///images/splash_nuvrel.png"));
        QCOMPARE(picture.toImage().pixel(1, 1), drawn.pixel(1, 1));
    }

    void splashPictureThatDoesNotRead()
    {
        MessageCatcher messages;
        // A picture that cannot be read gives a null pixmap and a logged message rather than
        // ending the start.
        QVERIFY(OVTInit::splashPixmap(QStringLiteral(":///images/no_such_splash.png"), 1).isNull());
        QVERIFY(messages.contains(QStringLiteral("The splash picture")));
    }

    // A window compiled ahead is made from the compiled component; one that did not compile is not
    // kept, so the file as it is when it loads is compiled again.
    void compileAhead()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Window.qml"));
        const QUrl url = QUrl::fromLocalFile(path);
        QQmlEngine engine;
        // NoSuchItem is a type no import provides, so the first compilation fails. The same engine
        // and address are used again below, where a kept failure would show up.
        QVERIFY(writeFile(path, "import QtQuick\nNoSuchItem {}\n"));
        MessageCatcher log;
        QVERIFY(!OVTInit::compileAhead(&engine, url));
        QVERIFY(log.contains(QStringLiteral("did not compile ahead")));

        QVERIFY(writeFile(path, "import QtQuick\nItem { objectName: \"compiled\" }\n"));
        QVERIFY(OVTInit::compileAhead(&engine, url));
        QQmlComponent component(&engine, url);
        std::unique_ptr<QObject> made(component.create());
        QVERIFY(made);
        QCOMPARE(made->objectName(), QStringLiteral("compiled"));
    }

    // Without the file selector a view's address is its own: a "+<selector>" variant beside it is not
    // taken, and nothing looks addresses up.
    void noFileSelector()
    {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath(QStringLiteral("View.qml")), "import QtQuick\nItem { objectName: \"plain\" }\n"));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("+linux")));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("+linux/View.qml")),
                          "import QtQuick\nItem { objectName: \"variant\" }\n"));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Window.qml")), "import QtQuick\nItem {}\n"));
        const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("View.qml")));
        QQmlApplicationEngine engine;
        engine.load(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Window.qml"))));
        // Loading a window is what puts the selector on the engine. Without this check the test
        // would pass even if there had been nothing to drop.
        QVERIFY(!engine.urlInterceptors().isEmpty());
        OVTInit::dropFileSelector(&engine);
        QVERIFY(engine.urlInterceptors().isEmpty());
        // The view is made only after the selector is gone; with it in place, a Linux run would
        // resolve View.qml to the variant in "+linux".
        QQmlComponent component(&engine, url);
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        QCOMPARE(made->objectName(), QStringLiteral("plain"));
    }

    // Taken off before the first load, the selector picks no variant in that load either, and the load's
    // object is the engine's only one.
    void noFileSelectorFromTheFirstLoad()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("+linux")));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Window.qml")), "import QtQuick\nItem { objectName: \"plain\" }\n"));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("+linux/Window.qml")),
                          "import QtQuick\nItem { objectName: \"variant\" }\n"));
        QQmlApplicationEngine engine;
        OVTInit::dropFileSelectorBeforeLoading(&engine);
        QVERIFY(engine.urlInterceptors().isEmpty());
        // Dropping the selector early must leave no root object of its own behind, or the count of
        // one after the load would not hold.
        QVERIFY(engine.rootObjects().isEmpty());
        engine.load(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Window.qml"))));
        // The load itself must not put the selector back.
        QVERIFY(engine.urlInterceptors().isEmpty());
        QCOMPARE(engine.rootObjects().size(), 1);
        QCOMPARE(engine.rootObjects().constFirst()->objectName(), QStringLiteral("plain"));
    }
};

OVT_TEST_MAIN(TestOVTInit)
#include "tst_ovtinit.moc"
