#pragma once

#include <QString>

class OVTGraphValues;

namespace ovt::fmd {

// What the data section of an FMD or vasodilation export is made of; only read.
struct DataSectionInput
{
    const OVTGraphValues& instantDiameter;
    // The mean diameter with the review's cuts already applied.
    const OVTGraphValues& meanDiameter;
    const OVTGraphValues& shearPositive;
    const OVTGraphValues& shearNegative;
    const OVTGraphValues& velocityPositive;
    const OVTGraphValues& velocityNegative;
    const OVTGraphValues& velocityMax;
    const OVTGraphValues& velocityMin;
    const OVTGraphValues& velocityEd;
    const OVTGraphValues& pwVelBuffer;
    // Seconds; -1 while no Doppler data arrived.
    double pwVelStartTime;
    double pwVelEndTime;
    // The three peak velocity columns in both datasets.
    bool peaks;
    // The list of the Doppler velocity envelope at the end.
    bool envelope;
};

// The data section of the export: a notes block, the title row, then one row per frame of the
// instant diameter holding the per-second dataset (sampled once a second, a missing sample filled
// from its neighbours), an empty column and the per-frame dataset. Numbers use the program's default
// locale without group separators; a missing sample leaves its field empty.
QString dataSection(const DataSectionInput& input, char separator);

// "mm:ss", or "hh:mm:ss" from one hour on.
QString clockText(qint64 seconds);
// "mm:ss.zzz", or "hh:mm:ss.zzz" from one hour on.
QString clockTextWithMilliseconds(qint64 milliseconds);
// Whole milliseconds of a time in seconds, fraction cut off; false for a time that is negative (the
// recorder's "none yet"), not a number, or too large to be held exactly.
bool wholeMilliseconds(double seconds, qint64& milliseconds);

} // namespace ovt::fmd
