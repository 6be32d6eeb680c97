/*
 * Makes what a run of the real program finds when it starts: user folders of its own, an archive
 * with accounts, patients and studies, and test videos. RunFolders points this process's
 * environment at a temporary folder, so an ArchiveBuilder made while it lives writes where the
 * program will look. The builder needs its administrator first, because later rows need a login,
 * and it must be closed before the program opens the same archive. The video writers either leave
 * the drawing to ffmpeg or hand the recorder a function that draws frame k.
 */
#include "roaddata.h"

#include "brachialsequence.h"
#include "ovt_archiverows.h"
#include "ovt_testsupport.h"
#include "syntheticwall.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "services/datafolders.h"
#include "settings/settingsmanager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>

namespace ovt::test {

namespace {

// The environment variables that say where a user's folders are.
const char* const folderVariables[][2] = {
    {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
    {"XDG_RUNTIME_DIR", "runtime"}, {"HOME", "home"}, {"TMPDIR", "tmp"},
};

} // namespace

// The root's place is worked out before TMPDIR changes. A second RunFolders made while the first
// lives therefore lies in the first one's "tmp" folder, and must go first, since each puts back
// the environment it found.
RunFolders::RunFolders() : m_root(QDir::tempPath() + QLatin1String("/ovt-run-XXXXXX"))
{
    // Without a root the environment stays untouched and both lists stay empty, so the destructor
    // has nothing to put back.
    if (!m_root.isValid())
        return;
    for (const auto& variable : folderVariables) {
        const QString path = m_root.filePath(QLatin1String(variable[1]));
        QDir().mkpath(path);
        // Unset variables are listed apart from empty ones: putting an unset XDG_DATA_HOME back as
        // an empty string would leave it defined.
        if (qEnvironmentVariableIsSet(variable[0]))
            m_saved.append({variable[0], qgetenv(variable[0])});
        else
            m_unset.append(variable[0]);
        qputenv(variable[0], QFile::encodeName(path));
    }
    // The XDG rules want the runtime folder open to its owner alone (mode 0700), and Qt warns
    // about one that is not.
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The variables are put back before m_root removes the folder, since members go after this body
// has run.
RunFolders::~RunFolders()
{
    for (const auto& [name, value] : std::as_const(m_saved))
        qputenv(name.constData(), value);
    for (const QByteArray& name : std::as_const(m_unset))
        qunsetenv(name.constData());
}

QString RunFolders::folder(const QString& name) const
{
    const QString path = m_root.filePath(name);
    QDir().mkpath(path);
    return path;
}

QString RunFolders::dataFolder() const
{
    return getDataLocationDirectory();
}

QProcessEnvironment RunFolders::environment() const
{
    // This process's variables as they stand now, so the folders set by the constructor reach the
    // program without being listed again.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The toolkit's own file dialogs on every machine: no desktop's platform theme brings native ones.
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "KDE_FULL_SESSION"})
        environment.remove(QLatin1String(name));
    return environment;
}

ArchiveBuilder::ArchiveBuilder()
{
    // On failure m_services stays null and m_open false: the add methods then report failure and
    // close() has nothing to undo.
    if (!openFreshArchive())
        return;
    m_services = new QObject;
    SettingsManager::init(m_services, nullptr);
    AuthenticationManager::init(m_services, nullptr);
    m_open = true;
}

ArchiveBuilder::~ArchiveBuilder()
{
    close();
}

// A second call, such as the destructor's after an explicit close(), returns at once because
// m_services is null by then. The lastlog rows must go while the database is still open, and the
// services end before the archive closes.
void ArchiveBuilder::close()
{
    if (!m_services)
        return;
    if (authenticationManager())
        authenticationManager()->logout();
    // The builder's own logins leave no trace: the login screen lists the accounts as for accounts
    // that never logged in, and the program's own logins are the only ones recorded.
    if (m_open)
        execSql(QStringLiteral("DELETE FROM lastlog"));
    // As at the program's exit: the pool's threads end while their archive connections can still close.
    QThreadPool::globalInstance()->waitForDone();
    AuthenticationManager::uninit();
    SettingsManager::uninit();
    if (m_open)
        closeArchive();
    delete m_services;
    m_services = nullptr;
    m_open = false;
}

// The username serves as first and last name too. Making the account does not log it in, so the
// login is a step of its own, and an account that was made but cannot log in gives -1 as well.
int ArchiveBuilder::addAdministrator(const QString& username, const QString& password)
{
    User user;
    if (!m_open || !user.createFirstAdminUser(username, username, username, password, QString())) {
        qWarning() << "ArchiveBuilder: the first account" << username << "was not made";
        return -1;
    }
    if (!authenticationManager()->login(username, password)) {
        qWarning() << "ArchiveBuilder: the first account" << username << "does not log in";
        return -1;
    }
    return user.id();
}

int ArchiveBuilder::addOperator(const QString& username, const QString& password, quint32 permissions, bool active)
{
    User user;
    user.setUsername(username);
    user.setFirstName(username);
    user.setLastName(username);
    user.set_permissions(permissions);
    user.setActive(active);
    // The row is saved before the password and the permissions are set on it. The chain stops at
    // the first step that fails, so -1 can also come back after the row was saved.
    if (!m_open || !user.save() || !user.setPassword(password, QString())
        || !user.setPermissions(User::Permissions::fromInt(int(permissions)))) {
        qWarning() << "ArchiveBuilder: the account" << username << "was not made (an administrator first?)";
        return -1;
    }
    return user.id();
}

int ArchiveBuilder::addPatient(const QString& firstName, const QString& lastName, const QString& patientId,
                               const QDate& birth, const QString& sex)
{
    if (!m_open)
        return -1;
    // The qualified name picks the namespace's function; a plain addPatient here would find this
    // method and call itself without end. The same holds for addStudy and addDocument below.
    return ovt::test::addPatient(firstName, lastName, patientId, birth, sex);
}

StudyEntity* ArchiveBuilder::addStudy(const QString& pluginUuid, const QString& studyType, int patientId,
                                      const QStringList& mediaFiles, QObject* owner)
{
    if (!m_open)
        return nullptr;
    return ovt::test::addStudy(pluginUuid, studyType, patientId, mediaFiles, owner);
}

bool ArchiveBuilder::addDocument(StudyEntity* study, StudyDocument* document, StudyFile* file)
{
    return m_open && ovt::test::addDocument(study, document, file);
}

// Study 12 with prefix "clip", id "7" and extension "mp4" gives "12/clip_7.mp4" in the storage
// folder. The four values go in with one arg() call, so a "%1" inside a prefix is not replaced in
// its turn.
QString storedMediaPath(int studyId, const QString& namePrefix, const QString& idOvt, const QString& ext)
{
    return storage::storageDir().filePath(
        QStringLiteral("%1/%2_%3.%4").arg(QString::number(studyId), namePrefix, idOvt, ext));
}

namespace videos {

bool writeLavfi(const QString& path, const QString& graph, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-y" replaces an existing file without asking, which would otherwise stop the run. "-g 25"
    // puts a key frame at least every 25 frames, which is one second only for a graph at 25 frames
    // a second.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), graph, QStringLiteral("-t"), QString::number(seconds),
                  QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-g"), QStringLiteral("25"), path});
    // False when ffmpeg is not installed, takes longer than two minutes or ends with an error. The
    // size check also catches a run that ends with 0 but leaves an empty file.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0
           && QFileInfo(path).size() > 0;
}

bool writeCarotid(const QString& path, const WallSequence& sequence, int frames)
{
    return writeFrames(path, frames, sequence.fps, [&sequence](int k) {
        SyntheticFrame picture = sequence.frame(k);
        // The walls are drawn in the red channel only: the recorder gets a grey picture, as a scanner gives.
        cv::Mat grey(picture.height, picture.width, CV_8UC4);
        for (int y = 0; y < picture.height; ++y) {
            auto* row = grey.ptr<uchar>(y);
            for (int x = 0; x < picture.width; ++x) {
                // Four bytes a pixel, blue, green, red and alpha: pixel 10 fills bytes 40 to 43,
                // the first three with the same level and the last with 255 for opaque.
                const uchar level = picture.red(x, y);
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = level;
                row[4 * x + 3] = 255;
            }
        }
        return grey;
    });
}

bool writeBrachial(const QString& path, const BrachialScene& scene, const DiameterCurve& curve, int frames)
{
    BrachialSequence sequence(scene, curve);
    return writeFrames(path, frames, curve.fps, [&sequence](int k) {
        sequence.render(k);
        // The copy gives the recorder pixels of its own, which the next render() cannot change.
        return sequence.frame().clone();
    });
}

WallSequence pulsatingCarotid()
{
    WallSequence sequence;
    WallScene& scene = sequence.diastole;
    scene.width = 320;
    scene.height = 400;
    scene.pivotX = 160;
    // The lumen runs from 184 to 216, 32 px at rest, and the outer walls' middle is (179 + 221) /
    // 2 = 200. Moving one wall alone shifts that centre and the known diameter.
    scene.nearMA = {179, 0};
    scene.nearLI = {184, 0};
    scene.farLI = {216, 0};
    scene.farMA = {221, 0};
    // A beat lasts 60 / 72 = 0.83 s, about 20.8 frames, so successive beats fall at different
    // points between frames. The first foot, at 0.3 s, lies between frames 7 and 8.
    sequence.fps = 25;
    sequence.bpm = 72;
    sequence.distension = 4;
    sequence.firstFoot = 0.3;
    return sequence;
}

} // namespace videos

} // namespace ovt::test
