#pragma once

#include "archive/ovtquerymodel.h"
#include "ovt_common_global.h"

#include <QStringList>
#include <QVariantMap>

// The indexes the study and document lists walk in the order of a patient's name (the lists' own
// expressions of it), created with the archive's other indexes.
struct ArchiveListIndexes
{
    static QStringList walkStatements();
};

// The study list: one row per study with its patient, operators, institute, plug-in and protocols.
// Restricted to the studies that have a document in the document statement given as inner clause.
class OVT_COMMON_EXPORT StudyQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit StudyQueryFilter(QObject* parent = nullptr);

    static QString baseQuery();

    Q_INVOKABLE QVariantMap getSingleStudy(QString id);

protected:
    QString getInnerClause() const override;
    QString getCustomCondition(const QString& placeholder) const override;
    QString getCustomCountCondition(const QString& placeholder) const override;
    QString getCustomRows(const QString& placeholder) const override;
    QString getCustomCount(const QString& placeholder, const QString& pattern,
                           QMap<QString, QVariant>* values) const override;
    QString getKeptCount() const override;
    QString getKeptCondition() const override;
};

// The document list: one row per document with its tags, study, patient and operators. Restricted to
// the documents of the studies in the study statement given as inner clause.
class OVT_COMMON_EXPORT DocumentQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    // Reads USE_CUSTOM_TAGS once: without custom tags all_tags shows the system tags only.
    explicit DocumentQueryFilter(QObject* parent = nullptr);

    static QString baseQuery(bool customTags);

    Q_INVOKABLE QVariantMap getSingleDocument(QString ovt_doc);

protected:
    QString getInnerClause() const override;
    QString getInnerCountClause() const override;
    QString getCustomCondition(const QString& placeholder) const override;
    QString getCustomCountCondition(const QString& placeholder) const override;
    QString getCustomRows(const QString& placeholder) const override;
    QString getCustomCount(const QString& placeholder, const QString& pattern,
                           QMap<QString, QVariant>* values) const override;
    QString getKeptCount() const override;
    QString getKeptCondition() const override;
};

// The patient list: every patients column and patient_fullname.
class OVT_COMMON_EXPORT PatientQueryFilter : public OVTQueryModel
{
    Q_OBJECT

public:
    explicit PatientQueryFilter(QObject* parent = nullptr);

    Q_INVOKABLE QVariantMap getSinglePatient(QString ovt_pat);

protected:
    QString getCustomCondition(const QString& placeholder) const override;
};
