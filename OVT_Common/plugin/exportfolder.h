#pragma once

#include <QDataStream>
#include <QList>
#include <QString>
#include <QUrl>

// The study export folder: the record "study" (the study, its patient, operators and institute, its
// protocols, the table of each document's media file and the folder's contents), the media files with
// their records in "files" (each named by the file's row id) and the document records in "documents"
// (each with its operators and tags). Folders of earlier builds differ as the import's readers say.
// An export is written beside its name (partialName) and renamed into place once whole.
namespace exportfolder {

inline const QString studyRecordName = QStringLiteral("study");
inline const QString filesFolderName = QStringLiteral("files");
inline const QString documentsFolderName = QStringLiteral("documents");

// Ends the study record after the document-to-file table: what the folder holds, so that an import
// can tell a whole folder from a cut one. Records of earlier builds end at the table; readers of
// those builds stop there.
inline constexpr quint32 contentsMagic = 0x4F564354;

// What a whole export folder holds: every document record (by the document's row id) and every media
// file with its record (by the file's row id) and its size in bytes.
struct Contents
{
    struct Media
    {
        qint32 fileId = -1;
        QString name;
        qint64 size = -1;
    };
    QList<qint32> documents;
    QList<Media> media;
};

inline QDataStream& operator<<(QDataStream& stream, const Contents& contents)
{
    stream << contentsMagic << qint32(contents.documents.size());
    for (qint32 id : contents.documents)
        stream << id;
    stream << qint32(contents.media.size());
    for (const Contents::Media& media : contents.media)
        stream << media.fileId << media.name << media.size;
    return stream;
}

// Reads the contents when the record has them; false (and `contents` empty) when it ends before them
// or they do not read.
inline bool readContents(QDataStream& stream, Contents& contents)
{
    contents = Contents();
    quint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != contentsMagic)
        return false;
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 id = -1;
        stream >> id;
        contents.documents << id;
    }
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        Contents::Media media;
        stream >> media.fileId >> media.name >> media.size;
        contents.media << media;
    }
    if (stream.status() == QDataStream::Ok && count >= 0)
        return true;
    contents = Contents();
    return false;
}

// The folder an export of `name` is written in before it takes that name: hidden, and without the
// study extension, so that no import takes it for a study.
inline QString partialName(const QString& name)
{
    return u'.' + name + QStringLiteral(".partial");
}

// The folder a view hands in as a URL.
inline QString localFolder(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace exportfolder
