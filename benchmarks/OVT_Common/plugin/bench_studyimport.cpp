// The import of a study export whose document record is far larger than its fields (a record padded
// or damaged to 1 GiB; 64 MiB in ctest's short mode, a sparse file either way): the peak memory the
// import takes above what the process held before, and its time. Goal: the peak stays a small part of
// the record (under 400 MB for 1 GiB); the record is read as far as its fields go, never held whole.

#include "ovt_testmain.h"

#include "../../../tests/OVT_Common/study/inprocessplugin.h"

#include "archive/patient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

class ExchangePlugin : public InProcessPlugin
{
public:
    using OVTPluginInterface::processExportStudy;
    using OVTPluginInterface::processImportStudy;
};

// A line of /proc/self/status, in kB; -1 when missing.
qint64 statusKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Starts the peak of the resident set afresh from what is resident now.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace

class BenchStudyImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(ovt::test::openStudyArchive(this));
        QVERIFY(m_exports.isValid());
        Patient patient;
        patient.setIdOvt(QStringLiteral("P-BENCH-1"));
        QVERIFY(patient.save());
        std::unique_ptr<StudyEntity> study(ovt::test::newStudy());
        study->setPatientId(patient.id());
        QVERIFY(study->save(true, true));
        auto* document = new TestDocument;
        document->setMeasurement(QStringLiteral("0.61"));
        study->addDocument(document);
        QVERIFY(document->save());
        QVERIFY(m_plugin.processExportStudy(QUrl::fromLocalFile(folder()), study.get()));
        const QString record = folder() + QStringLiteral("/documents/") + QString::number(document->id());
        QVERIFY(QFile::resize(record, mebibytes << 20));
    }

    void cleanupTestCase() { ovt::test::closeStudyArchive(); }

    void paddedDocumentRecord()
    {
        qint64 peakMb = 0;
        qint64 elapsedMs = 0;
        QBENCHMARK {
            QVERIFY(resetPeak());
            const qint64 before = statusKb("VmRSS");
            QElapsedTimer clock;
            clock.start();
            const int id = m_plugin.processImportStudy(QUrl::fromLocalFile(folder()));
            elapsedMs = clock.elapsed();
            const qint64 peak = statusKb("VmHWM");
            QVERIFY(id > 0);
            QVERIFY(before > 0 && peak > 0);
            peakMb = (peak - before) / 1024;
            StudyEntity imported;
            imported.setId(id);
            QVERIFY(imported.remove());
        }
        qInfo().noquote() << QStringLiteral("document record of %1 MiB: peak %2 MB above the start, %3 ms")
                                 .arg(mebibytes)
                                 .arg(peakMb)
                                 .arg(elapsedMs);
        QVERIFY2(peakMb < mebibytes / 4, qPrintable(QStringLiteral("peak %1 MB").arg(peakMb)));
    }

private:
    QString folder() const { return m_exports.filePath(QStringLiteral("S1.tst")); }

    const qint64 mebibytes = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 64 : 1024;
    QTemporaryDir m_exports;
    ExchangePlugin m_plugin;
};

OVT_TEST_MAIN(BenchStudyImport)
#include "bench_studyimport.moc"
