#pragma once

#include "dicom/ovt_dicom_global.h"

#include "dicom/dicomframereader.h"
#include "dicom/dicominforeader.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class CompressedFrameDecoder;
class DcmDataset;
class DcmFileFormat;
class DicomImage;

// Reads one DICOM file: validity, frame size and count, a frame rate normalised into 17.5..35 fps,
// and the frames in order as ARGB images (file frames skipped or repeated to match that rate).
// One decoder per file, used by one thread at a time: created, opened once, iterated, destroyed.
class OVT_DICOM_EXPORT QDicomDecoder : public QObject, public DicomFrameReader
{
    Q_OBJECT
public:
    explicit QDicomDecoder(QObject* parent = nullptr);
    ~QDicomDecoder() override;

    static bool isValidDicomFile(const QString& path);

    Q_INVOKABLE bool open(const QString& path) override;
    // Advances to the next output frame; true when there is none.
    bool nextFrame() override;
    // The current frame as Format_ARGB32; returns true at the end or when the frame cannot be read.
    bool getFrame(QImage& out) override;

    double getFps() const override { return m_fps; }
    int getWidth() const override { return int(m_width); }
    int getHeight() const override { return int(m_height); }
    bool isSingleImage() const override { return m_singleImage; }
    unsigned int getNumberFramesDecoded() const override;
    unsigned int getNumberFramesEncoded() const;

    // About 128 x 128 (the shorter side 128), or a null image.
    QImage generateThumbnailFromDicomFile(const QString& path);

    QVariantMap retrieveDicomInfos(const QString& path) override;
    void leaveThread() override { moveToThread(nullptr); }
    // Where retrieveDicomInfos reads its general settings (the built-in defaults unless set).
    void setSettingReader(DicomInfoReader::SettingReader reader);

private:
    bool loadIntoMemory(const QString& path);
    bool pixelDataFits() const;
    bool hasPixelData() const;
    void makeImage(unsigned int frame);
    void readColourHandling();
    double readFrameRate() const;
    void writeColour(const unsigned char* rgb, QImage& out) const;

    std::unique_ptr<DcmFileFormat> m_file;
    DcmDataset* m_dataset = nullptr;
    std::unique_ptr<CompressedFrameDecoder> m_compressed; // set for encapsulated pixel data
    std::unique_ptr<DcmDataset> m_frameDataset;           // the decoded frame the image shows
    std::unique_ptr<DicomImage> m_image;                  // reads m_file or m_frameDataset
    unsigned int m_imageFrame = 0;                        // file frame of m_image
    bool m_frameFailed = false;                           // that frame could not be decoded
    unsigned long m_imageFlags;
    double m_fps = 0.0;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    unsigned int m_frameIndex = 0;
    unsigned int m_frameStep = 1;
    unsigned int m_repeatCount = 1;
    unsigned int m_repeatCountdown = 1;
    bool m_end = false;
    bool m_singleImage = false;
    unsigned int m_numberOfFrames = 0;
    bool m_convertYCbCr = false;
    DicomInfoReader::SettingReader m_settings;
};
