/*
 * Carries out the start-up steps that runOrvanta() calls one after another, and the teardown at
 * quit. The static steps change process-wide Qt settings or objects the caller hands in, so their
 * order is the caller's to keep: the translator is installed before the strings are translated,
 * and the settings service runs before the splash picture is chosen. The only state kept is the
 * engine pointer from initAllModules() and a guarded pointer to the plug-in manager.
 * uninitAllModules() uses both: it stops plug-in jobs first, then deletes the engine, then closes
 * the services.
 */
#include "shell/ovtinit.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "ovt_common.h"
#include "services/profilingmanager.h"
#include "services/stringsmanager.h"
#include "settings/settingsmanager.h"
#include "shell/bundlelayout.h"
#include "shell/pluginmanager.h"
#include "shell/usermanual.h"
#include "shell/versionwarningbox.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>
#include <QPalette>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSplashScreen>
#include <QSysInfo>
#include <QTranslator>
#include <QUrl>

#include <algorithm>

OVTInit::OVTInit(QObject* parent)
    : QObject(parent)
{
}

void OVTInit::applyPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xE6, 0xE6, 0xE6));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, QColor(0xDC, 0xDC, 0xDC));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);
}

// Has to run before the first Qt Quick window starts its scene graph: the graphics API cannot be
// changed after that, and the logging rule would miss the renderer's start messages.
// setFilterRules() replaces the rules of an earlier call instead of adding to them.
void OVTInit::selectGraphics()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.general=true"));
}

void OVTInit::enterApplicationFolder()
{
    // From here on relative paths in the whole process resolve against the program's folder,
    // whatever folder it was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

bool OVTInit::prepareDataFolder()
{
    const QString path = getDataLocationDirectory();
    if (QFileInfo::exists(path))
        return true;
    qDebug() << "Initializing application data...";
    if (QDir().mkpath(path))
        return true;
    qDebug().noquote() << QStringLiteral("Unable to access application data directory: ") + path;
    return false;
}

void OVTInit::logBanner()
{
    qDebug().noquote() << QStringLiteral("ORVANTA VERSION ") + SettingsManager::softwareVersion()
                              + QStringLiteral(" - RELEASED ON ")
                              + SettingsManager::softwareReleaseDate().toString(Qt::TextDate)
                              + QStringLiteral(" - ");
    qDebug() << "Running on" << QSysInfo::prettyProductName() << "  OS code:" << QSysInfo::productVersion()
             << "  CPU:" << QSysInfo::currentCpuArchitecture();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        qDebug() << "Screen:" << i << " DPI:" << screens.at(i)->logicalDotsPerInch()
                 << " Geometry:" << screens.at(i)->geometry()
                 << " Available geometry:" << screens.at(i)->availableGeometry();
    }
}

void OVTInit::applyLookAndFeel()
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, unlike one in points, does not follow the screen's logical DPI.
    font.setPixelSize(14);
    QApplication::setFont(font);

    qApp->setStyleSheet(
        QStringLiteral("QToolTip { color: #000000; background-color: #57A6DD; border: 1px solid white; }"));
    // setStyleSheet() replaces the whole sheet, so the tooltip rule is read back and joined with
    // this one; passing this rule alone would drop it.
    qApp->setStyleSheet(qApp->styleSheet() + QStringLiteral("QMessageBox { messagebox-text-interaction-flags: 5; }"));
    // The style has to be named before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

QString OVTInit::systemLocaleName()
{
    return QLocale::system().name();
}

QString OVTInit::translationPrefix()
{
    return BundleLayout::resourcesFolder() + QLatin1String("/languages/ovt_");
}

QString OVTInit::installTranslator(QTranslator& translator, const QString& systemLocale, const QString& prefix)
{
    // For "de_AT" the names tried are the prefix with "de_AT", then the prefix with "de"; "de" is
    // returned for publishManual().
    QString localeName = systemLocale;
    QString language = localeName.left(2);
    if (language == QLatin1String("ja")) {
        qDebug() << "Skipped Japanese localization" << localeName;
        // Both names are replaced, so neither the full name nor the language finds a Japanese
        // file. The returned "xx" makes publishManual() take the English manual unless a manual
        // folder of that name exists.
        localeName = QStringLiteral("xx_XX");
        language = QStringLiteral("xx");
    }
    if (translator.load(prefix + localeName) || translator.load(prefix + language))
        qDebug() << "Localization found for" << localeName;
    else
        qDebug() << "No localization found for" << localeName;
    // Qt keeps only the pointer, so the caller's translator has to outlive its use; runOrvanta()
    // holds it on its stack until the event loop has ended.
    QCoreApplication::installTranslator(&translator);
    return language;
}

void OVTInit::publishManual(QQmlContext* context, const QString& language, const QString& resources)
{
    const QString pattern = resources + QLatin1String("/manual/%1/index.html");
    QString path = pattern.arg(language);
    if (!QFileInfo::exists(path))
        path = pattern.arg(QStringLiteral("en"));
    const QUrl url = QUrl::fromLocalFile(path);
    context->setContextProperty(QStringLiteral("htmlManual"), url);
    context->setContextProperty(QStringLiteral("userManual"), new UserManual(url, context));
}

void OVTInit::initStrings(QApplication* app, QQmlContext* context)
{
    StringsManager::init(app, context);
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools and leaves them in English.
    // The loop below translates them at run time, with the same "QObject" context, so the
    // translator has to be installed by then.
    const char* tags[] = {QT_TRANSLATE_NOOP("QObject", "Anterior Left"),
                          QT_TRANSLATE_NOOP("QObject", "Anterior Right"),
                          QT_TRANSLATE_NOOP("QObject", "Posterior Left"),
                          QT_TRANSLATE_NOOP("QObject", "Posterior Right"),
                          QT_TRANSLATE_NOOP("QObject", "Lateral Left"),
                          QT_TRANSLATE_NOOP("QObject", "Lateral Right")};
    for (const char* tag : tags)
        stringsManager()->addConversionEntry(QString::fromLatin1(tag), QCoreApplication::translate("QObject", tag));
}

void OVTInit::initServices(QApplication* app, QQmlContext* context)
{
    // Settings come first here and go last in uninitAllModules(), after the authentication
    // service.
    SettingsManager::init(app, context);
    ProfilingManager::init(app, context);
    AuthenticationManager::init(app, context);
}

QString OVTInit::splashPicture()
{
    // Only a stored false chooses this picture: an invalid QVariant does not equal QVariant(false)
    // and leads to the other one.
    if (settingsManager()->getConfigSettingValue(QStringLiteral("KORUMI_LOGO")) == QVariant(false))
        return QStringLiteral(":///images/splash_nuvrel.png");
    return QStringLiteral(":///images/splash_korumi.png");
}

QPixmap OVTInit::splashPixmap(const QString& path, qreal screenRatio)
{
    constexpr qreal drawnRatio = 2;
    // A picture of 1200 x 800 pixels is meant to show at 600 x 400. Ratio 1.5 scales it by 1.5 / 2
    // to 900 x 600, and ratio 2 leaves it as it is. Ratio 3 is clamped to 2, so the picture is
    // never enlarged here.
    const qreal ratio = std::clamp(screenRatio, qreal(1), drawnRatio);
    // Read apart from the pixmap cache, which would keep a second decoded copy for the whole run, by the
    // PNG reader without probing for the format (the pictures are PNGs).
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        qDebug().noquote() << "The splash picture" << path << "does not read:" << reader.errorString();
        return {};
    }
    // Scaled once decoded: the reader's own scaled reading takes longer than both.
    if (ratio < drawnRatio)
        image = image.scaled((QSizeF(image.size()) * (ratio / drawnRatio)).toSize(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    // Gives the shown size back whatever the scaling was: 900 pixels at ratio 1.5 and 1200 at
    // ratio 2 both show 600 wide.
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

QSplashScreen* OVTInit::showSplash()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The ratio falls back to 1 when there is no primary screen.
    auto* splash = new QSplashScreen(splashPixmap(splashPicture(), screen ? screen->devicePixelRatio() : 1));
    splash->show();
    return splash;
}

bool OVTInit::compileAhead(QQmlEngine* engine, const QUrl& url)
{
    const QQmlComponent component(engine, url);
    // The component goes at the end of this call, but what it compiled stays in the engine's cache
    // for the later load. One that is still loading counts as not ready too.
    if (component.isReady())
        return true;
    qWarning().noquote() << QStringLiteral("%1 did not compile ahead: %2").arg(url.toString(), component.errorString());
    // Empties the engine's whole cache, not just the entry of this address, so components compiled
    // earlier may have to compile again.
    engine->clearComponentCache();
    return false;
}

// The results are dropped: the calls are made to fill Qt's process-wide lists. runOrvanta() runs
// this on a thread of its own and joins it before the window loads.
void OVTInit::loadWindowResources()
{
    // The font list reads the system's font configuration; the first picture a window shows loads
    // every picture reader to learn the formats.
    QFontDatabase::families();
    QImageReader::supportedImageFormats();
}

void OVTInit::dropFileSelector(QQmlEngine* engine)
{
    // Takes off every interceptor the engine has, not the file selector alone, so one added for
    // another purpose would have to be put on after this call.
    const QList<QQmlAbstractUrlInterceptor*> interceptors = engine->urlInterceptors();
    for (QQmlAbstractUrlInterceptor* interceptor : interceptors)
        engine->removeUrlInterceptor(interceptor);
}

void OVTInit::dropFileSelectorBeforeLoading(QQmlApplicationEngine* engine)
{
    engine->loadData(QByteArrayLiteral("import QtQml\nQtObject {}"));
    // Deletes all root objects of the engine, so this may run only before a real window is loaded.
    qDeleteAll(engine->rootObjects());
    dropFileSelector(engine);
}

void OVTInit::initAllModules(QQmlContext* context, QQmlApplicationEngine* pEngine, const QUrl& window)
{
    // The playback layer's bridge into the log covers the shell's own start-up only.
    storage::stopMDKLog();
    // The archive opens in OVTCommon::init; an archive of a newer program is answered by the box.
    storage::setVersionWarningHandler(&VersionWarningBox::ask);
    OVTCommon::init(context, [pEngine, window] {
        if (pEngine && !window.isEmpty()) {
            compileAhead(pEngine, window);
            // The first screen, which the window shows once it is made.
            compileAhead(pEngine, window.resolved(QUrl(QStringLiteral("Login.qml"))));
        }
    });
    m_engine = pEngine;
}

void OVTInit::keepPluginManager(PluginManager* plugins)
{
    // Held in a QPointer because the engine owns the manager: once the engine deletes it, the
    // pointer reads as null.
    m_plugins = plugins;
}

void OVTInit::uninitAllModules()
{
    // A logout or shutdown may come while "Creating study ..." converts: the conversion stops at its
    // next frame and takes its study back, as a failed creation does, instead of holding the quit.
    if (m_plugins)
        m_plugins->cancelJobsForQuit();
    // Takes the windows and the image providers, the plug-in manager among them, down while the
    // services their QML may still read exist. Jobs therefore have to be cancelled before this
    // line.
    delete m_engine;
    m_engine = nullptr;
    OVTCommon::uninit();
    AuthenticationManager::uninit();
    SettingsManager::uninit();
    qDebug() << "uninitAllModules DONE";
}
