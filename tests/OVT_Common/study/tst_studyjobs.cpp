#include "ovt_testmain.h"

#include "inprocessplugin.h"
#include "studyfixture.h"
#include "testdocument.h"

#include "archive/institute.h"
#include "archive/patient.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

using namespace ovt::test;

namespace {

// Stops the first pool thread that reaches it until the test opens it.
struct Gate
{
    QSemaphore entered;
    QSemaphore open;
    std::atomic<bool> armed{false};

    void pass()
    {
        if (QThread::currentThread() == qApp->thread() || !armed.exchange(false))
            return;
        entered.release();
        open.acquire();
    }
};

// A document whose pool work waits at a gate and then goes on with its own members: a document
// deleted under the job shows (at once under AddressSanitizer).
class GatedDocument : public TestDocument
{
    Q_OBJECT
    Q_PROPERTY(QString gated READ gated WRITE setGated)

public:
    explicit GatedDocument(Gate* gate) : m_gate(gate) {}

    // Read by the object stream and the export record on the job's thread.
    QString gated() const
    {
        m_gate->pass();
        return measurement() + notes();
    }
    void setGated(const QString&) {}
    QDataStream& CustomLoad(QDataStream& stream) override
    {
        m_gate->pass();
        setMeasurement(measurement() + QStringLiteral(" read"));
        return stream;
    }

private:
    Gate* m_gate;
};

class GatedFactory : public QObject, public DocumentFactory
{
    Q_OBJECT
    Q_INTERFACES(DocumentFactory)

public:
    explicit GatedFactory(Gate* gate) : m_gate(gate) {}
    StudyDocument* createPluginStudyDocument(uint classMagic) const override
    {
        return classMagic == TestDocument::magic ? new GatedDocument(m_gate) : nullptr;
    }
    StudyDocument* createPluginStudyDocument(const QString& type) const override
    {
        return type == TestDocument::type() ? new GatedDocument(m_gate) : nullptr;
    }

private:
    Gate* m_gate;
};

// Opens the gate a moment after a job reached it, from a thread of its own: the test's thread is
// then busy deleting (or waiting to delete) what the job uses.
class GateOpener : public QThread
{
public:
    explicit GateOpener(Gate* gate) : m_gate(gate) {}

protected:
    void run() override
    {
        // The wait only lets the deletion start first; the outcome does not depend on it.
        QThread::msleep(150);
        m_gate->open.release();
    }

private:
    Gate* m_gate;
};

} // namespace

class TestStudyJobs : public QObject
{
    Q_OBJECT

    int m_adminId = -1;
    int m_studyId = -1;
    int m_documentId = -1;
    QTemporaryDir m_exports;

private slots:
    void initTestCase()
    {
        QVERIFY(openStudyArchive(this, &m_adminId));
        Patient patient;
        patient.set_last_name(QStringLiteral("Rossi"));
        Institute institute;
        institute.set_name(QStringLiteral("Clinic"));
        QVERIFY(patient.save() && institute.save());
        QScopedPointer<StudyEntity> study(newStudy());
        study->setPatientId(patient.id());
        study->setInstituteId(institute.id());
        study->setCreatorId(m_adminId);
        Gate closed;
        auto* document = new GatedDocument(&closed);
        document->setCreatorId(m_adminId);
        document->setMeasurement(QStringLiteral("0.61"));
        study->addDocument(document);
        QVERIFY(document->save());
        m_studyId = study->id();
        m_documentId = document->id();
    }

    void cleanupTestCase() { closeStudyArchive(); }

    void deletionWaitsForTheJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("deletion");
        for (const char* job : {"document load", "document save", "study export"}) {
            for (const char* deletion : {"reset", "destroy", "reload"})
                QTest::addRow("%s, %s", job, deletion) << QString::fromLatin1(job) << QString::fromLatin1(deletion);
        }
    }

    // The study deletes its documents (reset, its destructor, a reload) while a pool job still uses
    // one of them or the study: the deletion waits for the job, which ends with its work done.
    void deletionWaitsForTheJob()
    {
        QFETCH(QString, job);
        QFETCH(QString, deletion);
        Gate gate;
        GatedFactory factory(&gate);
        InProcessPlugin plugin;
        auto* study = new StudyEntity;
        QVERIFY(study->loadWithFactory(&factory, m_studyId));
        auto* document = qobject_cast<GatedDocument*>(study->getDocumentFromId(m_documentId));
        QVERIFY(document);
        QVERIFY(document->load(m_documentId));
        const QString notes = QStringLiteral("saved by a job %1").arg(QTest::currentDataTag());
        QSignalSpy exported(&plugin, &OVTPluginInterface::studyExportComplete);
        const QString folder = m_exports.filePath(QStringLiteral("export"));

        gate.armed = true;
        if (job == QLatin1String("document load")) {
            document->loadStudyDocumentAsync(m_documentId);
        } else if (job == QLatin1String("document save")) {
            document->setNotes(notes);
            document->saveStudyDocumentAsync();
        } else {
            QVERIFY(plugin.exportStudy(QUrl::fromLocalFile(folder), study));
        }
        gate.entered.acquire();
        GateOpener opener(&gate);
        opener.start();
        if (deletion == QLatin1String("reset"))
            study->reset();
        else if (deletion == QLatin1String("reload"))
            QVERIFY(study->loadWithFactory(&factory, m_studyId));
        else
            delete std::exchange(study, nullptr);
        QVERIFY(opener.wait());
        QThreadPool::globalInstance()->waitForDone();

        // The job got to the end of its work.
        if (job == QLatin1String("document save"))
            QCOMPARE(columnValue(QStringLiteral("documents"), m_documentId, "notes").toString(), notes);
        if (job == QLatin1String("study export")) {
            QVERIFY(exported.wait(30000));
            QCOMPARE(exported.first().first().toBool(), true);
            QVERIFY(QFile::exists(folder + QStringLiteral("/documents/") + QString::number(m_documentId)));
        }
        delete study;
    }
};

OVT_TEST_MAIN(TestStudyJobs)
#include "tst_studyjobs.moc"
