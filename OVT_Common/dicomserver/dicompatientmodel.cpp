/*
 * Keeps the patients in m_entries in the order they were added and shows rows through m_visible, a
 * list of indexes into m_entries. addPatient() only fills the store; applyFilter() then builds the
 * rows, and changes of the selection or filter text run it themselves. Selected patients stay in
 * the store and are merely left out of the rows.
 */
#include "dicomserver/dicompatientmodel.h"

DicomPatientModel::DicomPatientModel(QObject* parent) : QAbstractListModel(parent) {}

int DicomPatientModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant DicomPatientModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_visible.size())
        return {};
    // A row is looked up in two steps. The indexes in m_visible stay valid because entries are
    // only appended, or cleared together with m_visible.
    const Entry& entry = m_entries.at(m_visible.at(index.row()));
    switch (role) {
    case FirstNameRole:
        return entry.firstName;
    case LastNameRole:
        return entry.lastName;
    case IdRole:
        return entry.patientId;
    case KeyRole:
        return entry.key;
    default:
        return {};
    }
}

QHash<int, QByteArray> DicomPatientModel::roleNames() const
{
    return {{FirstNameRole, "first_name"}, {LastNameRole, "last_name"}, {IdRole, "id_ovt"}, {KeyRole, "key"}};
}

QVariantMap DicomPatientModel::get(int index) const
{
    if (index < 0 || index >= m_visible.size())
        return {};
    const Entry& entry = m_entries.at(m_visible.at(index));
    return {{QStringLiteral("first_name"), entry.firstName},
            {QStringLiteral("last_name"), entry.lastName},
            {QStringLiteral("id_ovt"), entry.patientId},
            {QStringLiteral("key"), entry.key}};
}

void DicomPatientModel::setFilterText(const QString& text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    applyFilter();
}

void DicomPatientModel::applyFilter()
{
    const QString needle = m_filterText.trimmed().toLower();
    // Both lists keep the order of m_entries. With "an" typed, "Joan" goes to containsOnly and
    // "Anna" to startsWith, so Anna is shown first even if added later.
    QList<int> startsWith;
    QList<int> containsOnly;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        if (m_selection.contains(entry.key))
            continue;
        if (needle.isEmpty()) {
            startsWith.append(i);
            continue;
        }
        const QString fields[] = {entry.firstName.toLower(), entry.lastName.toLower(), entry.patientId.toLower()};
        bool prefix = false;
        bool inside = false;
        for (const QString& field : fields) {
            prefix = prefix || field.startsWith(needle);
            inside = inside || field.contains(needle);
        }
        if (prefix)
            startsWith.append(i);
        else if (inside)
            containsOnly.append(i);
    }
    beginResetModel();
    m_visible = startsWith + containsOnly;
    endResetModel();
}

void DicomPatientModel::selectPatient(const QString& key)
{
    if (key.isEmpty())
        return;
    // The key need not be listed yet: a patient added later under it stays hidden as well.
    m_selection.insert(key);
    applyFilter();
}

void DicomPatientModel::deselectPatient(const QString& key)
{
    if (key.isEmpty())
        return;
    m_selection.remove(key);
    applyFilter();
}

void DicomPatientModel::deselectAllPatients()
{
    m_selection.clear();
    applyFilter();
}

void DicomPatientModel::addPatient(const QString& firstName, const QString& lastName, const QString& patientId,
                                   const QString& key)
{
    // The first entry for a key wins; later names or IDs under the same key are dropped.
    if ((firstName.isEmpty() && lastName.isEmpty() && patientId.isEmpty()) || m_knownKeys.contains(key))
        return;
    m_knownKeys.insert(key);
    m_entries.append({firstName, lastName, patientId, key});
}

void DicomPatientModel::clear()
{
    beginResetModel();
    m_entries.clear();
    m_visible.clear();
    m_selection.clear();
    m_knownKeys.clear();
    // With the text emptied too, typing the earlier text again is a change for setFilterText() and
    // filters anew.
    m_filterText.clear();
    endResetModel();
}
