#pragma once

#include "ovt_common_global.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace archive {

// The picture kept in row `rowId` of `table` (one of "operators", "institutes", "protocols" and
// "tags"), fitted to `requestedSize`; the table's default picture for a row without one, and a null
// image for any other table. Every call reads the archive again, so a stored change shows at once.
OVT_COMMON_EXPORT QImage recordPicture(const QString& table, const QString& rowId, const QSize& requestedSize);

// `image` fitted to a requested size: unchanged without a usable size, scaled to one given side, or
// scaled into both and centred on a transparent canvas of exactly that size.
OVT_COMMON_EXPORT QImage fittedPicture(const QImage& image, const QSize& requestedSize);

} // namespace archive
