#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QObject>
#include <QString>

class QQmlContext;

// The process-wide timing service: start-to-end durations with their statistics, deltas between
// calls, and five numbers that debugging views bind to. All times are nanoseconds of a monotonic
// clock. It holds no lock: one thread at a time uses the marks and the history.
class OVT_COMMON_EXPORT ProfilingManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double profileData0 READ profileData0 NOTIFY profileData0Changed)
    Q_PROPERTY(double profileData1 READ profileData1 NOTIFY profileData1Changed)
    Q_PROPERTY(double profileData2 READ profileData2 NOTIFY profileData2Changed)
    Q_PROPERTY(double profileData3 READ profileData3 NOTIFY profileData3Changed)
    Q_PROPERTY(double profileData4 READ profileData4 NOTIFY profileData4Changed)

public:
    // Nanoseconds of a monotonic clock.
    using Clock = qint64 (*)();
    static qint64 monotonicNow();

    static constexpr int deltaHistorySize = 10;

    // `clock` lets tests drive the time; the delta mark starts at the time of construction.
    explicit ProfilingManager(QObject* parent = nullptr, Clock clock = &ProfilingManager::monotonicNow);

    // Creates the process-wide instance as a child of `parent` and publishes it on `context`
    // (when given) as "profilingManager". A previous instance is replaced.
    static void init(QObject* parent, QQmlContext* context);
    static void uninit();

    Q_INVOKABLE void setStartProfileTime();
    Q_INVOKABLE void setEndProfileTime();
    Q_INVOKABLE void clearProfileTime();
    Q_INVOKABLE qint64 getProfileTime() const;
    Q_INVOKABLE qint64 getMeanProfileTime() const;
    Q_INVOKABLE qint64 getMinProfileTime() const;
    Q_INVOKABLE qint64 getMaxProfileTime() const;
    Q_INVOKABLE void consoleProfileTime() const;
    Q_INVOKABLE void clearDeltaTime();
    Q_INVOKABLE qint64 getDeltaTime();
    Q_INVOKABLE void clearDeltaTimeHistory();
    Q_INVOKABLE void consoleDeltaTime() const;
    Q_INVOKABLE void consoleDeltaTime(const QString& prefix) const;
    Q_INVOKABLE void consoleDeltaTimeHistory();

    double profileData0() const { return m_data[0]; }
    double profileData1() const { return m_data[1]; }
    double profileData2() const { return m_data[2]; }
    double profileData3() const { return m_data[3]; }
    double profileData4() const { return m_data[4]; }

    // Always emit, also for an unchanged value: a view shows every new measurement.
    void setProfileData0(double value) { storeProfileData(0, value); }
    void setProfileData1(double value) { storeProfileData(1, value); }
    void setProfileData2(double value) { storeProfileData(2, value); }
    void setProfileData3(double value) { storeProfileData(3, value); }
    void setProfileData4(double value) { storeProfileData(4, value); }

signals:
    void profileData0Changed();
    void profileData1Changed();
    void profileData2Changed();
    void profileData3Changed();
    void profileData4Changed();

private:
    void storeProfileData(int index, double value);

    Clock m_clock;
    qint64 m_startMark = 0;
    qint64 m_endMark = 0;
    qint64 m_deltaMark = 0;
    qint64 m_last = 0;
    qint64 m_sum = 0;
    qint64 m_count = 0;
    qint64 m_min = 0;
    qint64 m_max = 0;
    QList<qint64> m_deltaHistory;
    double m_data[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

// The process-wide instance; null before ProfilingManager::init and after it is gone.
OVT_COMMON_EXPORT ProfilingManager* profilingManager();
