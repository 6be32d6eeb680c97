/*
 * Turns numbers into words by three means: a scan over a bit table, a switch, and an array indexed
 * by the number itself.
 */
#include "player/playertexts.h"

#include "player/playback/playbacktypes.h"

#include <iterator>

namespace playertexts {

QString mediaStatus(int status)
{
    using namespace ovt::playback;
    // Zero has no bit set, so the loop below would leave its text empty.
    if (status == NoMedia)
        return QStringLiteral("NoMedia ");
    struct Word
    {
        int bit;
        const char* text;
    };
    // The order of this table is the order of the words in the text, whatever order the bits were
    // set in.
    static const Word words[] = {
        {Unloaded, "Unloaded "}, {Loading, "Loading "},     {Loaded, "Loaded "},
        {Prepared, "Prepared "}, {Stalled, "Stalled "},     {Buffering, "Buffering "},
        {Buffered, "Buffered "}, {End, "End "},             {Seeking, "Seeking "},
    };
    QString text;
    for (const Word& word : words) {
        if (status & word.bit)
            text += QLatin1String(word.text);
    }
    // The sign bit has no word of its own; "Invalid " comes after the words of the other bits.
    if (status < 0)
        text += QLatin1String("Invalid ");
    return text;
}

QString playerState(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral("Stopped");
    case 1:
        return QStringLiteral("Playing");
    case 2:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("INVALID STATE CODE");
    }
}

QString pixelFormat(int format)
{
    // The position is the format number: a name inserted in the middle would shift those after it.
    // The 26 names cover 0 to 25, and 26 is already "Unknown".
    static const char* const names[] = {
        "YUV420P", "NV12",     "YUV422P", "YUV444P", "P010LE",  "P016LE", "YUV420P10LE", "UYVY422", "RGB24",
        "RGBA",    "RGBX",     "BGRA",    "BGRX",    "RGB565LE", "RGB48LE", "GBRP",      "GBRP10LE", "XYZ12LE",
        "YUVA420P", "BC1",     "BC3",     "RGBA64",  "BGRA64",  "RGBP16", "RGBPF32",     "BGRAF32",
    };
    if (format < 0 || format >= static_cast<int>(std::size(names)))
        return QStringLiteral("Unknown");
    return QLatin1String(names[format]);
}

} // namespace playertexts
