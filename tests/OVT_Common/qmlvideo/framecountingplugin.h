/*
 * Records the timestamps that a video item delivers, so that a QML test can ask which frames
 * arrived and when. onFrameReceived appends on the frame thread, while QML calls the readers and
 * clear; one mutex guards the list they share. The other overrides hand back fixed or empty
 * answers: no document, no QML page, no icon. A test that wants only new frames calls clear first.
 */
#pragma once

#include "plugin/ovtplugininterface.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include <mutex>

namespace ovt::test {

// An analysis plug-in for the player's QML tests: it keeps the time of every frame the video item hands
// it (on the item's frame thread) and draws nothing. QML type FrameCountingPlugin of "OVTVideoTest" 1.0.
class FrameCountingPlugin : public OVTPluginInterface
{
    Q_OBJECT
    Q_INTERFACES(OVTPluginInterface)

public:
    using OVTPluginInterface::OVTPluginInterface;

    QUuid getPluginUUID() const override { return QUuid(QStringLiteral("{7e57a11e-0000-4000-8000-0000000000f1}")); }
    QString getPluginCode() const override { return QStringLiteral("Frames_Vantor"); }
    QString getPluginName() const override { return QStringLiteral("Frames"); }
    QString getPluginType() const override { return QStringLiteral("Frames_Vantor"); }
    QString getPluginColor() const override { return QStringLiteral("#FF000000"); }
    QString getPluginVersionNumber() const override { return QStringLiteral("1"); }
    QImage getPluginDashboardIcon() const override { return {}; }
    QString getPluginStudyExtension() const override { return QStringLiteral("frm"); }
    QString getPluginAnalysisQMLFile() const override { return {}; }
    QString getPluginReviewQMLFile(const QString&) const override { return {}; }
    QString getPluginSettingsQMLFile() const override { return {}; }
    QStringList getPluginDocumentTypes() const override { return {}; }
    QStringList getPluginDocumentTypes(const QString&) const override { return {}; }
    QStringList getPluginDocumentFriendlyTypes() const override { return {}; }
    StudyDocument* createPluginStudyDocument(uint) const override { return nullptr; }
    StudyDocument* createPluginStudyDocument(const QString&) const override { return nullptr; }
    void resetProcessing() override {}

    // The matrix and the flag are left unread. Only the time is stored, so the frame thread is
    // held up no longer than one append under the lock.
    void onFrameReceived(const cv::Mat&, double timestamp, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_times.append(timestamp);
    }

    Q_INVOKABLE int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_times.size());
    }
    // The frame times in seconds, in the order they came.
    Q_INVOKABLE QVariantList times() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The variant list is filled while the lock is held, so the caller gets a snapshot that
        // later frames do not change.
        QVariantList list;
        for (double time : m_times)
            list.append(time);
        return list;
    }
    Q_INVOKABLE double lastTime() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // -1.0 means that no frame has come yet; 0.0 could be the time of a first frame.
        return m_times.isEmpty() ? -1.0 : m_times.last();
    }
    Q_INVOKABLE void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_times.clear();
    }

private:
    // Mutable, because the const readers must lock it too.
    mutable std::mutex m_mutex;
    QList<double> m_times;
};

} // namespace ovt::test
