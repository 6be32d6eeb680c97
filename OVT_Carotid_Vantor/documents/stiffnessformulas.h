#pragma once

// The elastic properties of the carotid artery from its mean systolic and diastolic lumen diameters,
// the mean IMT and the brachial blood pressure.
struct StiffnessInputs
{
    double systolicDiameter;  // Ds, mm
    double diastolicDiameter; // Dd, mm
    double imt;               // mm
    int systolicPressure;     // mmHg
    int diastolicPressure;    // mmHg
};

struct StiffnessResults
{
    double distension;         // Ds - Dd, mm
    double pressureVariation;  // pulse pressure, kPa
    double lumenAreaVariation; // systolic minus diastolic lumen area, mm²
    double compliance;         // mm²/kPa
    double distensibility;     // 10⁻³/kPa
    double stiffness;          // local pulse wave velocity, m/s
    double youngsModulus;      // kPa
    // Intermediate areas, not stored by the document.
    double diastolicLumenArea; // Ad, mm²
    double diastolicWallArea;  // Aw, mm²
};

namespace stiffnessformulas {

constexpr double mmHgToKPa = 0.133322368;
constexpr double quarterPi = 0.7853981633974483;
constexpr double bloodDensity = 1.06; // g/cm³
constexpr double densityScale = 1000;
constexpr double youngsModulusFactor = 3000;

// Every result that cannot be computed is the null value. A pulse pressure of 0 or less leaves the
// pressure variation and everything from it null, while distension and lumen area variation stand.
// An artery cannot narrow from diastole to systole: with Ds below Dd compliance, distensibility,
// stiffness and Young's modulus are null, and so are they wherever a zero (or negative) area or
// distensibility would divide; no result is ever a not-a-number or an infinity.
StiffnessResults compute(const StiffnessInputs& inputs);

} // namespace stiffnessformulas
