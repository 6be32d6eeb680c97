#include "qmlharness.h"

#include "archive/archivetypes.h"
#include "drawing/drawingregistration.h"
#include "fakeplugins.h"
#include "graphs/graphtypes.h"
#include "qml/commonqml.h"
#include "study/studytypes.h"
#include "testclock.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml>

namespace ovt::test {

QmlHarnessSetup::QmlHarnessSetup() = default;

QmlHarnessSetup::~QmlHarnessSetup() = default;

void QmlHarnessSetup::applicationAvailable()
{
    // What the program selects at start-up, before any view loads.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);

    qmlRegisterType<FakePlugin>("OVTTest", 1, 0, "FakePlugin");
    // The library's object types that shared components and the focus manager build on, as
    // OVTCommon::init registers them.
    studytypes::registerTypes();
    graphtypes::registerTypes();
    drawing::registerTypes();
    // The account rules the main window's validators give, which need no archive.
    archivetypes::registerRules();
    m_clock = new TestClock;
    m_clipboard = new TestClipboard;
    m_pluginIcons = new PluginIconRequests;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, m_clipboard,
                     &TestClipboard::textChanged);
}

void QmlHarnessSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    commonqml::registerModule(engine);
    engine->addImportPath(QStringLiteral("qrc:/OVT_Test/qml"));
    engine->addImageProvider(QStringLiteral("plugins"), new FakePluginIcons(m_pluginIcons));
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("testClock"), m_clock);
    context->setContextProperty(QStringLiteral("testClipboard"), m_clipboard);
    context->setContextProperty(QStringLiteral("pluginIcons"), m_pluginIcons);
    m_clock->release();
    m_pluginIcons->clear();
}

void QmlHarnessSetup::cleanupTestCase()
{
    // While the application object still exists: the clock gives the toolkit its own timer back.
    delete m_clock;
    delete m_clipboard;
    delete m_pluginIcons;
    m_clock = nullptr;
    m_clipboard = nullptr;
    m_pluginIcons = nullptr;
}

QString TestClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void TestClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace ovt::test
