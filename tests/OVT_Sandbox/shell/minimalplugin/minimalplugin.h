#pragma once

// The least an analysis plug-in can be: its identity and an empty frame entry. Built with
// ovt_add_plugin into the program's plug-in folder, to show that the helper makes a library the
// program's plug-in manager loads.

#include "plugin/ovtplugininterface.h"

class MinimalTestPlugin : public OVTPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVTPluginInterface_iid)
    Q_INTERFACES(OVTPluginInterface)

public:
    QUuid getPluginUUID() const override;
    QString getPluginCode() const override { return QStringLiteral("Minimal_Test"); }
    QString getPluginName() const override { return QStringLiteral("Minimal test analysis"); }
    QString getPluginType() const override { return QStringLiteral("Minimal_Test"); }
    QString getPluginColor() const override { return QStringLiteral("#FF808080"); }
    QString getPluginVersionNumber() const override { return QStringLiteral("1.0"); }
    QImage getPluginDashboardIcon() const override;
    QString getPluginStudyExtension() const override { return QStringLiteral("min"); }
    QString getPluginAnalysisQMLFile() const override { return QString(); }
    QString getPluginReviewQMLFile(const QString&) const override { return QString(); }
    QString getPluginSettingsQMLFile() const override { return QString(); }
    QStringList getPluginDocumentTypes() const override { return {}; }
    QStringList getPluginDocumentTypes(const QString&) const override { return {}; }
    QStringList getPluginDocumentFriendlyTypes() const override { return {}; }
    StudyDocument* createPluginStudyDocument(uint) const override { return nullptr; }
    StudyDocument* createPluginStudyDocument(const QString&) const override { return nullptr; }
    void resetProcessing() override {}
    void onFrameReceived(const cv::Mat&, double, bool) override {}
};
