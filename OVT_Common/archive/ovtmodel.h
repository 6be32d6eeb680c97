#pragma once

#include "ovt_common_global.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QDataStream;
class QSqlQuery;

// Base of every object that lives as one row of the archive: row id, id code, creation and
// modification dates (UTC), the row cycle through the four statements of the subclass, and the two
// serialised forms (object stream and export record).
class OVT_COMMON_EXPORT OVTModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId NOTIFY idChanged FINAL)
    Q_PROPERTY(QString id_ovt READ idOvt WRITE setIdOvt NOTIFY idOvtChanged FINAL)
    Q_PROPERTY(QDateTime creation_date READ creation_date WRITE set_creation_date NOTIFY creationDateChanged FINAL)
    Q_PROPERTY(QDateTime modification_date READ modification_date WRITE set_modification_date
                   NOTIFY modificationDateChanged FINAL)

public:
    // Archive access that load and remove ask for. The login service installs the real check; without
    // one nobody is logged in, so nothing is allowed. Asked from any thread.
    enum class Access { Read, Write };
    using PermissionCheck = std::function<bool(Access)>;
    static void setPermissionCheck(PermissionCheck check);
    // The check installed now; empty when there is none.
    static PermissionCheck permissionCheck();
    static bool isAllowed(Access access);

    OVTModel(QObject* parent, int id);
    ~OVTModel() override;

    int id() const { return m_id; }
    void setId(int id);
    QString idOvt() const { return m_idOvt; }
    void setIdOvt(const QString& idOvt);
    QDateTime creation_date() const { return m_creationDate; }
    void set_creation_date(QDateTime date);
    QDateTime modification_date() const { return m_modificationDate; }
    void set_modification_date(QDateTime date);

    // The row `id` (-1: the object's own) read into the object when the operator may read; false
    // otherwise, when there is no such row or the statement fails (logged).
    Q_INVOKABLE virtual bool load(int id);
    // Resets every resettable property; the row and the identity stay.
    Q_INVOKABLE virtual void unload();
    // load without the permission check: selects by getSelectQuery, takes the id code and dates from
    // columns 0 to 2 and hands the row to fillObjectValues.
    virtual bool loadInternal(int id);
    // Inserts the row (id -1) or updates it; new dates unless `preserveDates` and both are valid.
    // False, logged, when the statement fails; an override that saves more makes it one unit.
    Q_INVOKABLE virtual bool save(bool preserveDates = false);
    // Stores the picture of the local file `url` (an empty URL removes it) in the row's "picture"
    // column and renews the modification date; false for an image:// URL or an unreadable file.
    Q_INVOKABLE virtual bool saveImage(QUrl url);
    // Deletes the row when the operator may write; the object keeps its values with id -1.
    Q_INVOKABLE virtual bool remove();
    // The class's tag and version at the head of its object stream and export record.
    virtual quint32 getClassMagic() const = 0;
    virtual quint32 getClassVersion() const = 0;
    // Reads an export record of the older class version `version` (after its head); false when it
    // cannot. The default reads the stored properties the version knew (their revision).
    virtual bool importVersion(QDataStream& stream, int version);
    // The id code a new row takes: a letter and the numeric part of the creation time.
    virtual QString computeIdDate() const;
    // The archive table of the class's rows; empty for a class without one.
    virtual QString getTable() const;
    // The class's four statements: insert and update bind every column (bindObjectValues, the base
    // adds :id_ovt, the dates and, for update, :id); select and delete take :id. The select gives the
    // id code and both dates as columns 0 to 2, the class's own columns after them.
    virtual QString getInsertQuery() const = 0;
    virtual QString getUpdateQuery() const = 0;
    virtual QString getSelectQuery() const = 0;
    virtual QString getDeleteQuery() const = 0;
    // Binds the class's own columns of insert and update.
    virtual void bindObjectValues(QSqlQuery& query) const = 0;
    // Reads the class's own columns (from column 3 on) and emits their change signals.
    virtual void fillObjectValues(QSqlQuery& query) = 0;
    // Reads an object stream of this class and version; anything else goes to handleDeserializeMismatch.
    virtual bool deserialize(QDataStream& stream);
    // An object stream of another class or version: read what it can and say whether it did. The
    // default logs and refuses.
    virtual bool handleDeserializeMismatch(QDataStream& stream, quint32 magic, quint32 version);
    // What the class writes and reads after its properties in the object stream (nothing by default);
    // the two must mirror each other.
    virtual QDataStream& CustomSave(QDataStream& stream) const;
    virtual QDataStream& CustomLoad(QDataStream& stream);

    bool insert(bool preserveDates);
    bool update(bool preserveDates);

    Q_INVOKABLE QString getIdDate();
    QString getIdDateNumericPart() const;
    static QString getAvailableID(const QString& table, const QString& code);

    Q_INVOKABLE static double nullValue();
    Q_INVOKABLE static bool isValid(double value);
    Q_INVOKABLE static QDate getInvalidDate();
    Q_INVOKABLE bool hasValidData() const { return m_validData; }

    // Export record: every stored property, row identity and dates included.
    static bool exportObject(QDataStream& stream, const OVTModel* object);
    static bool exportObject(const QString& path, const OVTModel* object);
    static bool importObject(QDataStream& stream, OVTModel* object, quint32& magic, quint32& version);
    static bool importObject(const QString& path, OVTModel* object);
    static bool importObjectSameVersion(QDataStream& stream, OVTModel* object);
    // Unwraps script values that a document record holds in QVariant properties.
    static QByteArray convertJSValueToQVariantMap(const QByteArray& data);

signals:
    void idChanged();
    void idOvtChanged();
    void creationDateChanged();
    void modificationDateChanged();

protected:
    void setValidData(bool valid) { m_validData = valid; }

private:
    friend OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& stream, OVTModel& object);

    // The subclass's values, then the id code and both dates.
    void bindCommonValues(QSqlQuery& query);

    int m_id;
    QString m_idOvt;
    bool m_validData = true;
    QDateTime m_creationDate;
    QDateTime m_modificationDate;
};

// Object stream: class magic, class version, the stored non-final properties, then CustomSave.
OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& stream, const OVTModel& object);
OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& stream, OVTModel& object);
// Strict reader of the object stream's properties: false at the first unreadable or refused value.
OVT_COMMON_EXPORT bool deserializeProperties(QDataStream& stream, OVTModel& object);

// The interface identifier of archive objects; a class that lists it casts by it.
#define OVTModel_iid "org.orvanta.OVT.OVTModel/1.0"
Q_DECLARE_INTERFACE(OVTModel, OVTModel_iid)
