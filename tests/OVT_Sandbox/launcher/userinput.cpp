#include "userinput.h"

#include "waitclock.h"

#include <QQuickWindow>
#include <QTest>

namespace userinput {

namespace {

qint64 s_lastInput = 0;

} // namespace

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
    QTest::mouseRelease(window, button, Qt::NoModifier, at);
}

void doubleClick(QQuickWindow* window, const QPointF& point)
{
    const QPoint at = point.toPoint();
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    markInput();
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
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
