#include "testclock.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>
#include <QtGlobal>

namespace ovt::test {

namespace {

constexpr int frameMilliseconds = 16;

// Starting an animation posts events in two hops before it runs: deliver them all.
void deliverPostedEvents()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents();
}

} // namespace

class TestClock::Driver : public QAnimationDriver
{
public:
    qint64 now = 0;

    qint64 elapsed() const override { return now; }

    void start() override
    {
        now = 0;
        QAnimationDriver::start();
    }
};

TestClock::TestClock(QObject* parent)
    : QObject(parent)
    , m_driver(new Driver)
    , m_keepRunning(new QVariantAnimation)
{
    // A running animation that is not a pause keeps the driver in charge: with pauses alone (QML
    // timers) the toolkit would wait on a real timer instead.
    m_keepRunning->setStartValue(0.0);
    m_keepRunning->setEndValue(1.0);
    m_keepRunning->setDuration(1000);
    m_keepRunning->setLoopCount(-1);
}

TestClock::~TestClock()
{
    release();
}

bool TestClock::isTaken() const
{
    return m_taken;
}

int TestClock::elapsed() const
{
    return m_taken ? int(m_driver->now) : 0;
}

void TestClock::take()
{
    if (m_taken)
        return;
    m_driver->install();
    m_keepRunning->start();
    deliverPostedEvents();
    // A tick at the moment of taking settles the real time spent since the toolkit's last tick, so
    // that none of it reaches the animations started afterwards.
    m_driver->advance();
    deliverPostedEvents();
    m_taken = true;
    emit takenChanged();
    emit elapsedChanged();
}

void TestClock::advance(int milliseconds)
{
    if (!m_taken) {
        qWarning("TestClock: advance() needs take() first");
        return;
    }
    deliverPostedEvents();
    while (milliseconds > 0) {
        const int step = qMin(milliseconds, frameMilliseconds);
        m_driver->now += step;
        milliseconds -= step;
        m_driver->advance();
        deliverPostedEvents();
    }
    emit elapsedChanged();
}

void TestClock::release()
{
    if (!m_taken)
        return;
    m_keepRunning->stop();
    // The toolkit stops its timer by a posted event: delivered while the driver it stops is installed.
    deliverPostedEvents();
    m_driver->uninstall();
    m_taken = false;
    emit takenChanged();
    emit elapsedChanged();
}

} // namespace ovt::test
