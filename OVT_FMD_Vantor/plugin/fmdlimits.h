#pragma once

// The limits the FMD views work within: calibrations, region sizes, blood pressures and the phase
// lengths of the two tests. The plug-in publishes them as constant properties and applies the
// calibration and region bounds itself.
namespace ovt::fmd::limits {

// B-mode calibration, px/mm.
constexpr double diameterCalibrationMin = 3;
constexpr double diameterCalibrationMax = 100;
// What the views let the operator draw as a diameter region, px.
constexpr int diameterRoiMinWidth = 40;
constexpr int diameterRoiMinHeight = 30;
constexpr int diameterRoiMaxWidth = 400;
constexpr int diameterRoiMaxHeight = 400;

// Doppler calibration: x in px/s, y in px per cm/s.
constexpr double dopplerCalibrationXMin = 30;
constexpr double dopplerCalibrationXMax = 500;
constexpr double dopplerCalibrationYMin = 0.1;
constexpr double dopplerCalibrationYMax = 5.0;
// The Doppler region's bounds; the plug-in accepts any region within them, the diameter one too.
constexpr int dopplerRoiMinWidth = 40;
constexpr int dopplerRoiMinHeight = 30;
constexpr int dopplerRoiMaxWidth = 1100;
constexpr int dopplerRoiMaxHeight = 500;

// mmHg.
constexpr int systolicPressureMinValue = 70;
constexpr int systolicPressureMaxValue = 200;
constexpr int diastolicPressureMinValue = 50;
constexpr int diastolicPressureMaxValue = 120;

// Phase lengths in seconds: Min and Max bound what the views accept, Default is the initial length,
// a phase shorter than Alert raises the views' warning.
struct PhaseLimits
{
    int min;
    int alert;
    int max;
    int defaultLength;
};

constexpr PhaseLimits baselineFMD{5, 20, 180, 60};
constexpr PhaseLimits ischemiaFMD{0, 0, 420, 300};
constexpr PhaseLimits vasodilationFMD{5, 120, 1200, 240};
constexpr PhaseLimits baselineGTN{5, 20, 300, 60};
// Its alert (1 s) lies below its minimum (5 s).
constexpr PhaseLimits vasodilationGTN{5, 1, 1500, 240};

} // namespace ovt::fmd::limits
