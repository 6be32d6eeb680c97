#include "documents/editeddiameter.h"

#include "series/ovtgraphvalues.h"

#include <QDebug>

#include <cmath>

namespace ovt::fmd {

namespace {

bool readCut(const QVariant& entry, double& from, double& to)
{
    if (!entry.canConvert<QVariantList>())
        return false;
    const QVariantList bounds = entry.value<QVariantList>();
    if (bounds.size() < 2)
        return false;
    bool fromOk = false;
    bool toOk = false;
    from = bounds.at(0).toDouble(&fromOk);
    to = bounds.at(1).toDouble(&toOk);
    return fromOk && toOk && std::isfinite(from) && std::isfinite(to);
}

} // namespace

OVTGraphValues editedDiameter(const OVTGraphValues& meanDiameter, const QVariantList& cuts)
{
    OVTGraphValues edited(meanDiameter);
    for (const QVariant& entry : cuts) {
        double from = 0;
        double to = 0;
        if (!readCut(entry, from, to)) {
            qDebug() << "Mean diameter edit skipped, not an interval of two numbers:" << entry;
            continue;
        }
        edited.deleteInterval(from, to);
    }
    return edited;
}

} // namespace ovt::fmd
