#pragma once

#include <QList>
#include <QUrl>

class QDir;
class Protocol;
class StudyEntity;
class Tag;

// Writes one study as an export folder (plugin/exportfolder.h). Made on the study's own thread, where
// it gathers what the export reads through the archive (the related records, protocols and tags: the
// loaders make child objects, which a pool thread may not give to the study or its documents); write
// then runs on any thread while the caller holds a use of the study.
class StudyExport
{
public:
    explicit StudyExport(StudyEntity& study);

    // An existing folder is replaced only when it is empty or an export of ours: anything else may be
    // the user's own data. The export is written beside the folder and takes its place once every
    // byte is on the disk, so the folder holds the earlier export or the whole new one. False, with a
    // log line, when any part cannot be written; the folder is then as it was.
    bool write(const QUrl& destination) const;

private:
    bool writeParts(const QDir& dir) const;

    StudyEntity* m_study;
    QList<Protocol*> m_protocols;
    QList<QList<Tag*>> m_tags;
};
