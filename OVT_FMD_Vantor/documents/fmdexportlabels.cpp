#include "documents/fmdexportlabels.h"

#include <QObject>

namespace fmdexportlabels {

const QString kBModeCalibrationValue = QObject::tr("B-mode Calibration Value [px/mm]");
const QString kDopplerXCalibrationValue = QObject::tr("Doppler X Calibration Value [px/sec]");
const QString kDopplerYCalibrationValue = QObject::tr("Doppler Y Calibration Value [px/cm/sec]");
const QString kBaselineDurationString = QObject::tr("Baseline Duration [sec]");
const QString kIschemiaDurationString = QObject::tr("Ischemia Duration [sec]");
const QString kVasodilationDurationString = QObject::tr("Vasodilation Duration [sec]");
const QString kTotalDurationString = QObject::tr("Total Duration [sec]");
const QString kFMDString = QObject::tr("FMD [%]");
const QString kVasodilationString = QObject::tr("Vasodilation [%]");
const QString kFMDrString = QObject::tr("FMDr [%]");
const QString kBaseLineDiameterString = QObject::tr("Baseline Diameter [mm]");
const QString kMaximumDiameterString = QObject::tr("Maximum Diameter [mm]");
const QString kRecoveryDiameterString = QObject::tr("Recovery Diameter [mm]");
const QString kMaximumDiameterTimeString = QObject::tr("Maximum Diameter Time [sec]");
const QString kPositiveShearBaselineString = QObject::tr("Positive Shear Rate Baseline [sec-1]");
const QString kPositiveShearMaximumString = QObject::tr("Positive Shear Rate Maximum [sec-1]");
const QString kPositiveShearAreaString = QObject::tr("Positive Shear Rate Area []");
const QString kPositiveShearAreaToMaxString = QObject::tr("Positive Shear Rate Area to Maximum []");
const QString kNegativeShearBaselineString = QObject::tr("Negative Shear Rate Baseline [sec-1]");
const QString kPositiveVelocityBaselineString = QObject::tr("Positive Velocity Baseline [cm/sec]");
const QString kPositiveVelocityMaximumString = QObject::tr("Positive Velocity Maximum [cm/sec]");
const QString kPositiveVelocityAreaString = QObject::tr("Positive Velocity Area [cm]");
const QString kPositiveVelocityAreaToMaxString = QObject::tr("Positive Velocity Area to Maximum [cm]");
const QString kSystolicPressureString = QObject::tr("Systolic Pressure [mmHg]");
const QString kDiastolicPressureString = QObject::tr("Diastolic Pressure [mmHg]");

const QString kNote0 = QObject::tr("NOTES:");
const QString kNote1 = QObject::tr("Shear Rate and Velocity values are always Time Averaged values.");
const QString kNote2 = QObject::tr("Two datasets are provided: one containing values sampled at one-second intervals, "
                                   "and another containing values computed on a per-image basis.");
const QString kTimeSecondsString = QObject::tr("Time [min:sec]");
const QString kTimeString = QObject::tr("Time [ms]");
const QString kInstantDiamString = QObject::tr("Instant Diameter [mm]");
const QString kMeanDiamString = QObject::tr("Mean Diameter [mm]");
const QString kMeanPositiveShearString = QObject::tr("Mean Positive Shear Rate [sec-1]");
const QString kMeanNegativeShearString = QObject::tr("Mean Negative Shear Rate [sec-1]");
const QString kMeanPositiveVelocityString = QObject::tr("Mean Positive Velocity [cm/sec]");
const QString kMeanNegativeVelocityString = QObject::tr("Mean Negative Velocity [cm/sec]");
const QString kMeanVelocityString = QObject::tr("Mean Velocity [cm/sec]");
const QString kMaxVelocityString = QObject::tr("Maximum Velocity [cm/sec]");
const QString kMinVelocityString = QObject::tr("Minimum Velocity [cm/sec]");
const QString kEdVelocityString = QObject::tr("Minimum Positive Velocity [cm/sec]");

} // namespace fmdexportlabels
