/*
 * Moves one archive object between memory and its database row, with the subclass supplying the
 * SQL and its own columns. save() picks insert or update by the row id, where -1 means no row yet,
 * and both bind through bindCommonValues() once the dates are settled, since a missing id code is
 * derived from the creation date. A successful insert sets the id and a successful remove returns
 * it to -1, so the id decides what the next save does. load() and remove() first ask one shared
 * permission check, which is kept behind a read-write lock.
 */
#include "archive/ovtmodel.h"

#include "archive/ovt_nullvalue.h"
#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"
#include "services/assign.h"

#include <QDebug>
#include <QFile>
#include <QMetaProperty>
#include <QReadWriteLock>
#include <QSet>
#include <QSqlQuery>

namespace {

struct PermissionHook
{
    QReadWriteLock lock;
    OVTModel::PermissionCheck check;
};

// A function-local static is built on first use, so a check can be installed even from another
// file's static initialiser.
PermissionHook& permissionHook()
{
    static PermissionHook hook;
    return hook;
}

// Dates read back from the archive are UTC whatever their text says.
QDateTime asUtc(const QDateTime& value)
{
    if (!value.isValid())
        return value;
    // Only the label changes: 14:05 becomes 14:05 UTC, where toUTC() would shift a value parsed as
    // local time by the zone's offset.
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

// A local time is converted, not relabelled: the archive compares dates in UTC. True on a change.
bool assignUtc(QDateTime& member, const QDateTime& value)
{
    const QDateTime utc = value.toUTC();
    // Instants are compared, so 12:00 at UTC+2 against a held 10:00 UTC of the same day is no
    // change and raises no signal.
    if (member == utc)
        return false;
    member = utc;
    return true;
}

// Fifteen digits down to the millisecond: 5 March 2024, 14:07:09.045 UTC gives 240305140709045.
QString numericPart(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    return date.toUTC().toString(QStringLiteral("yyMMddhhmmsszzz"));
}

} // namespace

void OVTModel::setPermissionCheck(PermissionCheck check)
{
    PermissionHook& hook = permissionHook();
    QWriteLocker lock(&hook.lock);
    hook.check = std::move(check);
}

OVTModel::PermissionCheck OVTModel::permissionCheck()
{
    PermissionHook& hook = permissionHook();
    QReadLocker lock(&hook.lock);
    return hook.check;
}

bool OVTModel::isAllowed(Access access)
{
    // The check is a copy and runs after the lock is released, so a slow one does not hold up
    // setPermissionCheck(). It is tested first because calling an empty std::function throws.
    const PermissionCheck check = permissionCheck();
    return check && check(access);
}

OVTModel::OVTModel(QObject* parent, int id) : QObject(parent), m_id(id) {}

OVTModel::~OVTModel() = default;

// The row id signals every write, unchanged or not (a save that keeps the row still announces it).
void OVTModel::setId(int id)
{
    m_id = id;
    emit idChanged();
}

void OVTModel::setIdOvt(const QString& idOvt)
{
    if (ovt::assign(m_idOvt, idOvt))
        emit idOvtChanged();
}

void OVTModel::set_creation_date(QDateTime date)
{
    if (assignUtc(m_creationDate, date))
        emit creationDateChanged();
}

void OVTModel::set_modification_date(QDateTime date)
{
    if (assignUtc(m_modificationDate, date))
        emit modificationDateChanged();
}

bool OVTModel::load(int id)
{
    if (!isAllowed(Access::Read))
        return false;
    return loadInternal(id);
}

void OVTModel::unload()
{
    // metaObject() is virtual and so covers the subclass's properties; the four declared in this
    // base have no RESET and are passed over.
    const QMetaObject* meta = metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isResettable())
            property.reset(this);
    }
}

bool OVTModel::loadInternal(int id)
{
    if (id == -1)
        id = m_id;
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("OVTModel::load()"), getSelectQuery(),
                               {{QStringLiteral(":id"), id}}))
        return false;
    if (!query.next()) {
        qDebug() << "Object with id" << id << "not found";
        return false;
    }
    // The object is untouched until a row is found. idChanged goes out before the other members
    // are filled, while the three signals below wait until the whole row is in place.
    setId(id);
    m_idOvt = query.value(0).toString();
    m_creationDate = asUtc(query.value(1).toDateTime());
    m_modificationDate = asUtc(query.value(2).toDateTime());
    fillObjectValues(query);
    emit idOvtChanged();
    emit creationDateChanged();
    emit modificationDateChanged();
    return true;
}

bool OVTModel::save(bool preserveDates)
{
    return m_id == -1 ? insert(preserveDates) : update(preserveDates);
}

void OVTModel::bindCommonValues(QSqlQuery& query)
{
    bindObjectValues(query);
    query.bindValue(QStringLiteral(":id_ovt"), getIdDate());
    query.bindValue(QStringLiteral(":creation_date"), m_creationDate);
    query.bindValue(QStringLiteral(":modification_date"), m_modificationDate);
}

bool OVTModel::insert(bool preserveDates)
{
    const QString where = QStringLiteral("OVTModel::insert()");
    QSqlQuery query(*storage::db());
    if (!archive::prepareStatement(query, where, getInsertQuery()))
        return false;
    // One invalid date is enough to renew both, even with preserveDates, so the row does not get a
    // half-valid pair.
    if (!preserveDates || !m_creationDate.isValid() || !m_modificationDate.isValid()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_modificationDate = now;
        m_creationDate = now;
        emit creationDateChanged();
        emit modificationDateChanged();
    }
    bindCommonValues(query);
    if (!archive::execStatement(query, where))
        return false;
    // From here on the object has a row, and the next save() updates it.
    setId(query.lastInsertId().toInt());
    return true;
}

bool OVTModel::update(bool preserveDates)
{
    const QString where = QStringLiteral("OVTModel::update()");
    QSqlQuery query(*storage::db());
    if (!archive::prepareStatement(query, where, getUpdateQuery()))
        return false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A missing date overrides preserveDates here too; otherwise the creation date stays and at
    // most the modification date moves.
    if (!m_creationDate.isValid() || !m_modificationDate.isValid()) {
        m_creationDate = now;
        m_modificationDate = now;
        emit creationDateChanged();
        emit modificationDateChanged();
    } else if (!preserveDates) {
        m_modificationDate = now;
        emit modificationDateChanged();
    }
    query.bindValue(QStringLiteral(":id"), m_id);
    bindCommonValues(query);
    return archive::execStatement(query, where);
}

bool OVTModel::saveImage(QUrl url)
{
    if (url.scheme() == QLatin1String("image"))
        return false;
    QSqlQuery query(*storage::db());
    // Placeholders stand for values, not identifiers, so the table name has to go into the text
    // itself.
    const QString sql = QStringLiteral("UPDATE %1 SET picture = :picture,modification_date = :modification_date "
                                       "WHERE id = :id")
                            .arg(getTable());
    const QString where = QStringLiteral("OVTModel::saveImage()");
    if (!archive::prepareStatement(query, where, sql))
        return false;
    query.bindValue(QStringLiteral(":id"), m_id);
    const QString path = url.toLocalFile();
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug().noquote() << QStringLiteral("Error opening image file: ") + file.errorString();
            return false;
        }
        query.bindValue(QStringLiteral(":picture"), file.readAll());
    } else {
        // A null value of the byte-array type: stores NULL, which removes the picture.
        query.bindValue(QStringLiteral(":picture"), QVariant(QMetaType::fromType<QByteArray>()));
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!archive::execStatement(query, where, {{QStringLiteral(":modification_date"), now}}))
        return false;
    // The member follows only after the row was written, so a failed statement leaves the object's
    // date alone.
    m_modificationDate = now;
    emit modificationDateChanged();
    return true;
}

bool OVTModel::remove()
{
    if (!isAllowed(Access::Write))
        return false;
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("OVTModel::remove()"), getDeleteQuery(),
                               {{QStringLiteral(":id"), m_id}}))
        return false;
    if (query.numRowsAffected() != 1)
        return false;
    // The id code stays, so a later save() inserts a new row under the same code.
    setId(-1);
    return true;
}

QString OVTModel::computeIdDate() const
{
    return QLatin1String("X") + getIdDateNumericPart();
}

QString OVTModel::getTable() const
{
    return QString();
}

// An object that has no creation date yet takes its code from the present moment, so that two
// unsaved objects never share the bare letter as their code; its dates stay as they are.
QString OVTModel::getIdDate()
{
    if (m_idOvt.isEmpty()) {
        if (m_creationDate.isValid()) {
            m_idOvt = computeIdDate();
        } else {
            // The base computeIdDate() reads the date from the member, so the present moment is
            // lent to it for the call and taken back afterwards.
            m_creationDate = QDateTime::currentDateTimeUtc();
            m_idOvt = computeIdDate();
            m_creationDate = QDateTime();
        }
    }
    return m_idOvt;
}

QString OVTModel::getIdDateNumericPart() const
{
    return numericPart(m_creationDate);
}

QString OVTModel::getAvailableID(const QString& table, const QString& code)
{
    if (code.isEmpty())
        return QString();
    const QString letter = code.left(1);
    // Letters are ignored in the comparison: X7 clashes with a stored P7, and with 7 and 8 both
    // taken it becomes X9.
    qint64 number = code.mid(1).toLongLong();
    QSet<qint64> taken;
    QSqlQuery query(*storage::db());
    if (archive::runStatement(query, QStringLiteral("OVTModel::getAvailableID()"),
                              QStringLiteral("SELECT %1.id_ovt FROM %1").arg(table))) {
        while (query.next()) {
            const QString stored = query.value(0).toString();
            if (!stored.isEmpty())
                taken.insert(stored.mid(1).toLongLong());
        }
    }
    while (taken.contains(number))
        ++number;
    return letter + QString::number(number);
}

double OVTModel::nullValue()
{
    return ovt::nullValue;
}

bool OVTModel::isValid(double value)
{
    return ovt::isValid(value);
}

QDate OVTModel::getInvalidDate()
{
    return QDate();
}
