/*
 * Gives the browser tests a DICOM server to talk to, either a scripted one or a real Orthanc, and
 * points the DicomManager at it. useFake and useOrthanc both end in configure, which empties the
 * cache, so a test begins with one of them. For the fake, listInstances has to follow useFake,
 * which clears the answers; the handler then reads the member flags and the files at the time of a
 * request. The counting methods read the fake's request log, and releaseDownloads sends the
 * answers held back until then.
 */
#include "dicombrowserfixture.h"

#include "dicomserver/dicommanager.h"
#include "fakerestserver.h"
#include "orthancprocess.h"
#include "requestedtagsfront.h"
#include "servertestsupport.h"
#include "services/datafolders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

using dicomserver_test::DicomAttributes;

namespace ovt::test {

namespace {

// A missing key gives an empty text, except modality, which becomes US, and frames, which becomes
// 1. The series UID is the study UID with .1 added, so entries of one study share one series.
DicomAttributes attributesOf(const QVariantMap& entry)
{
    DicomAttributes attributes;
    attributes.patientName = entry.value(QStringLiteral("patientName")).toString();
    attributes.patientId = entry.value(QStringLiteral("patientId")).toString();
    attributes.studyDate = entry.value(QStringLiteral("date")).toString();
    attributes.studyTime = entry.value(QStringLiteral("time")).toString();
    attributes.studyDescription = entry.value(QStringLiteral("description")).toString();
    attributes.studyInstanceUID = entry.value(QStringLiteral("study")).toString();
    attributes.seriesInstanceUID = attributes.studyInstanceUID + QStringLiteral(".1");
    attributes.sopInstanceUID = entry.value(QStringLiteral("sop")).toString();
    attributes.modality = entry.value(QStringLiteral("modality"), QStringLiteral("US")).toString();
    attributes.referringPhysician = entry.value(QStringLiteral("physician")).toString();
    attributes.frames = entry.value(QStringLiteral("frames"), 1).toInt();
    return attributes;
}

} // namespace

DicomBrowserFixture::DicomBrowserFixture(DicomManager* manager, QObject* parent) : QObject(parent), m_manager(manager)
{
}

DicomBrowserFixture::~DicomBrowserFixture() = default;

// The connection check and the connected state are switched off before the address changes, and
// filters and sorting go back to a fixed start. The cache folder is deleted with its contents and
// made again, so no file of an earlier test passes for a fresh download.
bool DicomBrowserFixture::configure(int port)
{
    m_manager->setCheckConnection(false);
    m_manager->setConnected(false);
    m_manager->clearFilters();
    m_manager->setSortAscending(false);
    m_manager->setIpAddress(QStringLiteral("http://127.0.0.1"));
    m_manager->setPort(port);
    m_manager->setUsername(QString());
    m_manager->setPassword(QString());
    m_manager->save();
    const QDir cache = storage::dicomDir();
    return QDir(cache).removeRecursively() && QDir().mkpath(cache.absolutePath()) && m_manager->hasConfiguration();
}

bool DicomBrowserFixture::useFake()
{
    m_held.clear();
    m_systemDelayMs = 0;
    m_holdDownloads = false;
    m_refuseSystem = false;
    m_refuseFind = false;
    m_findAnswer = "[]";
    m_instanceFiles.clear();
    m_fake = std::make_unique<FakeRestServer>();
    m_fake->setHandler([this](const HttpRequest& request, const FakeRestServer::Respond& respond) {
        if (request.target == "/system") {
            // The answer is built when the request arrives: changing m_refuseSystem during the
            // delay does not alter an answer already waiting. The timer has the fixture as its
            // context, so it does not fire once the fixture is gone.
            const HttpResponse answer = m_refuseSystem ? HttpResponse(401, {}) : HttpResponse(200, "{}");
            if (m_systemDelayMs > 0)
                QTimer::singleShot(m_systemDelayMs, this, [respond, answer] { respond(answer); });
            else
                respond(answer);
        } else if (request.target == "/tools/find" && request.method == "POST") {
            // The query's body is not looked at, so filters do not change the answer and the full
            // list comes back. A request to this target by another method ends in the 404 below.
            respond(m_refuseFind ? HttpResponse(500, "Internal Server Error") : HttpResponse(200, m_findAnswer));
        } else if (m_instanceFiles.contains(request.target)) {
            const HttpResponse answer(200, m_instanceFiles.value(request.target));
            if (m_holdDownloads)
                m_held.append([respond, answer] { respond(answer); });
            else
                respond(answer);
        } else {
            respond({404, "Unknown resource"});
        }
    });
    return m_fake->listen() && configure(m_fake->port());
}

// The find answer is replaced as a whole, while files of earlier calls stay served until useFake
// clears them. When a file cannot be written or read, the result is false and the former find
// answer remains.
bool DicomBrowserFixture::listInstances(const QVariantList& entries)
{
    QJsonArray elements;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const DicomAttributes attributes = attributesOf(entry);
        const QString id = entry.value(QStringLiteral("id")).toString();
        QJsonObject tags{{QStringLiteral("PatientName"), attributes.patientName},
                         {QStringLiteral("PatientID"), attributes.patientId},
                         {QStringLiteral("StudyDescription"), attributes.studyDescription},
                         {QStringLiteral("StudyInstanceUID"), attributes.studyInstanceUID},
                         {QStringLiteral("ReferringPhysicianName"), attributes.referringPhysician},
                         {QStringLiteral("Modality"), attributes.modality}};
        if (!attributes.studyDate.isEmpty())
            tags.insert(QStringLiteral("StudyDate"), attributes.studyDate);
        if (!attributes.studyTime.isEmpty())
            tags.insert(QStringLiteral("StudyTime"), attributes.studyTime);
        elements.append(QJsonObject{
            {QStringLiteral("ID"), id},
            {QStringLiteral("Type"), QStringLiteral("Instance")},
            {QStringLiteral("MainDicomTags"), QJsonObject{{QStringLiteral("SOPInstanceUID"), attributes.sopInstanceUID}}},
            {QStringLiteral("RequestedTags"), tags}});
        // An entry with file set to false is listed but has no bytes, so asking for its download
        // gets the 404.
        if (!entry.value(QStringLiteral("file"), true).toBool())
            continue;
        const QString path = m_files.filePath(id + QStringLiteral(".dcm"));
        QFile file(path);
        if (!dicomserver_test::writeDicom(path, attributes) || !file.open(QIODevice::ReadOnly))
            return false;
        m_instanceFiles.insert("/instances/" + id.toUtf8() + "/file", file.readAll());
    }
    m_findAnswer = QJsonDocument(elements).toJson();
    return true;
}

int DicomBrowserFixture::findQueries() const
{
    int count = 0;
    if (m_fake) {
        for (const HttpRequest& request : m_fake->requests())
            count += request.target == "/tools/find" ? 1 : 0;
    }
    return count;
}

int DicomBrowserFixture::downloads() const
{
    int count = 0;
    if (m_fake) {
        for (const HttpRequest& request : m_fake->requests())
            count += m_instanceFiles.contains(request.target) ? 1 : 0;
    }
    return count;
}

void DicomBrowserFixture::releaseDownloads()
{
    // The list is emptied before the answers go out. An answer may set off another download, which
    // then joins a fresh m_held instead of the list being walked.
    const QList<std::function<void()>> held = std::exchange(m_held, {});
    for (const auto& respond : held)
        respond();
}

void DicomBrowserFixture::useFont(const QString& family, int pixelSize)
{
    dicomserver_test::useApplicationFont(family, pixelSize);
}

bool DicomBrowserFixture::useOrthanc(bool front)
{
    // Orthanc is tried once per fixture, and the flag is set first, so a failure is remembered
    // with its reason and later calls return false without another start.
    if (!m_orthancTried) {
        m_orthancTried = true;
        m_reason = dicomserver_test::orthancUnavailable();
        if (!m_reason.isEmpty()) {
            if (!OrthancProcess::isInstalled() && qEnvironmentVariable("CI") == QLatin1String("true"))
                qWarning("Orthanc is not installed (tools/debian-packages.txt lists it)");
        } else {
            QString error;
            m_orthanc = std::make_unique<OrthancProcess>();
            if (!m_orthanc->start(&error)) {
                m_reason = error;
                qWarning("%s", qPrintable(error));
            } else {
                DicomAttributes loop;
                loop.patientName = QStringLiteral("Doe^Jane");
                loop.patientId = QStringLiteral("PID-7");
                loop.studyDate = QStringLiteral("20240312");
                loop.studyTime = QStringLiteral("93015");
                loop.studyDescription = QStringLiteral("Carotid left");
                loop.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7301.1");
                loop.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7301.1.1");
                loop.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7301.1.1.1");
                loop.referringPhysician = QStringLiteral("Who^Doctor");
                loop.width = 64;
                loop.height = 48;
                loop.frames = 6;
                // The copy keeps the description, the physician and the picture size. The study,
                // series and instance UIDs must differ, since Orthanc derives its identifiers from
                // them and the patient ID.
                DicomAttributes picture = loop;
                picture.patientName = QStringLiteral("Anderson^Bob");
                picture.patientId = QStringLiteral("PID-9");
                picture.studyDate = QStringLiteral("20231201");
                picture.studyTime = QStringLiteral("143000");
                picture.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7301.2");
                picture.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7301.2.1");
                picture.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7301.2.1.1");
                picture.frames = 1;
                const QString loopPath = m_files.filePath(QStringLiteral("orthanc-loop.dcm"));
                const QString picturePath = m_files.filePath(QStringLiteral("orthanc-picture.dcm"));
                m_front = std::make_unique<RequestedTagsFront>(m_orthanc->port());
                // The chain stops at the first failure: the files are written, then uploaded,
                // where an empty result means failure, and the front listens last. If the front
                // cannot listen, direct use of Orthanc is refused too.
                m_orthancReady = dicomserver_test::writeDicom(loopPath, loop)
                                 && dicomserver_test::writeDicom(picturePath, picture)
                                 && !m_orthanc->upload(loopPath).isEmpty() && !m_orthanc->upload(picturePath).isEmpty()
                                 && m_front->listen();
                if (!m_orthancReady) {
                    m_reason = QStringLiteral("the test's instances could not be given to Orthanc");
                    qWarning("%s", qPrintable(m_reason));
                }
            }
        }
    }
    // m_orthancReady is tested first because m_front and m_orthanc may still be null when the
    // start was skipped or failed.
    return m_orthancReady && configure(front ? m_front->port() : m_orthanc->port());
}

bool DicomBrowserFixture::cachedDicom(const QString& fileUrl) const
{
    QFile file(QUrl(fileUrl).toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A DICOM file has a 128-byte preamble and then the letters DICM, 132 bytes in all. The size
    // test keeps out a shorter file that merely ends in DICM.
    const QByteArray head = file.read(132);
    return head.size() == 132 && head.endsWith("DICM");
}

} // namespace ovt::test
