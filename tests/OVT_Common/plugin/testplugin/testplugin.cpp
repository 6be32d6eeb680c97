/*
 * Answers the plug-in interface's queries with fixed values and records the calls that tests want
 * to inspect. createStudy and importStudy store their name and arguments before handing over to
 * the base class, so a call is on record even when the base refuses it. Frames go through the
 * base's keepLastFrame, and the kept accessors read them back under the same mutex.
 */
#include "testplugin.h"

#include <QMutexLocker>

QUuid TestPlugin::getPluginUUID() const
{
    return QUuid(QStringLiteral("{6f1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));
}

QString TestPlugin::getPluginCode() const
{
    return QStringLiteral("Test_Vantor");
}

QString TestPlugin::getPluginName() const
{
    return QStringLiteral("Test analysis");
}

QString TestPlugin::getPluginType() const
{
    return QStringLiteral("Test_Vantor");
}

QString TestPlugin::getPluginColor() const
{
    return QStringLiteral("#FF336699");
}

QString TestPlugin::getPluginVersionNumber() const
{
    return QStringLiteral("1.0.0");
}

QImage TestPlugin::getPluginDashboardIcon() const
{
    return QImage(8, 8, QImage::Format_ARGB32);
}

QString TestPlugin::getPluginStudyExtension() const
{
    return QStringLiteral("tststudy");
}

QString TestPlugin::getPluginAnalysisQMLFile() const
{
    return QStringLiteral("qrc:/Test/Analysis.qml");
}

QString TestPlugin::getPluginReviewQMLFile(const QString& documentType) const
{
    // Stored as received, so a null string stays null and can be told from an empty one.
    m_lastReviewType = documentType;
    return QStringLiteral("qrc:/Test/Review.qml");
}

QString TestPlugin::getPluginSettingsQMLFile() const
{
    return QStringLiteral("qrc:/Test/Settings.qml");
}

QStringList TestPlugin::getPluginDocumentTypes() const
{
    return {QStringLiteral("TEST_DOCUMENT")};
}

QStringList TestPlugin::getPluginDocumentTypes(const QString& fileExt) const
{
    // The comparison is case-sensitive: "mp4" gives the one type, "MP4" an empty list.
    return fileExt == QLatin1String("mp4") ? getPluginDocumentTypes() : QStringList();
}

QStringList TestPlugin::getPluginDocumentFriendlyTypes() const
{
    return {QStringLiteral("Test document")};
}

StudyDocument* TestPlugin::createPluginStudyDocument(uint classMagic) const
{
    Q_UNUSED(classMagic)
    return nullptr;
}

StudyDocument* TestPlugin::createPluginStudyDocument(const QString& type) const
{
    Q_UNUSED(type)
    return nullptr;
}

bool TestPlugin::createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy, bool isImageFile,
                             bool transcode, const QRect& cropRect)
{
    // Tests read this list by position: 0 is the name, 4 is transcode and 5 is the crop rectangle.
    m_lastCall = {QStringLiteral("createStudy"), fileNames, bNewStudy, isImageFile, transcode, cropRect};
    return OVTPluginInterface::createStudy(study, fileNames, bNewStudy, isImageFile, transcode, cropRect);
}

bool TestPlugin::importStudy(QUrl path, bool overwrite)
{
    m_lastCall = {QStringLiteral("importStudy"), path, overwrite};
    return OVTPluginInterface::importStudy(path, overwrite);
}

void TestPlugin::resetProcessing() {}

void TestPlugin::onFrameReceived(const cv::Mat& img, double timestamp, bool bValid)
{
    // Held for the whole update, so a reader cannot meet a new image with an old time.
    QMutexLocker locker(&m_frameMutex);
    keepLastFrame(img, timestamp, bValid);
}

cv::Mat TestPlugin::keptFrame() const
{
    QMutexLocker locker(&m_frameMutex);
    return lastFrameCopy();
}

ImageBGRA TestPlugin::keptView() const
{
    // The lock covers only the making of the view; the pixels it points to may change with the
    // next frame.
    QMutexLocker locker(&m_frameMutex);
    return lastFrameView();
}

double TestPlugin::keptTime() const
{
    QMutexLocker locker(&m_frameMutex);
    return lastFrameTime();
}

bool TestPlugin::keptValid() const
{
    QMutexLocker locker(&m_frameMutex);
    return isLastFrameValid();
}
