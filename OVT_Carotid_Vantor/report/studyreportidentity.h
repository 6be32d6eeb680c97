#pragma once

#include <QVariantMap>

class Patient;
class StudyEntity;

// The personal part of the whole-study report's values: the study, its patient, the creating and the
// last modifying operator and the institute. Operators and the institute appear only when the study
// names them and their rows load.
namespace studyreportidentity {

// The patient's age in whole years at the study date; -1 without a birth date, or with one after the
// study date.
int patientAge(StudyEntity& study, const Patient& patient);

void insert(QVariantMap& values, StudyEntity& study, const Patient& patient);

} // namespace studyreportidentity
