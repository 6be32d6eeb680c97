#pragma once

// An archive with a logged-in administrator and the rows the study tests start from.

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "ovt_testsupport.h"
#include "settings/settingsmanager.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include "../archive/operatorfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QThreadPool>

namespace ovt::test {

constexpr const char* testPluginUuid = "{7e57a11e-0000-4000-8000-000000000001}";

// How long a test waits for a pool job of the archive: a bound for a hang on a loaded machine, never a
// speed goal.
constexpr int jobTimeoutMs = 60000;

inline bool openStudyArchive(QObject* owner, int* adminId = nullptr)
{
    if (!openFreshArchive())
        return false;
    SettingsManager::init(owner, nullptr);
    AuthenticationManager::init(owner, nullptr);
    const int id = addOperator(QStringLiteral("admin"), User::administratorPermissions);
    if (adminId)
        *adminId = id;
    return id > 0 && execSql(QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('%1', 'test', '1')")
                                 .arg(QLatin1String(testPluginUuid)))
           && authenticationManager()->login(QStringLiteral("admin"), passwordOf(QStringLiteral("admin")));
}

// For a program a test runs as a process of its own (the test made the archive and its "admin", and
// hands its user folders down in the environment): the program's names, the archive opened with the
// settings and login services, and "admin" logged in. 0, or the exit code of the step that failed.
inline int openArchiveAsChild(QCoreApplication& app)
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    QCoreApplication::setOrganizationName(QString());
    if (!storage::initDirectories() || !storage::initDatabase())
        return 3;
    SettingsManager::init(&app, nullptr);
    AuthenticationManager::init(&app, nullptr);
    return authenticationManager()->login(QStringLiteral("admin"), passwordOf(QStringLiteral("admin"))) ? 0 : 4;
}

inline void closeStudyArchive()
{
    // As at the program's exit: the pool's threads end while their archive connections can still close.
    QThreadPool::globalInstance()->waitForDone();
    AuthenticationManager::uninit();
    SettingsManager::uninit();
    closeArchive();
}

inline bool emptyStudyTables()
{
    return execAll({QStringLiteral("DELETE FROM documents_tags"), QStringLiteral("DELETE FROM documents_previews"),
                    QStringLiteral("DELETE FROM documents_files"), QStringLiteral("DELETE FROM documents"),
                    QStringLiteral("DELETE FROM files"), QStringLiteral("DELETE FROM studies_protocols"),
                    QStringLiteral("DELETE FROM studies")});
}

inline StudyEntity* newStudy(QObject* parent = nullptr)
{
    auto* study = new StudyEntity(parent);
    study->setPluginUUID(QLatin1String(testPluginUuid));
    study->setStudyType(QStringLiteral("Test_Vantor"));
    return study;
}

inline int rowsWhere(const QString& table, const QString& where)
{
    return countRows(table, QStringLiteral("WHERE ") + where);
}

inline QString dataFileOf(int studyId, int documentId)
{
    return storage::storageDir().filePath(QString::number(studyId) + u'/' + QString::number(documentId));
}

} // namespace ovt::test
