#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

// What the common library asks of a DICOM file's reader (QDicomDecoder, in the reader's own library,
// made through dicommodule): open once, iterate the frames in order, read the information map.
class DicomFrameReader
{
public:
    virtual ~DicomFrameReader() = default;

    virtual bool open(const QString& path) = 0;
    // Advances to the next output frame; true when there is none.
    virtual bool nextFrame() = 0;
    // The current frame as Format_ARGB32; returns true at the end or when the frame cannot be read.
    virtual bool getFrame(QImage& out) = 0;
    virtual double getFps() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual bool isSingleImage() const = 0;
    virtual unsigned int getNumberFramesDecoded() const = 0;
    virtual QVariantMap retrieveDicomInfos(const QString& path) = 0;
    // Unbinds the reader from the thread it was made on, for a job that uses it on another.
    virtual void leaveThread() = 0;
};
