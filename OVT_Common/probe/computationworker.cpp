#include "probe/computationworker.h"

#include "plugin/ovtplugininterface.h"

ComputationWorker::ComputationWorker(QObject* parent) : QObject(parent) {}

void ComputationWorker::setPlugin(OVTPluginInterface* plugin)
{
    m_plugin = plugin;
}

OVTPluginInterface* ComputationWorker::plugin() const
{
    return m_plugin.data();
}

void ComputationWorker::analyzeFrame(cv::Mat frame, double timestamp, bool bValid)
{
    if (m_plugin)
        m_plugin->onFrameReceived(frame, timestamp, bValid);
}
