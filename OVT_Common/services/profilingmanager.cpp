/*
 * Two independent measurements share one clock. A start and end pair feeds running statistics
 * (last, sum, count, minimum, maximum), while getDeltaTime measures from one call to the next and
 * keeps a bounded history. The console methods print either of them through formatNs. Apart from
 * these, storeProfileData holds values supplied by the caller and signals them by index.
 */
#include "services/profilingmanager.h"

#include "services/ovt_processwide.h"

#include <QDebug>
#include <QLocale>

#include <chrono>
#include <limits>

namespace {

// The largest value, so that the first measured interval becomes the minimum. Until then
// getMinProfileTime returns this number, not 0.
constexpr qint64 noMinimum = std::numeric_limits<qint64>::max();

using Instance = ovt::ProcessWide<ProfilingManager>;

// The locale's grouping of the number read as unsigned, as every line of this service shows it.
QString formatNs(qint64 value)
{
    return QLocale().toString(static_cast<qulonglong>(value));
}

} // namespace

qint64 ProfilingManager::monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ProfilingManager::ProfilingManager(QObject* parent, Clock clock)
    : QObject(parent), m_clock(clock ? clock : &ProfilingManager::monotonicNow), m_min(noMinimum)
{
    // Makes the first getDeltaTime measure from construction.
    m_deltaMark = m_clock();
}

void ProfilingManager::init(QObject* parent, QQmlContext* context)
{
    Instance::install(parent, context, "profilingManager");
}

void ProfilingManager::uninit()
{
    Instance::remove();
}

void ProfilingManager::setStartProfileTime()
{
    m_startMark = m_clock();
}

void ProfilingManager::setEndProfileTime()
{
    m_endMark = m_clock();
    // The start mark is kept, so a second end without a new start measures from the same start
    // again.
    const qint64 d = m_endMark - m_startMark;
    m_last = d;
    m_sum += d;
    ++m_count;
    if (d < m_min)
        m_min = d;
    if (d > m_max)
        m_max = d;
}

// The marks are left alone: a start taken before the clearing still pairs with the next end.
void ProfilingManager::clearProfileTime()
{
    m_last = 0;
    m_sum = 0;
    m_count = 0;
    m_max = 0;
    m_min = noMinimum;
}

qint64 ProfilingManager::getProfileTime() const
{
    return m_last;
}

qint64 ProfilingManager::getMeanProfileTime() const
{
    // Integer division drops the fraction: intervals of 10 and 15 ns give 25 / 2 = 12.
    return m_count == 0 ? 0 : m_sum / m_count;
}

qint64 ProfilingManager::getMinProfileTime() const
{
    return m_min;
}

qint64 ProfilingManager::getMaxProfileTime() const
{
    return m_max;
}

void ProfilingManager::consoleProfileTime() const
{
    const QString line = QStringLiteral("time[ns]: %1  mean[ns]: %2  min[ns]: %3  max[ns]: %4  n: %5")
                             .arg(formatNs(m_last), formatNs(getMeanProfileTime()), formatNs(m_min),
                                  formatNs(m_max), formatNs(m_count));
    // The line goes in as an argument, not as the format, so a percent sign in it would print as
    // it is.
    qDebug("%s", qUtf8Printable(line));
}

void ProfilingManager::clearDeltaTime()
{
    m_deltaMark = m_clock();
}

qint64 ProfilingManager::getDeltaTime()
{
    // The clock is read once and serves as both end and new mark, so successive deltas join
    // without a gap. Readings at 100, 130 and 170 give 30 and 40.
    const qint64 now = m_clock();
    const qint64 d = now - m_deltaMark;
    m_deltaMark = now;
    m_deltaHistory.append(d);
    if (m_deltaHistory.size() > deltaHistorySize)
        m_deltaHistory.removeFirst();
    return d;
}

void ProfilingManager::clearDeltaTimeHistory()
{
    m_deltaHistory.clear();
}

void ProfilingManager::consoleDeltaTime() const
{
    if (m_deltaHistory.isEmpty())
        return;
    qDebug("delta[ns]: %s", qUtf8Printable(formatNs(m_deltaHistory.last())));
}

void ProfilingManager::consoleDeltaTime(const QString& prefix) const
{
    if (m_deltaHistory.isEmpty())
        return;
    qDebug("%s delta[ns]: %s", qUtf8Printable(prefix), qUtf8Printable(formatNs(m_deltaHistory.last())));
}

// Prints the oldest delta first, as number 0, and empties the history, so each delta is listed
// once.
void ProfilingManager::consoleDeltaTimeHistory()
{
    for (qsizetype i = 0; i < m_deltaHistory.size(); ++i)
        qDebug("delta%lld[ns]: %s", static_cast<long long>(i), qUtf8Printable(formatNs(m_deltaHistory.at(i))));
    m_deltaHistory.clear();
}

void ProfilingManager::storeProfileData(int index, double value)
{
    m_data[index] = value;
    // The signal goes out on every store to these indexes, even when the value is unchanged.
    switch (index) {
    case 0: emit profileData0Changed(); break;
    case 1: emit profileData1Changed(); break;
    case 2: emit profileData2Changed(); break;
    case 3: emit profileData3Changed(); break;
    case 4: emit profileData4Changed(); break;
    }
}

// Null before init and after uninit.
ProfilingManager* profilingManager()
{
    return Instance::get();
}
