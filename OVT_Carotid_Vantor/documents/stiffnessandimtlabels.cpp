/*
 * Defines the labels as constants that are initialised while the library loads. Their texts stay
 * in the language whose translator is installed at that moment; installing another one later
 * changes nothing. Static objects in other source files must not read them during their own
 * initialisation, since the order between files is not defined.
 */
#include "documents/stiffnessandimtlabels.h"

#include <QObject>

namespace stiffnessandimtlabels {

const QString kCalibrationValue = QObject::tr("Calibration Value [px/mm]");
const QString kIMTString = QObject::tr("Mean IMT [mm]");
const QString kIMTMinString = QObject::tr("Minimum IMT [mm]");
const QString kIMTMaxString = QObject::tr("Maximum IMT [mm]");
const QString kIMTStdString = QObject::tr("Std Dev IMT [mm]");
const QString kStartAnalysisTimeString = QObject::tr("Start Analysis Time [ms]");
const QString kEndAnalysisTimeString = QObject::tr("End Analysis Time [ms]");
// Heads the last column of both the heart cycle table and the frame table.
const QString kIntervalOfAnalysis = QObject::tr("Interval of analysis");
const QString kMeanDiameterString = QObject::tr("Mean Diameter [mm]");
const QString kSystolicDiameterString = QObject::tr("Systolic Diameter [mm]");
const QString kDiastolicDiameterString = QObject::tr("Diastolic Diameter [mm]");
const QString kSystolicDiameterTimeString = QObject::tr("Systolic Diameter Time [ms]");
const QString kDiastolicDiameterTimeString = QObject::tr("Diastolic Diameter Time [ms]");
const QString kSystolicPressureString = QObject::tr("Systolic Pressure [mmHg]");
const QString kDiastolicPressureString = QObject::tr("Diastolic Pressure [mmHg]");
const QString kDistensionString = QObject::tr("Distension [mm]");
// The factor 10-3 matches the 1000 in stiffnessformulas::compute: a printed 25 means 0.025 per
// kPa.
const QString kDistensibilityString = QObject::tr("Distensibility [10-3*kPa-1]");
// One mm2 is 10-6 m2, so an area change in mm2 divided by kPa fits this unit without scaling.
const QString kComplianceString = QObject::tr("Compliance [10-6*m2*kPa-1]");
const QString kStiffnessString = QObject::tr("Stiffness [m/s]");
const QString kYoungsModulusString = QObject::tr("Young's Modulus [kPa]");
const QString kTimeString = QObject::tr("Time [ms]");
const QString kInstantDiamString = QObject::tr("Diameter [mm]");
const QString kUnfilteredDiamString = QObject::tr("Unfiltered Diameter [mm]");
// Labels the sum of the positive and the negative velocity.
const QString kMeanVelocityString = QObject::tr("Mean Velocity [cm/sec]");
const QString kMaxVelocityString = QObject::tr("Maximum Velocity [cm/sec]");
const QString kMinVelocityString = QObject::tr("Minimum Velocity [cm/sec]");
const QString kEdVelocityString = QObject::tr("Minimum Positive Velocity [cm/sec]");

} // namespace stiffnessandimtlabels
