#pragma once

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMap>

#include "plugin/exportfolder.h"
#include "study/studyentity.h"

class OVTPluginInterface;
class Protocol;
class QFileInfo;
class StudyDocument;

// Reads a study export folder (plugin/exportfolder.h) into the archive as a new study of `plugin`, in
// one archive unit: a failure anywhere leaves the archive and the storage as they were. Three folder
// versions are read: 1 (one operator for both roles, one media file, no file records, no protocols),
// 2 (creator and last modifier apart, file records, the document-to-file table) and 3 (as 2, with the
// study's protocols and each document's operators). Made and run on one thread (a pool job).
class StudyImport
{
public:
    explicit StudyImport(const OVTPluginInterface& plugin);

    // The new study's row id, or -1. A study `replacedStudyId` (not -1) is removed once the imported
    // one is complete, in the same unit.
    int run(const QString& folder, int replacedStudyId);

    // The study's own values from the record of `folder`; false when the folder may not be read or
    // holds no study record.
    static bool readHead(const QString& folder, StudyEntity& study);

    // Why `folder` is refused as a cut export (its record names documents, media files or records it
    // does not hold, or a media file of another size than it was written with), as the operator is
    // told it; empty when it is whole or holds no record to judge by. Reads files only.
    QString incompleteness(const QString& folder);

private:
    bool readStudyRecord(const QString& folder);
    QString missingPart() const;

    // One reader per folder version for the records that follow the study's own.
    bool readRelatedVersion1();
    bool readRelatedVersion2();
    bool readRelatedVersion3();
    bool readPeople();
    bool readProtocols();
    bool readDocumentFiles();

    // The phases every version goes through.
    bool storeStudy();
    bool importFileRecords();
    bool copyMedia();
    QString exportedMediaName(StudyFile& file) const;
    bool importDocuments();
    void importDocumentVersion1(const QFileInfo& entry);
    bool importDocument(const QFileInfo& entry);
    bool finish(int replacedStudyId);

    const OVTPluginInterface& m_plugin;
    QDir m_source;
    int m_version = -1;
    StudyEntity m_study;
    QFile m_recordFile;
    QDataStream m_stream;
    QList<Protocol*> m_protocols;
    // The documents' media files by their row ids in the exporting archive.
    QMap<qint32, qint32> m_documentFiles;
    // What the folder holds, as its record says (records of earlier builds do not say).
    exportfolder::Contents m_contents;
    // Media file row ids: the exporting archive's to this one's.
    QMap<int, int> m_fileIds;
};
