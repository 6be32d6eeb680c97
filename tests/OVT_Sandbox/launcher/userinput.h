#pragma once

#include <QKeyCombination>
#include <QPointF>
#include <QString>

class QQuickWindow;

// A user's mouse and keyboard on the program's window, through the window system's event path (so
// that shortcuts, popups and focus behave as for real input).
namespace userinput {

// The pointer moves to the point (window coordinates), then the button goes down and up.
void click(QQuickWindow* window, const QPointF& point, Qt::MouseButton button = Qt::LeftButton);
// Two clicks there within the double-click interval, as a user double-clicks.
void doubleClick(QQuickWindow* window, const QPointF& point);
// The left button down at `from`, the pointer moved to `to` in steps, the button up there.
void drag(QQuickWindow* window, const QPointF& from, const QPointF& to);
// Each character as a key press and release with its text, to the window's focused item.
void typeText(QQuickWindow* window, const QString& text);
void pressKeys(QQuickWindow* window, QKeyCombination keys);

// The moment (WaitClock::nowNs) just before the last event of the last input was sent: the release
// of a click, the last key. The program answers that event while it is sent, so a wait that input
// starts is measured from here. markInput() stamps input sent otherwise (a dialog's own field).
qint64 lastInputNs();
void markInput();

// With `on`, the release that ends a click or a double click is sent without the toolkit's test
// functions letting the events it starts through before they return: the frames it brings come after
// the step, where a road that times its waits looks for them.
void setQuietRelease(bool on);

} // namespace userinput
