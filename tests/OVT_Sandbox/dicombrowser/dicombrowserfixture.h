#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <memory>

class DicomManager;
class FakeRestServer;
class OrthancProcess;
class RequestedTagsFront;

namespace ovt::test {

// The DICOM servers of the browser's tests, published as `browserTest`: a fake REST server whose instance
// list, delays and downloads the test sets, and Debian's Orthanc with two uploaded instances behind a
// front that gives the answer of Orthanc 1.11 (started at the first useOrthanc()). Both on loopback,
// inside the test's own network namespace. `reason` says why Orthanc could not be started.
class DicomBrowserFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString reason READ reason CONSTANT)
    Q_PROPERTY(int systemDelayMs MEMBER m_systemDelayMs)
    Q_PROPERTY(bool holdDownloads MEMBER m_holdDownloads)
    Q_PROPERTY(bool refuseSystem MEMBER m_refuseSystem)
    Q_PROPERTY(bool refuseFind MEMBER m_refuseFind)

public:
    explicit DicomBrowserFixture(DicomManager* manager, QObject* parent = nullptr);
    ~DicomBrowserFixture() override;

    QString reason() const { return m_reason; }

    // The manager configured for the fake server (saved, so that it has a configuration), its cache
    // emptied, no delays, nothing held; false when the fake could not listen.
    Q_INVOKABLE bool useFake();
    // Each entry a map of id, patientName, patientId, date, time, description, study, sop, modality,
    // physician; each is downloadable as a small DICOM file of those tags, unless its `file` is false.
    Q_INVOKABLE bool listInstances(const QVariantList& entries);
    // Instance queries and downloads that reached the fake since useFake().
    Q_INVOKABLE int findQueries() const;
    Q_INVOKABLE int downloads() const;
    Q_INVOKABLE void releaseDownloads();
    // The manager configured for the test's Orthanc, behind the front that gives the 1.11 answer shape
    // or as Debian ships it; false with `reason` when it cannot run.
    Q_INVOKABLE bool useOrthanc(bool front = true);
    // The application's font for the views made from now on (useApplicationFont).
    Q_INVOKABLE void useFont(const QString& family, int pixelSize = 14);
    // Whether the cache file of that URL is there and a DICOM file.
    Q_INVOKABLE bool cachedDicom(const QString& fileUrl) const;

private:
    bool configure(int port);

    DicomManager* m_manager;
    QTemporaryDir m_files;
    std::unique_ptr<FakeRestServer> m_fake;
    std::unique_ptr<OrthancProcess> m_orthanc;
    std::unique_ptr<RequestedTagsFront> m_front;
    QByteArray m_findAnswer;
    QMap<QByteArray, QByteArray> m_instanceFiles;
    QList<std::function<void()>> m_held;
    int m_systemDelayMs = 0;
    bool m_holdDownloads = false;
    bool m_refuseSystem = false;
    bool m_refuseFind = false;
    bool m_orthancTried = false;
    bool m_orthancReady = false;
    QString m_reason;
};

} // namespace ovt::test
