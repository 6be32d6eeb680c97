#include "ovt_testmain.h"

#include "studyfixture.h"
#include "testdocument.h"

#include "archive/storagejournal.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

// What the killed processes acknowledged, over all runs.
struct Acknowledged
{
    QHash<int, int> versions;   // document -> last acknowledged version
    QHash<int, int> studyOf;    // document -> its study
    QSet<int> deletedDocuments;
    QSet<int> deletedStudies;
    // Deletions that began: they may have committed without being acknowledged.
    QSet<int> deletingDocuments;
    QSet<int> deletingStudies;

    void read(const QString& output)
    {
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList parts = line.split(u' ');
            if (parts.first() == QLatin1String("doc") && parts.size() == 4) {
                versions.insert(parts[1].toInt(), parts[3].toInt());
                studyOf.insert(parts[1].toInt(), parts[2].toInt());
            } else if (parts.first() == QLatin1String("deleted-doc") && parts.size() == 3) {
                deletedDocuments.insert(parts[1].toInt());
            } else if (parts.first() == QLatin1String("deleted-study") && parts.size() == 2) {
                deletedStudies.insert(parts[1].toInt());
            } else if (parts.first() == QLatin1String("deleting-doc") && parts.size() == 2) {
                deletingDocuments.insert(parts[1].toInt());
            } else if (parts.first() == QLatin1String("deleting-study") && parts.size() == 2) {
                deletingStudies.insert(parts[1].toInt());
            }
        }
    }
};

int versionOf(const QString& text)
{
    return text.startsWith(u'v') ? text.mid(1).toInt() : -1;
}

// Runs the save loop until it is killed: by itself at a cut, or here after a number of lines.
bool runUntilKilled(quint32 seed, QString& output)
{
    QRandomGenerator random(seed);
    const int mode = random.bounded(3);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (mode == 0) {
        // Killed here after some acknowledged lines, wherever it is then.
        const int lines = random.bounded(12);
        child.start(QStringLiteral(STUDY_SAVELOOP), {QString::number(seed), QStringLiteral("100000"),
                                                     QStringLiteral("none")});
        int seen = 0;
        while (seen <= lines && child.waitForReadyRead(60000)) {
            while (child.canReadLine()) {
                output += QString::fromUtf8(child.readLine());
                ++seen;
            }
        }
        child.kill();
    } else {
        const int operations = 1 + random.bounded(6);
        child.start(QStringLiteral(STUDY_SAVELOOP),
                    {QString::number(seed), QString::number(operations),
                     mode == 1 ? QStringLiteral("before-commit") : QStringLiteral("after-commit")});
    }
    if (!child.waitForFinished(120000))
        return false;
    output += QString::fromUtf8(child.readAllStandardOutput());
    return child.exitStatus() == QProcess::CrashExit;
}

QStringList pendingFiles()
{
    QStringList found;
    QDirIterator it(storage::storageDir().path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String(storage::StorageJournal::pendingFolderName)))
            found << path;
    }
    return found;
}

} // namespace

class TestStudySaveKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openStudyArchive(this));
        closeArchive();
    }

    void cleanupTestCase()
    {
        QVERIFY(storage::initDatabase());
        closeStudyArchive();
    }

    // Saves killed at any moment: every document row keeps a data file with its committed content,
    // nothing acknowledged is lost, and the next start clears what the cut saves left.
    void killedSavesKeepRowsAndFilesTogether()
    {
        Acknowledged acknowledged;
        const int runs = 45;
        for (int run = 0; run < runs; ++run) {
            QString output;
            QVERIFY2(runUntilKilled(quint32(run + 1), output), qPrintable(QStringLiteral("run %1").arg(run)));
            acknowledged.read(output);

            // The next start: the archive opens and mends the storage.
            QVERIFY(storage::initDatabase());
            checkArchive(acknowledged, run);
            closeArchive();
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    void checkArchive(const Acknowledged& acknowledged, int run)
    {
        const QByteArray where = "run " + QByteArray::number(run);
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));

        // Every row has its complete data file, holding the content of the row.
        QHash<int, QSet<QString>> dataFilesOfStudy;
        QVERIFY(query.exec(QStringLiteral("SELECT id, study_id, notes FROM documents")));
        while (query.next()) {
            const int id = query.value(0).toInt();
            const int studyId = query.value(1).toInt();
            TestDocument document;
            QVERIFY2(document.load(id), where.constData());
            QCOMPARE(document.measurement(), query.value(2).toString());
            dataFilesOfStudy[studyId].insert(QString::number(id));
            if (acknowledged.versions.contains(id))
                QVERIFY2(versionOf(document.notes()) >= acknowledged.versions.value(id), where.constData());
        }
        for (auto it = acknowledged.versions.cbegin(); it != acknowledged.versions.cend(); ++it) {
            const int studyId = acknowledged.studyOf.value(it.key());
            const bool stored = columnValue(QStringLiteral("documents"), it.key(), "id").isValid();
            if (acknowledged.deletedDocuments.contains(it.key()) || acknowledged.deletedStudies.contains(studyId))
                QVERIFY2(!stored, where.constData());
            else if (!acknowledged.deletingDocuments.contains(it.key())
                     && !acknowledged.deletingStudies.contains(studyId))
                QVERIFY2(stored, where.constData());
        }
        for (int studyId : acknowledged.deletedStudies)
            QVERIFY(!columnValue(QStringLiteral("studies"), studyId, "id").isValid());

        // Nothing beside them: no folder without a row, no data file without a row.
        const QFileInfoList folders = storage::storageDir().entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& folder : folders) {
            const int studyId = folder.fileName().toInt();
            QVERIFY2(columnValue(QStringLiteral("studies"), studyId, "id").isValid(),
                     qPrintable(folder.fileName()));
            const QStringList files = QDir(folder.absoluteFilePath()).entryList(QDir::Files);
            QCOMPARE(QSet<QString>(files.cbegin(), files.cend()), dataFilesOfStudy.value(studyId));
        }
        QVERIFY2(pendingFiles().isEmpty(), qPrintable(pendingFiles().join(u' ')));
        // No work left over (an archive without the journal has none either).
        QVERIFY(rowCount(QLatin1String(storage::StorageJournal::tableName)) <= 0);
    }
};

OVT_TEST_MAIN(TestStudySaveKill)
#include "tst_studysavekill.moc"
