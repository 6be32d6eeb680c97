#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QSize>
#include <QString>

// The input modes the program offers for a capture device, chosen by how the system describes it.
struct GrabberMode
{
    QString friendlyName;
    QSize frameSize{-1, -1}; // (-1, -1): the device's own
    double frameRate = 30.0;
};

// A capture device the program is made for (the description starts, in any letter case, with one of
// the known frame grabbers' names).
OVT_COMMON_EXPORT bool isSupportedGrabber(const QString& description);

// The modes of the first known kind the description starts with; one mode at 30 fps of the device's
// own size for any other input.
OVT_COMMON_EXPORT QList<GrabberMode> grabberModes(const QString& description);
