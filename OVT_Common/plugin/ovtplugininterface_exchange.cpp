// Study export to a folder and import from one; the work is StudyExport's and StudyImport's.

#include "plugin/ovtplugininterface.h"

#include "plugin/exportfolder.h"
#include "plugin/studyexport.h"
#include "plugin/studyimport.h"
#include "study/studyentity.h"

#include <QDebug>

using exportfolder::localFolder;

// Starts the export in the pool; true means started, and studyExportComplete brings the result. It
// shares m_boolJob with study creation and video conversion.
bool OVTPluginInterface::exportStudy(QUrl destDir, StudyEntity* study)
{
    if (!study) {
        qDebug() << "OVTPluginInterface::exportStudy: no study";
        return false;
    }
    // Built from the study on the calling thread; the job works with its own copy.
    const StudyExport exporter(*study);
    // The job holds a use of the study: it is not deleted under the job.
    return m_boolJob.start(
        [destDir, exporter, use = study->jobUse()]() mutable {
            const bool written = exporter.write(destDir);
            use.reset();
            return written;
        },
        [this] { emit studyExportComplete(m_boolJob.result()); });
}

// The same export, run on the calling thread and answered directly.
bool OVTPluginInterface::processExportStudy(QUrl destDir, StudyEntity* study)
{
    if (!study) {
        qDebug() << "OVTPluginInterface::processExportStudy: no study";
        return false;
    }
    return StudyExport(*study).write(destDir);
}

// Finds the study to replace before the job starts. Without `overwrite`, or when nothing collides,
// `replaced` stays -1, which stands for no replacement. With several collisions only the first
// one's id is passed on.
bool OVTPluginInterface::importStudy(QUrl path, bool overwrite)
{
    int replaced = -1;
    if (overwrite) {
        // A temporary study that only receives the record's head, to be compared with the archive.
        StudyEntity probe;
        if (!StudyImport::readHead(localFolder(path), probe)) {
            qDebug() << "OVTPluginInterface::importStudy: no study record to import";
            return false;
        }
        const QList<int> colliding = StudyEntity::getCollidingStudies(&probe);
        if (!colliding.isEmpty())
            replaced = colliding.first();
    }
    return m_importJob.start([this, path, replaced] { return processImportStudy(path, replaced); },
                             [this] { emit studyImportComplete(m_importJob.result()); });
}

// False has two meanings here: the folder holds no readable study record, or the archive already
// has a colliding study.
bool OVTPluginInterface::checkImportStudyUnique(QUrl path)
{
    StudyEntity probe;
    if (!StudyImport::readHead(localFolder(path), probe))
        return false;
    return StudyEntity::getCollidingStudies(&probe).isEmpty();
}

QString OVTPluginInterface::importStudyIncompleteness(QUrl path)
{
    return StudyImport(*this).incompleteness(localFolder(path));
}

// Imports without replacing a study, as importStudy does when it is not told to overwrite.
int OVTPluginInterface::processImportStudy(QUrl path)
{
    return processImportStudy(path, -1);
}

// Called on the pool thread by importStudy. The returned number is what studyImportComplete
// carries.
int OVTPluginInterface::processImportStudy(QUrl path, int replacedStudyId)
{
    return StudyImport(*this).run(localFolder(path), replacedStudyId);
}
