/*
 * Drives region items as a user would, by sending mouse and key events to a real window, and reads
 * back what they paint. A test creates the window, makes one item in it from QML and then sends
 * events; KeyClock takes over the item's keyboard timer so that time passes when the test says so.
 */
#include "roitestwindow.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtTest>

namespace ovt::test {

RoiTestWindow::RoiTestWindow(int width, int height)
{
    m_window.resize(width, height);
    m_window.setFramePosition(QPoint(0, 0));
    m_window.show();
    m_window.requestActivate();
    if (!QTest::qWaitForWindowExposed(&m_window) || !QTest::qWaitForWindowActive(&m_window))
        qWarning() << "RoiTestWindow: the window did not become active";
}

RoiTestWindow::~RoiTestWindow() = default;

QQuickItem* RoiTestWindow::create(const QByteArray& qml)
{
    QQmlComponent component(&m_engine);
    // The imports come first, so line numbers in QML errors are two higher than in the caller's
    // text.
    component.setData("import QtQuick\nimport ROIs 1.0\n" + qml, QUrl());
    QObject* object = component.create();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning().noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting the item. Its parent owns it instead, and
    // m_window, declared after m_engine, is destroyed before the engine.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(m_window.contentItem());
    item->setParentItem(m_window.contentItem());
    item->setSize(QSizeF(m_window.width(), m_window.height()));
    item->forceActiveFocus();
    // The pointer enters the new item away from everything, so that the test's first hover is a move.
    QTest::mouseMove(&m_window, QPoint(2, 2));
    QTest::mouseMove(&m_window, QPoint(1, 1));
    return item;
}

void RoiTestWindow::press(QPoint pos, Qt::MouseButton button)
{
    QTest::mousePress(&m_window, button, Qt::NoModifier, pos);
}

void RoiTestWindow::move(QPoint pos)
{
    QTest::mouseMove(&m_window, pos);
}

void RoiTestWindow::release(QPoint pos, Qt::MouseButton button)
{
    QTest::mouseRelease(&m_window, button, Qt::NoModifier, pos);
}

void RoiTestWindow::click(QPoint pos, Qt::MouseButton button)
{
    QTest::mouseClick(&m_window, button, Qt::NoModifier, pos);
}

void RoiTestWindow::drag(QPoint from, QPoint to)
{
    press(from);
    // From (0, 0) to (40, 20) the moves go to (10, 5), (20, 10), (30, 15) and (40, 20).
    for (int step = 1; step <= 4; ++step)
        move(from + (to - from) * step / 4);
    release(to);
}

void RoiTestWindow::hover(QPoint pos)
{
    QTest::mouseMove(&m_window, pos);
}

void RoiTestWindow::keyClick(Qt::Key key)
{
    QTest::keyClick(&m_window, key);
}

void RoiTestWindow::keyPress(Qt::Key key)
{
    QTest::keyPress(&m_window, key);
}

void RoiTestWindow::keyRelease(Qt::Key key)
{
    QTest::keyRelease(&m_window, key);
}

KeyClock::KeyClock(QObject* owner) : m_timer(owner->findChild<QTimer*>(QStringLiteral("keyTimer")))
{
    if (m_timer)
        m_timer->installEventFilter(this);
    else
        qWarning() << "KeyClock:" << owner << "has no key timer";
}

KeyClock::~KeyClock()
{
    if (m_timer)
        m_timer->removeEventFilter(this);
}

bool KeyClock::running() const
{
    return m_timer && m_timer->isActive();
}

void KeyClock::tick(int count)
{
    // running() is asked before each tick, as a handler may stop the timer; the remaining ticks
    // are then dropped.
    for (int k = 0; k < count && running(); ++k)
        QMetaObject::invokeMethod(m_timer, "timeout", Qt::DirectConnection);
}

bool KeyClock::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the timer, which stays active but does not fire by
    // itself.
    return watched == m_timer && event->type() == QEvent::Timer;
}

QImage paintItem(QQuickPaintedItem* item)
{
    QImage picture(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    item->paint(&painter);
    return picture;
}

bool paintedLike(const QColor& actual, const char* expected)
{
    // For an expected channel of 255 the values 216 to 255 pass; alpha must be at least 201.
    const QColor want = QColor(QLatin1String(expected));
    return actual.alpha() > 200 && qAbs(actual.red() - want.red()) < 40 && qAbs(actual.green() - want.green()) < 40
           && qAbs(actual.blue() - want.blue()) < 40;
}

} // namespace ovt::test
