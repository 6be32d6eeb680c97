#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopedPointer>

class QQuickItem;
class QQuickPaintedItem;
class QTimer;

namespace ovt::test {

// A shown and active window whose content is one region item (or editor) made from QML, filling the
// window, so that item coordinates are window coordinates. Events go through the window.
class RoiTestWindow
{
public:
    explicit RoiTestWindow(int width = 640, int height = 480);
    ~RoiTestWindow();

    // `qml` is the item's QML, e.g. "ROI_Rectangle {}"; the item fills the window and has the focus.
    // Null, with the errors logged, when it cannot be made.
    QQuickItem* create(const QByteArray& qml);
    template <class T>
    T* make(const QByteArray& qml)
    {
        return qobject_cast<T*>(create(qml));
    }

    QQuickWindow* window() { return &m_window; }

    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    void move(QPoint pos);
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    // Press, a few intermediate moves, and release at `to`.
    void drag(QPoint from, QPoint to);
    void hover(QPoint pos);
    void keyClick(Qt::Key key);
    void keyPress(Qt::Key key);
    void keyRelease(Qt::Key key);

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
};

// The keyboard timer (child "keyTimer") of a region or canvas, held still: its own ticks are swallowed
// and the test ticks it.
class KeyClock : public QObject
{
public:
    explicit KeyClock(QObject* owner);
    ~KeyClock() override;
    QTimer* timer() const { return m_timer; }
    bool running() const;
    void tick(int count = 1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* m_timer = nullptr;
};

// What the item paints, on a transparent picture of its size.
QImage paintItem(QQuickPaintedItem* item);

// Mostly opaque and near the colour (each channel within 40), as antialiased lines paint it.
bool paintedLike(const QColor& actual, const char* expected);

} // namespace ovt::test
