/*
 * Matches an input's description against a fixed table of name prefixes to find its modes. The
 * supported prefixes are a separate, shorter list, so a known kind can have modes and still not
 * count as supported. A new frame grabber therefore needs an entry in both lists.
 */
#include "player/grabbermodes.h"

#include <QStringList>

namespace {

// One mode of a kind; the suffix is added to the input's own description to tell the modes apart.
struct ModeRow
{
    const char* suffix;
    QSize frameSize;
    double frameRate;
};

struct KindRow
{
    QStringList prefixes;
    QList<ModeRow> modes;
};

// Row order matters: grabberModes() stops at the first row that matches.
const QList<KindRow>& kinds()
{
    static const QList<KindRow> rows = {
        {{QStringLiteral("AV.io HD")}, {{"", {1024, 768}, 30}, {" (widescreen)", {1280, 720}, 30}}},
        {{QStringLiteral("USB Capture AIO")}, {{"", {1024, 768}, 30}, {" (widescreen)", {1280, 720}, 30}}},
        {{QStringLiteral("USB3. 0 capture"), QStringLiteral("USB3.0 Capture")}, {{"", {1280, 720}, 30}}},
        {{QStringLiteral("FaceTime HD Camera")}, {{"", {1280, 720}, 30}}},
        {{QStringLiteral("OBS Virtual Camera")}, {{"", {1920, 1080}, 60}}},
    };
    return rows;
}

// The frame grabbers the program is made for; the other known kinds are cameras.
const QStringList& supportedPrefixes()
{
    static const QStringList prefixes = {QStringLiteral("AV.io HD"), QStringLiteral("USB Capture AIO"),
                                         QStringLiteral("USB3. 0 capture"), QStringLiteral("USB3.0 Capture")};
    return prefixes;
}

bool startsWithAny(const QString& text, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool isSupportedGrabber(const QString& description)
{
    return startsWithAny(description, supportedPrefixes());
}

QList<GrabberMode> grabberModes(const QString& description)
{
    for (const KindRow& kind : kinds()) {
        if (!startsWithAny(description, kind.prefixes))
            continue;
        // The friendly name keeps the system's spelling: "av.io hd 2" gives "av.io hd 2" at 1024 x
        // 768 and "av.io hd 2 (widescreen)" at 1280 x 720.
        QList<GrabberMode> modes;
        for (const ModeRow& row : kind.modes)
            modes.append({description + QLatin1String(row.suffix), row.frameSize, row.frameRate});
        return modes;
    }
    return {{description, QSize(-1, -1), 30.0}};
}
