#pragma once

#include <QString>

// Column and row labels of the stiffness-and-IMT exports and reports, translated once when the
// library is loaded. The end-diastolic velocity is labelled as the minimum positive velocity.
namespace stiffnessandimtlabels {

extern const QString kCalibrationValue;
extern const QString kIMTString;
extern const QString kIMTMinString;
extern const QString kIMTMaxString;
extern const QString kIMTStdString;
extern const QString kStartAnalysisTimeString;
extern const QString kEndAnalysisTimeString;
extern const QString kIntervalOfAnalysis;
extern const QString kMeanDiameterString;
extern const QString kSystolicDiameterString;
extern const QString kDiastolicDiameterString;
extern const QString kSystolicDiameterTimeString;
extern const QString kDiastolicDiameterTimeString;
extern const QString kSystolicPressureString;
extern const QString kDiastolicPressureString;
extern const QString kDistensionString;
extern const QString kDistensibilityString;
extern const QString kComplianceString;
extern const QString kStiffnessString;
extern const QString kYoungsModulusString;
extern const QString kTimeString;
extern const QString kInstantDiamString;
extern const QString kUnfilteredDiamString;
extern const QString kMeanVelocityString;
extern const QString kMaxVelocityString;
extern const QString kMinVelocityString;
extern const QString kEdVelocityString;

} // namespace stiffnessandimtlabels
