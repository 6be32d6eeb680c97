#pragma once

#include <QList>
#include <QVariantMap>

class FMDDocumentContent;

// The report values both FMD documents give their templates, as ready text: fixed point with "." as
// decimal mark whatever the locale, and their own placeholders ("-.--" for any missing decimal value,
// "--.-" for the time of the maximum, "---" for a pressure of 0 or less).
namespace ovt::fmd::reportvalues {

void insertPressures(QVariantMap& values, int systolic, int diastolic);
// "baselineDiameter", "maximumDiameter", "maximumTimeDiameter".
void insertDiameters(QVariantMap& values, const FMDDocumentContent& content);
// A ratio as percent with two decimals under `key`; the test for missing is on the ratio.
void insertPercent(QVariantMap& values, const QString& key, double ratio);
// A value with its decimals under `key`, "-.--" when missing.
void insertValue(QVariantMap& values, const QString& key, double value, int decimals);
// "dopplerEnabled", and only with Doppler the shear-rate and velocity keys.
void insertDoppler(QVariantMap& values, const FMDDocumentContent& content);
// Where the phases of the charts end, in whole seconds from the start of the test: "baselineEnd",
// "ischemiaEnd" with three phases, and "testEnd"; the legends under the charts give them as times.
void insertPhaseEnds(QVariantMap& values, const QList<qreal>& phases);

} // namespace ovt::fmd::reportvalues
