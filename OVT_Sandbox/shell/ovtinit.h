#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class PluginManager;
class QApplication;
class QPixmap;
class QQmlApplicationEngine;
class QQmlContext;
class QQmlEngine;
class QSplashScreen;
class QTranslator;

// The program's start-up steps, each in its own call so that runOrvanta() shows their order, and the
// quit steps of the common services. Keeps the QML engine until quit.
class OVTInit : public QObject
{
    Q_OBJECT
public:
    explicit OVTInit(QObject* parent = nullptr);

    static void applyPalette();
    static void selectGraphics();
    static void enterApplicationFolder();
    // Creates the versioned data folder when missing; false (logged) when it cannot be.
    static bool prepareDataFolder();
    static void logBanner();
    static void applyLookAndFeel();
    // Loads the translation of `systemLocale` from "<prefix><locale name>.qm", falling back to the
    // language, and installs the translator in any case. Returns the language the manual is looked up in.
    static QString installTranslator(QTranslator& translator, const QString& systemLocale = systemLocaleName(),
                                     const QString& prefix = translationPrefix());
    static QString systemLocaleName();
    // "<resources>/languages/ovt_".
    static QString translationPrefix();
    // Publishes "htmlManual": the manual of `language` in `resources`, else the English one; and
    // "userManual", which opens it (UserManual).
    static void publishManual(QQmlContext* context, const QString& language, const QString& resources);
    static void initStrings(QApplication* app, QQmlContext* context);
    static void initServices(QApplication* app, QQmlContext* context);
    // The splash picture the configuration flag KORUMI_LOGO chooses; needs the settings service.
    static QString splashPicture();
    // The splash picture at `path`, drawn for high-density screens at twice its shown size, in the
    // pixels a screen of `screenRatio` shows of it (never more than drawn); a null picture (logged) when
    // it does not read.
    static QPixmap splashPixmap(const QString& path, qreal screenRatio);
    // Shows the splash picture; the screen stays until the process ends.
    static QSplashScreen* showSplash();
    // Compiles the QML component at `url` in `engine` without making it: loading it later only makes
    // its objects. One that does not compile is dropped from the engine's cache, so that its load
    // compiles it again and reports why. False (logged) then.
    static bool compileAhead(QQmlEngine* engine, const QUrl& url);
    // The fonts and the picture readers a first window uses, loaded apart from it (any thread).
    static void loadWindowResources();
    // The program's views have no files chosen by selector: the file selector an application engine
    // puts on at its first load, which looks every picture and view address up for variants, is taken
    // off it.
    static void dropFileSelector(QQmlEngine* engine);
    // The same before the engine's first load, so that the window's own load goes without it: the
    // selector comes with a load, so an empty document is loaded (and its object deleted) first.
    static void dropFileSelectorBeforeLoading(QQmlApplicationEngine* engine);
    // The plug-ins whose running study creations the quit cancels first (the engine owns them).
    void keepPluginManager(PluginManager* plugins);

public slots:
    // Ends the playback layer's log bridge, then the common library's start; the main window `window`
    // (when given) and its login screen compile while the archive's early check or creation runs, once
    // every type is registered.
    void initAllModules(QQmlContext* context, QQmlApplicationEngine* pEngine, const QUrl& window = QUrl());
    void uninitAllModules();

private:
    QQmlApplicationEngine* m_engine = nullptr;
    QPointer<PluginManager> m_plugins;
};
