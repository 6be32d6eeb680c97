/*
 * Works out the elastic results as a chain in which each value starts as null and is filled only
 * when what it needs is known. Area and pressure changes give compliance, compliance gives
 * distensibility, and that gives stiffness and, with the wall area, Young's modulus. A gap early
 * on therefore leaves the later links null.
 */
#include "documents/stiffnessformulas.h"

#include "documents/documentnumbers.h"

#include <QtGlobal>

#include <cmath>

namespace stiffnessformulas {

using documentnumbers::isKnown;
using documentnumbers::knownOrNull;
using documentnumbers::null;

StiffnessResults compute(const StiffnessInputs& inputs)
{
    const double ds = inputs.systolicDiameter;
    const double dd = inputs.diastolicDiameter;
    const double imt = inputs.imt;
    StiffnessResults r{null, null, null, null, null, null, null, null, null};

    const bool diameters = isKnown(ds) && isKnown(dd);
    if (diameters) {
        r.distension = knownOrNull(ds - dd);
        r.lumenAreaVariation = knownOrNull((ds * ds - dd * dd) * quarterPi);
    }

    // The difference in whole mmHg, as entered.
    const double pressureVariation =
        double(qint64(inputs.systolicPressure) - qint64(inputs.diastolicPressure)) * mmHgToKPa;
    // Equal or reversed pressures leave this null, so compliance is never divided by zero.
    if (pressureVariation > 0)
        r.pressureVariation = pressureVariation;

    if (diameters && ds >= dd && isKnown(r.lumenAreaVariation) && isKnown(r.pressureVariation))
        r.compliance = knownOrNull(r.lumenAreaVariation / r.pressureVariation);

    r.diastolicLumenArea = diameters ? knownOrNull(dd * dd * quarterPi) : null;
    const double ad = r.diastolicLumenArea;
    if (isKnown(r.compliance) && isKnown(ad) && ad > 0)
        r.distensibility = knownOrNull(r.compliance * 1000 / ad);

    // Equal diameters give a distensibility of 0; stopping here avoids dividing by it below.
    const bool distensible = isKnown(r.distensibility) && r.distensibility > 0;
    if (distensible)
        r.stiffness = knownOrNull(1 / std::sqrt(r.distensibility * bloodDensity / densityScale));

    // The wall is taken off on both sides: 6.5 with an IMT of 0.5 leaves 5.5, so the wall area is
    // (42.25 - 30.25) * quarterPi.
    const double lumenInsideWall = dd - 2 * imt;
    r.diastolicWallArea =
        diameters && isKnown(imt) ? knownOrNull((dd * dd - lumenInsideWall * lumenInsideWall) * quarterPi) : null;
    const double aw = r.diastolicWallArea;
    if (distensible && isKnown(ad) && isKnown(aw) && aw > 0)
        r.youngsModulus = knownOrNull((youngsModulusFactor / r.distensibility) * (1 + ad / aw));
    return r;
}

} // namespace stiffnessformulas
