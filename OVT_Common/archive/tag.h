#pragma once

#include "archive/describedmodel.h"

class OVTQueryModel;

// A label of analysis documents. Tags with a negative row id are the system tags of the schema. Its
// name finds it again when studies come from another installation.
class OVT_COMMON_EXPORT Tag : public DescribedModel
{
    Q_OBJECT
    // Not a column: whether the row id is negative. Stored, so that it travels in the records.
    Q_PROPERTY(bool system READ system WRITE set_system)

public:
    explicit Tag(QObject* parent = nullptr);
    ~Tag() override;

    bool system() const { return m_system; }
    void set_system(bool system);

    // Row id of the stored tag with the object's name, or -1.
    static int search(const Tag* object);
    // Adopts the stored tag with the same name, or stores this one.
    bool import();
    Q_INVOKABLE int countDocuments();
    // The list model of every tag row.
    static OVTQueryModel* getDataModel(QObject* parent);

    quint32 getClassVersion() const override { return 1; }
    QString getTable() const override;
    QString getSelectQuery() const override;
    void fillObjectValues(QSqlQuery& query) override;

private:
    bool m_system = false;
};
