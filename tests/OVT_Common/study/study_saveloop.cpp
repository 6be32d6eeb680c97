// Makes, changes and deletes studies and documents until it is killed, for the test of saves cut by a
// kill. Usage: study_saveloop <seed> <operations> <cut>. The caller sets the user folders in the
// environment and has made the archive with its administrator "admin" and the test plug-in's row.
//
// One line per acknowledged step on standard output: "start", "doc <id> <study> <version>" for a
// committed document content, "deleted-doc <id> <study>", "deleted-study <id>"; before a deletion
// starts, "deleting-doc <id>" or "deleting-study <id>". A document's notes
// and its measurement always hold the same "v<version>", so that its row and its data file can be
// compared. <cut> "none" runs the operations (the caller kills the process); "before-commit" and
// "after-commit" end the last operation with a kill at that moment of its unit.

#include "testdocument.h"
#include "studyfixture.h"

#include "archive/transactionscope.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using ovt::test::newStudy;

enum class Cut { None, BeforeCommit, AfterCommit };

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void killSelf()
{
    std::fflush(stdout);
    std::raise(SIGKILL);
    std::abort();
}

QString versionText(int version)
{
    return QStringLiteral("v%1").arg(version);
}

struct StoredDocument
{
    int id = -1;
    int studyId = -1;
    int version = 0;
};

QList<StoredDocument> storedDocuments()
{
    QList<StoredDocument> documents;
    QSqlQuery query(*storage::db());
    if (!query.exec(QStringLiteral("SELECT id, study_id, notes FROM documents ORDER BY id")))
        return documents;
    while (query.next())
        documents << StoredDocument{query.value(0).toInt(), query.value(1).toInt(),
                                    query.value(2).toString().mid(1).toInt()};
    return documents;
}

QList<int> storedStudies()
{
    QList<int> studies;
    QSqlQuery query(*storage::db());
    if (!query.exec(QStringLiteral("SELECT id FROM studies ORDER BY id")))
        return studies;
    while (query.next())
        studies << query.value(0).toInt();
    return studies;
}

class SaveLoop
{
public:
    explicit SaveLoop(quint32 seed) : m_random(seed) {}

    // One operation; false when it could not be done (nothing acknowledged then). A cut operation
    // runs inside a unit of its own, so that the kill falls at that moment of the unit.
    bool runOne(Cut cut)
    {
        std::optional<storage::TransactionScope> outer;
        if (cut != Cut::None)
            outer.emplace();
        if (cut == Cut::AfterCommit)
            storage::TransactionScope::afterCommit([] { killSelf(); });
        QStringList acknowledged;
        const int kind = m_random.bounded(10);
        bool done = false;
        if (kind < 4 || storedStudies().isEmpty())
            done = makeStudy(acknowledged);
        else if (kind < 7)
            done = changeDocument(acknowledged);
        else if (kind < 9)
            done = deleteDocument(acknowledged);
        else
            done = deleteStudy(acknowledged);
        if (cut == Cut::BeforeCommit)
            killSelf();
        if (!done || (outer && !outer->commit()))
            return false;
        for (const QString& line : std::as_const(acknowledged))
            say(line);
        return true;
    }

private:
    bool makeStudy(QStringList& acknowledged)
    {
        std::unique_ptr<StudyEntity> study(newStudy());
        const int count = 1 + m_random.bounded(3);
        QList<TestDocument*> documents;
        for (int i = 0; i < count; ++i) {
            auto* document = new TestDocument;
            document->setNotes(versionText(1));
            document->setMeasurement(versionText(1));
            study->addDocument(document);
            if (!document->save())
                return false;
            documents << document;
        }
        for (const TestDocument* document : std::as_const(documents))
            acknowledged << QStringLiteral("doc %1 %2 1").arg(document->id()).arg(study->id());
        return true;
    }

    bool pickDocument(StoredDocument& picked)
    {
        const QList<StoredDocument> documents = storedDocuments();
        if (documents.isEmpty())
            return false;
        picked = documents.at(int(m_random.bounded(qsizetype(documents.size()))));
        return true;
    }

    bool changeDocument(QStringList& acknowledged)
    {
        StoredDocument picked;
        if (!pickDocument(picked))
            return false;
        StudyEntity study;
        if (!study.loadWithFactory(&m_factory, picked.studyId))
            return false;
        auto* document = qobject_cast<TestDocument*>(study.getDocumentFromId(picked.id));
        if (!document || !document->load(picked.id))
            return false;
        const int version = document->notes().mid(1).toInt() + 1;
        document->setNotes(versionText(version));
        document->setMeasurement(versionText(version));
        if (!document->save())
            return false;
        acknowledged << QStringLiteral("doc %1 %2 %3").arg(picked.id).arg(picked.studyId).arg(version);
        return true;
    }

    bool deleteDocument(QStringList& acknowledged)
    {
        StoredDocument picked;
        if (!pickDocument(picked))
            return false;
        say(QStringLiteral("deleting-doc %1").arg(picked.id));
        StudyEntity study;
        if (!study.loadWithFactory(&m_factory, picked.studyId)
            || !study.removeDocument(study.getDocumentFromId(picked.id)) || !study.save())
            return false;
        acknowledged << QStringLiteral("deleted-doc %1 %2").arg(picked.id).arg(picked.studyId);
        return true;
    }

    bool deleteStudy(QStringList& acknowledged)
    {
        const QList<int> studies = storedStudies();
        const int id = studies.at(int(m_random.bounded(qsizetype(studies.size()))));
        say(QStringLiteral("deleting-study %1").arg(id));
        StudyEntity study;
        if (!study.loadWithFactory(&m_factory, id) || !study.remove())
            return false;
        acknowledged << QStringLiteral("deleted-study %1").arg(id);
        return true;
    }

    QRandomGenerator m_random;
    TestDocumentFactory m_factory;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: study_saveloop <seed> <operations> <none|before-commit|after-commit>\n");
        return 2;
    }
    const quint32 seed = QByteArray(argv[1]).toUInt();
    const int operations = QByteArray(argv[2]).toInt();
    const QByteArray cutName(argv[3]);
    const Cut cut = cutName == "before-commit" ? Cut::BeforeCommit
                    : cutName == "after-commit" ? Cut::AfterCommit
                                                : Cut::None;
    say(QStringLiteral("start"));
    if (const int failed = ovt::test::openArchiveAsChild(app))
        return failed;
    SaveLoop loop(seed);
    for (int i = 0; i < operations; ++i)
        loop.runOne(i == operations - 1 ? cut : Cut::None);
    AuthenticationManager::uninit();
    SettingsManager::uninit();
    storage::backupDatabase();
    return 0;
}
