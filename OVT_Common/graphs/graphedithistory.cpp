/*
 * Records deletions made on a series and moves through them by copying the unedited samples back
 * and replaying entries. Entries before m_insertIndex are applied; those from it onwards can be
 * redone. The history's own writes run with m_applying set, which lets seriesUpdated() tell them
 * from outside changes, and those drop both copy and list.
 */
#include "graphs/graphedithistory.h"

#include "graphs/timepair.h"
#include "series/ovtgraphvalues.h"

#include <QDebug>

namespace {

// Marks the history's own writes to the series for the span of one operation.
class ApplyingScope
{
public:
    explicit ApplyingScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Clears the flag on every way out. It does not restore an earlier value, so two scopes on one
    // flag must not nest.
    ~ApplyingScope() { m_flag = false; }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

GraphEditHistory::GraphEditHistory(QObject* parent)
    : QObject(parent),
      m_original(new OVTGraphValues(this))
{
}

GraphEditHistory::~GraphEditHistory() = default;

void GraphEditHistory::setSeries(OVTGraphValues* series)
{
    if (series == m_series)
        return;
    if (m_series)
        disconnect(m_series, nullptr, this, nullptr);
    m_series = series;
    if (m_series) {
        // The signal has to arrive during the write itself; delivered later, it would find
        // m_applying cleared and drop the history.
        connect(m_series, &OVTGraphValues::updated, this, &GraphEditHistory::seriesUpdated);
        connect(m_series, &QObject::destroyed, this, [this] {
            forget();
            emit seriesChanged();
        });
    }
    forget();
    emit seriesChanged();
}

OVTGraphValues* GraphEditHistory::originalValues() const
{
    return m_hasOriginal ? m_original : nullptr;
}

QVariantList GraphEditHistory::toList(const QList<Entry>& entries)
{
    QVariantList list;
    list.reserve(entries.size());
    for (const Entry& entry : entries)
        list.append(QVariant(QVariantList{entry.from, entry.to}));
    return list;
}

QVariantList GraphEditHistory::history() const
{
    return toList(m_entries);
}

QVariantList GraphEditHistory::getAppliedHistory() const
{
    // After three deletions and one undo this returns the first two.
    return toList(m_entries.mid(0, m_insertIndex));
}

// Callers must have checked m_series, which is used here without a test.
bool GraphEditHistory::apply(const Entry& entry)
{
    const ApplyingScope applying(m_applying);
    return m_series->deleteInterval(entry.from, entry.to);
}

bool GraphEditHistory::deleteInterval(const QVariantList& interval)
{
    Entry entry{0, 0};
    if (!graphaxis::readTimePair(QVariant(interval), entry.from, entry.to)) {
        qDebug() << "GraphEditHistory: refused the interval" << interval << "(two numbers expected)";
        return false;
    }
    if (!m_series)
        return false;
    // The copy must precede the first write, after which the unedited samples are gone. It is kept
    // even if this deletion then removes nothing.
    if (!m_hasOriginal) {
        m_original->copyFrom(m_series);
        m_hasOriginal = true;
        emit originalValuesChanged();
    }
    // A deletion that changes nothing leaves the redoable entries in place.
    if (!apply(entry))
        return false;
    // A new deletion ends the redo branch: with A, B, C and index 1, adding D leaves A, D and
    // index 2.
    m_entries.resize(m_insertIndex);
    m_entries.append(entry);
    ++m_insertIndex;
    emit historyChanged();
    emit edited();
    return true;
}

void GraphEditHistory::rebuild(qsizetype applied)
{
    {
        // The block closes this scope before apply() opens its own. Replay keeps the recorded
        // order, as each deletion worked on the result of those before it.
        const ApplyingScope applying(m_applying);
        m_series->copyFrom(m_original);
    }
    for (qsizetype i = 0; i < applied; ++i)
        apply(m_entries.at(i));
}

bool GraphEditHistory::undo()
{
    if (!canUndo() || !m_series)
        return false;
    --m_insertIndex;
    rebuild(m_insertIndex);
    emit historyChanged();
    emit edited();
    return true;
}

bool GraphEditHistory::redo()
{
    if (!canRedo() || !m_series)
        return false;
    // The series already holds the result of the entries before the index, so one more deletion is
    // enough and no rebuild is needed.
    apply(m_entries.at(m_insertIndex));
    ++m_insertIndex;
    emit historyChanged();
    emit edited();
    return true;
}

bool GraphEditHistory::restore()
{
    // Also works after everything was undone, since the entries are still listed; it then clears
    // them. The copy stays for the next deletion.
    if (m_entries.isEmpty() || !m_series)
        return false;
    rebuild(0);
    m_entries.clear();
    m_insertIndex = 0;
    emit historyChanged();
    emit edited();
    emit restored();
    return true;
}

void GraphEditHistory::forget()
{
    // Noted before the reset so that signals go out only for what really changed, and only after
    // all members agree again.
    const bool hadOriginal = m_hasOriginal;
    const bool hadHistory = !m_entries.isEmpty();
    if (hadOriginal)
        m_original->clear();
    m_hasOriginal = false;
    m_entries.clear();
    m_insertIndex = 0;
    if (hadOriginal)
        emit originalValuesChanged();
    if (hadHistory)
        emit historyChanged();
}

void GraphEditHistory::seriesUpdated()
{
    if (!m_applying)
        forget();
}
