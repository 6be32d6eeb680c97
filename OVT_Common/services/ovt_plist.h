#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QVariantHash>

class QIODevice;

// Reads a flat XML property list: one dictionary of keys with string, real or integer values.
// Nothing is reported to the caller; bad values are logged and skipped, and an XML error ends the
// reading with what was read so far.
class OVT_COMMON_EXPORT OVTPLIST
{
public:
    // Empty when the file cannot be opened.
    static QVariantHash readPlist(const QString& path);
    static QVariantHash parsePlist(QIODevice& device);
};
