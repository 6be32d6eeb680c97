#include "ovt_testmain.h"

#include "dicom/qdicomdecoder.h"
#include "dicomtestfile.h"

#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

using namespace ovt::test;

namespace {

// Every frame of the file decoded to memory by the toolkit as its own converter decodes it: an image
// over all frames of the file, each frame rendered to 8-bit samples. Nothing is written. The count of
// frames rendered; -1 when the file does not open.
int toolkitDecode(const QString& path)
{
    DcmRLEDecoderRegistration::registerCodecs();
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
    DicomImage image(QFile::encodeName(path).constData(), CIF_MayDetachPixelData, 0, 0);
    if (image.getStatus() != EIS_Normal)
        return -1;
    int rendered = 0;
    for (unsigned long frame = 0; frame < image.getFrameCount(); ++frame) {
        if (!image.getOutputData(8, frame))
            return -1;
        ++rendered;
    }
    return rendered;
}

} // namespace

// A DICOM conversion's reading of one ultrasound-sized video per encoding, every frame to memory: by
// the reader (the frames the encoder is handed) and, beside it on the same file, by the toolkit
// itself as its converter decodes them (nothing written on either side).
class BenchQDicomDecoder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    static constexpr int width = 640;
    static constexpr int height = 480;
    static int frames() { return qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 3 : 60; }

private slots:
    void decodeVideo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("toolkit");
        const std::pair<const char*, E_TransferSyntax> kinds[] = {{"uncompressed", EXS_LittleEndianExplicit},
                                                                  {"jpeg baseline", EXS_JPEGProcess1},
                                                                  {"jpeg-ls", EXS_JPEGLSLossless},
                                                                  {"rle", EXS_RLELossless}};
        for (const auto& [name, xfer] : kinds) {
            DicomTestFile file;
            file.image(QStringLiteral("RGB"), width, height, 3, colourFrames(width, height, frames()), frames());
            file.set(DCM_FrameTime, QStringLiteral("40"));
            if (xfer != EXS_LittleEndianExplicit && !file.compress(xfer))
                QFAIL("cannot encode the test file");
            const QString path = m_dir.filePath(QString::fromLatin1(name) + ".dcm");
            if (!file.save(path))
                QFAIL("cannot write the test file");
            QTest::addRow("%s, reader", name) << path << false;
            QTest::addRow("%s, toolkit", name) << path << true;
        }
    }
    void decodeVideo()
    {
        QFETCH(QString, path);
        QFETCH(bool, toolkit);
        int handedOut = 0;
        QBENCHMARK {
            if (toolkit) {
                handedOut = toolkitDecode(path);
            } else {
                QDicomDecoder decoder;
                QVERIFY(decoder.open(path));
                QImage image;
                handedOut = 0;
                while (!decoder.nextFrame()) {
                    QVERIFY(!decoder.getFrame(image));
                    ++handedOut;
                }
            }
        }
        QCOMPARE(handedOut, frames());
    }
};

OVT_TEST_MAIN(BenchQDicomDecoder)
#include "bench_qdicomdecoder.moc"
