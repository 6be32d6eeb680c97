#pragma once

#include "ovt_common_global.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

// The distinct patients of a DICOM server's instances, narrowed by a typed text (matches at the start of
// a name or ID before matches inside), without the patients already chosen as instance filters.
// GUI thread only.
class OVT_COMMON_EXPORT DicomPatientModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        FirstNameRole = Qt::UserRole + 1,
        LastNameRole,
        IdRole,
        KeyRole,
    };

    explicit DicomPatientModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The visible row as "first_name", "last_name", "id_ovt", "key"; empty for a row that is not shown.
    Q_INVOKABLE QVariantMap get(int index) const;

    void setFilterText(const QString& text);
    // Computes the visible rows anew, in one model reset.
    void applyFilter();
    void selectPatient(const QString& key);
    void deselectPatient(const QString& key);
    void deselectAllPatients();
    // One entry per key; a patient without name and ID is not listed. Views learn of it at the next
    // applyFilter().
    void addPatient(const QString& firstName, const QString& lastName, const QString& patientId, const QString& key);
    // Entries, selection and filter text emptied.
    void clear();

    QSet<QString> selectedKeys() const { return m_selection; }
    QString filterText() const { return m_filterText; }

private:
    struct Entry
    {
        QString firstName;
        QString lastName;
        QString patientId;
        QString key;
    };

    QList<Entry> m_entries;
    QList<int> m_visible;
    QSet<QString> m_selection;
    QSet<QString> m_knownKeys;
    QString m_filterText;
};
