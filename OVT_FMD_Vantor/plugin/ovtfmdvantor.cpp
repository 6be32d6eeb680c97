/*
 * Describes the FMD plug-in to its host, guards its settings, publishes its types to QML and
 * creates its two kinds of study document. Type strings, class magics and file extensions are
 * taken from the document classes, so that the type reported for a file, the document created for
 * it and its review page agree. registerProperties has to run before any QML that imports these
 * types is loaded. A change of the current study or review document leads to refreshReview.
 */
#include "plugin/ovtfmdvantor.h"

#include "algorithms/ovtalgodiameterbar.h"
#include "archive/authenticationmanager.h"
#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"
#include "doppler/ovtalgodoppler.h"
#include "drawing/drawingmanager.h"
#include "plugin/fmdframerecorder.h"
#include "plugin/fmdpluginsettings.h"
#include "plugin/phaseintervals.h"
#include "plugin/reviewvalues.h"
#include "study/studyentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>
#include <QQmlContext>
#include <QQmlEngine>

const QString OVTFMDVantor::pluginUuid = QStringLiteral("28bce87a-3526-4d5a-8524-e7fa3f0a763e");

namespace {

// Translated once, when the library is loaded.
const QString pluginName = QCoreApplication::translate("QObject", "FMD Vantor");
// Left untranslated, unlike the name, because createStudy marks studies with it and the mark must
// not depend on the language.
const QString pluginType = QStringLiteral("FMD_Vantor");

// Without an authentication manager the answer is no. The operation's name serves the log message
// only.
bool mayEditSettings(const char* operation)
{
    if (authenticationManager() && authenticationManager()->canEditSettings())
        return true;
    qDebug().noquote() << QStringLiteral("OVTFMDVantor::%1: the operator may not edit settings")
                              .arg(QLatin1String(operation));
    return false;
}

} // namespace

OVTFMDVantor::OVTFMDVantor(QObject* parent)
    : OVTPluginInterface(parent),
      m_diameterTracker(std::make_unique<OVTAlgoDiameterBar>()),
      m_drawingManager(std::make_unique<DrawingManager>()),
      m_dopplerTracer(std::make_unique<OVTAlgoDoppler>())
{
    m_diameterTracker->setInvalid();
    m_dopplerTracer->initialize();
    // Which document the frames draw is decided here, on the GUI thread, where the views change it.
    connect(this, &OVTPluginInterface::currentReviewDocIdChanged, this, &OVTFMDVantor::refreshReview);
    // Both signals lead to the same slot, since a change of study can alter what is to be drawn
    // just as a change of document can.
    connect(this, &OVTPluginInterface::currentStudyChanged, this, &OVTFMDVantor::refreshReview);
}

// The members go in reverse order: tracer, drawing manager, tracker, region reference, mutex.
OVTFMDVantor::~OVTFMDVantor() = default;

QUuid OVTFMDVantor::getPluginUUID() const
{
    return QUuid(pluginUuid);
}

// The same code names the settings file and is required in every map written to it, so changing it
// leaves existing settings files unread.
QString OVTFMDVantor::getPluginCode() const
{
    return FMDPluginSettings::pluginCode;
}

QString OVTFMDVantor::getPluginName() const
{
    return pluginName;
}

QString OVTFMDVantor::getPluginType() const
{
    return pluginType;
}

QString OVTFMDVantor::getPluginColor() const
{
    return QStringLiteral("#FF004E82");
}

// This is also the version that the settings defaults carry.
QString OVTFMDVantor::getPluginVersionNumber() const
{
    return FMDPluginSettings::version;
}

QImage OVTFMDVantor::getPluginDashboardIcon() const
{
    return QImage(QStringLiteral(":/OVT_FMD_Vantor/icon.png"));
}

QString OVTFMDVantor::getPluginStudyExtension() const
{
    return QStringLiteral("fmd");
}

QString OVTFMDVantor::getPluginAnalysisQMLFile() const
{
    return QStringLiteral("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml");
}

// The GTN type has the vasodilation page; a type of neither document gives an empty string.
QString OVTFMDVantor::getPluginReviewQMLFile(const QString& type) const
{
    if (type == OVTFMDDocumentFMD::m_documentType)
        return QStringLiteral("qrc:/OVT_FMD_Vantor/qml/FMD_Review_FMD.qml");
    if (type == OVTFMDDocumentGTN::m_documentType)
        return QStringLiteral("qrc:/OVT_FMD_Vantor/qml/FMD_Review_Vasodilation.qml");
    return QString();
}

QString OVTFMDVantor::getPluginSettingsQMLFile() const
{
    return QStringLiteral("qrc:/OVT_FMD_Vantor/qml/FMD_Settings.qml");
}

QStringList OVTFMDVantor::getPluginDocumentTypes() const
{
    return {OVTFMDDocumentFMD::m_documentType, OVTFMDDocumentGTN::m_documentType};
}

QStringList OVTFMDVantor::getPluginDocumentTypes(const QString& fileExt) const
{
    // The extension is put in upper case and then compared exactly, so the supported lists must
    // hold upper-case entries: "avi" is looked up as "AVI". An extension found in both lists gives
    // both types, FMD first.
    const QString extension = fileExt.toUpper();
    QStringList types;
    if (OVTFMDDocumentFMD::m_supportedFiles.contains(extension, Qt::CaseSensitive))
        types.append(OVTFMDDocumentFMD::m_documentType);
    if (OVTFMDDocumentGTN::m_supportedFiles.contains(extension, Qt::CaseSensitive))
        types.append(OVTFMDDocumentGTN::m_documentType);
    return types;
}

QStringList OVTFMDVantor::getPluginDocumentFriendlyTypes() const
{
    // Keeps the order of getPluginDocumentTypes, so that equal positions belong to the same type.
    return {OVTFMDDocumentFMD::m_documentFriendlyType, OVTFMDDocumentGTN::m_documentFriendlyType};
}

bool OVTFMDVantor::pluginSupportsImages() const
{
    return false;
}

QVariantMap OVTFMDVantor::getPluginSettings() const
{
    // Reads the file at each call and keeps no copy, so a change on disk shows at the next call.
    return FMDPluginSettings().read();
}

bool OVTFMDVantor::setPluginSettings(const QVariantMap& settings)
{
    // The right to edit is checked before the file is touched.
    if (!mayEditSettings("setPluginSettings"))
        return false;
    if (!FMDPluginSettings().write(settings))
        return false;
    // Sent only after a successful write, so that listeners who read the settings again find the
    // new ones.
    emit settingsChanged();
    return true;
}

void OVTFMDVantor::resetPluginSettings()
{
    if (!mayEditSettings("resetPluginSettings"))
        return;
    FMDPluginSettings().remove();
}

void OVTFMDVantor::registerProperties(QQmlContext* context)
{
    // A null context skips only the property; the types below are registered all the same.
    if (context)
        context->setContextProperty(QStringLiteral("FMD"), this);
    qRegisterMetaType<OVTAlgoDiameterBar*>("OVTAlgoDiameterBar*");
    qRegisterMetaType<OVTAlgoDoppler*>("OVTAlgoDoppler*");
    // The module name and version must match the import statements of the QML files, and each type
    // name the one used there.
    qmlRegisterType<OVTFMDDocumentFMD>("Nuvrel", 1, 0, "OVTFMDDocumentFMD");
    qmlRegisterType<OVTFMDDocumentGTN>("Nuvrel", 1, 0, "OVTFMDDocumentGTN");
    qmlRegisterType<FMDPhaseIntervals>("Nuvrel", 1, 0, "FMDPhaseIntervals");
    qmlRegisterType<FMDReviewValues>("Nuvrel", 1, 0, "FMDReviewValues");
    qmlRegisterType<FMDFrameRecorder>("Nuvrel", 1, 0, "FMDFrameRecorder");
    diameterAlgoClear();
}

// Chooses the class by its numeric mark, the overload below by its type string; both return null
// for an unknown one. The document is created without a parent, so its lifetime is left to the
// caller.
StudyDocument* OVTFMDVantor::createPluginStudyDocument(uint classMagic) const
{
    if (classMagic == OVTFMDDocumentFMD::classMagic)
        return new OVTFMDDocumentFMD;
    if (classMagic == OVTFMDDocumentGTN::classMagic)
        return new OVTFMDDocumentGTN;
    return nullptr;
}

StudyDocument* OVTFMDVantor::createPluginStudyDocument(const QString& type) const
{
    if (type == OVTFMDDocumentFMD::m_documentType)
        return new OVTFMDDocumentFMD;
    if (type == OVTFMDDocumentGTN::m_documentType)
        return new OVTFMDDocumentGTN;
    return nullptr;
}

bool OVTFMDVantor::createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy, bool isImageFile,
                               bool transcode, const QRect& cropRect)
{
    // Set before the base class starts the study, so that the type is already in place during that
    // call; it stays set if the start fails.
    if (study)
        study->setStudyType(pluginType);
    const bool started = OVTPluginInterface::createStudy(study, fileNames, bNewStudy, isImageFile, transcode, cropRect);
    // A failed start leaves the current study as it was. A successful one also brings
    // refreshReview into play when the current study changes.
    if (started)
        setCurrentStudy(study);
    return started;
}

// Hands out the very string that the review page lookup and the document creation compare with, so
// callers need not spell it themselves.
QString OVTFMDVantor::documentTypeFMD() const
{
    return OVTFMDDocumentFMD::m_documentType;
}

QString OVTFMDVantor::documentTypeGTN() const
{
    return OVTFMDDocumentGTN::m_documentType;
}
