/*
 * Fills the archive with test data through the program's own entity classes. The id from
 * addPatient() goes into addStudy(), and the study that returns goes into addDocument(). Failure
 * shows in the return value: -1, a null pointer or false.
 */
#include "ovt_archiverows.h"

#include "archive/patient.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace ovt::test {

int addPatient(const QString& firstName, const QString& lastName, const QString& patientId, const QDate& birth,
               const QString& sex)
{
    Patient patient;
    patient.set_first_name(firstName);
    patient.set_last_name(lastName);
    // An empty id or an invalid birth date is not set at all, so the patient keeps its own
    // default.
    if (!patientId.isEmpty())
        patient.setIdOvt(patientId);
    if (birth.isValid())
        patient.set_birthdate(QDateTime(birth, QTime(0, 0)));
    patient.set_sex(sex);
    if (!patient.save()) {
        qWarning() << "addPatient: the patient" << lastName << "was not made";
        return -1;
    }
    return patient.id();
}

StudyEntity* addStudy(const QString& pluginUuid, const QString& studyType, int patientId,
                      const QStringList& mediaFiles, QObject* owner)
{
    auto* study = new StudyEntity(owner);
    study->setPluginUUID(pluginUuid);
    study->setStudyType(studyType);
    study->setPatientId(patientId);
    QList<StudyFile*> files;
    for (const QString& source : mediaFiles) {
        const QFileInfo info(source);
        StudyFile* file = study->addStudyFile(info.fileName());
        // Splits at the last dot: "a.b.dcm" gives the prefix "a.b" and the extension "dcm".
        file->setNamePrefix(info.completeBaseName());
        file->setExt(info.suffix());
        files << file;
    }
    bool stored = study->save();
    // files and mediaFiles run in parallel by index. Copying starts only after the study is saved
    // and stops at the first failure. QFile::copy() never overwrites, so a target that already
    // exists fails too.
    for (qsizetype i = 0; stored && i < files.size(); ++i) {
        const QString target = study->getStorageDir().absoluteFilePath(files.at(i)->computePath());
        stored = QFile::copy(mediaFiles.at(i), target);
    }
    if (!stored) {
        qWarning() << "addStudy: the study of" << studyType << "was not made";
        delete study;
        return nullptr;
    }
    return study;
}

bool addDocument(StudyEntity* study, StudyDocument* document, StudyFile* file)
{
    // Accepts the null study of a failed addStudy(), so calls can be chained without a check
    // between them.
    if (!study || !document)
        return false;
    study->addDocument(document);
    if (file)
        document->addFile(file);
    // Both dates must already be valid. A document with just one of them is saved as undated.
    const bool dated = document->creation_date().isValid() && document->modification_date().isValid();
    if (!document->save(dated)) {
        qWarning() << "addDocument: the document" << document->metaObject()->className() << "was not saved";
        return false;
    }
    return true;
}

} // namespace ovt::test
