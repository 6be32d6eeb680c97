/*
 * Gives QML tests a real archive to work on and C++ helpers to fill and inspect it. setContext()
 * and freshArchive() tear down the studies, the login service and the archive in that order, then
 * open a new archive and publish the services and lists on the engine's context. The helpers write
 * rows by plain SQL or through the archive's own classes. Studies and documents handed to QML stay
 * owned by C++, and the studies are tracked so that they can be deleted before their archive
 * closes.
 */
#include "archivefixture.h"

#include "ovt_archiverows.h"
#include "ovt_testsupport.h"
#include "ovt_testvideo.h"
#include "testpluginmanager.h"

#include "archive/archivetypes.h"
#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"
#include "archive/user.h"
#include "plugin/ovtplugininterface.h"
#include "services/stringsmanager.h"
#include "settings/configflags.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtDebug>

#include <opencv2/imgproc.hpp>

namespace ovt::test {

namespace {

// The system tags of the schema; the program registers them as display names at start-up.
const char* const systemTagNames[] = {"Anterior Left",  "Anterior Right", "Posterior Left",
                                      "Posterior Right", "Lateral Left",   "Lateral Right"};

} // namespace

ArchiveFixture::ArchiveFixture(QObject* parent)
    : QObject(parent), m_pluginManager(new TestPluginManager(this))
{
}

ArchiveFixture::~ArchiveFixture()
{
    // Must happen in this body: the plug-ins and their manager are children of this object, and
    // the QObject destructor deletes them afterwards.
    releaseStudies();
}

// Every test file starts from a fresh archive, whatever the one before it left; its engine gets the
// plug-ins' own context properties, as the program's engine does when the plug-ins load.
void ArchiveFixture::setContext(QQmlContext* context)
{
    // Set before freshArchive(), whose publish() does nothing without a context.
    m_context = context;
    if (!freshArchive())
        qFatal("The test archive could not be made");
    context->setContextProperty(QStringLiteral("pluginManager"), m_pluginManager);
    for (OVTPluginInterface* plugin : m_pluginManager->pluginList())
        plugin->registerProperties(context);
}

void ArchiveFixture::addPlugin(OVTPluginInterface* plugin)
{
    if (!plugin)
        return;
    // The fixture deletes the plug-in from here on. Its context properties are set in
    // setContext(), so add it before that call.
    plugin->setParent(this);
    m_pluginManager->addPlugin(plugin);
    registerPlugins();
}

// The plug-ins' rows, as the program's plug-in manager writes them at every start.
void ArchiveFixture::registerPlugins()
{
    for (OVTPluginInterface* plugin : m_pluginManager->pluginList()) {
        // OR IGNORE skips a row that would break a uniqueness rule, so this can run again on an
        // archive that already has the plug-ins.
        archive::runStatement(QStringLiteral("ArchiveFixture::registerPlugins"),
                              QStringLiteral("INSERT OR IGNORE INTO plugins (uuid, name, version) VALUES (:uuid, :name, "
                                             ":version)"),
                              {{QStringLiteral(":uuid"), plugin->getPluginUUID().toString(QUuid::WithBraces)},
                               {QStringLiteral(":name"), plugin->getPluginCode()},
                               {QStringLiteral(":version"), plugin->getPluginVersionNumber()}});
    }
}

// Before the archive closes: the plug-ins drop their current studies, the pool's document loads end,
// and the studies of the archive go.
void ArchiveFixture::releaseStudies()
{
    for (OVTPluginInterface* plugin : m_pluginManager->pluginList()) {
        plugin->setCurrentStudyFile(nullptr);
        plugin->setCurrentStudy(nullptr);
    }
    // A load still running in the pool could touch a document of a study deleted below. This
    // blocks until the whole global pool is idle.
    QThreadPool::globalInstance()->waitForDone();
    // A study deleted elsewhere has left a null pointer here, and deleting null does nothing.
    for (const QPointer<StudyEntity>& study : std::as_const(m_studies))
        delete study.data();
    m_studies.clear();
}

OVTPluginInterface* ArchiveFixture::pluginOf(const QString& uuid) const
{
    return m_pluginManager->getPlugin(uuid);
}

StudyEntity* ArchiveFixture::keep(StudyEntity* study)
{
    if (!study)
        return nullptr;
    // Without this the QML engine may take a parentless object returned from an invokable as its
    // own and garbage-collect it while the fixture still tracks it.
    QQmlEngine::setObjectOwnership(study, QQmlEngine::CppOwnership);
    m_studies << study;
    return study;
}

QString ArchiveFixture::operatorPassword() const
{
    return QStringLiteral("Operator#2024");
}

// Services and lists anew on the engine; the lists of the archive before go once nothing holds them.
void ArchiveFixture::publish()
{
    if (!m_context)
        return;
    AuthenticationManager::init(qApp, m_context);
    StringsManager::init(qApp, m_context);
    for (const char* name : systemTagNames)
        stringsManager()->addConversionEntry(QLatin1String(name), QLatin1String(name));
    // The lists are recognised by comparison: children the context gains during publishLists() are
    // the new ones. The snapshot comes after the services start, so that nothing they add is taken
    // for a list.
    const QObjectList before = m_context->children();
    const QSet<QObject*> old(before.cbegin(), before.cend());
    archivetypes::publishLists(m_context);
    for (const QPointer<QObject>& list : std::as_const(m_lists)) {
        if (list)
            list->deleteLater();
    }
    m_lists.clear();
    const QObjectList children = m_context->children();
    for (QObject* child : children) {
        if (!old.contains(child))
            m_lists << child;
    }
}

bool ArchiveFixture::freshArchive()
{
    // Ends the recording first, so the teardown's own messages are not caught and the previous
    // message handler is back.
    m_catcher.reset();
    m_operators = 0;
    ConfigFlags::reset();
    // The studies go while their archive is still open.
    releaseStudies();
    // The login service goes before the archive it reads.
    AuthenticationManager::uninit();
    closeArchive();
    const bool opened = openFreshArchive();
    if (opened)
        registerPlugins();
    // Runs even when the archive did not open; only the plug-in rows depend on that.
    publish();
    if (!opened)
        qWarning() << "freshArchive: the test archive could not be made";
    return opened;
}

int ArchiveFixture::addOperator(const QString& username, const QString& password, int permissions)
{
    // Plain SQL, not an archive object, so no login is needed and the first operator can be made
    // this way.
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("INSERT INTO operators (id_ovt, username, password, first_name, last_name, "
                                 "permissions, password_hint, active, creation_date, modification_date) "
                                 "VALUES (:code, :username, :password, :first, :last, :permissions, '', 1, "
                                 ":now, :now)"));
    // At most 16 characters: "operator1" gives "Ooperator1". Names that share their first 15
    // characters get the same code.
    query.bindValue(QStringLiteral(":code"), QStringLiteral("O") + username.left(15));
    query.bindValue(QStringLiteral(":username"), username);
    // The row holds the hash, while logIn() is given the plain password.
    query.bindValue(QStringLiteral(":password"), hashPassword(password));
    query.bindValue(QStringLiteral(":first"), QStringLiteral("First"));
    query.bindValue(QStringLiteral(":last"), QStringLiteral("Last"));
    query.bindValue(QStringLiteral(":permissions"), permissions);
    query.bindValue(QStringLiteral(":now"), QDateTime::currentDateTimeUtc());
    if (!query.exec()) {
        qWarning() << "addOperator failed:" << username << query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toInt();
}

bool ArchiveFixture::logIn(const QString& username, const QString& password)
{
    return authenticationManager() && authenticationManager()->login(username, password);
}

void ArchiveFixture::logOut()
{
    if (authenticationManager())
        authenticationManager()->logout();
}

int ArchiveFixture::logInOperator(int permissions)
{
    // The number is used up even when the attempt fails, so a retry does not meet the same name.
    // After freshArchive() it starts again at operator1.
    const QString username = QStringLiteral("operator%1").arg(++m_operators);
    const int id = addOperator(username, operatorPassword(), permissions);
    if (id < 0 || !logIn(username, operatorPassword())) {
        qWarning() << "logInOperator: no operator logged in";
        return -1;
    }
    return id;
}

bool ArchiveFixture::execSql(const QString& sql)
{
    // The qualified name is needed: a bare execSql() would find this member and call itself
    // without end.
    return ovt::test::execSql(sql);
}

QVariantList ArchiveFixture::rows(const QString& sql) const
{
    QSqlQuery query(*storage::db());
    QVariantList result;
    if (!query.exec(sql)) {
        qWarning() << "fixture query failed:" << sql << query.lastError().text();
        // A failed query and one without rows both give an empty list; only the warning tells them
        // apart.
        return result;
    }
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        // Columns with the same name overwrite each other and the last one stays, so a join needs
        // aliases.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        result << row;
    }
    return result;
}

bool ArchiveFixture::failNextCommit()
{
    return ovt::test::failNextCommit();
}

void ArchiveFixture::setConfigFlag(const QString& name, const QVariant& value)
{
    ConfigFlags::set(name, value);
}

void ArchiveFixture::startLog()
{
    // The old catcher must go before the new one is made. Otherwise the new one would take over
    // from the old, whose destructor would then put back the earlier handler and end the new
    // recording at once.
    m_catcher.reset();
    m_catcher = std::make_unique<MessageCatcher>();
}

bool ArchiveFixture::logged(const QString& text) const
{
    // False as well when startLog() has not been called since the last fresh archive.
    return m_catcher && m_catcher->contains(text);
}

int ArchiveFixture::addPatient(const QString& firstName, const QString& lastName, const QString& patientId,
                               const QString& birthDate, const QString& sex)
{
    const QDate birth = QDate::fromString(birthDate, Qt::ISODate);
    // An empty text passes on as an invalid date, meaning none; a text such as "2024-02-30" is
    // refused.
    if (!birthDate.isEmpty() && !birth.isValid()) {
        qWarning() << "addPatient: no date:" << birthDate;
        return -1;
    }
    return ovt::test::addPatient(firstName, lastName, patientId, birth, sex);
}

// A grey picture whose level moves on with the frame, on a white square.
QString ArchiveFixture::writeVideo(const QString& name, int frames)
{
    // Made at the first video and kept over freshArchive(), so returned paths stay good for the
    // fixture's lifetime. The same name gives the same path again.
    if (!m_mediaFolder)
        m_mediaFolder = std::make_unique<QTemporaryDir>();
    const QString path = m_mediaFolder->filePath(name);
    const bool written = m_mediaFolder->isValid() && videos::writeFrames(path, frames, 25, [](int k) {
        // The level runs from 40 at frame 0 to 236 at frame 49 and is back at 40 at frame 50, so
        // it stays below the square's 255.
        cv::Mat frame(120, 160, CV_8UC4, cv::Scalar(40 + 4 * (k % 50), 40 + 4 * (k % 50), 40 + 4 * (k % 50), 255));
        cv::rectangle(frame, cv::Rect(60, 40, 40, 40), cv::Scalar(255, 255, 255, 255), cv::FILLED);
        return frame;
    });
    if (!written) {
        qWarning() << "writeVideo: no video written at" << path;
        return QString();
    }
    return path;
}

QObject* ArchiveFixture::addStudy(const QString& pluginUuid, const QString& studyType, int patientId,
                                  const QStringList& mediaFiles)
{
    return keep(ovt::test::addStudy(pluginUuid, studyType, patientId, mediaFiles, nullptr));
}

QObject* ArchiveFixture::addDocument(QObject* object, const QString& documentType, int fileIndex,
                                     const QDateTime& creationDate)
{
    // The cast gives null for a null object or one of another type, and both end in the warning
    // below.
    auto* study = qobject_cast<StudyEntity*>(object);
    OVTPluginInterface* plugin = study ? pluginOf(study->plugin_uuid()) : nullptr;
    if (!plugin) {
        qWarning() << "addDocument: no study, or no plug-in of the test for it";
        return nullptr;
    }
    StudyDocument* document = plugin->createPluginStudyDocument(documentType);
    if (!document)
        return nullptr;
    const QList<StudyFile*> files = study->fileList();
    // With two files, indexes 0 and 1 pick one and 2 is refused below; a negative index means no
    // file.
    StudyFile* file = fileIndex >= 0 && fileIndex < files.size() ? files.at(fileIndex) : nullptr;
    if (fileIndex >= 0 && !file) {
        qWarning() << "addDocument: the study has no media file" << fileIndex;
        // The document is not yet with the study, so it is deleted here directly.
        delete document;
        return nullptr;
    }
    // Set before the save below, so that the stored row carries these dates.
    if (creationDate.isValid()) {
        document->set_creation_date(creationDate);
        document->set_modification_date(creationDate);
    }
    if (!ovt::test::addDocument(study, document, file)) {
        // The study may already list the document; it is taken out before deletion so that no
        // dangling pointer stays behind.
        study->removeDocument(document);
        delete document;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(document, QQmlEngine::CppOwnership);
    return document;
}

QObject* ArchiveFixture::loadStudy(int studyId)
{
    // The plug-in must be known before loading, since it makes the study's documents; its uuid is
    // therefore read from the row first.
    const QVariantList found = rows(QStringLiteral("SELECT plugin_uuid FROM studies WHERE id = %1").arg(studyId));
    OVTPluginInterface* plugin =
        found.isEmpty() ? nullptr : pluginOf(found.first().toMap().value(QStringLiteral("plugin_uuid")).toString());
    if (!plugin) {
        qWarning() << "loadStudy: no study" << studyId << "of a plug-in of the test";
        return nullptr;
    }
    // A new object at each call: loading the same id twice gives two separate studies, each
    // tracked by keep().
    auto* study = new StudyEntity;
    if (!study->loadWithFactory(plugin, studyId)) {
        qWarning() << "loadStudy: the study" << studyId << "did not load";
        delete study;
        return nullptr;
    }
    // The documents are reachable from QML through the study, so the engine must not collect them
    // either.
    for (StudyDocument* document : study->documentList())
        QQmlEngine::setObjectOwnership(document, QQmlEngine::CppOwnership);
    return keep(study);
}

QString ArchiveFixture::dataFileOf(QObject* document) const
{
    auto* studyDocument = qobject_cast<StudyDocument*>(document);
    // Empty when the object is null or not a study document; fileExists() and removeFile() answer
    // false for such a path.
    return studyDocument ? studyDocument->dataFilePath() : QString();
}

bool ArchiveFixture::fileExists(const QString& path) const
{
    return !path.isEmpty() && QFile::exists(path);
}

bool ArchiveFixture::removeFile(const QString& path) const
{
    // False too when there is no such file, so true means this call removed one.
    return !path.isEmpty() && QFile::remove(path);
}

} // namespace ovt::test
