#pragma once

// The data a road of the real program starts from, made by its test before the program starts: the
// user's folders of one run (a fresh data folder), the archive's rows made through the library's own
// classes, and test videos with known content.

#include "ovt_testvideo.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QObject;
class StudyDocument;
class StudyEntity;
class StudyFile;

namespace ovt::test {

struct BrachialScene;
struct DiameterCurve;
struct WallSequence;

// The per-user data, config, cache, temporary, home and runtime folders of one run of the program, fresh
// and empty. While it lives this process's environment points at them too, so that the archive and
// files the test makes land where the program started with environment() looks; the previous
// environment comes back when it goes.
class RunFolders
{
public:
    RunFolders();
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    bool isValid() const { return m_root.isValid(); }
    // A folder of the run's own ("videos", "pictures"), made when missing.
    QString folder(const QString& name) const;
    // The program's versioned data folder.
    QString dataFolder() const;
    // The environment a program of this run starts with.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_root;
    QList<QPair<QByteArray, QByteArray>> m_saved;
    QList<QByteArray> m_unset;
};

// Rows of a fresh archive in the current data folder, made through the library as the program makes
// them (ovt_archiverows.h). The first account is an administrator made as the first login makes one; the builder is logged
// in as that account while it makes what follows (operators, patients, studies and their documents
// need a login; the login leaves no row in "lastlog"), and everything is committed and the archive
// closed (with its exit backup) by close() or the destructor, so that a program started afterwards
// opens it.
class ArchiveBuilder
{
public:
    ArchiveBuilder();
    ~ArchiveBuilder();
    ArchiveBuilder(const ArchiveBuilder&) = delete;
    ArchiveBuilder& operator=(const ArchiveBuilder&) = delete;

    // The archive opened and its services up.
    bool isOpen() const { return m_open; }

    // The first account, with every permission; logs the builder in. Its row id, -1 on failure.
    int addAdministrator(const QString& username, const QString& password);
    // A further account (after addAdministrator); permissions as User::Permissions.
    int addOperator(const QString& username, const QString& password, quint32 permissions, bool active = true);
    int addPatient(const QString& firstName, const QString& lastName, const QString& patientId, const QDate& birth,
                   const QString& sex);
    // A stored study of the plug-in `pluginUuid` ("{...}") and study type, for the patient (0 for none),
    // with a copy of each media file in its storage folder; the study belongs to `owner`. Null on failure.
    StudyEntity* addStudy(const QString& pluginUuid, const QString& studyType, int patientId,
                          const QStringList& mediaFiles, QObject* owner);
    // A document of the study on one of its files (null for none), saved; the study owns it afterwards.
    bool addDocument(StudyEntity* study, StudyDocument* document, StudyFile* file);

    void close();

private:
    QObject* m_services = nullptr;
    bool m_open = false;
};

// Where the archive keeps a media file, from the columns of its row: "<study_id>/<name_prefix>_<id_ovt>.<ext>"
// in the storage folder.
QString storedMediaPath(int studyId, const QString& namePrefix, const QString& idOvt, const QString& ext);

// Test videos, each written to `path`; false when it could not be.
namespace videos {

// ffmpeg's lavfi source `graph` (e.g. "testsrc=size=320x240:rate=25") for `seconds`, a key frame each
// second. Any frames by the library's recorder: writeFrames (ovt_testvideo.h).
bool writeLavfi(const QString& path, const QString& graph, int seconds);
// A pulsating carotid with known walls (the carotid tests' synthetic sequence), frame k at k / fps.
bool writeCarotid(const QString& path, const WallSequence& sequence, int frames);
// A brachial artery whose lumen follows the curve (the FMD tests' synthetic sequence).
bool writeBrachial(const QString& path, const BrachialScene& scene, const DiameterCurve& curve, int frames);
// The carotid roads' artery: level walls 42 px apart between the media-adventitia interfaces (6 mm at
// 7 px/mm), 5 px of intima-media, centred on row 200 of a 320 x 400 frame (whose rows 60 to 270 the
// window shows below the setup panel); it widens by 4 px at each systolic peak, 72 beats a minute from
// 0.3 s, at 25 fps.
WallSequence pulsatingCarotid();

} // namespace videos

} // namespace ovt::test
