/*
 * Checks that a DICOM reader can be obtained at run time from a shared library. One test writes a
 * file of three flat frames, opens it through the reader that newReader returns, and compares
 * size, rate and the value of each frame. The other hands newReader paths that cannot supply a
 * reader and expects null plus a log message naming the file and the cause.
 */
#include "ovt_testmain.h"

#include "dicom/dicomframereader.h"
#include "dicom/dicommodule.h"
#include "dicomtestfile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace ovt::test;

// The reader as a program that does not link it gets it: from the module beside the common library.
class TestDicomModule : public QObject
{
    Q_OBJECT

private slots:
    void readerComesFromTheModule()
    {
        // The module is expected in the directory of the running program, so the test binary and
        // the library must be placed together.
        QCOMPARE(dicommodule::moduleFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/libOVT_Dicom.so"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three.dcm"));
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), 16, 8, 1, flatFrames(16, 8, 3), 3);
        file.set(DCM_CineRate, QStringLiteral("25"));
        QVERIFY(file.save(path));

        const std::unique_ptr<DicomFrameReader> reader = dicommodule::newReader();
        QVERIFY(reader);
        QVERIFY(reader->open(path));
        QCOMPARE(reader->getWidth(), 16);
        QCOMPARE(reader->getHeight(), 8);
        QVERIFY(!reader->isSingleImage());
        QCOMPARE(reader->getNumberFramesDecoded(), 3u);
        QCOMPARE(reader->getFps(), 25.0);
        QList<int> values;
        QImage frame(16, 8, QImage::Format_RGB32);
        // nextFrame and getFrame report true for the end or a failure, so both are negated here,
        // unlike open.
        while (!reader->nextFrame()) {
            QVERIFY(!reader->getFrame(frame));
            values << qRed(frame.pixel(3, 3));
        }
        QCOMPARE(values, (QList<int>{valueOfFrame(0), valueOfFrame(1), valueOfFrame(2)}));
    }

    void moduleThatDoesNotLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libOVT_Dicom.so") << QStringLiteral("could not be loaded");
        // This library does load, so the failure must come from looking up the function in it.
        QTest::newRow("without the reader")
            << QCoreApplication::applicationDirPath() + QStringLiteral("/libOVT_Common.so")
            << QStringLiteral("lacks ovt_newDicomFrameReader");
    }

    void moduleThatDoesNotLoad()
    {
        QFETCH(QString, file);
        QFETCH(QString, logged);
        MessageCatcher messages;
        QVERIFY(!dicommodule::newReader(file));
        QVERIFY(messages.contains(QStringLiteral("The module ") + file));
        QVERIFY(messages.contains(logged));
    }
};

OVT_TEST_MAIN(TestDicomModule)
#include "tst_dicommodule.moc"
