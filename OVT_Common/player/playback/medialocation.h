#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ovt::playback {

// What a media URL of the player names: a local file, or a capture input opened through libavdevice.
struct MediaLocation
{
    enum class Kind { File, Device };
    Kind kind = Kind::File;
    // File: the local path. Device: what the input format opens (a device path, a device name or a
    // test source description).
    QString path;
    // Device: the libavdevice input format, for example "v4l2" or "lavfi".
    QString inputFormat;
    // Device: options for the input format, in URL order.
    QList<QPair<QString, QString>> options;
};

// "avdevice://<format>:<device>[?mdkopt=avformat&<key>=<value>&...]" is a capture input; the device
// part ends at the first "?" and "%" escapes in it are decoded, so a device name can never add
// options. Anything else is a local file path, taken as it is.
OVT_COMMON_EXPORT MediaLocation parseMediaLocation(const QString& url);

// The URL of a capture input without options: the device name's "%" and "?" are escaped.
OVT_COMMON_EXPORT QString deviceUrl(const QString& inputFormat, const QString& device);

} // namespace ovt::playback
