#include "plugin/ovtcarotidvantor.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "plugin/carotiddocumenttypes.h"
#include "plugin/carotidsettingsfile.h"
#include "report/carotidstudyreport.h"
#include "study/studyentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>

namespace {

// Parsed and translated once, when the library is loaded.
const QUuid pluginUuid(QStringLiteral("fc1c7cd3-9d41-489d-bd4e-428a33620fe5"));
const QString pluginName = QCoreApplication::translate("OVTCarotidVantor", "Carotid Vantor");

const QString pluginCode = QStringLiteral("Carotid_Vantor_5");
const QString pluginType = QStringLiteral("Carotid_Vantor");
const QString pluginColor = QStringLiteral("#FFB10000");
const QString pluginVersion = QStringLiteral("5.0");
const QString dashboardIcon = QStringLiteral(":/OVT_Carotid_Vantor/icon.png");
const QString studyExtension = QStringLiteral("car");
const QString analysisView = QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis.qml");
const QString reviewViewPattern = QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Review_%1.qml");
const QString settingsView = QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Settings.qml");

bool mayEditSettings()
{
    const AuthenticationManager* auth = authenticationManager();
    return auth && auth->canEditSettings();
}

bool mayReadArchives()
{
    const AuthenticationManager* auth = authenticationManager();
    return auth && auth->canReadArchives();
}

} // namespace

OVTCarotidVantor::OVTCarotidVantor(QObject* parent) : OVTPluginInterface(parent)
{
    m_imt.setInvalid();
    m_imt.setFps(-1);
    m_imt.setStaticAnalysis(false);
    m_imt.setImtThreshold(kDefaultImtThreshold);
    m_reviewDoc = new OVTCarotidDocumentStiffnessAndIMT(nullptr);
    // Objects that QML reaches through the plug-in stay the plug-in's: QML's collector never takes them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&m_imt, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&m_doppler, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(m_reviewDoc, QQmlEngine::CppOwnership);
    connect(this, &OVTPluginInterface::currentStudyChanged, this, &OVTCarotidVantor::refreshSnapshot);
    connect(this, &OVTPluginInterface::currentReviewDocIdChanged, this, &OVTCarotidVantor::refreshSnapshot);
    connect(this, &OVTCarotidVantor::isReviewModeChanged, this, &OVTCarotidVantor::refreshSnapshot);
}

OVTCarotidVantor::~OVTCarotidVantor()
{
    delete m_reviewDoc;
}

QUuid OVTCarotidVantor::getPluginUUID() const
{
    return pluginUuid;
}

QString OVTCarotidVantor::getPluginCode() const
{
    return pluginCode;
}

QString OVTCarotidVantor::getPluginName() const
{
    return pluginName;
}

QString OVTCarotidVantor::getPluginType() const
{
    return pluginType;
}

QString OVTCarotidVantor::getPluginColor() const
{
    return pluginColor;
}

QString OVTCarotidVantor::getPluginVersionNumber() const
{
    return pluginVersion;
}

QImage OVTCarotidVantor::getPluginDashboardIcon() const
{
    return QImage(dashboardIcon);
}

QString OVTCarotidVantor::getPluginStudyExtension() const
{
    return studyExtension;
}

QString OVTCarotidVantor::getPluginAnalysisQMLFile() const
{
    return analysisView;
}

QString OVTCarotidVantor::getPluginReviewQMLFile(const QString& documentType) const
{
    return reviewViewPattern.arg(documentType);
}

QString OVTCarotidVantor::getPluginSettingsQMLFile() const
{
    return settingsView;
}

QStringList OVTCarotidVantor::getPluginDocumentTypes() const
{
    return CarotidDocumentTypes::types();
}

QStringList OVTCarotidVantor::getPluginDocumentTypes(const QString& fileExt) const
{
    return CarotidDocumentTypes::typesForExtension(fileExt);
}

QStringList OVTCarotidVantor::getPluginDocumentFriendlyTypes() const
{
    return CarotidDocumentTypes::friendlyTypes();
}

bool OVTCarotidVantor::pluginSupportsImages() const
{
    return true;
}

QVariantMap OVTCarotidVantor::getPluginSettings() const
{
    return CarotidSettingsFile(pluginCode).read();
}

bool OVTCarotidVantor::setPluginSettings(const QVariantMap& settings)
{
    if (!mayEditSettings()) {
        qDebug() << "OVTCarotidVantor::setPluginSettings: refused, the operator may not edit settings";
        return false;
    }
    if (!CarotidSettingsFile(pluginCode).write(settings))
        return false;
    emit settingsChanged();
    return true;
}

void OVTCarotidVantor::resetPluginSettings()
{
    if (!mayEditSettings()) {
        qDebug() << "OVTCarotidVantor::resetPluginSettings: refused, the operator may not edit settings";
        return;
    }
    CarotidSettingsFile(pluginCode).remove();
}

void OVTCarotidVantor::registerProperties(QQmlContext* context)
{
    if (context)
        context->setContextProperty(QStringLiteral("CAR"), this);
    qRegisterMetaType<OVTAlgoImt*>("OVTAlgoImt*");
    CarotidDocumentTypes::registerQmlTypes();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_imt.imtAlgoClear();
}

StudyDocument* OVTCarotidVantor::createPluginStudyDocument(uint classMagic) const
{
    return CarotidDocumentTypes::create(quint32(classMagic));
}

StudyDocument* OVTCarotidVantor::createPluginStudyDocument(const QString& documentType) const
{
    StudyDocument* document = CarotidDocumentTypes::create(documentType);
    if (!document)
        qDebug().noquote() << QStringLiteral("OVTCarotidVantor::createPluginStudyDocument()\nERROR: unrecognized document type: ")
                                  + documentType;
    return document;
}

bool OVTCarotidVantor::createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy,
                                   bool isImageFile, bool transcode, const QRect& cropRect)
{
    if (!study) {
        qDebug() << "OVTCarotidVantor::createStudy: refused, no study";
        return false;
    }
    study->setStudyType(pluginType);
    const bool created = OVTPluginInterface::createStudy(study, fileNames, bNewStudy, isImageFile, transcode, cropRect);
    if (created)
        setCurrentStudy(study);
    return created;
}

bool OVTCarotidVantor::exportStudyReport(StudyEntity* study, const QUrl& fileUrl)
{
    // Every refusal ends with the completion signal, so that no view waits for a report.
    if (!mayReadArchives()) {
        qDebug() << "OVTCarotidVantor::exportStudyReport: refused, the operator may not read the archive";
        emit exportStudyReportComplete(false);
        return false;
    }
    if (!study) {
        qDebug() << "OVTCarotidVantor::exportStudyReport: refused, no study";
        emit exportStudyReportComplete(false);
        return false;
    }
    // The report generator announces the end of a report it was handed (exportStudyReportComplete).
    CarotidStudyReport report(
        [this](StudyReportJob& job) {
            generateReport(job.outputPdf, job.templatePath, job.styleSheetPath, job.pictureFolder, job.workFolder,
                           job.values);
        },
        storage::getCustomizationsDirPath());
    if (report.exportReport(study, fileUrl))
        return true;
    emit exportStudyReportComplete(false);
    return false;
}

bool OVTCarotidVantor::exportStudyReportAvailable()
{
    return true;
}

QString OVTCarotidVantor::documentTypeCarotidStiffnessAndIMT() const
{
    return QStringLiteral("StiffnessAndIMT");
}

QString OVTCarotidVantor::documentTypeCarotidIMT() const
{
    return QStringLiteral("IMT");
}

QString OVTCarotidVantor::documentTypeCarotidPlaque() const
{
    return QStringLiteral("Plaque");
}

StudyDocument* OVTCarotidVantor::reviewDoc() const
{
    return m_reviewDoc;
}

void OVTCarotidVantor::setIsReviewMode(bool reviewMode)
{
    if (reviewMode == m_reviewMode)
        return;
    m_reviewMode = reviewMode;
    emit isReviewModeChanged();
}

bool OVTCarotidVantor::isGuiThread() const
{
    return QThread::currentThread() == thread();
}

void OVTCarotidVantor::refreshSnapshot()
{
    CarotidReviewSnapshot snapshot =
        CarotidReviewSnapshot::take(currentStudy(), currentReviewDocId(), m_reviewMode, m_reviewDoc);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_snapshot = std::move(snapshot);
}

void OVTCarotidVantor::requestSnapshotRefresh()
{
    // One refresh in flight is enough: it reads the state as it is when it runs.
    if (m_snapshotRefreshPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_snapshotRefreshPending = false;
            refreshSnapshot();
        },
        Qt::QueuedConnection);
}

ImageBGRA OVTCarotidVantor::qImageToImageBGRA(const QImage& image)
{
    // constBits: bits() would detach a shared image and leave the view on a copy that dies.
    return {const_cast<uint8_t*>(image.constBits()), int(image.bytesPerLine() / 4), image.height()};
}

ROI_int OVTCarotidVantor::roiFromRect(const QRect& rect)
{
    ROI_int roi;
    roiFromRect(roi, rect);
    return roi;
}

void OVTCarotidVantor::roiFromRect(ROI_int& roi, const QRect& rect)
{
    roi = {rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1};
}

QRect OVTCarotidVantor::rectFromRoi(const ROI_int& roi)
{
    QRect rect;
    rectFromRoi(rect, roi);
    return rect;
}

void OVTCarotidVantor::rectFromRoi(QRect& rect, const ROI_int& roi)
{
    rect = QRect(QPoint(roi.x, roi.y), QPoint(roi.x + roi.width - 1, roi.y + roi.height - 1));
}

bool OVTCarotidVantor::isValidRoi(const ROI_int& roi, const ImageBGRA& image)
{
    if (roi.width < kDiameterRoiMinWidth || roi.width > kDiameterRoiMaxWidth || roi.height < kDiameterRoiMinHeight
        || roi.height > kDiameterRoiMaxHeight)
        return false;
    // In 64 bits: a corner far out must not wrap round into the image.
    const qint64 right = qint64(roi.x) + roi.width - 1;
    const qint64 bottom = qint64(roi.y) + roi.height - 1;
    return roi.x >= 0 && roi.y >= 0 && right <= qint64(image.width) - 1 && bottom <= qint64(image.height) - 1;
}
