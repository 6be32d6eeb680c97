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

    Q_INVOKABLE virtual bool load(int id);
    Q_INVOKABLE virtual void unload();
    virtual bool loadInternal(int id);
    Q_INVOKABLE virtual bool save(bool preserveDates = false);
    Q_INVOKABLE virtual bool saveImage(QUrl url);
    Q_INVOKABLE virtual bool remove();
    virtual quint32 getClassMagic() const = 0;
    virtual quint32 getClassVersion() const = 0;
    virtual bool importVersion(QDataStream& stream, int version);
    virtual QString computeIdDate() const;
    virtual QString getTable() const;
    virtual QString getInsertQuery() const = 0;
    virtual QString getUpdateQuery() const = 0;
    virtual QString getSelectQuery() const = 0;
    virtual QString getDeleteQuery() const = 0;
    virtual void bindObjectValues(QSqlQuery& query) const = 0;
    virtual void fillObjectValues(QSqlQuery& query) = 0;
    virtual bool deserialize(QDataStream& stream);
    virtual bool handleDeserializeMismatch(QDataStream& stream, quint32 magic, quint32 version);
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
