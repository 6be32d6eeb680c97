#include "ovt_testmain.h"

#include "../study/inprocessplugin.h"
#include "../study/studyfixture.h"
#include "../study/testdocument.h"

#include "archive/institute.h"
#include "archive/patient.h"
#include "archive/tag.h"
#include "plugin/exportfolder.h"
#include "plugin/ovtplugininterface.h"
#include "services/regularfile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ovt::test;

namespace {

// The plug-in side of the exchange, with the test documents as its classes.
class ExchangePlugin : public InProcessPlugin
{
    Q_OBJECT

public:
    explicit ExchangePlugin(const QString& uuid = QLatin1String(ovt::test::testPluginUuid))
        : InProcessPlugin(QStringLiteral("test"), uuid)
    {
    }
    using OVTPluginInterface::processExportStudy;
    using OVTPluginInterface::processImportStudy;
};

const QByteArray mediaBytes("not really a video");

// Rewrites one stored value of the first record of an object export file.
bool rewriteRecordValue(const QString& path, const QMetaObject& meta, const char* name, const QVariant& value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << magic << version;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        if (!meta.property(i).isStored())
            continue;
        QVariant stored;
        in >> stored;
        stream << (qstrcmp(meta.property(i).name(), name) == 0 ? value : stored);
    }
    out += file.readAll();
    file.close();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

QStringList entriesOf(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestStudyExchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTripIntoFreshArchive();
    void exportFolderLayout();
    void exportRefusesForeignFolder_data();
    void exportRefusesForeignFolder();
    void exportReplacesEarlierExport();
    void exportLeavesAPipeUnread();
    void importTwiceGivesDistinctCodes();
    void overwriteReplacesOnlyWhenComplete();
    void failedOverwriteKeepsExistingStudy();
    void pluginMismatchImportsNothing();
    void pluginUuidMatchesByValue_data();
    void pluginUuidMatchesByValue();
    void studyNamingNoOperatorsOrInstituteMoves();
    void hostileFileNameIsRefused_data();
    void hostileFileNameIsRefused();
    void unknownOperatorsComeInInactiveWhoeverImports_data();
    void unknownOperatorsComeInInactiveWhoeverImports();
    void versionTwoFolderImports();
    void oldRowIdsNameNoRowsHere();
    void versionOneFolderImports();
    void takenUserNameGetsANumber();
    void documentWithTwoFilesKeepsItsLast();
    void refusedDocumentIsSkipped();
    void linkOrSpecialFileRefusesTheImport_data();
    void linkOrSpecialFileRefusesTheImport();
    void oversizedRecordRefusesTheImport_data();
    void oversizedRecordRefusesTheImport();
    void cutFolderImportsNothing_data();
    void cutFolderImportsNothing();
    void paddedDocumentRecordReadsAsFarAsItGoes();

private:
    // Stores the source study in the current archive and exports it; false on any failure. Unless
    // `named`, neither the study nor its document names an operator or an institute (older archives).
    bool exportSource(bool named = true);
    bool openTarget();
    int importFolder(bool overwrite);

    QTemporaryDir m_exports;
    QString m_folder;
    int m_sourceStudyId = -1;
    int m_sourceFileId = -1;
    int m_sourceDocumentId = -1;
    QString m_mediaName;
    ExchangePlugin m_plugin;
};

void TestStudyExchange::init()
{
    QVERIFY(m_exports.isValid());
    m_folder = m_exports.filePath(QStringLiteral("S1.tst"));
    QDir(m_folder).removeRecursively();
    removeDataFolder();
    QVERIFY(openStudyArchive(this));
}

void TestStudyExchange::cleanup()
{
    closeStudyArchive();
}

bool TestStudyExchange::exportSource(bool named)
{
    const int rossi = addOperator(QStringLiteral("rossi"), User::CAN_READ_ARCHIVES | User::CAN_WRITE_ARCHIVES);
    Patient patient;
    patient.setIdOvt(QStringLiteral("P-EX-1"));
    patient.set_first_name(QStringLiteral("Anna"));
    patient.set_last_name(QStringLiteral("Rossi"));
    Institute institute;
    institute.set_name(QStringLiteral("Clinic"));
    if (rossi < 0 || !patient.save() || !institute.save())
        return false;

    QScopedPointer<StudyEntity> study(newStudy());
    study->setPatientId(patient.id());
    if (named) {
        study->setInstituteId(institute.id());
        study->setCreatorId(rossi);
        study->setLastModifierId(rossi);
    }
    study->set_creation_date(QDateTime(QDate(2026, 3, 4), QTime(14, 0), Qt::UTC));
    study->set_modification_date(QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC));
    if (!study->save(true, true))
        return false;
    StudyFile* file = study->addStudyFile(QStringLiteral("clip.mp4"));
    if (!file->save(false))
        return false;
    m_mediaName = file->computePath();
    QFile media(study->filePath(m_mediaName));
    if (!media.open(QIODevice::WriteOnly) || media.write(mediaBytes) != mediaBytes.size())
        return false;
    media.close();
    auto* document = new TestDocument;
    document->setMeasurement(QStringLiteral("0.61"));
    if (named)
        document->setCreatorId(rossi);
    study->addDocument(document);
    document->addFile(file);
    if (!document->save())
        return false;
    m_sourceStudyId = study->id();
    m_sourceFileId = file->id();
    m_sourceDocumentId = document->id();
    const QString link = QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)");
    const QString protocol = QStringLiteral("INSERT INTO protocols (id_ovt, name, creation_date, modification_date) "
                                            "VALUES ('%1', '%2', '2026-01-01', '2026-01-01')");
    const QString studyLink = QStringLiteral("INSERT INTO studies_protocols (study_id, protocol_id) "
                                             "SELECT %1, id FROM protocols WHERE name = '%2'");
    Tag carotid;
    carotid.set_name(QStringLiteral("carotid"));
    if (!carotid.save()
        || !execAll({link.arg(carotid.id()).arg(document->id()), protocol.arg(QLatin1String("X1"), QLatin1String("Rest")),
                     studyLink.arg(study->id()).arg(QLatin1String("Rest"))}))
        return false;

    // Rows of older archives: saving names the logged operator.
    if (!named
        && !execAll({QStringLiteral("UPDATE studies SET creator_id = NULL, last_modifier_id = NULL, institute_id = NULL"),
                     QStringLiteral("UPDATE documents SET creator_id = NULL, last_modifier_id = NULL")}))
        return false;
    StudyEntity loaded;
    if (!loaded.loadWithFactory(&m_plugin, m_sourceStudyId))
        return false;
    QSignalSpy done(&m_plugin, &OVTPluginInterface::studyExportComplete);
    if (!m_plugin.exportStudy(QUrl::fromLocalFile(m_folder), &loaded) || !done.wait(30000))
        return false;
    return done.first().first().toBool();
}

bool TestStudyExchange::openTarget()
{
    closeStudyArchive();
    removeDataFolder();
    return openStudyArchive(this);
}

int TestStudyExchange::importFolder(bool overwrite)
{
    QSignalSpy done(&m_plugin, &OVTPluginInterface::studyImportComplete);
    if (!m_plugin.importStudy(QUrl::fromLocalFile(m_folder), overwrite) || !done.wait(30000))
        return -2;
    return done.first().first().toInt();
}

void TestStudyExchange::roundTripIntoFreshArchive()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    QVERIFY(m_plugin.checkImportStudyUnique(QUrl::fromLocalFile(m_folder)));

    const int id = importFolder(true);
    QVERIFY(id > 0);
    QCOMPARE(countRows(QStringLiteral("studies")), 1);
    QCOMPARE(rowsWhere(QStringLiteral("patients"), QStringLiteral("id_ovt = 'P-EX-1'")), 1);
    QCOMPARE(rowsWhere(QStringLiteral("institutes"), QStringLiteral("name = 'Clinic'")), 1);
    // An operator unknown here comes in inactive.
    QCOMPARE(rowsWhere(QStringLiteral("operators"), QStringLiteral("username = 'rossi' AND active = 0")), 1);
    QCOMPARE(rowsWhere(QStringLiteral("studies_protocols"), QStringLiteral("study_id = %1").arg(id)), 1);
    QVERIFY(!m_plugin.checkImportStudyUnique(QUrl::fromLocalFile(m_folder)));
    QCOMPARE(m_plugin.importStudyIncompleteness(QUrl::fromLocalFile(m_folder)), QString());

    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QCOMPARE(imported.patient()->idOvt(), QStringLiteral("P-EX-1"));
    QCOMPARE(imported.creator()->username(), QStringLiteral("rossi"));
    QCOMPARE(imported.fileList().size(), 1);
    StudyFile* file = imported.fileList().first();
    QCOMPARE(file->computePath(), m_mediaName);
    QCOMPARE(readFile(imported.filePath(m_mediaName)), mediaBytes);
    QCOMPARE(imported.documentList().size(), 1);
    auto* document = qobject_cast<TestDocument*>(imported.documentList().first());
    QVERIFY(document);
    QVERIFY(document->load(document->id()));
    QCOMPARE(document->measurement(), QStringLiteral("0.61"));
    QCOMPARE(document->files().size(), 1);
    QCOMPARE(document->files().first().value<StudyFile*>()->id(), file->id());
    QCOMPARE(document->getTags(), QStringLiteral("carotid"));
}

void TestStudyExchange::exportFolderLayout()
{
    QVERIFY(exportSource());
    QCOMPARE(entriesOf(m_folder), (QStringList{m_mediaName, QStringLiteral("documents"), QStringLiteral("files"),
                                               QStringLiteral("study")}));
    QCOMPARE(entriesOf(m_folder + QStringLiteral("/files")), QStringList{QString::number(m_sourceFileId)});
    QCOMPARE(entriesOf(m_folder + QStringLiteral("/documents")), QStringList{QString::number(m_sourceDocumentId)});
    QCOMPARE(readFile(m_folder + u'/' + m_mediaName), mediaBytes);

    QFile record(m_folder + QStringLiteral("/study"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QDataStream stream(&record);
    quint32 magic = 0;
    quint32 version = 0;
    stream >> magic >> version;
    QCOMPARE(magic, StudyEntity::classMagic);
    QCOMPARE(version, 3u);

    QFile documentRecord(m_folder + QStringLiteral("/documents/") + QString::number(m_sourceDocumentId));
    QVERIFY(documentRecord.open(QIODevice::ReadOnly));
    QDataStream documentStream(&documentRecord);
    documentStream >> magic;
    QCOMPARE(magic, TestDocument::magic);
}

void TestStudyExchange::exportRefusesForeignFolder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a user's file") << QStringLiteral("thesis.txt") << QByteArray("years of work");
    QTest::newRow("a study file of another kind") << QStringLiteral("study") << QByteArray("plain text");
}

void TestStudyExchange::exportRefusesForeignFolder()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QVERIFY(exportSource());
    QVERIFY(QDir(m_folder).removeRecursively());
    QVERIFY(QDir().mkpath(m_folder));
    QFile file(m_folder + u'/' + entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    StudyEntity loaded;
    QVERIFY(loaded.loadWithFactory(&m_plugin, m_sourceStudyId));
    QVERIFY(!m_plugin.processExportStudy(QUrl::fromLocalFile(m_folder), &loaded));
    QCOMPARE(readFile(m_folder + u'/' + entry), content);
}

void TestStudyExchange::exportReplacesEarlierExport()
{
    QVERIFY(exportSource());
    QFile stale(m_folder + QStringLiteral("/old_clip.mp4"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    // Another kind of sub-folder makes it no export of ours any more.
    QVERIFY(QDir(m_folder).mkpath(QStringLiteral("photos")));
    StudyEntity loaded;
    QVERIFY(loaded.loadWithFactory(&m_plugin, m_sourceStudyId));
    QVERIFY(!m_plugin.processExportStudy(QUrl::fromLocalFile(m_folder), &loaded));
    QVERIFY(QFile::exists(m_folder + QStringLiteral("/old_clip.mp4")));

    QVERIFY(QDir(m_folder + QStringLiteral("/photos")).removeRecursively());
    QVERIFY(m_plugin.processExportStudy(QUrl::fromLocalFile(m_folder), &loaded));
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("/old_clip.mp4")));
    QVERIFY(QFile::exists(m_folder + u'/' + m_mediaName));
}

// A named pipe where the study record of an earlier export would be: the export refuses the folder
// without opening it, since opening a pipe waits for a writer.
void TestStudyExchange::exportLeavesAPipeUnread()
{
    QVERIFY(exportSource());
    QVERIFY(QDir(m_folder).removeRecursively());
    QVERIFY(QDir().mkpath(m_folder));
    StudyEntity loaded;
    QVERIFY(loaded.loadWithFactory(&m_plugin, m_sourceStudyId));
    const QString record = m_folder + QStringLiteral("/study");
    MessageCatcher log;
    bool exported = true;
    QVERIFY(runWithPipeAt(record, [&] { exported = m_plugin.processExportStudy(QUrl::fromLocalFile(m_folder), &loaded); }));
    QVERIFY(!exported);
    QVERIFY2(log.contains(QStringLiteral("Not a regular file, left unread: ") + record),
             qPrintable(log.messages().join(u'\n')));
}

void TestStudyExchange::importTwiceGivesDistinctCodes()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    const int first = importFolder(false);
    const int second = importFolder(false);
    QVERIFY(first > 0);
    QVERIFY(second > 0);
    QVERIFY(first != second);
    QCOMPARE(countRows(QStringLiteral("studies")), 2);
    QCOMPARE(countRows(QStringLiteral("documents")), 2);
    QSqlQuery query(*storage::db());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(DISTINCT id_ovt) FROM studies")) && query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    // The documents keep their code in both: it came with them.
    QVERIFY(query.exec(QStringLiteral("SELECT DISTINCT id_ovt FROM documents")) && query.next());
    QCOMPARE(query.value(0), columnValue(QStringLiteral("documents"), m_sourceDocumentId, "id_ovt"));
    QVERIFY(!query.next());
    // Each study keeps its own media file.
    QVERIFY(QFile::exists(getStudyDir(first).filePath(m_mediaName)));
    QVERIFY(QFile::exists(getStudyDir(second).filePath(m_mediaName)));
}

void TestStudyExchange::overwriteReplacesOnlyWhenComplete()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    const int first = importFolder(true);
    QVERIFY(first > 0);
    const int second = importFolder(true);
    QVERIFY(second > 0);
    QVERIFY(second != first);
    QCOMPARE(countRows(QStringLiteral("studies")), 1);
    QCOMPARE(rowsWhere(QStringLiteral("studies"), QStringLiteral("id = %1").arg(second)), 1);
    QCOMPARE(countRows(QStringLiteral("documents")), 1);
}

void TestStudyExchange::failedOverwriteKeepsExistingStudy()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    const int first = importFolder(true);
    QVERIFY(first > 0);
    const int studiesBefore = countRows(QStringLiteral("studies"));
    const int filesBefore = countRows(QStringLiteral("files"));
    // A media file record that names a file outside the study folder: the import fails after its
    // study row was stored.
    QVERIFY(rewriteRecordValue(m_folder + QStringLiteral("/files/") + QString::number(m_sourceFileId),
                               StudyFile::staticMetaObject, "namePrefix", QStringLiteral("../x")));
    QCOMPARE(importFolder(true), -1);
    QCOMPARE(countRows(QStringLiteral("studies")), studiesBefore);
    QCOMPARE(countRows(QStringLiteral("files")), filesBefore);
    QCOMPARE(rowsWhere(QStringLiteral("studies"), QStringLiteral("id = %1").arg(first)), 1);
    QVERIFY(QFile::exists(getStudyDir(first).filePath(m_mediaName)));
    QCOMPARE(entriesOf(storage::storageDir().path()), QStringList{QString::number(first)});
}

void TestStudyExchange::pluginMismatchImportsNothing()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    ExchangePlugin other(QStringLiteral("{7e57a11e-0000-4000-8000-000000000099}"));
    QCOMPARE(other.processImportStudy(QUrl::fromLocalFile(m_folder)), -1);
    QCOMPARE(countRows(QStringLiteral("studies")), 0);
    QVERIFY(entriesOf(storage::storageDir().path()).isEmpty());
}

void TestStudyExchange::pluginUuidMatchesByValue_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("upper case") << QStringLiteral("{7E57A11E-0000-4000-8000-000000000001}");
    QTest::newRow("no braces") << QStringLiteral("7e57a11e-0000-4000-8000-000000000001");
}

// The plug-in manager picks the importing plug-in by the UUID's value; the import takes it by value
// too, and stores the plug-in's own spelling.
void TestStudyExchange::pluginUuidMatchesByValue()
{
    QFETCH(QString, spelling);
    QVERIFY(exportSource());
    QVERIFY(rewriteRecordValue(m_folder + QStringLiteral("/study"), StudyEntity::staticMetaObject, "plugin_uuid",
                               spelling));
    QVERIFY(openTarget());
    const int id = m_plugin.processImportStudy(QUrl::fromLocalFile(m_folder));
    QVERIFY(id > 0);
    QCOMPARE(rowsWhere(QStringLiteral("studies"),
                       QStringLiteral("plugin_uuid = '%1'").arg(QLatin1String(ovt::test::testPluginUuid))),
             1);
}

// A study whose rows name no operator and no institute exports and imports whole, and names none here
// either: no blank operator or institute is made for it.
void TestStudyExchange::studyNamingNoOperatorsOrInstituteMoves()
{
    QVERIFY(exportSource(false));
    QVERIFY(openTarget());
    const int id = importFolder(false);
    QVERIFY(id > 0);
    QCOMPARE(rowsWhere(QStringLiteral("studies"),
                       QStringLiteral("id = %1 AND creator_id IS NULL AND last_modifier_id IS NULL "
                                      "AND institute_id IS NULL")
                           .arg(id)),
             1);
    QCOMPARE(rowsWhere(QStringLiteral("documents"), QStringLiteral("creator_id IS NULL AND last_modifier_id IS NULL")),
             1);
    QCOMPARE(rowsWhere(QStringLiteral("operators"), QStringLiteral("username = ''")), 0);
    QCOMPARE(countRows(QStringLiteral("institutes")), 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QCOMPARE(imported.patient()->idOvt(), QStringLiteral("P-EX-1"));
    QCOMPARE(imported.documentList().size(), 1);
    auto* document = qobject_cast<TestDocument*>(imported.documentList().first());
    QVERIFY(document && document->load(document->id()));
    QCOMPARE(document->measurement(), QStringLiteral("0.61"));
}

void TestStudyExchange::hostileFileNameIsRefused_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("prefix climbs out") << QStringLiteral("namePrefix") << QStringLiteral("../x");
    QTest::newRow("extension holds a path") << QStringLiteral("ext") << QStringLiteral("mp4/../../y");
}

void TestStudyExchange::hostileFileNameIsRefused()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QVERIFY(exportSource());
    QVERIFY(rewriteRecordValue(m_folder + QStringLiteral("/files/") + QString::number(m_sourceFileId),
                               StudyFile::staticMetaObject, property.toLatin1().constData(), value));
    QVERIFY(openTarget());
    const QStringList dataBefore = entriesOf(getDataLocationDirectory());
    QCOMPARE(m_plugin.processImportStudy(QUrl::fromLocalFile(m_folder)), -1);
    QCOMPARE(countRows(QStringLiteral("studies")), 0);
    QCOMPARE(countRows(QStringLiteral("files")), 0);
    QVERIFY(entriesOf(storage::storageDir().path()).isEmpty());
    QCOMPARE(entriesOf(getDataLocationDirectory()), dataBefore);
}

void TestStudyExchange::unknownOperatorsComeInInactiveWhoeverImports_data()
{
    QTest::addColumn<quint32>("permissions");
    QTest::newRow("administrator") << quint32(User::administratorPermissions);
    QTest::newRow("operator who may write") << quint32(User::CAN_READ_ARCHIVES | User::CAN_WRITE_ARCHIVES);
}

// The study's and its documents' operators unknown here come in inactive, whoever imports.
void TestStudyExchange::unknownOperatorsComeInInactiveWhoeverImports()
{
    QFETCH(quint32, permissions);
    QVERIFY(exportSource());
    const QString sourceCode = columnValue(QStringLiteral("documents"), m_sourceDocumentId, "id_ovt").toString();
    QVERIFY(openTarget());
    QVERIFY(addOperator(QStringLiteral("clerk"), permissions) > 0);
    QVERIFY(authenticationManager()->login(QStringLiteral("clerk"), passwordOf(QStringLiteral("clerk"))));
    const int id = m_plugin.processImportStudy(QUrl::fromLocalFile(m_folder));
    QVERIFY(id > 0);
    QCOMPARE(rowsWhere(QStringLiteral("operators"), QStringLiteral("username = 'rossi'")), 1);
    QCOMPARE(rowsWhere(QStringLiteral("operators"), QStringLiteral("username = 'rossi' AND active = 0 AND "
                                                                   "permissions = 0 AND password IS NULL")),
             1);
    QSqlQuery query(*storage::db());
    QVERIFY(query.exec(QStringLiteral("SELECT id FROM operators WHERE username = 'rossi'")) && query.next());
    const int rossi = query.value(0).toInt();
    QCOMPARE(columnValue(QStringLiteral("studies"), id, "creator_id").toInt(), rossi);
    QVERIFY(query.exec(QStringLiteral("SELECT creator_id, id_ovt FROM documents WHERE study_id = %1").arg(id)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), rossi);
    QCOMPARE(query.value(1).toString(), sourceCode);
    // An inactive operator cannot log in.
    QVERIFY(!authenticationManager()->login(QStringLiteral("rossi"), passwordOf(QStringLiteral("rossi"))));
}

// A folder as the version before protocols and document operators wrote it: media files named without
// the "_", the study record in the stream format of that time, document records without operators.
void TestStudyExchange::versionTwoFolderImports()
{
    QVERIFY(exportSource());
    StudyEntity loaded;
    QVERIFY(loaded.loadWithFactory(&m_plugin, m_sourceStudyId));
    const QString folder = m_exports.filePath(QStringLiteral("v2.tst"));
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/documents")));
    QVERIFY(QDir(m_folder).rename(QStringLiteral("files"), folder + QStringLiteral("/files")));
    QString legacyName = m_mediaName;
    legacyName.remove(legacyName.lastIndexOf(u'_'), 1);
    QVERIFY(QFile::copy(m_folder + u'/' + m_mediaName, folder + u'/' + legacyName));

    QFile record(folder + QStringLiteral("/study"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    QDataStream stream(&record);
    stream.setVersion(QDataStream::Qt_5_11);
    stream << StudyEntity::classMagic << quint32(2);
    const QMetaObject* meta = loaded.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (meta->property(i).isStored() && qstrcmp(meta->property(i).name(), "measurements") != 0)
            stream << meta->property(i).read(&loaded);
    }
    QVERIFY(OVTModel::exportObject(stream, loaded.patient()));
    QVERIFY(OVTModel::exportObject(stream, loaded.creator()));
    QVERIFY(OVTModel::exportObject(stream, loaded.lastModifier()));
    QVERIFY(OVTModel::exportObject(stream, loaded.institute()));
    stream << QMap<qint32, qint32>{{m_sourceDocumentId, m_sourceFileId}};
    record.close();

    StudyDocument* document = loaded.documentList().first();
    QVERIFY(document->load(-1));
    QFile documentRecord(folder + QStringLiteral("/documents/") + QString::number(m_sourceDocumentId));
    QVERIFY(documentRecord.open(QIODevice::WriteOnly));
    QDataStream documentStream(&documentRecord);
    QVERIFY(OVTModel::exportObject(documentStream, document));
    const QList<Tag*> tags = document->getDocTags();
    documentStream << qint32(tags.size());
    for (const Tag* tag : tags)
        QVERIFY(OVTModel::exportObject(documentStream, tag));
    documentRecord.close();

    QVERIFY(openTarget());
    const int id = m_plugin.processImportStudy(QUrl::fromLocalFile(folder));
    QVERIFY(id > 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QCOMPARE(imported.patient()->idOvt(), QStringLiteral("P-EX-1"));
    QCOMPARE(imported.fileList().size(), 1);
    QCOMPARE(readFile(imported.filePath(m_mediaName)), mediaBytes);
    QCOMPARE(imported.documentList().size(), 1);
    QCOMPARE(imported.documentList().first()->files().size(), 1);
    QCOMPARE(imported.documentList().first()->getTags(), QStringLiteral("carotid"));
}

// The row ids in a folder are another archive's: a media file whose old id is the id of a file of
// another study here must leave that file's row alone, even while its calibration is being read.
void TestStudyExchange::oldRowIdsNameNoRowsHere()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    const int first = importFolder(false);
    QVERIFY(first > 0);
    QSqlQuery query(*storage::db());
    QVERIFY(query.exec(QStringLiteral("SELECT id, cal_line_value FROM files WHERE study_id = %1").arg(first)));
    QVERIFY(query.next());
    const int firstFileId = query.value(0).toInt();
    const double firstValue = query.value(1).toDouble();
    QCOMPARE(firstFileId, m_sourceFileId);

    QVERIFY(rewriteRecordValue(m_folder + QStringLiteral("/files/") + QString::number(m_sourceFileId),
                               StudyFile::staticMetaObject, "calLineValue", 9.5));
    const int second = importFolder(false);
    QVERIFY(second > 0);
    QVERIFY(query.exec(QStringLiteral("SELECT cal_line_value, study_id FROM files WHERE id = %1").arg(firstFileId)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toDouble(), firstValue);
    QCOMPARE(query.value(1).toInt(), first);
    QCOMPARE(rowsWhere(QStringLiteral("files"), QStringLiteral("study_id = %1 AND cal_line_value = 9.5").arg(second)),
             1);
}

// The first version: one operator for the study, the media file named by prefix and extension alone.
void TestStudyExchange::versionOneFolderImports()
{
    const QString folder = m_exports.filePath(QStringLiteral("v1.tst"));
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/documents")));
    QFile media(folder + QStringLiteral("/clip.mp4"));
    QVERIFY(media.open(QIODevice::WriteOnly));
    media.write(mediaBytes);
    media.close();

    Patient patient;
    patient.setIdOvt(QStringLiteral("P-V1"));
    patient.set_last_name(QStringLiteral("Verdi"));
    User operatorRecord;
    operatorRecord.setUsername(QStringLiteral("bianchi"));
    operatorRecord.setFirstName(QStringLiteral("Luca"));
    operatorRecord.setLastName(QStringLiteral("Bianchi"));
    Institute institute;
    institute.set_name(QStringLiteral("Old clinic"));
    QFile record(folder + QStringLiteral("/study"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    QDataStream stream(&record);
    stream << StudyEntity::classMagic << quint32(1);
    const QVariantList values{QString(), 7, 7, QDateTime(QDate(2013, 1, 2), QTime(3, 4), Qt::UTC),
                              QLatin1String(testPluginUuid), QStringLiteral("Other"), QStringLiteral("clip.mp4"),
                              1, 1, 1};
    for (const QVariant& value : values)
        stream << value;
    QVERIFY(OVTModel::exportObject(stream, &patient));
    QVERIFY(OVTModel::exportObject(stream, &operatorRecord));
    QVERIFY(OVTModel::exportObject(stream, &institute));
    record.close();

    const int id = m_plugin.processImportStudy(QUrl::fromLocalFile(folder));
    QVERIFY(id > 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QCOMPARE(imported.patient()->idOvt(), QStringLiteral("P-V1"));
    QCOMPARE(imported.creator()->username(), QStringLiteral("bianchi"));
    QCOMPARE(imported.lastModifier()->username(), QStringLiteral("bianchi"));
    QCOMPARE(rowsWhere(QStringLiteral("operators"), QStringLiteral("username = 'bianchi' AND active = 0")), 1);
    QCOMPARE(imported.fileList().size(), 1);
    StudyFile* file = imported.fileList().first();
    QCOMPARE(file->namePrefix(), QStringLiteral("clip"));
    QCOMPARE(readFile(imported.filePath(file->computePath())), mediaBytes);
}

void TestStudyExchange::takenUserNameGetsANumber()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    // Another person holds the user name here.
    const int other = addOperator(QStringLiteral("rossi"), User::CAN_READ_ARCHIVES);
    QVERIFY(execAll({QStringLiteral("UPDATE operators SET first_name = 'Carla', last_name = 'Neri' WHERE id = %1")
                         .arg(other)}));
    const int id = importFolder(false);
    QVERIFY(id > 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    const QString renamed = imported.creator()->username();
    QVERIFY2(QRegularExpression(QStringLiteral("^rossi([1-9][0-9]{2,3})$")).match(renamed).hasMatch(),
             qPrintable(renamed));
    const int number = renamed.mid(5).toInt();
    QVERIFY(number >= 100 && number <= 8999);
    StudyDocument* document = imported.documentList().first();
    QVERIFY(document->load(document->id()));
    QVERIFY(document->creator());
    QCOMPARE(document->creator()->username(), renamed);
    QCOMPARE(operatorValue(other, "first_name").toString(), QStringLiteral("Carla"));
}

void TestStudyExchange::documentWithTwoFilesKeepsItsLast()
{
    QVERIFY(exportSource());
    StudyEntity source;
    QVERIFY(source.loadWithFactory(&m_plugin, m_sourceStudyId));
    StudyFile* late = source.addStudyFile(QStringLiteral("late.mp4"));
    QVERIFY(late->save(false));
    QFile media(source.filePath(late->computePath()));
    QVERIFY(media.open(QIODevice::WriteOnly));
    media.close();
    StudyDocument* document = source.documentList().first();
    QVERIFY(document->load(document->id()));
    document->addFile(late);
    QVERIFY(document->save());
    QVERIFY(m_plugin.processExportStudy(QUrl::fromLocalFile(m_folder), &source));

    QVERIFY(openTarget());
    const int id = importFolder(false);
    QVERIFY(id > 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QCOMPARE(imported.fileList().size(), 2);
    const QVariantList files = imported.documentList().first()->files();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().value<StudyFile*>()->namePrefix(), QStringLiteral("late"));
}

// A document the archive refuses is left out; the study and its other documents come in.
void TestStudyExchange::refusedDocumentIsSkipped()
{
    QVERIFY(exportSource());
    StudyEntity source;
    QVERIFY(source.loadWithFactory(&m_plugin, m_sourceStudyId));
    for (const QString& notes : {QStringLiteral("refused"), QStringLiteral("third")}) {
        auto* document = new TestDocument;
        document->setNotes(notes);
        document->setMeasurement(notes);
        document->setCreatorId(source.creator_id());
        source.addDocument(document);
        QVERIFY(document->save());
    }
    for (StudyDocument* document : source.documentList())
        QVERIFY(document->load(-1));
    QVERIFY(m_plugin.processExportStudy(QUrl::fromLocalFile(m_folder), &source));

    QVERIFY(openTarget());
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_document BEFORE INSERT ON documents WHEN NEW.notes = "
                                   "'refused' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
    const int id = importFolder(false);
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_document")));
    QVERIFY(id > 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QStringList measurements;
    for (StudyDocument* document : imported.documentList()) {
        QVERIFY(document->load(-1));
        measurements << qobject_cast<TestDocument*>(document)->measurement();
    }
    measurements.sort();
    QCOMPARE(measurements, (QStringList{QStringLiteral("0.61"), QStringLiteral("third")}));
    // Nothing of the refused one: no preview, no link, no data file beside the two.
    QCOMPARE(countRows(QStringLiteral("documents_previews")), 2);
    QCOMPARE(countRows(QStringLiteral("documents_files")), 1);
    QStringList dataFiles = QDir(imported.getStorageDir().path()).entryList(QDir::Files);
    dataFiles.removeOne(m_mediaName);
    QCOMPARE(dataFiles.size(), 2);
}

void TestStudyExchange::linkOrSpecialFileRefusesTheImport_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::newRow("media file linked to a file outside") << QStringLiteral("media") << QStringLiteral("link");
    QTest::newRow("study record linked") << QStringLiteral("study") << QStringLiteral("link");
    QTest::newRow("file record linked") << QStringLiteral("file record") << QStringLiteral("link");
    QTest::newRow("document record linked") << QStringLiteral("document record") << QStringLiteral("link");
    QTest::newRow("documents folder linked") << QStringLiteral("documents") << QStringLiteral("link");
    QTest::newRow("named pipe among the documents") << QStringLiteral("documents/pipe") << QStringLiteral("pipe");
    QTest::newRow("named pipe as the study record") << QStringLiteral("study") << QStringLiteral("pipe");
}

// An export folder whose entries point elsewhere (or are no files at all) imports nothing.
void TestStudyExchange::linkOrSpecialFileRefusesTheImport()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    QString name = entry;
    if (entry == QLatin1String("media"))
        name = m_mediaName;
    else if (entry == QLatin1String("file record"))
        name = QStringLiteral("files/") + QString::number(m_sourceFileId);
    else if (entry == QLatin1String("document record"))
        name = QStringLiteral("documents/") + QString::number(m_sourceDocumentId);
    const QString path = m_folder + u'/' + name;
    // What the entry held moves out of the folder; a link then points at it.
    const QString outside = m_exports.filePath(QStringLiteral("outside"));
    QDir(outside).removeRecursively();
    QFile::remove(outside);
    if (QFileInfo::exists(path))
        QVERIFY(QDir().rename(path, outside));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(outside, path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    MessageCatcher log;
    QVERIFY(!m_plugin.checkImportStudyUnique(QUrl::fromLocalFile(m_folder)));
    QCOMPARE(m_plugin.processImportStudy(QUrl::fromLocalFile(m_folder)), -1);
    QVERIFY(log.contains(QStringLiteral("Import refused: ") + path));
    QCOMPARE(countRows(QStringLiteral("studies")), 0);
    QCOMPARE(countRows(QStringLiteral("files")), 0);
    QCOMPARE(countRows(QStringLiteral("documents")), 0);
    QVERIFY(entriesOf(storage::storageDir().path()).isEmpty());
}

void TestStudyExchange::oversizedRecordRefusesTheImport_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("study record") << QStringLiteral("study") << ovt::sizelimit::record;
    QTest::newRow("file record") << QStringLiteral("file record") << ovt::sizelimit::record;
    QTest::newRow("document record") << QStringLiteral("document record") << ovt::sizelimit::documentRecord;
}

// An export folder with a record larger than any real one (a sound record padded with zeros, which no
// reader reaches) imports nothing, reads nothing of it and says why.
void TestStudyExchange::oversizedRecordRefusesTheImport()
{
    QFETCH(QString, entry);
    QFETCH(qint64, limit);
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    QString name = entry;
    if (entry == QLatin1String("file record"))
        name = QStringLiteral("files/") + QString::number(m_sourceFileId);
    else if (entry == QLatin1String("document record"))
        name = QStringLiteral("documents/") + QString::number(m_sourceDocumentId);
    const QString path = m_folder + u'/' + name;
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(QFile::resize(path, limit + 1));

    MessageCatcher log;
    QVERIFY(!m_plugin.checkImportStudyUnique(QUrl::fromLocalFile(m_folder)));
    QCOMPARE(m_plugin.processImportStudy(QUrl::fromLocalFile(m_folder)), -1);
    QVERIFY2(log.contains(QStringLiteral("Too large, left unread: %1 (%2 bytes, the limit is %3 bytes)")
                              .arg(path)
                              .arg(limit + 1)
                              .arg(limit)),
             qPrintable(log.messages().join(u'\n')));
    QVERIFY(log.contains(QStringLiteral("Import refused: ") + path));
    QCOMPARE(countRows(QStringLiteral("studies")), 0);
    QCOMPARE(countRows(QStringLiteral("patients")), 0);
    QCOMPARE(countRows(QStringLiteral("files")), 0);
    QCOMPARE(countRows(QStringLiteral("documents")), 0);
    QVERIFY(entriesOf(storage::storageDir().path()).isEmpty());
    QCOMPARE(QFileInfo(path).size(), limit + 1);
}

void TestStudyExchange::cutFolderImportsNothing_data()
{
    QTest::addColumn<QString>("cut");
    QTest::addColumn<bool>("earlierBuild");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no documents folder") << QStringLiteral("documents") << false
                                         << QStringLiteral("the folder \"documents\" is missing");
    QTest::newRow("a document record missing") << QStringLiteral("document") << false
                                               << QStringLiteral("the record of document %1 is missing");
    QTest::newRow("a media file record missing") << QStringLiteral("file record") << false
                                                 << QStringLiteral("the record of media file %2 is missing");
    QTest::newRow("the media file cut") << QStringLiteral("media") << false
                                        << QStringLiteral("the media file \"%3\" holds 7 of its 18 bytes");
    QTest::newRow("the media file missing") << QStringLiteral("no media") << false
                                            << QStringLiteral("the media file \"%3\" is missing");
    // A record of an earlier build ends at the document-to-file table, which still names the document.
    QTest::newRow("earlier build, no documents folder") << QStringLiteral("documents") << true
                                                        << QStringLiteral("the folder \"documents\" is missing");
    QTest::newRow("earlier build, a document record missing") << QStringLiteral("document") << true
                                                              << QStringLiteral("the record of document %1 is missing");
}

// An export folder cut short (by a kill during the export, a copy that ran out of room) is refused
// whole, with what it lacks, before anything is stored.
void TestStudyExchange::cutFolderImportsNothing()
{
    QFETCH(QString, cut);
    QFETCH(bool, earlierBuild);
    QFETCH(QString, reason);
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    if (earlierBuild) {
        const QString path = m_folder + QStringLiteral("/study");
        QByteArray record = readFile(path);
        QByteArray marker;
        QDataStream(&marker, QIODevice::WriteOnly) << exportfolder::contentsMagic;
        const qsizetype at = record.lastIndexOf(marker);
        QVERIFY(at > 0);
        record.truncate(at);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(record), record.size());
    }
    const QString documentRecord = m_folder + QStringLiteral("/documents/") + QString::number(m_sourceDocumentId);
    const QString fileRecord = m_folder + QStringLiteral("/files/") + QString::number(m_sourceFileId);
    const QString media = m_folder + u'/' + m_mediaName;
    if (cut == QLatin1String("documents"))
        QVERIFY(QDir(m_folder + QStringLiteral("/documents")).removeRecursively());
    else if (cut == QLatin1String("document"))
        QVERIFY(QFile::remove(documentRecord));
    else if (cut == QLatin1String("file record"))
        QVERIFY(QFile::remove(fileRecord));
    else if (cut == QLatin1String("media"))
        QVERIFY(QFile::resize(media, 7));
    else
        QVERIFY(QFile::remove(media));
    reason.replace(QLatin1String("%1"), QString::number(m_sourceDocumentId));
    reason.replace(QLatin1String("%2"), QString::number(m_sourceFileId));
    reason.replace(QLatin1String("%3"), m_mediaName);

    const QStringList tables{QStringLiteral("studies"),   QStringLiteral("patients"),  QStringLiteral("files"),
                             QStringLiteral("documents"), QStringLiteral("protocols"), QStringLiteral("tags")};
    QList<int> rowsBefore;
    for (const QString& table : tables)
        rowsBefore << countRows(table);
    const QString told = m_plugin.importStudyIncompleteness(QUrl::fromLocalFile(m_folder));
    QCOMPARE(told, QStringLiteral("This study export is not complete, so it was not imported: %1.").arg(reason));
    MessageCatcher log;
    QCOMPARE(m_plugin.processImportStudy(QUrl::fromLocalFile(m_folder)), -1);
    QVERIFY2(log.contains(QStringLiteral("Import refused: the folder is not complete: ") + reason),
             qPrintable(log.messages().join(u'\n')));
    for (qsizetype i = 0; i < tables.size(); ++i)
        QCOMPARE(countRows(tables[i]), rowsBefore[i]);
    QCOMPARE(countRows(QStringLiteral("studies")), 0);
    QVERIFY(entriesOf(storage::storageDir().path()).isEmpty());
}

// A document record followed by far more than its fields (a padded or damaged file) imports its
// document, reading the record only as far as its fields go.
void TestStudyExchange::paddedDocumentRecordReadsAsFarAsItGoes()
{
    QVERIFY(exportSource());
    QVERIFY(openTarget());
    const QString path = m_folder + QStringLiteral("/documents/") + QString::number(m_sourceDocumentId);
    QVERIFY(QFile::resize(path, qint64(256) << 20));
    const int id = importFolder(true);
    QVERIFY(id > 0);
    StudyEntity imported;
    QVERIFY(imported.loadWithFactory(&m_plugin, id));
    QCOMPARE(imported.documentList().size(), 1);
    auto* document = qobject_cast<TestDocument*>(imported.documentList().first());
    QVERIFY(document && document->load(document->id()));
    QCOMPARE(document->measurement(), QStringLiteral("0.61"));
    QCOMPARE(document->getTags(), QStringLiteral("carotid"));
}

OVT_TEST_MAIN(TestStudyExchange)
#include "tst_studyexchange.moc"
