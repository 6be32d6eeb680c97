#pragma once

#include "archive/ovtmodel.h"

// The shape that protocols and tags share: a unique name, a description and a picture, in a table
// that holds each id code once.
class OVT_COMMON_EXPORT DescribedModel : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE set_description NOTIFY descriptionChanged)

public:
    ~DescribedModel() override;

    QString name() const { return m_name; }
    void set_name(const QString& value);
    QString description() const { return m_description; }
    void set_description(const QString& value);

    Q_INVOKABLE bool saveImage(QUrl url) override;

    // Institutes, protocols and tags share one class magic.
    quint32 getClassMagic() const override { return 0xEFFBC850; }
    QString computeIdDate() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    void nameChanged();
    void descriptionChanged();

protected:
    explicit DescribedModel(QObject* parent);

    // Row id of the stored row with this name, or -1; a failure is logged as "<class>::search()".
    int searchName() const;

private:
    QString m_name;
    QString m_description;
};
