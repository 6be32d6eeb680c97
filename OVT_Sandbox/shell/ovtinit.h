#pragma once

#include <QObject>

class QApplication;
class QQmlApplicationEngine;
class QQmlContext;
class QTranslator;

// The program's start-up steps, each in its own call so that main() shows their order, and the quit
// steps of the common services. Keeps the QML engine until quit.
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
    // Returns the language the manual is looked up in.
    static QString installTranslator(QTranslator& translator);
    static void publishManual(QQmlContext* context, const QString& language);
    static void initStrings(QApplication* app, QQmlContext* context);
    static void initServices(QApplication* app, QQmlContext* context);
    static void showSplash();

public slots:
    void initAllModules(QQmlContext* context, QQmlApplicationEngine* pEngine);
    void uninitAllModules();

private:
    QQmlApplicationEngine* m_engine = nullptr;
};
