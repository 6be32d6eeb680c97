// The FFmpeg functions the library calls, each bound to its library when first called.
//
// FFmpeg's libraries pull in about 150 others (codecs, network, devices, sound): loaded with the common
// library they cost a start of the program more than everything else it does without an archive, and
// a third of its memory, for a recording, a conversion or a video file that many runs never touch.
// The library therefore links none of them: the definitions below stand in for the declarations of
// FFmpeg's headers, load the library that holds each function on its first call and go on to it. They
// are hidden, so a program that links FFmpeg itself keeps its own, and both reach the same library.
// A library that cannot be loaded is logged once; its functions then give their failure values.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QByteArray>
#include <QDebug>

#include <dlfcn.h>

#include <cerrno>
#include <mutex>
#include <type_traits>

namespace {

enum class Library { AvUtil, AvCodec, AvFormat, AvDevice, SwScale, Count };

// The file names of the libraries whose headers the library was built with.
QByteArray fileName(Library library)
{
    // Gives the name with the major version alone: base "avutil" and major N make
    // "libavutil.so.N". FFmpeg raises the major when its binary interface breaks, and this library
    // reads FFmpeg's structures directly (width, time_base), so another major could put those
    // fields at other offsets. The name holds no directory, which leaves the place to the system's
    // library search.
    const auto name = [](const char* base, int major) {
        return QByteArray("lib") + base + ".so." + QByteArray::number(major);
    };
    // Without a default branch, a compiler that warns about unhandled enumerators points here when
    // a library is added to the enum but not given a name.
    switch (library) {
    // Each FFmpeg library counts its major version by itself, so every case needs the macro of its
    // own library; one number for all five would ask for files that don't exist.
    case Library::AvUtil: return name("avutil", LIBAVUTIL_VERSION_MAJOR);
    case Library::AvCodec: return name("avcodec", LIBAVCODEC_VERSION_MAJOR);
    case Library::AvFormat: return name("avformat", LIBAVFORMAT_VERSION_MAJOR);
    case Library::AvDevice: return name("avdevice", LIBAVDEVICE_VERSION_MAJOR);
    case Library::SwScale: return name("swscale", LIBSWSCALE_VERSION_MAJOR);
    // No library stands behind Count; it is listed so that the switch names every enumerator.
    case Library::Count: break;
    }
    return QByteArray();
}

// Returns the dlopen handle of a library, loading it on the first request, or null when it could
// not be loaded. It may be called from several threads at once: one of them loads while the others
// asking for the same library wait, and all get the same result. Count must not be passed, since
// its value 5 lies past the end of both arrays of five.
void* handle(Library library)
{
    // One flag per library, so that the first use of swscale neither triggers nor marks as done
    // the loading of avformat. A once_flag is set up at compile time, so this also works for a
    // call made while other static objects are still being constructed.
    static std::once_flag once[int(Library::Count)];
    static void* handles[int(Library::Count)] = {};
    const int index = int(library);
    // The lambda returns normally even when the load fails, which marks the flag as done. A
    // missing library is therefore searched for and logged once, not again on every call, and one
    // installed while the program runs is picked up only after a restart.
    std::call_once(once[index], [library, index] {
        // Held in a variable because dlopen gets a pointer into its bytes, and the message below
        // needs the name again.
        const QByteArray file = fileName(library);
        // A library brings its own dependencies with it: loading avcodec also maps avutil, and a
        // later request for AvUtil then gets a handle to that same copy, with the same global
        // state. RTLD_LAZY puts off binding functions until they are used, which keeps the load
        // short; RTLD_LOCAL keeps the symbols out of the lookup of other objects, and dlsym still
        // finds them through the handle.
        handles[index] = dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL);
        // dlerror describes the latest failure and clears it when read, so no other dl call may
        // come between dlopen and this message.
        if (!handles[index])
            qCritical().noquote() << "FFmpeg library" << file << "could not be loaded:" << dlerror();
    });
    // Read without a lock: call_once makes the slot's value visible to every thread that has
    // passed it, and nothing writes the slot afterwards.
    return handles[index];
}

void* resolve(Library library, const char* name)
{
    void* opened = handle(library);
    // dlsym must not see a null handle: on Linux that value is RTLD_DEFAULT and would search the
    // whole program instead of failing. Nothing is logged here, because handle() has already
    // reported the library, and one message per function would bury it.
    if (!opened)
        return nullptr;
    void* function = dlsym(opened, name);
    if (!function)
        qCritical().noquote() << "FFmpeg function" << name << "is missing from" << fileName(library);
    return function;
}

// What a function gives when its library is missing: no object, or an error.
template <typename R>
R unavailable()
{
    // The branches must be chosen at compile time, since "return nullptr" would not compile for an
    // int result. The signed case gives a negative code, -38 on Linux, which callers testing for a
    // result below 0 take as an error; unsigned results such as avformat_version's become 0.
    // AVRational needs its own branch before the last one, because R() would make it 0/0, which
    // av_q2d turns into NaN, while 0/1 is a plain zero.
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_pointer_v<R>)
        return nullptr;
    else if constexpr (std::is_same_v<R, AVRational>)
        return AVRational{0, 1};
    else if constexpr (std::is_signed_v<R>)
        return R(AVERROR(ENOSYS));
    else
        return R();
}

} // namespace

// Defines `name` with FFmpeg's signature: its first call looks it up, every call goes on to it.
#define OVT_FFMPEG_FUNCTION(library, result, name, parameters, arguments)                                       \
    extern "C" result name parameters                                                                         \
    {                                                                                                         \
        static const auto function = reinterpret_cast<decltype(&name)>(resolve(Library::library, #name));     \
        if (!function)                                                                                        \
            return unavailable<result>();                                                                     \
        return function arguments;                                                                            \
    }

// libavutil
OVT_FFMPEG_FUNCTION(AvUtil, int64_t, av_add_stable, (AVRational ts_tb, int64_t ts, AVRational inc_tb, int64_t inc),
                    (ts_tb, ts, inc_tb, inc))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_compare_ts, (int64_t ts_a, AVRational tb_a, int64_t ts_b, AVRational tb_b),
                    (ts_a, tb_a, ts_b, tb_b))
OVT_FFMPEG_FUNCTION(AvUtil, AVBufferPool*, av_buffer_pool_init, (size_t size, AVBufferRef* (*alloc)(size_t size)),
                    (size, alloc))
OVT_FFMPEG_FUNCTION(AvUtil, AVBufferRef*, av_buffer_pool_get, (AVBufferPool * pool), (pool))
OVT_FFMPEG_FUNCTION(AvUtil, void, av_buffer_pool_uninit, (AVBufferPool * *pool), (pool))
OVT_FFMPEG_FUNCTION(AvUtil, AVBufferRef*, av_buffer_ref, (const AVBufferRef* buf), (buf))
OVT_FFMPEG_FUNCTION(AvUtil, AVRational, av_d2q, (double d, int max), (d, max))
OVT_FFMPEG_FUNCTION(AvUtil, AVRational, av_div_q, (AVRational b, AVRational c), (b, c))
OVT_FFMPEG_FUNCTION(AvUtil, AVRational, av_mul_q, (AVRational b, AVRational c), (b, c))
OVT_FFMPEG_FUNCTION(AvUtil, int64_t, av_rescale, (int64_t a, int64_t b, int64_t c), (a, b, c))
OVT_FFMPEG_FUNCTION(AvUtil, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
OVT_FFMPEG_FUNCTION(AvUtil, void, av_dict_free, (AVDictionary * *m), (m))
OVT_FFMPEG_FUNCTION(AvUtil, AVDictionaryEntry*, av_dict_get,
                    (const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags),
                    (m, key, prev, flags))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_dict_set, (AVDictionary * *pm, const char* key, const char* value, int flags),
                    (pm, key, value, flags))
OVT_FFMPEG_FUNCTION(AvUtil, AVFrame*, av_frame_alloc, (void), ())
OVT_FFMPEG_FUNCTION(AvUtil, int, av_frame_apply_cropping, (AVFrame * frame, int flags), (frame, flags))
OVT_FFMPEG_FUNCTION(AvUtil, AVFrame*, av_frame_clone, (const AVFrame* src), (src))
OVT_FFMPEG_FUNCTION(AvUtil, void, av_frame_free, (AVFrame * *frame), (frame))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_frame_ref, (AVFrame * dst, const AVFrame* src), (dst, src))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_frame_make_writable, (AVFrame * frame), (frame))
OVT_FFMPEG_FUNCTION(AvUtil, void, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))
OVT_FFMPEG_FUNCTION(AvUtil, void, av_frame_unref, (AVFrame * frame), (frame))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_image_fill_arrays,
                    (uint8_t * dst_data[4], int dst_linesize[4], const uint8_t* src, enum AVPixelFormat pix_fmt,
                     int width, int height, int align),
                    (dst_data, dst_linesize, src, pix_fmt, width, height, align))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_image_get_buffer_size, (enum AVPixelFormat pix_fmt, int width, int height, int align),
                    (pix_fmt, width, height, align))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_opt_set, (void* obj, const char* name, const char* val, int search_flags),
                    (obj, name, val, search_flags))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_opt_set_int, (void* obj, const char* name, int64_t val, int search_flags),
                    (obj, name, val, search_flags))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_pix_fmt_count_planes, (enum AVPixelFormat pix_fmt), (pix_fmt))
OVT_FFMPEG_FUNCTION(AvUtil, const AVPixFmtDescriptor*, av_pix_fmt_desc_get, (enum AVPixelFormat pix_fmt), (pix_fmt))
OVT_FFMPEG_FUNCTION(AvUtil, int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size),
                    (errnum, errbuf, errbuf_size))

// libavcodec
OVT_FFMPEG_FUNCTION(AvCodec, AVPacket*, av_packet_alloc, (void), ())
OVT_FFMPEG_FUNCTION(AvCodec, void, av_packet_free, (AVPacket * *pkt), (pkt))
OVT_FFMPEG_FUNCTION(AvCodec, void, av_packet_unref, (AVPacket * pkt), (pkt))
OVT_FFMPEG_FUNCTION(AvCodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
OVT_FFMPEG_FUNCTION(AvCodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
OVT_FFMPEG_FUNCTION(AvCodec, void, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
OVT_FFMPEG_FUNCTION(AvCodec, void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
OVT_FFMPEG_FUNCTION(AvCodec, const char*, avcodec_get_name, (enum AVCodecID id), (id))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_open2, (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),
                    (avctx, codec, options))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_parameters_from_context,
                    (AVCodecParameters * par, const AVCodecContext* codec), (par, codec))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_parameters_to_context, (AVCodecContext * codec, const AVCodecParameters* par),
                    (codec, par))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_receive_packet, (AVCodecContext * avctx, AVPacket* avpkt), (avctx, avpkt))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_send_frame, (AVCodecContext * avctx, const AVFrame* frame), (avctx, frame))
OVT_FFMPEG_FUNCTION(AvCodec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt), (avctx, avpkt))

// libavformat
OVT_FFMPEG_FUNCTION(AvFormat, int, av_find_best_stream,
                    (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                     const AVCodec** decoder_ret, int flags),
                    (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
OVT_FFMPEG_FUNCTION(AvFormat, const AVInputFormat*, av_find_input_format, (const char* short_name), (short_name))
OVT_FFMPEG_FUNCTION(AvFormat, int, av_interleaved_write_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
OVT_FFMPEG_FUNCTION(AvFormat, int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
OVT_FFMPEG_FUNCTION(AvFormat, int, av_seek_frame, (AVFormatContext * s, int stream_index, int64_t timestamp, int flags),
                    (s, stream_index, timestamp, flags))
OVT_FFMPEG_FUNCTION(AvFormat, int, av_write_trailer, (AVFormatContext * s), (s))
OVT_FFMPEG_FUNCTION(AvFormat, AVFormatContext*, avformat_alloc_context, (void), ())
OVT_FFMPEG_FUNCTION(AvFormat, int, avformat_alloc_output_context2,
                    (AVFormatContext * *ctx, const AVOutputFormat* oformat, const char* format_name,
                     const char* filename),
                    (ctx, oformat, format_name, filename))
OVT_FFMPEG_FUNCTION(AvFormat, void, avformat_close_input, (AVFormatContext * *s), (s))
OVT_FFMPEG_FUNCTION(AvFormat, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
                    (ic, options))
OVT_FFMPEG_FUNCTION(AvFormat, void, avformat_free_context, (AVFormatContext * s), (s))
OVT_FFMPEG_FUNCTION(AvFormat, AVStream*, avformat_new_stream, (AVFormatContext * s, const AVCodec* c), (s, c))
OVT_FFMPEG_FUNCTION(AvFormat, int, avformat_open_input,
                    (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
                    (ps, url, fmt, options))
OVT_FFMPEG_FUNCTION(AvFormat, unsigned, avformat_version, (void), ())
OVT_FFMPEG_FUNCTION(AvFormat, int, avformat_write_header, (AVFormatContext * s, AVDictionary** options), (s, options))
OVT_FFMPEG_FUNCTION(AvFormat, int, avio_closep, (AVIOContext * *s), (s))
OVT_FFMPEG_FUNCTION(AvFormat, int, avio_open, (AVIOContext * *s, const char* url, int flags), (s, url, flags))

// libavdevice
OVT_FFMPEG_FUNCTION(AvDevice, void, avdevice_register_all, (void), ())

// libswscale
OVT_FFMPEG_FUNCTION(SwScale, struct SwsContext*, sws_alloc_context, (void), ())
OVT_FFMPEG_FUNCTION(SwScale, void, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
OVT_FFMPEG_FUNCTION(SwScale, struct SwsContext*, sws_getCachedContext,
                    (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
                     int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
                     const double* param),
                    (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
OVT_FFMPEG_FUNCTION(SwScale, const int*, sws_getCoefficients, (int colorspace), (colorspace))
OVT_FFMPEG_FUNCTION(SwScale, struct SwsContext*, sws_getContext,
                    (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                     enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
                     const double* param),
                    (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
OVT_FFMPEG_FUNCTION(SwScale, int, sws_init_context,
                    (struct SwsContext * sws_context, SwsFilter* srcFilter, SwsFilter* dstFilter),
                    (sws_context, srcFilter, dstFilter))
OVT_FFMPEG_FUNCTION(SwScale, int, sws_scale_frame, (struct SwsContext * c, AVFrame* dst, const AVFrame* src),
                    (c, dst, src))
OVT_FFMPEG_FUNCTION(SwScale, int, sws_scale,
                    (struct SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
                     int srcSliceH, uint8_t* const dst[], const int dstStride[]),
                    (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
OVT_FFMPEG_FUNCTION(SwScale, int, sws_setColorspaceDetails,
                    (struct SwsContext * c, const int inv_table[4], int srcRange, const int table[4], int dstRange,
                     int brightness, int contrast, int saturation),
                    (c, inv_table, srcRange, table, dstRange, brightness, contrast, saturation))
