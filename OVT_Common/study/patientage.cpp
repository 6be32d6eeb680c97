#include "study/patientage.h"

#include "archive/patient.h"
#include "study/studyentity.h"

#include <QDebug>

namespace patientage {

int completedYears(const QDate& birth, const QDate& on)
{
    if (!birth.isValid())
        return 0;
    if (!on.isValid() || on < birth)
        return -1;
    QDate birthday(on.year(), birth.month(), birth.day());
    if (!birthday.isValid())
        birthday = QDate(on.year(), 3, 1);
    return on.year() - birth.year() - (on < birthday ? 1 : 0);
}

} // namespace patientage

// The study's day is the one the operator saw: the creation instant in local time. A study not yet
// stored takes place today.
int StudyEntity::patientAgeAtStudyTime()
{
    const Patient* studyPatient = patient();
    if (!studyPatient) {
        qDebug() << "StudyEntity::patientAgeAtStudyTime: no patient for study" << id();
        return -1;
    }
    const QDate birth = studyPatient->birthdate().date();
    const QDate studyDate =
        creation_date().isValid() ? creation_date().toLocalTime().date() : QDate::currentDate();
    const int age = patientage::completedYears(birth, studyDate);
    if (age < 0)
        qDebug() << "StudyEntity::patientAgeAtStudyTime: birth date" << birth << "after the study date" << studyDate;
    return age;
}
