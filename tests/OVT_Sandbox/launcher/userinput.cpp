#include "userinput.h"

#include <QQuickWindow>
#include <QTest>

namespace userinput {

void click(QQuickWindow* window, const QPointF& point, Qt::MouseButton button)
{
    const QPoint at = point.toPoint();
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, button, Qt::NoModifier, at);
}

void doubleClick(QQuickWindow* window, const QPointF& point)
{
    const QPoint at = point.toPoint();
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

void drag(QQuickWindow* window, const QPointF& from, const QPointF& to)
{
    constexpr int steps = 10;
    QTest::mouseMove(window, from.toPoint());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, (from + (to - from) * i / steps).toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to.toPoint());
}

void typeText(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

void pressKeys(QQuickWindow* window, QKeyCombination keys)
{
    QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
}

} // namespace userinput
