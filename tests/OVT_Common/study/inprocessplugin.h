/*
 * Stands in for a loaded plug-in by answering the plug-in interface with constants and an inner
 * document factory. Code and UUID come from the constructor, so one test can hold several plug-ins
 * with different identities; the other answers are the same for each instance unless a subclass
 * overrides them.
 */
#pragma once

#include "studyfixture.h"
#include "plugin/ovtplugininterface.h"
#include "testdocument.h"

// A plug-in made in the test process, with a fixed identity and the test documents; tests override what
// they look at.
class InProcessPlugin : public OVTPluginInterface
{
public:
    explicit InProcessPlugin(const QString& code = QStringLiteral("Test_Vantor"),
                             const QString& uuid = QLatin1String(ovt::test::testPluginUuid))
        : m_code(code), m_uuid(uuid)
    {
    }

    // Parsed from the text at each call; a text that is no UUID gives a null QUuid.
    QUuid getPluginUUID() const override { return QUuid(m_uuid); }
    QString getPluginCode() const override { return m_code; }
    QString getPluginName() const override { return QStringLiteral("Test"); }
    QString getPluginType() const override { return QStringLiteral("Test_Vantor"); }
    QString getPluginColor() const override { return QStringLiteral("#FF000000"); }
    QString getPluginVersionNumber() const override { return QStringLiteral("1"); }
    // A null image; the QML file getters likewise give empty strings.
    QImage getPluginDashboardIcon() const override { return {}; }
    QString getPluginStudyExtension() const override { return QStringLiteral("tst"); }
    QString getPluginAnalysisQMLFile() const override { return {}; }
    QString getPluginReviewQMLFile(const QString&) const override { return {}; }
    QString getPluginSettingsQMLFile() const override { return {}; }
    QStringList getPluginDocumentTypes() const override { return {TestDocument::type()}; }
    // Ignores its argument and gives the same single type as the overload without one.
    QStringList getPluginDocumentTypes(const QString&) const override { return {TestDocument::type()}; }
    QStringList getPluginDocumentFriendlyTypes() const override { return {QStringLiteral("Test document")}; }
    // Both overloads pass the request on unchanged, so the factory decides what an unknown type
    // gives.
    StudyDocument* createPluginStudyDocument(uint classMagic) const override
    {
        return m_factory.createPluginStudyDocument(classMagic);
    }
    StudyDocument* createPluginStudyDocument(const QString& type) const override
    {
        return m_factory.createPluginStudyDocument(type);
    }
    void resetProcessing() override {}
    // Frames are dropped: this plug-in keeps no processing state, which is why resetProcessing()
    // is empty too.
    void onFrameReceived(const cv::Mat&, double, bool) override {}

private:
    QString m_code;
    QString m_uuid;
    TestDocumentFactory m_factory;
};
