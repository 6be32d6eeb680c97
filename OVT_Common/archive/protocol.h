#pragma once

#include "archive/ovtmodel.h"

class OVTQueryModel;

// An examination protocol that studies are linked to.
// Its name is unique and finds it again when studies come from another installation.
class OVT_COMMON_EXPORT Protocol : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE set_description NOTIFY descriptionChanged)

public:
    explicit Protocol(QObject* parent = nullptr);
    ~Protocol() override;

    QString name() const { return m_name; }
    void set_name(const QString& value);
    QString description() const { return m_description; }
    void set_description(const QString& value);

    // Row id of the stored protocol with the object's name, or -1.
    static int search(const Protocol* object);
    // Adopts the stored protocol with the same name, or stores this one.
    bool import();
    Q_INVOKABLE int countStudies();
    Q_INVOKABLE bool saveImage(QUrl url) override;

    // The list model of every protocol row.
    static OVTQueryModel* getDataModel(QObject* parent);

    quint32 getClassMagic() const override { return 0xEFFBC850; }
    quint32 getClassVersion() const override { return 1; }
    QString computeIdDate() const override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    void nameChanged();
    void descriptionChanged();

private:
    QString m_name;
    QString m_description;
};
