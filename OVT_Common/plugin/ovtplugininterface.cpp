#include "plugin/ovtplugininterface.h"

#include "services/assign.h"
#include "services/atomicflag.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"

#include <QDebug>
#include <QMetaType>

OVTPluginInterface::OVTPluginInterface(QObject* parent)
    : QObject(parent), m_boolJob(this), m_importJob(this), m_docsExportJob(this), m_mergeJob(this)
{
    qRegisterMetaType<OVTPluginInterface*>("OVTPluginInterface*");
}

OVTPluginInterface::~OVTPluginInterface()
{
    // The jobs write the members below: none may outlive them.
    m_boolJob.waitForFinished();
    m_importJob.waitForFinished();
    m_docsExportJob.waitForFinished();
    m_mergeJob.waitForFinished();
}

bool OVTPluginInterface::pluginSupportsImages() const
{
    return false;
}

QVariantMap OVTPluginInterface::getPluginSettings() const
{
    return {};
}

bool OVTPluginInterface::setPluginSettings(const QVariantMap& settings)
{
    Q_UNUSED(settings)
    qDebug() << "OVTPluginInterface::setPluginSettings: the plug-in" << getPluginCode() << "keeps no settings";
    return false;
}

void OVTPluginInterface::resetPluginSettings() {}

void OVTPluginInterface::setLastFrameInvalid()
{
    m_lastFrameValid = false;
}

void OVTPluginInterface::registerProperties(QQmlContext* context)
{
    Q_UNUSED(context)
}

bool OVTPluginInterface::exportStudyReport(StudyEntity* study, const QUrl& fileUrl)
{
    Q_UNUSED(study)
    Q_UNUSED(fileUrl)
    return false;
}

bool OVTPluginInterface::exportStudyReportAvailable()
{
    return false;
}

int OVTPluginInterface::studyCreationErrorNumber() const
{
    return m_studyCreationError;
}

StudyEntity* OVTPluginInterface::currentStudy() const
{
    return m_currentStudy;
}

void OVTPluginInterface::setCurrentStudy(StudyEntity* study)
{
    if (study == m_currentStudy)
        return;
    // Released only when still ours: a study someone else has taken over keeps its owner.
    if (m_currentStudy && m_currentStudy->parent() == this)
        m_currentStudy->setParent(nullptr);
    if (study)
        study->setParent(this);
    m_currentStudy = study;
    emit currentStudyChanged();
}

StudyFile* OVTPluginInterface::currentStudyFile() const
{
    return m_currentStudyFile;
}

// Every write signals, the same file again included: the analysis view reloads the file it plays.
void OVTPluginInterface::setCurrentStudyFile(StudyFile* file)
{
    m_currentStudyFile = file;
    emit currentStudyFileChanged();
}

int OVTPluginInterface::currentReviewDocId() const
{
    return m_currentReviewDocId;
}

void OVTPluginInterface::setCurrentReviewDocId(int id)
{
    if (ovt::assign(m_currentReviewDocId, id))
        emit currentReviewDocIdChanged();
}

ImageBGRA OVTPluginInterface::cvMatToImageBGRA(const cv::Mat& mat)
{
    if (mat.empty())
        return {};
    return {mat.data, static_cast<int>(mat.step[0] / static_cast<size_t>(mat.channels())), mat.rows};
}

void OVTPluginInterface::processAborted()
{
    qDebug() << "OVTPluginInterface::processAborted()";
    ovt::storeFlag(&m_abort, true);
}

void OVTPluginInterface::keepLastFrame(const cv::Mat& img, double timestamp, bool bValid)
{
    // A kept frame that someone still shares gets a buffer of its own, so the sharer's pixels stay.
    if (m_lastFrameCopy.u && m_lastFrameCopy.u->refcount > 1)
        m_lastFrameCopy.release();
    img.copyTo(m_lastFrameCopy);
    m_lastFrameView = cvMatToImageBGRA(m_lastFrameCopy);
    m_lastFrameTime = timestamp;
    m_lastFrameValid = bValid;
}

void OVTPluginInterface::viewLastFrame(const cv::Mat& img, double timestamp, bool bValid)
{
    // The views read rows of the step's width: only rows without gaps between them are read in place.
    if (!img.isContinuous()) {
        keepLastFrame(img, timestamp, bValid);
        return;
    }
    m_lastFrameView = cvMatToImageBGRA(img);
    m_lastFrameTime = timestamp;
    m_lastFrameValid = bValid;
}

void OVTPluginInterface::forgetFrameView()
{
    m_lastFrameView = cvMatToImageBGRA(m_lastFrameCopy);
}
