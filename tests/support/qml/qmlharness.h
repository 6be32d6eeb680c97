#pragma once

#include <QObject>

class QQmlEngine;

namespace ovt::test {

class PluginIconRequests;
class TestClipboard;
class TestClock;

// The C++ half of the QML test harness, handed to Qt Quick Test: the start-up look of the program
// (style "Basic", font Arial 14 px), the module "OVTCommon" as the program imports it, the harness
// module "OVTTest", and in every test file's engine the fake "plugins" image provider and the
// context properties `testClock`, `testClipboard` and `pluginIcons`.
class QmlHarnessSetup : public QObject
{
    Q_OBJECT

public:
    QmlHarnessSetup();
    ~QmlHarnessSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    TestClock* m_clock = nullptr;
    TestClipboard* m_clipboard = nullptr;
    PluginIconRequests* m_pluginIcons = nullptr;
};

// The system clipboard's text, published as `testClipboard`.
class TestClipboard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    using QObject::QObject;

    QString text() const;
    void setText(const QString& text);

signals:
    void textChanged();
};

} // namespace ovt::test
