#pragma once

#include "ovt_common_global.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// The instances a DICOM server reported, as the browsing view shows them: filtered by patient, modality,
// study date and a free text, newest first or oldest first. Filters and order only reorder a list of
// indexes; the instances themselves are kept as they were added. GUI thread only.
class OVT_COMMON_EXPORT DicomInstanceModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // One instance as the server reported it.
    struct Instance
    {
        QString instanceId;       // the server's identifier, used in its download path
        QString patientName;      // first name, or first name + " " + last name
        QString patientId;
        QString patientKey;       // unsplit patient name tag + "|" + patient ID tag
        int studyDate = 0;        // yyyymmdd; 0 when missing
        int studyTime = 0;        // hhmmss; 0 when missing
        QString studyDescription;
        QString studyInstanceUID;
        QString referringPhysician;
        QString modality;
        QString sopInstanceUID;
        QString fileUrl;          // the instance's file in the cache folder; empty when it cannot have one
        QString searchText;       // lower case; what the text filter searches
    };

    enum Roles
    {
        InstanceIdRole = Qt::UserRole + 1,
        PatientNameRole,
        PatientIdRole,
        PatientKeyRole,
        StudyDateRole,
        StudyTimeRole,
        StudyDescriptionRole,
        StudyInstanceUIDRole,
        ReferringPhysicianRole,
        ModalityRole,
        SopInstanceUIDRole,
        FileUrlRole,
    };

    explicit DicomInstanceModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Empties the list; filters and order stay.
    void clear();
    void addInstances(const QList<Instance>& instances);
    // The same, taking the list over.
    void addInstances(QList<Instance>&& instances);
    void applyFilters(const QSet<QString>& selectedKeys, bool usOnly, int dateFrom, int dateTo,
                      const QString& searchText);
    // Re-sorts even when the order did not change.
    void setSortAscending(bool ascending);
    // Computes the visible rows anew, in one model reset.
    void rebuild();
    // Orders the visible rows; instances with neither date nor time come last in both orders.
    void sort();
    // The instance shown at `row`; the caller passes a row below rowCount().
    const Instance& instanceAt(int row) const;
    // The row that shows the instance of that server ID now; -1 when none does.
    Q_INVOKABLE int rowOf(const QString& instanceId) const;

private:
    bool isVisible(const Instance& instance) const;
    qint64 sortKey(const Instance& instance) const;

    QList<Instance> m_instances;
    QList<int> m_visible;
    QSet<QString> m_selectedKeys;
    bool m_usOnly = false;
    int m_dateFrom = 0;
    int m_dateTo = 0;
    QString m_searchText;
    bool m_sortAscending = false;
};

// Moved in memory as it stands, so that a list of hundreds of thousands grows without a second copy.
Q_DECLARE_TYPEINFO(DicomInstanceModel::Instance, Q_RELOCATABLE_TYPE);
