#include "ovt_testmain.h"

#include "dicom/qdicomdecoder.h"
#include "dicomtestfile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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

    // The toolkit's own converter on the same JPEG baseline file, every frame rendered and written
    // out: the speed the reader is held to. A one-frame file tells the converter's start-up apart.
    void toolkitConverter_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("all frames") << frames();
        QTest::newRow("one frame") << 1;
    }
    void toolkitConverter()
    {
        QFETCH(int, count);
        const QString converter = QStandardPaths::findExecutable(QStringLiteral("dcmj2pnm"));
        if (converter.isEmpty())
            QSKIP("dcmj2pnm is not installed");
        const QString path = count == frames() ? m_dir.filePath(QStringLiteral("jpeg baseline.dcm"))
                                               : m_dir.filePath(QStringLiteral("one frame.dcm"));
        if (count != frames()) {
            DicomTestFile file;
            file.image(QStringLiteral("RGB"), width, height, 3, colourFrames(width, height, 1), 1);
            QVERIFY(file.compress(EXS_JPEGProcess1));
            QVERIFY(file.save(path));
        }
        QVERIFY(QFileInfo::exists(path));
        const QString out = m_dir.filePath(QStringLiteral("frame"));
        QBENCHMARK {
            QProcess process;
            process.start(converter, {QStringLiteral("+Fa"), path, out});
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 0);
        }
    }
};

OVT_TEST_MAIN(BenchQDicomDecoder)
#include "bench_qdicomdecoder.moc"
