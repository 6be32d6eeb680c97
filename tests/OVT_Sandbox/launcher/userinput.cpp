#include "userinput.h"

#include "waitclock.h"

#include <QQuickWindow>
#include <QTest>

// The test library's delay between mouse events, which its header declares inside its functions only.
namespace QTest {
Q_TESTLIB_EXPORT int defaultMouseDelay();
} // namespace QTest

namespace userinput {

namespace {

qint64 s_lastInput = 0;
bool s_quietRelease = false;

// A button's press or release at the test functions' clock, as they send it, without their
// processEvents().
void send(QQuickWindow* window, QEvent::Type type, Qt::MouseButton button, const QPoint& at)
{
    QTestPrivate::qtestMouseButtons.setFlag(button, type == QEvent::MouseButtonPress);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons, button, type,
                        Qt::NoModifier, QTest::lastMouseTimestamp);
}

// The release of QTest::mouseRelease, the same event and timestamps.
void release(QQuickWindow* window, Qt::MouseButton button, const QPoint& at)
{
    if (!s_quietRelease) {
        QTest::mouseRelease(window, button, Qt::NoModifier, at);
        return;
    }
    QTest::lastMouseTimestamp += qMax(1, QTest::defaultMouseDelay());
    send(window, QEvent::MouseButtonRelease, button, at);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace

void setQuietRelease(bool on)
{
    s_quietRelease = on;
}

qint64 lastInputNs()
{
    return s_lastInput;
}

void markInput()
{
    s_lastInput = WaitClock::nowNs();
}

void click(QQuickWindow* window, const QPointF& point, Qt::MouseButton button)
{
    const QPoint at = point.toPoint();
    QTest::mouseMove(window, at);
    QTest::mousePress(window, button, Qt::NoModifier, at);
    markInput();
    release(window, button, at);
}

void doubleClick(QQuickWindow* window, const QPointF& point)
{
    const QPoint at = point.toPoint();
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    if (!s_quietRelease) {
        markInput();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    // QTest::mouseDClick's events at one timestamp: a press, a release, the press that is the double
    // click, then the release.
    QTest::lastMouseTimestamp += qMax(1, QTest::defaultMouseDelay());
    send(window, QEvent::MouseButtonPress, Qt::LeftButton, at);
    send(window, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    send(window, QEvent::MouseButtonPress, Qt::LeftButton, at);
    markInput();
    send(window, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void drag(QQuickWindow* window, const QPointF& from, const QPointF& to)
{
    constexpr int steps = 10;
    QTest::mouseMove(window, from.toPoint());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, (from + (to - from) * i / steps).toPoint());
    markInput();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to.toPoint());
}

void typeText(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        markInput();
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

void pressKeys(QQuickWindow* window, QKeyCombination keys)
{
    markInput();
    QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
}

} // namespace userinput
