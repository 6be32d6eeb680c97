/*
 * Fills the map from which the report templates take their text. Numbers are formatted here, with
 * a placeholder for what is missing, so a template needs no number handling of its own. The insert
 * functions are independent of each other and add to the same map, where a repeated key replaces
 * the earlier text.
 */
#include "documents/reportvalues.h"

#include "documents/fmddocumentcontent.h"
#include "documents/resultcolumns.h"

#include "archive/ovt_nullvalue.h"
#include "study/documentvalues.h"

namespace ovt::fmd::reportvalues {

namespace {

const QString missingValue = QStringLiteral("-.--");
const QString missingTime = QStringLiteral("--.-");
const QString missingPressure = QStringLiteral("---");

// Zero and negative pressures both count as not entered.
QString pressureText(int mmHg)
{
    return mmHg > 0 ? QString::number(mmHg) : missingPressure;
}

} // namespace

void insertPressures(QVariantMap& values, int systolic, int diastolic)
{
    values.insert(QStringLiteral("diastolicPressure"), pressureText(diastolic));
    values.insert(QStringLiteral("systolicPressure"), pressureText(systolic));
}

void insertValue(QVariantMap& values, const QString& key, double value, int decimals)
{
    values.insert(key, documentvalues::fixed(value, decimals, missingValue));
}

void insertDiameters(QVariantMap& values, const FMDDocumentContent& content)
{
    insertValue(values, QStringLiteral("baselineDiameter"), content.baselineDiameter(), 3);
    insertValue(values, QStringLiteral("maximumDiameter"), content.maximumDiameter(), 3);
    // Formatted directly because a missing time has a placeholder of its own, unlike the
    // diameters.
    values.insert(QStringLiteral("maximumTimeDiameter"),
                  documentvalues::fixed(content.maximumTimeDiameter(), 1, missingTime));
}

void insertPercent(QVariantMap& values, const QString& key, double ratio)
{
    // The conversion keeps a missing ratio null, so the placeholder still appears; a ratio of 0.05
    // becomes "5.00".
    insertValue(values, key, percentOf(ratio), 2);
}

void insertDoppler(QVariantMap& values, const FMDDocumentContent& content)
{
    const bool doppler = content.dopplerEnabled();
    // Stored as text, not as a bool, like the other values in the map.
    values.insert(QStringLiteral("dopplerEnabled"), doppler ? QStringLiteral("true") : QStringLiteral("false"));
    // Without Doppler the keys below are absent, not filled with placeholders.
    if (!doppler)
        return;
    insertValue(values, QStringLiteral("baselineShear"), content.baselineShear(), 2);
    insertValue(values, QStringLiteral("maximumShear"), content.maximumShear(), 2);
    insertValue(values, QStringLiteral("areaShear"), content.areaVasodilationShear(), 1);
    insertValue(values, QStringLiteral("areaToMaxShear"), content.areaVasodilationToMaxShear(), 1);
    insertValue(values, QStringLiteral("baselineVelocity"), content.baselineVelocity(), 2);
    insertValue(values, QStringLiteral("maximumVelocity"), content.maximumVelocity(), 2);
    insertValue(values, QStringLiteral("areaVelocity"), content.areaVasodilationVelocity(), 1);
    insertValue(values, QStringLiteral("areaToMaxVelocity"), content.areaVasodilationToMaxVelocity(), 1);
}

// Adds up the durations: 60, 300 and 180 s give ends of 60, 360 and 540. An empty list inserts
// nothing.
void insertPhaseEnds(QVariantMap& values, const QList<qreal>& phases)
{
    const QString missingEnd = QStringLiteral("--");
    // A missing duration leaves every later end missing too.
    double end = 0;
    for (qsizetype i = 0; i < phases.size(); ++i) {
        // Once null, the running end stays null, since it is tested together with each new
        // duration.
        end = ovt::isValid(end) && ovt::isValid(phases.at(i)) ? end + phases.at(i) : ovt::nullValue;
        const bool last = i == phases.size() - 1;
        // The last phase is tested first, so a single phase yields only "testEnd", and two phases
        // yield "baselineEnd" and "testEnd".
        const QString key = last ? QStringLiteral("testEnd")
                            : i == 0 ? QStringLiteral("baselineEnd")
                                     : QStringLiteral("ischemiaEnd");
        values.insert(key, documentvalues::fixed(end, 0, missingEnd));
    }
}

} // namespace ovt::fmd::reportvalues
