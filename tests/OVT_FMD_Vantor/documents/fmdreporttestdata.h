#pragma once

// A computed FMD or vasodilation test of known phases and results, for the report tests.

#include "fmdexporttestdata.h"

#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"

#include <memory>

namespace ovt::test {

inline std::unique_ptr<StudyDocument> newDocument(bool flowMediated)
{
    if (flowMediated)
        return std::make_unique<OVTFMDDocumentFMD>();
    return std::make_unique<OVTFMDDocumentGTN>();
}

// A test of known phases: the mean diameter flat at 3.5 mm on a chart range of 3 to 4 mm, so that its
// curve is a level line across the middle of the picture, and a rising shear rate.
inline void setTest(StudyDocument& document, bool doppler)
{
    const bool flowMediated = document.getDocumentType() == QLatin1String("FMD");
    const double total = flowMediated ? 600 : 360;
    OVTGraphValues diameter;
    ramp(diameter, 25, int(total * 25) + 1, 3.5, 0);
    OVTGraphValues shear;
    ramp(shear, 25, int(total * 25) + 1, 100, 0.01);
    document.setProperty("instantDiameter", QVariant::fromValue(diameter));
    document.setProperty("meanDiameter", QVariant::fromValue(diameter));
    document.setProperty("shearPositive", QVariant::fromValue(shear));
    document.setProperty("baselineDuration", 60.0);
    if (flowMediated) {
        document.setProperty("ischemiaDuration", 300.0);
        document.setProperty("vasodilationDuration", 240.0);
    } else {
        document.setProperty("vasodilationDuration", 300.0);
    }
    document.setProperty("minMeanDiameterChartValue", 3.0);
    document.setProperty("maxMeanDiameterChartValue", 4.0);
    document.setProperty("dopplerEnabled", doppler);
    const QList<QPair<const char*, QVariant>> values = {
        {"fmd", 0.0712},
        {"fmdr", 0.0112},
        {"baselineDiameter", 3.8},
        {"maximumDiameter", 4.07},
        {"recoveryDiameter", 3.85},
        {"maximumTimeDiameter", 95.48},
        {"baselineShear", 120.5},
        {"maximumShear", 300.0},
        {"areaVasodilationShear", 1234.56},
        {"areaVasodilationToMaxShear", 456.78},
        {"baselineVelocity", 20.1},
        {"maximumVelocity", 55.5},
        {"areaVasodilationVelocity", 789.12},
        {"areaVasodilationToMaxVelocity", 123.44},
        {"systolicPressure", 120},
        {"diastolicPressure", 80},
    };
    for (const auto& [name, value] : values) {
        if (document.metaObject()->indexOfProperty(name) >= 0)
            document.setProperty(name, value);
    }
}

} // namespace ovt::test
