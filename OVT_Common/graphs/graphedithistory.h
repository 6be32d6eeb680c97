#pragma once

#include "ovt_common_global.h"
#include "series/ovtgraphvalues.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// The linear deletion history of an edited series: deletions of [from, to] seconds, undo and redo by
// rebuilding from an unedited copy (never by inverse operations), and restore to that copy.
//
// The copy is taken at the first deletion attempt and belongs to the data shown then: when the
// series changes by any other way (another series attached, or its samples changed from outside),
// copy and history are dropped, so that undo never brings back other data.
class OVT_COMMON_EXPORT GraphEditHistory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OVTGraphValues* series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(OVTGraphValues* originalValues READ originalValues NOTIFY originalValuesChanged)
    Q_PROPERTY(QVariantList history READ history NOTIFY historyChanged)
    Q_PROPERTY(int insertIndex READ insertIndex NOTIFY historyChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY historyChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY historyChanged)

public:
    explicit GraphEditHistory(QObject* parent = nullptr);
    ~GraphEditHistory() override;

    OVTGraphValues* series() const { return m_series; }
    void setSeries(OVTGraphValues* series);
    // Null until the first deletion attempt on the current data.
    OVTGraphValues* originalValues() const;
    // The deletions as [from, to] lists, oldest first.
    QVariantList history() const;
    int insertIndex() const { return m_insertIndex; }
    bool canUndo() const { return m_insertIndex > 0; }
    bool canRedo() const { return m_insertIndex < m_entries.size(); }

    // interval = [from, to] in seconds. Recorded only when the series deleted something; false
    // otherwise, and for anything but a list of two numbers.
    Q_INVOKABLE bool deleteInterval(const QVariantList& interval);
    Q_INVOKABLE bool undo();
    Q_INVOKABLE bool redo();
    Q_INVOKABLE bool restore();
    // The applied deletions, oldest first: what a document stores to replay them.
    Q_INVOKABLE QVariantList getAppliedHistory() const;

signals:
    void seriesChanged();
    void originalValuesChanged();
    void historyChanged();
    // After every change of the series made through the history.
    void edited();
    void restored();

private:
    struct Entry
    {
        double from;
        double to;
    };
    static QVariantList toList(const QList<Entry>& entries);
    bool apply(const Entry& entry);
    void rebuild(qsizetype applied);
    void forget();
    void seriesUpdated();

    QPointer<OVTGraphValues> m_series;
    OVTGraphValues* m_original = nullptr;
    bool m_hasOriginal = false;
    QList<Entry> m_entries;
    int m_insertIndex = 0;
    // The series' change signals during our own edits are not changes from outside.
    bool m_applying = false;
};
