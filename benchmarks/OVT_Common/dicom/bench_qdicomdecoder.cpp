#include "ovt_testmain.h"

#include "dicom/qdicomdecoder.h"
#include "dicomtestfile.h"

#include <QTemporaryDir>

using namespace ovt::test;

// Frames a DICOM conversion hands to the encoder: one ultrasound-sized video per encoding.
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
            QTest::newRow(name) << path;
        }
    }
    void decodeVideo()
    {
        QFETCH(QString, path);
        int handedOut = 0;
        QBENCHMARK {
            QDicomDecoder decoder;
            QVERIFY(decoder.open(path));
            QImage image;
            handedOut = 0;
            while (!decoder.nextFrame()) {
                QVERIFY(!decoder.getFrame(image));
                ++handedOut;
            }
        }
        QCOMPARE(handedOut, frames());
    }
};

OVT_TEST_MAIN(BenchQDicomDecoder)
#include "bench_qdicomdecoder.moc"
