/*
 * Opens the file, reads its stream information and takes the rate from the best video stream. Each
 * failure ends in a log line and false, with *fps left untouched. Once the file is open, all paths
 * meet at the one avformat_close_input().
 */
#include "player/streamframerate.h"

#include <QDebug>
#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace {

void logError(int code)
{
    char text[256] = {};
    av_strerror(code, text, sizeof text);
    qDebug() << text;
}

} // namespace

bool streamFrameRate(const QString& path, double* fps)
{
    const QByteArray local = QFile::encodeName(path);
    // With the prefix, a name that itself looks like a protocol, such as "concat:a", is still
    // taken as a file name.
    const QByteArray url = "file:" + local;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "pattern_type", "none", 0);
    AVFormatContext* context = nullptr;
    int result = avformat_open_input(&context, url.constData(), nullptr, &options);
    // Opening leaves the entries it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (result < 0) {
        logError(result);
        qDebug() << "Cannot open input file" << local;
        return false;
    }
    bool found = false;
    result = avformat_find_stream_info(context, nullptr);
    if (result < 0) {
        logError(result);
        qDebug() << "Unable to retrieve input stream information";
    } else {
        const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0) {
            qDebug() << "Unable to find a valid video stream";
        } else {
            // A fraction: 30000/1001 becomes about 29.97, and a zero denominator counts as no
            // rate.
            const AVRational rate = context->streams[index]->r_frame_rate;
            if (rate.den != 0) {
                *fps = static_cast<double>(rate.num) / rate.den;
                found = true;
            } else {
                qDebug() << "Unable to find a valid video stream";
            }
        }
    }
    avformat_close_input(&context);
    return found;
}
