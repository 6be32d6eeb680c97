/*
 * Presents a filtered, date-sorted view of the instances to Qt views. m_instances keeps everything
 * in the order added, and m_visible holds the indexes of those that pass the filters, in display
 * order, so a row is a position in m_visible and not in m_instances. Adding instances, filtering
 * and changing the sort order all end in rebuild(), which recomputes m_visible inside a model
 * reset. Row numbers therefore do not survive such a change; rowOf finds an instance again by its
 * ID.
 */
#include "dicomserver/dicominstancemodel.h"

#include <algorithm>
#include <limits>

DicomInstanceModel::DicomInstanceModel(QObject* parent) : QAbstractListModel(parent) {}

int DicomInstanceModel::rowCount(const QModelIndex&) const
{
    return int(m_visible.size());
}

QVariant DicomInstanceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_visible.size())
        return {};
    const Instance& instance = m_instances.at(m_visible.at(index.row()));
    switch (role) {
    case InstanceIdRole:
        return instance.instanceId;
    case PatientNameRole:
        return instance.patientName;
    case PatientIdRole:
        return instance.patientId;
    case PatientKeyRole:
        return instance.patientKey;
    case StudyDateRole:
        return instance.studyDate;
    case StudyTimeRole:
        return instance.studyTime;
    case StudyDescriptionRole:
        return instance.studyDescription;
    case StudyInstanceUIDRole:
        return instance.studyInstanceUID;
    case ReferringPhysicianRole:
        return instance.referringPhysician;
    case ModalityRole:
        return instance.modality;
    case SopInstanceUIDRole:
        return instance.sopInstanceUID;
    case FileUrlRole:
        return instance.fileUrl;
    default:
        // Qt's built-in roles, such as the display role, also end here and get an invalid
        // QVariant.
        return {};
    }
}

QHash<int, QByteArray> DicomInstanceModel::roleNames() const
{
    return {{InstanceIdRole, "instanceId"},
            {PatientNameRole, "patientName"},
            {PatientIdRole, "patientId"},
            {PatientKeyRole, "patientKey"},
            {StudyDateRole, "studyDate"},
            {StudyTimeRole, "studyTime"},
            {StudyDescriptionRole, "studyDescription"},
            {StudyInstanceUIDRole, "studyInstanceUID"},
            {ReferringPhysicianRole, "referringPhysician"},
            {ModalityRole, "modality"},
            {SopInstanceUIDRole, "sopInstanceUID"},
            {FileUrlRole, "fileUrl"}};
}

// Filters and sort order stay set and apply to the instances added next.
void DicomInstanceModel::clear()
{
    beginResetModel();
    // Given back, not kept for the next answer: a large archive's list is hundreds of MB.
    m_instances = QList<Instance>();
    m_visible = QList<int>();
    endResetModel();
}

void DicomInstanceModel::addInstances(const QList<Instance>& instances)
{
    if (instances.isEmpty())
        return;
    m_instances.append(instances);
    rebuild();
}

void DicomInstanceModel::addInstances(QList<Instance>&& instances)
{
    if (instances.isEmpty())
        return;
    // An empty model takes over the caller's list, which spares a second copy of a large answer.
    if (m_instances.isEmpty())
        m_instances = std::move(instances);
    else
        m_instances.append(std::move(instances));
    rebuild();
}

void DicomInstanceModel::applyFilters(const QSet<QString>& selectedKeys, bool usOnly, int dateFrom, int dateTo,
                                      const QString& searchText)
{
    m_selectedKeys = selectedKeys;
    m_usOnly = usOnly;
    m_dateFrom = dateFrom;
    m_dateTo = dateTo;
    // The instances' search text is already lower case, so lowering this side once makes the match
    // ignore case.
    m_searchText = searchText.toLower();
    rebuild();
}

void DicomInstanceModel::setSortAscending(bool ascending)
{
    m_sortAscending = ascending;
    // A full rebuild, not just sort(): it restarts from the order of m_instances, so ties do not
    // depend on earlier sorts, and it resets the model.
    rebuild();
}

void DicomInstanceModel::rebuild()
{
    beginResetModel();
    m_visible.clear();
    for (int i = 0; i < m_instances.size(); ++i) {
        if (isVisible(m_instances.at(i)))
            m_visible.append(i);
    }
    sort();
    endResetModel();
}

void DicomInstanceModel::sort()
{
    // Stable, so that instances of one moment keep the server's order from one filter change to the next.
    std::stable_sort(m_visible.begin(), m_visible.end(), [this](int a, int b) {
        const qint64 keyA = sortKey(m_instances.at(a));
        const qint64 keyB = sortKey(m_instances.at(b));
        // Descending swaps the comparison instead of reversing the result, which would also turn
        // round the instances with equal keys.
        return m_sortAscending ? keyA < keyB : keyA > keyB;
    });
}

// `row` must be within 0 to rowCount() - 1, as it is not checked here. The reference holds only
// until the instances change.
const DicomInstanceModel::Instance& DicomInstanceModel::instanceAt(int row) const
{
    return m_instances.at(m_visible.at(row));
}

int DicomInstanceModel::rowOf(const QString& instanceId) const
{
    // Elements that carried no ID have an empty one, and an empty search must not land on them.
    if (instanceId.isEmpty())
        return -1;
    // Only visible rows are searched, so an instance hidden by a filter gives -1 too.
    for (int row = 0; row < m_visible.size(); ++row) {
        if (m_instances.at(m_visible.at(row)).instanceId == instanceId)
            return row;
    }
    return -1;
}

bool DicomInstanceModel::isVisible(const Instance& instance) const
{
    // An empty selection means every patient, not none.
    if (!m_selectedKeys.isEmpty() && !m_selectedKeys.contains(instance.patientKey))
        return false;
    // Dates compare as yyyymmdd numbers with both limits included, and a limit of 0 is off. An
    // undated instance has 0, so any lower limit hides it while an upper limit alone lets it
    // through.
    if (m_dateFrom != 0 && instance.studyDate < m_dateFrom)
        return false;
    if (m_dateTo != 0 && instance.studyDate > m_dateTo)
        return false;
    if (m_usOnly && instance.modality != QLatin1String("US"))
        return false;
    return m_searchText.isEmpty() || instance.searchText.contains(m_searchText);
}

qint64 DicomInstanceModel::sortKey(const Instance& instance) const
{
    // Date 20240315 and time 93005 give 20240315093005, beyond the range of int, hence the cast
    // before multiplying.
    if (instance.studyDate > 0)
        return qint64(instance.studyDate) * 1000000 + instance.studyTime;
    // A time alone gives a key far below any dated one, so such instances come first in ascending
    // order and after the dated ones in descending order.
    if (instance.studyTime > 0)
        return instance.studyTime;
    // Neither date nor time: last in either order.
    return m_sortAscending ? std::numeric_limits<qint64>::max() : -1;
}
