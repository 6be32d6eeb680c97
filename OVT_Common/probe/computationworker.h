#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QPointer>

#include <opencv2/core/mat.hpp>

class OVTPluginInterface;

// Hands frames to the analysis plug-in; without one (or once it is gone) it does nothing.
class OVT_COMMON_EXPORT ComputationWorker : public QObject
{
    Q_OBJECT

public:
    explicit ComputationWorker(QObject* parent = nullptr);

    void setPlugin(OVTPluginInterface* plugin);
    OVTPluginInterface* plugin() const;

public slots:
    // The frame borrows the caller's pixels; the plug-in is done with it when this returns.
    void analyzeFrame(cv::Mat frame, double timestamp, bool bValid);

private:
    QPointer<OVTPluginInterface> m_plugin;
};
