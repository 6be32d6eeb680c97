#pragma once

#include "report/carotidreference.h"

#include <QString>
#include <QVariantMap>

// What the whole-study report takes from the reported documents: the cIMT of the IMT and
// stiffness-and-IMT documents, the distensibility of the stiffness-and-IMT documents, the largest linear
// stenosis of each side from the plaque documents, and per document type the count and the text of
// labels and summary values that the page script lists.
//
// Values are read in single precision; the null value, a value that is not finite and a key the
// document did not give are missing and count nowhere.
class StudyReportResults
{
public:
    enum class Kind { Imt, Stiffness, Plaque, Other };

    // The aggregates of the reported documents with the percentiles for one patient.
    struct Summary
    {
        double cImt = 0;           // mm; 0 without a cIMT
        int arterialAge = 0;       // years; 0 without a cIMT
        double distensibility = 0; // 10⁻³/kPa; 0 without one
        double leftStenosis = 0;   // %
        double rightStenosis = 0;  // %
        double imtPercentile = 0;  // 0 without an age
        double distensibilityPercentile = 0;
    };

    static Kind kindOf(const QString& documentType);

    // Takes one document with its label (its first system tag) and report values. Returns the number of
    // the document within its kind, counted from 0, which names its picture; -1 for a document of no
    // reported kind.
    int add(const QString& documentType, const QString& label, const QVariantMap& documentValues);

    int count(Kind kind) const;
    // The age (whole years, 0 when unknown) gives the percentiles; without one both are 0.
    Summary summary(carotidreference::Sex sex, int age) const;

    // "cImt", "arterial_age", "distensibility", the two stenoses, the two percentiles, the three document
    // counts and the three value texts.
    void fill(QVariantMap& values, const Summary& summary) const;

    static carotidreference::Sex sexOf(const QString& sex);
    // "< 15", the age, or "> 85".
    static QString arterialAgeText(int age);

private:
    struct Mean
    {
        double sum = 0;
        int count = 0;
        void add(float value);
        double value() const { return count > 0 ? sum / count : 0.0; }
    };

    Mean m_imt;
    Mean m_distensibility;
    double m_left = 0;
    double m_right = 0;
    int m_counts[3] = {0, 0, 0};
    QString m_texts[3];
};
