#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class OVTPluginInterface;
class QQmlContext;
class QTemporaryDir;
class StudyEntity;

namespace ovt::test {

class MessageCatcher;
class TestPluginManager;

// What a QML test of the views that work on the archive sets up around them, published as
// `archiveTest`: a fresh archive with the archive lists and the login, settings and display-name
// services over it, operators with given permissions, fixture statements and read-backs, a commit
// the archive refuses, configuration flags and the log lines.
class ArchiveFixture : public QObject
{
    Q_OBJECT
    // The password of the operators logInOperator() makes.
    Q_PROPERTY(QString operatorPassword READ operatorPassword CONSTANT)

public:
    explicit ArchiveFixture(QObject* parent = nullptr);
    ~ArchiveFixture() override;

    // The engine of the test file being run: a fresh archive, and the services and the archive lists
    // published on it.
    void setContext(QQmlContext* context);

    QString operatorPassword() const;

    // A plug-in of the test, the fixture's from now on: offered by `pluginManager`, registered in every
    // fresh archive and given every test file's engine, as the program's plug-in manager does.
    void addPlugin(OVTPluginInterface* plugin);

    // A new archive as a first start makes it (the schema's rows only: the six system tags and their
    // document types, no operator), a new login service (nobody logged in), the configuration flags'
    // defaults, the six system-tag names as their display names, the archive lists published anew
    // (empty conditions) and no log recording. False when the archive cannot be made.
    Q_INVOKABLE bool freshArchive();

    // An active operator; its row id, -1 on failure.
    Q_INVOKABLE int addOperator(const QString& username, const QString& password, int permissions);
    // Through the login service, as the login screen does.
    Q_INVOKABLE bool logIn(const QString& username, const QString& password);
    Q_INVOKABLE void logOut();
    // A new active operator "operator<n>" with these permission bits (User::Permissions), logged in;
    // its row id, -1 on failure.
    Q_INVOKABLE int logInOperator(int permissions);

    // A fixture statement; false, with the driver's error as a warning, when it fails.
    Q_INVOKABLE bool execSql(const QString& sql);
    // The rows of a fixture query, each a map from column name to value; empty (with a warning) when
    // it fails.
    Q_INVOKABLE QVariantList rows(const QString& sql) const;
    // The next commit on the archive connection fails as a commit the database refuses does: the
    // statement or transaction being committed is rolled back and reports the failure.
    Q_INVOKABLE bool failNextCommit();

    // A configuration flag as config.json would set it; freshArchive() restores the defaults.
    Q_INVOKABLE void setConfigFlag(const QString& name, const QVariant& value);

    // Records the log lines from now on.
    Q_INVOKABLE void startLog();
    Q_INVOKABLE bool logged(const QString& text) const;

    // A stored patient made through `Patient` (needs a login that may write): `birthDate` as
    // "yyyy-MM-dd" (empty for none), an empty `patientId` for a code the archive gives. Its row id, -1
    // on failure.
    Q_INVOKABLE int addPatient(const QString& firstName, const QString& lastName, const QString& patientId,
                               const QString& birthDate, const QString& sex);
    // A video of `frames` frames (160 x 120, 25 per second) written by the library's recorder into a
    // folder of the fixture's own, named `name`; its path, empty on failure.
    Q_INVOKABLE QString writeVideo(const QString& name, int frames);
    // A stored study of the plug-in and study type for the patient (-1 for none) with a copy of each
    // media file in its storage folder (needs a login that may write). The fixture's until the next
    // freshArchive(); null on failure.
    Q_INVOKABLE QObject* addStudy(const QString& pluginUuid, const QString& studyType, int patientId,
                                  const QStringList& mediaFiles);
    // A document of `documentType` made by the study's plug-in, on the study's media file `fileIndex`
    // (-1 for none), saved, with `creationDate` as its creation and modification date when given; the
    // study's from now on. Null on failure.
    Q_INVOKABLE QObject* addDocument(QObject* study, const QString& documentType, int fileIndex = 0,
                                     const QDateTime& creationDate = QDateTime());
    // The stored study loaded anew as the program loads one: its files, and its documents made by its
    // plug-in holding only their rows until they load themselves. The fixture's until the next
    // freshArchive(); null on failure.
    Q_INVOKABLE QObject* loadStudy(int studyId);
    // The data file of a document, and files by path.
    Q_INVOKABLE QString dataFileOf(QObject* document) const;
    Q_INVOKABLE bool fileExists(const QString& path) const;
    Q_INVOKABLE bool removeFile(const QString& path) const;

private:
    void publish();
    void registerPlugins();
    void releaseStudies();
    OVTPluginInterface* pluginOf(const QString& uuid) const;
    StudyEntity* keep(StudyEntity* study);

    QPointer<QQmlContext> m_context;
    // The archive lists published last; deleted when the next ones take their place.
    QList<QPointer<QObject>> m_lists;
    std::unique_ptr<MessageCatcher> m_catcher;
    int m_operators = 0;
    TestPluginManager* m_pluginManager = nullptr;
    // The studies made or loaded since the last fresh archive (a plug-in's current study among them).
    QList<QPointer<StudyEntity>> m_studies;
    std::unique_ptr<QTemporaryDir> m_mediaFolder;
};

} // namespace ovt::test
