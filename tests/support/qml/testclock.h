#pragma once

#include <QObject>
#include <QScopedPointer>

class QAnimationDriver;
class QVariantAnimation;

namespace ovt::test {

// The clock of QML animations and timers under the test's control, published as `testClock`.
// take() stops real time for them; advance(ms) moves it on in frames of at most 16 ms, delivering the
// posted events between frames so that animations started on the way join in at once; release()
// gives real time back. The harness releases a clock a test left taken before the next test.
// The toolkit's own QObject timers (the tooltip delay) keep real time.
class TestClock : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool taken READ isTaken NOTIFY takenChanged)
    Q_PROPERTY(int elapsed READ elapsed NOTIFY elapsedChanged)

public:
    explicit TestClock(QObject* parent = nullptr);
    ~TestClock() override;

    bool isTaken() const;
    // Milliseconds advanced since take().
    int elapsed() const;

    Q_INVOKABLE void take();
    Q_INVOKABLE void advance(int milliseconds);
    Q_INVOKABLE void release();

signals:
    void takenChanged();
    void elapsedChanged();

private:
    class Driver;
    QScopedPointer<Driver> m_driver;
    QScopedPointer<QVariantAnimation> m_keepRunning;
    bool m_taken = false;
};

} // namespace ovt::test
