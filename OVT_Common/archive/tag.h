#pragma once

#include "archive/ovtmodel.h"

class OVTQueryModel;

// A label of analysis documents. Tags with a negative row id are the system tags of the schema.
// Its name is unique and finds it again when studies come from another installation.
class OVT_COMMON_EXPORT Tag : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE set_description NOTIFY descriptionChanged)
    // Not a column: whether the row id is negative. Stored, so that it travels in the records.
    Q_PROPERTY(bool system READ system WRITE set_system)

public:
    explicit Tag(QObject* parent = nullptr);
    ~Tag() override;

    QString name() const { return m_name; }
    void set_name(const QString& value);
    QString description() const { return m_description; }
    void set_description(const QString& value);
    bool system() const { return m_system; }
    void set_system(bool system);

    // Row id of the stored tag with the object's name, or -1.
    static int search(const Tag* object);
    // Adopts the stored tag with the same name, or stores this one.
    bool import();
    Q_INVOKABLE int countDocuments();
    Q_INVOKABLE bool saveImage(QUrl url) override;

    // The list model of every tag row.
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
    bool m_system = false;
};
