#pragma once

// Rows of the archive made through the library's own classes, as the program makes them: patients,
// studies with copies of their media files in their storage folders, and documents. Each needs a
// login that may write the archive (or a permission check that allows it). Shared by the roads'
// archive builder and the QML tests' archive fixture.

#include <QDate>
#include <QString>
#include <QStringList>

class QObject;
class StudyDocument;
class StudyEntity;
class StudyFile;

namespace ovt::test {

// A stored patient; an empty `patientId` lets the archive give the id code, an invalid `birth` leaves
// the birth date unset. Its row id, -1 (with a warning) on failure.
int addPatient(const QString& firstName, const QString& lastName, const QString& patientId, const QDate& birth,
               const QString& sex);
// A stored study of the plug-in `pluginUuid` ("{...}") and study type, for the patient (-1 or 0 for
// none), with a copy of each media file in its storage folder; the study belongs to `owner`. Null (with
// a warning) on failure.
StudyEntity* addStudy(const QString& pluginUuid, const QString& studyType, int patientId,
                      const QStringList& mediaFiles, QObject* owner);
// The document joins the study, on one of its files (null for none), and is saved; the study owns it
// afterwards. A document given a creation and modification date keeps them. False (with a warning)
// when the save fails.
bool addDocument(StudyEntity* study, StudyDocument* document, StudyFile* file);

} // namespace ovt::test
