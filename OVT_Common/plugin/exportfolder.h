#pragma once

#include <QString>
#include <QUrl>

// The study export folder: the record "study" (the study, its patient, operators and institute, its
// protocols and the table of each document's media file), the media files with their records in
// "files" (each named by the file's row id) and the document records in "documents" (each with its
// operators and tags). Folders of earlier builds differ as the import's readers say.
namespace exportfolder {

inline const QString studyRecordName = QStringLiteral("study");
inline const QString filesFolderName = QStringLiteral("files");
inline const QString documentsFolderName = QStringLiteral("documents");

// The folder a view hands in as a URL.
inline QString localFolder(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace exportfolder
