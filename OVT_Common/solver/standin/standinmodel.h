#pragma once

#include <QJsonObject>

// The stand-in's answer to a diameter calculation: numbers worked out from the request alone, so that
// a test can tell that the request arrived whole (the heart rate of the wave, the pressures it was
// scaled to). This is no clinical model of central pressure.
//   the diameter wave, mapped linearly onto diastolic..systolic pressure and resampled every 10 ms,
//   is "cCurve"; "hr" comes from the wave's upward crossings of its mean; "cForwardWave" is 60 % of the
//   pulse above the diastolic pressure; the indices and amplitudes are fixed shares of the pulse.
namespace standinmodel {

// The service's status: 0 with `result` filled, -5 for a request without a usable wave or pressures,
// -1 for a wave that does not change.
int calculate(const QJsonObject& request, QJsonObject& result);

} // namespace standinmodel
