/*
 * Collects the measurements of a study's documents and turns them into the figures and texts of
 * the report. add is called once per document, summary then derives means, maxima and percentiles,
 * and fill writes them into the value map. fill takes the measures from the summary it is given
 * but the document counts and texts from the object itself, so a document added between the two
 * calls would be listed without being part of the means.
 */
#include "report/studyreportresults.h"

#include "archive/ovtmodel.h"
#include "study/documentvalues.h"

#include <cmath>

namespace {

// A value of the document's report values, in single precision as the documents computed it.
bool measured(const QVariantMap& values, const QString& key, float& value)
{
    // The lookup distinguishes an absent key from a stored value; a plain value() call would give
    // an invalid QVariant for both an absent and an empty entry.
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return false;
    bool ok = false;
    // value is overwritten even when the conversion fails, so a caller may use it only after a
    // true result.
    value = found->toFloat(&ok);
    // A not-a-number or an infinity would turn every mean and percentile into one.
    return ok && OVTModel::isValid(value) && std::isfinite(value);
}

// Indexes m_counts and m_texts, which have three elements in the order of the enumerators. Other
// would be index 3, past their end, so callers must sort it out first, and a new kind needs larger
// arrays.
int slot(StudyReportResults::Kind kind)
{
    return static_cast<int>(kind);
}

QString percentText(double percentile)
{
    return QString::number(percentile, 'f', 1);
}

} // namespace

// Adds up in double although the values are floats. This count covers measured values and is
// separate from m_counts, which counts documents.
void StudyReportResults::Mean::add(float v)
{
    sum += v;
    ++count;
}

StudyReportResults::Kind StudyReportResults::kindOf(const QString& documentType)
{
    if (documentType == QLatin1String("IMT"))
        return Kind::Imt;
    if (documentType == QLatin1String("StiffnessAndIMT"))
        return Kind::Stiffness;
    if (documentType == QLatin1String("Plaque"))
        return Kind::Plaque;
    return Kind::Other;
}

// A document of a reported kind is counted and listed even when its values are missing. Three
// plaque documents labelled "Left" with stenoses of 30, 45 and none return 0, 1 and 2, set the
// left maximum to 45 and make the plaque count 3.
int StudyReportResults::add(const QString& documentType, const QString& label, const QVariantMap& documentValues)
{
    const Kind kind = kindOf(documentType);
    if (kind == Kind::Other)
        return -1;
    float value = 0;
    switch (kind) {
    case Kind::Imt:
        if (measured(documentValues, QStringLiteral("meanIMT"), value))
            m_imt.add(value);
        break;
    case Kind::Stiffness:
        // Goes into the same mean as the IMT documents, under a different key, so each measured
        // document has equal weight: 0.6 from one kind and 0.8 from the other give 0.7.
        if (measured(documentValues, QStringLiteral("imt"), value))
            m_imt.add(value);
        if (measured(documentValues, QStringLiteral("distensibility"), value))
            m_distensibility.add(value);
        break;
    case Kind::Plaque:
        // A label that names neither side changes no maximum. The maxima start at 0, so a negative
        // value never shows.
        if (measured(documentValues, QStringLiteral("linearStenosis"), value)) {
            // A label naming both sides raises both.
            if (label.contains(QLatin1String("left"), Qt::CaseInsensitive))
                m_left = std::max(m_left, double(value));
            if (label.contains(QLatin1String("right"), Qt::CaseInsensitive))
                m_right = std::max(m_right, double(value));
        }
        break;
    case Kind::Other:
        break;
    }
    // Label and summary text are joined without a separator, in the order in which the documents
    // were added.
    m_texts[slot(kind)] += label + documentValues.value(QStringLiteral("CSV_VALUES")).toString();
    // Returns the count before the increment, so the first document of a kind gets 0.
    return m_counts[slot(kind)]++;
}

int StudyReportResults::count(Kind kind) const
{
    return kind == Kind::Other ? 0 : m_counts[slot(kind)];
}

StudyReportResults::Summary StudyReportResults::summary(carotidreference::Sex sex, int age) const
{
    Summary result;
    result.cImt = m_imt.value();
    // The count is tested because a mean of 0 can also stand for no measurement, which must not be
    // looked up as a thickness.
    result.arterialAge = m_imt.count > 0 ? carotidreference::arterialAge(sex, result.cImt) : 0;
    result.distensibility = m_distensibility.value();
    result.leftStenosis = m_left;
    result.rightStenosis = m_right;
    // Skips the reference curves for an unknown age, whether it comes as 0 or as −1.
    if (age > 0) {
        result.imtPercentile = carotidreference::percentile(result.cImt, carotidreference::imtCurves(sex, age));
        result.distensibilityPercentile =
            carotidreference::percentile(result.distensibility, carotidreference::distensibilityCurves(sex, age));
    }
    return result;
}

void StudyReportResults::fill(QVariantMap& values, const Summary& summary) const
{
    values.insert(QStringLiteral("cImt"), documentvalues::fixed(summary.cImt, 3));
    values.insert(QStringLiteral("arterial_age"), arterialAgeText(summary.arterialAge));
    values.insert(QStringLiteral("distensibility"), documentvalues::fixed(summary.distensibility, 2, QStringLiteral("--.--")));
    values.insert(QStringLiteral("left_max_linear_stenosis"), documentvalues::fixed(summary.leftStenosis, 1, QStringLiteral("--.-")));
    values.insert(QStringLiteral("right_max_linear_stenosis"),
                  documentvalues::fixed(summary.rightStenosis, 1, QStringLiteral("--.-")));
    values.insert(QStringLiteral("percentile_imt_value"), percentText(summary.imtPercentile));
    values.insert(QStringLiteral("percentile_dist_value"), percentText(summary.distensibilityPercentile));
    // The numbers returned by add run from 0 to one below these counts, so a count gives the range
    // of picture numbers of its kind.
    values.insert(QStringLiteral("imt_docs"), count(Kind::Imt));
    values.insert(QStringLiteral("stiffness_docs"), count(Kind::Stiffness));
    values.insert(QStringLiteral("plaque_docs"), count(Kind::Plaque));
    values.insert(QStringLiteral("imt_values"), m_texts[slot(Kind::Imt)]);
    values.insert(QStringLiteral("stiffness_values"), m_texts[slot(Kind::Stiffness)]);
    values.insert(QStringLiteral("plaque_values"), m_texts[slot(Kind::Plaque)]);
}

// Exact match only; any other text gives Unknown, for which the neutral chart bases are chosen.
carotidreference::Sex StudyReportResults::sexOf(const QString& sex)
{
    if (sex == QLatin1String("M"))
        return carotidreference::Sex::Male;
    if (sex == QLatin1String("F"))
        return carotidreference::Sex::Female;
    return carotidreference::Sex::Unknown;
}

// Ages 15 to 85 are printed as they are; 14 and 86 are the first to give the open-ended texts.
QString StudyReportResults::arterialAgeText(int age)
{
    if (age <= 14)
        return QStringLiteral("< 15");
    if (age >= 86)
        return QStringLiteral("> 85");
    return QString::number(age);
}
