#pragma once

#include <QString>

// Column titles and notes of the FMD and vasodilation exports, translated once when the library is
// loaded; a later change of language leaves them as they are.
namespace fmdexportlabels {

// Result columns.
extern const QString kBModeCalibrationValue;
extern const QString kDopplerXCalibrationValue;
extern const QString kDopplerYCalibrationValue;
extern const QString kBaselineDurationString;
extern const QString kIschemiaDurationString;
extern const QString kVasodilationDurationString;
extern const QString kTotalDurationString;
extern const QString kFMDString;
// The vasodilation document's title of the same column.
extern const QString kVasodilationString;
extern const QString kFMDrString;
extern const QString kBaseLineDiameterString;
extern const QString kMaximumDiameterString;
extern const QString kRecoveryDiameterString;
extern const QString kMaximumDiameterTimeString;
extern const QString kPositiveShearBaselineString;
extern const QString kPositiveShearMaximumString;
extern const QString kPositiveShearAreaString;
extern const QString kPositiveShearAreaToMaxString;
extern const QString kNegativeShearBaselineString;
extern const QString kPositiveVelocityBaselineString;
extern const QString kPositiveVelocityMaximumString;
extern const QString kPositiveVelocityAreaString;
extern const QString kPositiveVelocityAreaToMaxString;
extern const QString kSystolicPressureString;
extern const QString kDiastolicPressureString;

// The data section: notes and the titles of both datasets.
extern const QString kNote0;
extern const QString kNote1;
extern const QString kNote2;
extern const QString kTimeSecondsString;
extern const QString kTimeString;
extern const QString kInstantDiamString;
extern const QString kMeanDiamString;
extern const QString kMeanPositiveShearString;
extern const QString kMeanNegativeShearString;
extern const QString kMeanPositiveVelocityString;
extern const QString kMeanNegativeVelocityString;
extern const QString kMeanVelocityString;
extern const QString kMaxVelocityString;
extern const QString kMinVelocityString;
extern const QString kEdVelocityString;

} // namespace fmdexportlabels
