/*
 * Joins the plug-in interface and a read-back interface in one object, so that a single loaded
 * instance can be driven through the first and inspected through the second. Calls leave their
 * traces in the private members, which the probe's getters return.
 */
#pragma once

// A small analysis plug-in built as a real Qt plug-in library, the way the analysis plug-ins are.

#include "plugin/ovtplugininterface.h"
#include "testprobe.h"

#include <QMutex>
#include <QVariantList>

// Q_INTERFACES has to name both interfaces for qobject_cast to find them from the root object. The
// base derived from QObject must stay first in the list, as moc requires.
class TestPlugin : public OVTPluginInterface, public TestProbe
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVTPluginInterface_iid)
    Q_INTERFACES(OVTPluginInterface TestProbe)

public:
    QUuid getPluginUUID() const override;
    QString getPluginCode() const override;
    QString getPluginName() const override;
    QString getPluginType() const override;
    QString getPluginColor() const override;
    QString getPluginVersionNumber() const override;
    QImage getPluginDashboardIcon() const override;
    QString getPluginStudyExtension() const override;
    QString getPluginAnalysisQMLFile() const override;
    QString getPluginReviewQMLFile(const QString& documentType) const override;
    QString getPluginSettingsQMLFile() const override;
    QStringList getPluginDocumentTypes() const override;
    QStringList getPluginDocumentTypes(const QString& fileExt) const override;
    QStringList getPluginDocumentFriendlyTypes() const override;
    StudyDocument* createPluginStudyDocument(uint classMagic) const override;
    StudyDocument* createPluginStudyDocument(const QString& type) const override;
    bool createStudy(StudyEntity* study, const QStringList& fileNames, bool bNewStudy, bool isImageFile,
                     bool transcode, const QRect& cropRect) override;
    bool importStudy(QUrl path, bool overwrite) override;
    void resetProcessing() override;
    void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) override;

    QVariantList lastCall() const override { return m_lastCall; }
    QString lastReviewType() const override { return m_lastReviewType; }
    cv::Mat keptFrame() const override;
    ImageBGRA keptView() const override;
    double keptTime() const override;
    bool keptValid() const override;

private:
    // Mutable because the const getters lock it too.
    mutable QMutex m_frameMutex;
    // The method name followed by its arguments; each recorded call replaces the one before.
    QVariantList m_lastCall;
    // Mutable because the const getPluginReviewQMLFile writes it.
    mutable QString m_lastReviewType;
};
