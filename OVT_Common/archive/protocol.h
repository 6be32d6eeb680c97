#pragma once

#include "archive/describedmodel.h"

class OVTQueryModel;

// An examination protocol that studies are linked to. Its name finds it again when studies come from
// another installation.
class OVT_COMMON_EXPORT Protocol : public DescribedModel
{
    Q_OBJECT

public:
    explicit Protocol(QObject* parent = nullptr);
    ~Protocol() override;

    // Row id of the stored protocol with the object's name, or -1.
    static int search(const Protocol* object);
    // Adopts the stored protocol with the same name, or stores this one.
    bool import();
    Q_INVOKABLE int countStudies();
    // The list model of every protocol row.
    static OVTQueryModel* getDataModel(QObject* parent);

    quint32 getClassVersion() const override { return 1; }
    QString getTable() const override;
};
